/*
 * Runs clone stations against simulated radios on a virtual clock and checks what each run leaves
 * behind: numbered stamps in message B, log rows, backup copies and inventory entries. Most
 * station tests set up the settings, put radios on named ports, start the station and advance the
 * clock until enough radioFinished records have arrived, then compare those records with the radio
 * images, the log file or the inventory. A log or an inventory store is handed to the station
 * before start(), so those tests build the station themselves and connect its signals. The other
 * tests call the stamp template and the log file directly, with no station.
 */
#include "core/fleet/StationFixture.h"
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

// Qt Test runs each private slot as a test, except init(), which it calls before each one, and the
// slots ending in _data, which supply the rows for the slot they are named after. A new test
// therefore needs only a slot here and its body.
class TestStationRecords : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void stampNumbersEachRadio();
    void keepMessagesAndCopies();
    void countEndsTheStation();
    void logKeepsRowsItCannotWrite();
    void lostInventoryHoldsTheBench();
    void twoBenchesShareTheNumbers();
    void radioComingBackKeepsItsNumber();
    void stampNumberInAMessage_data();
    void stampNumberInAMessage();
    void twoStationsShareOneLog();
    void logRefusesWhatIsNoLog_data();
    void logRefusesWhatIsNoLog();
    void stampRefusesWhatTheRadioCannotHold_data();
    void stampRefusesWhatTheRadioCannotHold();
    void stampNumbersAtTheIntegerEdge();
    void formulaLikeCellsStayText();
    void stampWinsOverAKeptMessageB();

private:
    // Gives the tests their file paths and backup folder. It is replaced before each test function
    // and each data row, so no test may count on files that an earlier one wrote through it.
    std::unique_ptr<ProgramFixture> m_fixture;
};

void TestStationRecords::init()
{
    // The new fixture is built before the assignment destroys the old one, so two exist for a
    // moment.
    m_fixture = std::make_unique<ProgramFixture>();
}

// Each radio gets its own message B, numbered from --first; verify compares
// against that radio's own image.
void TestStationRecords::stampNumbersEachRadio()
{
    StationFixture bench({"ttyUSB0", "ttyUSB1"});
    bench.settings.stamp = MessageStamp(QStringLiteral("HOTEL {n:3}"));
    // The first two radios take 7 and 8, which leaves 9 as the next number and as the stamp of the
    // radio swapped in later.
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
    // Either port may finish first, so the test fixes the set of stamps and not which radio got
    // which. Sorting as text works because {n:3} pads the numbers to equal width.
    stamps.sort();
    QCOMPARE(stamps, QStringList({"HOTEL 007", "HOTEL 008"}));
    QCOMPARE(station.nextNumber(), 9);
    // Message B lies in 0x3A0..0x3BF; message A stays the plan's.
    QStringList held{QString::fromLatin1(a->image().mid(0x3A0, 9)),
                     QString::fromLatin1(b->image().mid(0x3A0, 9))};
    // The images are read in port order and the records came in finishing order, so this side is
    // sorted too before the two are compared. Nine bytes are exactly the length of "HOTEL 007".
    held.sort();
    QCOMPARE(held, stamps);
    // Message A fills the 32 bytes from 0x380, up to where message B starts at 0x3A0. A stamp
    // written too early would show here.
    QCOMPARE(a->image().mid(0x380, 32), bench.planImage().mid(0x380, 32));
    // A radio swapped in is told apart by its own stamp, and numbered on.
    bench.clock().advance(2000);
    // The new radio replaces the old one with no empty cable in between, so the station cannot
    // rely on a missed answer to notice the change.
    bench.links.setRadio("ttyUSB0", bench.radio());
    QVERIFY(bench.runUntil([&] { return bench.records.size() == 3; }));
    QCOMPARE(bench.records[2].messageB, QStringLiteral("HOTEL 009"));
}

