/*
 * Lists the system's serial ports and works out what a port name stands for: whether it opens,
 * which device node is behind it, who holds it and which cable it is. Nothing found is kept
 * between calls; each one asks Qt's port list, the file system or /proc afresh. Away from Windows
 * a name goes through resolved(), which makes relative paths absolute, and then deviceOf(), which
 * follows links to the device node. refusal(), holderOf() and cableId() compare that node, so a
 * link and its target give the same answer.
 */
#include "core/link/SerialPorts.h"

#include "core/link/SerialPortAdapter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <algorithm>

namespace {

// Sort key: the name's letters, then its trailing number ("ttyS2" before "ttyS10").
std::pair<QString, qint64> sortKey(const QString &name)
{
    // The first group is lazy so that the second gets the whole run of digits: "ttyS10" splits
    // into "ttyS" and 10, where a greedy group would leave only the 0.
    static const QRegularExpression trailingNumber(QStringLiteral("^(.*?)(\\d+)$"));
    const QRegularExpressionMatch match = trailingNumber.match(name);
    // Without a trailing number the key is -1, which sorts before the same letters with any
    // number, 0 included.
    if (!match.hasMatch())
        return {name, -1};
    return {match.captured(1), match.captured(2).toLongLong()};
}

// The device's maker and product as the system describes them, without repeats.
QString describe(const QSerialPortInfo &info)
{
    QStringList parts;
    for (const QString &part : {info.manufacturer().trimmed(), info.description().trimmed()}) {
        // A part already contained in the text so far, in any case, is dropped: maker "Acme USB"
        // and product "usb" give just "Acme USB".
        if (!part.isEmpty() && !parts.join(u' ').contains(part, Qt::CaseInsensitive))
            parts.append(part);
    }
    return parts.join(u' ');
}

} // namespace

QString SerialPorts::Port::label() const
{
    return description.isEmpty() ? name : name + QStringLiteral(" - ") + description;
}

QList<SerialPorts::Port> SerialPorts::list()
{
    QList<Port> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        Port port;
        port.name = info.portName();
        port.description = describe(info);
        // Opening is the test, since the system also lists ports that are held or forbidden. A
        // port that fails stays in the list with its cause.
        QSerialPort serial(info);
        if (serial.open(QIODevice::ReadWrite)) {
            serial.close();
        } else {
            port.failure = SerialPortAdapter::classify(serial.error(), info.systemLocation());
            port.systemReason = serial.errorString();
        }
        ports.append(port);
    }
    std::sort(ports.begin(), ports.end(),
              [](const Port &a, const Port &b) { return sortKey(a.name) < sortKey(b.name); });
    return ports;
}

qsizetype SerialPorts::indexOf(const QList<Port> &ports, const QString &configured)
{
    // Exact names are tried over the whole list first, so a path match never wins over one.
    for (qsizetype i = 0; i < ports.size(); ++i) {
        if (ports[i].name == configured)
            return i;
    }
    // A device path of a listed port ("/dev/ttyS0" for "ttyS0") is that port.
    for (qsizetype i = 0; i < ports.size(); ++i) {
        if (configured == QStringLiteral("/dev/") + ports[i].name)
            return i;
    }
    return -1;
}

QStringList SerialPorts::available()
{
    QStringList names;
    // list() opens and closes each port to test it, so this is no cheap lookup.
    for (const Port &port : list()) {
        if (port.isAvailable())
            names.append(port.name);
    }
    return names;
}

