#include "support/LinkFixture.h"
#include "support/PostgresCluster.h"

#include "core/fleet/CloneStation.h"
#include "core/fleet/StationLog.h"
#include "core/image/DataFile.h"
#include "core/records/BackupStore.h"
#include "core/records/RecordStore.h"

#include <QtTest>

#include <memory>
#include <unistd.h>

using Activity = CloneStation::Activity;
using Result = RadioOutcome::Result;
using Reason = RadioOutcome::Reason;

// A station on cables to simulated radios in memory, in virtual time: every
// probe, wait and deadline is as long as at the bench, and takes no time.
class StationFixture
{
public:
    explicit StationFixture(const QStringList &ports = {QStringLiteral("ttyUSB0")})
    {
        settings.plan = sampleData("5520", "450 - 470MHz");
        settings.mode = CloneStation::Mode::Continuous;
        settings.setWaitScale(0.0);
        settings.pollMs = 1000; // the bench's pace of asking
        for (const QString &port : ports) {
            settings.ports.append({port, QString()});
            links.plug(port);
        }
    }

    CloneStation &start()
    {
        station = std::make_unique<CloneStation>(settings, links);
        QObject::connect(station.get(), &CloneStation::radioFinished,
                         [this](const StationLog::Record &record) { records.append(record); });
        QObject::connect(station.get(), &CloneStation::portChanged,
                         [this](const CloneStation::PortStatus &status) {
                             statuses.insert(status.port, status);
                         });
        station->start();
        return *station;
    }
    // A radio of a model, blank or holding an image.
    SimulatedRadio *radio(const QString &code = QStringLiteral("5520"),
                          const QByteArray &image = QByteArray())
    {
        radios.push_back(std::make_unique<SimulatedRadio>(
            image.isEmpty() ? QByteArray(SimulatedRadio::ImageSize, char(0xFF)) : image));
        SimulatedRadio::Behaviour b;
        b.identCode = code;
        radios.back()->setBehaviour(b);
        return radios.back().get();
    }
    bool runUntil(const std::function<bool()> &done, qint64 limitMs = 120000)
    {
        return clock().runUntil(done, limitMs);
    }
    VirtualClock &clock() { return links.virtualClock(); }
    QByteArray planImage() const { return imageOf(settings.plan); }

    MemoryLinks links;
    CloneStation::Settings settings;
    std::vector<std::unique_ptr<SimulatedRadio>> radios;
    QList<StationLog::Record> records;
    QHash<QString, CloneStation::PortStatus> statuses;
    std::unique_ptr<CloneStation> station;
};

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
    void lostInventoryHoldsTheBench();
    void twoBenchesShareTheNumbers();
    void radioComingBackKeepsItsNumber();
    void stampNumberInAMessage_data();
    void stampNumberInAMessage();
    void stampNumbersEachRadio();
    void keepMessagesAndCopies();
    void countEndsTheStation();
    void logKeepsRowsItCannotWrite();
    void twoStationsShareOneLog();
    void logRefusesWhatIsNoLog_data();
    void logRefusesWhatIsNoLog();
    void stampRefusesWhatTheRadioCannotHold_data();
    void stampRefusesWhatTheRadioCannotHold();
    void lostByteNeverKillsAPort_data();
    void lostByteNeverKillsAPort();
    void radioLiftedMidAsk_data();
    void radioLiftedMidAsk();
    void cablePulledWhileARadioWaitsToLeave_data();
    void cablePulledWhileARadioWaitsToLeave();
    void quickSwapAfterAWrongModel();
    void startTakesTheRadioOfAFailure();
    void quickSwapDifferingInOneBlock_data();
    void quickSwapDifferingInOneBlock();
    void radioThatDoesNotKeepABlock_data();
    void radioThatDoesNotKeepABlock();
    void stampNumbersAtTheIntegerEdge();
    void stoppedWhileCopyingHasItsRow();
    void silentWhileReadBackIsNotVerified();
    void formulaLikeCellsStayText();
    void silentBeforeWritingLeavesTheRadioUnchanged();
    void stampWinsOverAKeptMessageB();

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

