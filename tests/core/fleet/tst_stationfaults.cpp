#include "core/fleet/StationFixture.h"

#include "core/fleet/CloneStation.h"

#include <QtTest>

#include <memory>

using Activity = CloneStation::Activity;
using Result = RadioOutcome::Result;

class TestStationFaults : public QObject
{
    Q_OBJECT

private slots:
    void lostByteNeverKillsAPort_data();
    void lostByteNeverKillsAPort();
    void radioLiftedMidAsk_data();
    void radioLiftedMidAsk();
    void cablePulledWhileARadioWaitsToLeave_data();
    void cablePulledWhileARadioWaitsToLeave();
    void quickSwapDifferingInOneBlock_data();
    void quickSwapDifferingInOneBlock();
    void radioThatDoesNotKeepABlock_data();
    void radioThatDoesNotKeepABlock();
};

void TestStationFaults::lostByteNeverKillsAPort_data()
{
    QTest::addColumn<bool>("leaving");
    QTest::addColumn<bool>("toRadio");
    QTest::addColumn<int>("byte");
    // What the program sends in an ask: 0x02 and "PROGRAM" (1-8), 0x02 (9), the
    // acknowledge (10), then per half block a request (4) and an acknowledge.
    // What the radio sends: its acknowledge (1), the identification (2-9), its
    // acknowledge (10), then per half block an answer (12) and an acknowledge.
    for (const bool leaving : {false, true}) {
        const char *phase = leaving ? "leaving" : "waiting";
        for (const int byte : {1, 8, 9, 10, 15, 20, 40})
            QTest::addRow("%s, byte %d to the radio", phase, byte) << leaving << true << byte;
        for (const int byte : {1, 5, 10, 11, 23, 36})
            QTest::addRow("%s, byte %d from the radio", phase, byte) << leaving << false << byte;
    }
}

// A byte lost on the line in any step of an ask ends that ask by its
// deadline; the port asks again on the next beat and takes the next radio.
void TestStationFaults::lostByteNeverKillsAPort()
{
    QFETCH(bool, leaving);
    QFETCH(bool, toRadio);
    QFETCH(int, byte);
    StationFixture bench;
    SimulatedRadio *first = bench.radio();
    bench.links.setRadio("ttyUSB0", first);
    if (!leaving) {
        // Lost in the first ask for the radio.
        if (toRadio)
            bench.links.loseByteToRadio("ttyUSB0", byte);
        else
            bench.links.loseByteFromRadio("ttyUSB0", byte);
    }
    bench.start();
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 1; }, 20000));
    QCOMPARE(bench.records[0].outcome.result, Result::Completed);
    QCOMPARE(first->image().mid(0x10, 0x100), bench.planImage().mid(0x10, 0x100));
    if (leaving) {
        // Lost in an ask while the radio waits to go; then another radio comes.
        bench.clock().advance(1500);
        if (toRadio)
            bench.links.loseByteToRadio("ttyUSB0", byte);
        else
            bench.links.loseByteFromRadio("ttyUSB0", byte);
        bench.clock().advance(1000);
        SimulatedRadio *second = bench.radio();
        bench.links.setRadio("ttyUSB0", second);
        QVERIFY(bench.runUntil([&] { return bench.records.size() == 2; }, 20000));
        QCOMPARE(bench.records[1].outcome.result, Result::Completed);
        QCOMPARE(second->image().mid(0x10, 0x100), bench.planImage().mid(0x10, 0x100));
    }
    // The port goes on asking, once a second.
    const int handshakes = first->handshakes();
    bench.links.setRadio("ttyUSB0", first);
    bench.clock().advance(10000);
    QVERIFY(first->handshakes() >= handshakes + 9);
}

void TestStationFaults::radioLiftedMidAsk_data()
{
    QTest::addColumn<bool>("leaving");
    QTest::addColumn<int>("answers");
    for (const bool leaving : {false, true}) {
        for (const int answers : {1, 2, 3, 6})
            QTest::addRow("%s, after %d answers", leaving ? "leaving" : "waiting", answers)
                << leaving << answers;
    }
}

// A radio lifted off in the middle of an ask leaves the port asking; the
// radio put on next is written.
void TestStationFaults::radioLiftedMidAsk()
{
    QFETCH(bool, leaving);
    QFETCH(int, answers);
    StationFixture bench;
    SimulatedRadio *lifted = bench.radio();
    if (leaving) {
        bench.links.setRadio("ttyUSB0", bench.radio());
        bench.start();
        QVERIFY(bench.runUntil([&] { return bench.records.size() == 1; }));
        bench.clock().advance(1500);
        bench.links.liftAfterAnswers("ttyUSB0", answers);
    } else {
        bench.links.setRadio("ttyUSB0", lifted);
        bench.links.liftAfterAnswers("ttyUSB0", answers);
        bench.start();
    }
    const qsizetype before = bench.records.size();
    bench.clock().advance(3000);
    // A radio lifted in the middle of the first ask was never taken: no row.
    QCOMPARE(bench.records.size(), before);
    QCOMPARE(bench.statuses["ttyUSB0"].activity, Activity::WaitingForRadio);
    SimulatedRadio *next = bench.radio();
    bench.links.setRadio("ttyUSB0", next);
    QVERIFY(bench.runUntil([&] { return bench.records.size() == before + 1; }, 10000));
    QCOMPARE(bench.records.last().outcome.result, Result::Completed);
    QCOMPARE(next->image().mid(0x10, 0x100), bench.planImage().mid(0x10, 0x100));
}

