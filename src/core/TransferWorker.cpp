/*
 * Runs one read or write of the radio on its own thread, block by block. Each exchange takes the
 * same path: request hands the bytes to the session, park sleeps until wake or abandon signals,
 * and answerByte fetches the reply under the session's lock. m_lock guards the signaled, parked
 * and abandoned flags that the two sides share. Giving up throws Abandoned out of the current wait
 * or the next request, and run then ends without reporting; otherwise run posts the outcome with
 * the attempt number.
 */
#include "core/TransferWorker.h"

#include "core/SerialSession.h"
#include "core/Program.h"
#include "core/SharedState.h"
#include "core/Catalogue.h"
#include "core/ChannelTable.h"
#include "core/BandTable.h"
#include "core/ModelCatalogue.h"
#include "core/EmbeddedMessages.h"
#include "core/RadioSettings.h"

namespace {

constexpr quint8 Ack = 0x06;
constexpr quint8 ReadCommand = 0x52;
constexpr quint8 WriteCommand = 0x57;
constexpr quint8 WriteSettingsCommand = 0x59;
constexpr quint8 EndCommand = 0x45;
constexpr int ExtendedSettingsAddress = 0x2B0;
constexpr int BitmapAddress = 0x2C0;

} // namespace

TransferWorker::TransferWorker(SerialSession *session, quint64 attempt, const QString &modelCode)
    : m_session(session), m_attempt(attempt), m_modelCode(modelCode)
{}

TransferWorker::~TransferWorker()
{
    // A joinable std::thread must not be destroyed, and join could wait for an answer that never
    // comes, so the worker is told to give up first.
    abandon();
    if (m_thread.joinable())
        m_thread.join();
}

void TransferWorker::start()
{
    m_thread = std::thread([this] { run(); });
}

void TransferWorker::wake()
{
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        // The flag remembers a wake that arrives before park has begun to wait; a bare
        // notification would be lost.
        m_signaled = true;
    }
    m_signal.notify_one();
}

// Makes a waiter check its condition again without counting as an answer: park finds m_signaled
// unchanged and sleeps on, while SendEnd rereads m_outputPending. Taking the lock, though nothing
// is changed under it, keeps the notification from falling between a waiter's check and its sleep.
void TransferWorker::poke()
{
    {
        const std::lock_guard<std::mutex> lock(m_lock);
    }
    m_signal.notify_one();
}

void TransferWorker::abandon()
{
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_abandoned = true;
        m_signaled = true;
    }
    m_signal.notify_one();
}

bool TransferWorker::isParked()
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_parked;
}

void TransferWorker::park()
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_parked = true;
    m_signal.wait(lock, [this] { return m_signaled || m_abandoned; });
    // The signal is used up here, so one wake releases one park.
    m_signaled = false;
    m_parked = false;
    if (m_abandoned)
        throw Abandoned{};
}

void TransferWorker::pause(int ms)
{
    std::unique_lock<std::mutex> lock(m_lock);
    // Only giving up ends the pause early. A wake during it leaves m_signaled set, and the next
    // request clears it.
    if (m_signal.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_abandoned; }))
        throw Abandoned{};
}

void TransferWorker::run()
{
    bool completed = false;
    try {
        if (m_session->m_kind == SerialSession::Kind::Read)
            m_session->postOkEnabled(m_attempt, false);
        m_session->MessageShown = false;
        completed = RunTransfer();
    } catch (const Abandoned &) {
        return; // given up: nothing more is touched
    } catch (...) {
        completed = false;
    }
    Completed = completed;
    m_session->postDone(m_attempt, completed);
}

void TransferWorker::request(const QByteArray &bytes, int expected, bool startTryTime)
{
    {
        // A wake kept from before this request (a repeated acknowledge) is no
        // answer to it: the next park waits for this request's own answer.
        const std::lock_guard<std::mutex> lock(m_lock);
        if (m_abandoned)
            throw Abandoned{};
        m_signaled = false;
    }
    // Both are set before the send, because the answer may come as soon as the bytes are out: a
    // later reset could wipe a line error that belongs to this request.
    m_session->ExpectedCount = expected;
    m_session->LineErrorFlag = false;
    m_session->postSend(m_attempt, bytes, startTryTime);
}

quint8 TransferWorker::answerByte(int index)
{
    const std::lock_guard<std::mutex> lock(m_session->m_answerLock);
    return m_session->m_answer[size_t(index)];
}

