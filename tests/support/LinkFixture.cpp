/*
 * Joins a SerialSession to a simulated radio, either in memory on a clock the test drives or over
 * a pseudo-terminal in real time. A write to the memory port feeds the radio at once, and its
 * answers queue as batches that a clock timer hands on through dataAvailable. MemoryLinks holds
 * the cables by port name, with the faults set on them, and the list of its ports; ports look
 * their cable up by name and unregister on destruction. LinkFixture wires radio, port and session
 * together and records notices and outcomes.
 */
#include "support/LinkFixture.h"

#include "core/image/DataFile.h"
#include "core/link/SerialPortAdapter.h"
#include "core/text/MessageCatalog.h"

MemoryRadioPort::MemoryRadioPort(SimulatedRadio *radio, Clock &clock, QObject *parent)
    : PortAdapter(parent), m_radio(radio), m_delivery(clock)
{
    connect(&m_delivery, &ClockTimer::timeout, this, &MemoryRadioPort::deliver);
}

MemoryRadioPort::MemoryRadioPort(MemoryLinks *links, Clock &clock, QObject *parent)
    : PortAdapter(parent), m_links(links), m_delivery(clock)
{
    connect(&m_delivery, &ClockTimer::timeout, this, &MemoryRadioPort::deliver);
    links->m_ports.append(this);
}

MemoryRadioPort::~MemoryRadioPort()
{
    if (m_links)
        m_links->m_ports.removeAll(this);
}

// Looked up afresh on each call, so a radio swapped on the cable is heard by a port already open.
// value() adds no entry for an unknown name; operator[] would, and open() would then find that
// port present.
SimulatedRadio *MemoryRadioPort::radio() const
{
    if (!m_links)
        return m_radio;
    return m_links->m_cables.value(m_name).radio;
}

bool MemoryRadioPort::open(const QString &portName)
{
    // Closing first drops undelivered answers from an earlier opening. The cause is reset next, as
    // close() leaves it alone.
    close();
    m_error.clear();
    m_failure = PortFailure::None;
    if (portName.isEmpty()) {
        m_failure = PortFailure::NotChosen;
        m_error = QStringLiteral("No serial port is chosen.");
        return false;
    }
    // With links, a port exists once its name has a cable entry, even one without a radio.
    const bool missing = m_links ? !m_links->m_cables.contains(portName) : m_pulled;
    if (missing) {
        m_failure = PortFailure::Missing;
        m_error = QStringLiteral("No such file or directory");
        return false;
    }
    if (m_links) {
        // Busy means either the test marked the port as held or another port object of the same
        // links has that name open.
        bool busy = m_links->m_cables.value(portName).heldElsewhere;
        for (const MemoryRadioPort *other : std::as_const(m_links->m_ports))
            busy = busy || (other != this && other->m_open && other->m_name == portName);
        if (busy) {
            m_failure = PortFailure::Busy;
            m_error = QStringLiteral("another program has it open");
            return false;
        }
    }
    m_name = portName;
    m_open = true;
    return true;
}

void MemoryRadioPort::close()
{
    m_open = false;
    m_delivery.stop();
    m_batches.clear();
    m_pending.clear();
}

