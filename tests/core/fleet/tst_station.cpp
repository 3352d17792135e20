#include "core/fleet/StationFixture.h"

#include "core/fleet/CloneStation.h"
#include "core/fleet/StationLog.h"

#include <QtTest>

#include <memory>

using Activity = CloneStation::Activity;
using Result = RadioOutcome::Result;
using Reason = RadioOutcome::Reason;

class TestStation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void radioOnTheCableIsWrittenOnce();
    void atTheRadiosPace();
    void radioSwappedQuicklyIsTaken_data();
    void radioSwappedQuicklyIsTaken();
    void radioHoldingThePlanIsLoggedOnce();
    void busyPortIsNotAnEmptyCable();
    void portProbedOnceASecond();
    void stopThenStartLeavesThePresentRadio();
    void failureStaysUntilTheNextRadio();
    void pulledInTheMiddleIsPartlyProgrammed();
    void forcedOtherModelWarns();
    void otherBandNeedsForce();
    void quickSwapAfterAWrongModel();
    void startTakesTheRadioOfAFailure();
    void stoppedWhileCopyingHasItsRow();
    void silentWhileReadBackIsNotVerified();
    void silentBeforeWritingLeavesTheRadioUnchanged();

private:
    std::unique_ptr<ProgramFixture> m_fixture;
};

void TestStation::init()
{
    m_fixture = std::make_unique<ProgramFixture>();
}

// A radio left on the cable is asked again and again and never written a
// second time; when it goes and a blank one comes, that one is written.
void TestStation::radioOnTheCableIsWrittenOnce()
{
    StationFixture bench;
    SimulatedRadio *first = bench.radio();
    bench.links.setRadio("ttyUSB0", first);
    bench.start();
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 1; }));
    QCOMPARE(bench.records[0].outcome.result, Result::Completed);
    QCOMPARE(first->image().mid(0x10, 0x100).toHex(), bench.planImage().mid(0x10, 0x100).toHex());
    const int writes = first->writeRequests();
    const int handshakes = first->handshakes();
    bench.clock().advance(30000);
    QCOMPARE(first->writeRequests(), writes);
    QVERIFY(first->handshakes() >= handshakes + 25);
    QCOMPARE(bench.records.size(), 1);
    QCOMPARE(bench.statuses["ttyUSB0"].activity, Activity::WaitingForRadioToLeave);

    bench.links.setRadio("ttyUSB0", nullptr);
    bench.clock().advance(3000);
    QCOMPARE(bench.statuses["ttyUSB0"].activity, Activity::WaitingForRadio);
    SimulatedRadio *second = bench.radio();
    bench.links.setRadio("ttyUSB0", second);
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 2; }));
    QCOMPARE(bench.records[1].outcome.result, Result::Completed);
    QCOMPARE(second->writeRequests(), writes);
    QCOMPARE(first->writeRequests(), writes);
    // Every radio asked was let out of programming mode.
    QCOMPARE(first->endCommands(), first->handshakes());
}

// Every wait and deadline as long as at the bench, on the virtual clock: a
// radio is found within a second and written in the time a write takes.
void TestStation::atTheRadiosPace()
{
    StationFixture bench;
    bench.settings.setWaitScale(1.0);
    SimulatedRadio *radio = bench.radio();
    bench.start();
    bench.clock().advance(5000);
    bench.links.setRadio("ttyUSB0", radio);
    const qint64 arrived = bench.clock().elapsedMs();
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 1; }));
    const qint64 took = bench.clock().elapsedMs() - arrived;
    QCOMPARE(bench.records[0].outcome.result, Result::Completed);
    // Found by the next ask (at most a second, the probe's blocks read), then
    // the write's 450 + 50 ms before its handshake and 48 blocks of 28 ms,
    // and the read back: 500 ms before its handshake and the blocks' pauses.
    QVERIFY2(took > 2500 && took < 6000, qPrintable(QString::number(took)));
    QCOMPARE(radio->image().mid(0x10, 0x100).toHex(), bench.planImage().mid(0x10, 0x100).toHex());
}

