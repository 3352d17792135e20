#pragma once

#include <QString>

#include <optional>

// The number a bench stamps into each radio's message B: a template in which
// {n} is the radio's number in the run and {n:3} the same zero-padded to three
// digits; everything else is written as it stands. The radio holds blanks,
// digits and letters, 32 of them at most.
class MessageStamp
{
public:
    MessageStamp() = default;
    explicit MessageStamp(const QString &pattern) : m_pattern(pattern) {}

    bool isEmpty() const { return m_pattern.isEmpty(); }
    QString pattern() const { return m_pattern; }
    // The message for radio number n.
    QString messageFor(int n) const;
    // The largest number every placeholder can write in its width ({n:3}
    // holds 999) with the message still one the radio can hold.
    int largestNumber() const;
    // Whether every radio from first to last (last < 0: no end) gets a message
    // the radio can hold, each number within the placeholders' widths and
    // the integer range; false with why.
    bool check(qint64 first, qint64 last, QString *why) const;
    // The number a message of this template was stamped with ("UNIT 042"
    // gives 42 for "UNIT {n:3}"); none when the message is not one of its
    // stamps. Every placeholder must hold the same number.
    std::optional<qint64> numberIn(const QString &message) const;

private:
    QString m_pattern;
};
