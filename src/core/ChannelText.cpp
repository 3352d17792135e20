/*
 * Converts between typed channel texts and numeric values, and corrects frequencies and tones that
 * break the expected limits or form. The functions keep no state; normalizeTone builds on
 * parseDecimal, and isValidTone on normalizeTone.
 */
#include "core/ChannelText.h"

#include "core/RadioModel.h"

#include <cmath>

QString ChannelText::formatFrequency(double mhz)
{
    return QString::number(mhz, 'f', 5);
}

bool ChannelText::parseDecimal(const QString &text, double *value)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

double ChannelText::snapFrequency(double mhz)
{
    const qint64 n = std::llround(mhz * 100000.0);
    const QString digits = QString::number(n).rightJustified(8, u'0');
    const bool wholeKhz = digits.size() >= 8 && digits[6] == u'0' && digits[7] == u'0';
    // n counts units of 0.00001 MHz. 145.503 gives 14550300, ends in 00 and drops 300 to 145.5;
    // 145.5126 gives 14551260 and drops 10 to 145.5125.
    const qint64 r = n % (wholeKhz ? 500 : 625);
    if (r == 0)
        return mhz;
    return double(n - r) / 100000.0;
}

QString ChannelText::normalizeTone(const QString &text)
{
    if (text.isEmpty())
        return text;
    const QChar first = text.front();
    if (first >= u'0' && first <= u'9') {
        double v = 0.0;
        if (!parseDecimal(text, &v))
            return QStringLiteral("290.0");
        v = std::clamp(v, 30.0, 290.0);
        return QString::number(v, 'f', 1);
    }
    // A leading d is read as D; the polarity letter stays as typed.
    if (text.size() == 5 && (first == u'D' || first == u'd')) {
        const QChar polarity = text[4];
        const bool polarityOk =
            polarity == u'N' || polarity == u'I' || polarity == u'n' || polarity == u'i';
        bool octal = true;
        for (int i = 1; i <= 3; ++i)
            octal = octal && text[i] >= u'0' && text[i] <= u'7';
        if (polarityOk && octal)
            return u'D' + text.mid(1);
    }
    return QStringLiteral("D777N");
}

bool ChannelText::isValidTone(const QString &tone)
{
    // Valid means that normalizing changes nothing: 88.5 passes, 88.50 and d023N do not.
    return tone.isEmpty() || normalizeTone(tone) == tone;
}

QList<ChannelText::FrequencyWarning>
ChannelText::limitFrequency(double *mhz, const RadioModel &model, BandEdges band)
{
    QList<FrequencyWarning> warnings;
    if (*mhz > model.maxFrequency()) {
        *mhz = band.high;
        warnings.append(FrequencyWarning::ErrRange);
    } else if (*mhz < model.minFrequency()) {
        *mhz = band.low;
        warnings.append(FrequencyWarning::ErrRange);
    }
    // A value within the model's limits but outside the band is reported and left unchanged.
    if (*mhz > band.high || *mhz < band.low)
        warnings.append(FrequencyWarning::OutRange);
    return warnings;
}
