#pragma once

#include <QString>

#include <array>

// One channel as the channel grid shows it and the data file stores it:
// frequencies as text in MHz with five decimals, tones as tone texts
// ("67.0", "D023N", "D023I"; empty for no tone), and the five list values as
// item indices, so that nothing depends on the language shown.
class Channel
{
public:
    // The fields in the order of the grid's columns, the channel number first.
    enum class Field
    {
        Number,
        Rx,
        Tx,
        DecodeTone,
        EncodeTone,
        Power,       // 0 Low, 1 High
        Bandwidth,   // 0 Wide, 1 Narrow
        ScanAdd,     // 0 Yes, 1 No
        BeatShift,   // 0 Yes, 1 No
        BusyLockout, // 0 Yes, 1 No
    };
    static constexpr int FieldCount = 10;
    // Item indices of the yes/no lists: a position in "Yes", "No", not a truth value.
    static constexpr int Yes = 0;
    static constexpr int No = 1;

    // An unused channel.
    Channel() = default;
    // A channel that is new: TX as RX, no tones, High power, Wide, and No for the three flags.
    static Channel withDefaults(const QString &rx);

    static bool isListField(Field field) { return field >= Field::Power; }

    // A channel is used when it has an RX frequency.
    bool isUsed() const { return !m_rx.isEmpty(); }

    QString rx() const { return m_rx; }
    void setRx(const QString &rx) { m_rx = rx; }
    // Empty when the channel has no TX frequency.
    QString tx() const { return m_tx; }
    void setTx(const QString &tx) { m_tx = tx; }
    QString decodeTone() const { return m_decodeTone; }
    void setDecodeTone(const QString &tone) { m_decodeTone = tone; }
    QString encodeTone() const { return m_encodeTone; }
    void setEncodeTone(const QString &tone) { m_encodeTone = tone; }

    // The item index of a list field (Power to BusyLockout).
    int listValue(Field field) const;
    void setListValue(Field field, int value);

    // The text of a text field (Rx, Tx and the tones).
    QString text(Field field) const;
    void setText(Field field, const QString &text);

    bool operator==(const Channel &other) const = default;

private:
    QString m_rx;
    QString m_tx;
    QString m_decodeTone;
    QString m_encodeTone;
    std::array<int, 5> m_lists{0, 0, 0, 0, 0};
};
