#pragma once

#include "core/BandTable.h"

#include <QList>
#include <QString>

class RadioModel;

// The texts of a channel: frequencies, tones, and the rules an edit follows.
namespace ChannelText {

// A frequency in MHz as the grid keeps it: five decimals, a point, no grouping.
QString formatFrequency(double mhz);

// Parses a decimal number with a point, whatever the locale; false when it is not one.
bool parseDecimal(const QString &text, double *value);

// Moves a frequency down to the channel raster: 5 kHz for whole kHz, else 6.25 kHz.
double snapFrequency(double mhz);

// Turns a typed tone into a valid tone text: CTCSS clamped to 30.0..290.0,
// DCS as "D" + three octal digits + N or I (a leading d is read as D, the
// polarity letter kept as typed), anything else "D777N".
QString normalizeTone(const QString &text);

// Whether a tone text is one the radio holds: no tone, CTCSS 30.0 to 290.0
// with one decimal, or DCS "D", three octal digits and N or I.
bool isValidTone(const QString &tone);

// The warnings a typed frequency can give.
enum class FrequencyWarning
{
    ErrRange, // outside the model's limits: replaced by the band edge on that side
    OutRange, // inside the model's limits but outside the current band: kept
};

// Limits a typed frequency: beyond the model's limits it becomes the band's
// edge on that side; the warnings that apply are returned in order.
QList<FrequencyWarning> limitFrequency(double *mhz, const RadioModel &model, BandEdges band);

} // namespace ChannelText
