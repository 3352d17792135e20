#pragma once

#include <QStringList>

// The serial ports of the system.
namespace SerialPorts {

// The name of every serial port that can be opened exclusively right now, in
// increasing order ("ttyS2" before "ttyS10").
QStringList available();

// Whether port names are the Windows kind ("COM3") that the program upper-cases.
bool namesAreCaseInsensitive();

// A port named by a device path ("/dev/pts/3") rather than by a name the
// system lists: kept as the user configured it when the device exists.
bool isConfiguredDevicePath(const QString &portName);

} // namespace SerialPorts
