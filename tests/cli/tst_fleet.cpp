#include "cli/CliRunner.h"
#include "support/CliFixture.h"
#include "support/LinkFixture.h"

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

namespace {

// A simulated radio of the model; on a pseudo-terminal of its own, for the
// program run as a process.
std::unique_ptr<SimulatedRadio> radioOf(const QString &code, bool onTerminal)
{
    auto radio = std::make_unique<SimulatedRadio>();
    SimulatedRadio::Behaviour b;
    b.identCode = code;
    radio->setBehaviour(b);
    if (onTerminal && !radio->start())
        qFatal("cannot start a simulated radio");
    return radio;
}

// A pipe that is full before anyone writes to it: a writer waits until the
// test reads it, as behind a terminal held with Ctrl+S or a reader that stopped.
class FullPipe
{
public:
    FullPipe()
    {
        if (::pipe2(m_fds, O_CLOEXEC) != 0)
            qFatal("pipe");
        ::fcntl(m_fds[1], F_SETFL, ::fcntl(m_fds[1], F_GETFL) | O_NONBLOCK);
        const QByteArray filler(4096, '#');
        while (::write(m_fds[1], filler.constData(), size_t(filler.size())) > 0) {
        }
        ::fcntl(m_fds[1], F_SETFL, ::fcntl(m_fds[1], F_GETFL) & ~O_NONBLOCK);
        ::fcntl(m_fds[0], F_SETFL, ::fcntl(m_fds[0], F_GETFL) | O_NONBLOCK);
    }
    ~FullPipe()
    {
        ::close(m_fds[0]);
        ::close(m_fds[1]);
    }
    // Where the program writes its stream.
    int writeEnd() const { return m_fds[1]; }
    // Waits at most ms for something to read.
    void waitForData(int ms) const
    {
        pollfd wanted{m_fds[0], POLLIN, 0};
        ::poll(&wanted, 1, ms);
    }
    // Everything in the pipe now, without the filler.
    QByteArray drain()
    {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(m_fds[0], buffer, sizeof buffer)) > 0)
            m_read.append(buffer, n);
        QByteArray text = m_read;
        text.replace('#', QByteArray());
        return text;
    }

private:
    int m_fds[2] = {-1, -1};
    QByteArray m_read;
};

} // namespace

class TestFleet : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void severalRadiosAtOnce();
    void refusedBeforeAnyRadioIsTouched_data();
    void refusedBeforeAnyRadioIsTouched();
    void pulledCableOnOnePort();
    void stopEndsEverySession();
    void stationLogsEachRadio();
    void stationEndsOnSignals_data();
    void stationEndsOnSignals();
    void stationRefusesWhatIsNoLog_data();
    void stationRefusesWhatIsNoLog();
    void emptyPlanNeedsAllowEmpty();
    void fileSizeLimitIsNoCrash();
    void missingPortSaidAtOnce();
    void diffOfTwoFiles();
    void blockedOutputNeverStopsTheBench_data();
    void blockedOutputNeverStopsTheBench();
    void stoppedWhileCopyingHasItsRow();
    void inventoryOfAStationRun();
    void importOfALogOnce();

private:
    QByteArray planImage() const { return radioImageFromDataFile(m_fixture->readFile("plan.dat")); }
    QString savePlan(const RadioData &data, const QString &name);
    // A radio in memory on a cable of the links.
    std::unique_ptr<SimulatedRadio> radioOn(const QString &code = QStringLiteral("5520"));
    QString port(const SimulatedRadio &radio) const { return m_ports.value(&radio); }
    QStringList portArgs(const std::vector<std::unique_ptr<SimulatedRadio>> &radios) const;
    // The command line in this process, on the radios in memory.
    Result here(const QStringList &args, const std::function<void()> &meanwhile = {})
    {
        return cliHere(args, *m_links, meanwhile);
    }

    std::unique_ptr<CliFixture> m_fixture;
    std::unique_ptr<MemoryLinks> m_links;
    QHash<const SimulatedRadio *, QString> m_ports;
    RadioData m_plan;
    QString m_planPath;
};

