/*
 * Turns the signals of a CloneStation into lines on standard error and, with JSON chosen, objects
 * on standard output. The last status of each port is kept, and portChanged() compares it with the
 * new one to decide what deserves a lasting line. Lasting lines go through say(), which takes the
 * live lines off the terminal, prints, and lets redraw() put them back. Both rely on m_drawn, the
 * number of live lines on the screen, to know how far to move the cursor up. Events go out through
 * event(), whether or not quiet holds back the lines.
 */
#include "cli/StationConsole.h"

#include "cli/Verb.h"

#include <QJsonDocument>
#include <QJsonObject>

using Activity = CloneStation::Activity;
using Result = RadioOutcome::Result;

namespace {

// With the bench name "Slot 1", port ttyUSB0 reads "ttyUSB0 (Slot 1)"; without a bench it is the
// port alone.
QString portName(const CloneStation::PortStatus &status)
{
    return status.bench.isEmpty() ? status.port
                                  : QStringLiteral("%1 (%2)").arg(status.port, status.bench);
}

// portChanged() also compares this text with the one last said to tell whether the cause has
// changed. Anything in it that differed from one attempt to the next would make the line repeat
// each time.
QString unavailableText(const CloneStation::PortStatus &status)
{
    switch (status.portFailure) {
    case PortFailure::Busy:
        return QStringLiteral("port busy: %1").arg(status.portReason);
    case PortFailure::Missing:
        return QStringLiteral("no such port: %1").arg(status.portReason);
    case PortFailure::Permission:
        return QStringLiteral("no permission to open the port: %1; add yourself to the group "
                              "dialout (sudo usermod -aG dialout $USER), then log out and in "
                              "again")
            .arg(status.portReason);
    case PortFailure::Vanished:
        return QStringLiteral("the port went away: %1").arg(status.portReason);
    case PortFailure::None:
    case PortFailure::NotChosen:
    case PortFailure::Other:
        break;
    }
    return QStringLiteral("the port cannot be opened: %1").arg(status.portReason);
}

// The bench's words for a radio, with the command line's hint where one helps.
QString reasonText(const RadioOutcome &outcome)
{
    // These are the two refusals that --force overrides, so only they take the wording meant for
    // the command line.
    const bool forceHelps = outcome.reason == RadioOutcome::Reason::OtherModel ||
                            outcome.reason == RadioOutcome::Reason::OtherBand;
    return forceHelps ? outcome.commandLineText() : outcome.reasonText();
}

} // namespace

StationConsole::StationConsole(CloneStation &station, const Options &options, QObject *parent)
    : QObject(parent), m_station(station), m_options(options)
{
    // The statuses as they stand are taken over before any signal is connected. This also fixes
    // the order and number of the live lines: portChanged() replaces statuses but adds nothing to
    // m_order.
    for (const CloneStation::PortStatus &status : station.statuses()) {
        m_order.append(status.port);
        m_statuses.insert(status.port, status);
    }
    connect(&station, &CloneStation::portChanged, this, &StationConsole::portChanged);
    connect(&station, &CloneStation::radioFinished, this, &StationConsole::radioFinished);
    connect(&station, &CloneStation::logFailed, this, &StationConsole::logFailed);
    connect(&station, &CloneStation::logWritten, this, &StationConsole::logWritten);
}

StationConsole::~StationConsole()
{
    // Harmless after an earlier close(), which leaves m_drawn at 0 so that nothing is cleared
    // twice.
    close();
}

