#include "cli/CliRunner.h"
#include "support/CliFixture.h"
#include "support/LinkFixture.h"

#include "core/files/BackupStore.h"
#include "core/image/DataFile.h"
#include "core/values/RadioModel.h"
#include "sim/SimulatedRadio.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSerialPort>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readBothModels_data();
    void readBothModels();
    void writeBothModels_data();
    void writeBothModels();
    void otherModelNeedsForce();
    void verifyFindsDifference();
    void radioFailures();
    void radioFallsSilent();
    void emptyLanguageTexts();
    void silenceAndSignalsEndTheSession_data();
    void silenceAndSignalsEndTheSession();
    void unwritableOutputFoundFirst();
    void specialFilesRefusedAtOnce();
    void busyPortNamed();

    void writeWithBackupReadsFirst();
    void writeWithBackupStopsWhenTheReadFails();
    void portSavedByTheWindows();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void lostStandardOutputFails_data();
    void lostStandardOutputFails();
    void backupOverTheInputIsRefused_data();
    void backupOverTheInputIsRefused();
    void languagesThatExist_data();
    void languagesThatExist();
    void portCauseAfterTheLanguageFilesMessage();
    void noPortEverChosen();
    void pulledCableIsAPortError_data();
    void pulledCableIsAPortError();
    void firstRunSpeaksTheDesktopsLanguage();

private:
    std::unique_ptr<CliFixture> m_fixture;
};

void TestCli::init()
{
    m_fixture = std::make_unique<CliFixture>();
}

void TestCli::cleanup()
{
    m_fixture.reset();
}

void TestCli::readBothModels_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("band");
    QTest::newRow("UHF") << "5520"
                         << "400 - 470MHz";
    QTest::newRow("VHF") << "5510"
                         << "136 - 174MHz";
}

void TestCli::readBothModels()
{
    QFETCH(QString, code);
    QFETCH(QString, band);
    const QString source = m_fixture->saveSample(code, band, "source.dat");
    const QByteArray file = m_fixture->readFile("source.dat");
    SimulatedRadio radio(radioImageFromDataFile(file));
    SimulatedRadio::Behaviour b;
    b.identCode = code;
    radio.setBehaviour(b);
    QVERIFY(radio.start());
    const Result r =
        cli({"read", "--port", radio.devicePath(), "--output", m_fixture->path("read.dat")});
    QCOMPARE(r.status, 0);
    // Every block the read moves is counted: block 0, 16 channels, 4 messages, 3 settings.
    QVERIFY(r.err.contains("progress 24/24"));
    QCOMPARE(withoutDate(m_fixture->readFile("read.dat")).toHex(), withoutDate(file).toHex());
    // A copy is kept where the windows find it.
    const QList<BackupStore::Entry> copies = m_fixture->backups();
    QCOMPARE(copies.size(), 1);
    QCOMPARE(copies[0].modelCode, code);
    QCOMPARE(DataFile::load(copies[0].path).data, DataFile::load(source).data);
}

void TestCli::writeBothModels_data()
{
    readBothModels_data();
}

void TestCli::writeBothModels()
{
    QFETCH(QString, code);
    QFETCH(QString, band);
    const QString source = m_fixture->saveSample(code, band, "source.dat");
    SimulatedRadio radio;
    SimulatedRadio::Behaviour b;
    b.identCode = code;
    radio.setBehaviour(b);
    QVERIFY(radio.start());
    const Result r = cli({"write", "--port", radio.devicePath(), "--input", source, "--verify"});
    QCOMPARE(r.status, 0);
    QVERIFY(r.err.contains("verified 23 blocks"));
    const QByteArray expected = radioImageFromDataFile(m_fixture->readFile("source.dat"));
    QCOMPARE(radio.image().toHex(), expected.toHex());
}

