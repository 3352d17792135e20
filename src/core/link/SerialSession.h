#pragma once

#include "core/image/MemoryCodec.h"
#include "core/image/RadioData.h"
#include "core/link/PortAdapter.h"
#include "core/link/SessionNotice.h"
#include "core/link/SessionTiming.h"
#include "core/link/TransferWorker.h"
#include "core/text/BoxKind.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class RadioModel;

// One conversation with a radio over a serial port: the handshake that puts
// the radio into programming mode, the identification of its model, and the
// block transfer that a worker thread runs while this object, on the UI
// thread, takes the answers from the port, wakes the worker and watches for
// silence. A read produces the radio's data; a write stores the data it was
// given. Front ends see progress, the Ok button's state, typed notices and
// the request to close; nothing here knows a widget or a message text.
class SerialSession : public QObject, private WorkerLink
{
    Q_OBJECT

public:
    enum class Kind
    {
        Read,
        Write
    };
    enum class State
    {
        Transfer,      // a worker moves blocks; every complete answer wakes it
        AwaitAck,      // the handshake was sent; the radio's 0x06 is awaited
        AwaitIdentity, // the identification request was sent; 8 bytes are awaited
        Finished       // the worker ended or was given up; answers are ignored
    };
    enum class ModelCheck
    {
        Match,
        AskForce,
        Refuse
    };

    // Shows a notice and returns the button pressed.
    using NoticeHandler = std::function<BoxAnswer(const SessionNotice &notice)>;
    // Sees every block the worker read or wrote, on the worker's thread.
    using BlockObserver = std::function<void(bool written, int address, const Block &block)>;

    static constexpr int BufferSize = 49;

    SerialSession(Kind kind, PortAdapter *port, QObject *parent = nullptr);
    ~SerialSession() override;

    void setNoticeHandler(NoticeHandler handler) { m_notify = std::move(handler); }
    void setBlockObserver(BlockObserver observer) { m_blockObserver = std::move(observer); }
    // The session's waits and deadlines; tests shorten them and read back the waits made.
    SessionTiming &timing() override { return m_timing; }
    void setPortName(const QString &name) { m_portName = name; }
    // What a write stores: a copy, taken now.
    void setDataToWrite(const RadioData &data) { m_dataToWrite = data; }

    Kind kind() const { return m_kind; }
    // The model code the radio reported in its identification; empty before.
    QString radioCode() const { return m_radioCode; }
    State state() const { return m_state; }
    // A read completed; its data are readData().
    bool readDone() const { return m_readDone; }
    // The radio's data, once a read completed: settings range-checked as a read does.
    const RadioData &readData() const { return m_readData; }
    bool okEnabled() const { return m_okEnabled; }
    int attempts() const { return m_attempts; }
    PortAdapter *port() const { return m_port; }
    // How the last attempt ended; Running while one is under way.
    SessionOutcome outcome() const { return m_outcome; }
    // A write began to store blocks and did not complete: the radio is partly programmed.
    bool radioPartlyWritten() const { return m_partlyWritten; }
    // The front end was told so already.
    bool partlyWrittenTold() const { return m_partlyWrittenTold; }

    // Opens the port (the dialog's show); false, with a notice, when it cannot.
    bool openPort();
    // The Ok button: a fresh attempt from the handshake (a write first waits 450 ms).
    void start();
    // Ends the session: the port closes and any worker is let go.
    void close();
    // Ends the session at once and takes the radio out of programming mode:
    // the worker is let go, the end byte is sent and the port closes.
    void abort();

    static ModelCheck checkModel(const QString &radioCode, const RadioModel &current);
    // Whether 8 bytes are an identification answer: "P", a model code of four
    // letters or digits, and three bytes that are not looked at.
    static bool isIdentification(const QByteArray &answer);

signals:
    void progressMaximumChanged(int maximum);
    void progressChanged(int value);
    void okEnabledChanged(bool enabled);
    void closeRequested();

private:
    // What the worker asks of the session, from its own thread.
    void transferStarting() override { m_failureShown = false; }
    void sendRequest(quint64 attempt, const QByteArray &bytes, int expected,
                     bool startAnswerTimer) override;
    bool lineErrorSeen() const override { return m_lineError; }
    quint8 answerByte(int index) const override;
    void blockMoved(bool written, int address, const Block &block) override;
    void expectOutputDrain() override { m_outputPending = 1; }
    bool outputDrained() const override { return m_outputPending.load() == 0; }
    void reportProgress(quint64 attempt, int value, int maximum) override;
    void reportOkEnabled(quint64 attempt, bool enabled) override;
    void reportDone(quint64 attempt, bool completed) override;

