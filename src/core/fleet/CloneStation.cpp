#include "core/fleet/CloneStation.h"

#include "core/fleet/StationPort.h"
#include "core/link/RadioLinks.h"

#include <algorithm>

namespace {

// How long a log that refused a row rests before it is tried again.
constexpr int LogRetryMs = 2000;

} // namespace

void CloneStation::Settings::setWaitScale(double waitScale)
{
    job.waitScale = waitScale;
    pollMs = int(1000 * std::clamp(waitScale, 0.0, 1.0));
}

CloneStation::CloneStation(const Settings &settings, RadioLinks &links, QObject *parent)
    : QObject(parent), m_settings(settings), m_links(links), m_logRetry(links.clock())
{
    qRegisterMetaType<StationLog::Record>();
    qRegisterMetaType<CloneStation::PortStatus>();
    m_planName = StationLog::planName(settings.planPath);
    m_planChecksum = StationLog::planChecksum(settings.plan);
    m_nextNumber = settings.firstNumber;
    connect(&m_logRetry, &ClockTimer::timeout, this, &CloneStation::retryLog);
    for (const Port &port : std::as_const(m_settings.ports)) {
        auto stationPort = std::make_unique<StationPort>(*this, port, links);
        connect(stationPort.get(), &StationPort::statusChanged, this, &CloneStation::portChanged);
        connect(stationPort.get(), &StationPort::stopped, this, &CloneStation::portStopped);
        m_ports.push_back(std::move(stationPort));
    }
}

CloneStation::~CloneStation()
{
    // Radios in the middle hear the end byte before the station goes, and
    // their rows reach the log; a station that goes says nothing more.
    blockSignals(true);
    m_stopping = true;
    for (const auto &port : m_ports) {
        port->blockSignals(true);
        port->stop();
    }
    m_ports.clear();
}

void CloneStation::setLog(std::unique_ptr<StationLogFile> log)
{
    m_log = std::move(log);
}

void CloneStation::setRecords(std::unique_ptr<RecordStore> records)
{
    m_records = std::move(records);
}

void CloneStation::setMemory(const QHash<QString, PortMemory> &memory)
{
    for (const auto &port : m_ports) {
        if (memory.contains(port->status().port))
            port->setMemory(memory.value(port->status().port));
    }
}

QHash<QString, CloneStation::PortMemory> CloneStation::memory() const
{
    QHash<QString, PortMemory> memory;
    for (const auto &port : m_ports)
        memory.insert(port->status().port, port->memory());
    return memory;
}

QList<CloneStation::PortStatus> CloneStation::statuses() const
{
    QList<PortStatus> list;
    for (const auto &port : m_ports)
        list.append(port->status());
    return list;
}

void CloneStation::start()
{
    if (m_running)
        return;
    m_running = true;
    m_stopping = false;
    m_finishing = false;
    m_claimed = 0;
    m_recorded = 0;
    m_numbersUsedUp = false;
    m_done = 0;
    m_written = 0;
    m_failed = 0;
    m_portsRunning = int(m_ports.size());
    m_startedAt = m_links.clock().elapsedMs();
    if (m_ports.empty()) {
        m_running = false;
        emit finished();
        return;
    }
    for (const auto &port : m_ports)
        port->start();
}

void CloneStation::stop()
{
    if (!m_running || m_stopping)
        return;
    m_stopping = true;
    for (const auto &port : m_ports)
        port->stop();
}

void CloneStation::stopAfterRadios()
{
    if (!m_running || m_stopping)
        return;
    m_finishing = true;
    for (const auto &port : m_ports)
        port->stopAfterRadio();
}

int CloneStation::radiosUnderWay() const
{
    int count = 0;
    for (const auto &port : m_ports) {
        switch (port->status().activity) {
        case Activity::Checking:
        case Activity::Copying:
        case Activity::Writing:
        case Activity::Verifying:
            ++count;
            break;
        default:
            break;
        }
    }
    return count;
}