bool MemoryRadioPort::write(const QByteArray &bytes)
{
    if (!m_open)
        return false;
    m_sent += bytes;
    SimulatedRadio *on = radio();
    if (!on)
        return true; // nothing on the cable hears it
    MemoryLinks::Cable *cable =
        m_links && m_links->m_cables.contains(m_name) ? &m_links->m_cables[m_name] : nullptr;
    QByteArray heard = bytes;
    // Counts down across writes to the one byte to drop: with 3, the first two bytes pass, the
    // third brings the counter to 0 and is left out, and later ones pass.
    if (cable && cable->loseToRadioIn > 0) {
        heard.clear();
        for (const char byte : bytes) {
            if (--cable->loseToRadioIn != 0)
                heard += byte;
        }
    }
    on->feed(heard);
    QList<QByteArray> answers = on->takeAnswers();
    // Faults on the way back. The lost byte is counted across answers, and an answer left empty is
    // not delivered but still counts towards lifting the radio. With liftAfterAnswersIn at 2, the
    // second answer still arrives, the rest of this write's answers are dropped, and later writes
    // reach no radio.
    if (cable && (cable->loseFromRadioIn > 0 || cable->liftAfterAnswersIn > 0)) {
        QList<QByteArray> arrived;
        for (const QByteArray &answer : std::as_const(answers)) {
            QByteArray kept;
            for (const char byte : answer) {
                if (cable->loseFromRadioIn <= 0 || --cable->loseFromRadioIn != 0)
                    kept += byte;
            }
            if (!kept.isEmpty())
                arrived.append(kept);
            if (cable->liftAfterAnswersIn > 0 && --cable->liftAfterAnswersIn == 0) {
                cable->radio = nullptr;
                break;
            }
        }
        answers = arrived;
    }
    // The flag waits for a write that gets an answer, and that answer is lost. The error is queued
    // so that it is raised after write() has returned.
    if (m_garbleNext && !answers.isEmpty()) {
        m_garbleNext = false;
        QMetaObject::invokeMethod(this, &PortAdapter::raiseLineError, Qt::QueuedConnection);
        return true;
    }
    m_batches += answers;
    // A timer already running is left alone, so new batches join the queue without pushing back
    // those waiting.
    if (!m_batches.isEmpty() && !m_delivery.isActive())
        m_delivery.start(m_answerDelay);
    return true;
}

void MemoryRadioPort::deliver()
{
    // clear() empties the queue without stopping the timer, so a timeout can find nothing to
    // deliver.
    if (!m_open || m_batches.isEmpty())
        return;
    // One batch an event, as a serial port hands on what has arrived.
    m_pending += m_batches.takeFirst();
    // Set before the signal, so a handler that closes the port also stops this timer, and one that
    // writes finds it running.
    if (!m_batches.isEmpty())
        m_delivery.start(0);
    // The size covers all unread bytes: a batch of 4 left unread and then one of 6 announces 10.
    emit dataAvailable(int(m_pending.size()));
}

QByteArray MemoryRadioPort::readAll()
{
    return std::exchange(m_pending, QByteArray());
}

void MemoryRadioPort::clear()
{
    m_batches.clear();
    m_pending.clear();
}

void MemoryRadioPort::pull()
{
    m_pulled = true;
    if (!m_open)
        return;
    // The cause is set before close(), which keeps it, and the signal comes last, so a listener
    // finds the port closed with its reason ready.
    m_error = QStringLiteral("Input/output error");
    m_failure = PortFailure::Vanished;
    close();
    emit lineError();
}

MemoryLinks::MemoryLinks() = default;

MemoryLinks::~MemoryLinks()
{
    // Ports may outlive the links; without this their destructors would reach into a destroyed
    // list.
    for (MemoryRadioPort *port : std::as_const(m_ports))
        port->m_links = nullptr;
}

std::unique_ptr<PortAdapter> MemoryLinks::createPort()
{
    return std::make_unique<MemoryRadioPort>(this, m_clock);
}

void MemoryLinks::plug(const QString &port, SimulatedRadio *radio)
{
    m_cables[port].radio = radio;
}

void MemoryLinks::setRadio(const QString &port, SimulatedRadio *radio)
{
    m_cables[port].radio = radio;
}

void MemoryLinks::setHeldElsewhere(const QString &port, bool held)
{
    // operator[] creates the cable if needed, so setting a fault on an unknown name also makes
    // that port exist.
    m_cables[port].heldElsewhere = held;
}

void MemoryLinks::loseByteToRadio(const QString &port, int n)
{
    m_cables[port].loseToRadioIn = n;
}

void MemoryLinks::loseByteFromRadio(const QString &port, int n)
{
    m_cables[port].loseFromRadioIn = n;
}

void MemoryLinks::liftAfterAnswers(const QString &port, int n)
{
    m_cables[port].liftAfterAnswersIn = n;
}