void TestFleet::init()
{
    m_fixture = std::make_unique<CliFixture>();
    m_links = std::make_unique<MemoryLinks>();
    m_plan = sampleData("5520", "450 - 470MHz");
    m_planPath = savePlan(m_plan, "plan.dat");
}

void TestFleet::cleanup()
{
    m_links.reset();
    m_ports.clear();
    m_fixture.reset();
}

std::unique_ptr<SimulatedRadio> TestFleet::radioOn(const QString &code)
{
    auto radio = radioOf(code, false);
    const QString name = QStringLiteral("ttyMEM%1").arg(m_ports.size());
    m_links->plug(name, radio.get());
    m_ports.insert(radio.get(), name);
    return radio;
}

QStringList TestFleet::portArgs(const std::vector<std::unique_ptr<SimulatedRadio>> &radios) const
{
    QStringList args;
    for (const auto &radio : radios)
        args << "--port" << port(*radio);
    return args;
}

QString TestFleet::savePlan(const RadioData &data, const QString &name)
{
    const QString path = m_fixture->path(name);
    if (!DataFile::save(path, data))
        qFatal("cannot save the plan");
    return path;
}

// One plan into three radios: two take it and are verified, the one of
// another model is refused; each port has its line and the status says
// that not all completed.
void TestFleet::severalRadiosAtOnce()
{
    std::vector<std::unique_ptr<SimulatedRadio>> radios;
    radios.push_back(radioOn());
    radios.push_back(radioOn());
    radios.push_back(radioOn("5510"));
    const Result r =
        here(QStringList{"write", "--input", m_planPath, "--verify"} << portArgs(radios));
    QCOMPARE(r.status, 7);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(radios[i]->image().toHex(), planImage().toHex());
        QVERIFY2(r.err.contains(port(*radios[i]) + ": model 5520 completed and verified"),
                 qPrintable(r.err));
    }
    QCOMPARE(radios[2]->writeRequests(), 0);
    QVERIFY2(r.err.contains(port(*radios[2]) +
                            ": model 5510 failed before writing: the radio is unchanged (the "
                            "radio is another model (5510)"),
             qPrintable(r.err));
    QVERIFY(r.err.contains("2 of 3 radios completed"));
    // Every radio was left out of programming mode.
    for (const auto &radio : radios)
        QTRY_VERIFY(radio->endCommands() >= 1);

    // Forced, all three take it.
    const Result forced =
        here(QStringList{"write", "--input", m_planPath, "--force"} << portArgs(radios));
    QCOMPARE(forced.status, 0);
    QVERIFY(radios[2]->writeRequests() > 0);
}

void TestFleet::refusedBeforeAnyRadioIsTouched_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    QTest::newRow("a port given twice")
        << QStringList{"write", "--input", "PLAN", "--port", "PORT", "--port", "PORT"} << 2
        << "already given";
    QTest::newRow("a plan that cannot be read")
        << QStringList{"write", "--input", "missing.dat", "--port", "PORT", "--port", "OTHER"} << 1
        << "missing.dat";
    QTest::newRow("a plan the radio would not take")
        << QStringList{"station", "--input", "BAD", "--port", "PORT"} << 1 << "would not accept";
    QTest::newRow("a log in a folder that cannot be written")
        << QStringList{"station", "--input", "PLAN", "--port", "PORT", "--log", "/proc/no/log.csv"}
        << 1 << "no radio was touched";
    QTest::newRow("a count of none")
        << QStringList{"station", "--input", "PLAN", "--port", "PORT", "--count", "0"} << 2
        << "--count";
    QTest::newRow("a backup with several ports")
        << QStringList{"write",  "--input", "PLAN",     "--port", "PORT",
                       "--port", "OTHER",   "--backup", "b.dat"}
        << 2 << "one --port";
}