// Each radio keeps its own messages, and what it held goes to the backups,
// labelled with the port and bench name.
void TestStationRecords::keepMessagesAndCopies()
{
    StationFixture bench;
    bench.settings.ports[0].bench = QStringLiteral("Slot 1");
    bench.settings.job.keepMessages = true;
    bench.settings.keepCopies = true;
    // The station must write to the same folder that the BackupStore below lists.
    bench.settings.backupFolder = m_fixture->backupFolder();
    // The radio comes with its own two messages on otherwise empty data, so the final image shows
    // which parts came from the plan and which were kept.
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
    // The block at 0x10 is channel 1. It must be the plan's, which shows that keeping the messages
    // did not keep the rest of the radio's old contents.
    QCOMPARE(radio->image().mid(0x10, 16), bench.planImage().mid(0x10, 16));
    QVERIFY(!record.backup.isEmpty());
    const QList<BackupStore::Entry> copies = BackupStore(m_fixture->backupFolder()).list();
    // One radio was taken, so there is one copy. Its label joins the port and the bench name with
    // a comma.
    QCOMPARE(copies.size(), 1);
    QCOMPARE(copies[0].label, QStringLiteral("ttyUSB0, Slot 1"));
    QCOMPARE(record.bench, QStringLiteral("Slot 1"));
}

// Three radios wait on three ports but the count is two, so the station has to end by itself while
// one radio is still without a record.
void TestStationRecords::countEndsTheStation()
{
    StationFixture bench({"ttyUSB0", "ttyUSB1", "ttyUSB2"});
    bench.settings.count = 2;
    for (const char *port : {"ttyUSB0", "ttyUSB1", "ttyUSB2"})
        bench.links.setRadio(port, bench.radio());
    CloneStation &station = bench.start();
    QVERIFY(bench.runUntil([&] { return !station.isRunning(); }));
    // Two and not three: the radio on the remaining port must not add a record once the count is
    // reached.
    QCOMPARE(bench.records.size(), 2);
    // The port whose radio made the count is stopped, not taken for a port that went away.
    for (const CloneStation::PortStatus &status : station.statuses())
        QCOMPARE(status.activity, CloneStation::Activity::Stopped);
}

// A log that cannot take a row keeps it, takes no more radios, and writes
// the rows kept first once it can; nothing said is lost.
void TestStationRecords::logKeepsRowsItCannotWrite()
{
    StationFixture bench({"ttyUSB0", "ttyUSB1"});
    const QString path = m_fixture->path("hotel.log.csv");
    // Held by unique_ptr because setLog() takes the log over. From then on the test reaches it
    // through station.log().
    auto log = std::make_unique<StationLogFile>(path);
    QString why;
    QVERIFY(log->open(QString(), &why));
    // Opening a log that does not exist yet creates it with the header line alone. That size is
    // the limit set further down.
    QCOMPARE(m_fixture->readFile("hotel.log.csv"), StationLog::header().toUtf8() + '\n');
    bench.station = nullptr;
    // A local station is used so that the log is in place before start(). It is declared after the
    // bench and so destroyed before it, which keeps the links it was given alive for its whole
    // life.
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
        // The limit equals the present size, so not even one more byte fits. It holds until the
        // end of this block, where the object is destroyed.
        FileSizeLimit full(size);
        station.start();
        // The radio is reported as finished although its row could not be written: radioFinished
        // tells of the radio, logFailed of the row. The unchanged size then shows that no half row
        // was left in the file.
        QVERIFY(bench.runUntil([&] { return records.size() == 1; }));
        QCOMPARE(failures.size(), 1);
        QCOMPARE(QFileInfo(path).size(), size);
        // A radio on the other cable is not taken while the row waits.
        SimulatedRadio *waiting = bench.radio();
        bench.links.setRadio("ttyUSB1", waiting);
        bench.clock().advance(10000);
        QCOMPARE(waiting->writeRequests(), 0);
        // Only the first radio's row is kept. The radio on the other cable was not taken, so it
        // has none.
        QCOMPARE(station.log()->keptRows().size(), 1);
    }
    // Room again: the kept row first, then the next radio's.
    QVERIFY(bench.runUntil([&] { return records.size() == 2; }));
    QList<StationLog::Row> rows;
    QVERIFY(StationLog::parse(m_fixture->readFile("hotel.log.csv"), &rows, &why));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].port, QStringLiteral("ttyUSB0"));
    QCOMPARE(rows[1].port, QStringLiteral("ttyUSB1"));
    // Stops the run while the lists that the lambdas hold by reference still exist. They were
    // declared after the station and are destroyed before it.
    station.stop();
}

