/*
 * Runs one radio read or write as a RadioJob and turns its end into an exit status and a failure
 * text. run() creates the port, connects the job's signals and waits in a local event loop until
 * the job finishes; a caught signal only asks the job to stop. The outcome then fills the
 * inventory record and the result fields, and conclude() picks status and message, falling back on
 * the job's notice through say() and exitStatus(). Options, data and copy keeper must be set
 * before run(), as the job gets them when it is set up there.
 */
#include "cli/CliSession.h"

#include "cli/SignalWatcher.h"
#include "cli/Verb.h"
#include "core/link/RadioLinks.h"
#include "core/text/MessageCatalog.h"

#include <QEventLoop>

#include <csignal>
#include <cstdio>
#include <unistd.h>

using Reason = RadioOutcome::Reason;

// The links are kept by reference and must outlive the session.
CliSession::CliSession(Task task, const QString &port, bool force, RadioLinks &links)
    : m_task(task), m_links(links)
{
    m_options.readOnly = task == Task::Read;
    m_options.force = force;
    // One radio written by a person: a band change is warned of, not refused.
    m_options.otherBandAllowed = true;
    m_options.portName = port;
}

int CliSession::exitStatus(const SessionNotice &notice)
{
    // A port that went away is a port error whatever the session was doing.
    switch (RadioOutcome::reasonFor(notice.outcome, notice.portFailure)) {
    case Reason::None:
        return Cli::Success;
    case Reason::PortUnavailable:
    case Reason::PortBusy:
    case Reason::PortVanished:
        return Cli::PortError;
    case Reason::UnknownModel:
    case Reason::ModelRefused:
    case Reason::OtherModel:
        return Cli::WrongModel;
    // A reason without a case counts as no answer, so a new reason needs its own case to get
    // another status.
    default:
        return Cli::NoAnswer;
    }
}

QString CliSession::describe(const SessionNotice &notice)
{
    if (isPortFailure(notice))
        return portCause(notice, PortWords()) + partlyWritten(notice.partlyWritten);
    // A pattern's arguments the notice does not carry are left out.
    QString text = RadioOutcome::commandLinePattern(
        RadioOutcome::reasonFor(notice.outcome, notice.portFailure));
    text.remove(QStringLiteral(" (%1)"));
    return text + partlyWritten(notice.partlyWritten);
}

QString CliSession::partlyWritten(bool partly)
{
    // The text begins with its own line break, so callers can append it directly; a radio not
    // partly written adds an empty string.
    return partly ? QStringLiteral("\nthe radio is now only partly programmed; write again to "
                                   "restore it")
                  : QString();
}

QString CliSession::say(const SessionNotice &notice) const
{
    // English is built first: it is the answer without a language file, for a declined force, and
    // where the file has no words for the notice.
    QString message = describe(notice);
    if (!m_messages || notice.outcome == SessionOutcome::ForceDeclined)
        return message;
    // The language file's words, and the program's own where the file has none.
    if (isPortFailure(notice)) {
        // The message, then the cause and the remedy, the system's reason once.
        SessionNotice plain = notice;
        // These are blanked only in the copy. portCause() still gets the full notice, and the
        // partly written line is added last, so none of them is said twice.
        plain.systemReason.clear();
        plain.brltty = false;
        plain.partlyWritten = false;
        const QString own = noticeText(plain, *m_messages).trimmed();
        message = portCause(notice, PortWords::of(*m_messages));
        if (!own.isEmpty())
            message.prepend(own + u'\n');
        if (notice.partlyWritten)
            message += u'\n' + m_messages->text(MessageCatalog::Message::PartWritten);
        return message;
    }
    const QString own = noticeText(notice, *m_messages).trimmed();
    // Words that are only the partly written warning name no cause, so the English text, which
    // holds both, is kept.
    if (!own.isEmpty() && own != m_messages->text(MessageCatalog::Message::PartWritten))
        message = own;
    return message;
}

void CliSession::progress(RadioJob::Stage stage, int value, int maximum)
{
    // A maximum of zero would divide by zero below.
    if (m_quiet || maximum <= 0)
        return;
    // Each stage is a bar of its own.
    if (stage != m_shownStage) {
        // A bar that stopped short has no line end yet; a full one got its own when it was drawn.
        if (Cli::drawsOnTerminal() && m_lastShown >= 0 && m_lastShown < m_maximum)
            std::fputc('\n', stderr);
        // Setting -1 marks the new stage as not shown yet, so its first value is not taken for a
        // repeat of the last stage's.
        m_shownStage = stage;
        m_lastShown = -1;
    }
    if (value == m_lastShown)
        return;
    // Plain lines come at each quarter, not at every block: a braille line
    // or a screen reader keeps up, and a log stays short.
    const bool drawn = Cli::drawsOnTerminal();
    // With a maximum of 128, a value of 32 gives quarter 1 and prints a line, 40 is still quarter
    // 1 and prints none, and 64 gives quarter 2 and prints again. Capping the value at the maximum
    // keeps the quarter at 4 or less.
    const int quarter = 4 * std::min(value, maximum) / maximum;
    const int lastQuarter = m_lastShown < 0 ? 0 : 4 * std::min(m_lastShown, maximum) / maximum;
    if (!drawn && quarter <= lastQuarter && m_lastShown >= 0)
        return;
    // Nothing is printed in the first quarter, but the value is kept so that the stage counts as
    // begun.
    if (!drawn && quarter == 0) {
        m_lastShown = value;
        return;
    }
    m_maximum = maximum;
    m_lastShown = value;
    if (drawn) {
        const int width = 30;
        // 64 of 128 fills 15 of the 30 places; the cap keeps width - done from going negative.
        const int done = width * std::min(value, maximum) / maximum;
        std::fprintf(stderr, "\r[%s%s] %d/%d", QByteArray(done, '#').constData(),
                     QByteArray(width - done, ' ').constData(), value, maximum);
        if (value >= maximum)
            std::fputc('\n', stderr);
    } else {
        std::fprintf(stderr, "progress %d/%d\n", value, maximum);
    }
    std::fflush(stderr);
}

