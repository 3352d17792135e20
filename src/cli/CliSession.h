#pragma once

#include "core/link/SerialSession.h"

#include <QMap>
#include <QString>

class MessageCatalog;

// Runs one read or write session of the program to its end without windows:
// questions are answered as a command line must (a Retry is a Cancel, a
// model question is Yes only when forced), progress goes to standard error.
// No progress for the time allowed, or SIGINT or SIGTERM, ends the session:
// the radio hears the end byte and the port closes.
class CliSession
{
public:
    CliSession(SerialSession::Kind kind, const QString &port, bool force);

    // Seconds without progress before the session is given up.
    void setTimeout(int seconds) { m_timeoutSeconds = seconds; }
    // Messages in the words of a language file instead of the program's own.
    void setMessages(const MessageCatalog *messages) { m_messages = messages; }
    // What a write stores.
    void setDataToWrite(const RadioData &data) { m_dataToWrite = data; }
    // No progress on standard error.
    void setQuiet(bool quiet) { m_quiet = quiet; }
    // The session's waits: 1 the radio's pace, 0 none (a simulated radio in tests).
    void setWaitScale(double scale) { m_waitScale = scale; }

    // Runs the session; returns an exit status and leaves a message for failures.
    int run();
    QString failure() const { return m_failure; }
    // What a completed read brought.
    const RadioData &readData() const { return m_readData; }

    // The blocks the session read or wrote, by address.
    QMap<int, Block> blocks() const;

    // The exit status of a notice's outcome; a port that failed or went away is a port error.
    static int exitStatus(const SessionNotice &notice);
    // What the command line says of a notice, in English.
    static QString describe(const SessionNotice &notice);

private:
    static QString partlyWritten(bool partly);
    BoxAnswer answer(const SessionNotice &notice);
    void finish(int status, const QString &message = QString());
    void progress(int value);

    SerialSession::Kind m_kind;
    QString m_port;
    bool m_force;
    int m_timeoutSeconds = 10;
    const MessageCatalog *m_messages = nullptr;
    RadioData m_dataToWrite;
    RadioData m_readData;
    int m_status = -1;
    QString m_failure;
    int m_maximum = 0;
    int m_lastShown = -1;
    bool m_terminal = false;
    bool m_quiet = false;
    double m_waitScale = 1.0;
    bool m_looping = false;
    QMap<int, Block> m_blocks;
};
