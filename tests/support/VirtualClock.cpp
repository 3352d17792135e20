/*
 * Replaces waiting with bookkeeping: pending timers are sorted by due time, and firing one moves
 * the clock to that time. m_due finds the earliest timer and m_keys finds a timer's entry, so both
 * must change together. advance(), runUntil() and the clock's own pace all go through fireNext().
 */
#include "support/VirtualClock.h"

#include <QCoreApplication>
#include <QTimer>

#include <limits>

VirtualClock::VirtualClock() : m_start(QDate(2026, 12, 13), QTime(9, 0))
{}

VirtualClock::~VirtualClock() = default;

void VirtualClock::arm(ClockTimer *timer, int ms)
{
    disarm(timer);
    // The sequence number breaks ties: two timers due at 500 fire in the order they were armed. A
    // negative wait counts as 0.
    const std::pair<qint64, quint64> key{m_now + std::max(0, ms), m_sequence++};
    m_due.emplace(key, timer);
    m_keys.emplace(timer, key);
}

void VirtualClock::disarm(ClockTimer *timer)
{
    const auto found = m_keys.find(timer);
    if (found == m_keys.end())
        return;
    m_due.erase(found->second);
    m_keys.erase(found);
}

void VirtualClock::settle()
{
    // Handling one event may post another, hence several rounds; the fixed number keeps events
    // that post without end from hanging the test.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

bool VirtualClock::fireNext(qint64 until)
{
    if (m_due.empty() || m_due.begin()->first.first > until)
        return false;
    const auto next = m_due.begin();
    ClockTimer *timer = next->second;
    m_now = std::max(m_now, next->first.first);
    // Taken out of both maps before it fires, so its handler can arm it again.
    m_keys.erase(timer);
    m_due.erase(next);
    fire(timer);
    settle();
    return true;
}

void VirtualClock::advance(qint64 ms)
{
    const qint64 until = m_now + ms;
    settle();
    // Timers armed on the way count too: from 0, advance(100) fires one that rearms itself every
    // 40 ms at 40 and 80.
    while (fireNext(until)) {
    }
    m_now = until;
}

bool VirtualClock::runUntil(const std::function<bool()> &done, qint64 limitMs)
{
    const qint64 until = m_now + limitMs;
    settle();
    while (!done()) {
        if (!fireNext(until)) {
            // With no timer left the time stays; with the next one beyond the limit it moves to
            // the limit.
            m_now = std::max(m_now, m_due.empty() ? m_now : until);
            return done();
        }
    }
    return true;
}

void VirtualClock::setRunningOnItsOwn(bool on, std::function<void()> meanwhile)
{
    // Turned on again, the clock runs with the new meanwhile in place of the old.
    m_ownPace.reset();
    if (!on)
        return;
    // A timer of no interval fires once the events posted before it are handled.
    m_ownPace = std::make_unique<QTimer>();
    QObject::connect(m_ownPace.get(), &QTimer::timeout, [this, meanwhile] {
        if (fireNext(std::numeric_limits<qint64>::max()) && meanwhile)
            meanwhile();
    });
    m_ownPace->start(0);
}
