#pragma once

#include <QList>
#include <QString>

class RadioData;

// What differs between two sets of radio data: the model and band, each
// field of each channel, each function setting and each embedded message.
// The date a file was saved is no part of the data and never differs.
namespace RadioDiff {

enum class Area
{
    Model,
    Band,
    Channel,
    Setting,
    Message,
};

struct Difference
{
    Area area = Area::Channel;
    int channel = 0; // 1 up for a channel's field; 0 otherwise
    QString field;   // stable key: "rx", "decodeTone", "Squelch", "A" ...
    QString first;   // the value in the first data, as text
    QString second;  // the value in the second data

    bool operator==(const Difference &) const = default;
};

// Every difference, in the order model, band, channels by number and field,
// settings, messages. Channels beyond the smaller model's count compare with
// unused channels.
QList<Difference> compare(const RadioData &first, const RadioData &second);

// The field's name in English, as the command line prints it ("RX Frequency",
// "TX Power", "Squelch", "message A").
QString fieldName(const Difference &difference);
// One line for a person: "channel 3, RX Frequency: 462.56250 -> 462.57500".
QString describe(const Difference &difference);

} // namespace RadioDiff
