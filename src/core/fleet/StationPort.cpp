#include "core/fleet/StationPort.h"

#include "core/files/BackupStore.h"
#include "core/link/RadioLinks.h"
#include "core/link/SerialSession.h"
#include "core/values/RadioModel.h"

#include <QFileInfo>

using Activity = CloneStation::Activity;
using Presence = RadioProbe::Presence;
using Result = RadioOutcome::Result;
using Reason = RadioOutcome::Reason;

namespace {

// A probe reads at most this many blocks: with the handshake, a second at the radio's pace.
constexpr int ProbeBlocks = 8;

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
    for (const SerialSession::Step &step : std::as_const(steps))
        m_planBlocks.insert(step.address, step.block);
    m_arrivalBlocks = arrivalBlocks();
}

StationPort::~StationPort()
{
    m_stopping = true;
    m_job.reset();
    m_probe.reset();
    if (m_check)
        m_check->abort();
}

QList<int> StationPort::arrivalBlocks() const
{
    const CloneStation::Settings &settings = m_station.settings();
    const int messages = settings.plan.model().messageAddress();
    QList<int> candidates;
    for (auto it = m_planBlocks.cbegin(); it != m_planBlocks.cend(); ++it) {
        const int address = it.key();
        const bool messageA = address == messages || address == messages + 0x10;
        const bool messageB = address == messages + 0x20 || address == messages + 0x30;
        // Block 0 is written blank; messages of each radio's own tell nothing of the plan.
        if (address == 0x000 || (messageB && !settings.stamp.isEmpty()) ||
            ((messageA || messageB) && settings.job.keepMessages) || isBlank(it.value()))
            continue;
        candidates.append(address);
    }
    if (candidates.isEmpty())
        return {messages + 0x50}; // the identity block: the model and band are always there
    if (candidates.size() <= ProbeBlocks)
        return candidates;
    QList<int> chosen;
    for (int i = 0; i < ProbeBlocks; ++i)
        chosen.append(candidates[i * candidates.size() / ProbeBlocks]);
    return chosen;
}