void TestCli::otherModelNeedsForce()
{
    const QString source = m_fixture->saveSample("5520", "450 - 470MHz", "source.dat");
    SimulatedRadio radio;
    SimulatedRadio::Behaviour b;
    b.identCode = "5510";
    radio.setBehaviour(b);
    QVERIFY(radio.start());
    const Result refused = cli({"write", "--port", radio.devicePath(), "--input", source});
    QCOMPARE(refused.status, 5);
    QVERIFY(refused.err.contains("--force"));
    QCOMPARE(radio.writeRequests(), 0);
    const Result forced =
        cli({"write", "--port", radio.devicePath(), "--input", source, "--force"});
    QCOMPARE(forced.status, 0);
    QCOMPARE(radio.image().mid(0x3D3, 5), QByteArray("0255P"));

    b.identCode = "ABCD";
    radio.setBehaviour(b);
    QCOMPARE(
        cli({"read", "--port", radio.devicePath(), "--output", m_fixture->path("x.dat")}).status,
        5);
    QVERIFY(!QFile::exists(m_fixture->path("x.dat")));
}

void TestCli::verifyFindsDifference()
{
    const QString source = m_fixture->saveSample("5520", "450 - 470MHz", "source.dat");
    SimulatedRadio radio;
    SimulatedRadio::Behaviour b;
    b.stuckBlock = 0x380;
    radio.setBehaviour(b);
    QVERIFY(radio.start());
    const Result r = cli({"write", "--port", radio.devicePath(), "--input", source, "--verify"});
    QCOMPARE(r.status, 6);
    QVERIFY(r.err.contains("block 0x0380 differs"));
    QCOMPARE(r.err.count("differs"), 1);
}

void TestCli::radioFailures()
{
    const Result noPort =
        cli({"read", "--port", "/dev/does-not-exist", "--output", m_fixture->path("x.dat")});
    QCOMPARE(noPort.status, 3);
    QVERIFY(noPort.err.contains("port /dev/does-not-exist does not exist"));

    SimulatedRadio radio;
    SimulatedRadio::Behaviour b;
    b.answerRequests = 10;
    radio.setBehaviour(b);
    QVERIFY(radio.start());
    const Result silent =
        cli({"read", "--port", radio.devicePath(), "--output", m_fixture->path("x.dat")});
    QCOMPARE(silent.status, 4);
    QVERIFY(!QFile::exists(m_fixture->path("x.dat")));
    QVERIFY(m_fixture->backups().isEmpty());
}

// A radio that stops answering part-way: status 4, and the radio told the
// session is over. The session's own tests go through every way a radio misbehaves.
void TestCli::radioFallsSilent()
{
    const QString source = m_fixture->saveSample("5520", "450 - 470MHz", "source.dat");
    SimulatedRadio radio;
    SimulatedRadio::Behaviour b;
    b.answerRequests = 10;
    radio.setBehaviour(b);
    QVERIFY(radio.start());
    const Result r = cli({"write", "--port", radio.devicePath(), "--input", source});
    QCOMPARE(r.status, 4);
    QVERIFY2(r.err.contains("no answer from the radio"), qPrintable(r.err));
    QVERIFY(r.err.contains("only partly programmed"));
    QVERIFY(waitUntil([&] { return radio.endCommands() >= 1; }));
}

