#include "core/values/ChannelText.h"

#include "core/values/RadioModel.h"

#include <cmath>

QString ChannelText::formatFrequency(double mhz)
{
    return QString::number(mhz, 'f', 5);
}

bool ChannelText::parseDecimal(const QString &text, double *value)
{
    bool ok = false;
    const double parsed = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(parsed))
        return false;
    *value = parsed;
    return true;
}

QList<ChannelText::FrequencyWarning>
ChannelText::limitFrequency(Frequency *frequency, const RadioModel &model, BandEdges band)
{
    QList<FrequencyWarning> warnings;
    if (*frequency > model.maxFrequency()) {
        *frequency = band.high;
        warnings.append(FrequencyWarning::OutsideModel);
    } else if (*frequency < model.minFrequency()) {
        *frequency = band.low;
        warnings.append(FrequencyWarning::OutsideModel);
    }
    if (*frequency > band.high || *frequency < band.low)
        warnings.append(FrequencyWarning::OutsideBand);
    return warnings;
}

ChannelText::TypedFrequency ChannelText::checkTyped(const QString &text, const RadioModel &model,
                                                    BandEdges band)
{
    TypedFrequency typed;
    typed.frequency = Frequency::parse(text.trimmed());
    if (typed.frequency)
        typed.warnings = limitFrequency(&*typed.frequency, model, band);
    return typed;
}

ChannelText::TypedFrequency
ChannelText::checkChannelFrequency(const QString &text, const RadioModel &model, BandEdges band)
{
    TypedFrequency typed = checkTyped(text, model, band);
    if (typed.frequency)
        typed.frequency = typed.frequency->snapped();
    return typed;
}
