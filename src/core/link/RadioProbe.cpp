#include "core/link/RadioProbe.h"

#include "core/link/RadioProtocol.h"
#include "core/link/SerialPortAdapter.h"
#include "core/link/SessionTiming.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QThread>

namespace {

// Bytes from the port until `count` arrived or the deadline passed.
QByteArray readAnswer(QSerialPort &port, int count, int ms)
{
    QByteArray bytes;
    QDeadlineTimer deadline(ms);
    while (bytes.size() < count && !deadline.hasExpired()) {
        if (port.bytesAvailable() > 0 || port.waitForReadyRead(int(deadline.remainingTime())))
            bytes += port.readAll();
        if (port.error() != QSerialPort::NoError && port.error() != QSerialPort::TimeoutError)
            break;
    }
    return bytes;
}

void pause(int realMs, double scale)
{
    const int ms = int(realMs * scale);
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

bool send(QSerialPort &port, const QByteArray &bytes)
{
    return port.write(bytes) == bytes.size() && port.waitForBytesWritten(1000);
}

} // namespace

RadioProbe::Result RadioProbe::probe(const QString &portName, int answerMs, double waitScale)
{
    using namespace RadioProtocol;
    using Wait = SessionTiming::Wait;
    Result result;
    QSerialPort port(portName);
    SerialPortAdapter::configureLine(port);
    if (!port.open(QIODevice::ReadWrite)) {
        result.presence = Presence::PortGone;
        result.reason = port.errorString();
        return result;
    }
    port.clear();
    bool sent = send(port, QByteArray(1, char(Stx)));
    pause(SessionTiming::realMs(Wait::AfterStx), waitScale);
    const QByteArray program(Program);
    for (qsizetype i = 0; sent && i < program.size(); ++i) {
        if (i > 0)
            pause(SessionTiming::realMs(Wait::BetweenProgramBytes), waitScale);
        sent = send(port, program.mid(i, 1));
    }
    if (!sent) {
        result.presence = Presence::PortGone;
        result.reason = port.errorString();
        return result;
    }
    const QByteArray ack = readAnswer(port, 1, answerMs);
    if (!ack.contains(char(Ack)))
        return result;
    // The identification, then the end byte: the radio leaves programming mode.
    send(port, QByteArray(1, char(Stx)));
    const QByteArray ident = readAnswer(port, 8, answerMs);
    send(port, QByteArray(1, char(EndCommand)));
    port.waitForBytesWritten(1000);
    // Something acknowledged the handshake: a radio is there, whatever its identification.
    result.presence = Presence::Answers;
    if (ident.size() >= 5 && ident.startsWith('P'))
        result.modelCode = QString::fromLatin1(ident.mid(1, 4)).trimmed();
    return result;
}
