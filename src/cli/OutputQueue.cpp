/*
 * Moves output from the posting threads to one writer thread through a queue guarded by m_lock.
 * The writer takes one item at a time and writes it with the lock released, so a blocked stream
 * does not hold up post. A failed write is remembered per stream, and later items for that stream
 * are taken off the queue unwritten. QueuedOutput ties the queue to the Cli output functions and
 * to the handling of SIGPIPE.
 */
#include "cli/OutputQueue.h"

#include "cli/Verb.h"
#include "core/files/FileAccess.h"

#include <csignal>

#include <unistd.h>

OutputQueue::OutputQueue(qsizetype limitBytes) : m_limit(limitBytes)
{
    // Started in the body, when all members the new thread uses have been constructed.
    m_thread = std::thread([this] { run(); });
}

OutputQueue::~OutputQueue()
{
    finish();
}

void OutputQueue::post(int fd, const QByteArray &bytes, Kind kind)
{
    if (bytes.isEmpty())
        return;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        // Posts made while finish is still draining are queued; after the join nobody would write
        // them, so they are discarded.
        if (m_stopping && !m_thread.joinable())
            return;
        m_items.push_back({fd, bytes, kind});
        m_bytes += bytes.size();
        // Over the limit: progress goes, oldest first, until the rest fits.
        for (auto it = m_items.begin(); m_bytes > m_limit && it != m_items.end();) {
            // The item just posted can go too if it is progress. Lasting items are passed over, so
            // they alone can hold the queue above the limit.
            if (it->kind == Kind::Progress) {
                m_bytes -= it->bytes.size();
                ++m_dropped;
                ++m_droppedUntold;
                it = m_items.erase(it);
            } else {
                ++it;
            }
        }
    }
    m_wake.notify_one();
}

void OutputQueue::finish()
{
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

qsizetype OutputQueue::dropped() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_dropped;
}

QString OutputQueue::outputFailure() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_outputFailure;
}

void OutputQueue::run()
{
    for (;;) {
        Item item;
        qsizetype untold = 0;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_wake.wait(lock, [this] { return m_stopping || !m_items.empty(); });
            if (m_items.empty())
                return; // stopping, and everything is written
            item = std::move(m_items.front());
            m_items.pop_front();
            m_bytes -= item.bytes.size();
            untold = std::exchange(m_droppedUntold, 0);
        }
        if (untold > 0 && item.fd == STDERR_FILENO) {
            const QByteArray note =
                QStringLiteral("veltrax-cli: %1 progress %2 dropped while the "
                               "output was blocked\n")
                    .arg(untold)
                    .arg(untold == 1 ? QStringLiteral("line was") : QStringLiteral("lines were"))
                    .toUtf8();
            FileAccess::writeAll(STDERR_FILENO, note);
        } else if (untold > 0) {
            // The count is put back by adding, since post may have counted more drops in the
            // meantime.
            const std::lock_guard<std::mutex> lock(m_lock);
            m_droppedUntold += untold;
        }
        QString why;
        bool failedBefore = false;
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            failedBefore = item.fd == STDOUT_FILENO ? !m_outputFailure.isEmpty() : m_stderrFailed;
        }
        // A stream that failed takes nothing more: what follows would be incomplete anyway.
        if (failedBefore || FileAccess::writeAll(item.fd, item.bytes, &why))
            continue;
        const std::lock_guard<std::mutex> lock(m_lock);
        // An empty text means no failure, so a failure without a reason still needs some words.
        if (item.fd == STDOUT_FILENO)
            m_outputFailure = why.isEmpty() ? QStringLiteral("unknown error") : why;
        else
            m_stderrFailed = true;
    }
}

QueuedOutput::QueuedOutput()
{
    // A reader that goes away is an output failure, not the end of the bench.
    m_oldPipeHandler = std::signal(SIGPIPE, SIG_IGN);
    Cli::setOutputQueue(&m_queue);
}

QueuedOutput::~QueuedOutput()
{
    finish();
}

void QueuedOutput::finish()
{
    if (std::exchange(m_finished, true))
        return;
    // The order matters: the queue is drained before Cli lets go of it, its failure is read once
    // the writer has stopped, and SIGPIPE gets its old handler back last, when no queued write can
    // raise it.
    m_queue.finish();
    Cli::setOutputQueue(nullptr);
    if (const QString failure = m_queue.outputFailure(); !failure.isEmpty())
        Cli::noteOutputFailure(failure);
    std::signal(SIGPIPE, m_oldPipeHandler);
}
