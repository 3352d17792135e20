#include "support/TestSupport.h"

#include "core/files/IniFile.h"
#include "core/fleet/StationLog.h"
#include "core/image/DataFile.h"
#include "core/report/JobReport.h"

#include <QtTest>

// A day at the bench as two stations sharing one log wrote it: rows of the
// two stations interleaved, a second plan in the afternoon, a radio pulled
// in the middle and one of the other model written with Force, and the next
// morning.
const char *const BenchLog =
    "Time,Port,Model,Result,Reason,Verified,Seconds,Plan,Plan checksum,Bench,Message B,Backup\n"
    "2026-12-13T09:00:05+01:00,/dev/ttyUSB0,5520,completed,,yes,3.1,hotel.dat,%1,Slot 1,"
    "HOTEL 001,\n"
    "2026-12-13T09:00:02+01:00,/dev/ttyUSB1,5520,completed,,yes,3.0,hotel.dat,%1,,HOTEL 002,\n"
    "2026-12-13T09:01:00+01:00,/dev/ttyUSB0,5520,partly programmed,"
    "the port went away; was the cable pulled?,no,1.2,hotel.dat,%1,Slot 1,HOTEL 003,\n"
    "2026-12-13T09:02:00+01:00,/dev/ttyUSB1,5510,completed,"
    "other model: 5510 holds a 450 - 470MHz plan,no,2.9,hotel.dat,%1,,,\n"
    "2026-12-13T14:00:00+01:00,/dev/ttyUSB0,5520,already holds this plan,,no,0.7,"
    "security.dat,00000000000000aa,Slot 1,,\n"
    "2026-12-14T08:30:00+01:00,/dev/ttyUSB0,5520,failed,no answer from the radio,no,5.0,"
    "hotel.dat,%1,Slot 1,,\n";

class TestJobReport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pagesPerDayAndPlan();
    void wordsOfTheLanguageFile();
    void planFoundBesideTheLog();
    void refusesWhatIsNoLog_data();
    void refusesWhatIsNoLog();

private:
    RadioData hotelPlan() const;
    JobReport::Input readBenchLog();

    std::unique_ptr<ProgramFixture> m_fixture;
};

void TestJobReport::init()
{
    m_fixture = std::make_unique<ProgramFixture>();
}

RadioData TestJobReport::hotelPlan() const
{
    RadioData plan = emptyData("5520");
    plan.setChannel(1, Channel::withDefaults(frequencyOf("462.56250")));
    Channel repeater = Channel::withDefaults(frequencyOf("467.50000"));
    repeater.setTx(frequencyOf("457.50000"));
    plan.setChannel(2, repeater);
    return plan;
}

JobReport::Input TestJobReport::readBenchLog()
{
    m_fixture->writeFile(
        "bench.log.csv",
        QString::fromLatin1(BenchLog).arg(StationLog::planChecksum(hotelPlan())).toUtf8());
    JobReport::Input input;
    QString error;
    if (!JobReport::read(m_fixture->path("bench.log.csv"), &input, &error))
        qWarning() << error;
    return input;
}