void TestFleet::refusedBeforeAnyRadioIsTouched()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, said);
    auto radio = radioOn();
    auto other = radioOn();
    RadioData bad = m_plan;
    Channel channel = bad.channel(1);
    channel.setRx(Frequency::fromMHz(100.0));
    bad.setChannel(1, channel);
    const QString badPath = savePlan(bad, "bad.dat");
    for (QString &arg : args) {
        if (arg == "PLAN")
            arg = m_planPath;
        else if (arg == "BAD")
            arg = badPath;
        else if (arg == "PORT")
            arg = port(*radio);
        else if (arg == "OTHER")
            arg = port(*other);
        else if (arg == "missing.dat")
            arg = m_fixture->path(arg);
    }
    const Result r = here(args);
    QCOMPARE(r.status, status);
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
    QCOMPARE(radio->handshakes(), 0);
    QCOMPARE(other->handshakes(), 0);
}

// A cable pulled on one port fails that radio alone.
void TestFleet::pulledCableOnOnePort()
{
    std::vector<std::unique_ptr<SimulatedRadio>> radios;
    radios.push_back(radioOn());
    radios.push_back(radioOn());
    bool pulled = false;
    const Result r = here(QStringList{"write", "--input", m_planPath} << portArgs(radios), [&] {
        if (!pulled && radios[1]->writeRequests() > 4) {
            pulled = true;
            m_links->unplug(port(*radios[1]));
        }
    });
    QCOMPARE(r.status, 7);
    QCOMPARE(radios[0]->image().toHex(), planImage().toHex());
    QVERIFY(r.err.contains(port(*radios[0]) + ": model 5520 completed"));
    QVERIFY2(r.err.contains(port(*radios[1]) +
                            ": model 5520 partly programmed: write it again (the port went away"),
             qPrintable(r.err));
}

// SIGINT in the middle: every radio hears the end byte, the status says interrupted.
void TestFleet::stopEndsEverySession()
{
    std::vector<std::unique_ptr<SimulatedRadio>> radios;
    radios.push_back(radioOn());
    radios.push_back(radioOn());
    bool sent = false;
    const Result r = here(QStringList{"write", "--input", m_planPath} << portArgs(radios), [&] {
        if (!sent && radios[0]->writeRequests() > 3 && radios[1]->writeRequests() > 3) {
            sent = true;
            ::raise(SIGINT);
        }
    });
    QVERIFY(sent);
    QCOMPARE(r.status, 130);
    // The radios take the end byte at their own pace.
    for (const auto &radio : radios) {
        QTRY_VERIFY(radio->endCommands() >= 1);
        QVERIFY(radio->writeRequests() < 40);
    }
    QVERIFY2(r.err.count("partly programmed: write it again (stopped") == 2, qPrintable(r.err));
}

