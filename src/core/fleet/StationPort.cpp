#include "core/fleet/StationPort.h"

#include "core/image/MemoryMap.h"
#include "core/link/RadioLinks.h"
#include "core/link/SerialSession.h"
#include "core/records/BackupStore.h"
#include "core/values/RadioModel.h"

#include <QFileInfo>

using Activity = CloneStation::Activity;
using Presence = RadioProbe::Presence;
using Result = RadioOutcome::Result;
using Reason = RadioOutcome::Reason;

namespace {

// A probe reads at most this many blocks: with the handshake, a second at the radio's pace.
constexpr int ProbeBlocks = 8;
// A radio that answers and never finishes an ask this many times in a row is
// taken all the same, so that its failure is said and logged.
constexpr int UnfinishedAsksBeforeTaking = 3;
// Silent asks in a row after which the last radio has gone.
constexpr int MissesBeforeGone = 2;

bool isBlank(const Block &block)
{
    return std::all_of(block.begin(), block.end(), [](quint8 byte) { return byte == 0xFF; });
}

} // namespace

StationPort::StationPort(CloneStation &station, const CloneStation::Port &port, RadioLinks &links)
    : m_station(station), m_links(links), m_probeTimer(links.clock()), m_reopenTimer(links.clock())
{
    m_status.port = port.name;
    m_status.bench = port.bench;
    connect(&m_probeTimer, &ClockTimer::timeout, this, &StationPort::probe);
    connect(&m_reopenTimer, &ClockTimer::timeout, this, &StationPort::openPort);
    QList<SerialSession::Step> steps;
    SerialSession::writeSteps(station.settings().plan, &steps);
    for (const SerialSession::Step &step : std::as_const(steps)) {
        m_planBlocks.insert(step.address, step.block);
        // Block 0 is written blank and not given back as written.
        if (step.address != 0x000)
            m_watchedBlocks.append(step.address);
    }
    m_arrivalBlocks = arrivalBlocks();
}

StationPort::~StationPort()
{
    m_stopping = true;
    m_job.reset();
    m_probe.reset();
}

QList<int> StationPort::arrivalBlocks() const
{
    const CloneStation::Settings &settings = m_station.settings();
    QList<int> candidates;
    for (auto it = m_planBlocks.cbegin(); it != m_planBlocks.cend(); ++it) {
        // Block 0 is written blank; messages of each radio's own tell nothing of the plan.
        if (!tellsOfPlan(it.key()) || isBlank(it.value()))
            continue;
        candidates.append(it.key());
    }
    if (candidates.isEmpty()) // the model and band are always there
        return {MemoryMap::identityAddress(settings.plan.model())};
    if (candidates.size() <= ProbeBlocks)
        return candidates;
    QList<int> chosen;
    for (int i = 0; i < ProbeBlocks; ++i)
        chosen.append(candidates[i * candidates.size() / ProbeBlocks]);
    return chosen;
}

QList<int> StationPort::nextLeavingBlocks()
{
    QList<int> blocks;
    const qsizetype count = m_watchedBlocks.size();
    for (int i = 0; i < ProbeBlocks && i < count; ++i)
        blocks.append(m_watchedBlocks[(m_watchCursor + i) % count]);
    m_watchCursor = count > 0 ? (m_watchCursor + blocks.size()) % count : 0;
    return blocks;
}

bool StationPort::holdsPlan(const QMap<int, Block> &blocks) const
{
    for (auto it = blocks.cbegin(); it != blocks.cend(); ++it) {
        if (!m_planBlocks.contains(it.key()) || !tellsOfPlan(it.key()))
            continue;
        if (m_planBlocks.value(it.key()) != it.value())
            return false;
    }
    return true;
}

