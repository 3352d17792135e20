/*
 * Runs the command-line program, mostly against simulated radios, and checks what a user or a
 * script gets from it: exit status, standard output, standard error and the files left behind. The
 * tests share m_fixture, m_plan and m_planPath, and setUp() and tearDown() run around each of
 * them. Inside a test the order of the commands matters: a station run first leaves a log or an
 * inventory, and the report, listing and import commands after it read that. Some results are also
 * checked past the program, by opening the record store directly or by turning a PDF back into
 * text.
 */
#include "cli/FleetCase.h"

#include "core/fleet/StationLog.h"
#include "core/image/DataFile.h"
#include "core/records/RecordStore.h"
#include "sim/SimulatedRadio.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

class TestFleetRecords : public FleetCase
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function, not once for the whole
    // class, so a test cannot count on what an earlier one prepared.
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void stationLogsEachRadio();
    void fileSizeLimitIsNoCrash();
    void diffOfTwoFiles();
    void inventoryOfAStationRun();
    void importOfALogOnce();
};

// The station writes a radio, logs it, and on a second run finds the same
// radio holding the plan: logged once as such, not written again. The same
// plan saved again keeps its checksum; the log is appended to.
void TestFleetRecords::stationLogsEachRadio()
{
    // The radio is held for the whole test because its port is used by both runs and its count of
    // write requests is compared across them.
    auto radio = radioOn();
    const QString log = m_fixture->path("log.csv");
    // The text after the equals sign names the bench. It comes back in brackets in the message on
    // standard error and in the log's Bench column.
    const Result first = here({"station", "--port", port(*radio) + "=Slot 1", "--input", m_planPath,
                               "--count", "1", "--log", log});
    QCOMPARE(first.status, 0);
    // A radio the station leaves on its cable is always read back.
    QVERIFY2(first.err.contains(port(*radio) + " (Slot 1): model 5520 completed and verified in "),
             qPrintable(first.err));
    // Baseline for the second run. It must be above zero, or the later check that the count has
    // not moved would also pass for a radio that was never written.
    const int writes = radio->writeRequests();
    QVERIFY(writes > 0);
    // Saved anew before the second run, so that comparing held[8] with written[8] below covers a
    // second save and not just the same file read twice.
    savePlan(m_plan, "plan.dat");
    const Result again = here({"station", "--port", port(*radio), "--input", m_planPath, "--count",
                               "1", "--log", log, "--json"});
    QCOMPARE(again.status, 0);
    // An unchanged count shows that the second run sent no write request at all, whatever its
    // messages say.
    QCOMPARE(radio->writeRequests(), writes);
    // With --json the sentence for people still goes to standard error, while standard output
    // carries the events.
    QVERIFY(again.err.contains("already holds this plan"));
    // For scripts: one JSON object per event on standard output.
    const QStringList events = again.out.split(u'\n', Qt::SkipEmptyParts);
    // The last event is taken as the radio's outcome; earlier lines may report other steps and are
    // checked just for the form of their names.
    const QJsonObject last = QJsonDocument::fromJson(events.last().toUtf8()).object();
    QCOMPARE(last.value("event").toString(), QStringLiteral("already_holds_plan"));
    QCOMPARE(last.value("format").toInt(), 2);
    // Event names are words for scripts: none has a space.
    for (const QString &event : events)
        QVERIFY2(!QJsonDocument::fromJson(event.toUtf8())
                      .object()
                      .value("event")
                      .toString()
                      .contains(u' '),
                 qPrintable(event));
    QCOMPARE(last.value("port").toString(), port(*radio));
    QCOMPARE(last.value("model").toString(), QStringLiteral("5520"));

    const QStringList rows =
        QString::fromUtf8(m_fixture->readFile("log.csv")).split(u'\n', Qt::SkipEmptyParts);
    // One header and one row per run. Three lines after two runs show that the second run appended
    // without writing the header again. Skipping empty parts drops the piece after the final line
    // end.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0], QStringLiteral("Time,Port,Model,Result,Reason,Verified,Seconds,Plan,"
                                     "Plan checksum,Bench,Message B,Backup"));
    // A plain split at commas is enough here because none of the values in these rows holds a
    // comma; a bench or plan name with one would shift the indexes used below.
    const QStringList written = rows[1].split(u',');
    const QStringList held = rows[2].split(u',');
    QCOMPARE(written.size(), 12);
    // Local time with its offset from UTC.
    QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$")
                 .match(written[0])
                 .hasMatch(),
             qPrintable(written[0]));
    QCOMPARE(written[1], port(*radio));
    QCOMPARE(written[2], QStringLiteral("5520"));
    QCOMPARE(written[3], QStringLiteral("completed"));
    QCOMPARE(written[7], QStringLiteral("plan.dat"));
    // A full SHA-256 has 64 hex digits, so the log keeps a shortened one. The same 16 characters
    // are expected in job-report's message further down.
    QCOMPARE(written[8].size(), 16);
    QCOMPARE(written[9], QStringLiteral("Slot 1"));
    QCOMPARE(held[3], QStringLiteral("already holds this plan"));
    QCOMPARE(held[8], written[8]);

    // The log printed for the customer, in both languages, the plan found beside it.
    const struct
    {
        const char *language;
        // The texts come from different sources: the job and dealer from the options, the bench
        // and results from the log. The frequency 462.56250 has no column in the log, so finding
        // it shows that the plan itself was read.
        QStringList expected;
    } reports[] = {
        {"English",
         {"Job Report", "Hotel Aurora", "Radio Shop North", "plan.dat", written[8], "Slot 1",
          "completed", "already holds this plan", "Radios", "462.56250"}},
        {"Chinese",
         {QString::fromUtf8("作业报告"), "plan.dat", QString::fromUtf8("已含此方案"),
          QString::fromUtf8("对讲机数")}},
    };
    for (const auto &report : reports) {
        // One PDF per language, so the second report cannot pass on the text of the first.
        const QString pdf = m_fixture->path(QStringLiteral("job-%1.pdf").arg(report.language));
        const Result printed =
            cli({"job-report", log, "--output", pdf, "--job", "Hotel Aurora, order 1182",
                 "--dealer", "Radio Shop North", "--language",
                 QStringLiteral(VELTRAX_LANGUAGE_DIR "/%1.Ini").arg(report.language)});
        QCOMPARE(printed.status, 0);
        QVERIFY2(printed.err.contains("2 rows of the log on 1 pages"), qPrintable(printed.err));
        // Needs the pdftotext tool on the path; "-" makes it print to standard output. If it
        // cannot start or takes over 20 seconds, waitForFinished() gives false and the test fails.
        QProcess text;
        text.start("pdftotext", {pdf, "-"});
        QVERIFY(text.waitForFinished(20000));
        const QString shown = QString::fromUtf8(text.readAllStandardOutput());
        for (const QString &expected : report.expected)
            QVERIFY2(shown.contains(expected), qPrintable(report.language + (": " + expected)));
    }
    // From standard input, the plan given; the plan not beside it is said.
    const Result piped = cli({"job-report", "-", "--output", m_fixture->path("piped.pdf")},
                             m_fixture->readFile("log.csv"));
    // A log read from standard input has no folder in which to look for plan.dat, so the report is
    // refused until the plan is named or waived.
    QCOMPARE(piped.status, 1);
    QVERIFY2(
        piped.err.contains("the plan plan.dat (sha256 " + written[8] + ") is not beside the log"),
        qPrintable(piped.err));
    // Besides showing that a refusal leaves nothing behind, this keeps the next call honest, since
    // that one writes to the same path.
    QVERIFY(!QFile::exists(m_fixture->path("piped.pdf")));
    QCOMPARE(
        cli({"job-report", "-", "--output", m_fixture->path("piped.pdf"), "--plan", m_planPath},
            m_fixture->readFile("log.csv"))
            .status,
        0);
    // --without-plan waives the plan, so the same log that was refused above now gives a report.
    QCOMPARE(cli({"job-report", "-", "--output", m_fixture->path("bare.pdf"), "--without-plan"},
                 m_fixture->readFile("log.csv"))
                 .status,
             0);
    // Not a log: refused, with the line that is wrong.
    const Result refused = cli({"job-report", m_planPath, "--output", m_fixture->path("job.pdf")});
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains("line 1 is not a station log's header"), qPrintable(refused.err));
    QVERIFY(!QFile::exists(m_fixture->path("job.pdf")));
}

