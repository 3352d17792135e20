#pragma once

#include "core/link/PortAdapter.h"
#include "core/link/SerialSession.h"
#include "sim/SimulatedRadio.h"
#include "support/TestSupport.h"

#include <QList>
#include <functional>
#include <memory>

// A port to the simulated radio in memory: what the session writes reaches
// the radio at once, and its answers come back as the next events of the
// event loop, batch by batch, as a serial port's would.
class MemoryRadioPort : public PortAdapter
{
    Q_OBJECT

public:
    explicit MemoryRadioPort(SimulatedRadio *radio, QObject *parent = nullptr);

    bool open(const QString &portName) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    bool write(const QByteArray &bytes) override;
    QByteArray readAll() override;
    void clear() override;
    qint64 bytesToWrite() const override { return 0; }
    QString errorString() const override { return m_error; }
    PortFailure failure() const override { return m_failure; }
    bool vanished() override { return m_failure == PortFailure::Vanished; }

    // The cable pulled: the port goes away as a USB cable's does, and stays away.
    void pull();
    // The answer to the next request is lost to a line error (noise on the line).
    void garbleNextAnswer() { m_garbleNext = true; }

private:
    void deliver();

    SimulatedRadio *m_radio;
    bool m_open = false;
    bool m_pulled = false;
    bool m_delivering = false;
    bool m_garbleNext = false;
    QList<QByteArray> m_batches;
    QByteArray m_pending;
    QString m_error;
    PortFailure m_failure = PortFailure::None;
};

// A session of the program against a simulated radio, in memory (the
// default: every answer at once) or on a pseudo-terminal through the real
// port adapter. The session makes no waits unless a test sets them back to
// their real length; its deadlines are the real ones. Notices are recorded
// and answered here.
class LinkFixture
{
public:
    enum class Line
    {
        Memory,
        PseudoTerminal,
    };

    LinkFixture(SerialSession::Kind kind, const QByteArray &radioImage, Line line = Line::Memory);

    SimulatedRadio radio;

private:
    std::unique_ptr<PortAdapter> m_port;

public:
    SerialSession session;
    QList<SessionNotice> notices;
    // Answers a notice; by default OK, Yes, Cancel.
    std::function<BoxAnswer(const SessionNotice &)> answer;
    int closeRequests = 0;

    PortAdapter &port() { return *m_port; }
    // The memory line's port; none on a pseudo-terminal.
    MemoryRadioPort *memoryPort() { return qobject_cast<MemoryRadioPort *>(m_port.get()); }
    // The notices by what they report, without their wording.
    QList<struct NoticeOutcome> outcomes() const;
    bool start(); // opens the port and presses Ok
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