QString StationConsole::radioLine(const StationLog::Record &record)
{
    const RadioOutcome &outcome = record.outcome;
    const QString port = record.bench.isEmpty()
                             ? record.port
                             : QStringLiteral("%1 (%2)").arg(record.port, record.bench);
    const QString model = record.modelCode.isEmpty() ? QStringLiteral("radio")
                                                     : QStringLiteral("model ") + record.modelCode;
    const QString reason = reasonText(outcome);
    QString text;
    switch (outcome.result) {
    case Result::Completed:
        // The time is rounded to a tenth of a second: 2940 ms is shown as "2.9 s".
        text = QStringLiteral("%1: %2 completed%3 in %4 s")
                   .arg(port, model, outcome.verified ? QStringLiteral(" and verified") : QString())
                   .arg(double(outcome.milliseconds) / 1000.0, 0, 'f', 1);
        // A completed radio can still carry a reason, which is then told as a warning after the
        // result.
        if (!reason.isEmpty())
            text += QStringLiteral("; warning: ") + reason;
        break;
    case Result::AlreadyHoldsPlan:
        text =
            QStringLiteral("%1: %2 already holds this plan; nothing was written").arg(port, model);
        break;
    case Result::PartlyProgrammed:
        text = QStringLiteral("%1: %2 partly programmed: write it again (%3)")
                   .arg(port, model, reason);
        break;
    case Result::Stopped:
        text = QStringLiteral("%1: %2 stopped before writing: the radio is unchanged")
                   .arg(port, model);
        break;
    case Result::Failed:
        // Only a failure that left the radio as it was may say "unchanged"; once the radio was
        // changed the line gives just the reason.
        text = outcome.radioChanged
                   ? QStringLiteral("%1: %2 failed: %3").arg(port, model, reason)
                   : QStringLiteral("%1: %2 failed before writing: the radio is unchanged (%3)")
                         .arg(port, model, reason);
        break;
    }
    if (!record.messageB.isEmpty())
        text += QStringLiteral(" [message B \"%1\"]").arg(record.messageB);
    if (!record.backup.isEmpty())
        text += QStringLiteral(" [copy %1]").arg(record.backup);
    return text;
}

// These names are for programs that read the JSON and are kept apart from the wording of
// radioLine(), which can change without breaking them.
QString StationConsole::eventName(RadioOutcome::Result result)
{
    switch (result) {
    case Result::Completed:
        return QStringLiteral("completed");
    case Result::AlreadyHoldsPlan:
        return QStringLiteral("already_holds_plan");
    case Result::Failed:
        return QStringLiteral("failed");
    case Result::Stopped:
        return QStringLiteral("stopped");
    case Result::PartlyProgrammed:
        return QStringLiteral("partly_programmed");
    }
    return QString();
}

