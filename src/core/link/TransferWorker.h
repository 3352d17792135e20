#pragma once

#include "core/image/MemoryCodec.h"
#include "core/image/RadioData.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

class SessionTiming;

// What a worker needs of its session, and all it may touch: it sends a
// request and parks, reads the answer the session collected, and reports
// progress, the Ok button's state and its end. Every report names the
// attempt, so that a worker given up is not heard.
class WorkerLink
{
public:
    virtual ~WorkerLink() = default;

    // A new attempt's transfer begins: its failures may be told again.
    virtual void transferStarting() = 0;
    // Sends a request whose answer is `expected` bytes long; the answer timer runs when asked.
    virtual void sendRequest(quint64 attempt, const QByteArray &bytes, int expected,
                             bool startAnswerTimer) = 0;
    // A line error came while the worker was parked: its request failed.
    virtual bool lineErrorSeen() const = 0;
    // Byte `index` of the answer the worker was woken with.
    virtual quint8 answerByte(int index) const = 0;
    virtual void blockMoved(bool written, int address, const Block &block) = 0;
    // The end byte is on its way; true once it has left the port.
    virtual void expectOutputDrain() = 0;
    virtual bool outputDrained() const = 0;
    virtual void reportProgress(quint64 attempt, int value, int maximum) = 0;
    virtual void reportOkEnabled(quint64 attempt, bool enabled) = 0;
    virtual void reportDone(quint64 attempt, bool completed) = 0;
    virtual SessionTiming &timing() = 0;
};

// The worker of a session: moves the memory blocks one request at a time.
// After each request it parks until the UI thread wakes it with the answer.
// The wake is an auto-reset event: one that comes before the worker parked is
// kept for its next park, so none is lost, and several count as one. A read
// decodes into data of its own and a write encodes from its own copy: the
// worker touches no shared object.
class TransferWorker
{
public:
    // A read of a radio that identified with the model code.
    TransferWorker(WorkerLink *link, quint64 attempt, const QString &modelCode);
    // A write of the data.
    TransferWorker(WorkerLink *link, quint64 attempt, const RadioData &data);
    ~TransferWorker();

    void start();
    // Wakes the parked worker with the answer the session holds now.
    void wake();
    // Tells a worker waiting for the output to drain to look again.
    void poke();
    // Lets the worker go: it wakes, touches nothing more and ends.
    void abandon();
    bool isParked();
    quint64 attempt() const { return m_attempt; }
    // What a completed read decoded; read on the UI thread after the worker said it is done.
    RadioData result() const { return m_data; }

private:
    struct Abandoned
    {
    };

    void run();
    bool runRead();
    bool runWrite();
    bool exchangeAck();
    bool readBlock(int address, Block *block);
    bool writeBlock(int address, const Block &block, quint8 command);
    void sendEnd();
    void park();
    void pause(int ms);
    void request(const QByteArray &bytes, int expected, bool startAnswerTimer);
    quint8 answerByte(int index);
    void advanceProgress();

    WorkerLink *const m_link;
    const quint64 m_attempt;
    const bool m_reading;
    const QString m_modelCode;
    RadioData m_data;
    std::mutex m_lock;
    std::condition_variable m_signal;
    bool m_signaled = false;
    bool m_parked = false;
    bool m_abandoned = false;
    std::thread m_thread;
    int m_progress = 0;
    int m_progressMaximum = 0;
};