bool CloneStation::claimRadio()
{
    if (m_stopping || m_finishing || m_logBlocked)
        return false;
    if (m_settings.mode == Mode::Continuous && m_settings.count > 0 &&
        m_claimed >= m_settings.count)
        return false;
    if (drawsNumbers() && m_returnedNumbers.isEmpty()) {
        // A number from the inventory before the radio is taken; none: the
        // station waits, as for a log, and asks again.
        QString why;
        const std::optional<qint64> number =
            m_records->takeNumber(m_settings.stamp.pattern(), m_settings.firstNumber, &why);
        if (!number || *number > m_settings.stamp.largestNumber()) {
            if (number)
                m_records->giveBackNumber(m_settings.stamp.pattern(), *number, &why);
            if (number && !std::exchange(m_numbersUsedUp, true))
                emit numbersUsedUp(m_settings.stamp.largestNumber());
            if (!number && !m_logBlocked) {
                m_logBlocked = true;
                emit logFailed(m_records->displayUrl(), why);
                m_logRetry.start(LogRetryMs);
            }
            return false;
        }
        m_returnedNumbers.append(int(*number));
    }
    if (!drawsNumbers() && !m_settings.stamp.isEmpty() && m_returnedNumbers.isEmpty() &&
        m_nextNumber > m_settings.stamp.largestNumber()) {
        if (!std::exchange(m_numbersUsedUp, true))
            emit numbersUsedUp(m_settings.stamp.largestNumber());
        if (m_claimed == m_recorded)
            QMetaObject::invokeMethod(this, &CloneStation::stop, Qt::QueuedConnection);
        return false;
    }
    ++m_claimed;
    return true;
}

int CloneStation::takeNumber()
{
    if (!m_returnedNumbers.isEmpty())
        return m_returnedNumbers.takeFirst();
    return int(m_nextNumber++);
}

void CloneStation::returnNumber(int number)
{
    if (drawsNumbers()) {
        QString why;
        if (m_records->giveBackNumber(m_settings.stamp.pattern(), number, &why))
            return;
        // The store cannot take it now: it goes back when the station stops.
    }
    const auto at = std::lower_bound(m_returnedNumbers.begin(), m_returnedNumbers.end(), number);
    m_returnedNumbers.insert(at, number);
}

bool CloneStation::keepsNumber(qint64 number)
{
    if (!drawsNumbers())
        return false;
    if (const qsizetype at = m_returnedNumbers.indexOf(int(number)); at >= 0) {
        m_returnedNumbers.removeAt(at);
        return true;
    }
    QString why;
    return m_records->isNumberGivenOut(m_settings.stamp.pattern(), number, &why).value_or(false);
}

RadioData CloneStation::planFor(int number) const
{
    RadioData plan = m_settings.plan;
    if (!m_settings.stamp.isEmpty()) {
        EmbeddedMessages messages = plan.messages();
        messages.setMessageB(m_settings.stamp.messageFor(number));
        plan.setMessages(messages);
    }
    return plan;
}

void CloneStation::recordRadio(const StationLog::Record &record)
{
    ++m_recorded;
    if (record.outcome.succeeded())
        ++m_done;
    else
        ++m_failed;
    if (record.outcome.result == RadioOutcome::Result::Completed)
        ++m_written;
    if (m_log) {
        QString why;
        const QString row = StationLog::row(record, m_planName, m_planChecksum);
        if (!m_log->append(row, &why) && !m_logBlocked) {
            m_logBlocked = true;
            emit logFailed(m_log->path(), why);
            m_logRetry.start(LogRetryMs);
        }
    }
    if (m_records) {
        QString why;
        const RecordStore::Entry entry =
            StationLog::inventoryEntry(record, m_planName, m_planChecksum, m_settings.jobName);
        if (!m_records->add(entry, &why) && !m_logBlocked) {
            m_logBlocked = true;
            emit logFailed(m_records->displayUrl(), why);
            m_logRetry.start(LogRetryMs);
        }
    }
    emit radioFinished(record);
    // The count reached, or the stamp's numbers used up: the station ends
    // once the last radio taken is done.
    if (m_settings.mode == Mode::Continuous &&
        ((m_settings.count > 0 && m_recorded >= m_settings.count) ||
         (m_numbersUsedUp && m_returnedNumbers.isEmpty() && m_claimed == m_recorded)))
        stop();
}

void CloneStation::retryLog()
{
    QString why;
    if ((m_log && !m_log->flush(&why)) || (m_records && !m_records->flush(&why))) {
        m_logRetry.start(LogRetryMs);
        return;
    }
    m_logBlocked = false;
    emit logWritten();
    for (const auto &port : m_ports)
        port->logWritten();
}

bool CloneStation::drawsNumbers() const
{
    return m_settings.numbersFromRecords && !m_settings.stamp.isEmpty() && m_records &&
           !m_records->isOff();
}

void CloneStation::portStopped()
{
    if (--m_portsRunning > 0)
        return;
    // Numbers drawn and not stamped into any radio go back for the next run.
    if (drawsNumbers()) {
        QString why;
        for (const int number : std::as_const(m_returnedNumbers))
            m_records->giveBackNumber(m_settings.stamp.pattern(), number, &why);
        m_returnedNumbers.clear();
    }
    m_running = false;
    m_stopping = false;
    m_finishing = false;
    emit finished();
}