void TestStation::radioSwappedQuicklyIsTaken_data()
{
    QTest::addColumn<int>("awayMs");
    QTest::newRow("at once") << 0;
    QTest::newRow("after 1 s") << 1000;
    QTest::newRow("after 2 s") << 2000;
}

// Radio 1 done and taken off, radio 2 put on soon after: radio 2 does not
// hold what the port wrote, so it is a new radio and is written.
void TestStation::radioSwappedQuicklyIsTaken()
{
    QFETCH(int, awayMs);
    StationFixture bench;
    SimulatedRadio *first = bench.radio();
    bench.links.setRadio("ttyUSB0", first);
    bench.start();
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 1; }));
    bench.clock().advance(1500);
    bench.links.setRadio("ttyUSB0", nullptr);
    bench.clock().advance(awayMs);
    SimulatedRadio *second = bench.radio();
    bench.links.setRadio("ttyUSB0", second);
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 2; }, 20000));
    QCOMPARE(bench.records[1].outcome.result, Result::Completed);
    QVERIFY(second->writeRequests() > 0);
}

// A radio that comes holding the plan is logged once and never written.
void TestStation::radioHoldingThePlanIsLoggedOnce()
{
    StationFixture bench;
    SimulatedRadio *done = bench.radio("5520", bench.planImage());
    bench.links.setRadio("ttyUSB0", done);
    bench.start();
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 1; }));
    QCOMPARE(bench.records[0].outcome.result, Result::AlreadyHoldsPlan);
    QCOMPARE(RadioOutcome::resultWord(bench.records[0].outcome.result),
             QStringLiteral("already holds this plan"));
    bench.clock().advance(20000);
    QCOMPARE(bench.records.size(), 1);
    QCOMPARE(done->writeRequests(), 0);
    QCOMPARE(bench.station->radiosDone(), 1);
    QCOMPARE(bench.station->radiosFailed(), 0);

    // The same radio as the count's only radio: one row, and the station ends.
    StationFixture once;
    once.settings.count = 1;
    once.links.setRadio("ttyUSB0", once.radio("5520", once.planImage()));
    CloneStation &station = once.start();
    QVERIFY(once.runUntil([&] { return !station.isRunning(); }));
    QCOMPARE(once.records.size(), 1);
    QCOMPARE(station.radiosDone(), 1);
    QCOMPARE(station.radiosFailed(), 0);
}

// Another program takes the port while the station waits for the radio to
// go: the radio is not taken for gone and written again, and the station
// holds the port, so a second one is refused as busy.
void TestStation::busyPortIsNotAnEmptyCable()
{
    StationFixture bench;
    SimulatedRadio *radio = bench.radio();
    bench.links.setRadio("ttyUSB0", radio);
    bench.start();
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 1; }));
    const int writes = radio->writeRequests();

    // The station holds its port for the whole run: nobody else opens it.
    std::unique_ptr<PortAdapter> other = bench.links.createPort();
    QVERIFY(!other->open("ttyUSB0"));
    QCOMPARE(other->failure(), PortFailure::Busy);
    bench.clock().advance(10000);
    QCOMPARE(radio->writeRequests(), writes);

    // A station that finds its port busy says so and waits for it.
    StationFixture late;
    late.links.setHeldElsewhere("ttyUSB0", true);
    SimulatedRadio *waiting = late.radio();
    late.links.setRadio("ttyUSB0", waiting);
    late.start();
    late.clock().advance(5000);
    QCOMPARE(late.statuses["ttyUSB0"].activity, Activity::PortUnavailable);
    QCOMPARE(late.statuses["ttyUSB0"].portFailure, PortFailure::Busy);
    QCOMPARE(waiting->handshakes(), 0);
    late.links.setHeldElsewhere("ttyUSB0", false);
    QVERIFY(late.runUntil([&] { return late.records.size() == 1; }));
    QCOMPARE(late.records[0].outcome.result, Result::Completed);
}

