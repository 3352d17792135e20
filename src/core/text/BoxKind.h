#pragma once

// The message boxes the program shows, and the buttons that answer them.
enum class BoxKind
{
    Info,       // information icon, OK
    YesNo,      // question icon, Yes and No
    RetryCancel // question icon, Retry and Cancel
};

enum class BoxAnswer
{
    Ok,
    Cancel,
    Retry,
    Yes,
    No
};
