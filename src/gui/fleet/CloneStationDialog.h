#pragma once

#include "core/fleet/CloneStation.h"
#include "core/fleet/StationLog.h"
#include "core/link/SerialPorts.h"

#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QHash>

#include <memory>

class AppConfig;
class LocalizedTexts;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

// Clone Station: the open document goes into radio after radio on the ports
// ticked, as veltrax-cli station does. Each port shows its state in large
// letters, green for a radio done and red for one that failed (with the
// system bell), so that a dealer across the room sees it; the counters and
// the log of this run follow, and Save Log keeps the log as CSV.
class CloneStationDialog : public QDialog
{
    Q_OBJECT

public:
    CloneStationDialog(const RadioData &plan, const QString &planName,
                       const QList<SerialPorts::Port> &ports, const AppConfig *config,
                       QWidget *parent = nullptr);
    ~CloneStationDialog() override;

    bool isRunning() const;
    // Writes this run's log as CSV; false after telling the reason.
    bool saveLog(const QString &path);
    QString logText() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void start();
    void stop();
    void chooseLogFile();
    void showPortState(const QString &port, CloneStation::PortState state, int percent,
                       const QString &detail);
    void addRecord(const StationLog::Record &record);
    void stationFinished();
    void updateCounters();
    void updateButtons();

    RadioData m_plan;
    QString m_planLabel;
    const AppConfig *m_config = nullptr;
    std::unique_ptr<CloneStation> m_station;
    QList<StationLog::Record> m_records;
    QElapsedTimer m_running;

    QList<QCheckBox *> m_portChecks;
    QCheckBox *m_verifyCheck = nullptr;
    QCheckBox *m_forceCheck = nullptr;
    QPushButton *m_startButton = nullptr;
    QPushButton *m_stopButton = nullptr;
    QPushButton *m_saveLogButton = nullptr;
    QLabel *m_counters = nullptr;
    QVBoxLayout *m_stateLayout = nullptr;
    QHash<QString, QLabel *> m_stateLabels;
    QHash<QString, QString> m_lastResults; // the last radio's result on each port
    QHash<QString, QString> m_lastFailure; // the last failure on each port, in the window's words
    QTableWidget *m_logTable = nullptr;
    LocalizedTexts *m_stateTexts = nullptr;
    LocalizedTexts *m_resultTexts = nullptr; // by RadioJob::Result
    LocalizedTexts *m_verifiedTexts = nullptr;
    LocalizedTexts *m_counterText = nullptr;
    LocalizedTexts *m_logFilter = nullptr;
};
