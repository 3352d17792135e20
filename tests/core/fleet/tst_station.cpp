#include "support/LinkFixture.h"

#include "core/files/BackupStore.h"
#include "core/fleet/CloneStation.h"
#include "core/fleet/StationLog.h"
#include "core/image/DataFile.h"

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
        settings.setPace(0.0);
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
    void stampNumbersEachRadio();
    void keepMessagesAndCopies();
    void countEndsTheStation();
    void logKeepsRowsItCannotWrite();
    void twoStationsShareOneLog();
    void logRefusesWhatIsNoLog_data();
    void logRefusesWhatIsNoLog();
    void stampRefusesWhatTheRadioCannotHold_data();
    void stampRefusesWhatTheRadioCannotHold();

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
    bench.settings.setPace(1.0);
    SimulatedRadio *radio = bench.radio();
    bench.start();
    bench.clock().advance(5000);
    bench.links.setRadio("ttyUSB0", radio);
    const qint64 arrived = bench.clock().elapsedMs();
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 1; }));
    const qint64 took = bench.clock().elapsedMs() - arrived;
    QCOMPARE(bench.records[0].outcome.result, Result::Completed);
    // Found by the next ask (at most a second, the probe's blocks read), then
    // the write's 450 + 50 ms before its handshake and 48 blocks of 28 ms.
    QVERIFY2(took > 1900 && took < 4500, qPrintable(QString::number(took)));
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
    stops.answerRequests = 6;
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

QTEST_GUILESS_MAIN(TestStation)
#include "tst_station.moc"
