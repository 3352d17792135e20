#pragma once

#include "core/BoxKind.h"
#include "core/PortAdapter.h"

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

    // The message box that shows the notice.
    BoxKind boxKind() const;
};

// The notice in the words of the language file: its message text, for a
// partly written radio followed by the reminder to write again.
QString NoticeText(const SessionNotice &notice, const MessageCatalog &messages);
