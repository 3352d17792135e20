#pragma once

#include "core/SerialSession.h"

#include <QMap>
#include <QString>

#include <mutex>

// Runs one read or write session of the program to its end without windows:
// questions are answered as a command line must (a Retry is a Cancel, a
// model question is Yes only when forced), progress goes to standard error.
// No progress for the time allowed, or SIGINT or SIGTERM, ends the session:
// the radio hears the end byte and the port closes.
class CliSession
{
public:
    enum Exit
    {
        Success = 0,
        FileError = 1,
        Usage = 2,
        PortError = 3,
        NoAnswer = 4,
        ModelRefused = 5,
        VerifyFailed = 6,
        Interrupted = 130, // SIGINT
        Terminated = 143,  // SIGTERM
    };

    CliSession(SerialSession::Kind kind, const QString &port, bool force);

    // Seconds without progress before the session is given up.
    void setTimeout(int seconds) { m_timeoutSeconds = seconds; }
    // Messages in the words of the loaded language file instead of the program's own.
    void setUseLanguageFile(bool on) { m_useLanguageFile = on; }

    // Runs the session; returns an exit status and leaves a message for failures.
    int run();
    QString failure() const { return m_failure; }

    // The blocks the session read or wrote, by address.
    QMap<int, Block> blocks() const;

    // The exit status of an outcome.
    static int exitStatus(SessionOutcome outcome);
    // What the command line says of a notice, in English.
    static QString describe(const SessionNotice &notice, const QString &port);

private:
    int answer(const SessionNotice &notice);
    void finish(int status, const QString &message = QString());
    void progress(int value);

    SerialSession::Kind m_kind;
    QString m_port;
    bool m_force;
    int m_timeoutSeconds = 10;
    bool m_useLanguageFile = false;
    int m_status = -1;
    QString m_failure;
    int m_maximum = 0;
    int m_lastShown = -1;
    bool m_terminal = false;
    bool m_looping = false;
    mutable std::mutex m_lock;
    QMap<int, Block> m_blocks;
};