// An empty port is asked at least once a second, start to start.
void TestStation::portProbedOnceASecond()
{
    StationFixture bench;
    SimulatedRadio *listener = bench.radio();
    SimulatedRadio::Behaviour silent;
    silent.silent = true;
    listener->setBehaviour(silent);
    bench.links.setRadio("ttyUSB0", listener);
    bench.start();
    bench.clock().advance(60000);
    // Each ask is a handshake the silent radio hears.
    QVERIFY2(listener->handshakes() >= 59, qPrintable(QString::number(listener->handshakes())));
    QVERIFY(listener->handshakes() <= 61);
}

// Stop, then Start: the radio still on its cable is not written again.
void TestStation::stopThenStartLeavesThePresentRadio()
{
    StationFixture bench;
    SimulatedRadio *radio = bench.radio();
    bench.links.setRadio("ttyUSB0", radio);
    CloneStation &station = bench.start();
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 1; }));
    bench.clock().advance(3000);
    station.stop();
    QVERIFY(!station.isRunning());
    QCOMPARE(bench.statuses["ttyUSB0"].activity, Activity::Stopped);
    const QHash<QString, CloneStation::PortMemory> memory = station.memory();
    const int writes = radio->writeRequests();

    CloneStation again(bench.settings, bench.links);
    again.setMemory(memory);
    QList<StationLog::Record> more;
    QObject::connect(&again, &CloneStation::radioFinished,
                     [&](const StationLog::Record &record) { more.append(record); });
    again.start();
    bench.clock().advance(20000);
    QCOMPARE(radio->writeRequests(), writes);
    QVERIFY(more.isEmpty());
    again.stop();
}

// A radio that failed keeps its red state and reason while the port waits;
// the next radio that completes replaces it.
void TestStation::failureStaysUntilTheNextRadio()
{
    StationFixture bench;
    SimulatedRadio *mute = bench.radio();
    SimulatedRadio::Behaviour stops;
    // The arrival ask takes 16 answers; the write stops after the blocks past block 0 began.
    stops.answerRequests = 30;
    mute->setBehaviour(stops);
    bench.links.setRadio("ttyUSB0", mute);
    bench.start();
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 1; }));
    QCOMPARE(bench.records[0].outcome.result, Result::PartlyProgrammed);
    bench.clock().advance(10000);
    CloneStation::PortStatus status = bench.statuses["ttyUSB0"];
    QVERIFY(status.hasLastRadio);
    QCOMPARE(status.lastRadio.outcome.result, Result::PartlyProgrammed);
    QCOMPARE(status.lastRadio.outcome.reason, Reason::NoAnswer);

    bench.links.setRadio("ttyUSB0", nullptr);
    bench.clock().advance(5000);
    QCOMPARE(bench.statuses["ttyUSB0"].lastRadio.outcome.result, Result::PartlyProgrammed);
    bench.links.setRadio("ttyUSB0", bench.radio());
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 2; }));
    QCOMPARE(bench.statuses["ttyUSB0"].lastRadio.outcome.result, Result::Completed);
}

// The cable pulled in the middle of a write: partly programmed, with the port's reason.
void TestStation::pulledInTheMiddleIsPartlyProgrammed()
{
    StationFixture bench;
    SimulatedRadio *radio = bench.radio();
    bench.links.setRadio("ttyUSB0", radio);
    bench.start();
    QVERIFY(bench.runUntil([&] { return radio->writeRequests() > 10; }));
    bench.links.unplug("ttyUSB0");
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 1; }));
    QCOMPARE(bench.records[0].outcome.result, Result::PartlyProgrammed);
    QCOMPARE(bench.records[0].outcome.reason, Reason::PortVanished);
    bench.clock().advance(3000);
    QCOMPARE(bench.statuses["ttyUSB0"].activity, Activity::PortUnavailable);
    // Plugged in again, the port is taken up again.
    bench.links.plug("ttyUSB0", bench.radio());
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 2; }));
    QCOMPARE(bench.records[1].outcome.result, Result::Completed);
}

