#pragma once

#include "core/fleet/RadioOutcome.h"
#include "core/image/MemoryCodec.h"
#include "core/image/RadioData.h"
#include "core/link/Clock.h"

#include <QMap>
#include <QObject>

#include <functional>
#include <memory>

class PortAdapter;
class SerialSession;
enum class SessionOutcome;

// One radio programmed without anyone at the keyboard, on a port that is
// open already: when asked, what the radio holds is read first (to keep its
// messages, or a copy of it); then the plan is written and, when asked, read
// back and compared block by block. Questions are answered as nobody is there
// to: a failure is not retried, another model of the same size is written
// only when forced. A session that does not complete leaves the radio with
// the end byte. Everything runs as steps of the event loop on the job's
// clock, so many jobs share one thread at the pace of one.
class RadioJob : public QObject
{
    Q_OBJECT

public:
    enum class Stage
    {
        Copying, // reading what the radio held
        Writing,
        Verifying,
    };
    struct Options
    {
        bool verify = false;
        bool force = false;
        // Read the radio first and write the plan with its own messages A and B.
        bool keepMessages = false;
        double waitScale = 1.0;  // the session's waits: 1 the radio's pace
        int timeoutSeconds = 10; // without progress, the radio is given up
    };
    // Keeps what the radio held before it is written; false, with why, when it
    // cannot be kept (then nothing is written). The name of the copy comes back.
    using CopyKeeper = std::function<bool(const RadioData &held, QString *name, QString *why)>;

    RadioJob(PortAdapter *port, const RadioData &plan, const Options &options, Clock &clock,
             QObject *parent = nullptr);
    ~RadioJob() override;

    void setCopyKeeper(CopyKeeper keeper) { m_keepCopy = std::move(keeper); }
    void start();
    // Ends the job at once: the radio hears the end byte; finished() follows.
    void stop();
    bool isRunning() const { return m_running; }

    // What this radio was given: the plan, with its own messages when they were kept.
    const RadioData &planWritten() const { return m_plan; }
    // The name of the copy kept of what the radio held; empty when none was.
    QString copyName() const { return m_copyName; }
    // The blocks written, by address, for verifying and for telling the radio again.
    QMap<int, Block> blocksWritten() const { return m_written; }

signals:
    void progress(RadioJob::Stage stage, int percent);
    void finished(const RadioOutcome &outcome);

private:
    void runStage(Stage stage);
    void stageEnded(SessionOutcome outcome);
    void copied();
    void verified();
    void finish(RadioOutcome::Result result, RadioOutcome::Reason reason,
                const QStringList &arguments = {});
    RadioOutcome::Reason reasonOf(SessionOutcome outcome) const;

    PortAdapter *m_port;
    RadioData m_plan;
    Options m_options;
    Clock &m_clock;
    CopyKeeper m_keepCopy;
    Stage m_stage = Stage::Writing;
    std::unique_ptr<SerialSession> m_session;
    std::unique_ptr<SerialSession> m_endedSession;
    ClockTimer m_watchdog;
    qint64 m_startedAt = 0;
    int m_maximum = 0;
    bool m_running = false;
    bool m_writeBegan = false;
    QString m_modelCode;
    QString m_copyName;
    QMap<int, Block> m_written;
    RadioOutcome m_outcome;
};
