#pragma once

#include <QString>

// Asks a port whether a radio is on it, the way a station waits for the
// next radio: the handshake and the identification, then the end byte, so
// that the radio leaves programming mode as it was found.
namespace RadioProbe {

enum class Presence
{
    Answers,  // a radio answered the handshake and told its model
    Silent,   // the port is there, no radio answered
    PortGone, // the port cannot be opened (a USB cable pulled, for instance)
};

struct Result
{
    Presence presence = Presence::Silent;
    QString modelCode; // the identified model when a radio answered
    QString reason;    // the system's words when the port cannot be opened
};

// Takes at most about answerMs twice, plus the handshake's own pauses scaled
// by waitScale (1 the radio's pace).
Result probe(const QString &portName, int answerMs, double waitScale);

} // namespace RadioProbe