// Under ulimit -f the program says why a file cannot be written and ends
// with status 1, never killed by SIGXFSZ with a temporary file left behind.
void TestFleetRecords::fileSizeLimitIsNoCrash()
{
    // The dump is the input of the encode command below. It has to be written before the folder is
    // listed, or it would count as a file left behind.
    m_fixture->writeFile("plan.json", cli({"dump", m_planPath}).bytes);
    const QStringList before = folderEntries(m_fixture->dir());
    for (const QStringList &args :
         {QStringList{"encode", m_fixture->path("plan.json"), "--output", m_fixture->path("x.dat")},
          QStringList{"export-csv", m_planPath, "--output", m_fixture->path("x.csv")}}) {
        // The limit is in bytes, as the later call with a file's size shows. At 100 bytes neither
        // the encoded plan nor the CSV fits.
        const Result r = cliUnderFileSizeLimit(args, 100);
        QCOMPARE(r.status, 1);
        // This is the system's text for EFBIG. A write past the limit returns that error only if
        // SIGXFSZ does not kill the process first, so the message and status 1 together show that
        // the signal was dealt with.
        QVERIFY2(r.err.contains("File too large"), qPrintable(r.err));
    }
    // Comparing the whole list of names catches a partial x.dat or x.csv as well as a temporary
    // file under some other name.
    QCOMPARE(folderEntries(m_fixture->dir()), before);

    // The station's log: the radio's row cannot be written; it is said, whole, at the end.
    auto radio = radioOf(QStringLiteral("5520"), true);
    const QString log = m_fixture->path("station.log.csv");
    StationLogFile earlier(log);
    QVERIFY(earlier.open(QString(), nullptr));
    // A log of some size: the limit leaves room for the port's lock file, not for a row more.
    StationLog::Record record;
    record.time = QDateTime::currentDateTime();
    record.port = QStringLiteral("ttyUSB9");
    record.outcome.result = RadioOutcome::Result::Completed;
    // A row holds a 25-character time, "ttyUSB9", "completed", "plan.dat" and a 16-character
    // checksum, over 65 bytes in all, so 40 rows pass 2600 bytes.
    for (int i = 0; i < 40; ++i)
        QVERIFY(earlier.append(StationLog::row(record, "plan.dat", "0123456789abcdef"), nullptr));
    // Used as the limit itself: the log already ends exactly there, so the first byte of a further
    // row is over it. It must be read after the last append.
    const qint64 size = QFileInfo(log).size();
    // --records off keeps the inventory out of this run, leaving the log as the file whose growth
    // is tested.
    const Result station =
        cliUnderFileSizeLimit({"station", "--port", radio->devicePath(), "--input", m_planPath,
                               "--count", "1", "--log", log, "--records", "off"},
                              size);
    QCOMPARE(station.status, 1);
    // The radio was written successfully, yet the run ends with 1 because its row is lost from the
    // log. The row's port, model and result appear on standard error so that they can be added by
    // hand.
    QVERIFY2(station.err.contains("File too large") &&
                 station.err.contains(radio->devicePath() + ",5520,completed"),
             qPrintable(station.err));
    // A new QFileInfo reads the size afresh. Equality rules out half a row at the end of the log.
    QCOMPARE(QFileInfo(log).size(), size);
    // The simulated radio may count its last command a little after the program has ended, so the
    // comparison is retried for a while. Equal counts mean that each handshake was closed by an
    // end command even though the log failed.
    QTRY_COMPARE(radio->endCommands(), radio->handshakes());
}