// Each radio gets its own message B, numbered from --first; verify compares
// against that radio's own image.
void TestStation::stampNumbersEachRadio()
{
    StationFixture bench({"ttyUSB0", "ttyUSB1"});
    bench.settings.stamp = MessageStamp(QStringLiteral("HOTEL {n:3}"));
    bench.settings.firstNumber = 7;
    bench.settings.job.verify = true;
    SimulatedRadio *a = bench.radio();
    SimulatedRadio *b = bench.radio();
    bench.links.setRadio("ttyUSB0", a);
    bench.links.setRadio("ttyUSB1", b);
    CloneStation &station = bench.start();
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 2; }));
    QStringList stamps;
    for (const StationLog::Record &record : std::as_const(bench.records)) {
        QCOMPARE(record.outcome.result, Result::Completed);
        QVERIFY(record.outcome.verified);
        stamps << record.messageB;
    }
    stamps.sort();
    QCOMPARE(stamps, QStringList({"HOTEL 007", "HOTEL 008"}));
    QCOMPARE(station.nextNumber(), 9);
    // Message B lies in 0x3A0..0x3BF; message A stays the plan's.
    QStringList held{QString::fromLatin1(a->image().mid(0x3A0, 9)),
                     QString::fromLatin1(b->image().mid(0x3A0, 9))};
    held.sort();
    QCOMPARE(held, stamps);
    QCOMPARE(a->image().mid(0x380, 32), bench.planImage().mid(0x380, 32));
    // A radio swapped in is told apart by its own stamp, and numbered on.
    bench.clock().advance(2000);
    bench.links.setRadio("ttyUSB0", bench.radio());
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 3; }));
    QCOMPARE(bench.records[2].messageB, QStringLiteral("HOTEL 009"));
}

// Each radio keeps its own messages, and what it held goes to the backups,
// labelled with the port and bench name.
void TestStation::keepMessagesAndCopies()
{
    StationFixture bench;
    bench.settings.ports[0].bench = QStringLiteral("Slot 1");
    bench.settings.job.keepMessages = true;
    bench.settings.keepCopies = true;
    bench.settings.backupFolder = m_fixture->backupFolder();
    RadioData own = emptyData("5520");
    EmbeddedMessages messages;
    messages.setMessageA(QStringLiteral("TRUCK 12"));
    messages.setMessageB(QStringLiteral("UNIT 0442"));
    own.setMessages(messages);
    SimulatedRadio *radio = bench.radio("5520", imageOf(own));
    bench.links.setRadio("ttyUSB0", radio);
    bench.start();
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 1; }));
    const StationLog::Record &record = bench.records[0];
    QCOMPARE(record.outcome.result, Result::Completed);
    QCOMPARE(radio->image().mid(0x380, 8), QByteArray("TRUCK 12"));
    QCOMPARE(radio->image().mid(0x3A0, 9), QByteArray("UNIT 0442"));
    QCOMPARE(radio->image().mid(0x10, 16), bench.planImage().mid(0x10, 16));
    QVERIFY(!record.backup.isEmpty());
    const QList<BackupStore::Entry> copies = BackupStore(m_fixture->backupFolder()).list();
    QCOMPARE(copies.size(), 1);
    QCOMPARE(copies[0].label, QStringLiteral("ttyUSB0, Slot 1"));
    QCOMPARE(record.bench, QStringLiteral("Slot 1"));
}

void TestStation::countEndsTheStation()
{
    StationFixture bench({"ttyUSB0", "ttyUSB1", "ttyUSB2"});
    bench.settings.count = 2;
    for (const char *port : {"ttyUSB0", "ttyUSB1", "ttyUSB2"})
        bench.links.setRadio(port, bench.radio());
    CloneStation &station = bench.start();
    QVERIFY(bench.runUntil([&] { return !station.isRunning(); }));
    QCOMPARE(bench.records.size(), 2);
    // The port whose radio made the count is stopped, not taken for a port that went away.
    for (const CloneStation::PortStatus &status : station.statuses())
        QCOMPARE(status.activity, CloneStation::Activity::Stopped);
}

