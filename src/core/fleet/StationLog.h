#pragma once

#include "core/fleet/RadioJob.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The log of a station: one CSV row per radio it took, so that a dealer can
// show which radio got which plan, and when. A log file is appended to; the
// header is written when the file is new.
namespace StationLog {

struct Record
{
    QDateTime time;
    QString port;
    QString modelCode;
    RadioJob::Result result = RadioJob::Result::NoAnswer;
    QString reason;
    bool verified = false;
    double seconds = 0.0;
};

// "Time,Port,Model,Result,Verified,Seconds,Plan"
QString header();
// One row, the plan given as planLabel() made it; no line end.
QString row(const Record &record, const QString &plan);
// The plan as the log names it: its file name and a checksum of the data
// file's 992 bytes with the save date left out, so the same plan saved again
// keeps its checksum: "hotel.dat (sha256 1a2b3c4d5e6f7a8b)".
QString planLabel(const QString &fileName, const RadioData &plan);
// The rows a log file holds so far would be kept; false with the reason when
// the file cannot be written there.
bool canAppend(const QString &path, QString *error);
// Appends rows (each without line end), the header first when the file is
// new or empty. The whole file is written anew the safe way, so that a full
// disk leaves the log as it was.
bool append(const QString &path, const QList<Record> &records, const QString &plan, QString *error);

} // namespace StationLog
