#pragma once

#include "core/image/MemoryCodec.h"
#include "core/image/RadioData.h"
#include "core/link/Clock.h"
#include "core/link/PortAdapter.h"
#include "core/link/SessionNotice.h"
#include "core/link/SessionTiming.h"
#include "core/text/BoxKind.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

class RadioModel;

// One conversation with a radio over a serial port: the handshake that puts
// the radio into programming mode, the identification of its model, and the
// block transfer, one request at a time. Everything happens on the thread
// the session lives on, as steps of its event loop: a wait is a timer the
// session returns to, an answer is the port's data event, and a silence is a
// deadline's timer. So the thread never sleeps, and an abort ends the
// session at once. A read produces the radio's data; a write stores the data
// it was given; a probe asks whether a radio is there and, when asked, reads
// a few blocks to tell which radio it is. Its front end (a radio job, a
// probe) sees progress, typed notices and how each attempt ended; nothing
// here knows a widget or a message text.
class SerialSession : public QObject
{
    Q_OBJECT

public:
    enum class Kind
    {
        Read,
        Write,
        // The handshake and identification, the blocks asked for, then the
        // end byte; no waits before the handshake and no notices.
        Probe,
    };
    // Where the conversation on the wire stands. Bytes are taken only while
    // an answer is awaited: in Handshaking, Identifying and Requesting.
    enum class State
    {
        Idle,         // no attempt under way yet
        Settling,     // an attempt waits for the line and the radio before its handshake
        Handshaking,  // STX and "PROGRAM" went out; the radio's acknowledge is awaited
        Identifying,  // STX again; the 8-byte identification is awaited
        Requesting,   // the transfer: the answer to its request or acknowledge is awaited
        StoringBlock, // a written half was answered; the radio stores it
        Ending,       // the end byte is leaving the port
        Finished      // the attempt ended or was given up; answers are ignored
    };
    enum class ModelCheck
    {
        Match,
        AskForce,
        Refuse
    };

    // One block of a transfer: where it goes, the write command (0 for a read) and its bytes.
    struct Step
    {
        int address = 0;
        quint8 command = 0;
        Block block{};
    };

    // Shows a notice and returns the button pressed.
    using NoticeHandler = std::function<BoxAnswer(const SessionNotice &notice)>;
    // Sees every block read or written.
    using BlockObserver = std::function<void(bool written, int address, const Block &block)>;

    // The longest answer the radio gives: a block half read, its command,
    // address and length, then 8 bytes. Bytes beyond it are ignored.
    static constexpr int LongestAnswer = 12;

    SerialSession(Kind kind, PortAdapter *port, Clock &clock, QObject *parent = nullptr);
    ~SerialSession() override;

    void setNoticeHandler(NoticeHandler handler) { m_notify = std::move(handler); }
    void setBlockObserver(BlockObserver observer) { m_blockObserver = std::move(observer); }
    // The session's waits and deadlines; tests shorten them and read back the waits made.
    SessionTiming &timing() { return m_timing; }
    void setPortName(const QString &name) { m_portName = name; }
    // What a write stores: a copy, taken now.
    void setDataToWrite(const RadioData &data) { m_dataToWrite = data; }
    // A probe's blocks to read after the identification, by address.
    void setBlocksToRead(const QList<int> &addresses) { m_blocksToRead = addresses; }
    // Nobody reads the notices as they come (a station, a script): a failure
    // is told without the pause a person gets before the message.
    void setUnattended(bool unattended) { m_unattended = unattended; }
    // The owner opens and closes the port; the session only uses it.
    void setPortHeldOpen(bool held) { m_portHeldOpen = held; }

