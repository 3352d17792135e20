#include "core/link/SerialSession.h"

#include "core/image/MemoryMap.h"
#include "core/link/RadioProtocol.h"
#include "core/link/SerialPorts.h"
#include "core/values/BandTable.h"
#include "core/values/ModelCatalogue.h"

using Wait = SessionTiming::Wait;
using Deadline = SessionTiming::Deadline;

using namespace RadioProtocol;

namespace {

bool isLetterOrDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

SerialSession::SerialSession(Kind kind, PortAdapter *port, Clock &clock, QObject *parent)
    : QObject(parent), m_kind(kind), m_port(port), m_timing(clock), m_stepTimer(clock),
      m_handshakeTimer(clock), m_answerTimer(clock), m_restartTimer(clock), m_closeTimer(clock),
      m_drainTimer(clock)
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
    connect(&m_closeTimer, &ClockTimer::timeout, this, &SerialSession::onCloseTimeout);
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

int SerialSession::transferBlocks(Kind kind, const RadioModel &model)
{
    return int(kind == Kind::Write ? MemoryMap::writeOrder(model).size()
                                   : MemoryMap::readOrder(model).size());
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
    m_closeTimer.stop();
    m_state = State::Finished;
    m_transferRunning = false;
    m_answerDue = false;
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
    notice.radioBand = m_radioBand;
    notice.dataBand = m_dataToWrite.band();
    // A USB cable that is gone may have been taken by brltty.
    const bool gone =
        notice.portFailure == PortFailure::Missing || notice.portFailure == PortFailure::Vanished;
    notice.brltty = gone && SerialPorts::isUsbPort(m_portName) && SerialPorts::brlttyInstalled();
    const bool failure =
        type != SessionNotice::Type::OtherModel && type != SessionNotice::Type::OtherBand &&
        type != SessionNotice::Type::ReadComplete && type != SessionNotice::Type::WriteComplete;
    if (m_partlyWritten && failure) {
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

void SerialSession::endAttempt(SessionOutcome outcome)
{
    m_outcome = outcome;
}

void SerialSession::concludeAttempt(SessionOutcome outcome)
{
    m_outcome = outcome;
    emit attemptEnded(outcome);
}

void SerialSession::setOkEnabled(bool enabled)
{
    m_okEnabled = enabled;
    emit okEnabledChanged(enabled);
}

void SerialSession::pause(Wait wait, std::function<void()> next)
{
    // A written block's pause is the radio's time to store it: what the port
    // brings meanwhile (a repeated acknowledge) is heard at once and is no
    // answer to anything. Every other wait holds the port's events until it is over.
    m_holdPortEvents = wait != Wait::AfterWrittenBlock;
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
    endAttempt(SessionOutcome::PortUnavailable);
    if (!std::exchange(m_failureShown, true))
        notify(SessionNotice::Type::PortUnavailable, SessionOutcome::PortUnavailable);
    concludeAttempt(SessionOutcome::PortUnavailable);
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
    m_transferRunning = false;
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
    if (!ok) {
        portFailed();
        startDeadline(m_closeTimer, Deadline::CloseDialog);
    }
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
    m_answerDue = false;
    m_transferRunning = false;
    m_pending = Pending::None;
    m_state = State::Transfer;
    m_failureShown = false;
    m_handshakeAcknowledged = false;
    m_radioCode.clear();
    m_blocksRead.clear();
    switch (m_kind) {
    case Kind::Read:
        m_readDone = false;
        setOkEnabled(false);
        pause(Wait::BeforeReadHandshake, [this] {
            m_receiveIndex = 0;
            beginHandshake();
        });
        break;
    case Kind::Write:
        m_port->clear();
        setOkEnabled(false);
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
    m_state = State::AwaitAck;
    m_expectedCount = 1;
    if (!send(QByteArray(1, char(Stx)))) {
        m_handshakeTimer.stop();
        portFailed();
        setOkEnabled(true);
        return;
    }
    m_handshakeSent = true;
    pause(Wait::AfterStx, [this] { sendProgramLetter(0); });
}

void SerialSession::sendProgramLetter(int index)
{
    const QByteArray program(Program);
    if (!send(program.mid(index, 1))) {
        m_handshakeTimer.stop();
        portFailed();
        setOkEnabled(true);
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
    if (m_stepTimer.isActive() && m_holdPortEvents) {
        m_dataDeferred = true;
        return;
    }
    const QByteArray bytes = m_port->readAll();
    if (bytes.isEmpty())
        return;
    // During the transfer only an answer that is due is collected.
    if (m_state == State::Transfer && !m_answerDue)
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
    case State::Transfer:
        m_answerDue = false;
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
    case State::AwaitAck:
        // Byte 1 may still hold a byte of an earlier answer.
        if (m_receiveBuffer[0] == Ack || m_receiveBuffer[1] == Ack) {
            m_handshakeAcknowledged = true;
            m_state = State::AwaitIdentity;
            m_expectedCount = 8;
            m_handshakeTimer.stop();
            pause(Wait::AfterAnswer, [this] {
                send(QByteArray(1, char(Stx)));
                startDeadline(m_handshakeTimer, Deadline::Handshake);
            });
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

bool SerialSession::writeSteps(const RadioData &data, QList<Step> *steps)
{
    QMap<int, Block> blocks;
    const bool encoded = MemoryMap::blocksOf(data, &blocks);
    steps->clear();
    for (const int address : MemoryMap::writeOrder(data.model())) {
        const quint8 command =
            address == MemoryMap::ExtendedSettingsAddress ? WriteSettingsCommand : WriteCommand;
        steps->append({address, command, blocks.value(address)});
    }
    return encoded;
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
    bool start = true;
    if (m_kind == Kind::Read) {
        start = ModelCatalogue::findByCode(code) != nullptr;
        if (!start) {
            endAttempt(SessionOutcome::UnknownModel);
            notify(SessionNotice::Type::UnknownModel, SessionOutcome::UnknownModel);
            concludeAttempt(SessionOutcome::UnknownModel);
        }
    } else if (m_kind == Kind::Write) {
        switch (checkModel(code, m_dataToWrite.model())) {
        case ModelCheck::Match:
            break;
        case ModelCheck::AskForce:
            start =
                notify(SessionNotice::Type::OtherModel, SessionOutcome::Running) == BoxAnswer::Yes;
            if (m_closed)
                return;
            if (!start)
                concludeAttempt(SessionOutcome::ForceDeclined);
            break;
        case ModelCheck::Refuse:
            start = false;
            endAttempt(SessionOutcome::ModelRefused);
            notify(SessionNotice::Type::ModelRefused, SessionOutcome::ModelRefused);
            concludeAttempt(SessionOutcome::ModelRefused);
            break;
        }
    }
    if (!start || m_closed)
        return; // stays waiting for the identification; the user leaves with Cancel
    m_state = State::Transfer;
    pause(Wait::AfterAnswer, [this, code] { beginTransfer(code); });
}

void SerialSession::beginTransfer(const QString &modelCode)
{
    m_transferRunning = true;
    m_failureShown = false;
    m_transferModel = modelCode;
    m_steps.clear();
    m_stepIndex = 0;
    m_halfOffset = 0;
    m_progress = 0;
    if (m_kind == Kind::Read)
        setOkEnabled(false);

    bool encoded = true;
    switch (m_kind) {
    case Kind::Read: {
        const RadioModel *model = ModelCatalogue::findByCode(modelCode);
        for (const int address : MemoryMap::readOrder(*model))
            m_steps.append({address, 0, {}});
        break;
    }
    case Kind::Probe:
        for (const int address : std::as_const(m_blocksToRead))
            m_steps.append({address, 0, {}});
        break;
    case Kind::Write: {
        encoded = writeSteps(m_dataToWrite, &m_steps);
        // The band the radio is built for is in its identity block, read first.
        m_radioBand.clear();
        m_bandDeclined = false;
        m_steps.prepend({MemoryMap::identityAddress(m_dataToWrite.model()), 0, {}});
        break;
    }
    }
    // The bar counts every block the transfer stores or reads for keeps, so
    // it fills as the last one is done; the identity read before a write is
    // no block of the write's.
    m_progressMaximum = int(m_steps.size()) - (m_kind == Kind::Write ? 1 : 0);
    if (!encoded) {
        // Nothing is written of data the codec cannot hold.
        failTransfer();
        return;
    }
    if (m_steps.isEmpty()) {
        sendEnd();
        return;
    }
    sendAcknowledge(Pending::FirstAck);
}

void SerialSession::sendAcknowledge(Pending pending)
{
    m_pending = pending;
    m_expectedCount = 1;
    m_lineErrorFlag = false;
    m_answerDue = true;
    m_receiveIndex = 0;
    m_answerHeader.clear();
    send(QByteArray(1, char(Ack)));
    // Nobody is there to press Cancel for an unattended session: a lost
    // acknowledge is a silence like any other, so the radio is let go.
    if (m_unattended)
        startDeadline(m_answerTimer, Deadline::Answer);
}

void SerialSession::sendRequest()
{
    const Step &step = m_steps[m_stepIndex];
    const int half = step.address + m_halfOffset;
    QByteArray frame;
    frame.append(char(step.command == 0 ? ReadCommand : step.command));
    frame.append(char(half >> 8 & 0xFF));
    frame.append(char(half & 0xFF));
    frame.append(char(8));
    m_lineErrorFlag = false;
    m_receiveIndex = 0;
    if (step.command == 0) {
        m_pending = Pending::ReadHalf;
        m_expectedCount = 12;
        m_answerHeader = QByteArray(1, char(ReadAnswerCommand)) + frame.mid(1, 3);
    } else {
        m_pending = Pending::WriteHalf;
        m_expectedCount = 1;
        m_answerHeader.clear();
        frame.append(reinterpret_cast<const char *>(step.block.data()) + m_halfOffset, 8);
        // Block 0 is blank filler nothing reads: the radio is changed from the first block after
        // it.
        if (step.address != 0x000)
            m_partlyWritten = true;
    }
    m_answerDue = true;
    // A request that cannot be sent is caught by the answer's deadline as a silence.
    send(frame);
    startDeadline(m_answerTimer, Deadline::Answer);
}

void SerialSession::answerArrived()
{
    if (!m_transferRunning)
        return;
    switch (m_pending) {
    case Pending::None:
        break;
    case Pending::FirstAck:
        if (m_receiveBuffer[0] != Ack) {
            failTransfer();
            return;
        }
        emit progressMaximumChanged(m_progressMaximum);
        emit progressChanged(0);
        sendRequest();
        break;
    case Pending::ReadHalf: {
        Block &block = m_steps[m_stepIndex].block;
        for (int i = 0; i < 8; ++i)
            block[size_t(m_halfOffset + i)] = m_receiveBuffer[size_t(4 + i)];
        sendAcknowledge(Pending::AckAfterRead);
        break;
    }
    case Pending::AckAfterRead:
        if (m_receiveBuffer[0] != Ack) {
            failTransfer();
            return;
        }
        halfDone();
        break;
    case Pending::WriteHalf:
        m_pending = Pending::None;
        // The radio's time to store what it was sent, counted from its answer;
        // a line error meanwhile spoils the block.
        pause(Wait::AfterWrittenBlock, [this] {
            if (m_lineErrorFlag)
                failTransfer();
            else
                halfDone();
        });
        break;
    }
}

void SerialSession::halfDone()
{
    if (m_halfOffset == 0) {
        m_halfOffset = 8;
        sendRequest();
        return;
    }
    const Step &step = m_steps[m_stepIndex];
    const bool written = step.command != 0;
    if (!written)
        m_blocksRead.insert(step.address, step.block);
    if (m_blockObserver)
        m_blockObserver(written, step.address, step.block);
    if (m_kind == Kind::Write && !written) {
        // The identity read before a write is no step of the write's progress.
        if (!acceptRadioBand(step.block)) {
            if (!m_closed && m_transferRunning) {
                m_bandDeclined = true;
                sendEnd();
            }
            return;
        }
    } else {
        advanceProgress();
    }
    ++m_stepIndex;
    m_halfOffset = 0;
    if (m_stepIndex < m_steps.size())
        sendRequest();
    else
        sendEnd();
}

bool SerialSession::acceptRadioBand(const Block &identity)
{
    QString code;
    const QString band = BandTable::labelOf(MemoryCodec::decodeIdentity(identity, &code));
    const RadioModel *radio = ModelCatalogue::findByCode(m_radioCode.trimmed());
    // Another model was asked about already; a blank identity tells no band.
    if (!radio || radio->code() != m_dataToWrite.model().code() || !radio->bands().contains(band) ||
        band == m_dataToWrite.band())
        return true;
    m_radioBand = band;
    return notify(SessionNotice::Type::OtherBand, SessionOutcome::Running) == BoxAnswer::Yes;
}

void SerialSession::advanceProgress()
{
    m_progress = std::min(m_progress + 1, m_progressMaximum);
    emit progressChanged(m_progress);
}

void SerialSession::sendEnd()
{
    m_pending = Pending::None;
    m_answerDue = false;
    m_expectedCount = 1;
    m_lineErrorFlag = false;
    send(QByteArray(1, char(EndCommand)));
    // The end byte leaves the port's output buffer: a look now, then every 50 ms, 100 at most.
    m_drainChecksLeft = 100;
    checkEndDrained();
}

bool SerialSession::endByteStillLeaving()
{
    if (m_drainChecksLeft <= 0 || !m_port || !m_port->isOpen() || m_port->bytesToWrite() == 0)
        return false;
    --m_drainChecksLeft;
    startDeadline(m_drainTimer, Deadline::EndDrainCheck);
    return true;
}

void SerialSession::checkEndDrained()
{
    if (m_closingPort) {
        if (endByteStillLeaving())
            return;
        m_closingPort = false;
        m_port->close();
        return;
    }
    if (!m_transferRunning || endByteStillLeaving())
        return;
    if (m_kind != Kind::Write && !m_steps.isEmpty())
        emit progressChanged(m_progressMaximum);
    transferEnded(true);
}

void SerialSession::failTransfer()
{
    transferEnded(false);
}

RadioData SerialSession::decodeRead(bool *identityUnreadable) const
{
    const RadioModel *model = ModelCatalogue::findByCode(m_transferModel);
    if (!model)
        return RadioData();
    RadioData data = MemoryMap::dataFrom(*model, m_blocksRead);
    // A blank or broken identity block names no model: the data say the
    // model the radio gave in its identification, in that model's first band.
    const QString modelCode = data.modelCode();
    const bool readable =
        modelCode.size() == 4 &&
        std::all_of(modelCode.cbegin(), modelCode.cend(),
                    [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; }) &&
        model->bands().contains(data.band());
    *identityUnreadable = !readable;
    if (!readable) {
        data.setModelCode(model->code());
        data.setBand(model->defaultBand());
    }
    return data;
}

void SerialSession::transferEnded(bool completed)
{
    if (!m_transferRunning)
        return;
    m_transferRunning = false;
    m_pending = Pending::None;
    m_state = State::Finished;
    m_answerDue = false;
    m_drainTimer.stop();
    // After a read's line error its restart, or the timeout that follows a second one, speaks.
    const bool failureToldLater =
        m_kind == Kind::Read && (m_answerTimer.isActive() || m_restartTimer.isActive());
    if (!completed) {
        if (!failureToldLater) {
            endAttempt(SessionOutcome::LineError);
            if (!std::exchange(m_failureShown, true))
                notify(SessionNotice::Type::TransferFailed, SessionOutcome::LineError);
        }
    } else {
        m_partlyWritten = false;
        endAttempt(SessionOutcome::Completed);
    }

    switch (m_kind) {
    case Kind::Probe:
        concludeAttempt(completed ? SessionOutcome::Completed : SessionOutcome::LineError);
        break;
    case Kind::Read: {
        if (!completed) {
            if (!failureToldLater)
                concludeAttempt(SessionOutcome::LineError);
            return;
        }
        m_answerTimer.stop();
        RadioData read = decodeRead(&m_identityUnreadable);
        notify(SessionNotice::Type::ReadComplete, SessionOutcome::Completed);
        // What a radio holds is shown as it would accept it.
        read.setSettings(read.settings().validated());
        m_readData = read;
        m_readDone = true;
        if (!m_closed)
            startDeadline(m_closeTimer, Deadline::CloseDialog);
        concludeAttempt(SessionOutcome::Completed);
        break;
    }
    case Kind::Write:
        if (completed && m_bandDeclined) {
            // The radio was told the session ended; nothing was written.
            endAttempt(SessionOutcome::BandDeclined);
            setOkEnabled(true);
            concludeAttempt(SessionOutcome::BandDeclined);
            break;
        }
        if (completed) {
            notify(SessionNotice::Type::WriteComplete, SessionOutcome::Completed);
            emit progressChanged(0);
        }
        setOkEnabled(true);
        concludeAttempt(completed ? SessionOutcome::Completed : SessionOutcome::LineError);
        break;
    }
}

void SerialSession::giveUpTransfer()
{
    m_transferRunning = false;
    m_pending = Pending::None;
    m_stepTimer.stop();
    m_afterStep = {};
    m_drainTimer.stop();
    m_state = State::Finished;
    m_answerDue = false;
    if (m_kind == Kind::Write)
        setOkEnabled(true);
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
    endAttempt(outcome);
    // Nothing else is told for this attempt, and nothing the radio sends now counts.
    m_failureShown = true;
    m_state = State::Finished;
    const auto tell = [this, outcome] {
        const BoxAnswer answer = notify(SessionNotice::Type::NoAnswer, outcome);
        if (m_closed)
            return;
        setOkEnabled(true);
        if (answer == BoxAnswer::Retry)
            start();
        else
            concludeAttempt(outcome);
    };
    // A person is given a moment before the message; nobody waits for a station's.
    if (m_unattended)
        tell();
    else
        pause(Wait::BeforeFailureNotice, tell);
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
    giveUpTransfer();
    endAttempt(outcome);
    m_failureShown = true;
    const BoxAnswer answer = notify(SessionNotice::Type::NoAnswer, outcome);
    if (m_closed)
        return;
    if (answer != BoxAnswer::Retry) {
        if (m_kind == Kind::Read)
            setOkEnabled(true);
        concludeAttempt(outcome);
        return;
    }
    pause(Wait::BeforeRetry, [this] {
        emit progressChanged(0);
        if (m_kind == Kind::Read) {
            setOkEnabled(true);
            start();
        } else {
            startAttempt();
        }
    });
}

void SerialSession::onRestartTimeout()
{
    setOkEnabled(true);
    start();
}

void SerialSession::onCloseTimeout()
{
    if (m_kind == Kind::Read && m_lineErrorFlag)
        return;
    emit closeRequested();
}

void SerialSession::onLineError()
{
    if (!m_port)
        return;
    if (m_stepTimer.isActive() && m_holdPortEvents) {
        m_lineErrorDeferred = true;
        return;
    }
    // The transfer waits for an answer: its request fails.
    const bool awaiting = m_transferRunning && m_answerDue;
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
        if (awaiting) {
            m_lineErrorFlag = true;
            failTransfer();
        }
        return;
    case Kind::Probe:
        if (m_state == State::Finished)
            return;
        stopTimers();
        m_transferRunning = false;
        m_state = State::Finished;
        concludeAttempt(SessionOutcome::LineError);
        return;
    case Kind::Write:
        break;
    }
    if (awaiting) {
        m_lineErrorFlag = true;
        failTransfer();
        return;
    }
    // During a written block's pause: the block fails when the pause is over.
    if (m_transferRunning && m_stepTimer.isActive()) {
        m_lineErrorFlag = true;
        return;
    }
    // Once the end byte is on its way the radio holds everything it was sent.
    if (m_transferRunning || m_state == State::Finished)
        return;
    // Before the transfer: the attempt ends here, and Ok may start another.
    stopTimers();
    m_state = State::Finished;
    endAttempt(SessionOutcome::LineError);
    if (!std::exchange(m_failureShown, true))
        notify(SessionNotice::Type::TransferFailed, SessionOutcome::LineError);
    if (m_closed)
        return;
    setOkEnabled(true);
    concludeAttempt(SessionOutcome::LineError);
}
