#include "gui/fleet/CloneStationDialog.h"

#include "gui/fleet/CloneStationParts.h"

#include "core/fleet/RadioOutcome.h"
#include "core/settings/AppConfig.h"
#include "gui/text/LocalizedTexts.h"

#include <QDateTime>
#include <QLabel>

// Clone Station's words, from the language file: the tiles' activities and
// results, the log's reasons and words, the counters and the window's sentences.

using Reason = RadioOutcome::Reason;
using namespace CloneStationParts;

namespace {

// Radios written per hour over the last ten written, or the last 15 minutes
// when fewer were written in that time; falls as the bench sits idle.
QString perHour(const QList<StationLog::Record> &records, const QDateTime &now)
{
    QList<QDateTime> recent;
    for (auto it = records.crbegin(); it != records.crend() && recent.size() < 10; ++it) {
        if (it->outcome.result == RadioOutcome::Result::Completed &&
            it->time.secsTo(now) <= 15 * 60)
            recent.append(it->time);
    }
    if (recent.isEmpty())
        return QStringLiteral("-");
    const qint64 seconds = std::max<qint64>(60, recent.last().secsTo(now));
    return QString::number(double(recent.size()) * 3600.0 / double(seconds), 'f', 0);
}

} // namespace

void CloneStationDialog::createTexts()
{
    m_activityTexts = new LocalizedTexts(
        QStringLiteral("ActivityText"),
        QStringList{
            QStringLiteral("Stopped"), QStringLiteral("Port unavailable: %1"),
            QStringLiteral("Waiting for a radio"), QStringLiteral("Reading what the radio holds"),
            QStringLiteral("Copying what the radio held %1 %"), QStringLiteral("Writing %1 %"),
            QStringLiteral("Verifying %1 %"), QStringLiteral("Waiting for the radio to go"),
            QStringLiteral("Waiting: the log must take the last row first")},
        this);
    m_resultTexts = new LocalizedTexts(
        QStringLiteral("ResultText"),
        QStringList{QStringLiteral("Done: %1"), QStringLiteral("Already holds this plan"),
                    QStringLiteral("Failed"), QStringLiteral("Stopped"),
                    QStringLiteral("Partly programmed")},
        this);
    QStringList reasonPatterns;
    for (const Reason reason : RadioOutcome::Reasons)
        reasonPatterns << RadioOutcome::reasonPattern(reason);
    m_reasonTexts = new LocalizedTexts(QStringLiteral("ReasonText"), reasonPatterns, this);
    QStringList resultWords;
    for (const RadioOutcome::Result result : RadioOutcome::Results)
        resultWords << RadioOutcome::resultWord(result);
    m_resultWords = new LocalizedTexts(QStringLiteral("ResultWord"), resultWords, this);
    m_verifiedTexts =
        new LocalizedTexts(QStringLiteral("VerifiedText"),
                           QStringList{QStringLiteral("yes"), QStringLiteral("no")}, this);
    m_counterText = new LocalizedTexts(
        QStringLiteral("CounterText"),
        QStringLiteral(
            "Written: %1    Held the plan already: %2    Failed: %3    Written per hour: %4"),
        this);
    m_logFilter =
        new LocalizedTexts(QStringLiteral("LogFilter"), QStringLiteral("Log files (*.csv)"), this);
    m_messages = new LocalizedTexts(
        QStringLiteral("StationText"),
        QStringList{
            QStringLiteral("Radios being written: %1. Stop them now and close? Each must be "
                           "written again."),
            QStringLiteral("The plan holds no used channel: every radio would be left without "
                           "channels. Write it anyway?"),
            QStringLiteral("%1 cannot be the log (%2). The log goes to %3 instead."),
            QStringLiteral("The log %1 cannot be written (%2). The row is kept, and no radio is "
                           "taken until it is written."),
            QStringLiteral("Bench name"),
            QStringLiteral("The port's path (a link in /dev/serial/by-id, a pseudo-terminal):"),
            QStringLiteral("There is no device %1."),
            QStringLiteral("Log: %1"),
            QStringLiteral("The stamp cannot be used: %1"),
            QStringLiteral("Add Port"),
            QStringLiteral("Write it again: %1"),
            QStringLiteral("%1 cannot be printed: %2"),
            QStringLiteral("line %1 is not a station log's header: %2"),
            QStringLiteral("line %1 is not a station log's row: %2"),
            QStringLiteral("the file ends inside a quoted field"),
            QStringLiteral("it is too large for a station log"),
            QStringLiteral("%1 and %2 are one cable (%3). Tick it once."),
            QStringLiteral("%1 cannot be a radio's port: %2"),
            QStringLiteral("Stop now? Radios being written: %1. Each is cut off and must be "
                           "written again."),
            QStringLiteral("The log names plans that are not beside it, or that changed after "
                           "the job: %1. Their channels are not printed."),
            QStringLiteral("this is the plan itself, not a log"),
            QStringLiteral("not a regular file"),
            QStringLiteral("this is a data file, not a log"),
            QStringLiteral("its first line is not this log's header: %1"),
            QStringLiteral("the file is read-only"),
            QStringLiteral("next free"),
            QStringLiteral("The inventory %1 cannot be written (%2). The row is kept, and no "
                           "radio is taken until it is written."),
            QStringLiteral("The inventory %1 cannot be opened (%2). No radio is taken; choose "
                           "another under Setup > Records..., or \"off\" to keep none.")},
        this);
}

QString CloneStationDialog::message(int index) const
{
    return m_messages->item(index);
}

QString CloneStationDialog::logRefusalText(StationLogFile::Refusal refusal,
                                           const QString &systemText,
                                           const QString &firstLine) const
{
    using Refusal = StationLogFile::Refusal;
    switch (refusal) {
    case Refusal::ThePlan:
        return message(LogIsThePlan);
    case Refusal::NotRegular:
        return message(LogNotRegular);
    case Refusal::DataFile:
        return message(LogIsDataFile);
    case Refusal::OtherFirstLine:
        return message(LogOtherFirstLine).arg(firstLine);
    case Refusal::ReadOnly:
        return message(LogReadOnly);
    case Refusal::None:
    case Refusal::System:
        break;
    }
    return systemText;
}

QString CloneStationDialog::reasonText(const RadioOutcome &outcome) const
{
    return outcome.textFrom(m_reasonTexts->item(int(outcome.reason)));
}

void CloneStationDialog::updateCounters()
{
    // Written, found holding the plan and failed are counted apart: a radio
    // found on its cable holding the plan was programmed no more.
    int written = 0;
    int held = 0;
    for (const StationLog::Record &record : std::as_const(m_records)) {
        written += record.outcome.result == RadioOutcome::Result::Completed ? 1 : 0;
        held += record.outcome.result == RadioOutcome::Result::AlreadyHoldsPlan ? 1 : 0;
    }
    const int failed = int(m_records.size()) - written - held;
    m_counters->setText(m_counterText->text().arg(written).arg(held).arg(failed).arg(
        perHour(m_records, m_config->links().clock().currentDateTime())));
}
