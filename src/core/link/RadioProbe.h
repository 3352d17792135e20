#pragma once

#include "core/image/MemoryCodec.h"
#include "core/link/SessionTiming.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <memory>

class PortAdapter;
class SerialSession;

// Asks an open port whether a radio is on it, the way a station waits for
// the next radio: the handshake and the identification, the blocks asked
// for (what tells one radio from another), then the end byte, so that the
// radio leaves programming mode as it was found. The port stays open; the
// probe goes through the session and its clock like every other exchange.
class RadioProbe : public QObject
{
    Q_OBJECT

public:
    enum class Presence
    {
        Answers,  // a radio answered the handshake
        Silent,   // the port is there, no radio answered
        PortGone, // the port went away (a USB cable pulled, for instance)
    };

    struct Result
    {
        Presence presence = Presence::Silent;
        QString modelCode;       // the identified model when a radio answered
        QMap<int, Block> blocks; // the blocks asked for, when all of them were read
        QString reason;          // the system's words when the port went away
        bool blocksComplete = false;
    };

    RadioProbe(PortAdapter *port, Clock &clock, QObject *parent = nullptr);
    ~RadioProbe() override;

    // The session's waits: 1 the radio's pace, 0 none for a simulated radio.
    void setWaitScale(double scale) { m_waitScale = scale; }
    void start(const QList<int> &blocks);
    // Ends the probe at once; the radio hears the end byte. No result follows.
    void abort();
    bool isRunning() const { return m_running; }

signals:
    void finished(const RadioProbe::Result &result);

private:
    void ended();

    PortAdapter *m_port;
    double m_waitScale = 1.0;
    std::unique_ptr<SerialSession> m_session;
    bool m_running = false;
};
