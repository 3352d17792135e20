#include "core/link/RadioProbe.h"

#include "core/link/PortAdapter.h"
#include "core/link/SerialSession.h"

RadioProbe::RadioProbe(PortAdapter *port, Clock &clock, QObject *parent)
    : QObject(parent), m_port(port), m_clock(clock)
{
    qRegisterMetaType<RadioProbe::Result>();
}

RadioProbe::~RadioProbe()
{
    abort();
}

void RadioProbe::start(const QList<int> &blocks)
{
    abort();
    m_ended.reset();
    m_session = std::make_unique<SerialSession>(SerialSession::Kind::Probe, m_port, m_clock);
    m_session->setPortHeldOpen(true);
    m_session->setUnattended(true);
    m_session->timing().setWaitScale(m_waitScale);
    m_session->setBlocksToRead(blocks);
    m_session->setNoticeHandler([](const SessionNotice &notice) {
        return notice.boxKind() == BoxKind::RetryCancel ? BoxAnswer::Cancel : BoxAnswer::Ok;
    });
    connect(m_session.get(), &SerialSession::attemptEnded, this, &RadioProbe::ended);
    if (!m_session->openPort())
        return; // the port is not open: attemptEnded follows with the port's failure
    m_session->start();
}

void RadioProbe::abort()
{
    if (!m_session)
        return;
    m_session->abort();
    m_session.reset();
}

void RadioProbe::ended()
{
    if (!m_session)
        return;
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
    // A radio that answered and then failed still hears the end byte.
    if (outcome != SessionOutcome::Completed)
        m_session->abort();
    else
        m_session->close();
    // The session is still in the middle of telling its end; it goes with the next probe.
    m_ended = std::move(m_session);
    emit finished(result);
}
