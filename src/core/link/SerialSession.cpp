#include "core/link/SerialSession.h"

#include "core/link/RadioProtocol.h"

using Wait = SessionTiming::Wait;
using Deadline = SessionTiming::Deadline;

using namespace RadioProtocol;

namespace {

// A notice of something that went wrong, not a question or a completion.
bool tellsAFailure(SessionNotice::Type type)
{
    using Type = SessionNotice::Type;
    return type != Type::OtherModel && type != Type::OtherBand && type != Type::ReadComplete &&
           type != Type::WriteComplete;
}

} // namespace

SerialSession::SerialSession(Kind kind, PortAdapter *port, Clock &clock, QObject *parent)
    : QObject(parent), m_kind(kind), m_port(port), m_timing(clock), m_stepTimer(clock),
      m_handshakeTimer(clock), m_answerTimer(clock), m_restartTimer(clock), m_drainTimer(clock)
{
    connect(&m_stepTimer, &ClockTimer::timeout, this, [this] {
        if (const auto next = std::exchange(m_afterStep, {}))
            next();
        // What the port brought during the wait is taken now that the wait is over.
        if (!m_stepTimer.isActive() && m_port && !m_closed) {
            if (std::exchange(m_dataDeferred, false))
                onDataAvailable();
            if (std::exchange(m_lineErrorDeferred, false))
                onLineError();
        }
    });
    connect(&m_handshakeTimer, &ClockTimer::timeout, this, &SerialSession::onHandshakeTimeout);
    connect(&m_answerTimer, &ClockTimer::timeout, this, &SerialSession::onAnswerTimeout);
    connect(&m_restartTimer, &ClockTimer::timeout, this, &SerialSession::onRestartTimeout);
    connect(&m_drainTimer, &ClockTimer::timeout, this, &SerialSession::checkEndDrained);
    listen(true);
}

void SerialSession::listen(bool on)
{
    if (!m_port || on == m_listening)
        return;
    m_listening = on;
    // A port outlives its sessions (a station's probes, jobs and checks take
    // turns on one): only a session that is open hears it.
    if (on) {
        connect(m_port, &PortAdapter::dataAvailable, this, &SerialSession::onDataAvailable);
        connect(m_port, &PortAdapter::lineError, this, &SerialSession::onLineError);
    } else {
        disconnect(m_port, nullptr, this, nullptr);
    }
}

SerialSession::~SerialSession()
{
    close();
    // An end byte still on its way goes with the port's close.
    if (std::exchange(m_closingPort, false) && m_port)
        m_port->close();
}

void SerialSession::stopTimers()
{
    for (ClockTimer *timer :
         {&m_stepTimer, &m_handshakeTimer, &m_answerTimer, &m_restartTimer, &m_drainTimer})
        timer->stop();
    m_afterStep = {};
    m_dataDeferred = false;
    m_lineErrorDeferred = false;
}

void SerialSession::close()
{
    if (m_closed)
        return;
    endSession();
    if (m_port && !m_portHeldOpen)
        m_port->close();
}

void SerialSession::endSession()
{
    m_closed = true;
    stopTimers();
    m_state = State::Finished;
    listen(false);
}

void SerialSession::abort()
{
    if (m_closed)
        return;
    stopTimers();
    // A radio that heard the handshake waits in programming mode until it hears the end.
    const bool endDue = m_handshakeSent && m_port && m_port->isOpen();
    if (endDue)
        m_port->write(QByteArray(1, char(EndCommand)));
    if (!endDue || m_portHeldOpen || m_port->bytesToWrite() == 0) {
        close();
        return;
    }
    // The session is over at once; the port closes when the end byte has
    // left it, looked at every 50 ms for 5 s at most, so that nothing waits
    // for the line on the thread that called.
    endSession();
    m_closingPort = true;
    m_drainChecksLeft = 100;
    startDeadline(m_drainTimer, Deadline::EndDrainCheck);
}