void TestCli::emptyLanguageTexts()
{
    // The language rules allow empty messages; they change nothing the command line concludes.
    m_fixture->writeFile("Blank.Ini", "[Language]\nComError=\nReadOk=\nWriteOk=\nLPortError=\n");
    const QString language = m_fixture->path("Blank.Ini");
    const QString source = m_fixture->saveSample("5520", "450 - 470MHz", "source.dat");
    SimulatedRadio radio;
    SimulatedRadio::Behaviour b;
    b.answerRequests = 10;
    radio.setBehaviour(b);
    QVERIFY(radio.start());
    const Result write =
        cli({"write", "--port", radio.devicePath(), "--input", source, "--language", language});
    QCOMPARE(write.status, 4);
    QVERIFY(!write.err.trimmed().isEmpty());

    b = SimulatedRadio::Behaviour{};
    b.handshakeReply = 0x15;
    radio.setBehaviour(b);
    const Result read = cli({"read", "--port", radio.devicePath(), "--output",
                             m_fixture->path("x.dat"), "--language", language});
    QCOMPARE(read.status, 4);
    QVERIFY(!read.err.trimmed().isEmpty());
    QVERIFY(!QFile::exists(m_fixture->path("x.dat")));

    radio.setBehaviour(SimulatedRadio::Behaviour{});
    QCOMPARE(cli({"read", "--port", radio.devicePath(), "--output", m_fixture->path("x.dat"),
                  "--language", language})
                 .status,
             0);
    QVERIFY(QFile::exists(m_fixture->path("x.dat")));
}

void TestCli::silenceAndSignalsEndTheSession_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("status");
    QTest::newRow("no progress for 1 s") << 0 << 4;
    QTest::newRow("SIGINT") << int(SIGINT) << 130;
    QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
}

