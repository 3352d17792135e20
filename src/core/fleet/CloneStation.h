#pragma once

#include "core/fleet/MessageStamp.h"
#include "core/fleet/RadioJob.h"
#include "core/fleet/StationLog.h"
#include "core/image/RadioData.h"
#include "core/link/PortAdapter.h"
#include "core/link/RadioLinks.h"
#include "core/records/RecordStore.h"

#include <QHash>
#include <QMap>
#include <QObject>

#include <memory>
#include <vector>

class RadioLinks;
class StationPort;

// Programs one plan into many radios, one port for each cable, all on the
// thread of the station: every port is a few timers and a serial line, so
// radios on several cables take the time of one and a station that waits
// costs nothing. Once: every port's radio is written at once, one radio per
// port. Continuous: each port is asked for a radio at least once a second; a
// radio that answers is written, unless it holds the plan already; then the
// port waits until that radio has gone (it stops answering twice in a row,
// or the port goes away) or another radio is in its place (it does not hold
// what the port just wrote) before it takes the next. A port is held open for
// the whole run, so no other program or station drives it meanwhile. A
// failure on one port never touches the others; stop() ends every session
// with the end byte.
class CloneStation : public QObject
{
    Q_OBJECT

public:
    enum class Mode
    {
        Once,
        Continuous,
    };
    // What a port is doing now.
    enum class Activity
    {
        Stopped,
        PortUnavailable,        // the port cannot be opened; asked again every second
        WaitingForRadio,        // asked for a radio at least once a second
        Checking,               // a radio answered: does it hold the plan already?
        Copying,                // reading what the radio held, percent
        Writing,                // percent
        Verifying,              // percent
        WaitingForRadioToLeave, // the last radio is still on the cable
        LogBlocked,             // a radio may come, but the log must take the last row first
    };
    Q_ENUM(Activity)

    struct Port
    {
        QString name;
        QString bench; // the dealer's name for the cable's place ("Slot 1"); may be empty
    };
    // What a port shows: what it does now, and how its last radio ended
    // (kept until the next radio ends).
    struct PortStatus
    {
        QString port;
        QString bench;
        Activity activity = Activity::Stopped;
        int percent = 0;
        QString modelCode;                           // the radio being worked on
        PortFailure portFailure = PortFailure::None; // when the port is unavailable
        QString portReason;                          // the system's words for it
        bool hasLastRadio = false;
        StationLog::Record lastRadio;
    };
    // What a port knows of the cable's last radio, within a run and between
    // two: whether it is still there (it answered since it was done), whether
    // it completed, and what tells it from any other radio: the model it
    // reported and the blocks it holds, by address. A radio read back holds
    // every block known; of one that failed the blocks are learnt as the
    // port asks it.
    struct PortMemory
    {
        bool radioPresent = false;
        bool succeeded = false;
        QString modelCode;
        QMap<int, Block> identity;
    };

    struct Settings
    {
        QList<Port> ports;
        RadioData plan;
        QString planPath; // the data file of the plan; empty for standard input
        RadioJob::Options job;
        MessageStamp stamp;  // message B of each radio; empty to write the plan's
        int firstNumber = 1; // the first radio's number for the stamp
        // The stamp's numbers come from the inventory (set with records):
        // the next free one, shared with every bench of the same inventory.
        bool numbersFromRecords = false;
        bool keepCopies = false;
        QString backupFolder;
        QString jobName; // the customer and order every radio of the run is for
        Mode mode = Mode::Once;
        int count = 0;     // Continuous: radios in all before the station ends; 0 no limit
        int pollMs = 1000; // Continuous: how often a port is asked for a radio, start to start

        // The sessions' waits scaled (1 the radio's pace, 0 none for a
        // simulated radio), and the asking with them: once a second at most.
        void setWaitScale(double waitScale);
    };

    CloneStation(const Settings &settings, RadioLinks &links, QObject *parent = nullptr);
    ~CloneStation() override;