void TransferWorker::advanceProgress()
{
    // The cap is needed: reading 16 channels advances 24 times (the block at 0x000, 16 channels,
    // four message parts, three settings blocks) against a maximum of 22.
    m_progress = std::min(m_progress + 1, m_progressMaximum);
    m_session->postProgress(m_attempt, m_progress, m_progressMaximum);
}

// Sends the acknowledge byte and expects the same byte back. Both directions open with this
// exchange, and a read repeats it after each half block.
bool TransferWorker::ExchangeAck()
{
    request(QByteArray(1, char(Ack)), 1, false);
    park();
    return answerByte(0) == Ack;
}

bool TransferWorker::ReadBlock(int address, Block *block)
{
    // A block's 16 bytes travel as two halves of 8: for address 0x010 the frames are 52 00 10 08
    // and 52 00 18 08.
    for (int half = address; half <= address + 8; half += 8) {
        const char frame[] = {char(ReadCommand), char(half >> 8 & 0xFF), char(half & 0xFF), 8};
        request(QByteArray(frame, 4), 12, true);
        park();
        if (m_session->LineErrorFlag)
            return false;
        // Of the 12 bytes expected, the data are bytes 4 to 11; half - address is 0 and then 8, so
        // the second half lands behind the first.
        for (int i = 0; i < 8; ++i)
            (*block)[size_t(half - address + i)] = answerByte(4 + i);
        if (!ExchangeAck())
            return false;
    }
    if (m_session->m_blockObserver)
        m_session->m_blockObserver(false, address, *block);
    advanceProgress();
    return true;
}

bool TransferWorker::WriteBlock(int address, const Block &block, quint8 command)
{
    for (int half = address; half <= address + 8; half += 8) {
        QByteArray frame;
        frame.append(char(command));
        frame.append(char(half >> 8 & 0xFF));
        frame.append(char(half & 0xFF));
        frame.append(char(8));
        frame.append(reinterpret_cast<const char *>(block.data()) + (half - address), 8);
        request(frame, 1, true);
        park();
        pause(28);
        // Checked after the pause, so a line error raised during those 28 ms fails the block too.
        if (m_session->LineErrorFlag)
            return false;
    }
    if (m_session->m_blockObserver)
        m_session->m_blockObserver(true, address, block);
    advanceProgress();
    return true;
}

void TransferWorker::SendEnd()
{
    // Wait until the end byte has left the port's output buffer, 5 s at the most.
    m_session->m_outputPending = 1;
    // The pending mark above has to be set before this send; set afterwards, it could overwrite
    // the report that the byte has gone, and the loop would run its full time.
    request(QByteArray(1, char(EndCommand)), 1, false);
    std::unique_lock<std::mutex> lock(m_lock);
    // 100 waits of 50 ms make the 5 s. Running out of them is no failure: the transfer still ends
    // normally.
    for (int check = 0; check < 100; ++check) {
        if (m_signal.wait_for(lock, std::chrono::milliseconds(50), [this] {
                return m_abandoned || m_session->m_outputPending.load() == 0;
            }))
            break;
    }
    if (m_abandoned)
        throw Abandoned{};
}

bool TransferWorker::RunTransfer()
{
    return m_session->m_kind == SerialSession::Kind::Read ? RunRead() : RunWrite();
}

