#include "cli/CliRunner.h"
#include "support/LinkFixture.h"

#include "core/image/DataFile.h"
#include "sim/SimulatedRadio.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <csignal>
#include <memory>
#include <vector>

namespace {

// A simulated radio on a pseudo-terminal of its own.
std::unique_ptr<SimulatedRadio> radioOn(const QString &code = QStringLiteral("5520"),
                                        bool wirePace = false)
{
    auto radio = std::make_unique<SimulatedRadio>();
    SimulatedRadio::Behaviour b;
    b.identCode = code;
    b.wirePace = wirePace;
    radio->setBehaviour(b);
    if (!radio->start())
        qFatal("cannot start a simulated radio");
    return radio;
}

QStringList portArgs(const std::vector<std::unique_ptr<SimulatedRadio>> &radios)
{
    QStringList args;
    for (const auto &radio : radios)
        args << "--port" << radio->devicePath();
    return args;
}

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
    void stationTakesRadioAfterRadio();
    void diffOfTwoFiles();

private:
    QByteArray planImage() const { return radioImageFromDataFile(m_fixture->readFile("plan.dat")); }
    QString savePlan(const RadioData &data, const QString &name);
    std::unique_ptr<ProgramFixture> m_fixture;
    RadioData m_plan;
    QString m_planPath;
};

void TestFleet::init()
{
    m_fixture = std::make_unique<ProgramFixture>();
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_fixture->path("data")));
    qputenv("VELTRAX_WAIT_SCALE", "0");
    m_plan = sampleData("5520", "450 - 470MHz");
    m_planPath = savePlan(m_plan, "plan.dat");
}

void TestFleet::cleanup()
{
    m_fixture.reset();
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
        cli(QStringList{"write", "--input", m_planPath, "--verify"} << portArgs(radios));
    QCOMPARE(r.status, 7);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(radios[i]->image().toHex(), planImage().toHex());
        QVERIFY2(r.err.contains(radios[i]->devicePath() + ": model 5520 completed and verified"),
                 qPrintable(r.err));
    }
    QCOMPARE(radios[2]->writeRequests(), 0);
    QVERIFY(r.err.contains(radios[2]->devicePath() + ": model 5510 failed (other model)"));
    QVERIFY(r.err.contains("2 of 3 radios completed"));
    // Every radio was left out of programming mode.
    for (const auto &radio : radios)
        QTRY_VERIFY(radio->endCommands() >= 1);

    // Forced, all three take it.
    const Result forced =
        cli(QStringList{"write", "--input", m_planPath, "--force"} << portArgs(radios));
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
            arg = radio->devicePath();
        else if (arg == "OTHER")
            arg = other->devicePath();
        else if (arg == "missing.dat")
            arg = m_fixture->path(arg);
    }
    const Result r = cli(args);
    QCOMPARE(r.status, status);
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
    QCOMPARE(radio->handshakes(), 0);
    QCOMPARE(other->handshakes(), 0);
}

// A cable pulled on one port fails that radio alone.
void TestFleet::pulledCableOnOnePort()
{
    std::vector<std::unique_ptr<SimulatedRadio>> radios;
    radios.push_back(radioOn("5520", true));
    radios.push_back(radioOn("5520", true));
    bool pulled = false;
    const Result r =
        cli(QStringList{"write", "--input", m_planPath} << portArgs(radios), {}, {}, [&] {
            if (!pulled && radios[1]->writeRequests() > 4) {
                pulled = true;
                radios[1]->disconnect();
            }
        });
    QCOMPARE(r.status, 7);
    QCOMPARE(radios[0]->image().toHex(), planImage().toHex());
    QVERIFY(r.err.contains(radios[0]->devicePath() + ": model 5520 completed"));
    QVERIFY2(r.err.contains(radios[1]->devicePath() + ": model 5520 failed (port vanished)"),
             qPrintable(r.err));
}

