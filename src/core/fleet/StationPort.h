#pragma once

#include "core/fleet/CloneStation.h"
#include "core/link/RadioProbe.h"

#include <QObject>

#include <memory>

// One cable of a station: opens its port and holds it, asks it for a radio,
// decides whether a radio that answers is taken, written or left alone, and
// tells the station how each radio ended.
class StationPort : public QObject
{
    Q_OBJECT

public:
    StationPort(CloneStation &station, const CloneStation::Port &port, RadioLinks &links);
    ~StationPort() override;

    void start();
    void stop();
    // Stops once the radio under way is done; at once when there is none.
    void stopAfterRadio();
    bool isRunning() const { return m_running; }
    CloneStation::PortStatus status() const { return m_status; }
    CloneStation::PortMemory memory() const { return m_memory; }
    void setMemory(const CloneStation::PortMemory &memory) { m_memory = memory; }
    // The log takes rows again: a port that waited for it asks for a radio.
    void logWritten();

signals:
    void statusChanged(const CloneStation::PortStatus &status);
    void stopped();

private:
    enum class Phase
    {
        Idle,
        Waiting, // for a radio
        Leaving, // waiting for the last radio to go
    };

    void openPort();
    void portLost(const QString &reason);
    void scheduleProbe();
    void probe();
    void probed(const RadioProbe::Result &result);
    void radioAnswered(const RadioProbe::Result &result);
    // Whether an answer to an ask while the last radio is on the cable comes
    // from another radio; blocks not known of the last radio are learnt.
    bool anotherRadio(const RadioProbe::Result &result);
    void waitForRadio();
    void checkWholeRadio();
    void wholeRadioRead(const RadioOutcome &outcome);
    void take();
    void jobProgress(RadioJob::Stage stage, int percent);
    void jobFinished(const RadioOutcome &outcome);
    void record(const RadioOutcome &outcome, const QString &messageB, const QString &backup,
                StationLog::Record record = {});
    // The radio just done stays on the cable: what the port knows it holds.
    void remember(bool succeeded, const QString &modelCode, const QMap<int, Block> &held);
    // Asks on until the radio remembered has gone, or another is in its place.
    void waitForLeaving();
    void setActivity(CloneStation::Activity activity, int percent = 0);
    void finishStopping();
    // The plan's blocks that tell a radio holding it from a blank one, at
    // most a few, so that a probe that reads them stays within a second.
    QList<int> arrivalBlocks() const;
    // The next few of the blocks a radio on the cable is compared by, in
    // turn, so that every block is asked within a few seconds.
    QList<int> nextLeavingBlocks();
    // Whether blocks read hold what the plan would write there.
    bool holdsPlan(const QMap<int, Block> &blocks) const;
    // Whether the plan's block at the address is the same in every radio
    // that holds the plan: not the filler, nor messages the radios keep or are stamped with.
    bool tellsOfPlan(int address) const;

    CloneStation &m_station;
    RadioLinks &m_links;
    CloneStation::PortStatus m_status;
    CloneStation::PortMemory m_memory;
    std::unique_ptr<PortAdapter> m_port;
    std::unique_ptr<RadioProbe> m_probe;
    std::unique_ptr<RadioJob> m_job;
    std::unique_ptr<RadioJob> m_endedJob;
    QMap<int, Block> m_planBlocks;
    QList<int> m_arrivalBlocks;
    // Every address a radio is told apart by: what a write stores but block 0.
    QList<int> m_watchedBlocks;
    qsizetype m_watchCursor = 0;
    ClockTimer m_probeTimer;
    ClockTimer m_reopenTimer;
    Phase m_phase = Phase::Idle;
    qint64 m_probeStartedAt = -1;
    int m_misses = 0;
    // Asks in a row that a radio answered and did not finish (lifted, a bad line).
    int m_unfinishedAsks = 0;
    bool m_running = false;
    bool m_stopping = false;
    bool m_finishing = false;
    QDateTime m_takenAt;
    QString m_messageB;
    int m_number = -1;         // the stamp number the radio being written was given
    bool m_numberKept = false; // the radio came stamped with it, and keeps it
};