// The inventory's server stops in the middle of a run: the radio's row is
// kept, no radio more is taken, and once the server is back the rows go in
// and the bench goes on; nothing is lost.
void TestStationRecords::lostInventoryHoldsTheBench()
{
    PostgresCluster server;
    QString why;
    QVERIFY2(server.start(&why), qPrintable(why));
    StationFixture bench({"ttyUSB0", "ttyUSB1"});
    bench.settings.stamp = MessageStamp(QStringLiteral("UNIT {n:3}"));
    bench.settings.jobName = QStringLiteral("order 1182");
    CloneStation station(bench.settings, bench.links);
    auto store = std::make_unique<RecordStore>(server.url());
    // The store is opened while the server is up and the server is stopped afterwards, so the
    // station starts with a store that was working and has lost its server.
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
    // The first radio is written with the server down. Its number can still be given because this
    // test does not set numbersFromRecords.
    station.start();
    QVERIFY(bench.runUntil([&] { return records.size() == 1; }));
    QCOMPARE(failures.size(), 1);
    SimulatedRadio *waiting = bench.radio();
    bench.links.setRadio("ttyUSB1", waiting);
    bench.clock().advance(10000);
    QCOMPARE(waiting->writeRequests(), 0);
    // The finished radio's entry waits in the store until the server is back. Until then the radio
    // on ttyUSB1 stays unwritten.
    QCOMPARE(station.records()->pendingCount(), 1);
    QVERIFY2(server.start(&why), qPrintable(why));
    QVERIFY(bench.runUntil([&] { return records.size() == 2; }, 20000));
    station.stop();
    // A second store with its own connection reads the entries back, so the check sees what
    // reached the server and not what the station's store holds in memory.
    RecordStore check(server.url());
    QVERIFY2(check.open(&why), qPrintable(why));
    const auto radios = check.radios({}, &why);
    QVERIFY2(radios, qPrintable(why));
    QCOMPARE(radios->size(), 2);
    // The kept entry goes in first, so the radios are listed in the order in which they were
    // finished, with both numbers present.
    QCOMPARE(radios->at(0).number, QStringLiteral("UNIT 001"));
    QCOMPARE(radios->at(0).job, QStringLiteral("order 1182"));
    QCOMPARE(radios->at(1).number, QStringLiteral("UNIT 002"));
}

