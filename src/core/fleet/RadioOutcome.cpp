/*
 * Puts the end of a radio job into words for the log, the command line and the windows, and reads
 * the log's words back into values. A session's outcome and the port's failure become one reason,
 * the reason gives a pattern with numbered places, and the job's arguments fill those places.
 * Reading goes the other way over the same patterns, so the wording here is also a file format: a
 * changed word makes rows already logged unreadable. Nothing here keeps state between calls.
 */
#include "core/fleet/RadioOutcome.h"

#include "core/image/MemoryMap.h"
#include "core/link/PortAdapter.h"
#include "core/link/SessionNotice.h"
#include "core/values/RadioModel.h"

#include <QRegularExpression>

// resultOf() compares a log's word with these exactly, and the station log's reader refuses a row
// whose result word it does not find here.
QString RadioOutcome::resultWord(Result result)
{
    switch (result) {
    case Result::Completed:
        return QStringLiteral("completed");
    case Result::AlreadyHoldsPlan:
        return QStringLiteral("already holds this plan");
    case Result::Failed:
        return QStringLiteral("failed");
    case Result::Stopped:
        return QStringLiteral("stopped");
    case Result::PartlyProgrammed:
        return QStringLiteral("partly programmed");
    }
    // Reached only by a value that is none of the enumerators.
    return QString();
}

// The places must be numbered in the order the arguments are stored: textFrom() fills them from %1
// up, and reasonOf() collects them from left to right.
QString RadioOutcome::reasonPattern(Reason reason)
{
    switch (reason) {
    case Reason::None:
        return QString();
    case Reason::NoAnswer:
        return QStringLiteral("no answer from the radio");
    case Reason::BrokenAnswer:
        return QStringLiteral("the radio's answer was broken");
    case Reason::LineError:
        return QStringLiteral("the transfer failed on the line");
    case Reason::UnknownModel:
        return QStringLiteral("the radio's model is not one this program knows");
    case Reason::ModelRefused:
        return QStringLiteral("the radio is a model with another number of channels");
    case Reason::OtherModel:
        return QStringLiteral("the radio is another model (%1); Force writes it anyway");
    case Reason::OtherModelForced:
        return QStringLiteral("other model: %1 holds a %2 plan");
    case Reason::PortUnavailable:
        return QStringLiteral("the port cannot be opened: %1");
    case Reason::PortBusy:
        return QStringLiteral("port busy: %1");
    case Reason::PortVanished:
        return QStringLiteral("the port went away; was the cable pulled?");
    case Reason::VerifyFailed:
        return QStringLiteral("%1 of the blocks written differ when read back");
    case Reason::Stopped:
        return QStringLiteral("stopped; the radio was told the session ended");
    case Reason::Timeout:
        return QStringLiteral("no progress for %1 seconds; the radio stopped answering");
    case Reason::CopyFailed:
        return QStringLiteral("what the radio held could not be read first");
    case Reason::CopyNotKept:
        return QStringLiteral("what the radio held could not be kept: %1");
    case Reason::NotKept:
        return QStringLiteral("the radio did not keep %1");
    case Reason::NotVerified:
        return QStringLiteral("written, not verified: the radio stopped answering during the "
                              "check");
    case Reason::OtherBand:
        return QStringLiteral("the radio is built for %1, the plan for %2; Force writes it anyway");
    case Reason::OtherBandForced:
        return QStringLiteral("other band: a radio built for %1 holds a %2 plan");
    }
    return QString();
}

// Channels come first, in the order of their addresses, then the other kinds. Channels 1, 4 and 7
// with two settings blocks give "channels 1, 4 and 7, the function settings". An empty list gives
// an empty text.
QString RadioOutcome::blockNames(const QList<int> &addresses, const RadioModel &model)
{
    QStringList channels;
    QStringList others;
    for (const int address : addresses) {
        switch (MemoryMap::contentAt(model, address)) {
        case MemoryMap::Content::Channel:
            channels << QString::number(MemoryMap::channelAt(model, address));
            break;
        case MemoryMap::Content::MessageA:
            others << QStringLiteral("message A");
            break;
        case MemoryMap::Content::MessageB:
            others << QStringLiteral("message B");
            break;
        case MemoryMap::Content::Identity:
            others << QStringLiteral("the model and band");
            break;
        // Four kinds of block share one phrase, so the list can hold it several times until the
        // duplicates are removed below.
        case MemoryMap::Content::Filler:
        case MemoryMap::Content::BasicSettings:
        case MemoryMap::Content::ExtendedSettings:
        case MemoryMap::Content::ChannelFlags:
            others << QStringLiteral("the function settings");
            break;
        }
    }
    others.removeDuplicates();
    auto joined = [](const QStringList &items) {
        // A single item comes back as it is and no items as an empty text; this also keeps
        // items.last() from being called on an empty list.
        if (items.size() < 2)
            return items.join(QString());
        return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
               items.last();
    };
    QStringList parts;
    if (!channels.isEmpty())
        parts << (channels.size() == 1 ? QStringLiteral("channel ") : QStringLiteral("channels ")) +
                     joined(channels);
    parts += others;
    return parts.join(QStringLiteral(", "));
}

