#pragma once

#include "core/link/PortAdapter.h"

#include <QList>
#include <QStringList>

// The serial ports of the system.
namespace SerialPorts {

// A port as a dealer picks it: its name, what the system knows of the device
// behind it (a USB cable's maker and product), and whether it can be opened now.
struct Port
{
    QString name;        // "ttyUSB0", "COM3", or a device path the dealer typed
    QString description; // "Silicon Labs CP2102 USB to UART Bridge Controller"; may be empty
    PortFailure failure = PortFailure::None; // why it cannot be opened now; None when it can
    QString systemReason;                    // the system's words for the failure

    bool isAvailable() const { return failure == PortFailure::None; }
    // "ttyUSB0 - Silicon Labs CP2102 USB to UART Bridge Controller", or the name alone.
    QString label() const;
};

// Every serial port the system lists, each tried once, in increasing order
// ("ttyS2" before "ttyS10"); ports that cannot be opened now are listed too.
QList<Port> list();

// The index of the port a configured name stands for: the same name, or a
// device path ("/dev/ttyS0") of a listed port ("ttyS0"); -1 when none.
qsizetype indexOf(const QList<Port> &ports, const QString &configured);

// The name of every serial port that can be opened exclusively right now, in
// increasing order ("ttyS2" before "ttyS10").
QStringList available();

// Whether port names are the Windows kind ("COM3") that the program upper-cases.
bool namesAreCaseInsensitive();

// Whether a port is a USB-serial cable's ("ttyUSB0", "/dev/ttyACM1").
bool isUsbPort(const QString &portName);

// Whether the braille display daemon brltty is installed: on Debian its udev
// rule claims CH340/CH341 USB-serial cables as soon as they are plugged in,
// and the port vanishes.
bool brlttyInstalled();

// Whether brltty may be what took a port away: a USB cable's port that is
// missing or went away, with brltty installed.
bool brlttyMayHaveTaken(const QString &portName, PortFailure failure);

// Whether a modem manager runs while the program's udev rule, which keeps it
// off programming cables, is in none of udev's folders (a per-user install
// puts it where udev never reads). The system's root folder is given for tests.
bool modemManagerMayProbeCables(const QString &root = QStringLiteral("/"));

// A port named by a device path ("/dev/pts/3") rather than by a name the
// system lists: kept as the user configured it when the device exists.
bool isConfiguredDevicePath(const QString &portName);

// The port a dealer typed, as the program opens it: a path relative to the
// working folder ("./radio", "links/bench1") made absolute; a system name
// ("ttyUSB0", "COM3") or an absolute path as it stands.
QString resolved(const QString &portName);

// The device file a port stands for, links followed: "ttyUSB0" and
// "/dev/serial/by-id/usb-..." both give "/dev/ttyUSB0". Two port names with
// the same device are one cable.
QString deviceOf(const QString &portName);

// What a port is remembered by from one session to the next: the cable's
// own link in /dev/serial/by-id (the same cable whatever ttyUSB number it
// gets), or the name of a fixed port (ttyS0, COM3); empty for a port that
// names no particular cable (a pseudo-terminal, a USB port without its id).
QString cableId(const QString &portName);

// The program that holds a device open ("minicom, pid 1234"), where the
// system tells (another user's programs it may not); empty otherwise.
QString holderOf(const QString &portName);

// Why a port can never be a radio's cable ("/dev/ptmx" opens a new
// pseudo-terminal each time, "/dev/tty" is the terminal, a regular file is
// no port); empty when it may be one.
QString refusal(const QString &portName);

} // namespace SerialPorts
