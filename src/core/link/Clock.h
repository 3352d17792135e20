#pragma once

#include <QDateTime>
#include <QObject>

class ClockTimer;
class QTimer;

// Where the link and the bench take their time from: a steady count of
// milliseconds, the date and time of day, and single-shot timers. The system
// clock is the real one; a test moves a clock of its own instead, so that a
// conversation of many waits runs at once and in order.
class Clock
{
public:
    virtual ~Clock() = default;

    // Milliseconds on a steady count; only differences mean anything.
    virtual qint64 elapsedMs() const = 0;
    virtual QDateTime currentDateTime() const = 0;

    static Clock &system();

protected:
    friend class ClockTimer;
    // Makes the timer fire `ms` from now, replacing any time it had.
    virtual void arm(ClockTimer *timer, int ms) = 0;
    virtual void disarm(ClockTimer *timer) = 0;
    // What an implementation calls when a timer falls due.
    static void fire(ClockTimer *timer);
    // The Qt timer a real clock runs behind a timer.
    static QTimer *systemTimer(ClockTimer *timer);
};

// A single-shot timer whose time is a clock's: timeout() once, `ms` after start().
class ClockTimer : public QObject
{
    Q_OBJECT

public:
    explicit ClockTimer(Clock &clock, QObject *parent = nullptr);
    ~ClockTimer() override;

    void start(int ms);
    void stop();
    bool isActive() const { return m_active; }
    Clock &clock() const { return *m_clock; }

signals:
    void timeout();

private:
    friend class Clock;

    Clock *m_clock;
    bool m_active = false;
    QTimer *m_systemTimer = nullptr;
};