void TestJobReport::pagesPerDayAndPlan()
{
    JobReport::Input input = readBenchLog();
    QCOMPARE(input.rows.size(), 6);
    // The plan file is not beside the log: the caller hands it in.
    QVERIFY(input.plans.isEmpty());
    input.plans.insert(StationLog::planChecksum(hotelPlan()), hotelPlan());
    const ReportTables report = JobReport::build(input, IniFile());

    QCOMPARE(report.header().title, QStringLiteral("Job Report"));
    QCOMPARE(report.header().aValue, QStringLiteral("bench.log.csv"));
    QCOMPARE(report.header().bValue, QStringLiteral("6"));
    QCOMPARE(report.header().cValue, QStringLiteral("2026-12-13 - 2026-12-14"));

    // Three sections, each a page: the morning's plan, the afternoon's, the next day.
    QList<int> sections;
    for (const ReportRecord &r : report.records()) {
        if (sections.isEmpty() || sections.last() != r.section)
            sections << r.section;
    }
    QCOMPARE(sections.size(), 3);
    auto rowsOf = [&](int section) {
        QList<ReportRecord> rows;
        for (const ReportRecord &r : report.records()) {
            if (r.section == section)
                rows << r;
        }
        return rows;
    };
    const QList<ReportRecord> morning = rowsOf(sections[0]);
    QCOMPARE(morning.first().sectionName, QStringLiteral("2026-12-13"));
    QCOMPARE(morning[0].aValue, QStringLiteral("hotel.dat"));
    QCOMPARE(morning[1].bValue, QStringLiteral("450 - 470MHz"));
    QCOMPARE(morning[2].aValue, QStringLiteral("2 of 16"));
    QCOMPARE(morning[3].aValue, QStringLiteral("462.56250 - 467.50000"));
    QCOMPARE(morning[3].bValue, QStringLiteral("457.50000 - 462.56250"));
    // The radios in the order they were taken, not the order they were logged.
    QCOMPARE(morning[5].aField, QStringLiteral("1  09:00:02"));
    QCOMPARE(morning[5].aValue, QStringLiteral("/dev/ttyUSB1"));
    QCOMPARE(morning[5].bField, QStringLiteral("HOTEL 002"));
    QCOMPARE(morning[5].bValue, QStringLiteral("completed, verified"));
    QCOMPARE(morning[6].aValue, QStringLiteral("Slot 1"));
    QCOMPARE(morning[7].bValue, QStringLiteral("partly programmed"));
    QCOMPARE(morning[8].bField, QStringLiteral("the port went away; was the cable pulled?"));
    QCOMPARE(morning[8].block, morning[7].block);
    // Totals: four radios, two verified, each result counted.
    const ReportRecord &totals = morning[morning.size() - 2];
    QCOMPARE(totals.aValue, QStringLiteral("4"));
    QCOMPARE(totals.bValue, QStringLiteral("2"));
    QCOMPARE(morning.last().aField, QStringLiteral("completed"));
    QCOMPARE(morning.last().aValue, QStringLiteral("3"));
    QCOMPARE(morning.last().bField, QStringLiteral("partly programmed"));
    QCOMPARE(morning.last().bValue, QStringLiteral("1"));

    // A plan not at hand: its model from the radios, and the report says why no channels.
    const QList<ReportRecord> afternoon = rowsOf(sections[1]);
    QCOMPARE(afternoon[0].aValue, QStringLiteral("security.dat"));
    QVERIFY(afternoon[1].aValue.startsWith(QStringLiteral("Veltrax")));
    QVERIFY(afternoon[1].bField.contains(QStringLiteral("not beside the log")));
    QVERIFY(afternoon[1].bValue.isEmpty());
    QCOMPARE(rowsOf(sections[2]).first().sectionName, QStringLiteral("2026-12-14"));
}

void TestJobReport::wordsOfTheLanguageFile()
{
    const JobReport::Input input = readBenchLog();
    const IniFile chinese(QStringLiteral(VELTRAX_LANGUAGE_DIR "/Chinese.Ini"));
    const ReportTables report = JobReport::build(input, chinese);
    QCOMPARE(report.header().title, QString::fromUtf8("作业报告"));
    QStringList texts;
    for (const ReportRecord &r : report.records())
        texts << r.aField << r.aValue << r.bField << r.bValue;
    // Result words and reasons in the language, arguments kept.
    QVERIFY(texts.contains(QString::fromUtf8("完成，已校验")));
    QVERIFY(texts.contains(QString::fromUtf8("部分写入")));
    QVERIFY(texts.contains(QString::fromUtf8("其他机型：5510 写入了 450 - 470MHz 的方案")));
    QVERIFY(texts.contains(QString::fromUtf8("对讲机无应答")));
    for (const QString &text : std::as_const(texts))
        QVERIFY2(!text.contains(QStringLiteral("completed")), qPrintable(text));
}

void TestJobReport::planFoundBesideTheLog()
{
    // The plan beside the log is taken when it is the plan logged, and only then.
    QVERIFY(DataFile::save(m_fixture->path("hotel.dat"), hotelPlan()));
    QCOMPARE(readBenchLog().plans.size(), 1);
    RadioData changed = hotelPlan();
    changed.setChannel(3, Channel::withDefaults(frequencyOf("460.00000")));
    QVERIFY(DataFile::save(m_fixture->path("hotel.dat"), changed));
    QVERIFY(readBenchLog().plans.isEmpty());
}

void TestJobReport::refusesWhatIsNoLog_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("said");
    QTest::newRow("a channel list") << QByteArray("Channel,RX,TX\n1,462.5625,462.5625\n")
                                    << "line 1 is not a station log's header: Channel,RX,TX";
    QTest::newRow("a row cut short")
        << QByteArray("Time,Port,Model,Result,Reason,Verified,Seconds,Plan,Plan checksum,Bench,"
                      "Message B,Backup\n2026-12-13T09:00:05+01:00,/dev/ttyUSB0,5520\n")
        << "line 2 is not a station log's row: 2026-12-13T09:00:05+01:00,/dev/ttyUSB0,5520";
    QTest::newRow("empty") << QByteArray() << "line 1 is not a station log's header: ";
}

void TestJobReport::refusesWhatIsNoLog()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, said);
    m_fixture->writeFile("other.csv", content);
    JobReport::Input input;
    QString error;
    QVERIFY(!JobReport::read(m_fixture->path("other.csv"), &input, &error));
    QCOMPARE(error, said);
    QVERIFY(!JobReport::read(m_fixture->path("missing.csv"), &input, &error));
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestJobReport)
#include "tst_jobreport.moc"