bool StationPort::holdsPlan(const QMap<int, Block> &blocks) const
{
    const CloneStation::Settings &settings = m_station.settings();
    const int messages = settings.plan.model().messageAddress();
    for (auto it = blocks.cbegin(); it != blocks.cend(); ++it) {
        const int address = it.key();
        const bool messageA = address == messages || address == messages + 0x10;
        const bool messageB = address == messages + 0x20 || address == messages + 0x30;
        if (address == 0x000 || !m_planBlocks.contains(address) ||
            (messageB && !settings.stamp.isEmpty()) ||
            ((messageA || messageB) && settings.job.keepMessages))
            continue;
        if (m_planBlocks.value(address) != it.value())
            return false;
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
        if (m_memory.radioPresent) {
            m_phase = Phase::Leaving;
            setActivity(Activity::WaitingForRadioToLeave);
        } else {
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
        m_claimed = m_station.claimRadio();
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
    if (m_probe)
        m_probe->abort();
    m_port->close();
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
    if (!m_running || m_stopping || !m_port || !m_port->isOpen() || (m_job && m_job->isRunning()) ||
        (m_check && m_check->state() != SerialSession::State::Finished))
        return;
    m_probeStartedAt = m_links.clock().elapsedMs();
    if (!m_probe) {
        m_probe = std::make_unique<RadioProbe>(m_port.get(), m_links.clock());
        connect(m_probe.get(), &RadioProbe::finished, this, &StationPort::probed);
    }
    m_probe->setWaitScale(m_station.settings().job.waitScale);
    m_probe->start(m_phase == Phase::Leaving ? m_memory.identityBlocks : m_arrivalBlocks);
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
        if (m_phase == Phase::Leaving && ++m_misses >= 2) {
            // Gone: the next radio may come.
            m_memory.radioPresent = false;
            m_phase = Phase::Waiting;
            setActivity(Activity::WaitingForRadio);
        }
        scheduleProbe();
        return;
    case Presence::Answers:
        break;
    }
    m_misses = 0;
    if (m_phase == Phase::Leaving) {
        const bool same = !result.blocksComplete || m_memory.identity.isEmpty() ||
                          result.blocks == m_memory.identity;
        if (same) {
            // The same radio, or one that needs nothing: left alone.
            scheduleProbe();
            return;
        }
        // Another radio in its place: asked at once whether it holds the plan.
        m_memory.radioPresent = false;
        m_phase = Phase::Waiting;
        setActivity(Activity::WaitingForRadio);
        probe();
        return;
    }
    radioAnswered(result);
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
    m_endedCheck = std::move(m_check);
    m_check =
        std::make_unique<SerialSession>(SerialSession::Kind::Read, m_port.get(), m_links.clock());
    m_check->setPortHeldOpen(true);
    m_check->setUnattended(true);
    m_check->timing().setWaitScale(m_station.settings().job.waitScale);
    m_check->setNoticeHandler([](const SessionNotice &notice) {
        return notice.boxKind() == BoxKind::RetryCancel ? BoxAnswer::Cancel : BoxAnswer::Ok;
    });
    connect(m_check.get(), &SerialSession::attemptEnded, this, &StationPort::wholeRadioRead);
    if (m_check->openPort())
        m_check->start();
}

void StationPort::wholeRadioRead()
{
    SerialSession &check = *m_check;
    const bool read = check.outcome() == SessionOutcome::Completed;
    if (!read)
        check.abort();
    check.close();
    m_endedCheck = std::move(m_check);
    if (m_stopping) {
        finishStopping();
        return;
    }
    if (!read) {
        // The radio went in the middle: it is asked for again.
        m_phase = Phase::Waiting;
        setActivity(Activity::WaitingForRadio);
        scheduleProbe();
        return;
    }
    const QMap<int, Block> blocks = check.blocksRead();
    if (!holdsPlan(blocks)) {
        take();
        return;
    }
    if (!m_station.claimRadio()) {
        setActivity(m_station.m_logBlocked ? Activity::LogBlocked : Activity::WaitingForRadio);
        return;
    }
    m_claimed = true;
    m_takenAt = m_links.clock().currentDateTime();
    RadioOutcome outcome;
    outcome.result = Result::AlreadyHoldsPlan;
    outcome.modelCode = check.radioCode().trimmed();
    const RadioData held = check.readData();
    record(outcome, m_station.settings().stamp.isEmpty() ? QString() : held.messages().messageB(),
           QString());
    // What tells this radio from the next: its own message B when radios are stamped.
    QList<int> identityBlocks = m_arrivalBlocks;
    if (!m_station.settings().stamp.isEmpty()) {
        const int messageB = m_station.settings().plan.model().messageAddress() + 0x20;
        identityBlocks = {messageB, messageB + 0x10};
    }
    QMap<int, Block> identity;
    for (const int address : std::as_const(identityBlocks))
        identity.insert(address, blocks.value(address));
    leaving(identity, identityBlocks);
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
    m_claimed = true;
    m_takenAt = m_links.clock().currentDateTime();
    const CloneStation::Settings &settings = m_station.settings();
    const int number = settings.stamp.isEmpty() ? 0 : m_station.takeNumber();
    const RadioData plan = m_station.planFor(number);
    m_messageB = settings.stamp.isEmpty() ? QString() : plan.messages().messageB();
    m_endedJob = std::move(m_job);
    m_job = std::make_unique<RadioJob>(m_port.get(), plan, settings.job, m_links.clock());
    if (settings.keepCopies) {
        const QString folder = settings.backupFolder;
        const QString port = m_status.port;
        const QString bench = m_status.bench;
        const QString stamp = m_messageB;
        Clock &clock = m_links.clock();
        m_job->setCopyKeeper([folder, port, bench, stamp, &clock](const RadioData &held,
                                                                  QString *name, QString *why) {
            BackupStore store(folder);
            const QString copy = store.keep(held, clock.currentDateTime(), why);
            if (copy.isEmpty())
                return false;
            QStringList label{port};
            if (!bench.isEmpty())
                label << bench;
            if (!stamp.isEmpty())
                label << stamp;
            BackupStore::setLabel(copy, label.join(QStringLiteral(", ")));
            *name = QFileInfo(copy).fileName();
            return true;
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
    record(outcome, m_messageB, job.copyName());
    // The row may have been the count's last: the station stopped this port then.
    if (!m_running)
        return;
    if (m_stopping || m_station.settings().mode == CloneStation::Mode::Once) {
        finishStopping();
        return;
    }
    if (!m_port->isOpen() || m_port->vanished()) {
        portLost(m_port->errorString());
        return;
    }
    // What tells this radio from the next one put in its place.
    QList<int> identityBlocks;
    if (outcome.result == Result::Completed) {
        const int messages = job.planWritten().model().messageAddress();
        if (!m_station.settings().stamp.isEmpty())
            identityBlocks = {messages + 0x20, messages + 0x30};
        else if (m_station.settings().job.keepMessages)
            identityBlocks = {messages, messages + 0x10, messages + 0x20, messages + 0x30};
        else
            identityBlocks = m_arrivalBlocks;
    }
    QMap<int, Block> identity;
    const QMap<int, Block> written = job.blocksWritten();
    for (const int address : std::as_const(identityBlocks))
        identity.insert(address, written.value(address));
    leaving(identity, identityBlocks);
}

void StationPort::record(const RadioOutcome &outcome, const QString &messageB,
                         const QString &backup)
{
    StationLog::Record record;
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
    m_claimed = false;
    m_takenAt = QDateTime();
    m_station.recordRadio(record);
}

void StationPort::leaving(const QMap<int, Block> &identity, const QList<int> &blocks)
{
    m_memory.radioPresent = true;
    m_memory.identity = identity;
    m_memory.identityBlocks = blocks;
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
    if (m_check && m_check->state() != SerialSession::State::Finished)
        m_check->abort();
    if (m_probe)
        m_probe->abort();
    finishStopping();
}

void StationPort::finishStopping()
{
    if (!m_running)
        return;
    m_running = false;
    m_stopping = false;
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