    Kind kind() const { return m_kind; }
    // The model code the radio reported in its identification; empty before.
    QString radioCode() const { return m_radioCode; }
    // Something answered the handshake with its acknowledge in this attempt.
    bool handshakeAcknowledged() const { return m_handshakeAcknowledged; }
    State state() const { return m_state; }
    // A read completed; its data are readData().
    bool readDone() const { return m_readDone; }
    // The radio's data, once a read completed: settings range-checked as a read does.
    const RadioData &readData() const { return m_readData; }
    // The radio's identity block named no model (blank, or broken): the data
    // read name the model of its identification, in that model's first band.
    bool identityUnreadable() const { return m_identityUnreadable; }
    // The blocks a completed read or probe brought, by address.
    QMap<int, Block> blocksRead() const { return m_blocksRead; }
    int attempts() const { return m_attempts; }
    // How the last attempt ended; Running while one is under way.
    SessionOutcome outcome() const { return m_outcome; }
    // The band the radio was built for, as its identity block said before a
    // write, when it differed from the data's; empty otherwise.
    QString radioBand() const { return m_radioBand; }
    // A write began to store blocks and did not complete: the radio is partly programmed.
    bool radioPartlyWritten() const { return m_partlyWritten; }
    // The front end was told so already.
    bool partlyWrittenTold() const { return m_partlyWrittenTold; }
    // The blocks a write of the data stores, in the order it stores them;
    // false when a channel cannot be encoded.
    static bool writeSteps(const RadioData &data, QList<Step> *steps);
    // Blocks a transfer moves, from the first request to the end byte.
    static int transferBlocks(Kind kind, const RadioModel &model);

    // Opens the port; false, with a notice, when it cannot.
    bool openPort();
    // A fresh attempt from the handshake (a write first waits 450 ms).
    void start();
    // Ends the session: the port closes and any transfer stops where it stands.
    void close();
    // Ends the session at once and takes the radio out of programming mode:
    // whatever was under way stops and the end byte is sent. It never waits
    // for the line: the port closes as soon as the byte has left it.
    void abort();

    static ModelCheck checkModel(const QString &radioCode, const RadioModel &current);
    // Whether 8 bytes are an identification answer: "P", a model code of four
    // letters or digits, and three bytes that are not looked at.
    static bool isIdentification(const QByteArray &answer);

signals:
    void progressMaximumChanged(int maximum);
    void progressChanged(int value);
    // An attempt is over and no retry follows from it: completed or not.
    void attemptEnded(SessionOutcome outcome);

private:
    // What the transfer waits for from the radio.
    enum class Pending
    {
        None,
        FirstAck,     // the acknowledge that opens the transfer
        ReadHalf,     // the 12-byte answer to a read request
        AckAfterRead, // the acknowledge after a read answer
        WriteHalf,    // the one-byte answer to a write request
    };
    // Hears the port's events, or no longer.
    void listen(bool on);
    // Tells the front end how the attempt stands and returns its answer; the
    // outcome is the attempt's from now. A failure is told once an attempt.
    BoxAnswer tell(SessionNotice::Type type, SessionOutcome outcome);
    BoxAnswer notify(SessionNotice::Type type, SessionOutcome outcome);
    // The attempt is over and no retry follows from it. Every path that ends
    // an attempt ends with this, as its last step: a listener may end the session.
    void finish(SessionOutcome outcome);
    bool transferUnderWay() const;
    // A wait is under way that keeps the port's events until it is over.
    bool holdsPortEvents() const;
    // Makes a wait, then the next step; nothing more happens until it is over.
    void pause(SessionTiming::Wait wait, std::function<void()> next);
    void pauseMs(int ms, std::function<void()> next);
    void stopTimers();
    // The session's part of closing, the port left as it is.
    void endSession();
    // Whether the end byte is still in the port's output; if so, looks again
    // in 50 ms, as long as the looks allowed last.
    bool endByteStillLeaving();
    void startAttempt();
    void beginHandshake();
    void sendHandshake();
    void sendProgramLetter(int index);
    void onDataAvailable();
    void onLineError();
    void identified(const QByteArray &answer);
    void beginTransfer(const QString &modelCode);
    void sendAcknowledge(Pending pending);
    void sendRequest();
    void answerArrived();
    void halfDone();
    // A write first reads the radio's identity block: a radio built for
    // another band is written only when the front end says Yes.
    bool acceptRadioBand(const Block &identity);
    void sendEnd();
    void checkEndDrained();
    // The transfer is over: the radio holds what it was sent (completed), or it failed.
    void transferEnded(bool completed);
    void readCompleted();
    void writeEnded(bool completed);
    void advanceProgress();
    void onHandshakeTimeout();
    void onAnswerTimeout();
    void onRestartTimeout();
    // No answer, or a broken one, to the handshake or identification; to a request.
    void handshakeFailed(SessionOutcome outcome);
    void requestFailed(SessionOutcome outcome);
    bool send(const QByteArray &bytes);
    // The port cannot be opened or written: the attempt ends here.
    void portFailed();
    void startDeadline(ClockTimer &timer, SessionTiming::Deadline deadline);
    RadioData decodeRead(bool *identityUnreadable) const;