// Two benches stamping from one inventory: each radio that completes has
// its own number, and a radio that fails gives its number to the next.
void TestStationRecords::twoBenchesShareTheNumbers()
{
    const QString url = QStringLiteral("sqlite:") + m_fixture->path("shop.sqlite");
    StationFixture bench({"ttyUSB0", "ttyUSB1"});
    bench.settings.stamp = MessageStamp(QStringLiteral("UNIT {n:3}"));
    bench.settings.numbersFromRecords = true;
    // The count is copied into each station's settings, so it applies to each bench and not to the
    // two together.
    bench.settings.count = 2;
    // Stations are QObjects and can be neither copied nor moved. Holding them by pointer lets the
    // vector grow without touching them.
    std::vector<std::unique_ptr<CloneStation>> stations;
    QList<StationLog::Record> records;
    for (const char *port : {"ttyUSB0", "ttyUSB1"}) {
        CloneStation::Settings settings = bench.settings;
        settings.ports = {{QString::fromLatin1(port), QString()}};
        stations.push_back(std::make_unique<CloneStation>(settings, bench.links));
        // Each station has its own store on the same database file, so the numbers can only be
        // kept apart through the database, not through shared memory.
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
    // One record from each port: the wrong model's failure on ttyUSB0 and a completed radio on
    // ttyUSB1. The next pair of radios brings the total to four.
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
    // Four radios with one failure leave three stamps. That they run 001 to 003 without a gap
    // shows that the failed radio used up no number. Sorting is needed because either bench may
    // finish first.
    QCOMPARE(stamped, QStringList({"UNIT 001", "UNIT 002", "UNIT 003"}));
    for (auto &station : stations)
        station->stop();
}

// A radio stamped with a number the inventory gave keeps it when it comes
// back; one stamped with a number the inventory never gave gets a new one.
void TestStationRecords::radioComingBackKeepsItsNumber()
{
    const QString url = QStringLiteral("sqlite:") + m_fixture->path("returns.sqlite");
    const QString stamp = QStringLiteral("UNIT {n:3}");
    QString why;
    {
        // The block closes this store before the station opens its own on the same file.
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
    // The station is built here and not by bench.start() so that the store can be handed over
    // before it runs. For the same reason the test connects radioFinished to bench.records itself.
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
    // Number 1 was given before this run, so the radio holding "UNIT 001" keeps it. "UNIT 005"
    // fits the template too, but 5 was never given, so that radio gets the next free number, 2.
    QCOMPARE(bench.records[0].messageB, QStringLiteral("UNIT 001"));
    QCOMPARE(a->image().mid(0x3A0, 8), QByteArray("UNIT 001"));
    QCOMPARE(bench.records[1].messageB, QStringLiteral("UNIT 002"));
    QCOMPARE(b->image().mid(0x3A0, 8), QByteArray("UNIT 002"));
    RecordStore after(url);
    QVERIFY2(after.open(&why), qPrintable(why));
    // The call takes a number itself. Getting 3 means that 1 and 2 are used: the returning radio
    // took no second number, and its old stamp of 5 did not move the count forward.
    QCOMPARE(after.takeNumber(stamp, 1, &why), 3); // nothing given twice, nothing lost
    QCOMPARE(after.history(QStringLiteral("UNIT 001"), &why)->size(), 1);
}

// Each row pairs a template with a message a radio might hold. A number counts only if the
// template would have written exactly that text for it, apart from blanks at the end.
void TestStationRecords::stampNumberInAMessage_data()
{
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<QString>("message");
    QTest::addColumn<qint64>("number"); // -1: not one of the template's stamps

    QTest::newRow("padded") << "UNIT {n:3}"
                            << "UNIT 042" << qint64(42);
    QTest::newRow("trailing blanks") << "UNIT {n:3}"
                                     << "UNIT 042   " << qint64(42);
    // The width is a minimum for padding: 1042 needs no zeros and is written as it is, so the
    // message is accepted.
    QTest::newRow("wider than the width") << "UNIT {n:3}"
                                          << "UNIT 1042" << qint64(1042);
    // 42 at width 3 is "042". A fourth digit that is only a leading zero could not have come from
    // this template.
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
    // A template with two placeholders writes the same number in both, so 07 and 08 together do
    // not come from it.
    QTest::newRow("twice, differing") << "{n:2} BAY {n:2}"
                                      << "07 BAY 08" << qint64(-1);
    QTest::newRow("no placeholder") << "FIXED"
                                    << "FIXED" << qint64(-1);
    // The dot in the template stands for a dot alone. Template text used as a pattern without
    // escaping would accept "AxB 3".
    QTest::newRow("regex-like text") << "A.B {n}"
                                     << "AxB 3" << qint64(-1);
}

void TestStationRecords::stampNumberInAMessage()
{
    QFETCH(QString, stamp);
    QFETCH(QString, message);
    QFETCH(qint64, number);
    // numberIn() returns no value for a message that does not fit, which value_or turns into the
    // -1 of the data rows.
    QCOMPARE(MessageStamp(stamp).numberIn(message).value_or(-1), number);
}

// Two stations appending to one log: every row of both, whole.
void TestStationRecords::twoStationsShareOneLog()
{
    const QString path = m_fixture->path("shared.log.csv");
    // Both objects have the same file open at once. The second open() finds the header already
    // there and must neither refuse the file nor spoil it.
    StationLogFile first(path);
    StationLogFile second(path);
    QString why;
    QVERIFY(first.open(QString(), &why));
    QVERIFY(second.open(QString(), &why));
    StationLog::Record record;
    record.time = QDateTime(QDate(2026, 12, 13), QTime(9, 0));
    record.outcome.result = Result::Completed;
    // The two take turns, so each append comes after a row the other has just written. Writing at
    // a remembered end of file would overwrite that row. Fifty rounds of two give the 100 rows
    // below.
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
    // link() is the POSIX call for a hard link and returns 0 on success. QFile::link() makes a
    // symbolic link instead.
    QCOMPARE(::link(qPrintable(path), qPrintable(m_fixture->path("hard.csv"))), 0);
    StationLogFile linked(m_fixture->path("hard.csv"));
    QVERIFY(linked.open(QString(), &why));
    QVERIFY(linked.append(StationLog::row(record, "p.dat", "0123456789abcdef"), &why));
    // Equal contents under both names mean that the row was added to the file itself. Writing a
    // new file and renaming it over the old name would leave the other name without the row.
    QCOMPARE(m_fixture->readFile("hard.csv"), m_fixture->readFile("shared.log.csv"));
}

// An empty content means that the test itself saves the file as a data file. The text in the last
// column must appear in the reason for the refusal.
void TestStationRecords::logRefusesWhatIsNoLog_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("said");
    QTest::newRow("the plan itself") << "plan.dat" << QByteArray() << "the plan itself";
    QTest::newRow("another data file") << "other.dat" << QByteArray() << "a data file";
    QTest::newRow("a file of another first line")
        << "notes.csv" << QByteArray("Name,Phone\nAnna,1\n") << "Name,Phone";
    // The header is a valid one, so the missing write permission is the only thing left to refuse.
    QTest::newRow("a file that may not be written")
        << "locked.csv" << (StationLog::header().toUtf8() + '\n') << "read-only";
}

void TestStationRecords::logRefusesWhatIsNoLog()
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
    // The permission is taken away only after the file has been written, as the test could not
    // fill it otherwise.
    if (name == "locked.csv")
        QFile::setPermissions(path, QFile::ReadOwner);
    const QByteArray before = m_fixture->readFile(name);
    StationLogFile log(path);
    QString why;
    // plan.dat and other.dat hold the same data, so only the plan's path, passed here, lets the
    // log say "the plan itself" for one and "a data file" for the other.
    QVERIFY(!log.open(m_fixture->path("plan.dat"), &why));
    QVERIFY2(why.contains(said), qPrintable(why));
    // A refused file must stay as it was, byte for byte, with no header or row added.
    QCOMPARE(m_fixture->readFile(name), before);
    // The number goes before the whole ending ".log.csv", not just before ".csv".
    QCOMPARE(StationLogFile::numberedPath(m_fixture->path("hotel.log.csv")),
             m_fixture->path("hotel-2.log.csv"));
}

