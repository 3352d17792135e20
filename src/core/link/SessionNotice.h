#pragma once

#include "core/link/PortAdapter.h"
#include "core/text/BoxKind.h"

#include <QString>

class MessageCatalog;

// How an attempt to read or write a radio ended.
enum class SessionOutcome
{
    Running,         // nothing has ended yet
    Completed,       // every block moved
    PortUnavailable, // the port cannot be opened, or a byte cannot be sent
    NoAnswer,        // the radio was silent where an answer was due
    BrokenAnswer,    // an answer that is not the one asked for
    LineError,       // a line error, a refused acknowledge or a step that failed
    UnknownModel,    // read: the radio's model is not one the program knows
    ModelRefused,    // write: the radio is a model with another channel count
    ForceDeclined,   // write: the radio is another model and the user said No
    BandDeclined,    // write: the radio is built for another band and the user said No
};

// What a session tells its front end: each front end puts it in its own words
// (the windows in the language file's, the command line in its own) and, for
// a question, answers with the button pressed.
struct SessionNotice
{
    enum class Type
    {
        PortUnavailable, // information
        NoAnswer,        // Retry or Cancel: silence or a broken answer
        TransferFailed,  // information: the attempt failed on the way
        UnknownModel,    // information
        ModelRefused,    // information
        OtherModel,      // Yes or No: write into a radio of another model?
        OtherBand,       // Yes or No: write into a radio built for another band?
        ReadComplete,    // information
        WriteComplete,   // information
    };

    Type type = Type::TransferFailed;
    SessionOutcome outcome = SessionOutcome::Running;
    // A write ended part-way: the radio holds some of the new blocks.
    bool partlyWritten = false;
    // For PortUnavailable: why, and the system's words.
    PortFailure portFailure = PortFailure::None;
    QString systemReason;
    QString port;
    // brltty is installed and may be what took a USB port away.
    bool brltty = false;
    // For OtherBand: the band the radio is built for, and the band of the data.
    QString radioBand;
    QString dataBand;

    // The message box that shows the notice.
    BoxKind boxKind() const;

    // A notice of this type about the port: why it failed and the system's
    // words, its name, and whether brltty may have taken it.
    static SessionNotice aboutPort(Type type, const PortAdapter &port, const QString &portName);
};

// The notice in the words of the language file: its message text, for a
// partly written radio followed by the reminder to write again.
QString noticeText(const SessionNotice &notice, const MessageCatalog &messages);

// What the language file says after a message about the port, a line each:
// for a port that cannot be opened the system's reason and, for a
// permission, the remedy; brltty where it may have taken a USB port.
QString portRemarks(const SessionNotice &port, bool cannotOpen, const MessageCatalog &messages);

// The words a port failure is told in: the command line's own English unless
// taken from a language file. %1 is the port.
struct PortWords
{
    QString missing = QStringLiteral("port %1 does not exist; is the cable plugged in?");
    QString busy =
        QStringLiteral("port %1 is in use by another program; close that program and try again");
    QString denied = QStringLiteral("no permission to open port %1");
    QString dialout = QStringLiteral("add yourself to the group dialout (sudo usermod -aG "
                                     "dialout $USER), then log out and in again");
    QString vanished =
        QStringLiteral("port %1 went away during the session; was the cable pulled?");
    QString other = QStringLiteral("cannot open port %1");
    QString brltty =
        QStringLiteral("the braille display daemon brltty is installed and takes CH340/CH341 "
                       "cables (USB id 1a86:7523) as soon as they are plugged in. To keep a "
                       "braille display working, stop brltty's udev rule from claiming that "
                       "id: sudo sh -c \"sed '/1a86/s/^/#/' "
                       "/usr/lib/udev/rules.d/85-brltty.rules > "
                       "/etc/udev/rules.d/85-brltty.rules\", then sudo udevadm control "
                       "--reload-rules, and plug the cable in again. Without a braille "
                       "display, removing brltty (sudo apt remove brltty) does it too");
    QString system = QStringLiteral("system: %1");

    static PortWords of(const MessageCatalog &messages);
};

// Whether a notice is about the port itself: it could not be opened, or it went away.
bool isPortFailure(const SessionNotice &notice);

// Why a port failed and what to do, one line each, with the system's reason
// once; brltty is named where it may have taken a USB port away.
QString portCause(const SessionNotice &notice, const PortWords &words);