// The station writes a radio, logs it, and on a second run finds the same
// radio holding the plan: logged once as such, not written again. The same
// plan saved again keeps its checksum; the log is appended to.
void TestFleet::stationLogsEachRadio()
{
    auto radio = radioOn();
    const QString log = m_fixture->path("log.csv");
    const Result first = here({"station", "--port", port(*radio) + "=Slot 1", "--input", m_planPath,
                               "--count", "1", "--log", log});
    QCOMPARE(first.status, 0);
    // A radio the station leaves on its cable is always read back.
    QVERIFY2(first.err.contains(port(*radio) + " (Slot 1): model 5520 completed and verified in "),
             qPrintable(first.err));
    const int writes = radio->writeRequests();
    QVERIFY(writes > 0);
    savePlan(m_plan, "plan.dat");
    const Result again = here({"station", "--port", port(*radio), "--input", m_planPath, "--count",
                               "1", "--log", log, "--json"});
    QCOMPARE(again.status, 0);
    QCOMPARE(radio->writeRequests(), writes);
    QVERIFY(again.err.contains("already holds this plan"));
    // For scripts: one JSON object per event on standard output.
    const QStringList events = again.out.split(u'\n', Qt::SkipEmptyParts);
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
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0], QStringLiteral("Time,Port,Model,Result,Reason,Verified,Seconds,Plan,"
                                     "Plan checksum,Bench,Message B,Backup"));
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
    QCOMPARE(written[8].size(), 16);
    QCOMPARE(written[9], QStringLiteral("Slot 1"));
    QCOMPARE(held[3], QStringLiteral("already holds this plan"));
    QCOMPARE(held[8], written[8]);

    // The log printed for the customer, in both languages, the plan found beside it.
    const struct
    {
        const char *language;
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
        const QString pdf = m_fixture->path(QStringLiteral("job-%1.pdf").arg(report.language));
        const Result printed =
            cli({"job-report", log, "--output", pdf, "--job", "Hotel Aurora, order 1182",
                 "--dealer", "Radio Shop North", "--language",
                 QStringLiteral(VELTRAX_LANGUAGE_DIR "/%1.Ini").arg(report.language)});
        QCOMPARE(printed.status, 0);
        QVERIFY2(printed.err.contains("2 rows of the log on 1 pages"), qPrintable(printed.err));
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
    QCOMPARE(piped.status, 1);
    QVERIFY2(
        piped.err.contains("the plan plan.dat (sha256 " + written[8] + ") is not beside the log"),
        qPrintable(piped.err));
    QVERIFY(!QFile::exists(m_fixture->path("piped.pdf")));
    QCOMPARE(
        cli({"job-report", "-", "--output", m_fixture->path("piped.pdf"), "--plan", m_planPath},
            m_fixture->readFile("log.csv"))
            .status,
        0);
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

// Ctrl+C is a station's normal end without --count; before a count is
// reached it says the station was interrupted.
void TestFleet::stationEndsOnSignals_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("status");
    QTest::newRow("Ctrl+C without a count") << QStringList() << int(SIGINT) << 0;
    QTest::newRow("Ctrl+C before the count") << QStringList{"--count", "3"} << int(SIGINT) << 130;
    QTest::newRow("SIGTERM before the count") << QStringList{"--count", "3"} << int(SIGTERM) << 143;
}

void TestFleet::stationEndsOnSignals()
{
    QFETCH(QStringList, extra);
    QFETCH(int, signal);
    QFETCH(int, status);
    auto radio = radioOn();
    const QString log = m_fixture->path("log.csv");
    bool sent = false;
    const Result r = here(
        QStringList{"station", "--port", port(*radio), "--input", m_planPath, "--log", log}
            << extra,
        [&] {
            if (!sent && QFile(log).exists() && m_fixture->readFile("log.csv").count('\n') == 2) {
                sent = true;
                ::raise(signal);
            }
        });
    QVERIFY(sent);
    QCOMPARE(r.status, status);
    QVERIFY(r.err.contains("1 of 1 radio completed"));
}

// A log that is no log is refused before any radio is asked anything.
void TestFleet::stationRefusesWhatIsNoLog_data()
{
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("said");
    QTest::newRow("the plan") << "plan.dat"
                              << "the plan itself";
    QTest::newRow("another data file") << "other.dat"
                                       << "a data file";
    QTest::newRow("a list of another first line") << "notes.csv"
                                                  << "Name,Phone";
}

void TestFleet::stationRefusesWhatIsNoLog()
{
    QFETCH(QString, log);
    QFETCH(QString, said);
    auto radio = radioOn();
    savePlan(m_plan, "other.dat");
    m_fixture->writeFile("notes.csv", "Name,Phone\nAnna,1\n");
    const QByteArray before = m_fixture->readFile(log);
    const Result r = here(
        {"station", "--port", port(*radio), "--input", m_planPath, "--log", m_fixture->path(log)});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(m_fixture->path(log)) && r.err.contains(said), qPrintable(r.err));
    QCOMPARE(m_fixture->readFile(log), before);
    QCOMPARE(radio->handshakes(), 0);
}