void TestStation::forcedOtherModelWarns()
{
    StationFixture bench;
    bench.settings.job.force = true;
    bench.links.setRadio("ttyUSB0", bench.radio("5510"));
    bench.start();
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 1; }));
    const RadioOutcome &outcome = bench.records[0].outcome;
    QCOMPARE(outcome.result, Result::Completed);
    QCOMPARE(outcome.reason, Reason::OtherModelForced);
    QCOMPARE(outcome.reasonText(), QStringLiteral("other model: 5510 holds a 450 - 470MHz plan"));
}

// A bench writes unattended: a radio built for another band than the plan's
// is refused without Force, the radio unchanged, and the log says why;
// with Force it is written and the log says that too.
void TestStation::otherBandNeedsForce()
{
    const QByteArray otherBand =
        imageOf(sampleData(QStringLiteral("5520"), QStringLiteral("400 - 470MHz")));
    {
        StationFixture bench;
        SimulatedRadio *radio = bench.radio(QStringLiteral("5520"), otherBand);
        bench.links.setRadio("ttyUSB0", radio);
        bench.start();
        QVERIFY(bench.runUntil([&] { return bench.records.size() == 1; }));
        const RadioOutcome &outcome = bench.records[0].outcome;
        QCOMPARE(outcome.result, Result::Failed);
        QCOMPARE(outcome.reason, Reason::OtherBand);
        QCOMPARE(outcome.reasonText(),
                 QStringLiteral("the radio is built for 400 - 470MHz, the plan for 450 - 470MHz; "
                                "Force writes it anyway"));
        QVERIFY(!outcome.radioChanged);
        QCOMPARE(radio->writeRequests(), 0);
        QCOMPARE(radio->image(), otherBand);
    }
    StationFixture bench;
    bench.settings.job.force = true;
    SimulatedRadio *radio = bench.radio(QStringLiteral("5520"), otherBand);
    bench.links.setRadio("ttyUSB0", radio);
    bench.start();
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 1; }));
    const RadioOutcome &outcome = bench.records[0].outcome;
    QCOMPARE(outcome.result, Result::Completed);
    QCOMPARE(outcome.reason, Reason::OtherBandForced);
    QCOMPARE(
        outcome.reasonText(),
        QStringLiteral("other band: a radio built for 400 - 470MHz holds a 450 - 470MHz plan"));
}

// The radio of another model failed; the right one put on its cable a
// moment later is another radio and is taken.
void TestStation::quickSwapAfterAWrongModel()
{
    StationFixture bench;
    bench.links.setRadio("ttyUSB0", bench.radio("5510"));
    bench.start();
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 1; }));
    QCOMPARE(bench.records[0].outcome.result, Result::Failed);
    QCOMPARE(bench.records[0].outcome.reason, Reason::OtherModel);
    SimulatedRadio *right = bench.radio();
    bench.links.setRadio("ttyUSB0", right);
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 2; }, 10000));
    QCOMPARE(bench.records[1].outcome.result, Result::Completed);
    // The same swap after some seconds of asking the failed radio.
    bench.clock().advance(1500);
    bench.links.setRadio("ttyUSB0", bench.radio("5510"));
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 3; }, 10000));
    bench.clock().advance(5000);
    bench.links.setRadio("ttyUSB0", bench.radio());
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 4; }, 10000));
    QCOMPARE(bench.records[3].outcome.result, Result::Completed);
}

