#pragma once

#include "core/fleet/CloneStation.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QStringList>

// What a station says on the command line. On a terminal: a live line per
// port (waiting, writing n %, done, failed) and the counters, redrawn in
// place, with each radio's result above them. In a pipe: one line per event
// and no progress. With --json, one JSON object per event on standard output.
class StationConsole : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        bool terminal = false; // standard error is a terminal
        bool quiet = false;    // failures only
        bool json = false;     // events on standard output
        bool continuous = false;
    };

    StationConsole(CloneStation &station, const Options &options, QObject *parent = nullptr);
    ~StationConsole() override;

    // The version of the JSON objects --json prints.
    static constexpr int JsonFormat = 2;
    // A result as a JSON event names it: "completed", "already_holds_plan" ...
    static QString eventName(RadioOutcome::Result result);
    // The line a radio's end is told in: "ttyUSB0: model 5520 completed and verified in 2.9 s".
    static QString radioLine(const StationLog::Record &record);
    // Says again every port that cannot be opened (every 30 s).
    void repeatUnavailable();
    // Clears the live lines, before the last words.
    void close();

private:
    void portChanged(const CloneStation::PortStatus &status);
    void radioFinished(const StationLog::Record &record);
    void logFailed(const QString &path, const QString &why);
    void logWritten();
    void event(const QString &port, const QString &name, QJsonObject fields = {});
    // A line that stays: above the live lines on a terminal.
    void say(const QString &text, bool failure);
    QString liveText(const CloneStation::PortStatus &status) const;
    void redraw();

    CloneStation &m_station;
    Options m_options;
    QStringList m_order;
    QHash<QString, CloneStation::PortStatus> m_statuses;
    QHash<QString, QString> m_unavailableSaid;
    int m_drawn = 0;
};