bool StationPort::tellsOfPlan(int address) const
{
    const CloneStation::Settings &settings = m_station.settings();
    switch (MemoryMap::contentAt(settings.plan.model(), address)) {
    case MemoryMap::Content::Filler:
        return address != 0x000;
    case MemoryMap::Content::MessageA:
        return !settings.job.keepMessages;
    case MemoryMap::Content::MessageB:
        // Message B carries each radio's stamp.
        return !settings.job.keepMessages && settings.stamp.isEmpty();
    case MemoryMap::Content::Channel:
    case MemoryMap::Content::BasicSettings:
    case MemoryMap::Content::Identity:
    case MemoryMap::Content::ExtendedSettings:
    case MemoryMap::Content::ChannelFlags:
        return true;
    }
    return true;
}

void StationPort::setActivity(Activity activity, int percent)
{
    m_status.activity = activity;
    m_status.percent = percent;
    emit statusChanged(m_status);
}

void StationPort::start()
{
    if (m_running)
        return;
    m_running = true;
    m_stopping = false;
    m_finishing = false;
    m_phase = Phase::Idle;
    openPort();
}

void StationPort::openPort()
{
    if (!m_running || m_stopping)
        return;
    if (!m_port)
        m_port = m_links.createPort();
    if (m_port->isOpen() || m_port->open(m_status.port)) {
        m_status.portFailure = PortFailure::None;
        m_status.portReason.clear();
        if (m_station.settings().mode == CloneStation::Mode::Once) {
            take();
            return;
        }
        m_misses = 0;
        m_unfinishedAsks = 0;
        // A radio left on the cable that completed is left alone; one that
        // failed or was stopped is taken again.
        if (m_memory.radioPresent && m_memory.succeeded) {
            m_phase = Phase::Leaving;
            setActivity(Activity::WaitingForRadioToLeave);
        } else {
            m_memory.radioPresent = false;
            m_phase = Phase::Waiting;
            setActivity(Activity::WaitingForRadio);
        }
        probe();
        return;
    }
    m_status.portFailure = m_port->failure();
    m_status.portReason = m_port->errorString();
    if (m_station.settings().mode == CloneStation::Mode::Once) {
        // One radio was asked of this port: its row says why there was none.
        m_station.claimRadio();
        m_takenAt = m_links.clock().currentDateTime();
        RadioOutcome outcome;
        outcome.result = Result::Failed;
        outcome.reason =
            m_status.portFailure == PortFailure::Busy ? Reason::PortBusy : Reason::PortUnavailable;
        outcome.arguments << m_status.portReason;
        record(outcome, QString(), QString());
        finishStopping();
        return;
    }
    setActivity(Activity::PortUnavailable);
    m_reopenTimer.start(std::max(10, m_station.settings().pollMs));
}

void StationPort::portLost(const QString &reason)
{
    m_probeTimer.stop();
    if (m_probe)
        m_probe->abort();
    if (m_port)
        m_port->close();
    // Whatever comes on the cable once it is back is a radio to take.
    m_memory.radioPresent = false;
    m_phase = Phase::Idle;
    m_status.portFailure = PortFailure::Vanished;
    m_status.portReason = reason;
    setActivity(Activity::PortUnavailable);
    m_reopenTimer.start(std::max(10, m_station.settings().pollMs));
}

void StationPort::scheduleProbe()
{
    // Every port asks on the same beat, a second apart from the station's
    // start: the ports' waits fall due together and a waiting station wakes
    // a few times a second, not a few times per port. A probe that overran
    // its beat goes at once.
    const qint64 poll = std::max(10, m_station.settings().pollMs);
    const qint64 now = m_links.clock().elapsedMs();
    const qint64 beat = m_station.startedAt();
    qint64 next = beat + ((now - beat) / poll + 1) * poll;
    if (next - m_probeStartedAt > poll)
        next = std::max(now, m_probeStartedAt + poll);
    m_probeTimer.start(int(next - now));
}

void StationPort::probe()
{
    if (!m_running || m_stopping || m_phase == Phase::Idle || (m_job && m_job->isRunning()))
        return;
    // A port that went away between two asks is said and opened again, never left to wait.
    if (!m_port || !m_port->isOpen() || m_port->vanished()) {
        portLost(m_port ? m_port->errorString() : QString());
        return;
    }
    m_probeStartedAt = m_links.clock().elapsedMs();
    if (!m_probe) {
        m_probe = std::make_unique<RadioProbe>(m_port.get(), m_links.clock());
        connect(m_probe.get(), &RadioProbe::finished, this, &StationPort::probed);
    }
    m_probe->setWaitScale(m_station.settings().job.waitScale);
    m_probe->start(m_phase == Phase::Leaving ? nextLeavingBlocks() : m_arrivalBlocks);
}