void TestCli::silenceAndSignalsEndTheSession()
{
    QFETCH(int, signal);
    QFETCH(int, status);
    SimulatedRadio radio;
    SimulatedRadio::Behaviour b;
    b.neverAcknowledge = true; // the read waits for an acknowledge that never comes
    radio.setBehaviour(b);
    QVERIFY(radio.start());
    const QString output = m_fixture->path("x.dat");
    QProcess process;
    process.start(QStringLiteral(VELTRAX_CLI),
                  {"read", "--port", radio.devicePath(), "--output", output, "--timeout", "1"});
    QVERIFY(process.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(radio.readRequests() >= 1, 10000);
    if (signal != 0)
        ::kill(pid_t(process.processId()), signal);
    QVERIFY(waitUntil([&] { return process.state() == QProcess::NotRunning; }, 30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), status);
    QVERIFY(clock.elapsed() < 15000);
    QTRY_COMPARE(radio.endCommands(), 1);
    QVERIFY(!QFile::exists(output));
}

void TestCli::unwritableOutputFoundFirst()
{
    SimulatedRadio radio;
    QVERIFY(radio.start());
    const Result r = cli({"read", "--port", radio.devicePath(), "--output",
                          m_fixture->path("no-such-folder/x.dat")});
    QCOMPARE(r.status, 1);
    QVERIFY(r.err.contains("cannot be written"));
    QCOMPARE(radio.handshakes(), 0);
}

void TestCli::specialFilesRefusedAtOnce()
{
    const QString fifo = m_fixture->path("fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QElapsedTimer clock;
    clock.start();
    for (const QStringList &args :
         {QStringList{"dump", fifo}, QStringList{"export-csv", fifo},
          QStringList{"import-csv", fifo, "--output", m_fixture->path("x.dat")},
          QStringList{"write", "--port", "/dev/null", "--input", fifo}}) {
        const Result r = cli(args);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("regular file"), qPrintable(r.err));
    }
    QVERIFY(clock.elapsed() < 20000);
}

void TestCli::busyPortNamed()
{
    SimulatedRadio radio;
    QVERIFY(radio.start());
    QSerialPort holder(radio.devicePath());
    QVERIFY(holder.open(QIODevice::ReadWrite));
    const Result r =
        cli({"read", "--port", radio.devicePath(), "--output", m_fixture->path("x.dat")});
    QCOMPARE(r.status, 3);
    QVERIFY2(r.err.contains("in use by another program"), qPrintable(r.err));
    QVERIFY(!r.err.contains("dialout"));
}

// The radio is read into the backup file, then written: two sessions, the
// second waiting out the first's end.
void TestCli::writeWithBackupReadsFirst()
{
    m_fixture->saveSample("5520", "450 - 470MHz", "held.dat");
    RadioData next = emptyData("5520");
    next.setChannel(3, Channel::withDefaults(frequencyOf("455.00000")));
    QVERIFY(DataFile::save(m_fixture->path("next.dat"), next));
    SimulatedRadio radio(radioImageFromDataFile(m_fixture->readFile("held.dat")));
    QVERIFY(radio.start());
    const Result r = cli({"write", "--port", radio.devicePath(), "--input",
                          m_fixture->path("next.dat"), "--backup", m_fixture->path("backup.dat")});
    QCOMPARE(r.status, 0);
    // Both sessions ran to their end: the read, then the write.
    QCOMPARE(r.err.count("progress 24/24"), 2);
    QCOMPARE(withoutDate(m_fixture->readFile("backup.dat")).toHex(),
             withoutDate(m_fixture->readFile("held.dat")).toHex());
    QCOMPARE(radio.image().toHex(),
             radioImageFromDataFile(m_fixture->readFile("next.dat")).toHex());
    QCOMPARE(m_fixture->backups().size(), 1);
}

void TestCli::writeWithBackupStopsWhenTheReadFails()
{
    m_fixture->saveSample("5520", "450 - 470MHz", "held.dat");
    const QString next = m_fixture->saveSample("5520", "400 - 470MHz", "next.dat");
    const QByteArray image = radioImageFromDataFile(m_fixture->readFile("held.dat"));
    SimulatedRadio radio(image);
    SimulatedRadio::Behaviour b;
    b.answerRequests = 10;
    radio.setBehaviour(b);
    QVERIFY(radio.start());
    const Result r = cli({"write", "--port", radio.devicePath(), "--input", next, "--backup",
                          m_fixture->path("backup.dat")});
    QCOMPARE(r.status, 4);
    QVERIFY(r.err.contains("nothing was written"));
    QVERIFY(!QFile::exists(m_fixture->path("backup.dat")));
    QCOMPARE(radio.image().toHex(), image.toHex());
}

// Without --port, read uses the port the windows saved, and says so.
void TestCli::portSavedByTheWindows()
{
    m_fixture->saveSample("5520", "450 - 470MHz", "source.dat");
    SimulatedRadio radio(radioImageFromDataFile(m_fixture->readFile("source.dat")));
    QVERIFY(radio.start());
    // A copy of the program in a folder of its own, with its SysInfo.Ini beside it.
    const QString program = m_fixture->path("veltrax-cli");
    QVERIFY(QFile::copy(QStringLiteral(VELTRAX_CLI), program));
    m_fixture->writeFile("SysInfo.Ini", "[SysInfo]\r\nCom=" + radio.devicePath().toUtf8() + "\r\n");
    const Result r = run(program, {"read", "--output", m_fixture->path("read.dat")});
    QCOMPARE(r.status, 0);
    QVERIFY2(r.err.contains(QStringLiteral("port %1, as saved in %2")
                                .arg(radio.devicePath(), m_fixture->path("SysInfo.Ini"))),
             qPrintable(r.err));
    QVERIFY(QFile::exists(m_fixture->path("read.dat")));
}

void TestCli::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<QStringList>("args");
    const QString radio = QStringLiteral("{port}");
    QTest::newRow("read") << QStringList{"read", "--port", radio, "--output", "{out}"};
    QTest::newRow("encode") << QStringList{"encode", "{json}", "--output", "{out}"};
    QTest::newRow("import-csv") << QStringList{"import-csv", "{csv}", "--output", "{out}"};
    QTest::newRow("export-csv") << QStringList{"export-csv", "{dat}", "--output", "{out}"};
    QTest::newRow("report") << QStringList{"report", "{dat}", "--output", "{out}"};
}

