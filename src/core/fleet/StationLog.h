#pragma once

#include "core/fleet/RadioOutcome.h"
#include "core/image/RadioData.h"
#include "core/records/RecordStore.h"

#include <QDateTime>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The log of a station: one CSV row per radio it took, so that a dealer can
// show which radio got which plan, and when. The first line names the columns;
// a file whose first line is another is not a station log.
namespace StationLog {

struct Record
{
    QDateTime time; // when the radio was taken, local time with its offset
    QString port;
    QString bench; // the port's bench name; empty when it has none
    QString modelCode;
    RadioOutcome outcome;
    QString messageB; // the stamp given to the radio; empty when none was
    QString backup;   // the copy kept of what the radio held; empty when none was
    // For the inventory: what the radio was given (when any of it was
    // written) and what it held when it was read first.
    std::optional<RadioData> written;
    std::optional<RadioData> held;
};

// "Time,Port,Model,Result,Reason,Verified,Seconds,Plan,Plan checksum,Bench,Message B,Backup"
QString header();
QStringList columns();
// One row; no line end.
QString row(const Record &record, const QString &planName, const QString &planChecksum);
// "2026-12-13T04:00:25+01:00"
QString timeText(const QDateTime &time);
// A CSV field of free text as the log writes it: a text a spreadsheet would
// run as a formula gets a leading apostrophe; quoted where it needs to be.
QString csvField(const QString &text);
// The log's row of an inventory's row, as the station wrote it.
QString rowOf(const RecordStore::Entry &entry);
// A log of inventory rows, header first, as a job report reads one.
QByteArray logOf(const QList<RecordStore::Entry> &entries);
// The inventory's row of a radio, as the log's row says it, with the images.
RecordStore::Entry inventoryEntry(const Record &record, const QString &planName,
                                  const QString &planChecksum, const QString &job);
// The time's offset from UTC: "+01:00", "-05:30".
QString offsetText(const QDateTime &time);
// The plan as the log names it: its file name, "untitled" without one.
QString planName(const QString &fileName);
// A checksum of the plan's data file with the save date left out, so that
// the same plan saved again keeps it: the first 16 hex digits of its SHA-256.
QString planChecksum(const RadioData &plan);
// "hotel.dat (sha256 1a2b3c4d5e6f7a8b)", as windows and the command line name a plan.
QString planLabel(const QString &fileName, const RadioData &plan);

// A station log read back: the rows as the columns name them.
struct Row
{
    int line = 0; // where it stands in the log, from 1
    QDateTime time;
    QString port;
    QString model;
    QString result;
    QString reason;
    bool verified = false;
    double seconds = 0.0;
    QString plan;
    QString checksum;
    QString bench;
    QString messageB;
    QString backup;
};
// What is wrong with a file read as a station log, for windows that say it
// in their language.
struct ParseProblem
{
    enum class Kind
    {
        None,
        Header,    // line 1 is not this log's header
        Row,       // a line is not one of its rows
        OpenQuote, // the file ends inside a quoted field
        TooLarge,  // larger than any log a bench writes
        Unreadable,
    };
    Kind kind = Kind::None;
    int line = 0;
    QString text; // the line as it is
};
// Reads a station log row by row from a device, holding one row at a
// time: a log of a million rows takes the memory of one. Every value must be
// one this program writes: a Result, Verified yes or no, Seconds a length of
// time, a Time with its offset from UTC.
class Reader
{
public:
    explicit Reader(QIODevice *device);
    // The next row; false at the end, or when the file is no station log
    // (then failed() says so, with the line that is wrong).
    bool next(Row *row);
    bool failed() const { return m_problem.kind != ParseProblem::Kind::None; }
    QString error() const { return m_error; }
    ParseProblem problem() const { return m_problem; }

private:
    bool readRecord(QString *text, int *line);
    bool fail(ParseProblem::Kind kind, int line, const QString &text, const QString &said);

    QIODevice *m_device;
    int m_line = 0;
    bool m_headerRead = false;
    bool m_openQuote = false;
    bool m_done = false;
    QString m_error;
    ParseProblem m_problem;
};

// Reads a station log's bytes; false with the line that is wrong (in
// English, and as a problem) when they are not one.
bool parse(const QByteArray &bytes, QList<Row> *rows, QString *error,
           ParseProblem *problem = nullptr);

} // namespace StationLog

// A station log on disk, appended to one whole row at a time: each row is
// written with one append under an advisory lock and synced before the next
// radio is taken, so that two stations may share a file and a crash loses
// nothing already said. A row that cannot be written is kept and written
// first the next time; until then the station takes no radio.
class StationLogFile
{
public:
    explicit StationLogFile(const QString &path);

    QString path() const { return m_path; }

    // Opens the log before any radio is touched: an existing file must be a
    // station log (its first line this header), a new or empty one gets the
    // header, written and synced. Refused, with why: the plan itself, any
    // data file, a file of another first line (named in firstLine), a file
    // that may not be written, a folder that takes no file.
    bool open(const QString &planPath, QString *error, QString *firstLine = nullptr);
    // Why open() refused, for windows that say it in their own language;
    // System when only the system's reason (open()'s error) tells.
    enum class Refusal
    {
        None,
        ThePlan,
        NotRegular,
        DataFile,
        OtherFirstLine,
        ReadOnly,
        System,
    };
    Refusal refusal() const { return m_refusal; }

    // Appends the row (and the rows kept before it); false with the system's
    // reason when it cannot, and the row is kept.
    bool append(const QString &row, QString *error);
    // Writes the rows kept; true when none are left.
    bool flush(QString *error);
    QStringList keptRows() const { return m_kept; }

    // Whether a file is a data file of this program (its header names a model).
    static bool isDataFile(const QString &path);
    // What a file is that nothing but this program's own saving may replace.
    enum class Record
    {
        None,
        DataFile,
        StationLog,
    };
    static Record recordAt(const QString &path);
    // The first free "name-2.log.csv", "name-3.log.csv" ... beside a log path.
    static QString numberedPath(const QString &path);

private:
    bool appendBytes(const QByteArray &bytes, QString *error);

    QString m_path;
    QStringList m_kept;
    Refusal m_refusal = Refusal::None;
};
