#include "core/fleet/CloneStation.h"

#include "core/link/RadioProbe.h"

#include <QDateTime>
#include <QThread>

#include <algorithm>

using Presence = RadioProbe::Presence;

void CloneStation::Settings::setPace(double waitScale)
{
    job.waitScale = waitScale;
    pollMs = int(1000 * std::min(1.0, waitScale));
    answerMs = int(500 * std::clamp(waitScale, 0.2, 1.0));
}

CloneStation::CloneStation(const Settings &settings, QObject *parent)
    : QObject(parent), m_settings(settings)
{
    qRegisterMetaType<StationLog::Record>();
    qRegisterMetaType<CloneStation::PortState>();
}

CloneStation::~CloneStation()
{
    m_stop = true;
    for (QThread *thread : m_threads) {
        thread->wait();
        delete thread;
    }
}

void CloneStation::start()
{
    if (m_running)
        return;
    m_running = true;
    m_stop = false;
    m_portsRunning = int(m_settings.ports.size());
    for (const QString &port : std::as_const(m_settings.ports)) {
        QThread *thread = QThread::create([this, port] {
            runPort(port);
            QMetaObject::invokeMethod(this, &CloneStation::portEnded, Qt::QueuedConnection);
        });
        m_threads.push_back(thread);
        thread->start();
    }
    if (m_settings.ports.isEmpty())
        QMetaObject::invokeMethod(this, &CloneStation::finished, Qt::QueuedConnection);
}

void CloneStation::stop()
{
    m_stop = true;
}

bool CloneStation::rest(int ms) const
{
    for (int slept = 0; slept < ms; slept += 10) {
        if (m_stop)
            return false;
        QThread::msleep(ulong(std::min(10, ms - slept)));
    }
    return !m_stop;
}

bool CloneStation::claimRadio()
{
    if (m_stop)
        return false;
    if (m_settings.mode == Mode::Continuous && m_settings.count > 0 &&
        m_claimed.fetch_add(1) >= m_settings.count)
        return false;
    return true;
}

void CloneStation::report(const QString &port, PortState state, int percent, const QString &detail)
{
    QMetaObject::invokeMethod(
        this, [=, this] { emit portStateChanged(port, state, percent, detail); },
        Qt::QueuedConnection);
}

void CloneStation::recordRadio(const StationLog::Record &record)
{
    if (record.result == RadioJob::Result::Completed)
        ++m_done;
    else
        ++m_failed;
    emit radioFinished(record);
    // The count reached: the station ends once the last radio taken is done.
    if (m_settings.mode == Mode::Continuous && m_settings.count > 0 &&
        m_done + m_failed >= m_settings.count)
        stop();
}

void CloneStation::portEnded()
{
    if (--m_portsRunning > 0)
        return;
    m_running = false;
    emit finished();
}

void CloneStation::runPort(const QString &port)
{
    const int answerMs = m_settings.answerMs;
    const int pollMs = std::max(10, m_settings.pollMs);
    while (!m_stop) {
        QString model;
        if (m_settings.mode == Mode::Continuous) {
            report(port, PortState::WaitingForRadio);
            const RadioProbe::Result found =
                RadioProbe::probe(port, answerMs, m_settings.job.waitScale);
            if (found.presence != Presence::Answers) {
                rest(pollMs);
                continue;
            }
            model = found.modelCode;
        }
        if (!claimRadio())
            break;

        RadioJob job(port, m_settings.plan, m_settings.job);
        report(port, PortState::Writing, 0, model);
        const QDateTime started = QDateTime::currentDateTime();
        const RadioJob::Outcome outcome = job.run(m_stop, [&](RadioJob::Stage stage, int percent) {
            report(port,
                   stage == RadioJob::Stage::Writing ? PortState::Writing : PortState::Verifying,
                   percent, model);
        });
        StationLog::Record record;
        record.time = started;
        record.port = port;
        record.modelCode = outcome.modelCode.isEmpty() ? model : outcome.modelCode;
        record.result = outcome.result;
        record.reason = outcome.reason;
        record.verified = outcome.verified;
        record.seconds = double(outcome.milliseconds) / 1000.0;
        QMetaObject::invokeMethod(
            this, [this, record] { recordRadio(record); }, Qt::QueuedConnection);
        const bool completed = outcome.result == RadioJob::Result::Completed;
        report(port, completed ? PortState::Done : PortState::Failed, 100,
               completed ? record.modelCode : outcome.reason);
        if (m_settings.mode == Mode::Once || outcome.result == RadioJob::Result::Stopped)
            break;

        // The radio stays until it no longer answers twice in a row, or its port goes.
        if (!rest(pollMs))
            break;
        report(port, PortState::WaitingForRadioToLeave, 0,
               completed ? record.modelCode : outcome.reason);
        int misses = 0;
        while (!m_stop && misses < 2) {
            const RadioProbe::Result still =
                RadioProbe::probe(port, answerMs, m_settings.job.waitScale);
            if (still.presence == Presence::PortGone)
                break;
            misses = still.presence == Presence::Silent ? misses + 1 : 0;
            if (misses < 2)
                rest(pollMs);
        }
    }
    report(port, PortState::Stopped);
}
