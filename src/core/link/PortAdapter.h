#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// Why a port could not be opened or was lost.
enum class PortFailure
{
    None,
    NotChosen,  // no port name
    Missing,    // no such device
    Busy,       // another program holds it
    Permission, // the user may not open it
    Vanished,   // it went away while open (a cable pulled)
    Other,
};

// The serial line as the radio session sees it: open, close, write, read,
// discard, bytes still to write, and two events: data available (with its
// byte count) and line error.
class PortAdapter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool open(const QString &portName) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Writes and hands the bytes to the system at once; false when the line is gone.
    virtual bool write(const QByteArray &bytes) = 0;
    virtual QByteArray readAll() = 0;
    // Discards what came in and was not read; what was written still goes out.
    virtual void clear() = 0;
    virtual qint64 bytesToWrite() const = 0;
    virtual QString errorString() const = 0;
    virtual PortFailure failure() const { return PortFailure::Other; }
    // Whether the device went away while open (a cable pulled, its node gone),
    // though no error said so yet; the port is then closed and failure() tells.
    virtual bool vanished() { return false; }

    // Raises the line-error event as a parity, framing, overrun or break error would.
    void raiseLineError() { emit lineError(); }

signals:
    void dataAvailable(int count);
    void lineError();
};
