/*
 * Runs the program's timers on Qt. A ClockTimer knows only whether it is active; start() and
 * stop() pass to its clock's arm() and disarm(), and fire() brings the timeout back as a signal.
 */
#include "core/link/Clock.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

class SystemClock final : public Clock
{
public:
    SystemClock() { m_started.start(); }

    qint64 elapsedMs() const override { return m_started.elapsed(); }
    QDateTime currentDateTime() const override { return QDateTime::currentDateTime(); }

protected:
    void arm(ClockTimer *timer, int ms) override { systemTimer(timer)->start(std::max(0, ms)); }
    void disarm(ClockTimer *timer) override { systemTimer(timer)->stop(); }

private:
    QElapsedTimer m_started;
};

} // namespace

Clock &Clock::system()
{
    static SystemClock clock;
    return clock;
}

void Clock::fire(ClockTimer *timer)
{
    if (!timer->m_active)
        return;
    // Cleared before the signal, so that a slot may start the timer again without losing the new
    // run.
    timer->m_active = false;
    emit timer->timeout();
}

QTimer *Clock::systemTimer(ClockTimer *timer)
{
    if (!timer->m_systemTimer) {
        // Made on first use and owned by the ClockTimer, which deletes it as its child.
        timer->m_systemTimer = new QTimer(timer);
        timer->m_systemTimer->setSingleShot(true);
        // The protocol's pauses are a few milliseconds; a coarse timer would stretch them.
        timer->m_systemTimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer->m_systemTimer, &QTimer::timeout, timer,
                         [timer] { Clock::fire(timer); });
    }
    return timer->m_systemTimer;
}

ClockTimer::ClockTimer(Clock &clock, QObject *parent) : QObject(parent), m_clock(&clock)
{}

ClockTimer::~ClockTimer()
{
    // This calls the clock if the timer is still active, so a clock must outlive its running
    // timers.
    stop();
}

void ClockTimer::start(int ms)
{
    m_active = true;
    m_clock->arm(this, ms);
}

void ClockTimer::stop()
{
    if (!m_active)
        return;
    m_active = false;
    m_clock->disarm(this);
}
