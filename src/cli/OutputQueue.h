#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Standard output and standard error written by a thread of their own, so
// that a terminal stopped with Ctrl+S or a pipe nobody reads never stops the
// event loop that drives the radios. What is posted is queued and returns at
// once. The queue is bounded: when it is full, progress goes first (the
// oldest first) and is counted; a line that tells how a radio ended is never
// dropped. The count is said on standard error once the output moves again.
class OutputQueue
{
public:
    enum class Kind
    {
        Progress, // may be dropped when the output does not keep up
        Lasting,  // results and messages: never dropped
    };

    explicit OutputQueue(qsizetype limitBytes = 256 * 1024);
    ~OutputQueue();

    void post(int fd, const QByteArray &bytes, Kind kind);
    // Waits until everything queued is written (or its stream failed), then stops the thread.
    void finish();
    // Progress lines dropped so far.
    qsizetype dropped() const;
    // Why standard output took no more; empty while it took everything.
    QString outputFailure() const;

private:
    struct Item
    {
        int fd = 2;
        QByteArray bytes;
        Kind kind = Kind::Lasting;
    };

    void run();

    const qsizetype m_limit;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Item> m_items;
    qsizetype m_bytes = 0;
    qsizetype m_dropped = 0;
    qsizetype m_droppedUntold = 0;
    bool m_stopping = false;
    bool m_stderrFailed = false;
    QString m_outputFailure;
    std::thread m_thread;
};

// Standard output and standard error go through a queue while this lives:
// set up before a station says anything, drained when it goes (a second
// Ctrl+C ends a program whose output never moves again).
class QueuedOutput
{
public:
    QueuedOutput();
    ~QueuedOutput();
    QueuedOutput(const QueuedOutput &) = delete;
    QueuedOutput &operator=(const QueuedOutput &) = delete;

    // Writes what is queued and goes back to writing at once.
    void finish();

private:
    OutputQueue m_queue;
    bool m_finished = false;
    void (*m_oldPipeHandler)(int) = nullptr;
};