// A disk that fills up in the middle of a save: exit 1 with the system's
// reason, and the file that was there is left byte for byte.
void TestCli::fullDiskKeepsTheOldFile()
{
    QFETCH(QStringList, args);
    const QString dat = m_fixture->saveSample("5520", "450 - 470MHz", "source.dat");
    m_fixture->writeFile("plan.json", cli({"dump", dat}).bytes);
    m_fixture->writeFile("list.csv", cli({"export-csv", dat}).bytes);
    const QByteArray old = "the dealer's file, which must survive\n";
    m_fixture->writeFile("out", old);
    SimulatedRadio radio(radioImageFromDataFile(m_fixture->readFile("source.dat")));
    QVERIFY(radio.start());
    args.replaceInStrings("{port}", radio.devicePath());
    args.replaceInStrings("{out}", m_fixture->path("out"));
    args.replaceInStrings("{json}", m_fixture->path("plan.json"));
    args.replaceInStrings("{csv}", m_fixture->path("list.csv"));
    args.replaceInStrings("{dat}", dat);

    const Result r = cliOnFullDisk(args, 100);
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(m_fixture->path("out") + ": File too large"), qPrintable(r.err));
    QCOMPARE(m_fixture->readFile("out"), old);
    QCOMPARE(folderEntries(m_fixture->dir()).filter("out"), QStringList{"out"});
    // The copy of a read that could not be kept is a warning, and no empty copy stays.
    if (args.constFirst() == "read") {
        QVERIFY(r.err.contains("warning: no backup copy"));
        QVERIFY(m_fixture->backups().isEmpty());
    }
}

void TestCli::lostStandardOutputFails_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("closed");
    const QList<QStringList> verbs = {
        {"dump", "{dat}"},
        {"encode", "{json}", "--output", "-"},
        {"export-csv", "{dat}", "--output", "-"},
        {"report", "{dat}", "--output", "-"},
        {"read", "--port", "{port}", "--output", "-"},
        {"ports", "--help"},
    };
    for (const QStringList &verb : verbs) {
        QTest::addRow("%s to a full disk", qPrintable(verb[0])) << verb << false;
        QTest::addRow("%s to a closed stream", qPrintable(verb[0])) << verb << true;
    }
}

void TestCli::lostStandardOutputFails()
{
    QFETCH(QStringList, args);
    QFETCH(bool, closed);
    const QString dat = m_fixture->saveSample("5520", "450 - 470MHz", "source.dat");
    m_fixture->writeFile("plan.json", cli({"dump", dat}).bytes);
    SimulatedRadio radio(radioImageFromDataFile(m_fixture->readFile("source.dat")));
    QVERIFY(radio.start());
    args.replaceInStrings("{port}", radio.devicePath());
    args.replaceInStrings("{json}", m_fixture->path("plan.json"));
    args.replaceInStrings("{dat}", dat);

    const Result r = cli(args, {}, [closed](QProcess &process) {
        if (closed)
            process.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
        else
            process.setStandardOutputFile(QStringLiteral("/dev/full"));
    });
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(closed ? "standard output: Bad file descriptor"
                                   : "standard output: No space left on device"),
             qPrintable(r.err));
}

void TestCli::backupOverTheInputIsRefused_data()
{
    QTest::addColumn<QString>("backup");
    QTest::newRow("the same path") << "plan.dat";
    QTest::newRow("a symbolic link") << "soft.dat";
    QTest::newRow("a hard link") << "hard.dat";
    QTest::newRow("another spelling") << "./sub/../plan.dat";
}

void TestCli::backupOverTheInputIsRefused()
{
    QFETCH(QString, backup);
    const QString plan = m_fixture->saveSample("5520", "450 - 470MHz", "plan.dat");
    const QByteArray before = m_fixture->readFile("plan.dat");
    QVERIFY(QDir(m_fixture->dir()).mkdir("sub"));
    QVERIFY(QFile::link(plan, m_fixture->path("soft.dat")));
    QCOMPARE(::link(QFile::encodeName(plan).constData(),
                    QFile::encodeName(m_fixture->path("hard.dat")).constData()),
             0);
    SimulatedRadio radio;
    QVERIFY(radio.start());
    const Result r = cli({"write", "--port", radio.devicePath(), "--input", plan, "--backup",
                          m_fixture->path(backup)});
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains("is the file given as --input"), qPrintable(r.err));
    QCOMPARE(m_fixture->readFile("plan.dat"), before);
    // Refused before the radio was asked anything.
    QCOMPARE(radio.readRequests() + radio.writeRequests(), 0);
}