    // Rows go to this log as each radio ends; none without one.
    void setLog(std::unique_ptr<StationLogFile> log);
    StationLogFile *log() const { return m_log.get(); }
    // Each radio's row goes to the inventory too; a row it cannot take stops
    // the station taking radios, as the log does, until it is written.
    void setRecords(std::unique_ptr<RecordStore> records);
    RecordStore *records() const { return m_records.get(); }
    // What the ports knew of their cables at the end of an earlier run.
    void setMemory(const QHash<QString, PortMemory> &memory);
    QHash<QString, PortMemory> memory() const;

    const Settings &settings() const { return m_settings; }
    QString planName() const { return m_planName; }
    QString planChecksum() const { return m_planChecksum; }

    void start();
    // Ends every session cleanly now, radios being written among them (they
    // are logged partly programmed); finished() follows once every port stopped.
    void stop();
    // Takes no more radios: each port stops once its radio under way is
    // done; finished() follows once every port stopped.
    void stopAfterRadios();
    // Radios being copied, checked, written or verified now.
    int radiosUnderWay() const;
    bool isRunning() const { return m_running; }
    bool isStopping() const { return m_stopping; }
    // Stopping after the radios under way.
    bool isFinishing() const { return m_finishing; }

    // Radios written or found holding the plan, and of those the two apart.
    int radiosDone() const { return m_done; }
    int radiosWritten() const { return m_written; }
    int radiosAlreadyHeld() const { return m_done - m_written; }
    int radiosFailed() const { return m_failed; }
    // When the station started, on its clock: the ports ask on a beat from there.
    qint64 startedAt() const { return m_startedAt; }
    // The clock the station's ports and records keep time by.
    Clock &clock() const { return m_links.clock(); }
    // The stamp number the next radio written gets.
    qint64 nextNumber() const
    {
        return m_returnedNumbers.isEmpty() ? m_nextNumber : m_returnedNumbers.first();
    }
    QList<PortStatus> statuses() const;

signals:
    void portChanged(const CloneStation::PortStatus &status);
    void radioFinished(const StationLog::Record &record);
    // A row could not be written: it is kept, and no radio is taken until it is.
    void logFailed(const QString &path, const QString &why);
    // The rows kept were written; radios are taken again.
    void logWritten();
    // Every number the stamp can write was given: no radio is taken, and the
    // station ends once the radios under way are done.
    void numbersUsedUp(int largest);
    void finished();

private:
    friend class StationPort;

    // A radio may be taken: false once the count is reached, the station
    // stops, or the log holds rows it could not write.
    bool claimRadio();
    // The stamp number for a radio about to be written: the lowest that a
    // radio which did not complete gave back, else the next.
    int takeNumber();
    // A radio that did not complete holds no number: the next radio gets it.
    // A number from the inventory goes back there, for every bench.
    void returnNumber(int number);
    // Whether a radio that came stamped with this number keeps it: the
    // inventory gave it out (or this station took it back from a radio that
    // did not complete). A number kept that way is no longer free.
    bool keepsNumber(qint64 number);
    RadioData planFor(int number) const;
    void recordRadio(const StationLog::Record &record);
    void retryLog();
    void portStopped();
    bool drawsNumbers() const;

    Settings m_settings;
    RadioLinks &m_links;
    QString m_planName;
    QString m_planChecksum;
    std::unique_ptr<StationLogFile> m_log;
    std::unique_ptr<RecordStore> m_records;
    std::vector<std::unique_ptr<StationPort>> m_ports;
    ClockTimer m_logRetry;
    bool m_logBlocked = false;
    bool m_running = false;
    bool m_stopping = false;
    bool m_finishing = false;
    int m_claimed = 0;
    int m_recorded = 0;
    int m_done = 0;
    int m_written = 0;
    int m_failed = 0;
    qint64 m_nextNumber = 1;
    QList<int> m_returnedNumbers; // lowest first
    bool m_numbersUsedUp = false;
    int m_portsRunning = 0;
    qint64 m_startedAt = 0;
};

Q_DECLARE_METATYPE(CloneStation::PortStatus)