    BoxAnswer notify(SessionNotice::Type type, SessionOutcome outcome);
    void endAttempt(SessionOutcome outcome);
    void setOkEnabled(bool enabled);
    void startAttempt();
    void sendHandshake();
    void onDataAvailable();
    void onLineError();
    void identified(const QByteArray &answer);
    void startWorker(const QString &modelCode);
    void giveUpWorker();
    // Lets the current worker go (it wakes, touches nothing and ends) and keeps it to be joined.
    void retireWorker();
    void onWorkerDone(quint64 attempt, bool completed);
    void onHandshakeTimeout();
    void onAnswerTimeout();
    void onRestartTimeout();
    void onCloseTimeout();
    // No answer, or a broken one, to the handshake or identification; to a request.
    void handshakeFailed(SessionOutcome outcome);
    void requestFailed(SessionOutcome outcome);
    bool send(const QByteArray &bytes);
    void portFailed();
    void startTimer(QTimer &timer, SessionTiming::Deadline deadline);

    // What the worker hands to the UI thread, in order.
    struct Posted
    {
        enum Type
        {
            Send,
            Progress,
            OkEnabled,
            Done
        } type = Send;
        quint64 attempt = 0;
        QByteArray bytes;
        bool flag = false;
        int value = 0;
        int maximum = 0;
    };
    void post(Posted item);
    Q_INVOKABLE void drainPosted();

    const Kind m_kind;
    // The port may be taken apart before the session (both belong to a dialog).
    QPointer<PortAdapter> m_port;
    NoticeHandler m_notify;
    BlockObserver m_blockObserver;
    QString m_portName;
    QString m_radioCode;
    RadioData m_dataToWrite;
    RadioData m_readData;

    State m_state = State::Transfer;
    // Bytes still missing from the current answer; may go below zero.
    std::atomic<int> m_expectedCount{0};
    int m_receiveIndex = 0;
    std::array<quint8, BufferSize> m_receiveBuffer{};
    // A failure message was shown for this attempt; later ones and the timeouts keep quiet.
    std::atomic<bool> m_failureShown{false};
    // A line error woke the parked worker; its pending request counts as failed.
    std::atomic<bool> m_lineError{false};
    std::atomic<qint64> m_outputPending{0};
    // From the dialog's showing until the first line error: one silent restart allowed.
    bool m_firstAttempt = false;
    bool m_readDone = false;

    // A request of the worker is on the wire and its answer is due. Bytes that
    // come while none is due (a repeated acknowledge) are no answer to anything.
    bool m_answerDue = false;
    // The first four bytes a read answer must carry; empty for other requests.
    QByteArray m_answerHeader;

    // The buffer as it stood when the worker was last woken; the worker reads this copy.
    mutable std::mutex m_answerLock;
    std::array<quint8, BufferSize> m_answer{};

    std::mutex m_postLock;
    std::deque<Posted> m_posted;

    std::unique_ptr<TransferWorker> m_worker;
    std::vector<std::unique_ptr<TransferWorker>> m_retired;
    quint64 m_attempt = 0;
    int m_attempts = 0;
    bool m_okEnabled = true;
    bool m_closed = false;
    SessionTiming m_timing;
    bool m_handshakeSent = false;
    SessionOutcome m_outcome = SessionOutcome::Running;
    bool m_partlyWritten = false;
    bool m_partlyWrittenTold = false;

    // No answer to the handshake or the identification within 500 ms.
    QTimer m_handshakeTimer;
    // No answer to a read or write request within 100 ms.
    QTimer m_answerTimer;
    // The read's silent restart 500 ms after its first line error.
    QTimer m_restartTimer;
    // Closing the dialog 300 ms after a failed open or a completed read.
    QTimer m_closeTimer;
};
