#include "core/link/SerialSession.h"

#include "core/image/MemoryMap.h"
#include "core/link/RadioProtocol.h"
#include "core/values/BandTable.h"
#include "core/values/ModelCatalogue.h"

// The radio's identification and the transfer that follows: the blocks a
// session moves, one half block per request, and how it ends.

using Wait = SessionTiming::Wait;
using Deadline = SessionTiming::Deadline;

using namespace RadioProtocol;

namespace {

bool isLetterOrDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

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
    // A radio turned away stays in programming mode, waiting: the front end
    // leaves with Cancel, which sends it the end byte.
    if (m_kind == Kind::Read && !ModelCatalogue::findByCode(code)) {
        tell(SessionNotice::Type::UnknownModel, SessionOutcome::UnknownModel);
        finish(SessionOutcome::UnknownModel);
        return;
    }
    if (m_kind == Kind::Write) {
        switch (checkModel(code, m_dataToWrite.model())) {
        case ModelCheck::Match:
            break;
        case ModelCheck::AskForce:
            if (notify(SessionNotice::Type::OtherModel, SessionOutcome::Running) == BoxAnswer::Yes)
                break;
            if (!m_closed)
                finish(SessionOutcome::ForceDeclined);
            return;
        case ModelCheck::Refuse:
            tell(SessionNotice::Type::ModelRefused, SessionOutcome::ModelRefused);
            finish(SessionOutcome::ModelRefused);
            return;
        }
    }
    if (m_closed)
        return;
    pause(Wait::AfterAnswer, [this, code] { beginTransfer(code); });
}

int SerialSession::transferBlocks(Kind kind, const RadioModel &model)
{
    return int(kind == Kind::Write ? MemoryMap::writeOrder(model).size()
                                   : MemoryMap::readOrder(model).size());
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

void SerialSession::beginTransfer(const QString &modelCode)
{
    m_state = State::Requesting;
    m_failureShown = false;
    m_transferModel = modelCode;
    m_steps.clear();
    m_stepIndex = 0;
    m_halfOffset = 0;
    m_progress = 0;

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
        transferEnded(false);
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
    // A request that cannot be sent is caught by the answer's deadline as a silence.
    send(frame);
    startDeadline(m_answerTimer, Deadline::Answer);
}

void SerialSession::answerArrived()
{
    if (m_state != State::Requesting)
        return;
    switch (m_pending) {
    case Pending::None:
        break;
    case Pending::FirstAck:
        if (m_receiveBuffer[0] != Ack) {
            transferEnded(false);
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
            transferEnded(false);
            return;
        }
        halfDone();
        break;
    case Pending::WriteHalf:
        m_pending = Pending::None;
        // The radio's time to store what it was sent, counted from its answer;
        // a line error meanwhile spoils the block.
        m_state = State::StoringBlock;
        pause(Wait::AfterWrittenBlock, [this] {
            m_state = State::Requesting;
            if (m_lineErrorFlag)
                transferEnded(false);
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
            if (!m_closed && transferUnderWay()) {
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
    m_state = State::Ending;
    m_pending = Pending::None;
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
    if (m_state != State::Ending || endByteStillLeaving())
        return;
    if (m_kind != Kind::Write && !m_steps.isEmpty())
        emit progressChanged(m_progressMaximum);
    transferEnded(true);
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
    if (!transferUnderWay())
        return;
    m_state = State::Finished;
    m_pending = Pending::None;
    m_drainTimer.stop();
    if (completed)
        m_partlyWritten = false;
    switch (m_kind) {
    case Kind::Probe:
        if (!completed)
            tell(SessionNotice::Type::TransferFailed, SessionOutcome::LineError);
        finish(completed ? SessionOutcome::Completed : SessionOutcome::LineError);
        return;
    case Kind::Read:
        if (completed) {
            readCompleted();
            return;
        }
        // After a read's line error its restart, or the timeout that follows a second one, speaks.
        if (m_answerTimer.isActive() || m_restartTimer.isActive())
            return;
        tell(SessionNotice::Type::TransferFailed, SessionOutcome::LineError);
        finish(SessionOutcome::LineError);
        return;
    case Kind::Write:
        writeEnded(completed);
        return;
    }
}

void SerialSession::readCompleted()
{
    m_answerTimer.stop();
    RadioData read = decodeRead(&m_identityUnreadable);
    tell(SessionNotice::Type::ReadComplete, SessionOutcome::Completed);
    // What a radio holds is shown as it would accept it.
    read.setSettings(read.settings().validated());
    m_readData = read;
    m_readDone = true;
    finish(SessionOutcome::Completed);
}

void SerialSession::writeEnded(bool completed)
{
    if (!completed) {
        tell(SessionNotice::Type::TransferFailed, SessionOutcome::LineError);
        finish(SessionOutcome::LineError);
        return;
    }
    if (m_bandDeclined) {
        // The radio was told the session ended; nothing was written.
        finish(SessionOutcome::BandDeclined);
        return;
    }
    tell(SessionNotice::Type::WriteComplete, SessionOutcome::Completed);
    emit progressChanged(0);
    finish(SessionOutcome::Completed);
}
