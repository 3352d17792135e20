#pragma once

// The message boxes the program shows, and the buttons that answer them.
enum class BoxKind
{
    Info,           // information icon, OK
    YesNo,          // question icon, Yes and No
    YesNoDefaultNo, // the same, No the default: Yes writes a radio or replaces data
    YesNoCancel,    // question icon, Yes, No and Cancel (Esc); Cancel stops the command
    RetryCancel     // question icon, Retry and Cancel
};

enum class BoxAnswer
{
    Ok,
    Cancel,
    Retry,
    Yes,
    No
};