// Does nothing unless JSON was chosen. An event about no single port, such as a log failure,
// passes an empty port, for which no status is kept, and so goes out without a bench.
void StationConsole::event(const QString &port, const QString &name, QJsonObject fields)
{
    if (!m_options.json)
        return;
    QJsonObject object;
    // The objects' version: 2 names events without spaces.
    object.insert(QStringLiteral("format"), JsonFormat);
    object.insert(QStringLiteral("time"),
                  StationLog::timeText(m_station.clock().currentDateTime()));
    object.insert(QStringLiteral("port"), port);
    const CloneStation::PortStatus status = m_statuses.value(port);
    if (!status.bench.isEmpty())
        object.insert(QStringLiteral("bench"), status.bench);
    object.insert(QStringLiteral("event"), name);
    // Inserted after the common keys, so a field that bears the name of one of them, such as
    // "time", would replace it.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        object.insert(it.key(), it.value());
    // Compact JSON has no line breaks of its own, so each object takes exactly one line and a
    // reader can split the stream by lines.
    Cli::writeStandardOutput(QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n');
}

// Quiet holds back whatever is not marked as a failure, and does so before the live lines are
// touched.
void StationConsole::say(const QString &text, bool failure)
{
    if (!failure && Cli::isQuiet())
        return;
    if (m_options.terminal && m_drawn > 0) {
        // Up over the live lines, the line that stays, then the live lines again.
        Cli::writeStandardError(QStringLiteral("\x1b[%1A\r\x1b[J").arg(m_drawn).toLatin1(), false);
        // The cursor now stands where the first live line belongs. Zero tells redraw() not to move
        // up again, which would overwrite the line just said.
        m_drawn = 0;
    }
    Cli::err(text);
    redraw();
}

// Builds one live line from the port's name, how the last radio ended and what goes on now, as in
// "ttyUSB0 (Slot 1): [done] waiting for a radio". The part in brackets is left out until a first
// radio has finished.
QString StationConsole::liveText(const CloneStation::PortStatus &status) const
{
    QString now;
    switch (status.activity) {
    case Activity::Stopped:
        now = QStringLiteral("stopped");
        break;
    case Activity::PortUnavailable:
        now = unavailableText(status);
        break;
    case Activity::WaitingForRadio:
        now = QStringLiteral("waiting for a radio");
        break;
    case Activity::Checking:
        now = QStringLiteral("reading what the radio holds");
        break;
    case Activity::Copying:
        now = QStringLiteral("copying what the radio held %1 %").arg(status.percent);
        break;
    case Activity::Writing:
        now = QStringLiteral("writing %1 %").arg(status.percent);
        break;
    case Activity::Verifying:
        now = QStringLiteral("verifying %1 %").arg(status.percent);
        break;
    case Activity::WaitingForRadioToLeave:
        now = QStringLiteral("waiting for the radio to go");
        break;
    case Activity::LogBlocked:
        now = QStringLiteral("waiting: the log must take the last row first");
        break;
    }
    QString last;
    if (status.hasLastRadio) {
        const RadioOutcome &outcome = status.lastRadio.outcome;
        last =
            outcome.succeeded() ? QStringLiteral("done") : RadioOutcome::resultWord(outcome.result);
        if (!outcome.succeeded())
            last += QStringLiteral(": ") + reasonText(outcome);
        last = u'[' + last + QStringLiteral("] ");
    }
    return portName(status) + QStringLiteral(": ") + last + now;
}

// Draws one line per port and one for the counters, so two ports leave m_drawn at 3 and the next
// call starts by moving up 3 lines. The first call finds m_drawn at 0 and draws from where the
// cursor stands.
void StationConsole::redraw()
{
    if (!m_options.terminal || Cli::isQuiet())
        return;
    // One piece, so that a redraw dropped while the terminal is held leaves
    // the last one whole on the screen.
    QByteArray bytes;
    if (m_drawn > 0)
        bytes += QStringLiteral("\x1b[%1A\r").arg(m_drawn).toLatin1();
    QStringList lines;
    for (const QString &port : std::as_const(m_order))
        lines.append(liveText(m_statuses.value(port)));
    lines.append(QStringLiteral("written: %1, held the plan already: %2, failed: %3")
                     .arg(m_station.radiosWritten())
                     .arg(m_station.radiosAlreadyHeld())
                     .arg(m_station.radiosFailed()));
    // Each line is erased before it is written, or the tail of a longer text would stay behind a
    // shorter one.
    for (const QString &line : std::as_const(lines))
        bytes += "\x1b[2K" + line.toUtf8() + '\n';
    Cli::writeStandardError(bytes, true);
    m_drawn = int(lines.size());
}

// Erases the live lines and forgets them. A later say() or redraw() would draw them again, so this
// belongs after the station's last news.
void StationConsole::close()
{
    if (m_options.terminal && m_drawn > 0) {
        Cli::writeStandardError(QStringLiteral("\x1b[%1A\r\x1b[J").arg(m_drawn).toLatin1(), false);
    }
    m_drawn = 0;
}

void StationConsole::portChanged(const CloneStation::PortStatus &status)
{
    // Read before the insert below replaces it: the old status is needed to see whether work has
    // just begun.
    const CloneStation::PortStatus before = m_statuses.value(status.port);
    m_statuses.insert(status.port, status);
    const bool working = status.activity == Activity::Copying ||
                         status.activity == Activity::Writing ||
                         status.activity == Activity::Verifying;
    const bool wasWorking = before.activity == Activity::Copying ||
                            before.activity == Activity::Writing ||
                            before.activity == Activity::Verifying;
    // Handled apart and left early, so an unavailable port never reaches the news of an open port
    // or a radio found.
    if (status.activity == Activity::PortUnavailable) {
        const QString text = unavailableText(status);
        // A port that cannot be opened is said at once, and again when its cause changes.
        if (m_unavailableSaid.value(status.port) != text) {
            m_unavailableSaid.insert(status.port, text);
            say(QStringLiteral("%1: %2; asked again every second").arg(portName(status), text),
                true);
            event(status.port, QStringLiteral("port_unavailable"),
                  {{QStringLiteral("reason"), text}});
        }
        redraw();
        return;
    }
    // remove() tells how many entries it took out, so the port is called open only if it was
    // called unavailable before. A stopped port loses its entry too, but without a line, since it
    // was not opened.
    if (m_unavailableSaid.remove(status.port) > 0 && status.activity != Activity::Stopped) {
        say(QStringLiteral("%1: the port is open").arg(portName(status)), false);
        event(status.port, QStringLiteral("port_open"));
    }
    // Only the step from not working to working counts. Going from Copying to Writing is the same
    // radio and says nothing more.
    if (working && !wasWorking && m_options.continuous) {
        say(QStringLiteral("%1: radio found, %2")
                .arg(portName(status), status.activity == Activity::Copying
                                           ? QStringLiteral("reading what it holds first")
                                           : QStringLiteral("writing")),
            false);
        event(status.port, QStringLiteral("taken"));
    }
    if (m_options.terminal)
        redraw();
}

// Repeats the lines only. No JSON event is sent, and the texts remembered in m_unavailableSaid
// stay as they are, so portChanged() still speaks up when a cause changes.
void StationConsole::repeatUnavailable()
{
    for (const QString &port : std::as_const(m_order)) {
        const CloneStation::PortStatus status = m_statuses.value(port);
        if (status.activity == Activity::PortUnavailable)
            say(QStringLiteral("%1: %2; asked again every second")
                    .arg(portName(status), unavailableText(status)),
                true);
    }
}

void StationConsole::radioFinished(const StationLog::Record &record)
{
    const RadioOutcome &outcome = record.outcome;
    // A radio that completed with a reason is passed as a failure too, so that its warning is seen
    // even when quiet.
    say(radioLine(record), !outcome.succeeded() || outcome.reason != RadioOutcome::Reason::None);
    QJsonObject fields{{QStringLiteral("model"), record.modelCode},
                       {QStringLiteral("verified"), outcome.verified},
                       {QStringLiteral("seconds"), double(outcome.milliseconds) / 1000.0}};
    // The reason, message B and backup are left out when empty, so a reader must take a missing
    // key as "none".
    if (!reasonText(outcome).isEmpty())
        fields.insert(QStringLiteral("reason"), reasonText(outcome));
    if (!record.messageB.isEmpty())
        fields.insert(QStringLiteral("messageB"), record.messageB);
    if (!record.backup.isEmpty())
        fields.insert(QStringLiteral("backup"), record.backup);
    fields.insert(QStringLiteral("plan"), m_station.planName());
    fields.insert(QStringLiteral("planChecksum"), m_station.planChecksum());
    event(record.port, eventName(outcome.result), fields);
}

void StationConsole::logFailed(const QString &path, const QString &why)
{
    say(QStringLiteral("log %1: %2; the row is kept and no radio is taken until it can be "
                       "written (tried again every 2 s)")
            .arg(path, why),
        true);
    // The log belongs to no single port, hence the empty port name.
    event(QString(), QStringLiteral("log_failed"),
          {{QStringLiteral("log"), path}, {QStringLiteral("reason"), why}});
}

void StationConsole::logWritten()
{
    // Good news, yet passed as a failure: a quiet run showed that the log failed and has to show
    // that this is over.
    say(QStringLiteral("log: the rows kept are written; radios are taken again"), true);
    event(QString(), QStringLiteral("log_written"));
}
