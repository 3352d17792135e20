#include "support/LinkFixture.h"

#include "core/image/DataFile.h"
#include "core/link/SerialPortAdapter.h"
#include "core/text/MessageCatalog.h"

MemoryRadioPort::MemoryRadioPort(SimulatedRadio *radio, QObject *parent)
    : PortAdapter(parent), m_radio(radio)
{}

bool MemoryRadioPort::open(const QString &portName)
{
    m_error.clear();
    m_failure = PortFailure::None;
    if (portName.isEmpty()) {
        m_failure = PortFailure::NotChosen;
        m_error = QStringLiteral("No serial port is chosen.");
        return false;
    }
    if (m_pulled) {
        m_failure = PortFailure::Missing;
        m_error = QStringLiteral("No such file or directory");
        return false;
    }
    m_open = true;
    return true;
}

void MemoryRadioPort::close()
{
    m_open = false;
    m_batches.clear();
    m_pending.clear();
}

bool MemoryRadioPort::write(const QByteArray &bytes)
{
    if (!m_open)
        return false;
    m_radio->feed(bytes);
    const QList<QByteArray> answers = m_radio->takeAnswers();
    if (m_garbleNext && !answers.isEmpty()) {
        m_garbleNext = false;
        QMetaObject::invokeMethod(this, &PortAdapter::raiseLineError, Qt::QueuedConnection);
        return true;
    }
    m_batches += answers;
    if (!m_batches.isEmpty() && !m_delivering) {
        m_delivering = true;
        QMetaObject::invokeMethod(this, &MemoryRadioPort::deliver, Qt::QueuedConnection);
    }
    return true;
}

void MemoryRadioPort::deliver()
{
    m_delivering = false;
    if (!m_open || m_batches.isEmpty())
        return;
    // One batch an event, as a serial port hands on what has arrived.
    m_pending += m_batches.takeFirst();
    if (!m_batches.isEmpty()) {
        m_delivering = true;
        QMetaObject::invokeMethod(this, &MemoryRadioPort::deliver, Qt::QueuedConnection);
    }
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
    m_error = QStringLiteral("Input/output error");
    m_failure = PortFailure::Vanished;
    close();
    emit lineError();
}

namespace {

std::unique_ptr<PortAdapter> portFor(LinkFixture::Line line, SimulatedRadio *radio)
{
    if (line == LinkFixture::Line::Memory)
        return std::make_unique<MemoryRadioPort>(radio);
    return std::make_unique<SerialPortAdapter>();
}

} // namespace

LinkFixture::LinkFixture(SerialSession::Kind kind, const QByteArray &radioImage, Line line)
    : radio(radioImage), m_port(portFor(line, &radio)), session(kind, m_port.get())
{
    // The simulated radio needs no time between bytes: the session waits not
    // at all unless a test asks for the real pace. The deadlines stay real.
    session.timing().setWaitScale(0.0);
    if (line == Line::Memory) {
        session.setPortName(QStringLiteral("memory"));
    } else {
        QString error;
        if (!radio.start(&error))
            qFatal("simulated radio: %s", qPrintable(error));
        session.setPortName(radio.devicePath());
    }
    session.setNoticeHandler([this](const SessionNotice &notice) {
        notices.append(notice);
        if (answer)
            return answer(notice);
        switch (notice.boxKind()) {
        case BoxKind::YesNo:
            return BoxAnswer::Yes;
        case BoxKind::RetryCancel:
            return BoxAnswer::Cancel;
        case BoxKind::Info:
            break;
        }
        return BoxAnswer::Ok;
    });
    QObject::connect(&session, &SerialSession::closeRequested, [this] { ++closeRequests; });
}

QList<NoticeOutcome> LinkFixture::outcomes() const
{
    QList<NoticeOutcome> list;
    for (const SessionNotice &notice : notices)
        list.append({notice.type, notice.partlyWritten});
    return list;
}

bool LinkFixture::start()
{
    if (!session.openPort())
        return false;
    session.start();
    return true;
}

QByteArray imageOf(const RadioData &data)
{
    QByteArray file;
    QString error;
    if (!DataFile::encode(data, QDateTime::currentDateTime(), &file, &error))
        qFatal("encode: %s", qPrintable(error));
    return radioImageFromDataFile(file);
}

char *toString(const NoticeOutcome &outcome)
{
    return QTest::toString(
        QStringLiteral("type %1%2")
            .arg(int(outcome.type))
            .arg(outcome.partlyWritten ? QStringLiteral(", partly written") : QString()));
}