// A log that cannot take a row keeps it, takes no more radios, and writes
// the rows kept first once it can; nothing said is lost.
void TestStation::logKeepsRowsItCannotWrite()
{
    StationFixture bench({"ttyUSB0", "ttyUSB1"});
    const QString path = m_fixture->path("hotel.log.csv");
    auto log = std::make_unique<StationLogFile>(path);
    QString why;
    QVERIFY(log->open(QString(), &why));
    QCOMPARE(m_fixture->readFile("hotel.log.csv"), StationLog::header().toUtf8() + '\n');
    bench.station = nullptr;
    CloneStation station(bench.settings, bench.links);
    station.setLog(std::move(log));
    QStringList failures;
    QObject::connect(&station, &CloneStation::logFailed,
                     [&](const QString &, const QString &reason) { failures << reason; });
    QList<StationLog::Record> records;
    QObject::connect(&station, &CloneStation::radioFinished,
                     [&](const StationLog::Record &record) { records << record; });
    bench.links.setRadio("ttyUSB0", bench.radio());
    {
        // The disk is full: a row is no longer taken.
        const qint64 size = QFileInfo(path).size();
        FileSizeLimit full(size);
        station.start();
        QVERIFY(bench.runUntil([&] { return records.size() == 1; }));
        QCOMPARE(failures.size(), 1);
        QCOMPARE(QFileInfo(path).size(), size);
        // A radio on the other cable is not taken while the row waits.
        SimulatedRadio *waiting = bench.radio();
        bench.links.setRadio("ttyUSB1", waiting);
        bench.clock().advance(10000);
        QCOMPARE(waiting->writeRequests(), 0);
        QCOMPARE(station.log()->keptRows().size(), 1);
    }
    // Room again: the kept row first, then the next radio's.
    QVERIFY(bench.runUntil([&] { return records.size() == 2; }));
    QList<StationLog::Row> rows;
    QVERIFY(StationLog::parse(m_fixture->readFile("hotel.log.csv"), &rows, &why));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].port, QStringLiteral("ttyUSB0"));
    QCOMPARE(rows[1].port, QStringLiteral("ttyUSB1"));
    station.stop();
}

// The inventory's server stops in the middle of a run: the radio's row is
// kept, no radio more is taken, and once the server is back the rows go in
// and the bench goes on; nothing is lost.
void TestStation::lostInventoryHoldsTheBench()
{
    PostgresCluster server;
    QString why;
    QVERIFY2(server.start(&why), qPrintable(why));
    StationFixture bench({"ttyUSB0", "ttyUSB1"});
    bench.settings.stamp = MessageStamp(QStringLiteral("UNIT {n:3}"));
    bench.settings.jobName = QStringLiteral("order 1182");
    CloneStation station(bench.settings, bench.links);
    auto store = std::make_unique<RecordStore>(server.url());
    QVERIFY2(store->open(&why), qPrintable(why));
    station.setRecords(std::move(store));
    QStringList failures;
    QObject::connect(&station, &CloneStation::logFailed,
                     [&](const QString &, const QString &reason) { failures << reason; });
    QList<StationLog::Record> records;
    QObject::connect(&station, &CloneStation::radioFinished,
                     [&](const StationLog::Record &record) { records << record; });
    QVERIFY(server.stop(&why));
    bench.links.setRadio("ttyUSB0", bench.radio());
    station.start();
    QVERIFY(bench.runUntil([&] { return records.size() == 1; }));
    QCOMPARE(failures.size(), 1);
    SimulatedRadio *waiting = bench.radio();
    bench.links.setRadio("ttyUSB1", waiting);
    bench.clock().advance(10000);
    QCOMPARE(waiting->writeRequests(), 0);
    QCOMPARE(station.records()->pendingCount(), 1);
    QVERIFY2(server.start(&why), qPrintable(why));
    QVERIFY(bench.runUntil([&] { return records.size() == 2; }, 20000));
    station.stop();
    RecordStore check(server.url());
    QVERIFY2(check.open(&why), qPrintable(why));
    const auto radios = check.radios({}, &why);
    QVERIFY2(radios, qPrintable(why));
    QCOMPARE(radios->size(), 2);
    QCOMPARE(radios->at(0).number, QStringLiteral("UNIT 001"));
    QCOMPARE(radios->at(0).job, QStringLiteral("order 1182"));
    QCOMPARE(radios->at(1).number, QStringLiteral("UNIT 002"));
}

