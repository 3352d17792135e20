// Reads and writes the simulated radio at real wire pace and prints each
// duration beside the floor the protocol allows: the bytes on the wire at
// 9600 baud with 2 stop bits plus the waits the session must make.
#include "core/image/DataFile.h"
#include "core/link/SerialPortAdapter.h"
#include "core/link/SerialSession.h"
#include "core/text/MessageCatalog.h"
#include "sim/SimulatedRadio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

namespace {

constexpr double ByteMs = 11000.0 / 9600.0;

// Read: 500 ms before the handshake; 0x02, 200 ms, "PROGRAM" 2 ms apart; 0x06;
// 5 ms, 0x02, 8 bytes; 5 ms; then 97 answers in the transfer, each 5 ms before
// the worker wakes: the acknowledge exchange and 48 requests (4 out, 12 in,
// 0x06 out, 0x06 in); 0x45.
double readFloorMs(int blocks)
{
    const int requests = 2 * blocks;
    const double bytes = 8 + 1 + 1 + 8 + 2 + requests * 18.0 + 1;
    const double waits = 500 + 200 + 6 * 2 + 5 + 5 + (1 + 2 * requests) * 5.0;
    return bytes * ByteMs + waits;
}

// Write: 450 ms and 50 ms before the handshake; the same handshake and
// identification; the acknowledge exchange; 48 requests (12 out, 1 in, 28 ms); 0x45.
double writeFloorMs(int blocks)
{
    const int requests = 2 * blocks;
    const double bytes = 8 + 1 + 1 + 8 + 2 + requests * 13.0 + 1;
    const double waits = 450 + 50 + 200 + 6 * 2 + 5 + 5 + requests * 28.0;
    return bytes * ByteMs + waits;
}

// Runs one session to its end message; returns milliseconds from Ok to that message.
double run(SerialSession::Kind kind, SimulatedRadio &radio, const RadioData &data)
{
    SerialPortAdapter port;
    SerialSession session(kind, &port);
    session.setPortName(radio.devicePath());
    session.setDataToWrite(data);
    QElapsedTimer clock;
    double elapsed = -1;
    session.setNoticeHandler([&](const SessionNotice &notice) {
        if (notice.outcome == SessionOutcome::Completed) {
            elapsed = double(clock.nsecsElapsed()) / 1e6;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        } else {
            std::fprintf(stderr, "unexpected message: %s\n",
                         qPrintable(noticeText(notice, MessageCatalog())));
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return BoxAnswer::Ok;
    });
    if (!session.openPort())
        return -1;
    QTimer::singleShot(0, [&] {
        clock.start();
        session.start();
    });
    QCoreApplication::exec();
    return elapsed;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    RadioData data;
    for (int n = 1; n <= 16; ++n)
        data.setChannel(n, Channel::withDefaults(Frequency::fromHz(450000000 + n * 12500)));
    QByteArray file;
    DataFile::encode(data, QDateTime::currentDateTime(), &file);

    SimulatedRadio radio(radioImageFromDataFile(file));
    SimulatedRadio::Behaviour paced;
    paced.wirePace = true;
    radio.setBehaviour(paced);
    QString error;
    if (!radio.start(&error)) {
        std::fprintf(stderr, "simulated radio: %s\n", qPrintable(error));
        return 1;
    }
    const int blocks = 16 + 8;
    const double read = run(SerialSession::Kind::Read, radio, data);
    const double write = run(SerialSession::Kind::Write, radio, data);
    const double readFloor = readFloorMs(blocks);
    const double writeFloor = writeFloorMs(blocks);
    std::printf("read   %8.1f ms   floor %8.1f ms   ratio %.3f\n", read, readFloor,
                read / readFloor);
    std::printf("write  %8.1f ms   floor %8.1f ms   ratio %.3f\n", write, writeFloor,
                write / writeFloor);
    return read > 0 && write > 0 ? 0 : 1;
}