void TestCli::languagesThatExist_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("report") << QStringList{"report", "{dat}", "--output", "{out}"};
    QTest::newRow("read") << QStringList{"read", "--port", "/dev/ttyUSB9", "--output", "{out}"};
    QTest::newRow("write") << QStringList{"write", "--port", "/dev/ttyUSB9", "--input", "{dat}"};
}

// A language that is neither a language file nor a path is refused, naming
// the languages there are; nothing is written.
void TestCli::languagesThatExist()
{
    QFETCH(QStringList, args);
    args.replaceInStrings("{dat}", m_fixture->saveSample("5520", "450 - 470MHz", "source.dat"));
    args.replaceInStrings("{out}", m_fixture->path("out"));
    for (const char *name : {"Klingon", "Chinse"}) {
        const Result r = cli(QStringList(args) << "--language" << name);
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err, QStringLiteral("veltrax-cli: --language: there is no language '%1'; the "
                                       "languages are Chinese, English\n")
                            .arg(QLatin1String(name)));
        QVERIFY(!QFile::exists(m_fixture->path("out")));
    }
}

// With any language, a port error gives the language file's message, then the
// cause and the remedy, the system's reason once.
void TestCli::portCauseAfterTheLanguageFilesMessage()
{
    const QString read =
        QStringLiteral("read --port /dev/ttyUSB9 --output ") + m_fixture->path("x.dat");
    struct Case
    {
        const char *language;
        const char *message;
        const char *cause;
    };
    const Case cases[] = {
        {nullptr, nullptr, "port /dev/ttyUSB9 does not exist; is the cable plugged in?"},
        {"English", "The port cannot be opened!",
         "port /dev/ttyUSB9 does not exist; is the cable plugged in?"},
        {"Chinese", "无法打开端口！", "端口 /dev/ttyUSB9 不存在；写频线插好了吗？"},
    };
    for (const Case &c : cases) {
        QStringList args = read.split(u' ');
        if (c.language)
            args << "--language" << c.language;
        const Result r = cli(args);
        QCOMPARE(r.status, 3);
        const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
        const QString cause = QString::fromUtf8(c.cause);
        if (c.message) {
            QCOMPARE(lines.size(), 2);
            QCOMPARE(lines[0], QStringLiteral("veltrax-cli: ") + QString::fromUtf8(c.message));
            QVERIFY2(lines[1].startsWith(cause), qPrintable(lines[1]));
        } else {
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines[0].startsWith(QStringLiteral("veltrax-cli: ") + cause),
                     qPrintable(lines[0]));
        }
        QCOMPARE(r.err.count("No such file or directory"), 1);
    }
}

// Without --port and with no port saved, nothing invents one: the ports found are listed.
void TestCli::noPortEverChosen()
{
    const QString program = m_fixture->path("veltrax-cli");
    QVERIFY(QFile::copy(QStringLiteral(VELTRAX_CLI), program));
    for (const QByteArray &settings :
         {QByteArray(), QByteArray("[SysInfo]\r\nDefaultLanguage=1\r\n")}) {
        QFile::remove(m_fixture->path("SysInfo.Ini"));
        if (!settings.isEmpty())
            m_fixture->writeFile("SysInfo.Ini", settings);
        const Result r = run(program, {"read", "--output", m_fixture->path("read.dat")});
        QCOMPARE(r.status, 3);
        QVERIFY2(r.err.startsWith("veltrax-cli: no serial port was ever chosen"),
                 qPrintable(r.err));
        QVERIFY(!r.err.contains("as saved in"));
        QVERIFY(!r.err.contains("Com1"));
        const Result ports = run(program, {"ports"});
        for (const QString &port : ports.out.split(u'\n', Qt::SkipEmptyParts))
            QVERIFY(r.err.contains(QStringLiteral("  ") + port));
    }
}