// Two benches stamping from one inventory: each radio that completes has
// its own number, and a radio that fails gives its number to the next.
void TestStation::twoBenchesShareTheNumbers()
{
    const QString url = QStringLiteral("sqlite:") + m_fixture->path("shop.sqlite");
    StationFixture bench({"ttyUSB0", "ttyUSB1"});
    bench.settings.stamp = MessageStamp(QStringLiteral("UNIT {n:3}"));
    bench.settings.numbersFromRecords = true;
    bench.settings.count = 2;
    std::vector<std::unique_ptr<CloneStation>> stations;
    QList<StationLog::Record> records;
    for (const char *port : {"ttyUSB0", "ttyUSB1"}) {
        CloneStation::Settings settings = bench.settings;
        settings.ports = {{QString::fromLatin1(port), QString()}};
        stations.push_back(std::make_unique<CloneStation>(settings, bench.links));
        auto store = std::make_unique<RecordStore>(url);
        QString why;
        QVERIFY2(store->open(&why), qPrintable(why));
        stations.back()->setRecords(std::move(store));
        QObject::connect(stations.back().get(), &CloneStation::radioFinished,
                         [&](const StationLog::Record &record) { records << record; });
    }
    // The first bench's first radio is of another model and fails.
    bench.links.setRadio("ttyUSB0", bench.radio(QStringLiteral("5510")));
    bench.links.setRadio("ttyUSB1", bench.radio());
    for (auto &station : stations)
        station->start();
    QVERIFY(bench.runUntil([&] { return records.size() == 2; }));
    bench.links.setRadio("ttyUSB0", bench.radio());
    bench.links.setRadio("ttyUSB1", bench.radio());
    QVERIFY(bench.runUntil([&] { return records.size() == 4; }, 20000));
    QStringList stamped;
    for (const StationLog::Record &record : std::as_const(records)) {
        if (record.outcome.result == Result::Completed)
            stamped << record.messageB;
        else
            QVERIFY(record.messageB.isEmpty());
    }
    stamped.sort();
    QCOMPARE(stamped, QStringList({"UNIT 001", "UNIT 002", "UNIT 003"}));
    for (auto &station : stations)
        station->stop();
}

// A radio stamped with a number the inventory gave keeps it when it comes
// back; one stamped with a number the inventory never gave gets a new one.
void TestStation::radioComingBackKeepsItsNumber()
{
    const QString url = QStringLiteral("sqlite:") + m_fixture->path("returns.sqlite");
    const QString stamp = QStringLiteral("UNIT {n:3}");
    QString why;
    {
        RecordStore store(url);
        QVERIFY2(store.open(&why), qPrintable(why));
        QCOMPARE(store.takeNumber(stamp, 1, &why), 1); // radio A's, at an earlier job
    }
    auto stampedRadio = [](const QString &message) {
        RadioData data = emptyData("5520");
        EmbeddedMessages messages;
        messages.setMessageB(message);
        data.setMessages(messages);
        return imageOf(data);
    };
    StationFixture bench;
    bench.settings.stamp = MessageStamp(stamp);
    bench.settings.numbersFromRecords = true;
    bench.settings.count = 2;
    SimulatedRadio *a = bench.radio("5520", stampedRadio(QStringLiteral("UNIT 001")));
    SimulatedRadio *b = bench.radio("5520", stampedRadio(QStringLiteral("UNIT 005")));
    bench.station = std::make_unique<CloneStation>(bench.settings, bench.links);
    auto store = std::make_unique<RecordStore>(url);
    QVERIFY2(store->open(&why), qPrintable(why));
    bench.station->setRecords(std::move(store));
    QObject::connect(bench.station.get(), &CloneStation::radioFinished,
                     [&](const StationLog::Record &record) { bench.records << record; });
    bench.links.setRadio("ttyUSB0", a);
    bench.station->start();
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 1; }));
    bench.clock().advance(2000);
    bench.links.setRadio("ttyUSB0", b);
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 2; }));
    QCOMPARE(bench.records[0].messageB, QStringLiteral("UNIT 001"));
    QCOMPARE(a->image().mid(0x3A0, 8), QByteArray("UNIT 001"));
    QCOMPARE(bench.records[1].messageB, QStringLiteral("UNIT 002"));
    QCOMPARE(b->image().mid(0x3A0, 8), QByteArray("UNIT 002"));
    RecordStore after(url);
    QVERIFY2(after.open(&why), qPrintable(why));
    QCOMPARE(after.takeNumber(stamp, 1, &why), 3); // nothing given twice, nothing lost
    QCOMPARE(after.history(QStringLiteral("UNIT 001"), &why)->size(), 1);
}

