#include "core/values/Tone.h"

#include <cctype>
#include <cmath>

namespace {

bool isOctalDigits(int digits)
{
    return (digits & 0x888) == 0 && digits >= 0 && digits <= 0x777;
}

// A decimal number with a point and at most one decimal, in tenths; none otherwise.
std::optional<int> tenthsOf(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const double tenths = value * 10.0;
    if (std::abs(tenths - std::round(tenths)) > 1e-6 || tenths < 0 || tenths > 9999)
        return std::nullopt;
    return int(std::lround(tenths));
}

} // namespace

QString Tone::toString() const
{
    switch (m_kind) {
    case Kind::None:
        return QString();
    case Kind::Ctcss:
        return QStringLiteral("%1.%2").arg(m_value / 10).arg(m_value % 10);
    case Kind::Dcs:
        return QStringLiteral("D%1%2")
            .arg(m_value, 3, 16, QLatin1Char('0'))
            .arg(QChar(m_polarity == Polarity::Inverted ? u'I' : u'N'))
            .toUpper();
    }
    return QString();
}

std::optional<Tone> Tone::parse(const QString &text)
{
    if (text.isEmpty())
        return Tone();
    if (text.size() == 5 && (text[0] == u'D' || text[0] == u'd')) {
        const QChar p = text[4].toUpper();
        if (p != u'N' && p != u'I')
            return std::nullopt;
        // Three hexadecimal digits: a radio's memory may hold any, the radio takes octal ones.
        for (int i = 1; i <= 3; ++i) {
            if (!isxdigit(text[i].toLatin1()))
                return std::nullopt;
        }
        return dcs(text.mid(1, 3).toInt(nullptr, 16),
                   p == u'I' ? Polarity::Inverted : Polarity::Normal);
    }
    // CTCSS: digits, a point and one decimal, as the grid writes it.
    const qsizetype point = text.indexOf(u'.');
    if (point < 1 || point != text.size() - 2)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i != point && !text[i].isDigit())
            return std::nullopt;
    }
    const std::optional<int> tenths = tenthsOf(text);
    if (!tenths)
        return std::nullopt;
    return ctcss(*tenths);
}

Tone Tone::fromTyped(const QString &text)
{
    if (text.isEmpty())
        return Tone();
    const QChar first = text.front();
    if (first >= u'0' && first <= u'9') {
        bool ok = false;
        double value = text.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return ctcss(2900);
        value = std::clamp(value, 30.0, 290.0);
        // One decimal, as the grid shows it: 67.05 shows, and is, 67.0 or 67.1.
        return ctcss(int(std::lround(QString::number(value, 'f', 1).toDouble() * 10.0)));
    }
    // A leading d is read as D; the polarity letter may be either case.
    if (text.size() == 5 && (first == u'D' || first == u'd')) {
        const QChar polarity = text[4].toUpper();
        bool octal = true;
        for (int i = 1; i <= 3; ++i)
            octal = octal && text[i] >= u'0' && text[i] <= u'7';
        if ((polarity == u'N' || polarity == u'I') && octal)
            return dcs(text.mid(1, 3).toInt(nullptr, 16),
                       polarity == u'I' ? Polarity::Inverted : Polarity::Normal);
    }
    return dcs(0x777, Polarity::Normal);
}

bool Tone::isValid() const
{
    switch (m_kind) {
    case Kind::None:
        return true;
    case Kind::Ctcss:
        return m_value >= 300 && m_value <= 2900;
    case Kind::Dcs:
        return isOctalDigits(m_value);
    }
    return false;
}