bool TransferWorker::RunRead()
{
    if (!ExchangeAck())
        return false;
    // The model comes from the code given to the constructor, since its channel count fixes the
    // addresses that follow; the radio's own identity block is read only near the end.
    const RadioModel *model = MacList().FindByCode(m_modelCode);
    if (!model)
        return false;
    SelectModel(model);
    const int channels = model->ChannelCount;
    ResetStaging(&Staging(), channels);
    m_progressMaximum = channels + 6;
    m_progress = 0;
    m_session->postProgress(m_attempt, 0, m_progressMaximum);

    Block block;
    if (!ReadBlock(0x000, &block))
        return false;
    for (int i = 1; i <= channels; ++i) {
        if (!ReadBlock(0x10 * i, &block))
            return false;
        MemoryCodec::Channel channel;
        // A block that does not decode to a channel leaves its row as ResetStaging set it.
        if (MemoryCodec::DecodeChannel(block, &channel))
            WriteStagingRow(&Staging(), ChannelTable::rowOfChannel(i), channel);
    }
    // Channel n sits at 0x10 * n, so the messages start after the last channel and the model's
    // gap: 16 channels and a gap of 2 give 0x10 * 19 = 0x130.
    int address = 0x10 * (channels + model->GapBlocks + 1);
    QString *messages[] = {&EnMsg().MessageA, &EnMsg().MessageB};
    for (QString *message : messages) {
        if (!ReadBlock(address, &block))
            return false;
        *message = MemoryCodec::DecodeMessagePart(block);
        address += 0x10;
        if (!ReadBlock(address, &block))
            return false;
        *message += MemoryCodec::DecodeMessagePart(block);
        address += 0x10;
    }
    if (!ReadBlock(address, &block))
        return false;
    MemoryCodec::DecodeBasicSettings(block, Fun());
    address += 0x10;
    if (!ReadBlock(address, &block))
        return false;
    const quint8 band = MemoryCodec::DecodeIdentity(block, &All().ModelCode);
    SelectBand(FrqList().LabelOf(band));
    if (!ReadBlock(ExtendedSettingsAddress, &block))
        return false;
    MemoryCodec::DecodeExtendedSettings(block, Fun());
    SendEnd();
    m_session->postProgress(m_attempt, m_progressMaximum, m_progressMaximum);
    return true;
}

bool TransferWorker::RunWrite()
{
    if (!ExchangeAck())
        return false;
    SharedState &all = All();
    // Unlike a read, which looks up m_modelCode, a write takes the model selected in the shared
    // state.
    const RadioModel *model = all.CurrentModel;
    if (!model)
        return false;
    const int channels = model->ChannelCount;
    m_progressMaximum = channels <= 16 ? channels + 6 : channels + 10;
    m_progress = 0;
    m_session->postProgress(m_attempt, 0, m_progressMaximum);

    Block block;
    MemoryCodec::FillBlank(block);
    if (!WriteBlock(0x000, block, WriteCommand))
        return false;
    // The channel loop hands both strings to EncodeChannelRow again, and the bitmaps below are cut
    // from them, so flags of an earlier write must not remain.
    all.UsedFlags.clear();
    all.ScanFlags.clear();
    const ChannelTable &table = Channels();
    for (int i = 1; i <= channels; ++i) {
        if (!table.EncodeChannelRow(ChannelTable::rowOfChannel(i), &block, &all.UsedFlags,
                                    &all.ScanFlags))
            return false;
        if (!WriteBlock(0x10 * i, block, WriteCommand))
            return false;
    }
    int address = 0x10 * (channels + model->GapBlocks + 1);
    for (const QString &message : {EnMsg().MessageA, EnMsg().MessageB}) {
        for (int part = 0; part < 2; ++part) {
            // Part 0 takes characters 0 to 15, part 1 characters 16 to 31. For a shorter message
            // mid returns what is left, or an empty string, and the block is still written.
            MemoryCodec::EncodeMessagePart(block, message.mid(16 * part, 16));
            if (!WriteBlock(address, block, WriteCommand))
                return false;
            address += 0x10;
        }
    }
    MemoryCodec::EncodeBasicSettings(block, Fun());
    if (!WriteBlock(address, block, WriteCommand))
        return false;
    address += 0x10;
    MemoryCodec::EncodeIdentity(block, FrqList().CodeOf(all.BandLabel), all.ModelCode);
    if (!WriteBlock(address, block, WriteCommand))
        return false;
    MemoryCodec::EncodeExtendedSettings(block, Fun());
    // This block has a fixed address and its own command byte, so it does not move with the
    // channel count as the blocks before it do.
    if (!WriteBlock(ExtendedSettingsAddress, block, WriteSettingsCommand))
        return false;
    // Larger models get four more blocks: the used flags at 0x2C0 and 0x2D0, the scan flags at
    // 0x2E0 and 0x2F0, with up to 128 flags cut out for each.
    if (channels > 16) {
        int bitmap = BitmapAddress;
        for (const QString *flags : {&all.UsedFlags, &all.ScanFlags}) {
            for (int part = 0; part < 2; ++part) {
                MemoryCodec::EncodeFlagBitmap(block, flags->mid(128 * part, 128));
                if (!WriteBlock(bitmap, block, WriteCommand))
                    return false;
                bitmap += 0x10;
            }
        }
    }
    SendEnd();
    m_session->postProgress(m_attempt, m_progressMaximum, m_progressMaximum);
    return true;
}