    const Kind m_kind;
    // The port may be taken apart before the session (both belong to a dialog).
    QPointer<PortAdapter> m_port;
    SessionTiming m_timing;
    NoticeHandler m_notify;
    BlockObserver m_blockObserver;
    QString m_portName;
    QString m_radioCode;
    RadioData m_dataToWrite;
    RadioData m_readData;
    QList<int> m_blocksToRead;
    QMap<int, Block> m_blocksRead;
    bool m_unattended = false;
    bool m_portHeldOpen = false;

    State m_state = State::Idle;
    // Bytes still missing from the current answer; may go below zero.
    int m_expectedCount = 0;
    int m_receiveIndex = 0;
    std::array<quint8, LongestAnswer> m_receiveBuffer{};
    // A failure message was shown for this attempt; later ones and the timeouts keep quiet.
    bool m_failureShown = false;
    // A line error woke the transfer's pending request, or spoiled the block being stored.
    bool m_lineErrorFlag = false;
    // The port's events that came during a wait, taken when it is over.
    bool m_dataDeferred = false;
    bool m_lineErrorDeferred = false;
    // From the port's opening until the first line error: one silent restart allowed.
    bool m_firstAttempt = false;
    bool m_readDone = false;
    bool m_identityUnreadable = false;
    bool m_handshakeAcknowledged = false;
    // When the port was last opened, for the line to settle before the handshake.
    qint64 m_openedAt = -1;

    // The first four bytes a read answer must carry; empty for other requests.
    QByteArray m_answerHeader;

    // The transfer: its blocks in order, where it stands, and what it waits for.
    QList<Step> m_steps;
    int m_stepIndex = 0;
    int m_halfOffset = 0; // the byte of the block the half under way starts at: 0 or 8
    Pending m_pending = Pending::None;
    QString m_transferModel;
    int m_progress = 0;
    int m_progressMaximum = 0;

    int m_attempts = 0;
    bool m_closed = false;
    bool m_listening = false;
    // The radio may be in programming mode: it heard a handshake of this session.
    bool m_handshakeSent = false;
    SessionOutcome m_outcome = SessionOutcome::Running;
    bool m_partlyWritten = false;
    QString m_radioBand;
    bool m_bandDeclined = false;
    bool m_partlyWrittenTold = false;

    // The wait under way and the step that follows it.
    ClockTimer m_stepTimer;
    std::function<void()> m_afterStep;
    // No answer to the handshake or the identification within 500 ms.
    ClockTimer m_handshakeTimer;
    // No answer to a read or write request within 100 ms.
    ClockTimer m_answerTimer;
    // The read's silent restart 500 ms after its first line error.
    ClockTimer m_restartTimer;
    // The next look whether the end byte has left the port, and how many are left.
    ClockTimer m_drainTimer;
    int m_drainChecksLeft = 0;
    bool m_closingPort = false; // ended by abort(): the port closes once its end byte is out
};