void TestStation::stampNumberInAMessage_data()
{
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<QString>("message");
    QTest::addColumn<qint64>("number"); // -1: not one of the template's stamps

    QTest::newRow("padded") << "UNIT {n:3}"
                            << "UNIT 042" << qint64(42);
    QTest::newRow("trailing blanks") << "UNIT {n:3}"
                                     << "UNIT 042   " << qint64(42);
    QTest::newRow("wider than the width") << "UNIT {n:3}"
                                          << "UNIT 1042" << qint64(1042);
    QTest::newRow("not as the template pads") << "UNIT {n:3}"
                                              << "UNIT 0042" << qint64(-1);
    QTest::newRow("too narrow") << "UNIT {n:3}"
                                << "UNIT 42" << qint64(-1);
    QTest::newRow("other text") << "UNIT {n:3}"
                                << "CAR 042" << qint64(-1);
    QTest::newRow("unpadded") << "R{n}"
                              << "R7" << qint64(7);
    QTest::newRow("twice, the same") << "{n:2} BAY {n:2}"
                                     << "07 BAY 07" << qint64(7);
    QTest::newRow("twice, differing") << "{n:2} BAY {n:2}"
                                      << "07 BAY 08" << qint64(-1);
    QTest::newRow("no placeholder") << "FIXED"
                                    << "FIXED" << qint64(-1);
    QTest::newRow("regex-like text") << "A.B {n}"
                                     << "AxB 3" << qint64(-1);
}

void TestStation::stampNumberInAMessage()
{
    QFETCH(QString, stamp);
    QFETCH(QString, message);
    QFETCH(qint64, number);
    QCOMPARE(MessageStamp(stamp).numberIn(message).value_or(-1), number);
}

// Two stations appending to one log: every row of both, whole.
void TestStation::twoStationsShareOneLog()
{
    const QString path = m_fixture->path("shared.log.csv");
    StationLogFile first(path);
    StationLogFile second(path);
    QString why;
    QVERIFY(first.open(QString(), &why));
    QVERIFY(second.open(QString(), &why));
    StationLog::Record record;
    record.time = QDateTime(QDate(2026, 12, 13), QTime(9, 0));
    record.outcome.result = Result::Completed;
    for (int i = 0; i < 50; ++i) {
        record.port = QStringLiteral("a%1").arg(i);
        QVERIFY(first.append(StationLog::row(record, "p.dat", "0123456789abcdef"), &why));
        record.port = QStringLiteral("b%1").arg(i);
        QVERIFY(second.append(StationLog::row(record, "p.dat", "0123456789abcdef"), &why));
    }
    QList<StationLog::Row> rows;
    QVERIFY(StationLog::parse(m_fixture->readFile("shared.log.csv"), &rows, &why));
    QCOMPARE(rows.size(), 100);
    // A hard link stays a link: the rows are in the file both names show.
    QVERIFY(QFile::link(path, m_fixture->path("soft.csv")));
    QCOMPARE(::link(qPrintable(path), qPrintable(m_fixture->path("hard.csv"))), 0);
    StationLogFile linked(m_fixture->path("hard.csv"));
    QVERIFY(linked.open(QString(), &why));
    QVERIFY(linked.append(StationLog::row(record, "p.dat", "0123456789abcdef"), &why));
    QCOMPARE(m_fixture->readFile("hard.csv"), m_fixture->readFile("shared.log.csv"));
}

