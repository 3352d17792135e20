#pragma once

#include "core/values/Channel.h"
#include "core/values/RadioSettings.h"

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

// One difference, with the values of both sides as they are; each view
// says them in its own words.
struct Difference
{
    Area area = Area::Channel;
    // Channel: its number from 1, the field that differs (Rx alone when one
    // side is unused) and both channels.
    int channel = 0;
    Channel::Field field = Channel::Field::Rx;
    Channel firstChannel;
    Channel secondChannel;
    // Setting: which, and both values.
    RadioSettings::Setting setting = RadioSettings::Setting::BatterySave;
    int firstValue = 0;
    int secondValue = 0;
    // Model, band and message: both texts; a message also its letter.
    QChar message;
    QString firstText;
    QString secondText;

    bool operator==(const Difference &) const = default;
};

// Every difference, in the order model, band, channels by number and field,
// settings, messages. Channels beyond the smaller model's count compare with
// unused channels.
QList<Difference> compare(const RadioData &first, const RadioData &second);

// The field's stable key, as JSON gives it: "rx", "decodeTone", "Squelch", "A" ...
QString key(const Difference &difference);
// The field's name in English, as the command line prints it ("RX Frequency",
// "TX Power", "Squelch", "message A").
QString fieldName(const Difference &difference);
// A side's value in the command line's words ("462.56250", "unused", "None", "High").
QString valueText(const Difference &difference, bool second);
// One line for a person: "channel 3, RX Frequency: 462.56250 -> 462.57500".
QString describe(const Difference &difference);

} // namespace RadioDiff
