/*
 * Runs one conversation with a radio as a state machine on the UI thread: a start byte and the
 * word PROGRAM, an acknowledge, an eight-byte identification, then the block transfer. Bytes from
 * the port enter at myPortTrigger, which counts them down and acts on State. The worker's requests
 * are queued by the post functions and carried out in order by drainPosted; answers go back to it
 * as a locked copy of the receive buffer, followed by a wake. Each worker carries an attempt
 * number, so what a retired one left in the queue is dropped. MessageShown limits an attempt to
 * one failure message.
 */
#include "core/SerialSession.h"

#include "core/PortAdapter.h"
#include "core/TransferWorker.h"
#include "core/Program.h"
#include "core/SharedState.h"
#include "core/ModelCatalogue.h"
#include "core/RadioSettings.h"

#include <QThread>

namespace {

constexpr quint8 Stx = 0x02;
constexpr quint8 Ack = 0x06;
constexpr quint8 ReadCommand = 0x52;
// Shares its value with WriteCommand; the direction tells them apart, as this one is compared with
// answers and the other with requests.
constexpr quint8 ReadAnswerCommand = 0x57;
constexpr quint8 WriteCommand = 0x57;
constexpr quint8 WriteSettingsCommand = 0x59;
constexpr quint8 EndCommand = 0x45;
const QByteArray Program = QByteArrayLiteral("PROGRAM");

// Compares plain ASCII ranges, so the locale plays no part and bytes above 0x7F are refused
// whether char is signed or not.
bool isLetterOrDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

// Waits on the UI thread, which does nothing else meanwhile.
void SerialSession::block(int ms) const
{
    if (m_waits)
        QThread::msleep(ulong(ms));
}

SerialSession::SerialSession(Kind kind, PortAdapter *port, QObject *parent)
    : QObject(parent), m_kind(kind), m_port(port)
{
    for (QTimer *timer : {&HeadTime, &TryTime, &ReTime, &CloseTime}) {
        timer->setTimerType(Qt::PreciseTimer);
        timer->setSingleShot(true);
    }
    // HeadTime limits the wait for the acknowledge and for the identification, TryTime the wait
    // for a request's answer. ReTime delays the restart after a read's first line error, and
    // CloseTime the request to close.
    HeadTime.setInterval(500);
    TryTime.setInterval(100);
    ReTime.setInterval(500);
    CloseTime.setInterval(300);
    connect(&HeadTime, &QTimer::timeout, this, &SerialSession::HeadTimeTimer);
    connect(&TryTime, &QTimer::timeout, this, &SerialSession::TryTimeTimer);
    connect(&ReTime, &QTimer::timeout, this, &SerialSession::ReTimeTimer);
    connect(&CloseTime, &QTimer::timeout, this, &SerialSession::CloseTimeTimer);
    connect(m_port, &PortAdapter::dataAvailable, this, &SerialSession::myPortTrigger);
    connect(m_port, &PortAdapter::lineError, this, &SerialSession::myPortTriggerLineError);
}

SerialSession::~SerialSession()
{
    // Lets the workers go while the locks and the queue they use still exist; after an earlier
    // Close it does nothing.
    Close();
}

void SerialSession::Close()
{
    if (m_closed)
        return;
    m_closed = true;
    for (QTimer *timer : {&HeadTime, &TryTime, &ReTime, &CloseTime})
        timer->stop();
    // Bytes that still arrive are read and ignored in this state.
    State = SessionState::Finished;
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
    for (QTimer *timer : {&HeadTime, &TryTime, &ReTime, &CloseTime})
        timer->stop();
    State = SessionState::Finished;
    // With no current worker, requests left in the queue are dropped, so none can follow the end
    // byte.
    retireWorker();
    // A radio that heard the handshake waits in programming mode until it hears the end.
    if (m_handshakeSent && m_port && m_port->isOpen()) {
        m_port->write(QByteArray(1, char(EndCommand)));
        // Gives the end byte up to a second to leave before Close shuts the port.
        m_port->waitForWritten(1000);
    }
    Close();
}

int SerialSession::notify(SessionNotice::Type type, SessionOutcome outcome)
{
    SessionNotice notice;
    notice.type = type;
    notice.outcome = outcome;
    if (m_port) {
        notice.portFailure = m_port->failure();
        notice.systemReason = m_port->errorString();
    }
    const bool failure = type != SessionNotice::Type::OtherModel &&
                         type != SessionNotice::Type::ReadComplete &&
                         type != SessionNotice::Type::WriteComplete;
    // Only a failure carries the reminder; the question about another model and the two success
    // notices do not.
    if (m_partlyWritten && failure) {
        notice.partlyWritten = true;
        m_partlyWrittenTold = true;
    }
    // Without a handler a question gets the cautious answer: no write is forced on another model,
    // and no retry goes round in a loop.
    if (!m_notify)
        return notice.boxKind() == MsgYesNo         ? int(MsgNo)
               : notice.boxKind() == MsgRetryCancel ? int(MsgCancel)
                                                    : int(MsgOk);
    return m_notify(notice);
}

void SerialSession::endAttempt(SessionOutcome outcome)
{
    // Stored before the signal, so a slot that calls outcome() sees the new value.
    m_outcome = outcome;
    emit attemptEnded(outcome);
}

void SerialSession::setOkEnabled(bool enabled)
{
    m_okEnabled = enabled;
    emit okEnabledChanged(enabled);
}

bool SerialSession::send(const QByteArray &bytes)
{
    // m_port turns null when the port is destroyed first, which then counts as a failed write.
    const bool ok = m_port && m_port->write(bytes);
    m_outputPending = ok ? m_port->bytesToWrite() : 0;
    return ok;
}

void SerialSession::portFailed()
{
    endAttempt(SessionOutcome::PortUnavailable);
    // The exchange tests and sets in one step, so a second failure in the same attempt stays
    // silent.
    if (!MessageShown.exchange(true))
        notify(SessionNotice::Type::PortUnavailable, SessionOutcome::PortUnavailable);
}

bool SerialSession::OpenPort()
{
    MessageShown = false;
    LineErrorFlag = false;
    if (m_kind == Kind::Read) {
        ReadDone = false;
        FirstAttempt = true;
    } else {
        retireWorker();
    }
    m_port->close();
    block(50);
    // Only a name that was never set falls back to the shared one; a name set to an empty but
    // non-null string is used as it stands.
    const QString name = m_portName.isNull() ? All().PortName : m_portName;
    bool ok = m_port->open(name);
    if (ok && m_kind == Kind::Read)
        m_port->clear();
    if (!ok) {
        portFailed();
        CloseTime.start();
    }
    emit portOpened(ok);
    return ok;
}

void SerialSession::btnOkClick()
{
    // Kept out of StartSession so that a write retried after a failed request, which has already
    // waited 1000 ms, does not wait here as well.
    if (m_kind == Kind::Write)
        block(450);
    StartSession();
}

void SerialSession::StartSession()
{
    ++m_attempts;
    m_outcome = SessionOutcome::Running;
    m_answerDue = false;
    retireWorker();
    if (m_kind == Kind::Read) {
        ReadDone = false;
        State = SessionState::Transfer;
        MessageShown = false;
        setOkEnabled(false);
        block(500);
        ReceiveIndex = 0;
    } else {
        State = SessionState::Transfer;
        MessageShown = false;
        m_port->clear();
        setOkEnabled(false);
        ReceiveIndex = 0;
        block(50);
    }
    // Started before the handshake, whose pauses therefore count: 200 ms plus six gaps of 2 ms
    // leave at most about 288 of the 500 ms for the acknowledge.
    HeadTime.start();
    SendHandshake();
}

void SerialSession::SendHandshake()
{
    State = SessionState::AwaitAck;
    ExpectedCount = 1;
    bool ok = send(QByteArray(1, char(Stx)));
    if (ok) {
        // Set after the first byte, so abort sends the end byte even if the rest of the handshake
        // fails.
        m_handshakeSent = true;
        block(200);
        for (qsizetype i = 0; ok && i < Program.size(); ++i) {
            if (i > 0)
                block(2);
            ok = send(Program.mid(i, 1));
        }
    }
    if (!ok) {
        HeadTime.stop();
        portFailed();
        setOkEnabled(true);
    }
}

void SerialSession::myPortTrigger(int)
{
    // Read before State is looked at, so unwanted bytes are consumed rather than left to be taken
    // for a later answer.
    const QByteArray bytes = m_port->readAll();
    if (bytes.isEmpty())
        return;
    // During the transfer only an answer that is due is collected.
    if (State == SessionState::Transfer && !m_answerDue)
        return;
    for (const char byte : bytes) {
        // Bytes beyond the 49 the buffer holds are neither stored nor counted, so an ExpectedCount
        // above 49 would never run down.
        if (ReceiveIndex <= BufferSize - 1) {
            ReceiveBuffer[size_t(ReceiveIndex)] = quint8(byte);
            --ExpectedCount;
            ++ReceiveIndex;
        }
    }
    // An answer may come in pieces: if 3 of 8 identification bytes arrive, 5 remain expected and
    // the next call goes on at index 3.
    if (ExpectedCount > 0)
        return;
    // The next answer starts at the front again; the old bytes stay in the buffer until they are
    // overwritten.
    ReceiveIndex = 0;
    switch (State) {
    case SessionState::Transfer:
        m_answerDue = false;
        if (!m_answerHeader.isEmpty() &&
            QByteArray(reinterpret_cast<const char *>(ReceiveBuffer.data()), 4) != m_answerHeader) {
            // The radio answered another request, or noise came first: nothing is taken from it.
            TryTime.stop();
            requestFailed(SessionOutcome::BrokenAnswer);
            break;
        }
        if (m_kind == Kind::Read)
            block(5);
        if (Worker) {
            TryTime.stop();
            {
                // The worker reads m_answer on its own thread while ReceiveBuffer may already be
                // filling again. The lock ends before the wake, so the worker need not wait for
                // it.
                const std::lock_guard<std::mutex> lock(m_answerLock);
                m_answer = ReceiveBuffer;
            }
            Worker->wake();
        }
        break;
    case SessionState::AwaitAck:
        // Byte 1 may still hold a byte of an earlier answer.
        if (ReceiveBuffer[0] == Ack || ReceiveBuffer[1] == Ack) {
            State = SessionState::AwaitIdent;
            // Set before the start byte is sent, so the first identification byte is already
            // counted against 8. HeadTime starts afresh and gives this step its own 500 ms.
            ExpectedCount = 8;
            HeadTime.stop();
            block(5);
            send(QByteArray(1, char(Stx)));
            HeadTime.start();
        }
        // Any other byte is passed over: ExpectedCount stays at zero or below, so the next byte is
        // tested at once, until HeadTime runs out.
        break;
    case SessionState::AwaitIdent: {
        HeadTime.stop();
        TryTime.stop();
        const QByteArray answer(reinterpret_cast<const char *>(ReceiveBuffer.data()), 8);
        if (!IsIdentification(answer)) {
            // Not a model code: no answer to go by. The session stays where it
            // is, as after a silence.
            handshakeFailed(SessionOutcome::BrokenAnswer);
            break;
        }
        identified(answer);
        break;
    }
    case SessionState::Finished:
        break;
    }
}

bool SerialSession::IsIdentification(const QByteArray &answer)
{
    // The size test keeps the index reads below in range. "PAB12" with any three bytes after it
    // passes; "PAB-2" fails at i = 3.
    if (answer.size() < 5 || answer[0] != 'P')
        return false;
    for (int i = 1; i <= 4; ++i) {
        if (!isLetterOrDigit(answer[i]))
            return false;
    }
    return true;
}

SerialSession::ModelCheckResult SerialSession::ModelCheck(const QString &radioCode,
                                                          const RadioModel *current)
{
    // With a current model of 128 channels, another known model of 128 leads to the question and
    // one of 16 is refused. An unknown code always leads to the question; a known one is refused
    // when there is no current model.
    const RadioModel *radio = MacList().FindByCode(radioCode);
    if (!radio)
        return ModelCheckResult::AskForce;
    if (current && radio->Code == current->Code)
        return ModelCheckResult::Match;
    if (current && radio->ChannelCount == current->ChannelCount)
        return ModelCheckResult::AskForce;
    return ModelCheckResult::Refuse;
}

void SerialSession::identified(const QByteArray &answer)
{
    // The model code is the answer's second to fifth byte.
    const QString code = QString::fromLatin1(answer.mid(1, 4));
    bool start = false;
    if (m_kind == Kind::Read) {
        // A read needs only a known model, not the current one.
        start = MacList().FindByCode(code) != nullptr;
        if (!start) {
            endAttempt(SessionOutcome::UnknownModel);
            notify(SessionNotice::Type::UnknownModel, SessionOutcome::UnknownModel);
        }
    } else {
        switch (ModelCheck(code, All().CurrentModel)) {
        case ModelCheckResult::Match:
            start = true;
            break;
        case ModelCheckResult::AskForce:
            start = notify(SessionNotice::Type::OtherModel, SessionOutcome::Running) == MsgYes;
            if (!start)
                endAttempt(SessionOutcome::ForceDeclined);
            break;
        case ModelCheckResult::Refuse:
            endAttempt(SessionOutcome::ModelRefused);
            notify(SessionNotice::Type::ModelRefused, SessionOutcome::ModelRefused);
            break;
        }
    }
    if (!start)
        return; // stays waiting for the identification; the user leaves with Cancel
    // Set before the worker starts, so the answer to its first request is handled as part of the
    // transfer.
    State = SessionState::Transfer;
    block(5);
    // The radio's own code goes to the worker, also when the user agreed to write into another
    // model.
    startWorker(code);
}

void SerialSession::retireWorker()
{
    if (!Worker)
        return;
    Worker->abandon();
    // The move leaves Worker null, which is what drainPosted and WorkerDone test. Retired workers
    // are kept until Close.
    m_retired.push_back(std::move(Worker));
}

void SerialSession::startWorker(const QString &modelCode)
{
    retireWorker();
    Worker = std::make_unique<TransferWorker>(this, ++m_attempt, modelCode);
    Worker->start();
}

void SerialSession::giveUpWorker()
{
    retireWorker();
    State = SessionState::Finished;
    m_answerDue = false;
    // A read gets its button back in requestFailed, after the question is answered.
    if (m_kind == Kind::Write)
        setOkEnabled(true);
}

void SerialSession::WorkerDone(quint64 attempt, bool completed)
{
    if (!Worker || Worker->attempt() != attempt)
        return; // a worker that was given up
    retireWorker();
    State = SessionState::Finished;
    m_answerDue = false;
    // After a second line error of a read the pending timeout speaks instead.
    const bool timeoutPending = m_kind == Kind::Read && TryTime.isActive();
    if (!completed) {
        if (!timeoutPending) {
            endAttempt(SessionOutcome::LineError);
            // A read's first line error has already set MessageShown, so its failure passes
            // without a message and ReTime restarts it.
            if (!MessageShown.exchange(true))
                notify(SessionNotice::Type::TransferFailed, SessionOutcome::LineError);
        }
    } else {
        m_partlyWritten = false;
        endAttempt(SessionOutcome::Completed);
    }

    if (m_kind == Kind::Read) {
        if (!completed)
            return;
        TryTime.stop();
        ++m_completions;
        notify(SessionNotice::Type::ReadComplete, SessionOutcome::Completed);
        ValidateFunctionData();
        All().Modified = true;
        // Set after the notice, so a front end that asks readDone() while showing it still gets
        // false.
        ReadDone = true;
        CloseTime.start();
    } else {
        if (completed) {
            ++m_completions;
            notify(SessionNotice::Type::WriteComplete, SessionOutcome::Completed);
            emit progressChanged(0);
        }
        setOkEnabled(true);
    }
}

void SerialSession::HeadTimeTimer()
{
    HeadTime.stop();
    handshakeFailed(SessionOutcome::NoAnswer);
}

void SerialSession::handshakeFailed(SessionOutcome outcome)
{
    if (MessageShown)
        return;
    endAttempt(outcome);
    block(2500);
    // Set before the notice, because timers and port events may still come in while the front end
    // shows it. StartSession clears it.
    MessageShown = true;
    const int answer = notify(SessionNotice::Type::NoAnswer, outcome);
    setOkEnabled(true);
    if (answer == MsgRetry)
        btnOkClick();
}

void SerialSession::TryTimeTimer()
{
    TryTime.stop();
    requestFailed(SessionOutcome::NoAnswer);
}

void SerialSession::requestFailed(SessionOutcome outcome)
{
    if (MessageShown)
        return;
    // Done before the question, so nothing the old worker posted takes effect while the user
    // decides.
    giveUpWorker();
    endAttempt(outcome);
    MessageShown = true;
    const int answer = notify(SessionNotice::Type::NoAnswer, outcome);
    if (m_kind == Kind::Read) {
        if (answer == MsgRetry) {
            block(1000);
            emit progressChanged(0);
            setOkEnabled(true);
            btnOkClick();
        } else {
            setOkEnabled(true);
        }
    } else if (answer == MsgRetry) {
        block(1000);
        emit progressChanged(0);
        StartSession();
    }
}

void SerialSession::ReTimeTimer()
{
    ReTime.stop();
    // The restart disables the button again and clears MessageShown, so the second attempt can
    // report its failure.
    setOkEnabled(true);
    btnOkClick();
}

void SerialSession::CloseTimeTimer()
{
    CloseTime.stop();
    if (m_kind == Kind::Read && LineErrorFlag)
        return;
    emit closeRequested();
}

void SerialSession::myPortTriggerLineError()
{
    // Only a parked worker is flagged and woken; the flag is set first so that the worker finds it
    // on waking.
    const bool parked = Worker && Worker->isParked();
    if (m_kind == Kind::Read) {
        m_port->clear();
        if (FirstAttempt) {
            // One silent restart: no message for this attempt.
            MessageShown = true;
            FirstAttempt = false;
            if (parked) {
                LineErrorFlag = true;
                Worker->wake();
            }
            ReTime.start();
        } else {
            if (parked) {
                LineErrorFlag = true;
                Worker->wake();
            }
            // No second restart: after 100 ms the timeout asks the user to retry or cancel.
            TryTime.start();
        }
        return;
    }
    if (parked) {
        LineErrorFlag = true;
        Worker->wake();
    }
    endAttempt(SessionOutcome::LineError);
    if (!MessageShown.exchange(true))
        notify(SessionNotice::Type::TransferFailed, SessionOutcome::LineError);
}

void SerialSession::post(Posted item)
{
    {
        const std::lock_guard<std::mutex> lock(m_postLock);
        m_posted.push_back(std::move(item));
    }
    // Each item queues one call, but one run of drainPosted empties the queue, so later calls may
    // find nothing to do.
    QMetaObject::invokeMethod(this, "drainPosted", Qt::QueuedConnection);
}

void SerialSession::drainPosted()
{
    for (;;) {
        Posted item;
        {
            // Held only while an item is taken, so the worker can go on posting while a notice is
            // open.
            const std::lock_guard<std::mutex> lock(m_postLock);
            if (m_posted.empty())
                return;
            item = std::move(m_posted.front());
            m_posted.pop_front();
        }
        // Handled ahead of the filter below, since WorkerDone compares the attempt number itself.
        if (item.type == Posted::Done) {
            WorkerDone(item.attempt, item.flag);
            continue;
        }
        // Only the current worker speaks; one that was given up is not heard.
        if (!Worker || Worker->attempt() != item.attempt)
            continue;
        switch (item.type) {
        case Posted::Send: {
            const quint8 command = item.bytes.isEmpty() ? 0 : quint8(item.bytes[0]);
            // Every request but the end byte is answered; its answer is collected from scratch.
            m_answerDue = command != EndCommand;
            ReceiveIndex = 0;
            m_answerHeader.clear();
            if (command == ReadCommand && item.bytes.size() >= 4) {
                // A read request 52 01 20 10 must be answered by bytes that begin 57 01 20 10.
                m_answerHeader = QByteArray(1, char(ReadAnswerCommand)) + item.bytes.mid(1, 3);
            }
            if (m_kind == Kind::Write &&
                (command == WriteCommand || command == WriteSettingsCommand))
                m_partlyWritten = true;
            // A write that fails is caught by TryTime as silence.
            send(item.bytes);
            if (item.flag)
                TryTime.start();
            Worker->poke();
            break;
        }
        case Posted::Progress:
            // The maximum goes first, so the new value is never measured against an old range.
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

void SerialSession::postSend(quint64 attempt, const QByteArray &bytes, bool startTryTime)
{
    // The values follow the field order of Posted. Its flag means start TryTime here, the button's
    // state in postOkEnabled and completion in postDone.
    post({Posted::Send, attempt, bytes, startTryTime, 0, 0});
}

void SerialSession::postProgress(quint64 attempt, int value, int maximum)
{
    post({Posted::Progress, attempt, {}, false, value, maximum});
}

void SerialSession::postOkEnabled(quint64 attempt, bool enabled)
{
    post({Posted::OkEnabled, attempt, {}, enabled, 0, 0});
}

void SerialSession::postDone(quint64 attempt, bool completed)
{
    post({Posted::Done, attempt, {}, completed, 0, 0});
}
