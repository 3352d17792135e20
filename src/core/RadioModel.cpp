/*
 * Fills in a model's basic data; SetLimits takes the maximum first, and swapped arguments would
 * still compile.
 */
#include "core/RadioModel.h"

RadioModel::RadioModel(const QString &code, const QString &displayName, qint32 channelCount)
    : Code(code), DisplayName(displayName), ChannelCount(channelCount)
{}

void RadioModel::SetLimits(double maxFrequency, double minFrequency)
{
    MaxFrequency = maxFrequency;
    MinFrequency = minFrequency;
}