void StationPort::waitForRadio()
{
    m_memory.radioPresent = false;
    m_phase = Phase::Waiting;
    m_unfinishedAsks = 0;
    setActivity(Activity::WaitingForRadio);
}

void StationPort::probed(const RadioProbe::Result &result)
{
    if (!m_running)
        return;
    if (m_stopping) {
        finishStopping();
        return;
    }
    switch (result.presence) {
    case Presence::PortGone:
        portLost(result.reason);
        return;
    case Presence::Silent:
        m_unfinishedAsks = 0;
        // Gone: the next radio may come.
        if (m_phase == Phase::Leaving && ++m_misses >= MissesBeforeGone)
            waitForRadio();
        scheduleProbe();
        return;
    case Presence::Answers:
        break;
    }
    m_misses = 0;
    if (m_phase == Phase::Leaving) {
        if (!anotherRadio(result)) {
            // The same radio, or an ask that did not finish: asked again on the next beat.
            scheduleProbe();
            return;
        }
        // Another radio in its place: asked at once whether it holds the plan.
        waitForRadio();
        probe();
        return;
    }
    if (!result.blocksComplete && ++m_unfinishedAsks < UnfinishedAsksBeforeTaking) {
        // Lifted in the middle, or a byte lost: the radio is asked again.
        scheduleProbe();
        return;
    }
    m_unfinishedAsks = 0;
    radioAnswered(result);
}

bool StationPort::anotherRadio(const RadioProbe::Result &result)
{
    if (!m_memory.modelCode.isEmpty() && !result.modelCode.isEmpty() &&
        result.modelCode != m_memory.modelCode)
        return true;
    if (!result.blocksComplete)
        return false;
    for (auto it = result.blocks.cbegin(); it != result.blocks.cend(); ++it) {
        const auto known = m_memory.identity.constFind(it.key());
        if (known == m_memory.identity.cend())
            m_memory.identity.insert(it.key(), it.value());
        else if (known.value() != it.value())
            return true;
    }
    if (m_memory.modelCode.isEmpty())
        m_memory.modelCode = result.modelCode;
    return false;
}

void StationPort::radioAnswered(const RadioProbe::Result &result)
{
    m_status.modelCode = result.modelCode;
    if (result.blocksComplete && holdsPlan(result.blocks) &&
        (result.modelCode == m_station.settings().plan.model().code() ||
         m_station.settings().job.force)) {
        checkWholeRadio();
        return;
    }
    take();
}

void StationPort::checkWholeRadio()
{
    setActivity(Activity::Checking);
    RadioJob::Options options = m_station.settings().job;
    options.readOnly = true;
    options.portName.clear();
    m_endedJob = std::move(m_job);
    m_job = std::make_unique<RadioJob>(m_port.get(), m_station.settings().plan, options,
                                       m_links.clock());
    connect(m_job.get(), &RadioJob::finished, this, &StationPort::wholeRadioRead);
    m_job->start();
}

void StationPort::wholeRadioRead(const RadioOutcome &outcome)
{
    if (m_stopping || m_finishing) {
        finishStopping();
        return;
    }
    if (!m_port->isOpen() || m_port->vanished()) {
        portLost(m_port->errorString());
        return;
    }
    if (outcome.result != Result::Completed) {
        // The radio went in the middle: it is asked for again.
        waitForRadio();
        scheduleProbe();
        return;
    }
    const QMap<int, Block> blocks = m_job->blocksReadBack();
    if (!holdsPlan(blocks)) {
        take();
        return;
    }
    if (!m_station.claimRadio()) {
        setActivity(m_station.m_logBlocked ? Activity::LogBlocked : Activity::WaitingForRadio);
        return;
    }
    m_takenAt = m_links.clock().currentDateTime();
    RadioOutcome held;
    held.result = Result::AlreadyHoldsPlan;
    held.modelCode = outcome.modelCode;
    const RadioData data = m_job->readData();
    QMap<int, Block> identity = blocks;
    identity.remove(0x000);
    remember(true, outcome.modelCode, identity);
    StationLog::Record row;
    row.held = data;
    record(held, m_station.settings().stamp.isEmpty() ? QString() : data.messages().messageB(),
           QString(), row);
    if (!m_running)
        return;
    if (m_finishing) {
        finishStopping();
        return;
    }
    waitForLeaving();
}