void TestFleetRecords::diffOfTwoFiles()
{
    // The same data saved at another time holds the same data.
    const QString same = m_fixture->path("same.dat");
    // An explicit date in 2001 makes the saved time differ from the plan's, which diff must not
    // report.
    QVERIFY(DataFile::save(same, m_plan, nullptr, QDateTime(QDate(2001, 2, 3), QTime(4, 5))));
    const Result identical = cli({"diff", m_planPath, same});
    QCOMPARE(identical.status, 0);
    QCOMPARE(identical.out, QString());

    // Edits go into a copy, and m_plan stays the reference for the expected old values. The test
    // relies on the plan not having 460 MHz on channel 1 or squelch 7 already, since equal values
    // would give no line.
    RadioData changed = m_plan;
    Channel channel = changed.channel(1);
    channel.setRx(Frequency::fromMHz(460.0));
    // The power is flipped from whatever the plan holds, so there is a difference in either case,
    // and high selects the line expected for it.
    const bool high = channel.power() == Channel::Power::High;
    channel.setPower(high ? Channel::Power::Low : Channel::Power::High);
    changed.setChannel(1, channel);
    changed.setChannel(16, Channel());
    RadioSettings settings = changed.settings();
    settings.setValue(RadioSettings::Setting::Squelch, 7);
    changed.setSettings(settings);
    EmbeddedMessages messages = changed.messages();
    messages.setMessageA(QStringLiteral("HOTEL"));
    changed.setMessages(messages);
    const QString other = savePlan(changed, "other.dat");

    const Result differ = cli({"diff", m_planPath, other});
    QCOMPARE(differ.status, 1);
    const QStringList lines = differ.out.split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.contains(QStringLiteral("channel 1, RX Frequency: %1 -> 460.00000")
                                .arg(m_plan.channel(1).rx().toString())),
             qPrintable(differ.out));
    QVERIFY(lines.contains(high ? QStringLiteral("channel 1, TX Power: High -> Low")
                                : QStringLiteral("channel 1, TX Power: Low -> High")));
    QVERIFY(lines.contains(QStringLiteral("Squelch: %1 -> 7")
                               .arg(m_plan.settings().value(RadioSettings::Setting::Squelch))));
    QVERIFY(std::any_of(lines.begin(), lines.end(),
                        [](const QString &line) { return line.startsWith("message A: "); }));
    // Emptying a channel is told as "unused" on its RX line. Only the two ends are matched, so the
    // old frequency in the middle may vary with the plan.
    QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString &line) {
        return line.startsWith("channel 16, RX Frequency: ") && line.endsWith("-> unused");
    }));

    // For scripts: JSON, and standard input for one of the two.
    const Result json = cli({"diff", "--json", "-", other}, m_fixture->readFile("plan.dat"));
    QCOMPARE(json.status, 1);
    const QJsonObject root = QJsonDocument::fromJson(json.bytes).object();
    QCOMPARE(root.value("format").toInt(), 1);
    QCOMPARE(root.value("identical").toBool(), false);
    // The JSON must have one entry per text line, so neither form can drop or merge a difference.
    QCOMPARE(root.value("differences").toArray().size(), lines.size());

    // A message is one line however it is made: quotes and line ends are escaped.
    RadioData odd = m_plan;
    EmbeddedMessages oddMessages = odd.messages();
    oddMessages.setMessageA(QStringLiteral("TWO\nLINES \"Q\""));
    odd.setMessages(oddMessages);
    const Result escaped = cli({"diff", m_planPath, savePlan(odd, "odd.dat")});
    QCOMPARE(escaped.status, 1);
    // The output holds a backslash and an n in place of the line end, and a backslash before each
    // inner quote; the C++ literal doubles them.
    QVERIFY2(escaped.out.contains(QStringLiteral("-> \"TWO\\nLINES \\\"Q\\\"\"\n")),
             qPrintable(escaped.out));
    // With the message's line end printed raw, the count would be 2.
    QCOMPARE(escaped.out.count(u'\n'), 1);

    // Trouble is 2, as diff(1) has it.
    QCOMPARE(cli({"diff", m_planPath, m_fixture->path("missing.dat")}).status, 2);
    // Standard input can be read just once, so it cannot stand for both files.
    QCOMPARE(cli({"diff", "-", "-"}).status, 2);
    QCOMPARE(cli({"diff", m_planPath}).status, 2);
}

