#include "core/link/TransferWorker.h"

#include "core/link/RadioProtocol.h"
#include "core/link/SessionTiming.h"
#include "core/values/ModelCatalogue.h"

using namespace RadioProtocol;

TransferWorker::TransferWorker(WorkerLink *link, quint64 attempt, const QString &modelCode)
    : m_link(link), m_attempt(attempt), m_reading(true), m_modelCode(modelCode)
{}

TransferWorker::TransferWorker(WorkerLink *link, quint64 attempt, const RadioData &data)
    : m_link(link), m_attempt(attempt), m_reading(false), m_data(data)
{}

TransferWorker::~TransferWorker()
{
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
        m_signaled = true;
    }
    m_signal.notify_one();
}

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
    m_signaled = false;
    m_parked = false;
    if (m_abandoned)
        throw Abandoned{};
}

void TransferWorker::pause(int ms)
{
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_signal.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_abandoned; }))
        throw Abandoned{};
}

void TransferWorker::run()
{
    bool completed = false;
    try {
        if (m_reading)
            m_link->reportOkEnabled(m_attempt, false);
        m_link->transferStarting();
        completed = m_reading ? runRead() : runWrite();
    } catch (const Abandoned &) {
        return; // given up: nothing more is touched
    } catch (...) {
        completed = false;
    }
    m_link->reportDone(m_attempt, completed);
}

void TransferWorker::request(const QByteArray &bytes, int expected, bool startAnswerTimer)
{
    {
        // A wake kept from before this request (a repeated acknowledge) is no
        // answer to it: the next park waits for this request's own answer.
        const std::lock_guard<std::mutex> lock(m_lock);
        if (m_abandoned)
            throw Abandoned{};
        m_signaled = false;
    }
    m_link->sendRequest(m_attempt, bytes, expected, startAnswerTimer);
}

quint8 TransferWorker::answerByte(int index)
{
    return m_link->answerByte(index);
}

void TransferWorker::advanceProgress()
{
    m_progress = std::min(m_progress + 1, m_progressMaximum);
    m_link->reportProgress(m_attempt, m_progress, m_progressMaximum);
}

bool TransferWorker::exchangeAck()
{
    request(QByteArray(1, char(Ack)), 1, false);
    park();
    return answerByte(0) == Ack;
}

bool TransferWorker::readBlock(int address, Block *block)
{
    for (int half = address; half <= address + 8; half += 8) {
        const char frame[] = {char(ReadCommand), char(half >> 8 & 0xFF), char(half & 0xFF), 8};
        request(QByteArray(frame, 4), 12, true);
        park();
        if (m_link->lineErrorSeen())
            return false;
        for (int i = 0; i < 8; ++i)
            (*block)[size_t(half - address + i)] = answerByte(4 + i);
        if (!exchangeAck())
            return false;
    }
    m_link->blockMoved(false, address, *block);
    advanceProgress();
    return true;
}

bool TransferWorker::writeBlock(int address, const Block &block, quint8 command)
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
        // The radio's time to store what it was sent, counted from its answer.
        pause(m_link->timing().take(SessionTiming::Wait::AfterWrittenBlock));
        if (m_link->lineErrorSeen())
            return false;
    }
    m_link->blockMoved(true, address, block);
    advanceProgress();
    return true;
}

void TransferWorker::sendEnd()
{
    // Wait until the end byte has left the port's output buffer, 5 s at the most.
    m_link->expectOutputDrain();
    request(QByteArray(1, char(EndCommand)), 1, false);
    std::unique_lock<std::mutex> lock(m_lock);
    const int checkMs = m_link->timing().ms(SessionTiming::Deadline::EndDrainCheck);
    for (int check = 0; check < 100; ++check) {
        if (m_signal.wait_for(lock, std::chrono::milliseconds(checkMs),
                              [this] { return m_abandoned || m_link->outputDrained(); }))
            break;
    }
    if (m_abandoned)
        throw Abandoned{};
}

