#pragma once

#include <QString>

#include <optional>

// A squelch tone: none, a CTCSS tone in tenths of a hertz, or a DCS code of
// three digits with its polarity. Its text is what the grid and the files
// show: "" for none, "67.0", "D023N", "D023I". A tone read from a radio's
// memory may be one the radio does not accept (isValid() tells).
class Tone
{
public:
    enum class Kind
    {
        None,
        Ctcss,
        Dcs,
    };
    enum class Polarity
    {
        Normal,
        Inverted,
    };

    constexpr Tone() = default;
    static constexpr Tone ctcss(int tenthsOfHz) { return Tone(Kind::Ctcss, tenthsOfHz, {}); }
    // The code as its three digits read in hexadecimal: D023 is 0x023.
    static constexpr Tone dcs(int digits, Polarity polarity)
    {
        return Tone(Kind::Dcs, digits, polarity);
    }

    Kind kind() const { return m_kind; }
    bool isNone() const { return m_kind == Kind::None; }
    int ctcssTenths() const { return m_kind == Kind::Ctcss ? m_value : 0; }
    int dcsDigits() const { return m_kind == Kind::Dcs ? m_value : 0; }
    Polarity polarity() const { return m_polarity; }

    // "", "67.0", "D023N", "D023I".
    QString toString() const;
    // The text of a tone exactly as toString() writes it (a lower-case d, n
    // or i taken as upper case); none when the text is no tone. The empty
    // text is no tone, which is a tone too.
    static std::optional<Tone> parse(const QString &text);
    // A tone as a person writes it, read only when it names one tone the
    // radio holds: CTCSS from 30.0 to 290.0 with at most one decimal ("67",
    // "67.0", "67.0 Hz", "67,0"); a DCS code of octal digits, with or without
    // its D, its leading zeros and its polarity ("D023", "d023", "023", "23N",
    // "D023I"; "R" is read as I), N when none is given. None for anything else
    // ("8", "D888", "300"), and for the empty text.
    static std::optional<Tone> read(const QString &text);
    // What a tone in a file or on the command line becomes: CTCSS clamped to 30.0..290.0
    // with one decimal, DCS as "D" + three octal digits + N or I, anything
    // else D777N; the empty text stays no tone.
    static Tone fromTyped(const QString &text);

    // Whether the radio takes it: no tone, CTCSS 30.0 to 290.0, DCS with octal digits.
    bool isValid() const;

    bool operator==(const Tone &other) const = default;

private:
    constexpr Tone(Kind kind, int value, Polarity polarity)
        : m_kind(kind), m_value(value), m_polarity(polarity)
    {}

    Kind m_kind = Kind::None;
    int m_value = 0;
    Polarity m_polarity = Polarity::Normal;
};