// A plan without a used channel empties every radio: only with --allow-empty.
void TestFleet::emptyPlanNeedsAllowEmpty()
{
    auto radio = radioOn();
    const QString empty = savePlan(emptyData("5520"), "empty.dat");
    for (const QString &verb : {QStringLiteral("write"), QStringLiteral("station")}) {
        const Result r = here({verb, "--port", port(*radio), "--input", empty});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("holds no used channel") && r.err.contains("--allow-empty"),
                 qPrintable(r.err));
    }
    QCOMPARE(radio->handshakes(), 0);
    const Result allowed =
        here({"write", "--port", port(*radio), "--input", empty, "--allow-empty", "--verify"});
    QCOMPARE(allowed.status, 0);
    QVERIFY2(allowed.err.contains("completed and verified in "), qPrintable(allowed.err));
}

// Under ulimit -f the program says why a file cannot be written and ends
// with status 1, never killed by SIGXFSZ with a temporary file left behind.
void TestFleet::fileSizeLimitIsNoCrash()
{
    m_fixture->writeFile("plan.json", cli({"dump", m_planPath}).bytes);
    const QStringList before = folderEntries(m_fixture->dir());
    for (const QStringList &args :
         {QStringList{"encode", m_fixture->path("plan.json"), "--output", m_fixture->path("x.dat")},
          QStringList{"export-csv", m_planPath, "--output", m_fixture->path("x.csv")}}) {
        const Result r = cliUnderFileSizeLimit(args, 100);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("File too large"), qPrintable(r.err));
    }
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
    for (int i = 0; i < 40; ++i)
        QVERIFY(earlier.append(StationLog::row(record, "plan.dat", "0123456789abcdef"), nullptr));
    const qint64 size = QFileInfo(log).size();
    const Result station =
        cliUnderFileSizeLimit({"station", "--port", radio->devicePath(), "--input", m_planPath,
                               "--count", "1", "--log", log, "--records", "off"},
                              size);
    QCOMPARE(station.status, 1);
    QVERIFY2(station.err.contains("File too large") &&
                 station.err.contains(radio->devicePath() + ",5520,completed"),
             qPrintable(station.err));
    QCOMPARE(QFileInfo(log).size(), size);
    QTRY_COMPARE(radio->endCommands(), radio->handshakes());
}

// A port that cannot be opened is said at once, not waited on in silence.
void TestFleet::missingPortSaidAtOnce()
{
    qint64 pid = 0;
    bool sent = false;
    QString said;
    const Result r =
        cli({"station", "--port", "/dev/ttyVeltraxNone", "--input", m_planPath}, {},
            [&](QProcess &process) {
                QObject::connect(&process, &QProcess::started, [&] { pid = process.processId(); });
                QObject::connect(&process, &QProcess::readyReadStandardError, [&] {
                    said += QString::fromUtf8(process.readAllStandardError());
                    if (!sent && said.contains("/dev/ttyVeltraxNone")) {
                        sent = true;
                        ::kill(pid_t(pid), SIGINT);
                    }
                });
            });
    QVERIFY(sent);
    QVERIFY2(said.contains("/dev/ttyVeltraxNone: no such port"), qPrintable(said));
    QCOMPARE(r.status, 0);
}

void TestFleet::diffOfTwoFiles()
{
    // The same data saved at another time holds the same data.
    const QString same = m_fixture->path("same.dat");
    QVERIFY(DataFile::save(same, m_plan, nullptr, QDateTime(QDate(2001, 2, 3), QTime(4, 5))));
    const Result identical = cli({"diff", m_planPath, same});
    QCOMPARE(identical.status, 0);
    QCOMPARE(identical.out, QString());

    RadioData changed = m_plan;
    Channel channel = changed.channel(1);
    channel.setRx(Frequency::fromMHz(460.0));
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
    QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString &line) {
        return line.startsWith("channel 16, RX Frequency: ") && line.endsWith("-> unused");
    }));

    // For scripts: JSON, and standard input for one of the two.
    const Result json = cli({"diff", "--json", "-", other}, m_fixture->readFile("plan.dat"));
    QCOMPARE(json.status, 1);
    const QJsonObject root = QJsonDocument::fromJson(json.bytes).object();
    QCOMPARE(root.value("format").toInt(), 1);
    QCOMPARE(root.value("identical").toBool(), false);
    QCOMPARE(root.value("differences").toArray().size(), lines.size());

    // A message is one line however it is made: quotes and line ends are escaped.
    RadioData odd = m_plan;
    EmbeddedMessages oddMessages = odd.messages();
    oddMessages.setMessageA(QStringLiteral("TWO\nLINES \"Q\""));
    odd.setMessages(oddMessages);
    const Result escaped = cli({"diff", m_planPath, savePlan(odd, "odd.dat")});
    QCOMPARE(escaped.status, 1);
    QVERIFY2(escaped.out.contains(QStringLiteral("-> \"TWO\\nLINES \\\"Q\\\"\"\n")),
             qPrintable(escaped.out));
    QCOMPARE(escaped.out.count(u'\n'), 1);

    // Trouble is 2, as diff(1) has it.
    QCOMPARE(cli({"diff", m_planPath, m_fixture->path("missing.dat")}).status, 2);
    QCOMPARE(cli({"diff", "-", "-"}).status, 2);
    QCOMPARE(cli({"diff", m_planPath}).status, 2);
}

