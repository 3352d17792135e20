#pragma once

#include "core/fleet/RadioJob.h"
#include "core/fleet/StationLog.h"
#include "core/image/RadioData.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

class QThread;

// Programs one plan into many radios, each port on its own thread with its
// own session, so that radios on several cables take the time of one.
// Once: every port's radio is written at once, one radio per port.
// Continuous: every port waits for a radio (it answers the handshake), writes
// it, and then waits until that radio has gone (it stops answering twice in a
// row, or the port vanishes) before it takes the next: a radio left on the
// cable is never programmed twice. A failure on one port never touches the
// others; stop() ends every session with the end byte.
class CloneStation : public QObject
{
    Q_OBJECT

public:
    enum class Mode
    {
        Once,
        Continuous,
    };
    enum class PortState
    {
        WaitingForRadio,
        Writing,
        Verifying,
        Done,
        Failed,
        WaitingForRadioToLeave,
        Stopped,
    };
    Q_ENUM(PortState)

    struct Settings
    {
        QStringList ports;
        RadioData plan;
        RadioJob::Options job;
        Mode mode = Mode::Once;
        int count = 0;      // Continuous: radios in all before the station ends; 0 no limit
        int pollMs = 1000;  // Continuous: how often a port is asked for a radio
        int answerMs = 500; // how long a probe waits for the radio's answer

        // The sessions' waits scaled (1 the radio's pace, 0 none for a simulated
        // radio), and the polling with them: once a second at most, an answer
        // awaited for at least a fifth of its real time.
        void setPace(double waitScale);
    };

    explicit CloneStation(const Settings &settings, QObject *parent = nullptr);
    ~CloneStation() override;

    void start();
    // Ends every session cleanly; finished() follows once every port stopped.
    void stop();
    bool isRunning() const { return m_running; }

    int radiosDone() const { return m_done; }
    int radiosFailed() const { return m_failed; }

signals:
    // percent for Writing and Verifying; detail: the model, or a failure's reason.
    void portStateChanged(const QString &port, CloneStation::PortState state, int percent,
                          const QString &detail);
    void radioFinished(const StationLog::Record &record);
    void finished();

private:
    void runPort(const QString &port);
    // A radio may be taken: false once the count is reached or the station stops.
    bool claimRadio();
    void report(const QString &port, PortState state, int percent = 0,
                const QString &detail = QString());
    void recordRadio(const StationLog::Record &record);
    void portEnded();
    // Sleeps up to ms, waking early on stop; false when stopped.
    bool rest(int ms) const;

    Settings m_settings;
    std::vector<QThread *> m_threads;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_claimed{0};
    int m_portsRunning = 0;
    int m_done = 0;
    int m_failed = 0;
    bool m_running = false;
};
