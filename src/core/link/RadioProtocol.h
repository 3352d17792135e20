#pragma once

#include <QtGlobal>

// The bytes of the programming protocol, as the program and the simulated
// radio both speak it. A session starts with STX and "PROGRAM", which the
// radio acknowledges; STX again asks for its identification ("P" and the
// model code); then the memory moves in requests of 8 bytes, and 'E' ends.
namespace RadioProtocol {

constexpr quint8 Stx = 0x02;
constexpr quint8 Ack = 0x06;
constexpr char Program[] = "PROGRAM";
// Read 8 bytes: 'R', the address (high byte first), 8.
constexpr quint8 ReadCommand = 0x52;
// The radio answers a read with 12 bytes: 'W', the address, 8, then 8 bytes of memory.
constexpr quint8 ReadAnswerCommand = 0x57;
// Write 8 bytes: 'W', the address, 8 and the bytes; the extended settings go with 'Y'.
constexpr quint8 WriteCommand = 0x57;
constexpr quint8 WriteSettingsCommand = 0x59;
constexpr quint8 EndCommand = 0x45;

} // namespace RadioProtocol
