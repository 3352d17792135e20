#include "core/fleet/MessageStamp.h"

#include "core/values/EmbeddedMessages.h"

#include <QRegularExpression>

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

bool MessageStamp::check(int first, int last, QString *why) const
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
    // Without an end, a thousand radios stand for the run.
    const int widest = last < 0 ? std::max(first, 99999) : std::max(first, last);
    for (const int n : {first, widest}) {
        const QString message = messageFor(n);
        if (message.size() > EmbeddedMessages::MaxLength)
            return refuse(QStringLiteral("\"%1\" is %2 characters long; a message holds %3")
                              .arg(message)
                              .arg(message.size())
                              .arg(EmbeddedMessages::MaxLength));
    }
    return true;
}