void StationPort::take()
{
    if (!m_station.claimRadio()) {
        if (m_stopping || m_station.isStopping())
            return;
        if (m_station.m_logBlocked) {
            setActivity(Activity::LogBlocked);
            return;
        }
        // The count is reached; the station ends once the radios under way are done.
        setActivity(Activity::WaitingForRadio);
        return;
    }
    m_takenAt = m_links.clock().currentDateTime();
    const CloneStation::Settings &settings = m_station.settings();
    m_number = settings.stamp.isEmpty() ? -1 : m_station.takeNumber();
    m_numberKept = false;
    const RadioData plan = m_station.planFor(m_number);
    m_messageB = settings.stamp.isEmpty() ? QString() : plan.messages().messageB();
    RadioJob::Options options = settings.job;
    options.stamped = !settings.stamp.isEmpty();
    // A radio the station leaves on its cable is read back before it is
    // logged: a radio that did not keep what it was sent is a failed write,
    // and what it holds is what tells it from the next radio put there.
    if (settings.mode == CloneStation::Mode::Continuous)
        options.verify = true;
    m_endedJob = std::move(m_job);
    m_job = std::make_unique<RadioJob>(m_port.get(), plan, options, m_links.clock());
    if (settings.keepCopies) {
        const QString folder = settings.backupFolder;
        const QString port = m_status.port;
        const QString bench = m_status.bench;
        const QString stamp = m_messageB;
        Clock &clock = m_links.clock();
        m_job->setCopyKeeper([folder, port, bench, stamp, &clock](const RadioData &held,
                                                                  QString *name, QString *why) {
            QStringList label{port};
            if (!bench.isEmpty())
                label << bench;
            if (!stamp.isEmpty())
                label << stamp;
            const BackupStore::Kept kept =
                BackupStore(folder).keep(held, clock, label.join(QStringLiteral(", ")));
            if (kept.path.isEmpty()) {
                *why = kept.error;
                return false;
            }
            *name = QFileInfo(kept.path).fileName();
            return true;
        });
    }
    // A radio that comes back stamped with a number the inventory gave it
    // keeps that number, and the one drawn goes to the next radio.
    if (m_station.drawsNumbers()) {
        m_job->setPlanAdjuster([this](const RadioData &held, RadioData &given) {
            const std::optional<qint64> own =
                m_station.settings().stamp.numberIn(held.messages().messageB());
            if (!own || *own == m_number || !m_station.keepsNumber(*own))
                return;
            m_station.returnNumber(m_number);
            m_number = int(*own);
            m_numberKept = true;
            EmbeddedMessages messages = given.messages();
            messages.setMessageB(m_station.settings().stamp.messageFor(m_number));
            given.setMessages(messages);
            m_messageB = messages.messageB();
        });
    }
    connect(m_job.get(), &RadioJob::progress, this, &StationPort::jobProgress);
    connect(m_job.get(), &RadioJob::finished, this, &StationPort::jobFinished);
    m_status.modelCode.clear();
    m_job->start();
}

void StationPort::jobProgress(RadioJob::Stage stage, int percent)
{
    switch (stage) {
    case RadioJob::Stage::Copying:
    case RadioJob::Stage::Reading: // a station's jobs never only read
        setActivity(Activity::Copying, percent);
        break;
    case RadioJob::Stage::Writing:
        setActivity(Activity::Writing, percent);
        break;
    case RadioJob::Stage::Verifying:
        setActivity(Activity::Verifying, percent);
        break;
    }
}