void TestCli::pulledCableIsAPortError_data()
{
    QTest::addColumn<QString>("verb");
    QTest::newRow("read") << "read";
    QTest::newRow("write") << "write";
}

// A cable pulled in the middle ends a read and a write alike: the port went away, status 3.
void TestCli::pulledCableIsAPortError()
{
    QFETCH(QString, verb);
    const QString source = m_fixture->saveSample("5520", "450 - 470MHz", "source.dat");
    SimulatedRadio radio(radioImageFromDataFile(m_fixture->readFile("source.dat")));
    SimulatedRadio::Behaviour b;
    b.wirePace = true;
    radio.setBehaviour(b);
    QVERIFY(radio.start());
    const QStringList args =
        verb == "read" ? QStringList{"read", "--port", radio.devicePath(), "--output",
                                     m_fixture->path("x.dat")}
                       : QStringList{"write", "--port", radio.devicePath(), "--input", source};
    bool pulled = false;
    const Result r = run(QStringLiteral(VELTRAX_CLI), args, {}, {}, [&] {
        if (!pulled && radio.readRequests() + radio.writeRequests() >= 5) {
            pulled = true;
            radio.disconnect();
        }
    });
    QVERIFY(pulled);
    QVERIFY2(r.status == 3, qPrintable(r.err));
    QVERIFY2(r.err.contains("went away during the session; was the cable pulled?"),
             qPrintable(r.err));
    QVERIFY(!QFile::exists(m_fixture->path("x.dat")));
}

// With no SysInfo.Ini, report writes the desktop's language: Chinese for zh*, else English.
void TestCli::firstRunSpeaksTheDesktopsLanguage()
{
    const QString source = m_fixture->saveSample("5520", "450 - 470MHz", "source.dat");
    // A program folder of its own, with the language files and no SysInfo.Ini.
    QVERIFY(QDir(m_fixture->dir()).mkdir("program"));
    const QString program = m_fixture->path("program/veltrax-cli");
    QVERIFY(QFile::copy(QStringLiteral(VELTRAX_CLI), program));
    for (const char *file : {"English.Ini", "Chinese.Ini"})
        QVERIFY(QFile::copy(QStringLiteral(VELTRAX_LANGUAGE_DIR "/") + QLatin1String(file),
                            m_fixture->path("program/") + QLatin1String(file)));
    const std::pair<const char *, const char *> desktops[] = {{"en_US.UTF-8", "Function Setting"},
                                                              {"de_DE.UTF-8", "Function Setting"},
                                                              {"zh_CN.UTF-8", "功能设置"}};
    for (const auto &[locale, heading] : desktops) {
        const Result r =
            run(program, {"report", source, "--output", "-"}, {}, [locale](QProcess &process) {
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.insert("LC_ALL", QString::fromLatin1(locale));
                env.insert("LANG", QString::fromLatin1(locale));
                process.setProcessEnvironment(env);
            });
        QCOMPARE(r.status, 0);
        m_fixture->writeFile("report.pdf", r.bytes);
        QProcess text;
        text.start("pdftotext", {m_fixture->path("report.pdf"), "-"});
        QVERIFY(text.waitForFinished(20000));
        QVERIFY2(
            QString::fromUtf8(text.readAllStandardOutput()).contains(QString::fromUtf8(heading)),
            locale);
        // Nothing was chosen: the first run writes no SysInfo.Ini of its own.
        QVERIFY(!QFile::exists(m_fixture->path("program/SysInfo.Ini")));
    }
}

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