void TestStation::logRefusesWhatIsNoLog_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("said");
    QTest::newRow("the plan itself") << "plan.dat" << QByteArray() << "the plan itself";
    QTest::newRow("another data file") << "other.dat" << QByteArray() << "a data file";
    QTest::newRow("a file of another first line")
        << "notes.csv" << QByteArray("Name,Phone\nAnna,1\n") << "Name,Phone";
    QTest::newRow("a file that may not be written")
        << "locked.csv" << (StationLog::header().toUtf8() + '\n') << "read-only";
}

void TestStation::logRefusesWhatIsNoLog()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, said);
    const RadioData plan = sampleData();
    QVERIFY(DataFile::save(m_fixture->path("plan.dat"), plan));
    QVERIFY(DataFile::save(m_fixture->path("other.dat"), plan));
    if (!content.isEmpty())
        m_fixture->writeFile(name, content);
    const QString path = m_fixture->path(name);
    if (name == "locked.csv")
        QFile::setPermissions(path, QFile::ReadOwner);
    const QByteArray before = m_fixture->readFile(name);
    StationLogFile log(path);
    QString why;
    QVERIFY(!log.open(m_fixture->path("plan.dat"), &why));
    QVERIFY2(why.contains(said), qPrintable(why));
    QCOMPARE(m_fixture->readFile(name), before);
    QCOMPARE(StationLogFile::numberedPath(m_fixture->path("hotel.log.csv")),
             m_fixture->path("hotel-2.log.csv"));
}

void TestStation::stampRefusesWhatTheRadioCannotHold_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("said");
    QTest::newRow("a dash") << "FLEET-{n}"
                            << "\"-\" cannot be held";
    QTest::newRow("33 characters") << "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234 {n:3}"
                                   << "a message holds 32";
    QTest::newRow("a placeholder mistyped") << "FLEET {m}"
                                            << "{n}";
}

void TestStation::stampRefusesWhatTheRadioCannotHold()
{
    QFETCH(QString, pattern);
    QFETCH(QString, said);
    QString why;
    QVERIFY(!MessageStamp(pattern).check(1, 10, &why));
    QVERIFY2(why.contains(said), qPrintable(why));
    QVERIFY(MessageStamp(QStringLiteral("FLEET {n:3}")).check(1, 10, &why));
    QCOMPARE(MessageStamp(QStringLiteral("FLEET {n:3} OK")).messageFor(7),
             QStringLiteral("FLEET 007 OK"));
    QCOMPARE(MessageStamp(QStringLiteral("R{n}")).messageFor(1234), QStringLiteral("R1234"));
}

void TestStation::lostByteNeverKillsAPort_data()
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
void TestStation::lostByteNeverKillsAPort()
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

void TestStation::radioLiftedMidAsk_data()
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
void TestStation::radioLiftedMidAsk()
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

void TestStation::cablePulledWhileARadioWaitsToLeave_data()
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
void TestStation::cablePulledWhileARadioWaitsToLeave()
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

void TestStation::quickSwapDifferingInOneBlock_data()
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
void TestStation::quickSwapDifferingInOneBlock()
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

void TestStation::radioThatDoesNotKeepABlock_data()
{
    QTest::addColumn<QString>("stamp");
    QTest::newRow("no stamp") << QString();
    QTest::newRow("stamped") << "UNIT {n:3}";
}

// A radio that does not keep channel 1 is a failed write, logged once: not
// a new radio to write again and again.
void TestStation::radioThatDoesNotKeepABlock()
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

