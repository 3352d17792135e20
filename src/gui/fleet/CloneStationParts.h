#pragma once

#include <QLatin1String>
#include <QString>

// What the Clone Station window's files share: the log table's columns, the
// window's sentences by their place in the language file's list StationText,
// and where its settings are kept in Preferences.ini.
namespace CloneStationParts {

enum LogColumn
{
    TimeColumn,
    PortColumn,
    BenchColumn,
    ModelColumn,
    ResultColumn,
    ReasonColumn,
    VerifiedColumn,
    SecondsColumn,
    MessageBColumn,
    BackupColumn,
    LogColumnCount,
};

// The window's own sentences, by their place in the list StationText.
enum Sentence
{
    CloseWhileWriting,
    EmptyPlan,
    LogRefused,
    LogFailed,
    BenchPlaceholder,
    AddPortPrompt,
    NoDevice,
    LogLine,
    StampRefused,
    PortAdded,
    WriteAgain,
    JobReportRefused,
    LogNotHeader,
    LogNotRow,
    LogOpenQuote,
    LogTooLarge,
    SameCable,
    NoRadioPort,
    StopNowQuestion,
    PlanNotAtHand,
    LogIsThePlan,
    LogNotRegular,
    LogIsDataFile,
    LogOtherFirstLine,
    LogReadOnly,
    NextFree,
    RecordsFailed,
    RecordsRefused,
};

inline QString preferenceKey(const char *name, const QString &port = QString())
{
    return QStringLiteral("Station/") + QLatin1String(name) +
           (port.isEmpty() ? QString() : QStringLiteral(".") + port);
}

} // namespace CloneStationParts