bool TransferWorker::runRead()
{
    if (!exchangeAck())
        return false;
    const RadioModel *model = ModelCatalogue::findByCode(m_modelCode);
    if (!model)
        return false;
    // The radio's data start from an empty document of its model.
    m_data = RadioData(*model, model->defaultBand());
    const int channels = model->channelCount();
    m_progressMaximum = channels + 6;
    m_progress = 0;
    m_link->reportProgress(m_attempt, 0, m_progressMaximum);

    Block block;
    if (!readBlock(0x000, &block))
        return false;
    for (int i = 1; i <= channels; ++i) {
        if (!readBlock(0x10 * i, &block))
            return false;
        if (const std::optional<Channel> channel = MemoryCodec::decodeChannel(block))
            m_data.setChannel(i, *channel);
    }
    int address = 0x10 * (channels + model->gapBlocks() + 1);
    QString texts[2];
    for (QString &text : texts) {
        for (int part = 0; part < 2; ++part) {
            if (!readBlock(address, &block))
                return false;
            text += MemoryCodec::decodeMessagePart(block);
            address += 0x10;
        }
    }
    EmbeddedMessages messages;
    messages.setMessageA(texts[0]);
    messages.setMessageB(texts[1]);
    m_data.setMessages(messages);
    RadioSettings settings;
    if (!readBlock(address, &block))
        return false;
    MemoryCodec::decodeBasicSettings(block, &settings);
    address += 0x10;
    if (!readBlock(address, &block))
        return false;
    QString modelCode;
    const quint8 band = MemoryCodec::decodeIdentity(block, &modelCode);
    m_data.setModelCode(modelCode);
    m_data.setBand(BandTable::labelOf(band));
    if (!readBlock(ExtendedSettingsAddress, &block))
        return false;
    MemoryCodec::decodeExtendedSettings(block, &settings);
    m_data.setSettings(settings);
    sendEnd();
    m_link->reportProgress(m_attempt, m_progressMaximum, m_progressMaximum);
    return true;
}

bool TransferWorker::runWrite()
{
    if (!exchangeAck())
        return false;
    const RadioModel &model = m_data.model();
    const int channels = model.channelCount();
    m_progressMaximum = channels <= 16 ? channels + 6 : channels + 10;
    m_progress = 0;
    m_link->reportProgress(m_attempt, 0, m_progressMaximum);

    Block block;
    MemoryCodec::fillBlank(block);
    if (!writeBlock(0x000, block, WriteCommand))
        return false;
    QString used, scanned;
    for (int i = 1; i <= channels; ++i) {
        const Channel channel = m_data.channel(i);
        if (!channel.isUsed()) {
            MemoryCodec::fillBlank(block);
            used += u'0';
            scanned += u'0';
        } else {
            if (!MemoryCodec::encodeChannel(block, channel))
                return false;
            used += u'1';
            scanned += channel.scanAdd() ? u'0' : u'1';
        }
        if (!writeBlock(0x10 * i, block, WriteCommand))
            return false;
    }
    int address = 0x10 * (channels + model.gapBlocks() + 1);
    const EmbeddedMessages messages = m_data.messages();
    for (const QString &message : {messages.messageA(), messages.messageB()}) {
        for (int part = 0; part < 2; ++part) {
            MemoryCodec::encodeMessagePart(block, message.mid(16 * part, 16));
            if (!writeBlock(address, block, WriteCommand))
                return false;
            address += 0x10;
        }
    }
    MemoryCodec::encodeBasicSettings(block, m_data.settings());
    if (!writeBlock(address, block, WriteCommand))
        return false;
    address += 0x10;
    MemoryCodec::encodeIdentity(block, BandTable::codeOf(m_data.band()), m_data.modelCode());
    if (!writeBlock(address, block, WriteCommand))
        return false;
    MemoryCodec::encodeExtendedSettings(block, m_data.settings());
    if (!writeBlock(ExtendedSettingsAddress, block, WriteSettingsCommand))
        return false;
    if (channels > 16) {
        int bitmap = BitmapAddress;
        for (const QString &flags : {used, scanned}) {
            for (int part = 0; part < 2; ++part) {
                MemoryCodec::encodeFlagBitmap(block, flags.mid(128 * part, 128));
                if (!writeBlock(bitmap, block, WriteCommand))
                    return false;
                bitmap += 0x10;
            }
        }
    }
    sendEnd();
    m_link->reportProgress(m_attempt, m_progressMaximum, m_progressMaximum);
    return true;
}
