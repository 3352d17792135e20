#include "support/TestSupport.h"

#include "core/files/IniFile.h"
#include "core/fleet/StationLog.h"
#include "core/image/DataFile.h"
#include "core/report/JobReport.h"

#include <QtTest>

#include <sys/stat.h>

// A day at the bench as two stations sharing one log wrote it: rows of the
// two stations interleaved, a radio pulled in the middle and written again,
// a radio of the other model written with Force, radio 001 written again
// later, a second plan in the afternoon, and the next morning.
const char *const BenchLog =
    "Time,Port,Model,Result,Reason,Verified,Seconds,Plan,Plan checksum,Bench,Message B,Backup\n"
    "2026-12-13T09:00:05+01:00,/dev/ttyUSB0,5520,completed,,yes,3.1,hotel.dat,%1,Slot 1,"
    "HOTEL 001,\n"
    "2026-12-13T09:00:02+01:00,/dev/ttyUSB1,5520,completed,,yes,3.0,hotel.dat,%1,,HOTEL 002,\n"
    "2026-12-13T09:01:00+01:00,/dev/ttyUSB0,5520,partly programmed,"
    "the port went away; was the cable pulled?,no,1.2,hotel.dat,%1,Slot 1,,\n"
    "2026-12-13T09:01:30+01:00,/dev/ttyUSB0,5520,completed,,yes,3.1,hotel.dat,%1,Slot 1,"
    "HOTEL 003,\n"
    "2026-12-13T09:02:00+01:00,/dev/ttyUSB1,5510,completed,"
    "other model: 5510 holds a 450 - 470MHz plan,no,2.9,hotel.dat,%1,,,\n"
    "2026-12-13T09:30:00+01:00,/dev/ttyUSB1,5520,completed,,yes,3.0,hotel.dat,%1,,HOTEL 001,\n"
    "2026-12-13T14:00:00+01:00,/dev/ttyUSB0,5520,already holds this plan,,no,0.7,"
    "security.dat,00000000000000aa,Slot 1,,\n"
    "2026-12-14T08:30:00+01:00,/dev/ttyUSB0,5520,failed,no answer from the radio,no,5.0,"
    "hotel.dat,%1,Slot 1,,\n";

class TestJobReport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void eachRadioOnceWithTheDealersPart();
    void wordsOfTheLanguageFile();
    void plansBesideTheLog();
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
    input.job = QStringLiteral("Hotel Aurora, order 1182");
    input.dealer = QStringLiteral("Radio Shop North");
    QString error;
    if (!JobReport::read(m_fixture->path("bench.log.csv"), &input, &error))
        qWarning() << error;
    return input;
}