int CliSession::conclude(const RadioOutcome &outcome, const SessionNotice &notice, int signalNumber)
{
    if (outcome.succeeded())
        return Cli::Success;
    const QString partly = partlyWritten(outcome.partlyWritten);
    switch (outcome.reason) {
    case Reason::Stopped:
        m_failure = RadioOutcome::commandLinePattern(Reason::Stopped) + partly;
        // A stop that came without SIGTERM counts as interrupted.
        return signalNumber == SIGTERM ? Cli::Terminated : Cli::Interrupted;
    case Reason::Timeout:
        m_failure = outcome.reasonText() + partly;
        return Cli::NoAnswer;
    case Reason::VerifyFailed:
    case Reason::NotKept:
        m_failure = outcome.reasonText();
        return Cli::VerifyFailed;
    case Reason::NotVerified:
        m_failure = outcome.reasonText();
        return Cli::NoAnswer;
    case Reason::OtherModel:
        m_failure = outcome.commandLineText();
        return Cli::WrongModel;
    case Reason::CopyNotKept:
        m_failure = outcome.reasonText();
        return Cli::FileError;
    default:
        break;
    }
    // The session's own notice tells the port's cause and speaks the language file.
    m_failure = say(notice);
    return exitStatus(notice);
}

int CliSession::run()
{
    // Declared before the job, which holds the bare pointer, so that the port is destroyed after
    // it.
    const std::unique_ptr<PortAdapter> port = m_links.createPort();
    RadioJob job(port.get(), m_dataToWrite, m_options, m_links.clock());
    if (m_keepCopy)
        job.setCopyKeeper(m_keepCopy);
    QObject::connect(
        &job, &RadioJob::blocksMoved, &job,
        [this](RadioJob::Stage stage, int moved, int total) { progress(stage, moved, total); });
    QObject::connect(&job, &RadioJob::otherBand, &job,
                     [](const QString &radioBand, const QString &planBand) {
                         Cli::warn(QStringLiteral("the radio is built for %1; this file is for "
                                                  "%2: it is written anyway, and the radio "
                                                  "will work in %2")
                                       .arg(radioBand, planBand));
                     });
    QEventLoop loop;
    RadioOutcome outcome;
    // The job may finish inside start(), before the loop runs. quit() would then have no effect
    // and exec() would wait for an end already past, so this flag decides whether to wait.
    bool ended = false;
    QObject::connect(&job, &RadioJob::finished, &job, [&](const RadioOutcome &result) {
        outcome = result;
        ended = true;
        loop.quit();
    });
    int signalNumber = 0;
    const SignalWatcher watcher([&](int number) {
        signalNumber = number;
        job.stop();
    });
    // Checked before the job starts, so this failure leaves the radio alone.
    if (!watcher.isWatching()) {
        m_failure = QStringLiteral("cannot watch for signals");
        return Cli::FileError;
    }

    m_record = StationLog::Record();
    m_record.time = m_links.clock().currentDateTime();
    m_record.port = m_options.portName;
    job.start();
    if (!ended)
        loop.exec();
    m_record.modelCode = outcome.modelCode;
    m_record.outcome = outcome;
    if (outcome.radioChanged)
        m_record.written = job.planWritten();
    // A read records its data only when it succeeded; a write with a copy keeper records what the
    // job read, even if the write then failed.
    if (m_task == Task::Read ? outcome.succeeded() : bool(m_keepCopy))
        m_record.held = job.readData();
    m_endedIn = job.stage();
    m_written = job.blocksWritten();
    m_readBack = job.blocksReadBack();
    if (m_task == Task::Read && outcome.succeeded()) {
        m_readData = job.readData();
        m_identityUnreadable = job.identityUnreadable();
    }
    // Ends an unfinished bar, so that what the terminal shows next starts on a line of its own.
    if (Cli::drawsOnTerminal() && m_lastShown >= 0 && m_lastShown < m_maximum)
        std::fputc('\n', stderr);
    return conclude(outcome, job.failureNotice(), signalNumber);
}