// Two radios stamped on two ports of a station run for a job named with
// quotes and SQL: each has its row, found by number and by job, with the
// image it was given; a plan changed since lists both as behind.
void TestFleetRecords::inventoryOfAStationRun()
{
    // The vector owns the simulated radios and keeps them alive through the run.
    std::vector<std::unique_ptr<SimulatedRadio>> radios;
    radios.push_back(radioOn());
    radios.push_back(radioOn());
    const QString records = QStringLiteral("sqlite:") + m_fixture->path("records.sqlite");
    // The name has to come back character for character from the JSON listing below, so its quotes
    // and SQL must be stored and searched as plain data.
    const QString job = QStringLiteral("Hotel \"Aurora\"'; DROP TABLE history; --");
    const Result run =
        here(QStringList{"station", "--input", m_planPath, "--count", "2", "--message-b",
                         "UNIT {n:3}", "--job", job, "--records", records}
             << portArgs(radios));
    QCOMPARE(run.status, 0);

    const Result listed = here({"radios", "--records", records, "--job", job, "--json"});
    QCOMPARE(listed.status, 0);
    const QJsonArray list =
        QJsonDocument::fromJson(listed.out.toUtf8()).object().value("radios").toArray();
    QCOMPARE(list.size(), 2);
    // The checks go by index, so they rely on the listing putting UNIT 001 before UNIT 002.
    QCOMPARE(list[0].toObject().value("number").toString(), QStringLiteral("UNIT 001"));
    QCOMPARE(list[1].toObject().value("number").toString(), QStringLiteral("UNIT 002"));
    QCOMPARE(list[0].toObject().value("job").toString(), job);
    QCOMPARE(list[0].toObject().value("band").toString(), QStringLiteral("450 - 470MHz"));
    QCOMPARE(list[0].toObject().value("last_result").toString(), QStringLiteral("completed"));

    // Opened directly, after the program has ended, to reach the stored image, which the checks on
    // the listing do not cover.
    RecordStore store(records);
    QString why;
    QVERIFY2(store.open(&why), qPrintable(why));
    const auto history = store.history(QStringLiteral("UNIT 002"), &why);
    QCOMPARE(history->size(), 1);
    // The stored bytes decode like a data file. The channels equal the plan's, but message B is
    // the stamped number, so what is kept is this radio's own image and not a copy of the plan.
    const RadioData given = DataFile::decode(history->at(0).written).data;
    QCOMPARE(given.channels(), m_plan.channels());
    QCOMPARE(given.messages().messageB(), QStringLiteral("UNIT 002"));
    QVERIFY(history->at(0).verified);

    const Result shown = here({"radios", "show", "UNIT 001", "--records", records});
    QCOMPARE(shown.status, 0);
    QVERIFY2(shown.out.contains("\t5520\t450 - 470MHz\t" + job + "\tplan.dat\tcompleted\n"),
             qPrintable(shown.out));
    QCOMPARE(here({"radios", "show", "UNIT 404", "--records", records}).status, 1);

    // The plan changes: both radios hold the old one.
    RadioData next = m_plan;
    next.setChannel(5, Channel::withDefaults(frequencyOf("455.00000")));
    const QString nextPath = savePlan(next, "next.dat");
    const Result behind = here({"radios", "--records", records, "--not-plan", nextPath});
    // The listing prints one line per radio and no header, so two line ends mean two radios.
    // --not-plan and --plan are opposites: the first gives both radios, the second none.
    QCOMPARE(behind.out.count(u'\n'), 2);
    QCOMPARE(here({"radios", "--records", records, "--plan", nextPath}).out, QString());

    // The job's report from the inventory, as from a log.
    const QString pdf = m_fixture->path("job.pdf");
    // No log is named: the rows come from the inventory, selected by the job.
    const Result report = cli(
        {"job-report", "--job", job, "--records", records, "--plan", m_planPath, "--output", pdf});
    QCOMPARE(report.status, 0);
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    QVERIFY(text.waitForFinished(20000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(printed.contains("UNIT 001") && printed.contains("UNIT 002"), qPrintable(printed));
    // A job without rows is an error, not an empty report.
    QCOMPARE(cli({"job-report", "--job", "nobody", "--records", records, "--output", pdf}).status,
             1);
}

// A log kept before the inventory existed goes in once: imported again,
// nothing is doubled.
void TestFleetRecords::importOfALogOnce()
{
    std::vector<std::unique_ptr<SimulatedRadio>> radios;
    radios.push_back(radioOn());
    radios.push_back(radioOn());
    const QString log = m_fixture->path("old.log.csv");
    // --first 5 starts the numbering, so {n} gives CAR 5 and CAR 6. --records off leaves the log
    // as the run's only record, as if no inventory had existed.
    QCOMPARE((here(QStringList{"station", "--input", m_planPath, "--count", "2", "--message-b",
                               "CAR {n}", "--first", "5", "--log", log, "--records", "off"}
                   << portArgs(radios))
                  .status),
             0);
    const QString records = QStringLiteral("sqlite:") + m_fixture->path("shop.sqlite");
    // The log has no column for a job, so the import is told which one its rows belong to.
    const Result first =
        here({"radios", "import", log, "--records", records, "--job", "fleet of 2025"});
    QCOMPARE(first.status, 0);
    QVERIFY2(first.err.contains("2 rows imported into " + records + "; 0 were there already"),
             qPrintable(first.err));
    // The counts turn round, from 2 and 0 to 0 and 2. This time no job is given, and the listing
    // below still finds both radios under the first one, so a repeated import does not clear it.
    const Result again = here({"radios", "import", log, "--records", records});
    QVERIFY2(again.err.contains("0 rows imported into " + records + "; 2 were there already"),
             qPrintable(again.err));
    const Result listed = here({"radios", "--records", records, "--job", "fleet of 2025"});
    QCOMPARE(listed.out.count(u'\n'), 2);
    QVERIFY(listed.out.startsWith("CAR 5\t5520\t"));
    m_fixture->writeFile("bad.csv", "not,a,log\n");
    QCOMPARE(here({"radios", "import", m_fixture->path("bad.csv"), "--records", records}).status,
             1);

    // The copies kept of radios read join as reads, once.
    RadioData read = sampleData();
    EmbeddedMessages messages = read.messages();
    // Message B serves as the radio's number in the inventory; "TRUCK 9" is what the copy is
    // looked up by at the end.
    messages.setMessageB(QStringLiteral("TRUCK 9"));
    read.setMessages(messages);
    // --backups takes no path, so this must be the folder in which the program looks for its
    // backups under the test's directory.
    BackupStore kept(m_fixture->path(QStringLiteral("data/Veltrax/backups")));
    QVERIFY(!kept.keep(read, QDateTime(QDate(2026, 11, 2), QTime(8, 0))).isEmpty());
    // The same command runs twice: the first takes the one copy in, the second finds it there
    // already.
    for (const char *said : {"1 rows imported", "0 rows imported"}) {
        const Result copies = here({"radios", "import", "--backups", "--records", records});
        QCOMPARE(copies.status, 0);
        QVERIFY2(copies.err.contains(QLatin1String(said)), qPrintable(copies.err));
    }
    const Result shown = here({"radios", "show", "TRUCK 9", "--records", records, "--json"});
    // Matched as text, so the check also depends on the space that the JSON output puts after the
    // colon.
    QVERIFY2(shown.out.contains("\"result\": \"completed\""), qPrintable(shown.out));
}

// No GUI application is created, so the test runs without a display. The moc file is included
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestFleetRecords)
#include "tst_fleetrecords.moc"
