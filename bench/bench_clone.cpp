// Reads and writes the simulated radio at real wire pace and prints each
// duration beside the floor the protocol allows: the bytes on the wire at
// 9600 baud with 2 stop bits plus the waits the session must make. Each is
// run on a session alone, then through the windows a dealer uses (on Qt's
// offscreen platform unless QT_QPA_PLATFORM says otherwise).
#include "core/image/DataFile.h"
#include "core/link/SerialPortAdapter.h"
#include "core/link/SerialSession.h"
#include "core/settings/AppConfig.h"
#include "core/text/MessageCatalog.h"
#include "gui/transfer/TransferDialog.h"
#include "sim/SimulatedRadio.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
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

// The longest time the thread went without handling its events while a
// session ran: a timer that ticks every 2 ms records the largest gap between
// two of its ticks.
class GapWatch
{
public:
    GapWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const double now = double(m_clock.nsecsElapsed()) / 1e6;
            m_largest = std::max(m_largest, now - m_last);
            m_last = now;
        });
        m_clock.start();
        m_timer.start(2);
    }
    double largestMs() const { return m_largest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0.0;
    double m_largest = 0.0;
};

double largestGap = 0.0;

// Runs one session to its end message; returns milliseconds from Ok to that message.
// With `silent` the radio answers nothing and the session runs to its No Answer notice.
double run(SerialSession::Kind kind, SimulatedRadio &radio, const RadioData &data,
           bool silent = false)
{
    SerialPortAdapter port;
    SerialSession session(kind, &port, Clock::system());
    session.setPortName(radio.devicePath());
    session.setDataToWrite(data);
    QElapsedTimer clock;
    double elapsed = -1;
    GapWatch gaps;
    session.setNoticeHandler([&](const SessionNotice &notice) {
        largestGap = gaps.largestMs();
        const bool expected = silent ? notice.type == SessionNotice::Type::NoAnswer
                                     : notice.outcome == SessionOutcome::Completed;
        if (expected)
            elapsed = double(clock.nsecsElapsed()) / 1e6;
        else
            std::fprintf(stderr, "unexpected message: %s\n",
                         qPrintable(noticeText(notice, MessageCatalog())));
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return notice.boxKind() == BoxKind::RetryCancel ? BoxAnswer::Cancel : BoxAnswer::Ok;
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

// Runs one read or write through its window, Ok pressed as a dealer would,
// to the message that ends it; returns milliseconds from Ok to that message.
double runWindow(SerialSession::Kind kind, SimulatedRadio &radio, const RadioData &data,
                 AppConfig &config)
{
    config.setPortName(radio.devicePath());
    std::unique_ptr<TransferDialog> dialog;
    if (kind == SerialSession::Kind::Read)
        dialog = std::make_unique<ReadRadioDialog>(&config);
    else
        dialog = std::make_unique<WriteRadioDialog>(data, &config);
    dialog->show();
    QElapsedTimer clock;
    double elapsed = -1;
    GapWatch gaps;
    // The message that ends the transfer is taken as soon as it is on the screen.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        elapsed = double(clock.nsecsElapsed()) / 1e6;
        largestGap = gaps.largestMs();
        answerer.stop();
        box->accept();
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
    answerer.start(1);
    QTimer::singleShot(0, [&] {
        clock.start();
        dialog->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    });
    QCoreApplication::exec();
    dialog->close();
    return elapsed;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
    const double readGap = largestGap;
    const double write = run(SerialSession::Kind::Write, radio, data);
    const double writeGap = largestGap;
    SimulatedRadio::Behaviour silent;
    silent.silent = true;
    radio.setBehaviour(silent);
    const double mute = run(SerialSession::Kind::Read, radio, data, true);
    const double muteGap = largestGap;
    radio.setBehaviour(paced);
    QTemporaryDir folder;
    AppConfig config(folder.path() + u'/');
    const double windowRead = runWindow(SerialSession::Kind::Read, radio, data, config);
    const double windowReadGap = largestGap;
    const double windowWrite = runWindow(SerialSession::Kind::Write, radio, data, config);
    const double windowWriteGap = largestGap;
    const double readFloor = readFloorMs(blocks);
    const double writeFloor = writeFloorMs(blocks);
    // 500 ms before the handshake, its 500 ms deadline (the pauses of the
    // handshake run within it), 2500 ms before the notice.
    const double muteFloor = 500 + 500 + 2500;
    std::printf("               took        floor        ratio   longest stop of the event loop\n");
    std::printf("read          %8.1f ms  %8.1f ms  %.3f   %6.1f ms\n", read, readFloor,
                read / readFloor, readGap);
    std::printf("write         %8.1f ms  %8.1f ms  %.3f   %6.1f ms\n", write, writeFloor,
                write / writeFloor, writeGap);
    std::printf("silent radio  %8.1f ms  %8.1f ms  %.3f   %6.1f ms   (goal: under 50 ms)\n", mute,
                muteFloor, mute / muteFloor, muteGap);
    std::printf("read window   %8.1f ms  %8.1f ms  %.3f   %6.1f ms\n", windowRead, readFloor,
                windowRead / readFloor, windowReadGap);
    std::printf("write window  %8.1f ms  %8.1f ms  %.3f   %6.1f ms\n", windowWrite, writeFloor,
                windowWrite / writeFloor, windowWriteGap);
    return read > 0 && write > 0 && mute > 0 && windowRead > 0 && windowWrite > 0 ? 0 : 1;
}
