#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A radio on the other end of a pseudo-terminal: it serves the programming
// protocol from a memory image and can be told to misbehave. Tests, the
// benchmark and the command-line program talk to it through the real serial
// port code opened on devicePath(). Without start(), the same radio answers
// in memory: bytes given to feed() are answered at once into takeAnswers(),
// with no pace and no pauses.
class SimulatedRadio
{
public:
    static constexpr int ImageSize = 0x3E0;

    struct Behaviour
    {
        QString identCode = QStringLiteral("5520"); // the model code the radio reports
        bool silent = false;                        // answers nothing at all
        int answerRequests = -1;         // answers this many read/write requests, then falls silent
        quint8 handshakeReply = 0x06;    // what the radio sends after "PROGRAM"
        bool strayByteBeforeAck = false; // one stray byte in front of the handshake's 0x06
        bool splitAnswers = false;       // answers arrive in several small batches
        int extraBytes = 0;              // bytes sent after each read answer
        bool neverAcknowledge = false;   // no answer to the 0x06 after a read answer
        bool wirePace = false;           // bytes leave at 9600 baud, 2 stop bits (1.15 ms each)
        int stuckBlock = -1;             // a block whose memory ignores writes
        // Counted from 1 since the behaviour was set:
        int noiseBeforeAnswer = 0;  // the answer to this read request comes after a noise byte,
                                    // in the same batch
        int misaddressedAnswer = 0; // the answer to this read request carries another address
        QByteArray identAnswer;     // sent instead of the identification when not empty
        bool duplicateAcknowledge = false; // every write is acknowledged twice, 2 ms apart
        int loseOneIn = 0; // each byte the radio receives is lost with chance 1 in this many
        quint32 seed = 1;  // the losses' random sequence
    };

    // A radio image of 992 bytes: blocks at their radio addresses.
    explicit SimulatedRadio(const QByteArray &image = QByteArray(ImageSize, char(0xFF)));
    ~SimulatedRadio();

    bool start(QString *error = nullptr);
    void stop();
    // Closes the radio's end: the line goes away as a pulled cable would.
    void disconnect();

    QString devicePath() const { return m_devicePath; }

    // The radio in memory: what the cable brings, and the batches of bytes it
    // answered since last asked, in order.
    void feed(const QByteArray &bytes);
    QList<QByteArray> takeAnswers();

    void setBehaviour(const Behaviour &behaviour);
    // Another radio on the same cable: its memory and behaviour, and nothing
    // of the last radio's conversation or counts.
    void replace(const QByteArray &image, const Behaviour &behaviour);
    QByteArray image() const;
    // The clock the radio times its pauses by, in milliseconds: the system's
    // steady clock unless the radio answers in memory on a test's clock.
    void setTimeSource(std::function<double()> nowMs) { m_nowMs = std::move(nowMs); }

    // What the radio saw: the requests it answered and every write it stored.
    int handshakes() const { return m_handshakes; }
    int readRequests() const { return m_reads; }
    int writeRequests() const { return m_writes; }
    int endCommands() const { return m_ends; }
    QByteArray writeCommands() const;
    // The shortest time, in milliseconds, from the acknowledge of a write to the
    // next write request arriving: the time the radio had to store a block.
    double shortestPauseAfterWrite() const;

private:
    enum class Phase
    {
        Idle,
        Program,
        Ident,
        IdentSent,
        Ready,
        AfterRead
    };

    void run();
    void consume(QByteArray &input);
    void reply(const QByteArray &bytes);
    double nowMs() const;

    QString m_devicePath;
    int m_master = -1;
    int m_slave = -1;
    int m_wakePipe[2] = {-1, -1};
    std::thread m_thread;
    std::atomic<bool> m_running{false};

    mutable std::mutex m_lock;
    QByteArray m_image;
    Behaviour m_behaviour;
    QByteArray m_commands;
    QByteArray m_input;
    QList<QByteArray> m_answers;
    std::function<double()> m_nowMs;
    double m_lastWriteAnswerMs = 0.0;
    bool m_writeAnswered = false;
    double m_shortestPause = -1.0;

    Phase m_phase = Phase::Idle;
    std::atomic<int> m_handshakes{0};
    std::atomic<int> m_reads{0};
    std::atomic<int> m_writes{0};
    std::atomic<int> m_ends{0};
    std::atomic<int> m_answered{0};
    std::atomic<int> m_readsSinceBehaviour{0};
    quint32 m_lossState = 1;
    std::atomic<bool> m_replaced{false};
};

// The radio's memory image from a data file's bytes: the channels, messages,
// settings and identity sit where the file has them, the extended settings
// move from the file's last gap record to radio address 0x2B0, and block 0 is blank.
QByteArray radioImageFromDataFile(const QByteArray &file);
