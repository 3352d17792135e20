#pragma once

#include "core/fleet/RadioJob.h"
#include "core/fleet/StationLog.h"

#include <QMap>
#include <QString>

class MessageCatalog;
class RadioLinks;

// The command line's read or write of one radio: a RadioJob, the runner the
// fleet and the station use too, driven to its end with progress on standard
// error. A write may read the radio first (--backup) and read it back after
// (--verify). No progress for the time allowed, or SIGINT or SIGTERM, ends
// the job: the radio hears the end byte and the port closes.
class CliSession
{
public:
    enum class Task
    {
        Read,
        Write,
    };

    // The radio is reached through the links' port of that name, on their clock.
    CliSession(Task task, const QString &port, bool force, RadioLinks &links);

    // Seconds without progress before the session is given up.
    void setTimeout(int seconds) { m_options.timeoutSeconds = seconds; }
    // Messages in the words of a language file instead of the program's own.
    void setMessages(const MessageCatalog *messages) { m_messages = messages; }
    // What a write stores.
    void setDataToWrite(const RadioData &data) { m_dataToWrite = data; }
    // Reads the radio back after the write and compares every block written.
    void setVerify(bool verify) { m_options.verify = verify; }
    // Reads the radio first and hands what it held to the keeper; nothing is
    // written when the read fails or the keeper says no.
    void setCopyKeeper(RadioJob::CopyKeeper keeper) { m_keepCopy = std::move(keeper); }
    // No progress on standard error.
    void setQuiet(bool quiet) { m_quiet = quiet; }
    // The session's waits: 1 the radio's pace, 0 none (a simulated radio in tests).
    void setWaitScale(double scale) { m_options.waitScale = scale; }

    // Runs the job; returns an exit status and leaves a message for failures.
    int run();
    QString failure() const { return m_failure; }
    // The stage the job ended in: a failure while copying or verifying says so.
    RadioJob::Stage endedIn() const { return m_endedIn; }
    // What a completed read brought.
    const RadioData &readData() const { return m_readData; }
    // The radio's identity block named no model; the data name the one it identified as.
    bool identityUnreadable() const { return m_identityUnreadable; }
    // The blocks written and those the verifying read brought back, by address.
    const QMap<int, Block> &blocksWritten() const { return m_written; }
    const QMap<int, Block> &blocksReadBack() const { return m_readBack; }
    // The radio as the inventory records it: when, where, how it ended, what
    // it was given and what it held.
    const StationLog::Record &record() const { return m_record; }

private:
    // The exit status of a notice's outcome; a port that failed or went away is a port error.
    static int exitStatus(const SessionNotice &notice);
    // What the command line says of a notice, in English.
    static QString describe(const SessionNotice &notice);
    static QString partlyWritten(bool partly);
    int conclude(const RadioOutcome &outcome, const SessionNotice &notice, int signalNumber);
    QString say(const SessionNotice &notice) const;
    void progress(RadioJob::Stage stage, int value, int maximum);

    Task m_task;
    RadioLinks &m_links;
    RadioJob::Options m_options;
    RadioJob::CopyKeeper m_keepCopy;
    const MessageCatalog *m_messages = nullptr;
    RadioData m_dataToWrite;
    RadioData m_readData;
    bool m_identityUnreadable = false;
    QMap<int, Block> m_written;
    QMap<int, Block> m_readBack;
    StationLog::Record m_record;
    RadioJob::Stage m_endedIn = RadioJob::Stage::Reading;
    QString m_failure;
    RadioJob::Stage m_shownStage = RadioJob::Stage::Reading;
    int m_maximum = 0;
    int m_lastShown = -1;
    bool m_quiet = false;
};