// The customer's record: every radio once with its last result, the plan's
// channel table, one time format with its offset; failures and rewrites in
// the dealer's part.
void TestJobReport::eachRadioOnceWithTheDealersPart()
{
    JobReport::Input input = readBenchLog();
    QCOMPARE(input.rowCount, 8);
    // Neither plan is beside the log: the caller hands in the one it has.
    QCOMPARE(input.missingPlans.size(), 2);
    QVERIFY(JobReport::addPlan(&input, hotelPlan()));
    QCOMPARE(input.missingPlans.size(), 1);
    QVERIFY(!JobReport::addPlan(&input, emptyData("5510")));
    const ReportTables report = JobReport::build(input, IniFile());

    QCOMPARE(report.header().title, QStringLiteral("Job Report"));
    QCOMPARE(report.header().aField, QStringLiteral("Job"));
    QCOMPARE(report.header().aValue, QStringLiteral("Hotel Aurora, order 1182"));
    QCOMPARE(report.header().bValue, QStringLiteral("Radio Shop North"));
    QCOMPARE(report.header().cValue, QStringLiteral("2026-12-13 - 2026-12-14"));

    const QList<ReportRecord> records = report.records();
    QList<int> sections;
    for (const ReportRecord &r : records) {
        if (sections.isEmpty() || sections.last() != r.section)
            sections << r.section;
    }
    QCOMPARE(sections.size(), 3);
    auto rowsOf = [&](int section) {
        QList<ReportRecord> rows;
        for (const ReportRecord &r : records) {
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
    // The channel table: a heading, then each channel used.
    QCOMPARE(morning[3].aField, QStringLiteral("Channel"));
    QCOMPARE(morning[4].aField, QStringLiteral("1"));
    QCOMPARE(morning[4].aValue, QStringLiteral("462.56250 / 462.56250"));
    QCOMPARE(morning[5].aValue, QStringLiteral("467.50000 / 457.50000"));
    QCOMPARE(morning[5].bValue, QStringLiteral("Wide, High"));
    QCOMPARE(morning[4].block, morning[5].block);
    // The radios once each, in the order taken: 002, 003, the forced one, and
    // 001 as it was written last.
    QCOMPARE(morning[6].aField, QStringLiteral("Radio"));
    QCOMPARE(morning[7].aField, QStringLiteral("1  09:00:02 +01:00"));
    QCOMPARE(morning[7].aValue, QString()); // no bench named: no port printed to the customer
    QCOMPARE(morning[7].bField, QStringLiteral("HOTEL 002"));
    QCOMPARE(morning[7].bValue, QStringLiteral("completed, verified"));
    QCOMPARE(morning[8].bField, QStringLiteral("HOTEL 003"));
    QCOMPARE(morning[8].aValue, QStringLiteral("Slot 1"));
    QCOMPARE(morning[9].bValue, QStringLiteral("completed"));
    QCOMPARE(morning[10].aField, QStringLiteral("4  09:30:00 +01:00"));
    QCOMPARE(morning[10].bField, QStringLiteral("HOTEL 001"));
    QCOMPARE(morning[11].aField, QStringLiteral("Radios"));
    QCOMPARE(morning[11].aValue, QStringLiteral("4"));
    QCOMPARE(morning[11].bValue, QStringLiteral("3"));
    // The dealer's part: the radio cut short, and 001's first writing.
    QVERIFY(morning[12].aField.startsWith(QStringLiteral("For the dealer")));
    QStringList dealer;
    for (qsizetype i = 14; i < morning.size(); ++i)
        dealer << morning[i].aField + u'|' + morning[i].aValue + u'|' + morning[i].bField + u'|' +
                      morning[i].bValue;
    QCOMPARE(dealer,
             QStringList({"09:00:05 +01:00|Slot 1|HOTEL 001|completed, verified",
                          "||written again later|", "09:01:00 +01:00|Slot 1||partly programmed",
                          "||the port went away; was the cable pulled?|"}));

    // A plan not at hand: its model from the radios, and the report says why no channels.
    const QList<ReportRecord> afternoon = rowsOf(sections[1]);
    QCOMPARE(afternoon[0].aValue, QStringLiteral("security.dat"));
    QVERIFY(afternoon[1].aValue.startsWith(QStringLiteral("Veltrax")));
    QVERIFY(afternoon[1].bField.contains(QStringLiteral("not beside the log")));
    // The next morning: one failed attempt and no radio.
    const QList<ReportRecord> next = rowsOf(sections[2]);
    QCOMPARE(next.first().sectionName, QStringLiteral("2026-12-14"));
    QCOMPARE(std::count_if(next.begin(), next.end(),
                           [](const ReportRecord &r) { return r.aField == "Radios"; }),
             1);
}

void TestJobReport::wordsOfTheLanguageFile()
{
    JobReport::Input input = readBenchLog();
    JobReport::addPlan(&input, hotelPlan());
    const IniFile chinese(QStringLiteral(VELTRAX_LANGUAGE_DIR "/Chinese.Ini"));
    const ReportTables report = JobReport::build(input, chinese);
    QCOMPARE(report.header().title, QString::fromUtf8("作业报告"));
    QStringList texts;
    for (const ReportRecord &r : report.records())
        texts << r.aField << r.aValue << r.bField << r.bValue;
    // Result words, reasons and channel words in the language, arguments kept.
    QVERIFY(texts.contains(QString::fromUtf8("完成，已校验")));
    QVERIFY(texts.contains(QString::fromUtf8("部分写入")));
    QVERIFY(texts.contains(QString::fromUtf8("对讲机无应答")));
    QVERIFY(texts.contains(QString::fromUtf8("之后已重新写入")));
    for (const QString &text : std::as_const(texts))
        QVERIFY2(!text.contains(QStringLiteral("completed")) && !text.contains("Wide"),
                 qPrintable(text));
}

// The plan beside the log is taken when it is the plan logged; one that
// changed after the job is said so, and one missing is said missing.
void TestJobReport::plansBesideTheLog()
{
    QVERIFY(DataFile::save(m_fixture->path("hotel.dat"), hotelPlan()));
    JobReport::Input input = readBenchLog();
    QCOMPARE(input.plans.size(), 1);
    QCOMPARE(input.planPaths, QStringList{m_fixture->path("hotel.dat")});
    QCOMPARE(input.missingPlans.size(), 1);
    QVERIFY(input.missingPlans[0].startsWith(QStringLiteral("security.dat")));
    RadioData changed = hotelPlan();
    changed.setChannel(3, Channel::withDefaults(frequencyOf("460.00000")));
    QVERIFY(DataFile::save(m_fixture->path("hotel.dat"), changed));
    input = readBenchLog();
    QVERIFY(input.plans.isEmpty());
    QCOMPARE(input.changedPlans.size(), 1);
    QVERIFY(input.changedPlans[0].startsWith(QStringLiteral("hotel.dat")));
    const ReportTables report = JobReport::build(input, IniFile());
    QVERIFY(report.records()[1].bField.contains(QStringLiteral("changed after the job")));
}

void TestJobReport::refusesWhatIsNoLog_data()
{
    const QByteArray header = StationLog::header().toUtf8() + '\n';
    const QByteArray good = "2026-12-13T09:00:05+01:00,/dev/ttyUSB0,5520,completed,,yes,3.1,"
                            "hotel.dat,0123456789abcdef,,,";
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("said");
    QTest::newRow("a channel list") << QByteArray("Channel,RX,TX\n1,462.5625,462.5625\n")
                                    << "line 1 is not a station log's header: Channel,RX,TX";
    QTest::newRow("a row cut short") << header + "2026-12-13T09:00:05+01:00,/dev/ttyUSB0,5520\n"
                                     << "line 2 is not a station log's row (3 columns, not 12)";
    QTest::newRow("empty") << QByteArray() << "line 1 is not a station log's header: ";
    QByteArray exploded = good;
    exploded.replace("completed", "exploded");
    QTest::newRow("a result of its own") << header + exploded + '\n'
                                         << "Result \"exploded\" is no result";
    QByteArray maybe = good;
    maybe.replace(",yes,", ",maybe,");
    QTest::newRow("verified maybe") << header + good + '\n' + maybe + '\n'
                                    << "line 3 is not a station log's row (Verified \"maybe\"";
    QByteArray nan = good;
    nan.replace(",3.1,", ",nan,");
    QTest::newRow("seconds nan") << header + nan + '\n' << "Seconds \"nan\" is no length of time";
    QByteArray local = good;
    local.replace("+01:00", "");
    QTest::newRow("a time without its offset") << header + local + '\n'
                                               << "is no time with its offset from UTC";
}

void TestJobReport::refusesWhatIsNoLog()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, said);
    m_fixture->writeFile("other.csv", content);
    JobReport::Input input;
    QString error;
    QVERIFY(!JobReport::read(m_fixture->path("other.csv"), &input, &error));
    QVERIFY2(error.contains(said), qPrintable(error));
    // What is no file at all says why, never "Unknown error".
    const QString fifo = m_fixture->path("fifo");
    QCOMPARE(::mkfifo(qPrintable(fifo), 0600), 0);
    for (const QString &path : {m_fixture->path("missing.csv"), QStringLiteral("/dev/null"), fifo,
                                m_fixture->path(".")}) {
        QVERIFY(!JobReport::read(path, &input, &error));
        QVERIFY2(!error.isEmpty() && !error.contains(QStringLiteral("Unknown")),
                 qPrintable(path + u' ' + error));
    }
}

QTEST_GUILESS_MAIN(TestJobReport)
#include "tst_jobreport.moc"
