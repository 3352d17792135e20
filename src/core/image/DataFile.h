#pragma once

#include "core/image/RadioData.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

class RadioModel;

// Data files (*.dat): a header record followed by the blocks of the radio's
// memory image: channels, blank gap records, extended settings, the four
// message parts, basic settings and identity; 62 records for both models.
namespace DataFile {

constexpr int RecordSize = 16;
// The largest layout is a few kilobytes; a larger file is no data file.
constexpr qint64 MaxFileSize = 64 * 1024;

// Records of a data file for a model.
int recordCount(const RadioModel &model);
// Where in the radio's memory the block of a record (1 and up) lives; -1
// for the blank records of the gap. The file keeps the memory from the
// first channel to the identity in place, except that the extended settings
// take the gap's last record and the channel flags follow the identity.
int recordAddress(const RadioModel &model, int record);

// The bytes of a data file holding the data, saved at the given time. False
// with the reason when a channel cannot be encoded.
bool encode(const RadioData &data, const QDateTime &saved, QByteArray *bytes,
            QString *error = nullptr);

struct Loaded
{
    enum class Status
    {
        Loaded,
        ModelUnknown, // the header names a model code that is not in the catalogue
        NotDataFile,  // too short, too large, unreadable or not a regular file
    };
    // Why a file is no data file, for windows that say it in their language.
    enum class Problem
    {
        None,
        NoModelHeader, // it does not start with "P" and a model code
        WrongSize,     // size bytes where expectedSize were expected
        TooLarge,      // larger than any data file
        Unreadable,    // not read: error holds the system's reason
    };
    Status status = Status::NotDataFile;
    RadioData data;
    QString savedAt; // the header's date, "yyyy-MM-dd HH:mm"
    QString error;   // the same, in English, for the command line
    Problem problem = Problem::Unreadable;
    qsizetype size = 0;
    qsizetype expectedSize = 0;
};

// Decodes a data file's bytes: the model from the header, the band from the
// identity record; function settings as stored, without a range check.
Loaded decode(const QByteArray &bytes);

// Writes a data file, dated now unless another save time is given; the old
// file is replaced only once every record was written.
bool save(const QString &path, const RadioData &data, QString *error = nullptr,
          const QDateTime &saved = QDateTime());
// Reads a data file; nothing else than a regular file of a data file's size is read.
Loaded load(const QString &path);

} // namespace DataFile