void TestFleet::blockedOutputNeverStopsTheBench_data()
{
    QTest::addColumn<int>("stream");
    QTest::newRow("--json into a pipe nobody reads") << STDOUT_FILENO;
    QTest::newRow("standard error held") << STDERR_FILENO;
}

// Nobody takes what the station says: the radios are written, verified and
// logged all the same, and every result comes out once the output moves.
void TestFleet::blockedOutputNeverStopsTheBench()
{
    QFETCH(int, stream);
    std::vector<std::unique_ptr<SimulatedRadio>> radios;
    radios.push_back(radioOn());
    radios.push_back(radioOn());
    const QString log = m_fixture->path("blocked.log.csv");
    FullPipe pipe;
    // The reader beside the program, as a terminal that moves again: only
    // once both radios are logged while the output stood still.
    std::atomic<bool> ended = false;
    std::atomic<bool> moved = false;
    std::thread reader([&] {
        while (!ended) {
            QList<StationLog::Row> rows;
            QString why;
            if (!moved && StationLog::parse(m_fixture->readFile("blocked.log.csv"), &rows, &why) &&
                rows.size() == 2)
                moved = true;
            if (moved)
                pipe.drain();
            pipe.waitForData(10);
        }
    });
    InProcess streams;
    (stream == STDOUT_FILENO ? streams.output : streams.error) = pipe.writeEnd();
    const Result r = cliHere(
        QStringList{"station", "--input", m_planPath, "--count", "2", "--json", "--log", log}
            << portArgs(radios),
        *m_links, streams);
    ended = true;
    reader.join();
    QVERIFY(moved);
    QCOMPARE(r.status, 0);
    for (const auto &radio : radios)
        QCOMPARE(radio->image().mid(0x10, 0x100), planImage().mid(0x10, 0x100));
    const QString said =
        QString::fromUtf8(pipe.drain()) + (stream == STDOUT_FILENO ? r.err : r.out);
    QCOMPARE(
        said.count(stream == STDOUT_FILENO ? "\"event\":\"completed\"" : "completed and verified"),
        2);
}

// Ctrl+C while the station reads what a radio holds first: the radio has
// its row, stopped before anything was written, and the count says so.
void TestFleet::stoppedWhileCopyingHasItsRow()
{
    auto radio = radioOn();
    const QString log = m_fixture->path("log.csv");
    bool sent = false;
    const Result r = here(QStringList{"station", "--port", port(*radio), "--input", m_planPath,
                                      "--log", log, "--keep-copies", "--json"},
                          [&] {
                              // The arrival ask reads 16 halves; the copy is under way after it.
                              if (!sent && radio->readRequests() > 24) {
                                  sent = true;
                                  ::raise(SIGINT);
                              }
                          });
    QVERIFY(sent);
    QCOMPARE(radio->writeRequests(), 0);
    QVERIFY2(r.err.contains("reading what it holds first"), qPrintable(r.err));
    QVERIFY2(r.err.contains("0 of 1 radio completed"), qPrintable(r.err));
    QList<StationLog::Row> rows;
    QString why;
    QVERIFY(StationLog::parse(m_fixture->readFile("log.csv"), &rows, &why));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].result, QStringLiteral("stopped"));
    QCOMPARE(rows[0].model, QStringLiteral("5520"));
    QVERIFY(r.out.contains("\"event\":\"stopped\""));
}