void TestStationFaults::cablePulledWhileARadioWaitsToLeave_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("stamp");
    QTest::newRow("after a radio written") << "5520"
                                           << "";
    QTest::newRow("after a radio written, stamped") << "5520"
                                                    << "UNIT {n:3}";
    QTest::newRow("after a radio that failed") << "5510"
                                               << "";
    QTest::newRow("after a radio that failed, stamped") << "5510"
                                                        << "UNIT {n:3}";
}

// A USB cable pulled while its last radio is still on it: the port is said
// gone, opened again once the cable is back, and the next radio is written.
void TestStationFaults::cablePulledWhileARadioWaitsToLeave()
{
    QFETCH(QString, code);
    QFETCH(QString, stamp);
    StationFixture bench;
    bench.settings.stamp = MessageStamp(stamp);
    bench.links.setRadio("ttyUSB0", bench.radio(code));
    bench.start();
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 1; }));
    bench.clock().advance(2500);
    QCOMPARE(bench.statuses["ttyUSB0"].activity, Activity::WaitingForRadioToLeave);
    bench.links.unplug("ttyUSB0");
    bench.clock().advance(3000);
    QCOMPARE(bench.statuses["ttyUSB0"].activity, Activity::PortUnavailable);
    SimulatedRadio *next = bench.radio();
    bench.links.plug("ttyUSB0", next);
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 2; }, 10000));
    QCOMPARE(bench.records[1].outcome.result, Result::Completed);
    QCOMPARE(next->image().mid(0x10, 0x100), bench.planImage().mid(0x10, 0x100));
}

void TestStationFaults::quickSwapDifferingInOneBlock_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("stamp");
    for (const int channel : {2, 4, 9, 15})
        QTest::addRow("channel %d", channel) << channel << QString();
    QTest::newRow("channel 7, a fixed stamp") << 7 << "HOTEL";
    QTest::newRow("channel 12, a numbered stamp") << 12 << "HOTEL {n}";
}

// A radio put on at once in place of the last one, holding what the port
// wrote but one channel, is another radio: it is written, never skipped.
void TestStationFaults::quickSwapDifferingInOneBlock()
{
    QFETCH(int, channel);
    QFETCH(QString, stamp);
    StationFixture bench;
    bench.settings.stamp = MessageStamp(stamp);
    SimulatedRadio *first = bench.radio();
    bench.links.setRadio("ttyUSB0", first);
    bench.start();
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 1; }));
    QByteArray almost = first->image();
    almost[0x10 * channel + 2] = char(almost[0x10 * channel + 2] ^ 0x01);
    SimulatedRadio *second = bench.radio("5520", almost);
    bench.clock().advance(300);
    bench.links.setRadio("ttyUSB0", second);
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 2; }, 10000));
    QCOMPARE(bench.records[1].outcome.result, Result::Completed);
    QCOMPARE(second->image().mid(0x10, 0x100), bench.planImage().mid(0x10, 0x100));
    bench.clock().advance(10000);
    QCOMPARE(bench.records.size(), 2);
}

void TestStationFaults::radioThatDoesNotKeepABlock_data()
{
    QTest::addColumn<QString>("stamp");
    QTest::newRow("no stamp") << QString();
    QTest::newRow("stamped") << "UNIT {n:3}";
}

// A radio that does not keep channel 1 is a failed write, logged once: not
// a new radio to write again and again.
void TestStationFaults::radioThatDoesNotKeepABlock()
{
    QFETCH(QString, stamp);
    StationFixture bench;
    bench.settings.stamp = MessageStamp(stamp);
    SimulatedRadio *stuck = bench.radio();
    SimulatedRadio::Behaviour b;
    b.stuckBlock = 0x10;
    stuck->setBehaviour(b);
    bench.links.setRadio("ttyUSB0", stuck);
    bench.start();
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 1; }));
    const RadioOutcome &outcome = bench.records[0].outcome;
    QCOMPARE(outcome.result, Result::Failed);
    QCOMPARE(outcome.reasonText(), QStringLiteral("the radio did not keep channel 1"));
    QVERIFY(bench.records[0].messageB.isEmpty());
    const int writes = stuck->writeRequests();
    bench.clock().advance(20000);
    QCOMPARE(bench.records.size(), 1);
    QCOMPARE(stuck->writeRequests(), writes);
    // The number it did not keep goes to the next radio.
    if (!stamp.isEmpty()) {
        QCOMPARE(bench.station->nextNumber(), 1);
        bench.links.setRadio("ttyUSB0", nullptr);
        bench.clock().advance(3000);
        bench.links.setRadio("ttyUSB0", bench.radio());
        QVERIFY(bench.runUntil([&] { return bench.records.size() == 2; }));
        QCOMPARE(bench.records[1].messageB, QStringLiteral("UNIT 001"));
    }
}

QTEST_GUILESS_MAIN(TestStationFaults)
#include "tst_stationfaults.moc"
