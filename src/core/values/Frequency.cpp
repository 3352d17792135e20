#include "core/values/Frequency.h"

#include <cmath>

Frequency Frequency::fromMHz(double mhz)
{
    return Frequency(std::llround(mhz * 1e6));
}

QString Frequency::shortText() const
{
    QString text = toString();
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QString Frequency::toString() const
{
    // Tens of hertz, as the five decimals show them; a finer rest is rounded.
    const qint64 tens = (m_hz + (m_hz >= 0 ? 5 : -5)) / 10;
    const qint64 whole = tens / 100000;
    const qint64 fraction = std::abs(tens % 100000);
    return QStringLiteral("%1%2.%3")
        .arg(tens < 0 && whole == 0 ? QStringLiteral("-") : QString())
        .arg(whole)
        .arg(fraction, 5, 10, QLatin1Char('0'));
}

std::optional<Frequency> Frequency::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    const qsizetype point = trimmed.indexOf(u'.');
    const QString whole = point < 0 ? trimmed : trimmed.left(point);
    QString fraction = point < 0 ? QString() : trimmed.mid(point + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // At most 4 digits before the point: no radio goes beyond 9999 MHz.
    if (whole.size() > 4)
        return std::nullopt;
    for (const QString &part : {whole, fraction}) {
        for (const QChar c : part) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
        }
    }
    // Hertz are the sixth decimal; a seventh rounds.
    bool roundUp = fraction.size() > 6 && fraction[6] >= u'5';
    fraction = fraction.left(6).leftJustified(6, u'0');
    qint64 hz = whole.toLongLong() * 1000000 + fraction.toLongLong() + (roundUp ? 1 : 0);
    if (hz <= 0)
        return std::nullopt;
    return Frequency(hz);
}

Frequency Frequency::snapped() const
{
    // Raster steps are counted in tens of hertz, the radio's unit, to which a finer rest rounds.
    const qint64 tens = (m_hz + 5) / 10;
    const bool wholeKhz = tens % 100 == 0;
    const qint64 rest = tens % (wholeKhz ? 500 : 625);
    return Frequency((tens - rest) * 10);
}

bool Frequency::isOnRaster() const
{
    return snapped() == *this;
}