BoxAnswer SerialSession::tell(SessionNotice::Type type, SessionOutcome outcome)
{
    m_outcome = outcome;
    if (tellsAFailure(type) && std::exchange(m_failureShown, true))
        return BoxAnswer::Ok;
    return notify(type, outcome);
}

BoxAnswer SerialSession::notify(SessionNotice::Type type, SessionOutcome outcome)
{
    SessionNotice notice;
    if (m_port)
        notice = SessionNotice::aboutPort(type, *m_port, m_portName);
    notice.type = type;
    notice.port = m_portName;
    notice.outcome = outcome;
    notice.radioBand = m_radioBand;
    notice.dataBand = m_dataToWrite.band();
    if (m_partlyWritten && tellsAFailure(type)) {
        notice.partlyWritten = true;
        m_partlyWrittenTold = true;
    }
    if (!m_notify) {
        switch (notice.boxKind()) {
        case BoxKind::YesNo:
        case BoxKind::YesNoDefaultNo:
            return BoxAnswer::No;
        case BoxKind::YesNoCancel:
            return BoxAnswer::Cancel;
        case BoxKind::RetryCancel:
            return BoxAnswer::Cancel;
        case BoxKind::Info:
            break;
        }
        return BoxAnswer::Ok;
    }
    return m_notify(notice);
}

void SerialSession::finish(SessionOutcome outcome)
{
    m_outcome = outcome;
    emit attemptEnded(outcome);
}

bool SerialSession::transferUnderWay() const
{
    return m_state == State::Requesting || m_state == State::StoringBlock ||
           m_state == State::Ending;
}

bool SerialSession::holdsPortEvents() const
{
    // A written block's pause is the radio's time to store it: what the port
    // brings meanwhile (a repeated acknowledge) is heard at once. Every other
    // wait holds the port's events until it is over.
    return m_stepTimer.isActive() && m_state != State::StoringBlock;
}

void SerialSession::pause(Wait wait, std::function<void()> next)
{
    pauseMs(m_timing.take(wait), std::move(next));
}

void SerialSession::pauseMs(int ms, std::function<void()> next)
{
    if (ms <= 0) {
        next();
        return;
    }
    m_afterStep = std::move(next);
    m_stepTimer.start(ms);
}

void SerialSession::startDeadline(ClockTimer &timer, Deadline deadline)
{
    timer.start(m_timing.ms(deadline));
}

bool SerialSession::send(const QByteArray &bytes)
{
    return m_port && m_port->write(bytes);
}

void SerialSession::portFailed()
{
    m_handshakeTimer.stop();
    tell(SessionNotice::Type::PortUnavailable, SessionOutcome::PortUnavailable);
    finish(SessionOutcome::PortUnavailable);
}

bool SerialSession::openPort()
{
    m_closed = false;
    m_closingPort = false;
    listen(true);
    m_failureShown = false;
    m_lineErrorFlag = false;
    if (m_kind == Kind::Read) {
        m_readDone = false;
        m_firstAttempt = true;
    }
    stopTimers();
    if (transferUnderWay())
        m_state = State::Idle;
    if (m_portHeldOpen) {
        if (m_port && m_port->isOpen())
            return true;
        portFailed();
        return false;
    }
    m_port->close();
    // The line settles before the first byte; the waits before a handshake cover it.
    m_timing.take(Wait::SettleLine);
    m_openedAt = m_timing.clock().elapsedMs();
    const bool ok = m_port->open(m_portName);
    if (ok && m_kind == Kind::Read)
        m_port->clear();
    if (!ok)
        portFailed();
    return ok;
}

void SerialSession::start()
{
    if (m_closed)
        return;
    if (m_kind == Kind::Write)
        pause(Wait::BeforeWrite, [this] { startAttempt(); });
    else
        startAttempt();
}

