#include "core/image/DataFile.h"

#include "core/files/FileAccess.h"
#include "core/image/MemoryCodec.h"
#include "core/image/MemoryMap.h"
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

int DataFile::recordAddress(const RadioModel &model, int record)
{
    const int address = MemoryMap::BlockSize * record;
    const int messages = MemoryMap::messageAddress(model, 0);
    const int identity = MemoryMap::identityAddress(model);
    if (record >= 1 && record <= model.channelCount())
        return address;
    if (address == messages - MemoryMap::BlockSize)
        return MemoryMap::ExtendedSettingsAddress;
    if (address >= messages && address <= identity)
        return address;
    if (address > identity)
        return MemoryMap::FlagBitmapAddress + address - identity - MemoryMap::BlockSize;
    return -1;
}

bool DataFile::encode(const RadioData &data, const QDateTime &saved, QByteArray *bytes,
                      QString *error)
{
    const RadioModel &model = data.model();
    QMap<int, Block> blocks;
    if (!MemoryMap::blocksOf(data, &blocks, error))
        return false;
    const BandEdges band = data.bandEdges();
    QByteArray out;
    Block block;
    MemoryCodec::encodeHeader(block, QStringLiteral("P") + data.modelCode(),
                              threeDigits(band.low) + threeDigits(band.high),
                              saved.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    append(&out, block);
    Block blank;
    MemoryCodec::fillBlank(blank);
    // The gap between the channels and the messages is written blank.
    for (int record = 1; record < recordCount(model); ++record)
        append(&out, blocks.value(recordAddress(model, record), blank));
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

    QMap<int, Block> blocks;
    for (int record = 1; record < records; ++record) {
        if (const int address = recordAddress(*model, record); address >= 0)
            blocks.insert(address, recordAt(bytes, record));
    }
    // The identity record's band wins over the header's digits.
    const RadioData data = MemoryMap::dataFrom(*model, blocks);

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
