#include "support/PostgresCluster.h"
#include "support/TestSupport.h"

#include "core/image/DataFile.h"
#include "core/records/RecordStore.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimeZone>
#include <QtTest>

#include <thread>

using Entry = RecordStore::Entry;

namespace {

Entry entry(const QString &number, const QString &job, const QString &checksum, int minute)
{
    Entry e;
    e.time = QDateTime(QDate(2026, 12, 14), QTime(9, minute), QTimeZone(3600));
    e.bench = QStringLiteral("bench 1");
    e.port = QStringLiteral("ttyUSB0");
    e.model = QStringLiteral("5520");
    e.band = QStringLiteral("450 - 470MHz");
    e.messageB = number;
    e.messageA = QStringLiteral("HOTEL AURORA");
    e.job = job;
    e.planName = QStringLiteral("hotel.dat");
    e.planChecksum = checksum;
    e.result = QStringLiteral("completed");
    e.verified = true;
    e.seconds = 6.5;
    DataFile::encode(sampleData(), e.time, &e.written);
    return e;
}

} // namespace

class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void historyAndRadios_data();
    void historyAndRadios();
    void newerSchemaIsLeftAlone();
    void numbersAreNeverGivenTwice_data();
    void numbersAreNeverGivenTwice();
    void lostServerKeepsRows();

private:
    PostgresCluster m_postgres;
    QTemporaryDir m_dir;
};

void TestRecords::initTestCase()
{
    QString why;
    QVERIFY2(m_postgres.start(&why), qPrintable(why));
}

void TestRecords::cleanupTestCase()
{
    QString why;
    QVERIFY2(m_postgres.stop(&why), qPrintable(why));
}

void TestRecords::historyAndRadios_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("SQLite") << QStringLiteral("sqlite:") + m_dir.filePath("a/records.sqlite");
    QTest::newRow("PostgreSQL") << m_postgres.url();
}

// Rows in, radios and their history out; a job named with quotes and SQL is
// stored and found as the text it is; the time keeps its offset.
void TestRecords::historyAndRadios()
{
    QFETCH(QString, url);
    RecordStore store(url);
    QString why;
    QVERIFY2(store.open(&why), qPrintable(why));
    const QString evil = QStringLiteral("Hotel \"Aurora\"'; DROP TABLE history; --");
    const Entry first = entry(QStringLiteral("UNIT 001"), evil, QStringLiteral("aaaa"), 1);
    Entry second = entry(QStringLiteral("UNIT 002"), evil, QStringLiteral("aaaa"), 2);
    second.result = QStringLiteral("failed");
    second.reason = QStringLiteral("no answer from the radio");
    second.written.clear();
    const Entry again =
        entry(QStringLiteral("UNIT 001"), QStringLiteral("order 2"), QStringLiteral("bbbb"), 3);
    for (const Entry &e : {first, second, again})
        QVERIFY2(store.add(e, &why), qPrintable(why));

    const auto history = store.history(QStringLiteral("UNIT 001"), &why);
    QVERIFY2(history, qPrintable(why));
    QCOMPARE(history->size(), 2);
    QCOMPARE(history->at(0), again);
    QCOMPARE(history->at(1), first);
    QCOMPARE(history->at(1).time.offsetFromUtc(), 3600);

    const auto all = store.radios({}, &why);
    QVERIFY2(all, qPrintable(why));
    QCOMPARE(all->size(), 2);
    QCOMPARE(all->at(0).number, QStringLiteral("UNIT 001"));
    QCOMPARE(all->at(0).planChecksum, QStringLiteral("bbbb"));
    QCOMPARE(all->at(1).lastResult, QStringLiteral("failed"));
    const auto ofTheJob = store.radios({evil, {}, {}}, &why);
    QCOMPARE(ofTheJob->size(), 1);
    QCOMPARE(ofTheJob->at(0).number, QStringLiteral("UNIT 002"));
    QCOMPARE(ofTheJob->at(0).job, evil);
    // The radios to call back after a plan change: last programmed with another plan.
    const auto behind = store.radios({{}, {}, QStringLiteral("bbbb")}, &why);
    QCOMPARE(behind->size(), 1);
    QCOMPARE(behind->at(0).number, QStringLiteral("UNIT 002"));

    // Opened again, the rows are there and the schema is left as it is.
    RecordStore later(url);
    QVERIFY2(later.open(&why), qPrintable(why));
    QCOMPARE(later.history(QStringLiteral("UNIT 002"), &why)->size(), 1);
}