void MemoryLinks::unplug(const QString &port)
{
    // The cable goes first, so a listener that reopens on lineError gets Missing. The loop runs on
    // a copy because such a listener may also create ports, which changes m_ports.
    m_cables.remove(port);
    const QList<MemoryRadioPort *> ports = m_ports;
    for (MemoryRadioPort *open : ports) {
        if (open->isOpen() && open->name() == port)
            open->pull();
    }
}

namespace {

std::unique_ptr<PortAdapter> portFor(LinkFixture::Line line, SimulatedRadio *radio, Clock &clock)
{
    if (line == LinkFixture::Line::Memory)
        return std::make_unique<MemoryRadioPort>(radio, clock);
    return std::make_unique<SerialPortAdapter>();
}

} // namespace

// The session takes m_port.get(), so m_port must be declared before session in the class.
LinkFixture::LinkFixture(SerialSession::Kind kind, const QByteArray &radioImage, Line line)
    : radio(radioImage), m_port(portFor(line, &radio, clock)),
      session(kind, m_port.get(),
              line == Line::Memory ? static_cast<Clock &>(clock) : Clock::system()),
      m_line(line)
{
    // The simulated radio needs no time between bytes: the session waits not
    // at all unless a test asks for the real pace. The deadlines stay real.
    session.timing().setWaitScale(0.0);
    if (line == Line::Memory) {
        session.setPortName(QStringLiteral("memory"));
        radio.setTimeSource([this] { return double(clock.elapsedMs()); });
    } else {
        QString error;
        if (!radio.start(&error))
            qFatal("simulated radio: %s", qPrintable(error));
        session.setPortName(radio.devicePath());
    }
    // The handlers capture this, so the fixture must stay where it was built. A test's own answer
    // takes precedence; otherwise yes/no questions get Yes, and Retry/Cancel gets Cancel, so a
    // test that wants a retry must set answer.
    session.setNoticeHandler([this](const SessionNotice &notice) {
        notices.append(notice);
        if (answer)
            return answer(notice);
        switch (notice.boxKind()) {
        case BoxKind::YesNo:
        case BoxKind::YesNoDefaultNo:
        case BoxKind::YesNoCancel:
            return BoxAnswer::Yes;
        case BoxKind::RetryCancel:
            return BoxAnswer::Cancel;
        case BoxKind::Info:
            break;
        }
        return BoxAnswer::Ok;
    });
    QObject::connect(&session, &SerialSession::attemptEnded,
                     [this](SessionOutcome outcome) { ended.append(outcome); });
}

QList<NoticeOutcome> LinkFixture::outcomes() const
{
    QList<NoticeOutcome> list;
    for (const SessionNotice &notice : notices)
        list.append({notice.type, notice.partlyWritten});
    return list;
}

// False means the port did not open and the session was not started.
bool LinkFixture::start()
{
    if (!session.openPort())
        return false;
    session.start();
    return true;
}

bool LinkFixture::runUntil(const std::function<bool()> &done)
{
    if (m_line == Line::Memory)
        return clock.runUntil(done);
    return waitUntil(done);
}

void LinkFixture::pass(int ms)
{
    // Only the memory line runs on the test's clock; a test on a
    // pseudo-terminal waits for what it expects with runUntil instead.
    if (m_line != Line::Memory)
        qFatal("LinkFixture::pass: a pseudo-terminal line has no virtual time");
    clock.advance(ms);
}

QByteArray imageOf(const RadioData &data)
{
    QByteArray file;
    QString error;
    if (!DataFile::encode(data, QDateTime::currentDateTime(), &file, &error))
        qFatal("encode: %s", qPrintable(error));
    return radioImageFromDataFile(file);
}

// QCOMPARE finds this by argument-dependent lookup to print a mismatch, for example "type 3,
// partly written". QTest frees the returned string.
char *toString(const NoticeOutcome &outcome)
{
    return QTest::toString(
        QStringLiteral("type %1%2")
            .arg(int(outcome.type))
            .arg(outcome.partlyWritten ? QStringLiteral(", partly written") : QString()));
}
