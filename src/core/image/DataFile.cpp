#include "core/image/DataFile.h"

#include "core/files/FileAccess.h"
#include "core/image/MemoryCodec.h"
#include "core/values/ModelCatalogue.h"

namespace {

void append(QByteArray *bytes, const Block &block)
{
    bytes->append(reinterpret_cast<const char *>(block.data()), qsizetype(block.size()));
}

Block recordAt(const QByteArray &bytes, int record)
{
    Block block;
    block.fill(0xFF);
    const qsizetype offset = qsizetype(record) * DataFile::RecordSize;
    for (int i = 0; i < DataFile::RecordSize && offset + i < bytes.size(); ++i)
        block[size_t(i)] = quint8(bytes[offset + i]);
    return block;
}

// A band edge in whole MHz, three digits: "450".
QString threeDigits(Frequency edge)
{
    return QStringLiteral("%1").arg((edge.hz() + 500000) / 1000000, 3, 10, QLatin1Char('0'));
}

QString notDataFile(qsizetype size, int expected)
{
    return QStringLiteral("The file is not a data file of this program: %1 bytes, %2 expected.")
        .arg(size)
        .arg(expected);
}

// A data file starts with "P" and a model code of letters or digits, padded with blanks.
bool namesAModel(const QString &modelText)
{
    const QString code = modelText.mid(1).trimmed();
    if (modelText.size() != 5 || modelText[0] != u'P' || code.isEmpty() ||
        modelText.mid(1, code.size()) != code)
        return false;
    return std::all_of(code.begin(), code.end(),
                       [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); });
}

} // namespace

int DataFile::recordCount(const RadioModel &model)
{
    return 1 + model.channelCount() + model.gapBlocks() - 1 + 7 +
           (model.channelCount() > 16 ? 4 : 0);
}

bool DataFile::encode(const RadioData &data, const QDateTime &saved, QByteArray *bytes,
                      QString *error)
{
    const RadioModel &model = data.model();
    const BandEdges band = data.bandEdges();
    QByteArray out;
    Block block;
    MemoryCodec::encodeHeader(block, QStringLiteral("P") + data.modelCode(),
                              threeDigits(band.low) + threeDigits(band.high),
                              saved.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    append(&out, block);
    // Flags of used and scanned channels, for models with more than 16 channels.
    QString used, scanned;
    for (int n = 1; n <= model.channelCount(); ++n) {
        const Channel channel = data.channel(n);
        if (!channel.isUsed()) {
            MemoryCodec::fillBlank(block);
            used += u'0';
            scanned += u'0';
        } else {
            QString reason;
            if (!MemoryCodec::encodeChannel(block, channel, &reason)) {
                if (error)
                    *error = QStringLiteral("Channel %1: %2").arg(n).arg(reason);
                return false;
            }
            used += u'1';
            scanned += channel.scanAdd() ? u'0' : u'1';
        }
        append(&out, block);
    }
    MemoryCodec::fillBlank(block);
    for (int i = 0; i < model.gapBlocks() - 1; ++i)
        append(&out, block);
    MemoryCodec::encodeExtendedSettings(block, data.settings());
    append(&out, block);
    const EmbeddedMessages messages = data.messages();
    for (const QString &message : {messages.messageA(), messages.messageB()}) {
        MemoryCodec::encodeMessagePart(block, message.left(16));
        append(&out, block);
        MemoryCodec::encodeMessagePart(block, message.mid(16, 16));
        append(&out, block);
    }
    MemoryCodec::encodeBasicSettings(block, data.settings());
    append(&out, block);
    MemoryCodec::encodeIdentity(block, BandTable::codeOf(data.band()), data.modelCode());
    append(&out, block);
    if (model.channelCount() > 16) {
        for (const QString &flags : {used, scanned}) {
            MemoryCodec::encodeFlagBitmap(block, flags.left(128));
            append(&out, block);
            MemoryCodec::encodeFlagBitmap(block, flags.mid(128, 128));
            append(&out, block);
        }
    }
    *bytes = out;
    return true;
}

DataFile::Loaded DataFile::decode(const QByteArray &bytes)
{
    Loaded result;
    // Every model's file has the same number of records.
    const int records = recordCount(ModelCatalogue::defaultModel());
    QString modelText, bandText, dateText;
    MemoryCodec::decodeHeader(recordAt(bytes, 0), &modelText, &bandText, &dateText);
    if (bytes.size() >= 5 && !namesAModel(modelText)) {
        result.error = QStringLiteral("The file is not a data file of this program: it does not "
                                      "start with \"P\" and a model code.");
        result.problem = Loaded::Problem::NoModelHeader;
        return result;
    }
    if (bytes.size() != qsizetype(records) * RecordSize) {
        result.error = notDataFile(bytes.size(), records * RecordSize);
        result.problem = Loaded::Problem::WrongSize;
        result.size = bytes.size();
        result.expectedSize = records * RecordSize;
        return result;
    }
    // A well-formed file of a model this program does not know.
    const RadioModel *model = ModelCatalogue::findByCode(modelText.mid(1).trimmed());
    result.problem = Loaded::Problem::None;
    if (!model || recordCount(*model) != records) {
        result.status = Loaded::Status::ModelUnknown;
        return result;
    }

    RadioData data(*model, QString());
    int record = 1;
    for (int n = 1; n <= model->channelCount(); ++n, ++record) {
        if (const std::optional<Channel> channel =
                MemoryCodec::decodeChannel(recordAt(bytes, record)))
            data.setChannel(n, *channel);
    }
    record += model->gapBlocks() - 1;
    RadioSettings settings;
    MemoryCodec::decodeExtendedSettings(recordAt(bytes, record++), &settings);
    QString parts[4];
    for (QString &part : parts)
        part = MemoryCodec::decodeMessagePart(recordAt(bytes, record++));
    EmbeddedMessages messages;
    messages.setMessageA(parts[0] + parts[1]);
    messages.setMessageB(parts[2] + parts[3]);
    data.setMessages(messages);
    MemoryCodec::decodeBasicSettings(recordAt(bytes, record++), &settings);
    data.setSettings(settings);
    QString modelCode;
    const quint8 bandCode = MemoryCodec::decodeIdentity(recordAt(bytes, record++), &modelCode);
    data.setModelCode(modelCode);
    // The identity record's band wins over the header's digits.
    data.setBand(BandTable::labelOf(bandCode));

    result.status = Loaded::Status::Loaded;
    result.data = data;
    result.savedAt = dateText;
    return result;
}

bool DataFile::save(const QString &path, const RadioData &data, QString *error,
                    const QDateTime &saved)
{
    QByteArray bytes;
    if (!encode(data, saved.isValid() ? saved : QDateTime::currentDateTime(), &bytes, error))
        return false;
    return FileAccess::writeFile(path, bytes, error);
}

DataFile::Loaded DataFile::load(const QString &path)
{
    // A larger file, or a FIFO or device given as a data file, is no data file and is not read.
    QByteArray bytes;
    Loaded result;
    const FileAccess::ReadStatus status =
        FileAccess::readRegularFile(path, MaxFileSize, &bytes, &result.error);
    if (status == FileAccess::ReadStatus::TooLarge) {
        result.error = QStringLiteral(
            "The file is not a data file of this program: it is larger than any data file.");
        result.problem = Loaded::Problem::TooLarge;
        return result;
    }
    if (status != FileAccess::ReadStatus::Read)
        return result;
    return decode(bytes);
}
