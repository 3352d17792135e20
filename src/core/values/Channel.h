#pragma once

#include "core/values/Frequency.h"
#include "core/values/Tone.h"

// One channel of a radio: its RX and TX frequency (none for TX: the channel
// only receives), its decode and encode tone, its power and bandwidth and the
// three flags. A channel without an RX frequency is unused.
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
        Power,
        Bandwidth,
        ScanAdd,
        BeatShift,
        BusyLockout,
    };
    static constexpr int FieldCount = 10;

    enum class Power
    {
        Low,
        High,
    };
    enum class Bandwidth
    {
        Wide,
        Narrow,
    };

    // An unused channel.
    Channel() = default;
    // A channel that is new: TX as RX, no tones, High power, Wide, and the three flags off.
    static Channel withDefaults(Frequency rx);

    // The five fields a list edits (Power to BusyLockout).
    static bool isListField(Field field) { return field >= Field::Power; }
    static bool isToneField(Field field)
    {
        return field == Field::DecodeTone || field == Field::EncodeTone;
    }

    bool isUsed() const { return !m_rx.isNull(); }

    Frequency rx() const { return m_rx; }
    void setRx(Frequency rx) { m_rx = rx; }
    // Null when the channel only receives.
    Frequency tx() const { return m_tx; }
    void setTx(Frequency tx) { m_tx = tx; }
    Tone decodeTone() const { return m_decodeTone; }
    void setDecodeTone(Tone tone) { m_decodeTone = tone; }
    Tone encodeTone() const { return m_encodeTone; }
    void setEncodeTone(Tone tone) { m_encodeTone = tone; }
    Power power() const { return m_power; }
    void setPower(Power power) { m_power = power; }
    Bandwidth bandwidth() const { return m_bandwidth; }
    void setBandwidth(Bandwidth bandwidth) { m_bandwidth = bandwidth; }
    bool scanAdd() const { return m_scanAdd; }
    void setScanAdd(bool on) { m_scanAdd = on; }
    bool beatShift() const { return m_beatShift; }
    void setBeatShift(bool on) { m_beatShift = on; }
    bool busyLockout() const { return m_busyLockout; }
    void setBusyLockout(bool on) { m_busyLockout = on; }

    // The frequency of Rx or Tx, the tone of DecodeTone or EncodeTone.
    Frequency frequency(Field field) const;
    void setFrequency(Field field, Frequency frequency);
    Tone tone(Field field) const;
    void setTone(Field field, Tone tone);

    bool operator==(const Channel &other) const = default;

private:
    Frequency m_rx;
    Frequency m_tx;
    Tone m_decodeTone;
    Tone m_encodeTone;
    Power m_power = Power::Low;
    Bandwidth m_bandwidth = Bandwidth::Wide;
    bool m_scanAdd = true;
    bool m_beatShift = true;
    bool m_busyLockout = true;
};