QTEST_GUILESS_MAIN(TestFleet)
// Two radios stamped on two ports of a station run for a job named with
// quotes and SQL: each has its row, found by number and by job, with the
// image it was given; a plan changed since lists both as behind.
void TestFleet::inventoryOfAStationRun()
{
    std::vector<std::unique_ptr<SimulatedRadio>> radios;
    radios.push_back(radioOn());
    radios.push_back(radioOn());
    const QString records = QStringLiteral("sqlite:") + m_fixture->path("records.sqlite");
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
    QCOMPARE(list[0].toObject().value("number").toString(), QStringLiteral("UNIT 001"));
    QCOMPARE(list[1].toObject().value("number").toString(), QStringLiteral("UNIT 002"));
    QCOMPARE(list[0].toObject().value("job").toString(), job);
    QCOMPARE(list[0].toObject().value("band").toString(), QStringLiteral("450 - 470MHz"));
    QCOMPARE(list[0].toObject().value("last_result").toString(), QStringLiteral("completed"));

    RecordStore store(records);
    QString why;
    QVERIFY2(store.open(&why), qPrintable(why));
    const auto history = store.history(QStringLiteral("UNIT 002"), &why);
    QCOMPARE(history->size(), 1);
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
    QCOMPARE(behind.out.count(u'\n'), 2);
    QCOMPARE(here({"radios", "--records", records, "--plan", nextPath}).out, QString());

    // The job's report from the inventory, as from a log.
    const QString pdf = m_fixture->path("job.pdf");
    const Result report = cli(
        {"job-report", "--job", job, "--records", records, "--plan", m_planPath, "--output", pdf});
    QCOMPARE(report.status, 0);
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    QVERIFY(text.waitForFinished(20000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(printed.contains("UNIT 001") && printed.contains("UNIT 002"), qPrintable(printed));
    QCOMPARE(cli({"job-report", "--job", "nobody", "--records", records, "--output", pdf}).status,
             1);
}

// A log kept before the inventory existed goes in once: imported again,
// nothing is doubled.
void TestFleet::importOfALogOnce()
{
    std::vector<std::unique_ptr<SimulatedRadio>> radios;
    radios.push_back(radioOn());
    radios.push_back(radioOn());
    const QString log = m_fixture->path("old.log.csv");
    QCOMPARE((here(QStringList{"station", "--input", m_planPath, "--count", "2", "--message-b",
                               "CAR {n}", "--first", "5", "--log", log, "--records", "off"}
                   << portArgs(radios))
                  .status),
             0);
    const QString records = QStringLiteral("sqlite:") + m_fixture->path("shop.sqlite");
    const Result first =
        here({"radios", "import", log, "--records", records, "--job", "fleet of 2025"});
    QCOMPARE(first.status, 0);
    QVERIFY2(first.err.contains("2 rows imported into " + records + "; 0 were there already"),
             qPrintable(first.err));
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
    messages.setMessageB(QStringLiteral("TRUCK 9"));
    read.setMessages(messages);
    BackupStore kept(m_fixture->path(QStringLiteral("data/Veltrax/backups")));
    QVERIFY(!kept.keep(read, QDateTime(QDate(2026, 11, 2), QTime(8, 0))).isEmpty());
    for (const char *said : {"1 rows imported", "0 rows imported"}) {
        const Result copies = here({"radios", "import", "--backups", "--records", records});
        QCOMPARE(copies.status, 0);
        QVERIFY2(copies.err.contains(QLatin1String(said)), qPrintable(copies.err));
    }
    const Result shown = here({"radios", "show", "TRUCK 9", "--records", records, "--json"});
    QVERIFY2(shown.out.contains("\"result\": \"completed\""), qPrintable(shown.out));
}

#include "tst_fleet.moc"
