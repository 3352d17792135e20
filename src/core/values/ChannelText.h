#pragma once

#include "core/values/BandTable.h"
#include "core/values/Frequency.h"

#include <QList>
#include <QString>
#include <optional>

class RadioModel;

// The rules a frequency typed into a channel follows, and numbers as the
// program writes and reads them whatever the locale.
namespace ChannelText {

// A frequency in MHz as the grid shows it: five decimals, a point, no grouping.
QString formatFrequency(double mhz);

// Parses a decimal number with a point, whatever the locale; false when it is not one.
bool parseDecimal(const QString &text, double *value);

// The warnings a typed frequency can give.
enum class FrequencyWarning
{
    OutsideModel, // outside the model's limits: replaced by the band edge on that side
    OutsideBand,  // inside the model's limits but outside the current band: kept
};

// Limits a typed frequency: beyond the model's limits it becomes the band's
// edge on that side; the warnings that apply are returned in order.
QList<FrequencyWarning> limitFrequency(Frequency *frequency, const RadioModel &model,
                                       BandEdges band);

// A frequency as typed into a field, checked.
struct TypedFrequency
{
    std::optional<Frequency> frequency; // none when the text is no frequency
    QList<FrequencyWarning> warnings;   // what the dealer is told, in order
};
// Parses and limits a typed frequency, as a test frequency takes it.
TypedFrequency checkTyped(const QString &text, const RadioModel &model, BandEdges band);
// The same for a channel's RX or TX, which is then snapped to the channel raster.
TypedFrequency checkChannelFrequency(const QString &text, const RadioModel &model, BandEdges band);

} // namespace ChannelText