void TestStationRecords::stampRefusesWhatTheRadioCannotHold_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("said");
    QTest::newRow("a dash") << "FLEET-{n}"
                            << "\"-\" cannot be held";
    // The letters, digits and blank come to 31 characters and the padded number adds three, which
    // makes 34 where 32 fit. The length is that of the finished message, not of the template.
    QTest::newRow("33 characters") << "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234 {n:3}"
                                   << "a message holds 32";
    QTest::newRow("a placeholder mistyped") << "FLEET {m}"
                                            << "{n}";
}

void TestStationRecords::stampRefusesWhatTheRadioCannotHold()
{
    QFETCH(QString, pattern);
    QFETCH(QString, said);
    QString why;
    // check() takes the first and the last number to be given, here 1 to 10. The good template
    // below passes with the same range, so the refusal is due to the pattern.
    QVERIFY(!MessageStamp(pattern).check(1, 10, &why));
    QVERIFY2(why.contains(said), qPrintable(why));
    QVERIFY(MessageStamp(QStringLiteral("FLEET {n:3}")).check(1, 10, &why));
    QCOMPARE(MessageStamp(QStringLiteral("FLEET {n:3} OK")).messageFor(7),
             QStringLiteral("FLEET 007 OK"));
    QCOMPARE(MessageStamp(QStringLiteral("R{n}")).messageFor(1234), QStringLiteral("R1234"));
}

