#include "core/values/Tone.h"

#include <QRegularExpression>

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

std::optional<Tone> Tone::read(const QString &text)
{
    QString upper = text.trimmed().toUpper();
    if (upper.endsWith(QLatin1String("HZ")))
        upper = upper.chopped(2).trimmed();
    if (upper.isEmpty())
        return std::nullopt;
    static const QRegularExpression dcsCode(QStringLiteral("^D?([0-7]{1,3})([NIR]?)$"));
    // A D, a polarity letter or a leading zero says DCS: "023" is no 23 Hz.
    const bool saysDcs = upper.startsWith(u'D') || upper.endsWith(u'N') || upper.endsWith(u'I') ||
                         upper.endsWith(u'R') ||
                         (upper.size() > 1 && upper.startsWith(u'0') && !upper.contains(u'.') &&
                          !upper.contains(u','));
    if (saysDcs) {
        const QRegularExpressionMatch m = dcsCode.match(upper);
        if (!m.hasMatch())
            return std::nullopt;
        const QString polarity = m.captured(2);
        return dcs(m.captured(1).toInt(nullptr, 16),
                   polarity.isEmpty() || polarity == QLatin1String("N") ? Polarity::Normal
                                                                        : Polarity::Inverted);
    }
    QString number = upper;
    if (!number.contains(u'.') && number.count(u',') == 1)
        number.replace(u',', u'.');
    // A whole number of tenths: "67", "67.0" and "67.00", never "67.05".
    static const QRegularExpression decimal(QStringLiteral("^\\d{1,3}(\\.\\d+)?$"));
    if (decimal.match(number).hasMatch()) {
        const double tenths = number.toDouble() * 10.0;
        const int whole = int(std::lround(tenths));
        if (std::abs(tenths - whole) < 1e-6 && whole >= 300 && whole <= 2900)
            return ctcss(whole);
        if (std::abs(tenths - whole) >= 1e-6 || number.contains(u'.'))
            return std::nullopt;
    }
    // Too low for CTCSS: a DCS code of two digits written without its D
    // ("23"), if its digits are octal. Beyond 290.0 it is no tone at all.
    const QRegularExpressionMatch m = dcsCode.match(number);
    if (m.hasMatch() && m.captured(2).isEmpty() && number.size() == 2)
        return dcs(m.captured(1).toInt(nullptr, 16), Polarity::Normal);
    return std::nullopt;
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
