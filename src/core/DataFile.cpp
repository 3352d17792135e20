/*
 * Turns the shared document state and a channel table into a run of 16-byte records, and reads
 * such a run back. Encode and Decode each walk the record order by hand, so a change of layout has
 * to be made in both and in RecordCount. SaveDataFile and LoadDataFile wrap them with the file
 * access and clear Modified only after the whole operation has succeeded.
 */
#include "core/DataFile.h"

#include "core/FileAccess.h"
#include "core/Program.h"
#include "core/SharedState.h"
#include "core/Catalogue.h"
#include "core/ChannelTable.h"
#include "core/MemoryCodec.h"
#include "core/BandTable.h"
#include "core/ModelCatalogue.h"
#include "core/EmbeddedMessages.h"
#include "core/RadioSettings.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>

namespace {

void append(QByteArray *bytes, const Block &block)
{
    bytes->append(reinterpret_cast<const char *>(block.data()), qsizetype(block.size()));
}

// Record 2, for example, covers bytes 32 to 47. The block starts as 0xFF throughout, so positions
// past the end of the input read as 0xFF.
Block recordAt(const QByteArray &bytes, int record)
{
    Block block;
    block.fill(0xFF);
    const qsizetype offset = qsizetype(record) * DataFile::RecordSize;
    for (int i = 0; i < DataFile::RecordSize && offset + i < bytes.size(); ++i)
        block[size_t(i)] = quint8(bytes[offset + i]);
    return block;
}

// Pads with zeros after rounding: 87.5 becomes "088". The value must round to less than 1000,
// because Decode cuts the joined pair into three characters each.
QString threeDigits(double value)
{
    return QStringLiteral("%1").arg(qRound(value), 3, 10, QLatin1Char('0'));
}

QString notDataFile(qsizetype size, int expected)
{
    return QStringLiteral("The file is not a data file of this program: %1 bytes, %2 expected.")
        .arg(size)
        .arg(expected);
}

} // namespace

// One header, the channels, GapBlocks - 1 blanks, then seven records: extended settings, four
// message parts, basic settings and identity. Models with more than 16 channels add four flag
// bitmaps.
int DataFile::RecordCount(const RadioModel &model)
{
    return 1 + model.ChannelCount + model.GapBlocks - 1 + 7 + (model.ChannelCount > 16 ? 4 : 0);
}