void StationPort::jobFinished(const RadioOutcome &outcome)
{
    RadioJob &job = *m_job;
    const bool completed = outcome.result == Result::Completed;
    // A number is used up only by a radio that holds it; the next radio gets
    // the number of one that did not complete.
    // A radio that kept its own number still holds it, whatever happened.
    if (m_number >= 0 && !completed && !m_numberKept)
        m_station.returnNumber(m_number);
    m_number = -1;
    m_numberKept = false;
    // What the radio holds, as far as the port knows it: all of it when it
    // was read back, else what it learns while the radio stays. Known before
    // the row, which may stop the port, so that Start knows it too.
    QMap<int, Block> held = job.blocksReadBack();
    held.remove(0x000);
    remember(completed, outcome.modelCode, held);
    StationLog::Record row;
    if (outcome.radioChanged)
        row.written = job.planWritten();
    if (!job.copyName().isEmpty() || m_station.settings().job.keepMessages)
        row.held = job.readData();
    record(outcome, completed ? m_messageB : QString(), job.copyName(), row);
    // The row may have been the count's last: the station stopped this port then.
    if (!m_running)
        return;
    if (m_stopping || m_finishing || m_station.settings().mode == CloneStation::Mode::Once) {
        finishStopping();
        return;
    }
    if (!m_port->isOpen() || m_port->vanished()) {
        portLost(m_port->errorString());
        return;
    }
    waitForLeaving();
}

void StationPort::record(const RadioOutcome &outcome, const QString &messageB,
                         const QString &backup, StationLog::Record record)
{
    record.time = m_takenAt.isValid() ? m_takenAt : m_links.clock().currentDateTime();
    record.port = m_status.port;
    record.bench = m_status.bench;
    record.modelCode = outcome.modelCode.isEmpty() ? m_status.modelCode : outcome.modelCode;
    record.outcome = outcome;
    record.messageB = messageB;
    record.backup = backup;
    m_status.hasLastRadio = true;
    m_status.lastRadio = record;
    m_status.modelCode = record.modelCode;
    m_takenAt = QDateTime();
    m_station.recordRadio(record);
}

void StationPort::remember(bool succeeded, const QString &modelCode, const QMap<int, Block> &held)
{
    m_memory.radioPresent = true;
    m_memory.succeeded = succeeded;
    m_memory.modelCode = modelCode;
    m_memory.identity = held;
}

void StationPort::waitForLeaving()
{
    m_watchCursor = 0;
    m_phase = Phase::Leaving;
    m_misses = 0;
    setActivity(Activity::WaitingForRadioToLeave);
    if (m_running && !m_stopping)
        scheduleProbe();
}

void StationPort::logWritten()
{
    if (m_running && !m_stopping && m_status.activity == Activity::LogBlocked) {
        setActivity(Activity::WaitingForRadio);
        probe();
    }
}

void StationPort::stop()
{
    if (!m_running || m_stopping)
        return;
    m_stopping = true;
    m_probeTimer.stop();
    m_reopenTimer.stop();
    if (m_job && m_job->isRunning()) {
        m_job->stop(); // its end is recorded, and the port stops then
        return;
    }
    if (m_probe)
        m_probe->abort();
    finishStopping();
}

void StationPort::stopAfterRadio()
{
    if (!m_running || m_stopping)
        return;
    if (m_job && m_job->isRunning()) {
        m_finishing = true; // its end is recorded, and the port stops then
        return;
    }
    stop();
}

void StationPort::finishStopping()
{
    if (!m_running)
        return;
    m_running = false;
    m_stopping = false;
    m_finishing = false;
    m_probeTimer.stop();
    m_reopenTimer.stop();
    if (m_probe)
        m_probe->abort();
    // The port goes back to the system, for other programs between runs.
    if (m_port)
        m_port->close();
    m_phase = Phase::Idle;
    setActivity(Activity::Stopped);
    emit stopped();
}