// These patterns take the same arguments as reasonPattern(), so a reworded one must keep its
// places in number and order. reasonOf() does not read this wording; only the text of reasonText()
// can be turned back.
QString RadioOutcome::commandLinePattern(Reason reason)
{
    switch (reason) {
    case Reason::NoAnswer:
        return reasonPattern(reason) +
               QStringLiteral("; check the cable, the port and that the radio is on");
    case Reason::BrokenAnswer:
        return QStringLiteral("the radio's answer was broken (not the answer asked for); check "
                              "the cable and try again");
    case Reason::LineError:
        return QStringLiteral("the transfer failed on the line (a line error or a refused "
                              "acknowledge); check the cable and try again");
    case Reason::ModelRefused:
        return reasonPattern(reason) + QStringLiteral("; it cannot be written with this file");
    case Reason::OtherModel:
        return QStringLiteral("the radio is another model (%1); --force writes it anyway");
    case Reason::OtherBand:
        return QStringLiteral("the radio is built for %1, the plan for %2; --force writes it "
                              "anyway");
    case Reason::Stopped:
        return QStringLiteral("interrupted; the radio was told the session ended");
    default:
        return reasonPattern(reason);
    }
}

RadioOutcome::Reason RadioOutcome::reasonFor(SessionOutcome outcome, PortFailure portFailure)
{
    // A port that went away outranks whatever the session reports, since the session's own outcome
    // would only describe the effect of it.
    if (portFailure == PortFailure::Vanished)
        return Reason::PortVanished;
    switch (outcome) {
    case SessionOutcome::Completed:
    case SessionOutcome::Running:
        return Reason::None;
    case SessionOutcome::PortUnavailable:
        // Busy matters only here, where the port could not be had at all; with other outcomes it
        // is not looked at.
        return portFailure == PortFailure::Busy ? Reason::PortBusy : Reason::PortUnavailable;
    case SessionOutcome::NoAnswer:
        return Reason::NoAnswer;
    case SessionOutcome::BrokenAnswer:
        return Reason::BrokenAnswer;
    case SessionOutcome::LineError:
        return Reason::LineError;
    case SessionOutcome::UnknownModel:
        return Reason::UnknownModel;
    case SessionOutcome::ModelRefused:
        return Reason::ModelRefused;
    case SessionOutcome::ForceDeclined:
        return Reason::OtherModel;
    case SessionOutcome::BandDeclined:
        return Reason::OtherBand;
    }
    // An outcome without a case above counts as a failure on the line, never as None.
    return Reason::LineError;
}

// Each arg() call fills the lowest numbered place left. "the radio is built for %1, the plan for
// %2" with VHF and UHF becomes "built for %1" filled with VHF first, then the plan with UHF.
QString RadioOutcome::textFrom(const QString &pattern) const
{
    QString text = pattern;
    for (const QString &argument : arguments)
        text = text.arg(argument);
    return text;
}

QString RadioOutcome::commandLineText() const
{
    return textFrom(commandLinePattern(reason));
}

QString RadioOutcome::reasonText() const
{
    return textFrom(reasonPattern(reason));
}

// The match is exact, capitals included. On false *result is left as it was, which
// StationLog::rowOf() makes use of by keeping the default.
bool RadioOutcome::resultOf(const QString &word, Result *result)
{
    for (const Result r : Results) {
        if (word == resultWord(r)) {
            *result = r;
            return true;
        }
    }
    return false;
}

// Patterns are tried in the order of Reasons and the first that fits the whole text wins, so a new
// pattern must not also fit another reason's text. On false the arguments are empty and *reason is
// untouched.
bool RadioOutcome::reasonOf(const QString &text, Reason *reason, QStringList *arguments)
{
    arguments->clear();
    if (text.isEmpty()) {
        *reason = Reason::None;
        return true;
    }
    for (const Reason r : Reasons) {
        if (r == Reason::None)
            continue;
        const QString pattern = reasonPattern(r);
        // Each %n stands for any text; the rest must be as written.
        QString expression = QRegularExpression::escape(pattern);
        // Escaping puts a backslash before the percent sign, so the place is looked for with or
        // without it. "port busy: %1" then captures "ttyUSB0" from "port busy: ttyUSB0".
        expression.replace(QRegularExpression(QStringLiteral(R"(\\?%\d)")), QStringLiteral("(.*)"));
        const QRegularExpressionMatch match =
            QRegularExpression(QRegularExpression::anchoredPattern(expression)).match(text);
        if (match.hasMatch()) {
            *reason = r;
            // Capture 0 is the whole text, so the arguments start at 1; a pattern without places
            // has no further captures and leaves the list empty.
            for (int i = 1; i <= match.lastCapturedIndex(); ++i)
                arguments->append(match.captured(i));
            return true;
        }
    }
    return false;
}
