#include "core/link/SerialSession.h"

#include "core/link/RadioProtocol.h"
#include "core/link/SerialPorts.h"
#include "core/link/TransferWorker.h"
#include "core/values/ModelCatalogue.h"

#include <QThread>

using Wait = SessionTiming::Wait;
using Deadline = SessionTiming::Deadline;

using namespace RadioProtocol;

namespace {

bool isLetterOrDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

void SerialSession::startTimer(QTimer &timer, SessionTiming::Deadline deadline)
{
    timer.start(m_timing.ms(deadline));
}

SerialSession::SerialSession(Kind kind, PortAdapter *port, QObject *parent)
    : QObject(parent), m_kind(kind), m_port(port)
{
    for (QTimer *timer : {&m_handshakeTimer, &m_answerTimer, &m_restartTimer, &m_closeTimer}) {
        timer->setTimerType(Qt::PreciseTimer);
        timer->setSingleShot(true);
    }
    connect(&m_handshakeTimer, &QTimer::timeout, this, &SerialSession::onHandshakeTimeout);
    connect(&m_answerTimer, &QTimer::timeout, this, &SerialSession::onAnswerTimeout);
    connect(&m_restartTimer, &QTimer::timeout, this, &SerialSession::onRestartTimeout);
    connect(&m_closeTimer, &QTimer::timeout, this, &SerialSession::onCloseTimeout);
    connect(m_port, &PortAdapter::dataAvailable, this, &SerialSession::onDataAvailable);
    connect(m_port, &PortAdapter::lineError, this, &SerialSession::onLineError);
}

SerialSession::~SerialSession()
{
    close();
}

void SerialSession::close()
{
    if (m_closed)
        return;
    m_closed = true;
    for (QTimer *timer : {&m_handshakeTimer, &m_answerTimer, &m_restartTimer, &m_closeTimer})
        timer->stop();
    m_state = State::Finished;
    // A parked or running worker is let go; it ends without touching anything more.
    retireWorker();
    m_retired.clear();
    if (m_port)
        m_port->close();
}

void SerialSession::abort()
{
    if (m_closed)
        return;
    for (QTimer *timer : {&m_handshakeTimer, &m_answerTimer, &m_restartTimer, &m_closeTimer})
        timer->stop();
    m_state = State::Finished;
    retireWorker();
    // A radio that heard the handshake waits in programming mode until it hears the end.
    if (m_handshakeSent && m_port && m_port->isOpen()) {
        m_port->write(QByteArray(1, char(EndCommand)));
        m_port->waitForWritten(1000);
    }
    close();
}

BoxAnswer SerialSession::notify(SessionNotice::Type type, SessionOutcome outcome)
{
    SessionNotice notice;
    notice.type = type;
    notice.outcome = outcome;
    if (m_port) {
        notice.portFailure = m_port->failure();
        notice.systemReason = m_port->errorString();
    }
    notice.port = m_portName;
    // A USB cable that is gone may have been taken by brltty.
    const bool gone =
        notice.portFailure == PortFailure::Missing || notice.portFailure == PortFailure::Vanished;
    notice.brltty = gone && SerialPorts::isUsbPort(m_portName) && SerialPorts::brlttyInstalled();
    const bool failure = type != SessionNotice::Type::OtherModel &&
                         type != SessionNotice::Type::ReadComplete &&
                         type != SessionNotice::Type::WriteComplete;
    if (m_partlyWritten && failure) {
        notice.partlyWritten = true;
        m_partlyWrittenTold = true;
    }
    if (!m_notify) {
        switch (notice.boxKind()) {
        case BoxKind::YesNo:
            return BoxAnswer::No;
        case BoxKind::RetryCancel:
            return BoxAnswer::Cancel;
        case BoxKind::Info:
            break;
        }
        return BoxAnswer::Ok;
    }
    return m_notify(notice);
}

void SerialSession::endAttempt(SessionOutcome outcome)
{
    m_outcome = outcome;
}

void SerialSession::setOkEnabled(bool enabled)
{
    m_okEnabled = enabled;
    emit okEnabledChanged(enabled);
}

bool SerialSession::send(const QByteArray &bytes)
{
    const bool ok = m_port && m_port->write(bytes);
    m_outputPending = ok ? m_port->bytesToWrite() : 0;
    return ok;
}

void SerialSession::portFailed()
{
    endAttempt(SessionOutcome::PortUnavailable);
    if (!m_failureShown.exchange(true))
        notify(SessionNotice::Type::PortUnavailable, SessionOutcome::PortUnavailable);
}

bool SerialSession::openPort()
{
    m_failureShown = false;
    m_lineError = false;
    if (m_kind == Kind::Read) {
        m_readDone = false;
        m_firstAttempt = true;
    } else {
        retireWorker();
    }
    m_port->close();
    m_timing.wait(Wait::SettleLine);
    bool ok = m_port->open(m_portName);
    if (ok && m_kind == Kind::Read)
        m_port->clear();
    if (!ok) {
        portFailed();
        startTimer(m_closeTimer, Deadline::CloseDialog);
    }
    return ok;
}

void SerialSession::start()
{
    if (m_kind == Kind::Write)
        m_timing.wait(Wait::BeforeWrite);
    startAttempt();
}

void SerialSession::startAttempt()
{
    ++m_attempts;
    m_outcome = SessionOutcome::Running;
    m_answerDue = false;
    retireWorker();
    m_state = State::Transfer;
    m_failureShown = false;
    if (m_kind == Kind::Read) {
        m_readDone = false;
        setOkEnabled(false);
        m_timing.wait(Wait::BeforeReadHandshake);
        m_receiveIndex = 0;
    } else {
        m_port->clear();
        setOkEnabled(false);
        m_receiveIndex = 0;
        m_timing.wait(Wait::SettleLine);
    }
    startTimer(m_handshakeTimer, Deadline::Handshake);
    sendHandshake();
}

void SerialSession::sendHandshake()
{
    m_state = State::AwaitAck;
    m_expectedCount = 1;
    bool ok = send(QByteArray(1, char(Stx)));
    if (ok) {
        m_handshakeSent = true;
        m_timing.wait(Wait::AfterStx);
        const QByteArray program(Program);
        for (qsizetype i = 0; ok && i < program.size(); ++i) {
            if (i > 0)
                m_timing.wait(Wait::BetweenProgramBytes);
            ok = send(program.mid(i, 1));
        }
    }
    if (!ok) {
        m_handshakeTimer.stop();
        portFailed();
        setOkEnabled(true);
    }
}

void SerialSession::onDataAvailable()
{
    const QByteArray bytes = m_port->readAll();
    if (bytes.isEmpty())
        return;
    // During the transfer only an answer that is due is collected.
    if (m_state == State::Transfer && !m_answerDue)
        return;
    for (const char byte : bytes) {
        if (m_receiveIndex <= BufferSize - 1) {
            m_receiveBuffer[size_t(m_receiveIndex)] = quint8(byte);
            --m_expectedCount;
            ++m_receiveIndex;
        }
    }
    if (m_expectedCount > 0)
        return;
    m_receiveIndex = 0;
    switch (m_state) {
    case State::Transfer:
        m_answerDue = false;
        if (!m_answerHeader.isEmpty() &&
            QByteArray(reinterpret_cast<const char *>(m_receiveBuffer.data()), 4) !=
                m_answerHeader) {
            // The radio answered another request, or noise came first: nothing is taken from it.
            m_answerTimer.stop();
            requestFailed(SessionOutcome::BrokenAnswer);
            break;
        }
        if (m_kind == Kind::Read)
            m_timing.wait(Wait::AfterAnswer);
        if (m_worker) {
            m_answerTimer.stop();
            {
                const std::lock_guard<std::mutex> lock(m_answerLock);
                m_answer = m_receiveBuffer;
            }
            m_worker->wake();
        }
        break;
    case State::AwaitAck:
        // Byte 1 may still hold a byte of an earlier answer.
        if (m_receiveBuffer[0] == Ack || m_receiveBuffer[1] == Ack) {
            m_state = State::AwaitIdentity;
            m_expectedCount = 8;
            m_handshakeTimer.stop();
            m_timing.wait(Wait::AfterAnswer);
            send(QByteArray(1, char(Stx)));
            startTimer(m_handshakeTimer, Deadline::Handshake);
        }
        break;
    case State::AwaitIdentity: {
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
    case State::Finished:
        break;
    }
}

bool SerialSession::isIdentification(const QByteArray &answer)
{
    if (answer.size() < 5 || answer[0] != 'P')
        return false;
    for (int i = 1; i <= 4; ++i) {
        if (!isLetterOrDigit(answer[i]))
            return false;
    }
    return true;
}

SerialSession::ModelCheck SerialSession::checkModel(const QString &radioCode,
                                                    const RadioModel &current)
{
    const RadioModel *radio = ModelCatalogue::findByCode(radioCode);
    if (!radio)
        return ModelCheck::AskForce;
    if (radio->code() == current.code())
        return ModelCheck::Match;
    if (radio->channelCount() == current.channelCount())
        return ModelCheck::AskForce;
    return ModelCheck::Refuse;
}

void SerialSession::identified(const QByteArray &answer)
{
    // The model code is the answer's second to fifth byte.
    const QString code = QString::fromLatin1(answer.mid(1, 4));
    m_radioCode = code;
    bool start = false;
    if (m_kind == Kind::Read) {
        start = ModelCatalogue::findByCode(code) != nullptr;
        if (!start) {
            endAttempt(SessionOutcome::UnknownModel);
            notify(SessionNotice::Type::UnknownModel, SessionOutcome::UnknownModel);
        }
    } else {
        switch (checkModel(code, m_dataToWrite.model())) {
        case ModelCheck::Match:
            start = true;
            break;
        case ModelCheck::AskForce:
            start =
                notify(SessionNotice::Type::OtherModel, SessionOutcome::Running) == BoxAnswer::Yes;
            if (!start)
                endAttempt(SessionOutcome::ForceDeclined);
            break;
        case ModelCheck::Refuse:
            endAttempt(SessionOutcome::ModelRefused);
            notify(SessionNotice::Type::ModelRefused, SessionOutcome::ModelRefused);
            break;
        }
    }
    if (!start)
        return; // stays waiting for the identification; the user leaves with Cancel
    m_state = State::Transfer;
    m_timing.wait(Wait::AfterAnswer);
    startWorker(code);
}

void SerialSession::retireWorker()
{
    if (!m_worker)
        return;
    m_worker->abandon();
    m_retired.push_back(std::move(m_worker));
}

void SerialSession::startWorker(const QString &modelCode)
{
    retireWorker();
    WorkerLink *link = this;
    if (m_kind == Kind::Read)
        m_worker = std::make_unique<TransferWorker>(link, ++m_attempt, modelCode);
    else
        m_worker = std::make_unique<TransferWorker>(link, ++m_attempt, m_dataToWrite);
    m_worker->start();
}

void SerialSession::giveUpWorker()
{
    retireWorker();
    m_state = State::Finished;
    m_answerDue = false;
    if (m_kind == Kind::Write)
        setOkEnabled(true);
}

void SerialSession::onWorkerDone(quint64 attempt, bool completed)
{
    if (!m_worker || m_worker->attempt() != attempt)
        return; // a worker that was given up
    const RadioData result = m_worker->result();
    retireWorker();
    m_state = State::Finished;
    m_answerDue = false;
    // After a second line error of a read the pending timeout speaks instead.
    const bool timeoutPending = m_kind == Kind::Read && m_answerTimer.isActive();
    if (!completed) {
        if (!timeoutPending) {
            endAttempt(SessionOutcome::LineError);
            if (!m_failureShown.exchange(true))
                notify(SessionNotice::Type::TransferFailed, SessionOutcome::LineError);
        }
    } else {
        m_partlyWritten = false;
        endAttempt(SessionOutcome::Completed);
    }

    if (m_kind == Kind::Read) {
        if (!completed)
            return;
        m_answerTimer.stop();
        notify(SessionNotice::Type::ReadComplete, SessionOutcome::Completed);
        // What a radio holds is shown as it would accept it.
        m_readData = result;
        m_readData.setSettings(result.settings().validated());
        m_readDone = true;
        startTimer(m_closeTimer, Deadline::CloseDialog);
    } else {
        if (completed) {
            notify(SessionNotice::Type::WriteComplete, SessionOutcome::Completed);
            emit progressChanged(0);
        }
        setOkEnabled(true);
    }
}

void SerialSession::onHandshakeTimeout()
{
    m_handshakeTimer.stop();
    // Silence from a port that is gone is the port's failure, not the radio's.
    handshakeFailed(m_port && m_port->vanished() ? SessionOutcome::LineError
                                                 : SessionOutcome::NoAnswer);
}

void SerialSession::handshakeFailed(SessionOutcome outcome)
{
    if (m_failureShown)
        return;
    endAttempt(outcome);
    m_timing.wait(Wait::BeforeFailureNotice);
    m_failureShown = true;
    const BoxAnswer answer = notify(SessionNotice::Type::NoAnswer, outcome);
    setOkEnabled(true);
    if (answer == BoxAnswer::Retry)
        start();
}

void SerialSession::onAnswerTimeout()
{
    m_answerTimer.stop();
    requestFailed(m_port && m_port->vanished() ? SessionOutcome::LineError
                                               : SessionOutcome::NoAnswer);
}

void SerialSession::requestFailed(SessionOutcome outcome)
{
    if (m_failureShown)
        return;
    giveUpWorker();
    endAttempt(outcome);
    m_failureShown = true;
    const BoxAnswer answer = notify(SessionNotice::Type::NoAnswer, outcome);
    if (m_kind == Kind::Read) {
        if (answer == BoxAnswer::Retry) {
            m_timing.wait(Wait::BeforeRetry);
            emit progressChanged(0);
            setOkEnabled(true);
            start();
        } else {
            setOkEnabled(true);
        }
    } else if (answer == BoxAnswer::Retry) {
        m_timing.wait(Wait::BeforeRetry);
        emit progressChanged(0);
        startAttempt();
    }
}

void SerialSession::onRestartTimeout()
{
    m_restartTimer.stop();
    setOkEnabled(true);
    start();
}

void SerialSession::onCloseTimeout()
{
    m_closeTimer.stop();
    if (m_kind == Kind::Read && m_lineError)
        return;
    emit closeRequested();
}

void SerialSession::onLineError()
{
    const bool parked = m_worker && m_worker->isParked();
    if (m_kind == Kind::Read) {
        m_port->clear();
        if (m_firstAttempt) {
            // One silent restart: no message for this attempt.
            m_failureShown = true;
            m_firstAttempt = false;
            if (parked) {
                m_lineError = true;
                m_worker->wake();
            }
            startTimer(m_restartTimer, Deadline::ReadRestart);
        } else {
            if (parked) {
                m_lineError = true;
                m_worker->wake();
            }
            startTimer(m_answerTimer, Deadline::Answer);
        }
        return;
    }
    if (parked) {
        m_lineError = true;
        m_worker->wake();
    }
    endAttempt(SessionOutcome::LineError);
    if (!m_failureShown.exchange(true))
        notify(SessionNotice::Type::TransferFailed, SessionOutcome::LineError);
}

void SerialSession::post(Posted item)
{
    {
        const std::lock_guard<std::mutex> lock(m_postLock);
        m_posted.push_back(std::move(item));
    }
    QMetaObject::invokeMethod(this, "drainPosted", Qt::QueuedConnection);
}

void SerialSession::drainPosted()
{
    for (;;) {
        Posted item;
        {
            const std::lock_guard<std::mutex> lock(m_postLock);
            if (m_posted.empty())
                return;
            item = std::move(m_posted.front());
            m_posted.pop_front();
        }
        if (item.type == Posted::Done) {
            onWorkerDone(item.attempt, item.flag);
            continue;
        }
        // Only the current worker speaks; one that was given up is not heard.
        if (!m_worker || m_worker->attempt() != item.attempt)
            continue;
        switch (item.type) {
        case Posted::Send: {
            const quint8 command = item.bytes.isEmpty() ? 0 : quint8(item.bytes[0]);
            // Every request but the end byte is answered; its answer is collected from scratch.
            m_answerDue = command != EndCommand;
            m_receiveIndex = 0;
            m_answerHeader.clear();
            if (command == ReadCommand && item.bytes.size() >= 4)
                m_answerHeader = QByteArray(1, char(ReadAnswerCommand)) + item.bytes.mid(1, 3);
            if (m_kind == Kind::Write &&
                (command == WriteCommand || command == WriteSettingsCommand))
                m_partlyWritten = true;
            // A write that fails is caught by the answer timer as silence.
            send(item.bytes);
            if (item.flag)
                startTimer(m_answerTimer, Deadline::Answer);
            m_worker->poke();
            break;
        }
        case Posted::Progress:
            emit progressMaximumChanged(item.maximum);
            emit progressChanged(item.value);
            break;
        case Posted::OkEnabled:
            setOkEnabled(item.flag);
            break;
        case Posted::Done:
            break;
        }
    }
}

void SerialSession::sendRequest(quint64 attempt, const QByteArray &bytes, int expected,
                                bool startAnswerTimer)
{
    m_expectedCount = expected;
    m_lineError = false;
    post({Posted::Send, attempt, bytes, startAnswerTimer, 0, 0});
}

quint8 SerialSession::answerByte(int index) const
{
    const std::lock_guard<std::mutex> lock(m_answerLock);
    return m_answer[size_t(index)];
}

void SerialSession::blockMoved(bool written, int address, const Block &block)
{
    if (m_blockObserver)
        m_blockObserver(written, address, block);
}

void SerialSession::reportProgress(quint64 attempt, int value, int maximum)
{
    post({Posted::Progress, attempt, {}, false, value, maximum});
}

void SerialSession::reportOkEnabled(quint64 attempt, bool enabled)
{
    post({Posted::OkEnabled, attempt, {}, enabled, 0, 0});
}

void SerialSession::reportDone(quint64 attempt, bool completed)
{
    post({Posted::Done, attempt, {}, completed, 0, 0});
}
