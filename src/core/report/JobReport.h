#pragma once

#include "core/fleet/StationLog.h"
#include "core/image/RadioData.h"
#include "core/report/ReportTables.h"

#include <QHash>
#include <QList>
#include <QString>

class IniFile;

// The record a dealer hands over with a fleet: a station log printed through
// the channel report's engine. Each day's radios of one plan make a section
// that starts a page: the plan (name, checksum, model, its channels in short),
// the radios in the order they were taken, and the totals.
namespace JobReport {

struct Input
{
    QString logName; // the log's file name, for the page header
    QList<StationLog::Row> rows;
    // The plans the log names, found by their checksum; a plan not here is
    // printed without its channels, and the report says so.
    QHash<QString, RadioData> plans;
    QStringList planPaths; // the files the plans beside the log were read from
};

// Reads a station log and the plans it names beside it (a plan file whose
// checksum is not the one logged is not taken); false with the line that is
// wrong when the file is no station log.
bool read(const QString &logPath, Input *input, QString *error,
          StationLog::ParseProblem *problem = nullptr);

// The tables to print, in the language file's words (the Clone Station
// window's), with built-in English where a key is missing.
ReportTables build(const Input &input, const IniFile &languageFile);

} // namespace JobReport