// Builds the records in a local array and assigns it last, so a failure leaves the caller's bytes
// alone, though the shared flag texts have been reset by then.
bool DataFile::Encode(const ChannelTable &table, QByteArray *bytes, QString *error)
{
    SharedState &all = All();
    // Flags of an earlier encode must not be left over when the rows below are passed both texts.
    all.UsedFlags.clear();
    all.ScanFlags.clear();
    const RadioModel *model = all.CurrentModel;
    if (!model) {
        if (error)
            *error = QStringLiteral("No model is selected.");
        return false;
    }
    QByteArray out;
    Block block;
    // Decode drops the leading "P" again and splits the band text by position: limits of 136 and
    // 174 are stored as "136174".
    MemoryCodec::EncodeHeader(
        block, QStringLiteral("P") + all.ModelCode,
        threeDigits(all.BandLow) + threeDigits(all.BandHigh),
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    append(&out, block);
    for (int n = 1; n <= model->ChannelCount; ++n) {
        if (!table.EncodeChannelRow(ChannelTable::rowOfChannel(n), &block, &all.UsedFlags,
                                    &all.ScanFlags, error))
            return false;
        append(&out, block);
    }
    MemoryCodec::FillBlank(block);
    for (int i = 0; i < model->GapBlocks - 1; ++i)
        append(&out, block);
    MemoryCodec::EncodeExtendedSettings(block, Fun());
    append(&out, block);
    // Each message fills two records of 16 characters. A short one still gets its second record,
    // since Decode finds everything after it by counting.
    for (const QString &message : {EnMsg().MessageA, EnMsg().MessageB}) {
        MemoryCodec::EncodeMessagePart(block, message.left(16));
        append(&out, block);
        MemoryCodec::EncodeMessagePart(block, message.mid(16, 16));
        append(&out, block);
    }
    MemoryCodec::EncodeBasicSettings(block, Fun());
    append(&out, block);
    MemoryCodec::EncodeIdentity(block, FrqList().CodeOf(all.BandLabel), all.ModelCode);
    append(&out, block);
    if (model->ChannelCount > 16) {
        // 128 flags go to a record, as 16 bytes have 128 bits; the order is two records of used
        // flags, then two of scan flags.
        for (const QString *flags : {&all.UsedFlags, &all.ScanFlags}) {
            MemoryCodec::EncodeFlagBitmap(block, flags->left(128));
            append(&out, block);
            MemoryCodec::EncodeFlagBitmap(block, flags->mid(128, 128));
            append(&out, block);
        }
    }
    *bytes = out;
    return true;
}

// Both size checks and the model lookup come before the first write to the shared state or the
// table. Surplus bytes are ignored, and the flag bitmaps count towards the required size but are
// not read.
DataFile::LoadResult DataFile::Decode(const QByteArray &bytes, ChannelTable &table, QString *error)
{
    if (bytes.size() < RecordSize) {
        // The model is not known yet, so the message names the common size: 62 records of 16
        // bytes, 992 bytes.
        if (error)
            *error = notDataFile(bytes.size(), RecordSize * 62);
        return LoadResult::NotDataFile;
    }
    QString modelText, bandText, dateText;
    MemoryCodec::DecodeHeader(recordAt(bytes, 0), &modelText, &bandText, &dateText);
    const RadioModel *model = MacList().FindByCode(modelText.mid(1).trimmed());
    // This result leaves the error text unset; the caller has to word it from the result.
    if (!model)
        return LoadResult::ModelUnknown;
    const int records = RecordCount(*model);
    if (bytes.size() < qsizetype(records) * RecordSize) {
        if (error)
            *error = notDataFile(bytes.size(), records * RecordSize);
        return LoadResult::NotDataFile;
    }

    SharedState &all = All();
    all.FileDate = dateText;
    all.BandLow = bandText.left(3).toDouble();
    all.BandHigh = bandText.mid(3, 3).toDouble();
    SelectModel(model);

    int record = 1;
    table.beginUpdate();
    table.ResetRows(model->ChannelCount);
    // A row whose record DecodeChannel turns down stays as ResetRows left it.
    for (int n = 1; n <= model->ChannelCount; ++n, ++record) {
        MemoryCodec::Channel channel;
        if (MemoryCodec::DecodeChannel(recordAt(bytes, record), &channel))
            table.FillRow(ChannelTable::rowOfChannel(n), channel);
    }
    // The loop left record on the first blank; from here each read moves it on by one, so the
    // order of these statements is the file layout.
    record += model->GapBlocks - 1;
    MemoryCodec::DecodeExtendedSettings(recordAt(bytes, record++), Fun());
    QString parts[4];
    for (QString &part : parts)
        part = MemoryCodec::DecodeMessagePart(recordAt(bytes, record++));
    EnMsg().MessageA = parts[0] + parts[1];
    EnMsg().MessageB = parts[2] + parts[3];
    MemoryCodec::DecodeBasicSettings(recordAt(bytes, record++), Fun());
    // Comes after SelectModel, so the code from the identity record is what this call puts into
    // ModelCode.
    const quint8 bandCode = MemoryCodec::DecodeIdentity(recordAt(bytes, record++), &all.ModelCode);
    SelectBand(FrqList().LabelOf(bandCode));
    table.endUpdate();
    return LoadResult::Loaded;
}

bool SaveDataFile(const QString &path, const ChannelTable &table, QString *error)
{
    QByteArray bytes;
    if (!DataFile::Encode(table, &bytes, error))
        return false;
    QSaveFile file(path);
    // The conditions run in order and stop at the first failure; without a commit, QSaveFile
    // discards what was written and the old file stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    All().Modified = false;
    return true;
}

DataFile::LoadResult LoadDataFile(const QString &path, ChannelTable &table, QString *error)
{
    // The largest layout is a few kilobytes; a larger file, or a FIFO or
    // device given as a data file, is no data file and is not read.
    QByteArray bytes;
    const FileAccess::ReadStatus status =
        FileAccess::readRegularFile(path, 64 * 1024, &bytes, error);
    if (status == FileAccess::ReadStatus::TooLarge) {
        if (error)
            *error = QStringLiteral("The file is not a data file of this program: it is larger "
                                    "than any data file.");
        return DataFile::LoadResult::NotDataFile;
    }
    if (status != FileAccess::ReadStatus::Read)
        return DataFile::LoadResult::NotDataFile;
    const DataFile::LoadResult result = DataFile::Decode(bytes, table, error);
    if (result == DataFile::LoadResult::Loaded)
        All().Modified = false;
    return result;
}