bool SerialPorts::namesAreCaseInsensitive()
{
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

bool SerialPorts::isConfiguredDevicePath(const QString &portName)
{
#ifdef Q_OS_WIN
    Q_UNUSED(portName);
    return false;
#else
    return portName.startsWith(QLatin1String("/dev/")) && QFileInfo::exists(portName);
#endif
}

bool SerialPorts::isUsbPort(const QString &portName)
{
    // The part after the last slash, so "/dev/ttyUSB0" and "ttyUSB0" are judged alike.
    const QString name = portName.section(u'/', -1);
    return name.startsWith(QLatin1String("ttyUSB")) || name.startsWith(QLatin1String("ttyACM"));
}

bool SerialPorts::brlttyInstalled()
{
    for (const char *path : {"/usr/bin/brltty", "/bin/brltty", "/lib/udev/rules.d/85-brltty.rules",
                             "/usr/lib/udev/rules.d/85-brltty.rules"}) {
        if (QFileInfo::exists(QString::fromLatin1(path)))
            return true;
    }
    return false;
}

bool SerialPorts::brlttyMayHaveTaken(const QString &portName, PortFailure failure)
{
    // brltty claims a USB adapter away from its kernel driver, and the device node goes with it.
    // Only failures that mean a missing node count, therefore; a busy port has another cause.
    return (failure == PortFailure::Missing || failure == PortFailure::Vanished) &&
           isUsbPort(portName) && brlttyInstalled();
}

bool SerialPorts::modemManagerMayProbeCables(const QString &root)
{
#ifdef Q_OS_LINUX
    const QDir system(root);
    for (const char *folder :
         {"etc/udev/rules.d", "usr/lib/udev/rules.d", "lib/udev/rules.d", "run/udev/rules.d"}) {
        // The folders are relative to root. The rule file in one of them settles the answer before
        // any process is looked at.
        const QString rule =
            QString::fromLatin1(folder) + QStringLiteral("/70-veltrax-programming-cable.rules");
        if (QFileInfo::exists(system.filePath(rule)))
            return false;
    }
    const QDir processes(system.filePath(QStringLiteral("proc")));
    for (const QString &pid : processes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The kernel ends comm with a newline, hence the trimming. A process that ended meanwhile
        // fails to open and is passed over.
        QFile comm(processes.filePath(pid + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "ModemManager")
            return true;
    }
#else
    Q_UNUSED(root);
#endif
    return false;
}

QString SerialPorts::resolved(const QString &portName)
{
#ifdef Q_OS_WIN
    return portName;
#else
    // Only a name with a slash is taken as a path, so "ttyUSB0" stays a port name while "./cable"
    // is made absolute from the working directory.
    if (portName.contains(u'/') && !portName.startsWith(u'/'))
        return QFileInfo(portName).absoluteFilePath();
    return portName;
#endif
}

QString SerialPorts::deviceOf(const QString &portName)
{
#ifdef Q_OS_WIN
    return portName.toUpper();
#else
    const QString name = resolved(portName);
    const QString path = name.startsWith(u'/') ? name : QStringLiteral("/dev/") + name;
    // canonicalFilePath() is empty for a node that does not exist; the plain path then stands in,
    // so callers still have something to compare.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
#endif
}

QString SerialPorts::refusal(const QString &portName)
{
#ifdef Q_OS_WIN
    Q_UNUSED(portName);
    return QString();
#else
    const QString device = deviceOf(portName);
    if (device == QLatin1String("/dev/ptmx") || device == QLatin1String("/dev/pts/ptmx"))
        return QStringLiteral("%1 opens a new pseudo-terminal each time, never a radio's cable; "
                              "give the pseudo-terminal's own path (/dev/pts/N)")
            .arg(portName);
    if (device == QLatin1String("/dev/tty") || device == QLatin1String("/dev/console"))
        return QStringLiteral("%1 is the terminal, not a serial port").arg(portName);
    // A device that does not exist is not refused here; opening it reports that. Device nodes
    // count as neither file nor folder.
    const QFileInfo info(device);
    if (info.exists() && (info.isFile() || info.isDir()))
        return QStringLiteral("%1 is a %2, not a serial port")
            .arg(portName, info.isDir() ? QStringLiteral("folder") : QStringLiteral("file"));
    return QString();
#endif
}

QString SerialPorts::holderOf(const QString &portName)
{
#ifdef Q_OS_LINUX
    const QString device = deviceOf(portName);
    const QDir processes(QStringLiteral("/proc"));
    const qint64 self = QCoreApplication::applicationPid();
    for (const QString &pid : processes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 id = pid.toLongLong(&numeric);
        // Skips what is not a process in /proc, and this program itself, whose own open port is no
        // other holder.
        if (!numeric || id == self)
            continue;
        const QDir fds(processes.filePath(pid + QStringLiteral("/fd")));
        // Each entry is a link to what the process has open; the System filter is what lets links
        // to device nodes through. Another user's folder may be unreadable and lists nothing, so
        // an empty answer does not prove the port free.
        for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
            if (fd.symLinkTarget() != device)
                continue;
            QFile comm(processes.filePath(pid + QStringLiteral("/comm")));
            const QString name = comm.open(QIODevice::ReadOnly)
                                     ? QString::fromLocal8Bit(comm.readAll()).trimmed()
                                     : QString();
            // Both values go into one arg() call, so a process name containing "%2" is not itself
            // filled in.
            return QStringLiteral("%1, pid %2")
                .arg(name.isEmpty() ? QStringLiteral("?") : name, pid);
        }
    }
#else
    Q_UNUSED(portName);
#endif
    return QString();
}

QString SerialPorts::cableId(const QString &portName)
{
#ifdef Q_OS_WIN
    return portName;
#else
    const QString byId = QStringLiteral("/dev/serial/by-id/");
    // An id path is returned as given, even while its cable is unplugged.
    if (portName.startsWith(byId))
        return portName;
    const QString device = deviceOf(portName);
    const QDir links(byId);
    for (const QFileInfo &link :
         links.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (link.canonicalFilePath() == device)
            return link.absoluteFilePath();
    }
    // A built-in port is the same port every time; a USB one without an id may be any cable.
    const QString name = device.section(u'/', -1);
    if (name.startsWith(QLatin1String("ttyS")) || name.startsWith(QLatin1String("ttyAMA")))
        return name;
    return QString();
#endif
}
