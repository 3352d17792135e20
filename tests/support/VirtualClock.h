#pragma once

#include "core/link/Clock.h"

#include <QDateTime>

#include <functional>
#include <map>
#include <memory>

class QTimer;

// A clock that moves only when a test moves it: every timer on it fires in
// the order of its time, and the time jumps from one to the next, so a
// conversation of many waits runs at once. Qt's own events are handled
// between two timers, as the event loop would.
class VirtualClock : public Clock
{
public:
    VirtualClock();
    ~VirtualClock() override;

    qint64 elapsedMs() const override { return m_now; }
    QDateTime currentDateTime() const override { return m_start.addMSecs(m_now); }

    // Moves time on by ms, firing every timer that falls due on the way.
    void advance(qint64 ms);
    // Moves time on, timer by timer, until done() holds; false when it does
    // not hold within limitMs of the clock's time.
    bool runUntil(const std::function<bool()> &done, qint64 limitMs = 600000);
    // Timers armed now.
    int armed() const { return int(m_due.size()); }
    // While on, time moves on to the next timer whenever the thread's event
    // loop has handled what it had: code that runs an event loop of its own
    // until it is done (a verb of the command line) runs at once, in order.
    // What a test does meanwhile runs after each timer.
    void setRunningOnItsOwn(bool on, std::function<void()> meanwhile = {});

protected:
    void arm(ClockTimer *timer, int ms) override;
    void disarm(ClockTimer *timer) override;

private:
    // Handles the events Qt has for this thread now.
    static void settle();
    // Fires the earliest timer due by `until`; false when none is.
    bool fireNext(qint64 until);

    std::unique_ptr<QTimer> m_ownPace;
    QDateTime m_start;
    qint64 m_now = 0;
    quint64 m_sequence = 0;
    std::map<std::pair<qint64, quint64>, ClockTimer *> m_due;
    std::map<ClockTimer *, std::pair<qint64, quint64>> m_keys;
};
