#pragma once

#include "core/fleet/RadioOutcome.h"
#include "core/image/MemoryCodec.h"
#include "core/image/RadioData.h"
#include "core/link/Clock.h"
#include "core/link/SessionNotice.h"

#include <QMap>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>

class PortAdapter;
class RadioModel;
class SerialSession;
enum class SessionOutcome;

// One radio read or programmed: the read and write windows, the command
// line's read and write, and each radio of the fleet and the station. When
// asked, what the radio holds is read first (to keep its messages, or a copy
// of it); then the plan is written and, when asked, read back and compared
// block by block. A read job only reads. With an asker a person answers the
// questions (try again after a silence, write a radio of another model or
// band); without one they are answered as nobody is there to: a failure is
// not retried, another model of the same size is written only when forced.
// A session that does not complete leaves the radio with the end byte. The
// port is open already (a station and a window hold their ports), or each
// stage opens it by name and lets it go. Everything runs as steps of the
// event loop on the job's clock, so many jobs share one thread at the pace
// of one.
class RadioJob : public QObject
{
    Q_OBJECT

public:
    enum class Stage
    {
        Copying, // reading what the radio held
        Reading, // a read job's only stage
        Writing,
        Verifying,
    };
    struct Options
    {
        bool readOnly = false; // read the radio and write nothing
        bool verify = false;
        bool force = false;
        // A radio built for another band than the plan's is written (and the
        // outcome says so) even without force: one radio, written by a
        // person who is told.
        bool otherBandAllowed = false;
        // Read the radio first and write the plan with its own messages A and B.
        bool keepMessages = false;
        // The plan's message B is this radio's own stamp: kept messages keep only message A.
        bool stamped = false;
        double waitScale = 1.0;  // the session's waits: 1 the radio's pace
        int timeoutSeconds = 10; // without progress, the radio is given up
        // Each stage opens this port and lets it go; empty: the port is open already.
        QString portName;
    };
    // What the job asks the person at the radio.
    struct Question
    {
        enum class Kind
        {
            Retry,      // the radio did not answer, or not as asked: try again?
            OtherModel, // the radio is another model of the same size: write it anyway?
            OtherBand,  // the radio is built for another band: write it anyway?
        };
        Kind kind = Kind::Retry;
        // Retry: why the attempt failed.
        RadioOutcome::Reason reason = RadioOutcome::Reason::None;
        // OtherModel: the code the radio gave; OtherBand: its band, then the plan's.
        QStringList arguments;
        // Retry: the radio holds part of the plan already.
        bool partlyWritten = false;
    };
    // Answers a question: true tries again, or writes the radio anyway. The
    // job's watchdog waits while the person thinks.
    using Asker = std::function<bool(const Question &question)>;
    // Keeps what the radio held before it is written; false, with why, when it
    // cannot be kept (then nothing is written). The name of the copy comes back.
    using CopyKeeper = std::function<bool(const RadioData &held, QString *name, QString *why)>;

    RadioJob(PortAdapter *port, const RadioData &plan, const Options &options, Clock &clock,
             QObject *parent = nullptr);
    ~RadioJob() override;

    // Looks at what the radio held, read first, and may change what it is
    // given (a radio that comes back keeps its own number).
    using PlanAdjuster = std::function<void(const RadioData &held, RadioData &plan)>;

    void setCopyKeeper(CopyKeeper keeper) { m_keepCopy = std::move(keeper); }
    void setPlanAdjuster(PlanAdjuster adjuster) { m_adjustPlan = std::move(adjuster); }
    // A person answers the questions, and is given a moment before a failure
    // is asked about; none (the default): nobody is there.
    void setAsker(Asker asker) { m_ask = std::move(asker); }
    // Runs the job from its first stage; nothing while it runs.
    void start();
    // Ends the job at once: the radio hears the end byte; finished() follows.
    void stop();
    bool isRunning() const { return m_running; }
    // Whether a person may start the job again: not while it runs, and not
    // after the radio was turned away for its model (another start would turn
    // it away again) or a read broke off on the line: the person leaves and
    // sees to the radio first.
    bool mayStart() const { return m_mayStart; }

    // What this radio was given: the plan, with its own messages when they were kept.
    const RadioData &planWritten() const { return m_plan; }
    // The name of the copy kept of what the radio held; empty when none was.
    QString copyName() const { return m_copyName; }
    // The blocks written, by address, for verifying and for telling the radio again.
    QMap<int, Block> blocksWritten() const { return m_written; }
    // The blocks the verifying read, or a read job, brought back, by address.
    QMap<int, Block> blocksReadBack() const { return m_readBack; }
    // What a read job read, or what the radio held when it was read first.
    const RadioData &readData() const { return m_held; }
    // The radio's identity block named no model: what was read names the
    // model of its identification instead.
    bool identityUnreadable() const { return m_identityUnreadable; }
    // The stage the job is in, or ended in.
    Stage stage() const { return m_stage; }
    // The session's notice of what ended a failed stage, for a caller that
    // tells it in its own words (a port's cause, a language file's message).
    const SessionNotice &failureNotice() const { return m_failureNotice; }

    // The addresses of written blocks that were not read back as written.
    // Block 0 is left out: the radio does not give it back as it was written.
    static QList<int> differingBlocks(const QMap<int, Block> &written,
                                      const QMap<int, Block> &read);

signals:
    void stageStarted(RadioJob::Stage stage);
    void progress(RadioJob::Stage stage, int percent);
    // Blocks moved in this stage, out of every block the stage moves; an
    // attempt tried again counts from 0.
    void blocksMoved(RadioJob::Stage stage, int moved, int total);
    // A block moved: the channel it holds, 0 for none, of the model's channels.
    void blockMoved(RadioJob::Stage stage, int channel, int channels);
    void mayStartChanged(bool mayStart);
    // The radio is built for another band than the plan's, and is written anyway.
    void otherBand(const QString &radioBand, const QString &planBand);
    void finished(const RadioOutcome &outcome);

private:
    void runStage(Stage stage);
    void stageEnded(SessionOutcome outcome);
    void copied();
    void verified();
    void finish(RadioOutcome::Result result, RadioOutcome::Reason reason,
                const QStringList &arguments = {});
    BoxAnswer answer(const SessionNotice &notice);
    // The asker's answer, the watchdog held meanwhile.
    bool ask(const Question &question);
    void setMayStart(bool mayStart);
    bool radioPartlyWritten() const;
    // Every block the stage under way moves, of the model it moves them for.
    int stageBlocks() const;
    const RadioModel &stageModel() const;

    PortAdapter *m_port;
    RadioData m_plan;
    QStringList m_otherBand; // the radio's band and the plan's, when they differed
    Options m_options;
    Clock &m_clock;
    CopyKeeper m_keepCopy;
    PlanAdjuster m_adjustPlan;
    Asker m_ask;
    Stage m_stage = Stage::Writing;
    std::unique_ptr<SerialSession> m_session;
    std::unique_ptr<SerialSession> m_endedSession;
    ClockTimer m_watchdog;
    qint64 m_startedAt = 0;
    int m_maximum = 0;
    bool m_running = false;
    bool m_mayStart = true;
    bool m_writeBegan = false;
    QString m_modelCode;
    QString m_copyName;
    QMap<int, Block> m_written;
    QMap<int, Block> m_readBack;
    QSet<int> m_moved; // addresses of the blocks this stage moved
    RadioData m_held;
    bool m_identityUnreadable = false;
    SessionNotice m_failureNotice;
    RadioOutcome m_outcome;
};
