#pragma once

#include "core/link/Clock.h"

#include <QList>

// The waits and deadlines of a radio session, each with the length the radio
// needs, and the clock that measures them. The real lengths on the system
// clock are the default. A wait is a step the session returns to on its
// clock, never a sleep. Tests scale the waits and deadlines, move a clock of
// their own, and read back which waits the session made.
class SessionTiming
{
public:
    // A wait the session makes on purpose before its next step.
    enum class Wait
    {
        SettleLine,          // 50 ms after the port is opened or cleared
        BeforeWrite,         // 450 ms before a write's handshake
        BeforeReadHandshake, // 500 ms before a read's handshake
        AfterStx,            // 200 ms after the handshake's 0x02
        BetweenProgramBytes, // 2 ms between the letters of "PROGRAM"
        AfterAnswer,         // 5 ms after an acknowledge, an identification or a read answer
        BeforeFailureNotice, // 2500 ms before the handshake's silence is told
        BeforeRetry,         // 1000 ms before an attempt starts again
        AfterWrittenBlock,   // 28 ms after a written half block is acknowledged
    };
    // How long the session waits for something before it gives it up.
    enum class Deadline
    {
        Handshake,     // 500 ms: the acknowledge of the handshake, the identification
        Answer,        // 100 ms: the answer to a request
        ReadRestart,   // 500 ms: a read's one silent restart after a line error
        EndDrainCheck, // 50 ms between checks that the end byte has left, 100 checks at most
    };

    explicit SessionTiming(Clock &clock = Clock::system()) : m_clock(&clock) {}

    static int realMs(Wait wait);
    static int realMs(Deadline deadline);

    Clock &clock() const { return *m_clock; }

    // 1 is the real length, 0.1 a tenth of it, 0 no wait at all. Deadlines
    // keep their real length: on a virtual clock they take no time anyway.
    void setWaitScale(double scale);
    double waitScale() const { return m_waitScale; }

    int ms(Wait wait) const;
    int ms(Deadline deadline) const;

    // Notes a wait the session is about to make; returns its length.
    int take(Wait wait);
    // The waits made so far, in order.
    QList<Wait> waitsMade() const { return m_made; }

private:
    Clock *m_clock;
    double m_waitScale = 1.0;
    QList<Wait> m_made;
};