// Numbers stop where the template and the integer end: the last number is
// given once, and the station ends instead of stamping past it.
void TestStation::stampNumbersAtTheIntegerEdge()
{
    QString why;
    const qint64 top = std::numeric_limits<int>::max();
    QVERIFY(MessageStamp(QStringLiteral("U-{n}")).check(top, -1, &why) || why.contains("\"-\""));
    QVERIFY(MessageStamp(QStringLiteral("U{n}")).check(top, top, &why));
    QVERIFY(!MessageStamp(QStringLiteral("U{n}")).check(top, top + 1, &why));
    QVERIFY2(why.contains("2147483647"), qPrintable(why));
    QVERIFY(!MessageStamp(QStringLiteral("UNIT {n:3}")).check(998, 1000, &why));
    QVERIFY2(why.contains("999"), qPrintable(why));
    QVERIFY(MessageStamp(QStringLiteral("UNIT {n:3}")).check(998, 999, &why));
    QCOMPARE(MessageStamp(QStringLiteral("UNIT {n:3}")).largestNumber(), 999);

    StationFixture bench({"ttyUSB0", "ttyUSB1"});
    bench.settings.stamp = MessageStamp(QStringLiteral("U{n}"));
    bench.settings.firstNumber = int(top);
    bench.links.setRadio("ttyUSB0", bench.radio());
    bench.links.setRadio("ttyUSB1", bench.radio());
    CloneStation &station = bench.start();
    int usedUp = 0;
    QObject::connect(&station, &CloneStation::numbersUsedUp, [&] { ++usedUp; });
    QVERIFY(bench.runUntil([&] { return !station.isRunning(); }));
    QCOMPARE(bench.records.size(), 1);
    QCOMPARE(bench.records[0].messageB, QStringLiteral("U2147483647"));
    QCOMPARE(usedUp, 1);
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

// A bench or plan name a spreadsheet would run as a formula goes into the
// log as text, and reads back as it was typed.
void TestStation::formulaLikeCellsStayText()
{
    StationLog::Record record;
    record.time = QDateTime(QDate(2026, 12, 13), QTime(9, 0), QTimeZone(3600));
    record.outcome.result = Result::Completed;
    const QStringList names{
        "=HYPERLINK(\"http://x\",\"y\")", "+1+1", "-2", "@SUM(A1)", "'quoted", "plain"};
    QString text = StationLog::header() + u'\n';
    for (const QString &name : names) {
        record.bench = name;
        record.port = name;
        const QString row = StationLog::row(record, name, "0123456789abcdef");
        for (const QString &cell : row.split(u',')) {
            // Quoted or not, no cell may start the way a formula does.
            const QString bare = cell.startsWith(u'"') ? cell.mid(1) : cell;
            QVERIFY2(bare.isEmpty() || !QStringLiteral("=+-@").contains(bare.front()),
                     qPrintable(row));
        }
        text += row + u'\n';
    }
    QList<StationLog::Row> rows;
    QString why;
    QVERIFY2(StationLog::parse(text.toUtf8(), &rows, &why), qPrintable(why));
    QCOMPARE(rows.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        QCOMPARE(rows[i].bench, names[i]);
        QCOMPARE(rows[i].port, names[i]);
        QCOMPARE(rows[i].plan, names[i]);
    }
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

// Kept messages and a stamp: the radio keeps its message A and takes the
// stamp as message B, and the row, the copy's label and the radio agree.
void TestStation::stampWinsOverAKeptMessageB()
{
    StationFixture bench;
    bench.settings.job.keepMessages = true;
    bench.settings.keepCopies = true;
    bench.settings.backupFolder = m_fixture->backupFolder();
    bench.settings.stamp = MessageStamp(QStringLiteral("UNIT {n:3}"));
    bench.settings.firstNumber = 32;
    RadioData own = emptyData("5520");
    EmbeddedMessages messages;
    messages.setMessageA(QStringLiteral("TRUCK 12"));
    messages.setMessageB(QStringLiteral("SERIAL 77"));
    own.setMessages(messages);
    SimulatedRadio *radio = bench.radio("5520", imageOf(own));
    bench.links.setRadio("ttyUSB0", radio);
    bench.start();
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 1; }));
    const StationLog::Record &record = bench.records[0];
    QCOMPARE(record.outcome.result, Result::Completed);
    QVERIFY(record.outcome.verified);
    QCOMPARE(radio->image().mid(0x380, 8), QByteArray("TRUCK 12"));
    QCOMPARE(radio->image().mid(0x3A0, 8), QByteArray("UNIT 032"));
    QCOMPARE(record.messageB, QStringLiteral("UNIT 032"));
    QCOMPARE(BackupStore(m_fixture->backupFolder()).list().constFirst().label,
             QStringLiteral("ttyUSB0, UNIT 032"));
}

QTEST_GUILESS_MAIN(TestStation)
#include "tst_station.moc"
