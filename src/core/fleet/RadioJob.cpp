#include "core/fleet/RadioJob.h"

#include "core/image/MemoryMap.h"
#include "core/link/PortAdapter.h"
#include "core/link/SerialSession.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"

using Kind = SerialSession::Kind;
using Result = RadioOutcome::Result;
using Reason = RadioOutcome::Reason;

RadioJob::RadioJob(PortAdapter *port, const RadioData &plan, const Options &options, Clock &clock,
                   QObject *parent)
    : QObject(parent), m_port(port), m_plan(plan), m_options(options), m_clock(clock),
      m_watchdog(clock)
{
    qRegisterMetaType<RadioOutcome>();
    connect(&m_watchdog, &ClockTimer::timeout, this, [this] {
        const bool partly = radioPartlyWritten();
        if (m_session)
            m_session->abort();
        if (m_stage == Stage::Verifying)
            finish(Result::Failed, Reason::NotVerified);
        else
            finish(partly ? Result::PartlyProgrammed : Result::Failed, Reason::Timeout,
                   {QString::number(m_options.timeoutSeconds)});
    });
}

RadioJob::~RadioJob()
{
    if (m_session)
        m_session->abort();
}

void RadioJob::start()
{
    if (m_running)
        return;
    m_running = true;
    setMayStart(false);
    m_writeBegan = false;
    m_written.clear();
    m_readBack.clear();
    m_held = RadioData();
    m_identityUnreadable = false;
    m_failureNotice = SessionNotice();
    m_otherBand.clear();
    m_copyName.clear();
    m_outcome = RadioOutcome();
    m_startedAt = m_clock.elapsedMs();
    if (m_options.readOnly)
        runStage(Stage::Reading);
    else
        runStage(m_options.keepMessages || m_keepCopy || m_adjustPlan ? Stage::Copying
                                                                      : Stage::Writing);
}

void RadioJob::stop()
{
    if (!m_running)
        return;
    const bool partly = radioPartlyWritten();
    if (m_session)
        m_session->abort();
    finish(partly ? Result::PartlyProgrammed : Result::Stopped, Reason::Stopped);
}

bool RadioJob::radioPartlyWritten() const
{
    return m_stage == Stage::Writing &&
           (m_writeBegan || (m_session && m_session->radioPartlyWritten()));
}

QList<int> RadioJob::differingBlocks(const QMap<int, Block> &written, const QMap<int, Block> &read)
{
    QList<int> differing;
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        const auto found = read.constFind(it.key());
        if (it.key() != 0x000 && (found == read.cend() || found.value() != it.value()))
            differing.append(it.key());
    }
    return differing;
}

bool RadioJob::ask(const Question &question)
{
    // A person thinking is no radio gone silent: the watchdog waits, and starts afresh after.
    m_watchdog.stop();
    const bool yes = m_ask(question);
    if (m_running)
        m_watchdog.start(m_options.timeoutSeconds * 1000);
    return yes;
}

BoxAnswer RadioJob::answer(const SessionNotice &notice)
{
    using Asked = Question::Kind;
    if (notice.type == SessionNotice::Type::OtherBand) {
        m_otherBand = {notice.radioBand.trimmed(), notice.dataBand.trimmed()};
        const bool yes =
            m_options.force || (m_ask ? ask({Asked::OtherBand, Reason::None, m_otherBand})
                                      : m_options.otherBandAllowed);
        if (yes) {
            emit otherBand(m_otherBand.value(0), m_otherBand.value(1));
            return BoxAnswer::Yes;
        }
        m_failureNotice = notice;
        m_failureNotice.outcome = SessionOutcome::BandDeclined;
        return BoxAnswer::No;
    }
    if (notice.type == SessionNotice::Type::OtherModel) {
        if (m_options.force ||
            (m_ask && ask({Asked::OtherModel, Reason::None, {m_session->radioCode().trimmed()}})))
            return BoxAnswer::Yes;
        m_failureNotice = notice;
        m_failureNotice.outcome = SessionOutcome::ForceDeclined;
        return BoxAnswer::No;
    }
    if (notice.outcome != SessionOutcome::Completed && notice.outcome != SessionOutcome::Running)
        m_failureNotice = notice;
    if (notice.boxKind() != BoxKind::RetryCancel)
        return BoxAnswer::Ok;
    // The attempt failed for want of an answer; a person may try it again.
    const Reason reason = RadioOutcome::reasonFor(notice.outcome, notice.portFailure);
    if (m_ask && ask({Asked::Retry, reason, {}, notice.partlyWritten}))
        return BoxAnswer::Retry;
    return BoxAnswer::Cancel;
}

