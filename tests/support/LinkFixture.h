#pragma once

#include "core/link/PortAdapter.h"
#include "core/link/RadioLinks.h"
#include "core/link/SerialSession.h"
#include "sim/SimulatedRadio.h"
#include "support/TestSupport.h"
#include "support/VirtualClock.h"

#include <QHash>
#include <QList>
#include <functional>
#include <memory>

class MemoryLinks;

// A port to a simulated radio in memory: what the session writes reaches the
// radio at once, and its answers come back batch by batch as timers of the
// port's clock, as a serial port's data events would. The radio may be one
// fixed radio, or whatever radio the links have on the port's cable now.
class MemoryRadioPort : public PortAdapter
{
    Q_OBJECT

public:
    MemoryRadioPort(SimulatedRadio *radio, Clock &clock, QObject *parent = nullptr);
    MemoryRadioPort(MemoryLinks *links, Clock &clock, QObject *parent = nullptr);
    ~MemoryRadioPort() override;

    bool open(const QString &portName) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    bool write(const QByteArray &bytes) override;
    QByteArray readAll() override;
    void clear() override;
    qint64 bytesToWrite() const override { return m_outputHeld ? 1 : 0; }
    QString errorString() const override { return m_error; }
    PortFailure failure() const override { return m_failure; }
    bool vanished() override { return m_failure == PortFailure::Vanished; }

    // The cable pulled: the port goes away as a USB cable's does, and stays away.
    void pull();
    // The answer to the next request is lost to a line error (noise on the line).
    void garbleNextAnswer() { m_garbleNext = true; }
    // The line holds what was written: the port has bytes to write until released.
    void holdOutput(bool held) { m_outputHeld = held; }
    // Answers arrive this long after the request that asked for them.
    void setAnswerDelay(int ms) { m_answerDelay = ms; }
    QString name() const { return m_name; }
    // Every byte written to the port so far, in order.
    QByteArray sent() const { return m_sent; }

private:
    friend class MemoryLinks;
    void deliver();
    SimulatedRadio *radio() const;

    SimulatedRadio *m_radio = nullptr;
    MemoryLinks *m_links = nullptr;
    ClockTimer m_delivery;
    QString m_name;
    bool m_open = false;
    bool m_pulled = false;
    bool m_garbleNext = false;
    bool m_outputHeld = false;
    int m_answerDelay = 0;
    QList<QByteArray> m_batches;
    QByteArray m_pending;
    QByteArray m_sent;
    QString m_error;
    PortFailure m_failure = PortFailure::None;
};

// Cables to simulated radios in memory on a clock the test moves: a port
// name is a cable, which may have a radio on it or none, may be held by a
// port (a second open is refused as busy), and may be pulled.
class MemoryLinks : public RadioLinks
{
public:
    MemoryLinks();
    ~MemoryLinks() override;

    std::unique_ptr<PortAdapter> createPort() override;
    Clock &clock() override { return m_clock; }
    VirtualClock &virtualClock() { return m_clock; }

    // A cable on the port name, with this radio on it (none: a cable with no radio).
    void plug(const QString &port, SimulatedRadio *radio = nullptr);
    // Another radio on the cable (none: the radio taken off).
    void setRadio(const QString &port, SimulatedRadio *radio);
    // The cable pulled: the port goes away, also for the ports that hold it.
    void unplug(const QString &port);
    // Someone else holds the port: opening it fails as busy.
    void setHeldElsewhere(const QString &port, bool held);
    // The n-th byte, counted from now, that the program sends on the cable
    // never reaches the radio (n from 1).
    void loseByteToRadio(const QString &port, int n);
    // The n-th byte, counted from now, that the radio sends never reaches the program.
    void loseByteFromRadio(const QString &port, int n);
    // The radio is lifted off the cable right after its n-th answer from now.
    void liftAfterAnswers(const QString &port, int n);

private:
    friend class MemoryRadioPort;
    struct Cable
    {
        SimulatedRadio *radio = nullptr;
        bool heldElsewhere = false;
        // Faults still to come, as counts down to the byte or answer they strike.
        int loseToRadioIn = 0;
        int loseFromRadioIn = 0;
        int liftAfterAnswersIn = 0;
    };

    VirtualClock m_clock;
    QHash<QString, Cable> m_cables;
    QList<MemoryRadioPort *> m_ports;
};

// A session of the program against a simulated radio, in memory on a virtual
// clock (the default: answers at once, every wait and deadline as long as in
// real life but taking no time) or on a pseudo-terminal through the real port
// adapter and the system clock. The session makes no waits unless a test sets
// them back to their real length; its deadlines are the real ones. Notices
// are recorded and answered here.
class LinkFixture
{
public:
    enum class Line
    {
        Memory,
        PseudoTerminal,
    };

    LinkFixture(SerialSession::Kind kind, const QByteArray &radioImage, Line line = Line::Memory);

    VirtualClock clock;
    SimulatedRadio radio;

private:
    std::unique_ptr<PortAdapter> m_port;

public:
    SerialSession session;
    QList<SessionNotice> notices;
    // Answers a notice; by default OK, Yes, Cancel.
    std::function<BoxAnswer(const SessionNotice &)> answer;
    // How each attempt ended that no retry followed, in order.
    QList<SessionOutcome> ended;

    PortAdapter &port() { return *m_port; }
    // The memory line's port; none on a pseudo-terminal.
    MemoryRadioPort *memoryPort() { return qobject_cast<MemoryRadioPort *>(m_port.get()); }
    // The notices by what they report, without their wording.
    QList<struct NoticeOutcome> outcomes() const;
    bool start(); // opens the port and presses Ok
    // Lets the session run until done() holds: in virtual time in memory, in
    // real time on a pseudo-terminal.
    bool runUntil(const std::function<bool()> &done);
    // Lets virtual time pass; the memory line only.
    void pass(int ms);

private:
    Line m_line;
};

// The radio image that holds the data.
QByteArray imageOf(const RadioData &data);
// What a notice reports: its type, and for a failed write whether part of
// the radio was written. Tests compare these, not the texts made from them.
struct NoticeOutcome
{
    SessionNotice::Type type = SessionNotice::Type::ReadComplete;
    bool partlyWritten = false;

    bool operator==(const NoticeOutcome &) const = default;
};

// For QCOMPARE's failure report.
char *toString(const NoticeOutcome &outcome);
