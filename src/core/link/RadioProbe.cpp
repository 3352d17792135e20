#include "core/link/RadioProbe.h"

#include "core/link/PortAdapter.h"
#include "core/link/SerialSession.h"

RadioProbe::RadioProbe(PortAdapter *port, Clock &clock, QObject *parent)
    : QObject(parent), m_port(port),
      // One session for every ask: a station asks each of its ports once a second.
      m_session(std::make_unique<SerialSession>(SerialSession::Kind::Probe, port, clock))
{
    qRegisterMetaType<RadioProbe::Result>();
    m_session->setPortHeldOpen(true);
    m_session->setUnattended(true);
    m_session->setNoticeHandler([](const SessionNotice &notice) {
        return notice.boxKind() == BoxKind::RetryCancel ? BoxAnswer::Cancel : BoxAnswer::Ok;
    });
    connect(m_session.get(), &SerialSession::attemptEnded, this, &RadioProbe::ended);
}

RadioProbe::~RadioProbe()
{
    abort();
}

void RadioProbe::start(const QList<int> &blocks)
{
    abort();
    m_running = true;
    m_session->timing().setWaitScale(m_waitScale);
    m_session->setBlocksToRead(blocks);
    if (!m_session->openPort())
        return; // the port is not open: attemptEnded has told it
    m_session->start();
}

void RadioProbe::abort()
{
    if (!m_running)
        return;
    m_running = false;
    m_session->abort();
}

void RadioProbe::ended()
{
    if (!m_running)
        return;
    m_running = false;
    Result result;
    const SessionOutcome outcome = m_session->outcome();
    if (!m_port->isOpen() || m_port->vanished() || outcome == SessionOutcome::PortUnavailable) {
        result.presence = Presence::PortGone;
        result.reason = m_port->errorString();
    } else if (m_session->handshakeAcknowledged()) {
        // Something acknowledged the handshake: a radio is there, whatever its identification.
        result.presence = Presence::Answers;
        result.modelCode = m_session->radioCode().trimmed();
        result.blocksComplete = outcome == SessionOutcome::Completed;
        if (result.blocksComplete)
            result.blocks = m_session->blocksRead();
    }
    // A radio that answered and then failed still hears the end byte; a
    // silent port is left as it is (the next handshake starts afresh).
    if (outcome != SessionOutcome::Completed && m_session->handshakeAcknowledged())
        m_session->abort();
    else
        m_session->close();
    emit finished(result);
}