// Numbers stop where the template and the integer end: the last number is
// given once, and the station ends instead of stamping past it.
void TestStationRecords::stampNumbersAtTheIntegerEdge()
{
    QString why;
    // Kept in 64 bits so that top + 1 below is a real number and not an integer overflow.
    const qint64 top = std::numeric_limits<int>::max();
    QVERIFY(MessageStamp(QStringLiteral("U-{n}")).check(top, -1, &why) || why.contains("\"-\""));
    QVERIFY(MessageStamp(QStringLiteral("U{n}")).check(top, top, &why));
    QVERIFY(!MessageStamp(QStringLiteral("U{n}")).check(top, top + 1, &why));
    QVERIFY2(why.contains("2147483647"), qPrintable(why));
    // With {n:3} the stamps end at 999, so 998 to 1000 is refused and 998 to 999 passes. This
    // limits what is given out; numberIn() still reads a wider number such as 1042.
    QVERIFY(!MessageStamp(QStringLiteral("UNIT {n:3}")).check(998, 1000, &why));
    QVERIFY2(why.contains("999"), qPrintable(why));
    QVERIFY(MessageStamp(QStringLiteral("UNIT {n:3}")).check(998, 999, &why));
    QCOMPARE(MessageStamp(QStringLiteral("UNIT {n:3}")).largestNumber(), 999);

    StationFixture bench({"ttyUSB0", "ttyUSB1"});
    bench.settings.stamp = MessageStamp(QStringLiteral("U{n}"));
    // One number is left for two radios. The first takes 2147483647, and the station must end
    // itself instead of counting on past the largest int.
    bench.settings.firstNumber = int(top);
    bench.links.setRadio("ttyUSB0", bench.radio());
    bench.links.setRadio("ttyUSB1", bench.radio());
    CloneStation &station = bench.start();
    int usedUp = 0;
    QObject::connect(&station, &CloneStation::numbersUsedUp, [&] { ++usedUp; });
    QVERIFY(bench.runUntil([&] { return !station.isRunning(); }));
    // The second radio gets no record at all, not a failed one, and numbersUsedUp is sent once
    // although two ports were waiting.
    QCOMPARE(bench.records.size(), 1);
    QCOMPARE(bench.records[0].messageB, QStringLiteral("U2147483647"));
    QCOMPARE(usedUp, 1);
}

// A bench or plan name a spreadsheet would run as a formula goes into the
// log as text, and reads back as it was typed.
void TestStationRecords::formulaLikeCellsStayText()
{
    StationLog::Record record;
    // A fixed offset of 3600 seconds from UTC makes the time independent of the time zone of the
    // machine running the test.
    record.time = QDateTime(QDate(2026, 12, 13), QTime(9, 0), QTimeZone(3600));
    record.outcome.result = Result::Completed;
    // The first name also holds a comma and double quotes, so it needs CSV quoting as well. The
    // one with a leading apostrophe must come back with it, even though it looks as if it had been
    // escaped already.
    const QStringList names{
        "=HYPERLINK(\"http://x\",\"y\")", "+1+1", "-2", "@SUM(A1)", "'quoted", "plain"};
    QString text = StationLog::header() + u'\n';
    for (const QString &name : names) {
        record.bench = name;
        record.port = name;
        const QString row = StationLog::row(record, name, "0123456789abcdef");
        // This splits at each comma, even inside a quoted cell, so a long cell may be tested in
        // pieces. That only makes the check stricter.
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
    // Bench, port and plan were all written from the same name and must all read back without any
    // escape character.
    for (qsizetype i = 0; i < names.size(); ++i) {
        QCOMPARE(rows[i].bench, names[i]);
        QCOMPARE(rows[i].port, names[i]);
        QCOMPARE(rows[i].plan, names[i]);
    }
}

// Kept messages and a stamp: the radio keeps its message A and takes the
// stamp as message B, and the row, the copy's label and the radio agree.
void TestStationRecords::stampWinsOverAKeptMessageB()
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
    // The radio arrives with a message B of its own, so the checks below can tell a stamp that was
    // written from a message that was kept.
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
    // The record must name the stamp the radio now holds, not "SERIAL 77", which it came with.
    QCOMPARE(record.messageB, QStringLiteral("UNIT 032"));
    // The copy holds the radio's old contents, but its label carries the new stamp, so it can be
    // found by the number the radio has from now on.
    QCOMPARE(BackupStore(m_fixture->backupFolder()).list().constFirst().label,
             QStringLiteral("ttyUSB0, UNIT 032"));
}

// Supplies main() with a QCoreApplication, so no display is needed. The moc file is included after
// it because a class with Q_OBJECT declared in a .cpp file needs its generated code in the same
// translation unit.
QTEST_GUILESS_MAIN(TestStationRecords)
#include "tst_stationrecords.moc"
