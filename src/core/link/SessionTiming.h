#pragma once

#include <QList>

#include <mutex>

// The waits and deadlines of a radio session, each with the length the
// radio needs: the pauses between bytes and after a stored block, and how
// long an answer may take. The real lengths are the default. Tests run the
// waits shorter, or not at all, and read back which waits the session made;
// the deadlines they may shorten too.
class SessionTiming
{
public:
    // A wait the session makes on purpose, blocking its thread.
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
        CloseDialog,   // 300 ms: a failed open or a completed read closes the dialog
        EndDrainCheck, // 50 ms between checks that the end byte has left, 100 checks at most
    };

    static int realMs(Wait wait);
    static int realMs(Deadline deadline);

    // 1 is the real length, 0.1 a tenth of it, 0 no wait at all.
    void setWaitScale(double scale);
    void setDeadlineScale(double scale);
    double waitScale() const;
    double deadlineScale() const;

    int ms(Wait wait) const;
    int ms(Deadline deadline) const;

    // Makes a wait on the calling thread, and notes it.
    void wait(Wait wait);
    // Notes a wait the caller makes in its own way; returns its length.
    int take(Wait wait);
    // The waits made so far, in order; the session's and its worker's.
    QList<Wait> waitsMade() const;
    void clearWaitsMade();

private:
    mutable std::mutex m_lock;
    double m_waitScale = 1.0;
    double m_deadlineScale = 1.0;
    QList<Wait> m_made;
};