void RadioJob::runStage(Stage stage)
{
    m_stage = stage;
    m_maximum = 0;
    // The stage before is over: its session no longer hears the port.
    if (m_session)
        m_session->close();
    m_endedSession = std::move(m_session);
    m_moved.clear();
    const Kind kind = stage == Stage::Writing ? Kind::Write : Kind::Read;
    m_session = std::make_unique<SerialSession>(kind, m_port, m_clock);
    SerialSession &session = *m_session;
    session.setPortHeldOpen(m_options.portName.isEmpty());
    if (!m_options.portName.isEmpty())
        session.setPortName(m_options.portName);
    // A person is given a moment before a failure is asked about, and
    // presses Cancel for an acknowledge that never comes.
    session.setUnattended(!m_ask);
    session.timing().setWaitScale(m_options.waitScale);
    if (stage == Stage::Writing)
        session.setDataToWrite(m_plan);
    // Every block moved counts once, out of every block the stage moves; the
    // identity read before a write is no block of the write's.
    session.setBlockObserver([this](bool written, int address, const Block &block) {
        if (written)
            m_written.insert(address, block);
        if (written != (m_stage == Stage::Writing))
            return;
        m_moved.insert(address);
        emit blocksMoved(m_stage, int(m_moved.size()), stageBlocks());
        const RadioModel &model = stageModel();
        emit blockMoved(m_stage, MemoryMap::channelAt(model, address), model.channelCount());
    });
    session.setNoticeHandler([this](const SessionNotice &notice) { return answer(notice); });
    // Each attempt's transfer starts with its maximum: one tried again counts from 0.
    connect(&session, &SerialSession::progressMaximumChanged, this, [this](int maximum) {
        m_maximum = maximum;
        m_moved.clear();
        emit blocksMoved(m_stage, 0, stageBlocks());
    });
    connect(&session, &SerialSession::progressChanged, this, [this](int value) {
        m_watchdog.start(m_options.timeoutSeconds * 1000);
        // Past block 0, which is blank filler, the radio holds something of the plan.
        if (m_stage == Stage::Writing && value > 1)
            m_writeBegan = true;
        if (m_maximum > 0)
            emit progress(m_stage, std::min(100, 100 * value / m_maximum));
    });
    connect(&session, &SerialSession::attemptEnded, this, &RadioJob::stageEnded);
    m_watchdog.start(m_options.timeoutSeconds * 1000);
    emit stageStarted(stage);
    emit progress(stage, 0);
    if (session.openPort())
        session.start();
}

const RadioModel &RadioJob::stageModel() const
{
    // A read moves what the radio's own model holds; a write what the plan's does.
    const RadioModel *radio = ModelCatalogue::findByCode(m_session->radioCode().trimmed());
    return m_stage == Stage::Writing || !radio ? m_plan.model() : *radio;
}

int RadioJob::stageBlocks() const
{
    return SerialSession::transferBlocks(m_stage == Stage::Writing ? Kind::Write : Kind::Read,
                                         stageModel());
}

void RadioJob::stageEnded(SessionOutcome outcome)
{
    if (!m_running)
        return;
    if (!m_session->radioCode().isEmpty())
        m_modelCode = m_session->radioCode().trimmed();
    if (outcome != SessionOutcome::Completed) {
        const bool partly = m_stage == Stage::Writing && m_session->radioPartlyWritten();
        m_session->abort();
        const PortFailure port = m_port->failure() == PortFailure::Vanished || m_port->vanished()
                                     ? PortFailure::Vanished
                                     : m_port->failure();
        const Reason reason = RadioOutcome::reasonFor(outcome, port);
        QStringList arguments;
        if (reason == Reason::OtherModel)
            arguments << m_modelCode;
        else if (reason == Reason::OtherBand)
            arguments = m_otherBand;
        else if (reason == Reason::PortUnavailable || reason == Reason::PortBusy)
            arguments << m_port->errorString();
        if (m_stage == Stage::Copying) {
            m_outcome.cause = reason;
            finish(Result::Failed, Reason::CopyFailed);
        } else if (m_stage == Stage::Verifying && reason != Reason::PortVanished &&
                   reason != Reason::PortUnavailable && reason != Reason::PortBusy) {
            // Every block went out and was acknowledged: only the check is missing.
            m_outcome.cause = reason;
            finish(Result::Failed, Reason::NotVerified);
        } else {
            finish(partly ? Result::PartlyProgrammed : Result::Failed, reason, arguments);
        }
        return;
    }
    switch (m_stage) {
    case Stage::Copying:
        copied();
        break;
    case Stage::Reading:
        m_held = m_session->readData();
        m_identityUnreadable = m_session->identityUnreadable();
        m_readBack = m_session->blocksRead();
        finish(Result::Completed, Reason::None);
        break;
    case Stage::Writing:
        if (m_options.verify)
            runStage(Stage::Verifying);
        else
            verified();
        break;
    case Stage::Verifying:
        verified();
        break;
    }
}

