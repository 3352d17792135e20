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

namespace {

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

class TestFleet : public FleetCase
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void severalRadiosAtOnce();
    void refusedBeforeAnyRadioIsTouched_data();
    void refusedBeforeAnyRadioIsTouched();
    void pulledCableOnOnePort();
    void stopEndsEverySession();
    void stationEndsOnSignals_data();
    void stationEndsOnSignals();
    void stationRefusesWhatIsNoLog_data();
    void stationRefusesWhatIsNoLog();
    void emptyPlanNeedsAllowEmpty();
    void missingPortSaidAtOnce();
    void blockedOutputNeverStopsTheBench_data();
    void blockedOutputNeverStopsTheBench();
    void stoppedWhileCopyingHasItsRow();
};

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

#include "tst_fleet.moc"
