#pragma once

#include "core/fleet/CloneStation.h"
#include "core/link/Clock.h"
#include "core/link/SerialPorts.h"

#include <QDateTime>
#include <QDialog>
#include <QHash>

#include <memory>

class AppConfig;
class LocalizedTexts;
class PortTile;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

// Clone Station: the saved plan goes into radio after radio on the ports
// ticked, as veltrax-cli station does. Each port is a tile that says in large
// letters how its last radio ended (green done, amber done with a warning,
// red failed, until the next radio ends) and what it does now, so that a
// dealer across the room sees it. The port list follows the cables plugged in
// and pulled; a port can be added by its path and named for its place at the
// bench. Every radio's row is appended to the log beside the plan as it ends;
// the counters and the rows of this window follow.
class CloneStationDialog : public QDialog
{
    Q_OBJECT

public:
    CloneStationDialog(const RadioData &plan, const QString &planPath, AppConfig *config,
                       QWidget *parent = nullptr);
    ~CloneStationDialog() override;

    bool isRunning() const;
    // The log file of this window's runs: beside the plan, "<plan name>.log.csv".
    QString logPath() const { return m_logPath; }
    // Copies the log to another file; false after telling the reason.
    bool saveLog(const QString &path);
    PortTile *tile(const QString &port) const { return m_tiles.value(port); }
    // Adds a port by its path (a link under /dev/serial/by-id, a pseudo-terminal);
    // false, after saying why, when there is no such device.
    bool addPort(const QString &path);
    // Takes a port added by its path off the list, for good.
    void removePort(const QString &path);
    // Ticks, bench names and the options into Preferences.ini.
    void rememberSettings();
    void orderTabs();
    // Every tile's texts at this size, in percent; remembered for the grid too.
    void setTilesZoom(int percent);
    int tilesZoom() const { return m_zoom; }
    // Looks at the system's ports again: new cables appear, pulled ones go.
    void refreshPorts();
    void start();
    // Takes no new radio; the radios under way are written to their end.
    void stopAfterRadios();
    // Asks, then ends every session at once; radios being written are partly programmed.
    void stopNow();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    static constexpr int PortWatchMs = 2000;
    static constexpr int RateWatchMs = 10000;

    // Whether the window may close: a radio being written is stopped only when the dealer says so.
    bool mayClose();
    void askForPort();
    void chooseLogFile();
    void showJobReport();
    void showStatus(const CloneStation::PortStatus &status);
    void addRecord(const StationLog::Record &record);
    void logFailed(const QString &path, const QString &why);
    void stationFinished();
    void updateCounters();
    void updateButtons();
    void arrangeTiles();
    void showRemoveMenu();
    QString portProblem(const SerialPorts::Port &port) const;
    // The preference key of a port's cable; empty for a port that names no cable.
    static QString cableKey(const QString &port);
    QStringList rememberedCables() const;
    QString reasonText(const RadioOutcome &outcome) const;
    // The language file's words, made once in the constructor.
    void createTexts();
    QString message(int index) const;
    // Why a file cannot be the log, in the window's language.
    QString logRefusalText(StationLogFile::Refusal refusal, const QString &systemText,
                           const QString &firstLine) const;

    RadioData m_plan;
    QString m_planPath;
    QString m_logPath;
    AppConfig *m_config = nullptr;
    std::unique_ptr<CloneStation> m_station;
    QHash<QString, CloneStation::PortMemory> m_memory;
    QList<StationLog::Record> m_records;
    QStringList m_addedPorts;
    // Cables plugged in and pulled, and the rate, looked at again on the links' clock.
    ClockTimer m_portWatch;
    ClockTimer m_rateWatch;

    QHash<QString, PortTile *> m_tiles;
    QStringList m_order;
    QGridLayout *m_tileGrid = nullptr;
    QWidget *m_tileArea = nullptr;
    QWidget *m_tileScroll = nullptr;
    QLabel *m_noPorts = nullptr;
    QLabel *m_logText = nullptr;
    QCheckBox *m_verifyCheck = nullptr;
    QCheckBox *m_forceCheck = nullptr;
    QCheckBox *m_keepMessagesCheck = nullptr;
    QCheckBox *m_keepCopiesCheck = nullptr;
    QLineEdit *m_stampEdit = nullptr;
    QSpinBox *m_firstNumber = nullptr;
    QPushButton *m_addPortButton = nullptr;
    QPushButton *m_removePortButton = nullptr;
    QPushButton *m_startButton = nullptr;
    QPushButton *m_stopButton = nullptr;
    QPushButton *m_stopNowButton = nullptr;
    QLineEdit *m_jobEdit = nullptr;
    QLineEdit *m_dealerEdit = nullptr;
    QPushButton *m_saveLogButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QPushButton *m_jobReportButton = nullptr;
    QLabel *m_counters = nullptr;
    QTableWidget *m_logTable = nullptr;
    LocalizedTexts *m_activityTexts = nullptr;
    LocalizedTexts *m_resultTexts = nullptr; // by RadioOutcome::Result, for the tiles
    LocalizedTexts *m_resultWords = nullptr; // by RadioOutcome::Result, for the log
    LocalizedTexts *m_reasonTexts = nullptr; // by RadioOutcome::Reason
    LocalizedTexts *m_verifiedTexts = nullptr;
    LocalizedTexts *m_counterText = nullptr;
    LocalizedTexts *m_logFilter = nullptr;
    LocalizedTexts *m_messages = nullptr;
    int m_zoom = 100;
};