void RadioJob::copied()
{
    m_held = m_session->readData();
    m_identityUnreadable = m_session->identityUnreadable();
    if (m_options.keepMessages) {
        // The stamp wins over the radio's own message B: the log says what the radio holds.
        EmbeddedMessages messages = m_held.messages();
        if (m_options.stamped)
            messages.setMessageB(m_plan.messages().messageB());
        m_plan.setMessages(messages);
    }
    if (m_adjustPlan)
        m_adjustPlan(m_held, m_plan);
    if (m_keepCopy) {
        QString why;
        if (!m_keepCopy(m_held, &m_copyName, &why)) {
            m_copyName.clear();
            finish(Result::Failed, Reason::CopyNotKept, {why});
            return;
        }
    }
    runStage(Stage::Writing);
}

void RadioJob::verified()
{
    RadioOutcome::Reason reason = Reason::None;
    QStringList arguments;
    if (m_stage == Stage::Verifying) {
        m_readBack = m_session->blocksRead();
        const QList<int> differing = differingBlocks(m_written, m_readBack);
        if (!differing.isEmpty()) {
            finish(Result::Failed, Reason::NotKept,
                   {RadioOutcome::blockNames(differing, m_plan.model())});
            return;
        }
        m_outcome.verified = true;
    }
    // A radio of another model took the plan because it was forced: it says so.
    if (!m_modelCode.isEmpty() && m_modelCode != m_plan.model().code()) {
        reason = Reason::OtherModelForced;
        arguments << m_modelCode << m_plan.band();
    } else if (!m_otherBand.isEmpty()) {
        reason = Reason::OtherBandForced;
        arguments = m_otherBand;
    }
    finish(Result::Completed, reason, arguments);
}

void RadioJob::finish(Result result, Reason reason, const QStringList &arguments)
{
    if (!m_running)
        return;
    m_running = false;
    m_watchdog.stop();
    // A job stopped in the middle of a stage still names the model the radio reported.
    if (m_modelCode.isEmpty() && m_session && !m_session->radioCode().isEmpty())
        m_modelCode = m_session->radioCode().trimmed();
    if (m_session) {
        if (m_session->state() != SerialSession::State::Finished)
            m_session->abort();
        m_session->close();
    }
    m_outcome.result = result;
    m_outcome.reason = reason;
    m_outcome.arguments = arguments;
    m_outcome.partlyWritten = result == Result::PartlyProgrammed;
    m_outcome.radioChanged = m_stage == Stage::Verifying || radioPartlyWritten() ||
                             (m_stage == Stage::Writing && result == Result::Completed);
    m_outcome.modelCode = m_modelCode;
    m_outcome.milliseconds = m_clock.elapsedMs() - m_startedAt;
    if (result != Result::Completed)
        m_outcome.verified = false;
    const Reason why = m_outcome.cause != Reason::None ? m_outcome.cause : reason;
    const bool turnedAway =
        why == Reason::UnknownModel || why == Reason::ModelRefused || why == Reason::OtherModel;
    const bool readBrokeOff =
        (m_stage == Stage::Reading || m_stage == Stage::Copying) && why == Reason::LineError;
    setMayStart(!turnedAway && !readBrokeOff);
    emit finished(m_outcome);
}

void RadioJob::setMayStart(bool mayStart)
{
    if (mayStart == m_mayStart)
        return;
    m_mayStart = mayStart;
    emit mayStartChanged(mayStart);
}
