#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

// A radio frequency, counted in hertz; zero is no frequency at all. People
// and files read it in MHz with five decimals ("462.56250"); the radio stores
// it as eight BCD digits of 10 Hz.
class Frequency
{
public:
    constexpr Frequency() = default;
    static constexpr Frequency fromHz(qint64 hz) { return Frequency(hz); }
    // MHz as a number, rounded to the nearest hertz: for the catalogue's limits and for steps.
    static Frequency fromMHz(double mhz);

    constexpr qint64 hz() const { return m_hz; }
    constexpr bool isNull() const { return m_hz == 0; }

    // MHz with five decimals and a point, whatever the locale: "462.56250".
    QString toString() const;
    // MHz with only the decimals it needs: "470", "446.00625".
    QString shortText() const;
    // A number of MHz with a point ("462.5625", "462", " 462.5 "), read
    // without rounding through a binary fraction; none when the text is no
    // such number or the number is not above zero.
    static std::optional<Frequency> parse(const QString &text);

    // Down to the channel raster: 5 kHz steps for whole kHz, else 6.25 kHz.
    Frequency snapped() const;
    // Whether the frequency lies on the raster: it is what snapped() makes of it,
    // and it needs no more than five decimals.
    bool isOnRaster() const;

    constexpr auto operator<=>(const Frequency &other) const = default;
    Frequency operator+(Frequency other) const { return Frequency(m_hz + other.m_hz); }
    Frequency operator-(Frequency other) const { return Frequency(m_hz - other.m_hz); }

private:
    constexpr explicit Frequency(qint64 hz) : m_hz(hz) {}

    qint64 m_hz = 0;
};
