/*
 * Lists the serial ports that can be opened at the moment, sorted by name and number, and answers
 * platform questions about port names.
 */
#include "core/SerialPorts.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <algorithm>

namespace {

// Sort key: the name's letters, then its trailing number ("ttyS2" before "ttyS10").
std::pair<QString, qint64> sortKey(const QString &name)
{
    // The lazy first group leaves all trailing digits to the second, so "COM12" splits into "COM"
    // and 12.
    static const QRegularExpression trailingNumber(QStringLiteral("^(.*?)(\\d+)$"));
    const QRegularExpressionMatch m = trailingNumber.match(name);
    // With -1 a name without a number sorts before the same letters followed by one.
    if (!m.hasMatch())
        return {name, -1};
    return {m.captured(1), m.captured(2).toLongLong()};
}

bool canOpenExclusively(const QSerialPortInfo &info)
{
    QSerialPort port(info);
    // A port that another program holds normally fails to open and is therefore left off the list.
    if (!port.open(QIODevice::ReadWrite))
        return false;
    port.close();
    return true;
}

} // namespace

QStringList SerialPorts::available()
{
    QStringList names;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        if (canOpenExclusively(info))
            names.append(info.portName());
    }
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return sortKey(a) < sortKey(b); });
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
    // Only the prefix and existence are tested, so a device link that the port listing does not
    // show is accepted too.
    return portName.startsWith(QLatin1String("/dev/")) && QFileInfo::exists(portName);
#endif
}