// Start after a stop takes the radio whose write failed or was stopped.
void TestStation::startTakesTheRadioOfAFailure()
{
    StationFixture bench;
    SimulatedRadio *radio = bench.radio();
    SimulatedRadio::Behaviour stops;
    // The arrival ask takes 16 answers; the write stops after the blocks past block 0 began.
    stops.answerRequests = 30;
    radio->setBehaviour(stops);
    bench.links.setRadio("ttyUSB0", radio);
    CloneStation &station = bench.start();
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 1; }));
    QCOMPARE(bench.records[0].outcome.result, Result::PartlyProgrammed);
    radio->setBehaviour(SimulatedRadio::Behaviour());
    bench.clock().advance(5000);
    QCOMPARE(bench.records.size(), 1);
    station.stop();

    CloneStation again(bench.settings, bench.links);
    again.setMemory(station.memory());
    QList<StationLog::Record> more;
    QObject::connect(&again, &CloneStation::radioFinished,
                     [&](const StationLog::Record &record) { more.append(record); });
    again.start();
    QVERIFY(bench.runUntil([&] { return more.size() == 1; }, 10000));
    QCOMPARE(more[0].outcome.result, Result::Completed);
    QCOMPARE(radio->image().mid(0x10, 0x100), bench.planImage().mid(0x10, 0x100));
    again.stop();
}

// Stopped while what the radio held is read first: the radio has its row,
// and nothing was written to it.
void TestStation::stoppedWhileCopyingHasItsRow()
{
    StationFixture bench;
    bench.settings.keepCopies = true;
    bench.settings.backupFolder = m_fixture->backupFolder();
    SimulatedRadio *radio = bench.radio();
    bench.links.setRadio("ttyUSB0", radio);
    CloneStation &station = bench.start();
    // The arrival ask read 16 halves; the copy has begun to read after it.
    QVERIFY(bench.runUntil([&] {
        return bench.statuses["ttyUSB0"].activity == Activity::Copying &&
               radio->readRequests() > 20;
    }));
    station.stop();
    QVERIFY(!station.isRunning());
    QCOMPARE(bench.records.size(), 1);
    QCOMPARE(bench.records[0].outcome.result, Result::Stopped);
    QCOMPARE(bench.records[0].modelCode, QStringLiteral("5520"));
    QCOMPARE(radio->writeRequests(), 0);
}

// Every block written and acknowledged, then silence while it is read back:
// written, not verified; never "partly programmed".
void TestStation::silentWhileReadBackIsNotVerified()
{
    StationFixture bench;
    SimulatedRadio *radio = bench.radio();
    bench.links.setRadio("ttyUSB0", radio);
    bench.start();
    QVERIFY(bench.runUntil([&] { return radio->handshakes() == 1; }));
    // The arrival ask's reads, then the write's 50 requests (the identity
    // block read for its band, then 48 halves written), then nothing.
    SimulatedRadio::Behaviour b;
    b.answerRequests = 50;
    QVERIFY(
        bench.runUntil([&] { return radio->writeRequests() == 0 && radio->handshakes() == 2; }));
    radio->setBehaviour(b);
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 1; }));
    QCOMPARE(bench.records[0].outcome.result, Result::Failed);
    QCOMPARE(bench.records[0].outcome.reason, Reason::NotVerified);
    QCOMPARE(bench.records[0].outcome.reasonText(),
             QStringLiteral("written, not verified: the radio stopped answering during the check"));
}

// Read first, then silent before the first block of the plan: the radio is
// as it came, a failure, never "partly programmed".
void TestStation::silentBeforeWritingLeavesTheRadioUnchanged()
{
    StationFixture bench;
    bench.settings.job.keepMessages = true;
    SimulatedRadio *radio = bench.radio();
    bench.links.setRadio("ttyUSB0", radio);
    bench.start();
    QVERIFY(bench.runUntil([&] { return radio->readRequests() > 16 + 40; }));
    SimulatedRadio::Behaviour mute;
    mute.silent = true;
    radio->setBehaviour(mute);
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 1; }));
    const RadioOutcome &outcome = bench.records[0].outcome;
    QCOMPARE(outcome.result, Result::Failed);
    QVERIFY(!outcome.radioChanged);
    QVERIFY(!outcome.partlyWritten);
    QCOMPARE(bench.records[0].modelCode, QStringLiteral("5520"));
}

QTEST_GUILESS_MAIN(TestStation)
#include "tst_station.moc"
