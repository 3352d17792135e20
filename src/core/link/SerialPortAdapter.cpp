#include "core/link/SerialPortAdapter.h"

#include "core/link/SerialPorts.h"

#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>

#ifdef Q_OS_LINUX
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif
#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// Parity, framing, overrun and break errors counted by the driver so far.
bool readLineErrorCount(const QSerialPort &port, quint64 *count)
{
#if defined(Q_OS_LINUX)
    serial_icounter_struct counters{};
    if (::ioctl(int(port.handle()), TIOCGICOUNT, &counters) != 0)
        return false; // pseudo-terminals and some adapters keep no counters
    *count = quint64(counters.frame) + quint64(counters.parity) + quint64(counters.overrun) +
             quint64(counters.brk) + quint64(counters.buf_overrun);
    return true;
#elif defined(Q_OS_WIN)
    DWORD errors = 0;
    if (!ClearCommError(port.handle(), &errors, nullptr))
        return false;
    if (errors & (CE_FRAME | CE_RXPARITY | CE_OVERRUN | CE_RXOVER | CE_BREAK))
        ++*count;
    return true;
#else
    Q_UNUSED(port);
    Q_UNUSED(count);
    return false;
#endif
}

} // namespace

SerialPortAdapter::SerialPortAdapter(QObject *parent) : PortAdapter(parent)
{
    connect(&m_port, &QSerialPort::readyRead, this, &SerialPortAdapter::onReadyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialPortAdapter::onError);
}

SerialPortAdapter::~SerialPortAdapter()
{
    close();
}

void SerialPortAdapter::configureLine(QSerialPort &port)
{
    port.setBaudRate(QSerialPort::Baud9600);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::TwoStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
}

bool SerialPortAdapter::open(const QString &portName)
{
    close();
    m_error.clear();
    m_failure = PortFailure::None;
    if (portName.trimmed().isEmpty()) {
        m_error = QStringLiteral("No serial port is chosen.");
        m_failure = PortFailure::NotChosen;
        return false;
    }
    m_port.setPortName(portName);
    configureLine(m_port);
    m_port.setReadBufferSize(4096);
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_error = m_port.errorString();
        m_failure = classify(m_port.error(), QSerialPortInfo(m_port).systemLocation());
        // Qt's words for a port another program holds say nothing a dealer can act on.
        if (m_failure == PortFailure::Busy) {
            const QString holder = SerialPorts::holderOf(portName);
            m_error = holder.isEmpty()
                          ? QStringLiteral("another program has it open")
                          : QStringLiteral("another program has it open (%1)").arg(holder);
        }
        return false;
    }
    // The device node the port is: a path as given, or a name under /dev.
    m_devicePath = portName.startsWith(u'/') ? portName : QSerialPortInfo(m_port).systemLocation();
    // A line without modem control lines (a pseudo-terminal) refuses these; the session goes on.
    m_port.setDataTerminalReady(true);
    m_port.setRequestToSend(true);
    m_port.clearError();
    m_lineErrors = 0;
    readLineErrorCount(m_port, &m_lineErrors);
    return true;
}

PortFailure SerialPortAdapter::classify(QSerialPort::SerialPortError error,
                                        const QString &devicePath)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return PortFailure::Missing;
    case QSerialPort::OpenError:
        return PortFailure::Busy;
    case QSerialPort::PermissionError:
        // Qt reports a port held by another program as a permission error too.
#ifdef Q_OS_UNIX
        if (!devicePath.isEmpty() && QFileInfo::exists(devicePath) &&
            ::access(QFile::encodeName(devicePath).constData(), R_OK | W_OK) != 0)
            return PortFailure::Permission;
        return devicePath.isEmpty() || QFileInfo::exists(devicePath) ? PortFailure::Busy
                                                                     : PortFailure::Missing;
#else
        Q_UNUSED(devicePath);
        return PortFailure::Busy;
#endif
    default:
        return PortFailure::Other;
    }
}

qint64 SerialPortAdapter::bytesToWrite() const
{
    qint64 pending = m_port.bytesToWrite();
#ifdef Q_OS_UNIX
    // Bytes are written straight to the driver; the end byte has left only
    // when the driver's queue is empty (for a pseudo-terminal: read by the
    // other side). Closing before that may throw it away.
    int queued = 0;
    if (m_port.isOpen() && ::ioctl(int(m_port.handle()), TIOCOUTQ, &queued) == 0 && queued > 0)
        pending += queued;
#endif
    return pending;
}

bool SerialPortAdapter::vanished()
{
    if (m_failure == PortFailure::Vanished)
        return true;
    // A pulled USB cable, or a closed pseudo-terminal, takes the device node with it.
    if (!m_port.isOpen() || m_devicePath.isEmpty() || QFileInfo::exists(m_devicePath))
        return false;
    m_error = QStringLiteral("%1: no such device any more").arg(m_devicePath);
    m_failure = PortFailure::Vanished;
    m_port.close();
    return true;
}

void SerialPortAdapter::close()
{
    if (m_port.isOpen())
        m_port.close();
}

bool SerialPortAdapter::write(const QByteArray &bytes)
{
    if (!m_port.isOpen())
        return false;
#ifdef Q_OS_UNIX
    // The few bytes of a request go straight to the driver: through
    // QSerialPort each write would also post an event to write its buffer
    // later, and a station asking 16 ports would wake for nothing.
    const int fd = int(m_port.handle());
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written >= 0) {
            data += written;
            left -= written;
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // The driver's buffer is full: it drains at the line's pace.
            pollfd writable{fd, POLLOUT, 0};
            if (::poll(&writable, 1, 1000) > 0)
                continue;
        }
        // The device went away (a cable pulled) or refuses: as a line error would say.
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        m_failure = PortFailure::Vanished;
        m_port.close();
        emit lineError();
        return false;
    }
    return true;
#else
    if (m_port.write(bytes) != bytes.size())
        return false;
    m_port.flush();
    return m_port.isOpen();
#endif
}

QByteArray SerialPortAdapter::readAll()
{
    return m_port.isOpen() ? m_port.readAll() : QByteArray();
}

void SerialPortAdapter::clear()
{
    // Only what came in: the output may still hold the end byte the last
    // session sent, which the radio must hear.
    if (m_port.isOpen())
        m_port.clear(QSerialPort::Input);
}

bool SerialPortAdapter::lineErrorsRose()
{
    quint64 count = m_lineErrors;
    if (!readLineErrorCount(m_port, &count) || count == m_lineErrors)
        return false;
    m_lineErrors = count;
    return true;
}

void SerialPortAdapter::onReadyRead()
{
    if (lineErrorsRose())
        emit lineError();
    const qint64 available = m_port.bytesAvailable();
    if (available > 0)
        emit dataAvailable(int(available));
}

void SerialPortAdapter::onError(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::ResourceError:
    case QSerialPort::PermissionError:
        // The device went away: left open, the port would repeat the error at full speed.
        if (m_port.isOpen()) {
            m_error = m_port.errorString();
            m_failure = PortFailure::Vanished;
            m_port.clearError();
            m_port.close();
            emit lineError();
        }
        break;
    default:
        break;
    }
}