void SerialSession::startAttempt()
{
    ++m_attempts;
    m_outcome = SessionOutcome::Running;
    stopTimers();
    m_pending = Pending::None;
    m_state = State::Settling;
    m_failureShown = false;
    m_handshakeAcknowledged = false;
    m_radioCode.clear();
    m_blocksRead.clear();
    switch (m_kind) {
    case Kind::Read:
        m_readDone = false;
        pause(Wait::BeforeReadHandshake, [this] {
            m_receiveIndex = 0;
            beginHandshake();
        });
        break;
    case Kind::Write:
        m_port->clear();
        m_receiveIndex = 0;
        pause(Wait::SettleLine, [this] { beginHandshake(); });
        break;
    case Kind::Probe:
        m_port->clear();
        m_receiveIndex = 0;
        beginHandshake();
        break;
    }
}

void SerialSession::beginHandshake()
{
    // A port opened a moment ago gets the rest of its time to settle first;
    // one held open by its owner has settled long ago.
    const int rest = m_openedAt < 0 ? 0
                                    : m_timing.ms(Wait::SettleLine) -
                                          int(m_timing.clock().elapsedMs() - m_openedAt);
    if (rest > 0) {
        pauseMs(rest, [this] { beginHandshake(); });
        return;
    }
    startDeadline(m_handshakeTimer, Deadline::Handshake);
    sendHandshake();
}

void SerialSession::sendHandshake()
{
    m_state = State::Handshaking;
    m_expectedCount = 1;
    if (!send(QByteArray(1, char(Stx)))) {
        portFailed();
        return;
    }
    m_handshakeSent = true;
    pause(Wait::AfterStx, [this] { sendProgramLetter(0); });
}

void SerialSession::sendProgramLetter(int index)
{
    const QByteArray program(Program);
    if (!send(program.mid(index, 1))) {
        portFailed();
        return;
    }
    if (index + 1 < program.size())
        pause(Wait::BetweenProgramBytes, [this, index] { sendProgramLetter(index + 1); });
}

void SerialSession::onDataAvailable()
{
    if (!m_port)
        return;
    // During a wait the bytes stay with the port; they are taken when it is over.
    if (holdsPortEvents()) {
        m_dataDeferred = true;
        return;
    }
    const QByteArray bytes = m_port->readAll();
    // Only an answer that is due is collected: a repeated acknowledge while
    // a block is stored, or bytes after the end, are no answer to anything.
    if (bytes.isEmpty() || (m_state != State::Handshaking && m_state != State::Identifying &&
                            m_state != State::Requesting))
        return;
    for (const char byte : bytes) {
        if (m_receiveIndex <= LongestAnswer - 1) {
            m_receiveBuffer[size_t(m_receiveIndex)] = quint8(byte);
            --m_expectedCount;
            ++m_receiveIndex;
        }
    }
    if (m_expectedCount > 0)
        return;
    m_receiveIndex = 0;
    switch (m_state) {
    case State::Requesting:
        m_answerTimer.stop();
        if (!m_answerHeader.isEmpty() &&
            QByteArray(reinterpret_cast<const char *>(m_receiveBuffer.data()), 4) !=
                m_answerHeader) {
            // The radio answered another request, or noise came first: nothing is taken from it.
            requestFailed(SessionOutcome::BrokenAnswer);
            break;
        }
        if (m_kind == Kind::Write)
            answerArrived();
        else
            pause(Wait::AfterAnswer, [this] { answerArrived(); });
        break;
    case State::Handshaking:
        // Byte 1 may still hold a byte of an earlier answer.
        if (m_receiveBuffer[0] == Ack || m_receiveBuffer[1] == Ack) {
            m_handshakeAcknowledged = true;
            m_state = State::Identifying;
            m_expectedCount = 8;
            m_handshakeTimer.stop();
            pause(Wait::AfterAnswer, [this] {
                send(QByteArray(1, char(Stx)));
                startDeadline(m_handshakeTimer, Deadline::Handshake);
            });
        }
        break;
    case State::Identifying: {
        m_handshakeTimer.stop();
        m_answerTimer.stop();
        const QByteArray answer(reinterpret_cast<const char *>(m_receiveBuffer.data()), 8);
        if (!isIdentification(answer)) {
            // Not a model code: no answer to go by, as after a silence.
            handshakeFailed(SessionOutcome::BrokenAnswer);
            break;
        }
        identified(answer);
        break;
    }
    case State::Idle:
    case State::Settling:
    case State::StoringBlock:
    case State::Ending:
    case State::Finished:
        break;
    }
}