void TestRecords::numbersAreNeverGivenTwice_data()
{
    historyAndRadios_data();
}

// Four benches draw numbers of one template at once, each on its own
// connection: every number once, none missing; a number given back goes
// to the next radio; another template counts on its own.
void TestRecords::numbersAreNeverGivenTwice()
{
    QFETCH(QString, url);
    const QString stamp = QStringLiteral("UNIT {n:3}");
    {
        RecordStore store(url);
        QString why;
        QVERIFY2(store.open(&why), qPrintable(why));
    }
    QList<qint64> drawn[4];
    QString failures[4];
    std::vector<std::thread> benches;
    for (int b = 0; b < 4; ++b) {
        benches.emplace_back([&, b] {
            RecordStore store(url);
            if (!store.open(&failures[b]))
                return;
            for (int i = 0; i < 25; ++i) {
                const std::optional<qint64> n = store.takeNumber(stamp, 1, &failures[b]);
                if (!n)
                    return;
                drawn[b].append(*n);
            }
        });
    }
    for (std::thread &bench : benches)
        bench.join();
    QList<qint64> all;
    for (int b = 0; b < 4; ++b) {
        QVERIFY2(failures[b].isEmpty(), qPrintable(failures[b]));
        all += drawn[b];
    }
    std::sort(all.begin(), all.end());
    QCOMPARE(all.size(), 100);
    for (int i = 0; i < 100; ++i)
        QCOMPARE(all[i], qint64(i + 1));

    RecordStore store(url);
    QString why;
    QVERIFY(store.open(&why));
    QVERIFY(store.giveBackNumber(stamp, 42, &why));
    QCOMPARE(store.takeNumber(stamp, 1, &why), std::optional<qint64>(42));
    QCOMPARE(store.takeNumber(stamp, 1, &why), std::optional<qint64>(101));
    QCOMPARE(store.takeNumber(QStringLiteral("CAR {n}"), 7, &why), std::optional<qint64>(7));
}

void TestRecords::newerSchemaIsLeftAlone()
{
    const QString path = m_dir.filePath(QStringLiteral("newer.sqlite"));
    {
        RecordStore store(QStringLiteral("sqlite:") + path);
        QString why;
        QVERIFY2(store.open(&why), qPrintable(why));
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "raise");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("UPDATE schema_version SET version = 9")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raise"));
    RecordStore store(QStringLiteral("sqlite:") + path);
    QString why;
    QVERIFY(!store.open(&why));
    QVERIFY2(why.contains(QStringLiteral("newer version (9) than this program knows (1)")),
             qPrintable(why));
    QVERIFY(!RecordStore(QStringLiteral("mysql://x")).open(&why));
    QVERIFY(why.contains(QStringLiteral("is no records address")));
}

// The server stops in the middle of a run: the row is kept and said, and
// written once the server is back; a password is never shown.
void TestRecords::lostServerKeepsRows()
{
    RecordStore store(m_postgres.url());
    QString why;
    QVERIFY2(store.open(&why), qPrintable(why));
    QVERIFY(m_postgres.stop(&why));
    const Entry kept = entry(QStringLiteral("UNIT 900"), QStringLiteral("job"), "cccc", 5);
    QVERIFY(!store.add(kept, &why));
    QVERIFY(!why.isEmpty());
    QCOMPARE(store.pendingCount(), 1);
    QVERIFY(!store.flush(&why));
    QVERIFY2(m_postgres.start(&why), qPrintable(why));
    QVERIFY2(store.flush(&why), qPrintable(why));
    QCOMPARE(store.pendingCount(), 0);
    QCOMPARE(store.history(QStringLiteral("UNIT 900"), &why)->size(), 1);

    const RecordStore secret(QStringLiteral("postgresql://dealer:hunter2@db.shop:5432/radios"));
    QCOMPARE(secret.displayUrl(), QStringLiteral("postgresql://dealer@db.shop:5432/radios"));
}

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
