#include "cli/CliSession.h"

#include "cli/SignalWatcher.h"
#include "cli/Verb.h"
#include "core/link/SerialPortAdapter.h"
#include "core/text/MessageCatalog.h"
#include "core/values/ModelCatalogue.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <unistd.h>

CliSession::CliSession(SerialSession::Kind kind, const QString &port, bool force)
    : m_kind(kind), m_port(port), m_force(force), m_terminal(isatty(STDERR_FILENO) != 0)
{}

QMap<int, Block> CliSession::blocks() const
{
    return m_blocks;
}

int CliSession::exitStatus(const SessionNotice &notice)
{
    // A port that went away is a port error whatever the session was doing.
    if (isPortFailure(notice))
        return Cli::PortError;
    switch (notice.outcome) {
    case SessionOutcome::Completed:
        return Cli::Success;
    case SessionOutcome::PortUnavailable:
        return Cli::PortError;
    case SessionOutcome::UnknownModel:
    case SessionOutcome::ModelRefused:
    case SessionOutcome::ForceDeclined:
        return Cli::ModelRefused;
    case SessionOutcome::Running:
    case SessionOutcome::NoAnswer:
    case SessionOutcome::BrokenAnswer:
    case SessionOutcome::LineError:
        break;
    }
    return Cli::NoAnswer;
}

QString CliSession::describe(const SessionNotice &notice)
{
    if (isPortFailure(notice))
        return portCause(notice, PortWords()) + partlyWritten(notice.partlyWritten);
    QString text;
    switch (notice.outcome) {
    case SessionOutcome::Completed:
    case SessionOutcome::Running:
    case SessionOutcome::PortUnavailable:
        break;
    case SessionOutcome::NoAnswer:
        text = QStringLiteral("no answer from the radio; check the cable, the port and that the "
                              "radio is on");
        break;
    case SessionOutcome::BrokenAnswer:
        text = QStringLiteral("the radio's answer was broken (not the answer asked for); check "
                              "the cable and try again");
        break;
    case SessionOutcome::LineError:
        text = QStringLiteral("the transfer failed on the line (a line error or a refused "
                              "acknowledge); check the cable and try again");
        break;
    case SessionOutcome::UnknownModel:
        text = QStringLiteral("the radio's model is not one this program knows");
        break;
    case SessionOutcome::ModelRefused:
        text = QStringLiteral("the radio is a model with another number of channels; it cannot "
                              "be written with this file");
        break;
    case SessionOutcome::ForceDeclined:
        text = QStringLiteral("the radio is another model; --force writes it anyway");
        break;
    }
    return text + partlyWritten(notice.partlyWritten);
}

QString CliSession::partlyWritten(bool partly)
{
    return partly ? QStringLiteral("\nthe radio is now only partly programmed; write again to "
                                   "restore it")
                  : QString();
}

void CliSession::finish(int status, const QString &message)
{
    if (m_status >= 0)
        return;
    m_status = status;
    m_failure = message;
    if (m_looping)
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

BoxAnswer CliSession::answer(const SessionNotice &notice)
{
    using Type = SessionNotice::Type;
    if (notice.type == Type::OtherModel) {
        if (m_force)
            return BoxAnswer::Yes;
        SessionNotice declined = notice;
        declined.outcome = SessionOutcome::ForceDeclined;
        finish(Cli::ModelRefused, describe(declined));
        return BoxAnswer::No;
    }
    QString message = describe(notice);
    if (m_messages && notice.outcome != SessionOutcome::Completed) {
        // The language file's words, and the program's own where the file has none.
        if (isPortFailure(notice)) {
            // The message, then the cause and the remedy, the system's reason once.
            SessionNotice plain = notice;
            plain.systemReason.clear();
            plain.brltty = false;
            plain.partlyWritten = false;
            const QString own = noticeText(plain, *m_messages).trimmed();
            message = portCause(notice, PortWords::of(*m_messages));
            if (!own.isEmpty())
                message.prepend(own + u'\n');
            if (notice.partlyWritten)
                message += u'\n' + m_messages->text(MessageCatalog::Message::PartWritten);
        } else {
            const QString own = noticeText(notice, *m_messages).trimmed();
            if (!own.isEmpty() && own != m_messages->text(MessageCatalog::Message::PartWritten))
                message = own;
        }
    }
    finish(exitStatus(notice), message);
    return notice.boxKind() == BoxKind::RetryCancel ? BoxAnswer::Cancel : BoxAnswer::Ok;
}

void CliSession::progress(int value)
{
    if (m_quiet || m_maximum <= 0 || value == m_lastShown)
        return;
    m_lastShown = value;
    if (m_terminal) {
        const int width = 30;
        const int done = width * value / m_maximum;
        std::fprintf(stderr, "\r[%s%s] %d/%d", QByteArray(done, '#').constData(),
                     QByteArray(width - done, ' ').constData(), value, m_maximum);
        if (value >= m_maximum)
            std::fputc('\n', stderr);
    } else {
        std::fprintf(stderr, "progress %d/%d\n", value, m_maximum);
    }
    std::fflush(stderr);
}

int CliSession::run()
{
    SerialPortAdapter port;
    SerialSession session(m_kind, &port);
    session.setPortName(m_port);
    session.timing().setWaitScale(m_waitScale);
    if (m_kind == SerialSession::Kind::Write)
        session.setDataToWrite(m_dataToWrite);
    session.setNoticeHandler([this](const SessionNotice &notice) { return answer(notice); });
    // Progress counts the blocks as they move, out of every block the transfer moves.
    session.setBlockObserver([this](bool, int address, const Block &block) {
        m_blocks.insert(address, block);
        progress(int(m_blocks.size()));
    });

    // Silence where the radio owes an answer ends the session; any progress starts the wait anew.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    watchdog.setInterval(m_timeoutSeconds * 1000);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        session.abort();
        finish(Cli::NoAnswer, QStringLiteral("no progress for %1 seconds; the radio stopped "
                                             "answering")
                                      .arg(m_timeoutSeconds) +
                                  partlyWritten(session.radioPartlyWritten()));
    });
    QObject::connect(&session, &SerialSession::progressMaximumChanged, [&] {
        const RadioModel *radio = ModelCatalogue::findByCode(session.radioCode());
        const RadioModel &model =
            m_kind == SerialSession::Kind::Write || !radio ? m_dataToWrite.model() : *radio;
        m_maximum = SerialSession::transferBlocks(m_kind, model);
        progress(0);
    });
    QObject::connect(&session, &SerialSession::progressChanged, [&] { watchdog.start(); });

    const SignalWatcher watcher([&](int number) {
        session.abort();
        finish(number == SIGTERM ? Cli::Terminated : Cli::Interrupted,
               QStringLiteral("interrupted; the radio was told the session ended") +
                   partlyWritten(session.radioPartlyWritten()));
    });
    if (!watcher.isWatching()) {
        m_failure = QStringLiteral("cannot watch for signals");
        return Cli::FileError;
    }

    if (session.openPort()) {
        watchdog.start();
        QTimer::singleShot(0, &session, &SerialSession::start);
        m_looping = true;
        QCoreApplication::exec();
        m_looping = false;
    }
    // A session that did not complete leaves the radio out of programming mode.
    if (m_status != Cli::Success)
        session.abort();
    else if (m_kind == SerialSession::Kind::Read)
        m_readData = session.readData();
    session.close();

    if (m_terminal && m_lastShown >= 0 && m_lastShown < m_maximum)
        std::fputc('\n', stderr);
    return m_status < 0 ? int(Cli::NoAnswer) : m_status;
}