void SerialSession::onHandshakeTimeout()
{
    // Silence from a port that is gone is the port's failure, not the radio's.
    handshakeFailed(m_port && m_port->vanished() ? SessionOutcome::LineError
                                                 : SessionOutcome::NoAnswer);
}

void SerialSession::handshakeFailed(SessionOutcome outcome)
{
    if (m_failureShown)
        return;
    m_handshakeTimer.stop();
    m_outcome = outcome;
    // Nothing else is told for this attempt, and nothing the radio sends now counts.
    m_failureShown = true;
    m_state = State::Finished;
    const auto tellFailure = [this, outcome] {
        const BoxAnswer answer = notify(SessionNotice::Type::NoAnswer, outcome);
        if (m_closed)
            return;
        if (answer == BoxAnswer::Retry)
            start();
        else
            finish(outcome);
    };
    // A person is given a moment before the message; nobody waits for a station's.
    if (m_unattended)
        tellFailure();
    else
        pause(Wait::BeforeFailureNotice, tellFailure);
}

void SerialSession::onAnswerTimeout()
{
    requestFailed(m_port && m_port->vanished() ? SessionOutcome::LineError
                                               : SessionOutcome::NoAnswer);
}

void SerialSession::requestFailed(SessionOutcome outcome)
{
    if (m_failureShown)
        return;
    // The transfer is given up where it stands.
    m_state = State::Finished;
    m_pending = Pending::None;
    m_stepTimer.stop();
    m_afterStep = {};
    m_drainTimer.stop();
    const BoxAnswer answer = tell(SessionNotice::Type::NoAnswer, outcome);
    if (m_closed)
        return;
    if (answer != BoxAnswer::Retry) {
        finish(outcome);
        return;
    }
    // A read starts again as its Ok does; a write without its wait before the handshake.
    pause(Wait::BeforeRetry, [this] {
        emit progressChanged(0);
        if (m_kind == Kind::Read)
            start();
        else
            startAttempt();
    });
}

void SerialSession::onRestartTimeout()
{
    start();
}

void SerialSession::onLineError()
{
    if (!m_port)
        return;
    if (holdsPortEvents()) {
        m_lineErrorDeferred = true;
        return;
    }
    switch (m_kind) {
    case Kind::Read:
        m_port->clear();
        if (m_firstAttempt) {
            // One silent restart: no message for this attempt.
            m_failureShown = true;
            m_firstAttempt = false;
            startDeadline(m_restartTimer, Deadline::ReadRestart);
        } else {
            startDeadline(m_answerTimer, Deadline::Answer);
        }
        if (m_state == State::Requesting) {
            m_lineErrorFlag = true;
            transferEnded(false);
        }
        return;
    case Kind::Probe:
        if (m_state == State::Finished)
            return;
        stopTimers();
        m_state = State::Finished;
        finish(SessionOutcome::LineError);
        return;
    case Kind::Write:
        break;
    }
    switch (m_state) {
    case State::Requesting:
        // The request awaiting its answer fails.
        m_lineErrorFlag = true;
        transferEnded(false);
        return;
    case State::StoringBlock:
        // The block fails when the radio's time to store it is over.
        m_lineErrorFlag = true;
        return;
    case State::Ending:
    case State::Finished:
        // Once the end byte is on its way the radio holds everything it was sent.
        return;
    case State::Idle:
    case State::Settling:
    case State::Handshaking:
    case State::Identifying:
        break;
    }
    // Before the transfer: the attempt ends here, and Ok may start another.
    stopTimers();
    m_state = State::Finished;
    tell(SessionNotice::Type::TransferFailed, SessionOutcome::LineError);
    if (m_closed)
        return;
    finish(SessionOutcome::LineError);
}
