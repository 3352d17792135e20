#include "core/fleet/MessageStamp.h"

#include "core/values/EmbeddedMessages.h"

#include <QRegularExpression>

#include <limits>

namespace {

const QRegularExpression &placeholder()
{
    static const QRegularExpression pattern(QStringLiteral("\\{n(?::(\\d{1,2}))?\\}"));
    return pattern;
}

bool isMessageCharacter(QChar c)
{
    return c == u' ' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') ||
           (c >= u'a' && c <= u'z');
}

} // namespace

QString MessageStamp::messageFor(int n) const
{
    QString text;
    qsizetype at = 0;
    QRegularExpressionMatchIterator it = placeholder().globalMatch(m_pattern);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        text += m_pattern.mid(at, match.capturedStart() - at);
        const int width = match.captured(1).isEmpty() ? 0 : match.captured(1).toInt();
        text += QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
        at = match.capturedEnd();
    }
    return text + m_pattern.mid(at);
}

int MessageStamp::largestNumber() const
{
    qint64 largest = std::numeric_limits<int>::max();
    QRegularExpressionMatchIterator it = placeholder().globalMatch(m_pattern);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const int width = match.captured(1).isEmpty() ? 0 : match.captured(1).toInt();
        if (width > 0 && width < 10) {
            qint64 limit = 1;
            for (int i = 0; i < width; ++i)
                limit *= 10;
            largest = std::min(largest, limit - 1);
        }
    }
    // Fewer digits while the message is too long for the radio.
    while (largest > 0 && messageFor(int(largest)).size() > EmbeddedMessages::MaxLength)
        largest /= 10;
    return int(largest);
}

bool MessageStamp::check(qint64 first, qint64 last, QString *why) const
{
    auto refuse = [why](const QString &text) {
        if (why)
            *why = text;
        return false;
    };
    QString rest = m_pattern;
    rest.remove(placeholder());
    if (rest.contains(u'{') || rest.contains(u'}'))
        return refuse(QStringLiteral("write the number as {n} or {n:3}"));
    for (const QChar c : std::as_const(rest)) {
        if (!isMessageCharacter(c))
            return refuse(QStringLiteral("\"%1\" cannot be held by the radio; a message holds "
                                         "blanks, digits and letters")
                              .arg(c));
    }
    if (first < 0)
        return refuse(QStringLiteral("the first number is below 0"));
    const QString firstMessage =
        first <= std::numeric_limits<int>::max() ? messageFor(int(first)) : QString::number(first);
    if (first <= std::numeric_limits<int>::max() &&
        firstMessage.size() > EmbeddedMessages::MaxLength)
        return refuse(QStringLiteral("\"%1\" is %2 characters long; a message holds %3")
                          .arg(firstMessage)
                          .arg(firstMessage.size())
                          .arg(EmbeddedMessages::MaxLength));
    const qint64 largest = largestNumber();
    // Without an end the run stops when the numbers are used up.
    const qint64 needed = last < 0 ? first : std::max(first, last);
    if (needed > largest) {
        const qint64 fit = std::max<qint64>(0, largest - first + 1);
        return refuse(
            QStringLiteral("numbers up to %1 are needed, and the stamp holds numbers up to %2 "
                           "(%3 radios from %4); widen {n:...} or start lower")
                .arg(needed)
                .arg(largest)
                .arg(fit)
                .arg(first));
    }
    return true;
}

std::optional<qint64> MessageStamp::numberIn(const QString &message) const
{
    // The template turned into a pattern: the text as it stands, and a run
    // of digits, at least as many as the width, for each placeholder.
    QString pattern = QStringLiteral("^");
    qsizetype at = 0;
    int placeholders = 0;
    QRegularExpressionMatchIterator it = placeholder().globalMatch(m_pattern);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        pattern += QRegularExpression::escape(m_pattern.mid(at, match.capturedStart() - at));
        const int width = match.captured(1).isEmpty() ? 1 : std::max(1, match.captured(1).toInt());
        pattern += QStringLiteral("(\\d{%1,10})").arg(width);
        at = match.capturedEnd();
        ++placeholders;
    }
    if (placeholders == 0)
        return std::nullopt;
    pattern += QRegularExpression::escape(m_pattern.mid(at)) + u'$';
    QString text = message;
    while (text.endsWith(u' ')) // the radio pads its messages with blanks
        text.chop(1);
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const qint64 number = match.captured(1).toLongLong();
    for (int i = 1; i <= placeholders; ++i) {
        if (match.captured(i).toLongLong() != number)
            return std::nullopt;
    }
    // The radio holds it only as this template writes it: "UNIT 0042" is
    // not number 42 of "UNIT {n:3}".
    if (number > std::numeric_limits<int>::max() || messageFor(int(number)) != text)
        return std::nullopt;
    return number;
}