// SIGINT in the middle: every radio hears the end byte, the status says interrupted.
void TestFleet::stopEndsEverySession()
{
    std::vector<std::unique_ptr<SimulatedRadio>> radios;
    radios.push_back(radioOn("5520", true));
    radios.push_back(radioOn("5520", true));
    qint64 pid = 0;
    bool sent = false;
    const Result r = cli(
        QStringList{"write", "--input", m_planPath} << portArgs(radios), {},
        [&](QProcess &process) {
            QObject::connect(&process, &QProcess::started, [&] { pid = process.processId(); });
        },
        [&] {
            if (!sent && pid > 0 && radios[0]->writeRequests() > 3 &&
                radios[1]->writeRequests() > 3) {
                sent = true;
                ::kill(pid_t(pid), SIGINT);
            }
        });
    QVERIFY(sent);
    QCOMPARE(r.status, 130);
    // The radios take the end byte at their own pace.
    for (const auto &radio : radios) {
        QTRY_VERIFY(radio->endCommands() >= 1);
        QVERIFY(radio->writeRequests() < 40);
    }
    QVERIFY(r.err.contains("failed (stopped)"));
}

// A radio on the cable is written once however long it stays; when it has
// gone and another arrives, that one is written; the log has a row each.
void TestFleet::stationTakesRadioAfterRadio()
{
    auto radio = radioOn();
    const QString log = m_fixture->path("log.csv");
    int phase = 0;
    int writesOfOne = 0;
    int handshakesAfterWrite = 0;
    int writtenWhileStaying = -1;
    QElapsedTimer away;
    const Result r = cli(
        {"station", "--port", radio->devicePath(), "--input", m_planPath, "--count", "2", "--log",
         log},
        {}, {}, [&] {
            SimulatedRadio::Behaviour b;
            switch (phase) {
            case 0: // written (its row is in the log); the station asks whether it is still there
                if (writesOfOne == 0 && QFile(log).size() > 0 &&
                    m_fixture->readFile("log.csv").count('\n') == 2) {
                    writesOfOne = radio->writeRequests();
                    handshakesAfterWrite = radio->handshakes();
                }
                if (writesOfOne > 0 && radio->handshakes() >= handshakesAfterWrite + 3) {
                    writtenWhileStaying = radio->writeRequests() - writesOfOne;
                    b.silent = true;
                    radio->setBehaviour(b);
                    away.start();
                    phase = 1;
                }
                break;
            case 1: // gone long enough to be missed twice; the next radio arrives
                if (away.elapsed() > 2500) {
                    radio->setBehaviour(b);
                    phase = 2;
                }
                break;
            default:
                break;
            }
        });
    QCOMPARE(r.status, 0);
    QCOMPARE(phase, 2);
    QCOMPARE(writtenWhileStaying, 0);
    QCOMPARE(radio->writeRequests(), 2 * writesOfOne);
    const QStringList rows =
        QString::fromUtf8(m_fixture->readFile("log.csv")).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0], QStringLiteral("Time,Port,Model,Result,Verified,Seconds,Plan"));
    for (int i = 1; i < 3; ++i) {
        const QStringList fields = rows[i].split(u',');
        QCOMPARE(fields.size(), 7);
        QVERIFY(QDateTime::fromString(fields[0], Qt::ISODate).isValid());
        QCOMPARE(fields[1], radio->devicePath());
        QCOMPARE(fields[2], QStringLiteral("5520"));
        QCOMPARE(fields[3], QStringLiteral("completed"));
        QVERIFY(fields[6].startsWith("plan.dat (sha256 "));
    }
    // The same plan saved again keeps its checksum; the log is appended to.
    savePlan(m_plan, "plan.dat");
    QCOMPARE(cli({"station", "--port", radio->devicePath(), "--input", m_planPath, "--count", "1",
                  "--log", log})
                 .status,
             0);
    const QStringList more =
        QString::fromUtf8(m_fixture->readFile("log.csv")).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(more.size(), 4);
    QCOMPARE(more[3].section(u',', 6), rows[1].section(u',', 6));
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
    QCOMPARE(root.value("identical").toBool(), false);
    QCOMPARE(root.value("differences").toArray().size(), lines.size());

    // Trouble is 2, as diff(1) has it.
    QCOMPARE(cli({"diff", m_planPath, m_fixture->path("missing.dat")}).status, 2);
    QCOMPARE(cli({"diff", "-", "-"}).status, 2);
    QCOMPARE(cli({"diff", m_planPath}).status, 2);
}

QTEST_GUILESS_MAIN(TestFleet)
#include "tst_fleet.moc"
