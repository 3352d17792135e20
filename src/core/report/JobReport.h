#pragma once

#include "core/fleet/StationLog.h"
#include "core/image/RadioData.h"
#include "core/report/ReportTables.h"

#include <QHash>
#include <QList>
#include <QString>

class IniFile;
class QIODevice;

// The record a dealer hands over with a fleet: a station log printed through
// the channel report's engine. Each day's radios of one plan make a section
// that starts a page: the plan (name, checksum, model, band and its channel
// table), then every radio once, by its number (message B) or, unstamped,
// by its port and time, with its last result, and the totals. Attempts
// that failed and radios written again follow in a part for the dealer.
// A log is read row by row and kept in a compact form, so that a log of a
// million rows takes tens of megabytes, not gigabytes.
namespace JobReport {

// One logged radio as the report keeps it: repeated texts are stored once.
struct Entry
{
    qint64 msecs = 0;  // the time taken, since the epoch
    int offset = 0;    // its offset from UTC, in seconds
    int line = 0;      // where it stands in the log
    quint32 bench = 0; // index of the bench name in texts (0: none)
    quint32 port = 0;
    quint32 reason = 0;
    quint32 model = 0;
    RadioOutcome::Result result = RadioOutcome::Result::Failed;
    bool verified = false;
    QString messageB;
};

struct Input
{
    QString logName; // the log's file name
    QString job;     // the customer and order ("Hotel Aurora, order 1182")
    QString dealer;  // who programmed the radios
    // The log's texts that repeat (ports, bench names, reasons, models, plans), each once.
    QStringList texts;
    // The log's rows by day and plan (a group each), each group in time order.
    struct Group
    {
        QDate day;
        quint32 plan = 0; // index in texts
        QString checksum;
        QList<Entry> entries;
    };
    QList<Group> groups;
    qsizetype rowCount = 0;
    // The plans the log names, found by their checksum; a plan not here is
    // printed without its channels.
    QHash<QString, RadioData> plans;
    QStringList planPaths; // the files the plans beside the log were read from
    // Plans the log names that are not beside it ("hotel.dat (sha256 ...)"),
    // and those beside it whose checksum is not the logged one: changed after the job.
    QStringList missingPlans;
    QStringList changedPlans;

    // The checksums the log names.
    QStringList checksums() const;
};

// Reads a station log and the plans it names beside it (a plan file whose
// checksum is not the one logged is not taken, and said changed); false
// with the reason when the file cannot be read, and with the line that is
// wrong when it is no station log. "-" reads standard input.
bool read(const QString &logPath, Input *input, QString *error,
          StationLog::ParseProblem *problem = nullptr);
// The same from a device; plans are looked for in folder (none when empty).
bool read(QIODevice *device, const QString &logName, const QString &folder, Input *input,
          QString *error, StationLog::ParseProblem *problem = nullptr);
// Takes the plan the radios got, when it is one the log names; false otherwise.
bool addPlan(Input *input, const RadioData &plan);

// A logged result word and reason in the language file's words; as logged
// where the text is none this program writes.
QString resultText(const IniFile &languageFile, const QString &logged);
QString reasonText(const IniFile &languageFile, const QString &logged);

// The tables to print, in the language file's words (the Clone Station
// window's), with built-in English where a key is missing.
ReportTables build(const Input &input, const IniFile &languageFile);

// "2026-12-13 09:14:02 +01:00", the one way the report writes a time, and
// "09:14:02 +01:00" under the day's heading.
QString timeText(const QDateTime &time);
QString timeOfDayText(const QDateTime &time);

} // namespace JobReport
