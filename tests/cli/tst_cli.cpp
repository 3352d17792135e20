#include "cli/CliRunner.h"
#include "support/LinkFixture.h"

#include "core/BackupStore.h"
#include "core/DataFile.h"
#include "core/RadioModel.h"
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

namespace {

// The command line on a disk with room for only `bytes` bytes per file.
Result cliOnFullDisk(const QStringList &args, qint64 bytes)
{
    return cli(args, {}, [bytes](QProcess &process) {
        process.setChildProcessModifier([bytes] { FileSizeLimit::applyInChild(bytes); });
    });
}

QByteArray withoutDate(QByteArray file)
{
    file.replace(8, 6, QByteArray(6, '\0'));
    return file;
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void usageAndHelp();
    void readBothModels_data();
    void readBothModels();
    void writeBothModels_data();
    void writeBothModels();
    void otherModelNeedsForce();
    void verifyFindsDifference();
    void radioFailures();
    void dumpEveryKindOfTone();
    void csvRoundTrip();
    void csvWithBadRowsWritesNothing();
    void reportAsPdf();
    void radioFallsSilent();
    void emptyLanguageTexts();
    void silenceAndSignalsEndTheSession_data();
    void silenceAndSignalsEndTheSession();
    void unwritableOutputFoundFirst();
    void specialFilesRefusedAtOnce();
    void manyBadRowsAreCounted();
    void corruptedFileIsNotWritten();
    void busyPortNamed();

    void writeWithBackupReadsFirst();
    void writeWithBackupStopsWhenTheReadFails();
    void lenientImport();
    void versionHelpAndUsageLines();
    void standardStreamsForEveryFile();
    void encodeGivesBackWhatDumpRead_data();
    void encodeGivesBackWhatDumpRead();
    void portSavedByTheWindows();
    void completionKnowsEveryVerbAndOption();
    void exportInTheExchangeLayout();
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
    void helpListsEachArgumentOnce();
    void strayArgumentsAndUnknownNames();
    void quietKeepsErrorsAndWarnings();
    void otherProgrammersListsAsTheyCome();
    void listFrequenciesChooseTheModel_data();
    void listFrequenciesChooseTheModel();
    void firstRunSpeaksTheDesktopsLanguage();

private:
    QList<BackupStore::Entry> backups() const;
    QString saveSample(const QString &code, const QString &band, const QString &name);
    std::unique_ptr<ProgramFixture> m_fixture;
};

void TestCli::init()
{
    m_fixture = std::make_unique<ProgramFixture>();
    // The program keeps copies of reads in the user's data folder: here, the fixture's.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_fixture->path("data")));
    // The simulated radio needs no waits between bytes.
    qputenv("VELTRAX_WAIT_SCALE", "0");
}

QList<BackupStore::Entry> TestCli::backups() const
{
    return BackupStore(m_fixture->path("data/Veltrax/backups")).list();
}

void TestCli::cleanup()
{
    m_fixture.reset();
}

QString TestCli::saveSample(const QString &code, const QString &band, const QString &name)
{
    const QString path = m_fixture->path(name);
    if (!DataFile::save(path, sampleData(code, band)))
        qFatal("cannot save the sample");
    return path;
}

void TestCli::usageAndHelp()
{
    QCOMPARE(cli({}).status, 2);
    QCOMPARE(cli({"frobnicate"}).status, 2);
    for (const char *verb : {"ports", "read", "write", "dump", "export-csv", "import-csv", "report",
                             "simulate", "diff", "station"}) {
        const Result help = cli({verb, "--help"});
        QCOMPARE(help.status, 0);
        QVERIFY(help.out.contains("--help"));
    }
    QCOMPARE(cli({"dump"}).status, 2);
    const Result missing = cli({"dump", m_fixture->path("missing.dat")});
    QCOMPARE(missing.status, 1);
    QVERIFY(missing.out.isEmpty());
    QVERIFY(!missing.err.isEmpty());
    QCOMPARE(cli({"ports"}).status, 0);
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
    const QString source = saveSample(code, band, "source.dat");
    const QByteArray file = m_fixture->readFile("source.dat");
    SimulatedRadio radio(radioImageFromDataFile(file));
    SimulatedRadio::Behaviour b;
    b.identCode = code;
    radio.setBehaviour(b);
    QVERIFY(radio.start());
    const Result r =
        cli({"read", "--port", radio.devicePath(), "--output", m_fixture->path("read.dat")});
    QCOMPARE(r.status, 0);
    QVERIFY(r.err.contains("progress 22/22"));
    QCOMPARE(withoutDate(m_fixture->readFile("read.dat")).toHex(), withoutDate(file).toHex());
    // A copy is kept where the windows find it.
    const QList<BackupStore::Entry> copies = backups();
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
    const QString source = saveSample(code, band, "source.dat");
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
    const QString source = saveSample("5520", "450 - 470MHz", "source.dat");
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
    const QString source = saveSample("5520", "450 - 470MHz", "source.dat");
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
    QVERIFY(backups().isEmpty());
}

void TestCli::dumpEveryKindOfTone()
{
    const QString source = saveSample("5520", "450 - 470MHz", "source.dat");
    const Result r = cli({"dump", source});
    QCOMPARE(r.status, 0);
    const QJsonObject doc = QJsonDocument::fromJson(r.out.toUtf8()).object();
    QCOMPARE(doc["model"].toString(), QStringLiteral("5520"));
    QCOMPARE(doc["modelName"].toString(), QStringLiteral("Veltrax(UHF)"));
    QCOMPARE(doc["band"].toString(), QStringLiteral("450 - 470MHz"));
    QVERIFY(doc["saved"].toString().startsWith(QDate::currentDate().toString("yyyy-MM-dd")));
    const QJsonArray channels = doc["channels"].toArray();
    QCOMPARE(channels.size(), 16);
    const QJsonObject first = channels[0].toObject();
    QCOMPARE(first["rx"].toString(), QStringLiteral("462.56250"));
    QCOMPARE(first["decode"].toString(), QString());
    QCOMPARE(first["encode"].toString(), QStringLiteral("D023N"));
    QCOMPARE(first["power"].toInt(), 1);
    QCOMPARE(first["beatShift"].toInt(), 1);
    QCOMPARE(channels[1].toObject()["tx"].toString(), QString());
    QCOMPARE(channels[1].toObject()["decode"].toString(), QStringLiteral("67.0"));
    QCOMPARE(channels[2].toObject()["used"].toBool(), false);
    QCOMPARE(channels[4].toObject()["decode"].toString(), QStringLiteral("D754I"));
    QCOMPARE(channels[4].toObject()["encode"].toString(), QStringLiteral("254.1"));
    QCOMPARE(channels[15].toObject()["decode"].toString(), QStringLiteral("D023N"));
    QCOMPARE(doc["settings"].toObject()["TxTimeout"].toInt(), 10);
    QCOMPARE(doc["settings"].toObject().size(), 15);
    QCOMPARE(doc["messages"].toObject()["A"].toString(),
             QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ 12345"));
}

void TestCli::csvRoundTrip()
{
    const QString source = saveSample("5520", "400 - 470MHz", "source.dat");
    const Result exported = cli({"export-csv", source, "--output", m_fixture->path("list.csv")});
    QCOMPARE(exported.status, 0);
    const QString csv = QString::fromUtf8(m_fixture->readFile("list.csv"));
    QVERIFY(csv.startsWith("Channel No.,RX Frequency,TX Frequency,QT/DQT Dec,QT/DQT Enc,TX Power,"
                           "W/N,Scan Add,Beat Shift,Busy Lockout\r\n"));
    QVERIFY(csv.contains("1,462.56250,467.56250,None,D023N,High,Wide,Yes,No,Yes\r\n"));
    QCOMPARE(csv.count("\r\n"), 5);

    const Result imported = cli({"import-csv", m_fixture->path("list.csv"), "--output",
                                 m_fixture->path("back.dat"), "--base", source});
    QCOMPARE(imported.status, 0);
    QCOMPARE(withoutDate(m_fixture->readFile("back.dat")).toHex(),
             withoutDate(m_fixture->readFile("source.dat")).toHex());
}

void TestCli::csvWithBadRowsWritesNothing()
{
    m_fixture->writeFile("bad.csv",
                         "Channel No.,RX Frequency,TX Frequency,QT/DQT Dec,QT/DQT Enc,TX Power,W/N,"
                         "Scan Add,Beat Shift,Busy Lockout\r\n"
                         "1,462.56250,462.56250,None,None,High,Wide,No,No,No\r\n"
                         "2,700,462.5,None,None,High,Wide,No,No,No\r\n"
                         "3,462.5631,,67,D089N,Medium,Wide,No,No,No\r\n"
                         "1,462.50000,,None,None,Low,Narrow,Yes,Yes,Yes\r\n"
                         "17,462.50000,,None,None,Low,Narrow,Yes,Yes,Yes\r\n");
    const Result r =
        cli({"import-csv", m_fixture->path("bad.csv"), "--output", m_fixture->path("out.dat")});
    QCOMPARE(r.status, 1);
    QVERIFY(!QFile::exists(m_fixture->path("out.dat")));
    for (const char *expected :
         {"line 3, column 2", "line 4, column 2", "line 4, column 4", "line 4, column 5",
          "line 4, column 6", "line 5, column 1", "line 6, column 1"})
        QVERIFY2(r.err.contains(expected), expected);
    QVERIFY(!r.err.contains("line 2,"));
    QVERIFY(!r.err.contains("line 3, column 3"));
}

void TestCli::reportAsPdf()
{
    const QString source = saveSample("5520", "450 - 470MHz", "source.dat");
    // A language file without texts: the built-in ones.
    m_fixture->writeFile("Plain.Ini", "[Language]\n");
    const Result r = cli({"report", source, "--output", m_fixture->path("report.pdf"), "--language",
                          m_fixture->path("Plain.Ini")});
    QCOMPARE(r.status, 0);
    QVERIFY(r.err.isEmpty());
    QProcess text;
    text.start("pdftotext", {m_fixture->path("report.pdf"), "-"});
    QVERIFY(text.waitForFinished(20000));
    const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY(pdf.contains("Function Setting"));
    QVERIFY(pdf.contains(QString::fromUtf8("信道信息")));
    QVERIFY(pdf.contains("Channel No.16"));
    QVERIFY(pdf.contains("Veltrax(UHF)"));

    // US Letter unless A4 is asked for.
    auto pageSize = [this] {
        QProcess info;
        info.start("pdfinfo", {m_fixture->path("report.pdf")});
        info.waitForFinished(20000);
        return QString::fromUtf8(info.readAllStandardOutput());
    };
    QVERIFY(pageSize().contains("612 x 792"));
    QCOMPARE(
        cli({"report", source, "--output", m_fixture->path("report.pdf"), "--paper", "a4"}).status,
        0);
    QVERIFY(pageSize().contains("595 x 842"));
    QCOMPARE(
        cli({"report", source, "--output", m_fixture->path("x.pdf"), "--paper", "legal"}).status,
        2);
}

// A radio that stops answering part-way: status 4, and the radio told the
// session is over. The session's own tests go through every way a radio misbehaves.
void TestCli::radioFallsSilent()
{
    const QString source = saveSample("5520", "450 - 470MHz", "source.dat");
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
    const QString source = saveSample("5520", "450 - 470MHz", "source.dat");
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
    QTest::newRow("no progress for 2 s") << 0 << 4;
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
                  {"read", "--port", radio.devicePath(), "--output", output, "--timeout", "2"});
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

void TestCli::manyBadRowsAreCounted()
{
    QByteArray csv = "Channel No.,RX Frequency,TX Frequency,QT/DQT Dec,QT/DQT Enc,TX Power,W/N,"
                     "Scan Add,Beat Shift,Busy Lockout\r\n";
    for (int i = 0; i < 3000; ++i)
        csv += "1,700,,None,None,High,Wide,No,No,No\r\n";
    m_fixture->writeFile("bad.csv", csv);
    const Result r =
        cli({"import-csv", m_fixture->path("bad.csv"), "--output", m_fixture->path("out.dat")});
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err.count("bad.csv: line"), 50);
    QVERIFY(r.err.contains("and 5949 more problems"));
    QVERIFY(!QFile::exists(m_fixture->path("out.dat")));
}

void TestCli::corruptedFileIsNotWritten()
{
    // A valid header with random contents.
    QByteArray file = QByteArray::fromHex("5035353230450470") + QByteArray(8, '\0');
    QRandomGenerator random(7);
    while (file.size() < 992)
        file.append(char(random.bounded(256)));
    m_fixture->writeFile("random.dat", file);
    SimulatedRadio radio;
    QVERIFY(radio.start());
    const Result r =
        cli({"write", "--port", radio.devicePath(), "--input", m_fixture->path("random.dat")});
    QCOMPARE(r.status, 1);
    QVERIFY(r.err.contains("would not accept"));
    QVERIFY(r.err.contains("nothing was written"));
    QCOMPARE(radio.handshakes(), 0);
    QCOMPARE(radio.writeRequests(), 0);
    // Opening alone says once what the radio would not accept, and goes on.
    const Result dump = cli({"dump", m_fixture->path("random.dat")});
    QCOMPARE(dump.status, 0);
    QVERIFY(dump.err.contains("would not accept"));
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
    saveSample("5520", "450 - 470MHz", "held.dat");
    RadioData next = emptyData("5520");
    next.setChannel(3, Channel::withDefaults(frequencyOf("455.00000")));
    QVERIFY(DataFile::save(m_fixture->path("next.dat"), next));
    SimulatedRadio radio(radioImageFromDataFile(m_fixture->readFile("held.dat")));
    QVERIFY(radio.start());
    const Result r = cli({"write", "--port", radio.devicePath(), "--input",
                          m_fixture->path("next.dat"), "--backup", m_fixture->path("backup.dat")});
    QCOMPARE(r.status, 0);
    // Both sessions ran to their end: the read, then the write.
    QCOMPARE(r.err.count("progress 22/22"), 2);
    QCOMPARE(withoutDate(m_fixture->readFile("backup.dat")).toHex(),
             withoutDate(m_fixture->readFile("held.dat")).toHex());
    QCOMPARE(radio.image().toHex(),
             radioImageFromDataFile(m_fixture->readFile("next.dat")).toHex());
    QCOMPARE(backups().size(), 1);
}

void TestCli::writeWithBackupStopsWhenTheReadFails()
{
    saveSample("5520", "450 - 470MHz", "held.dat");
    const QString next = saveSample("5520", "400 - 470MHz", "next.dat");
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

void TestCli::lenientImport()
{
    // Chinese titles, semicolons, decimal commas and a tone written as a number.
    m_fixture->writeFile("sheet.csv", QString::fromUtf8("信道号;接收频率;亚音解码\r\n"
                                                        "2;451,0031;67\r\n4;452,5;023\r\n")
                                          .toUtf8());
    const QString out = m_fixture->path("out.dat");
    const Result strict = cli({"import-csv", m_fixture->path("sheet.csv"), "--output", out});
    QCOMPARE(strict.status, 1);
    const Result r =
        cli({"import-csv", m_fixture->path("sheet.csv"), "--output", out, "--lenient"});
    QCOMPARE(r.status, 0);
    QVERIFY2(r.err.contains(QString::fromUtf8("line 2: 接收频率: 451,0031 moved to the channel "
                                              "raster: 451.00000")),
             qPrintable(r.err));
    QVERIFY(r.err.contains(QString::fromUtf8("line 3: 亚音解码: \"023\" read as D023N")));
    const RadioData data = DataFile::load(out).data;
    QCOMPARE(data.channel(2).rx().toString(), QStringLiteral("451.00000"));
    QCOMPARE(data.channel(2).decodeTone().toString(), QStringLiteral("67.0"));
    QCOMPARE(data.channel(4).decodeTone().toString(), QStringLiteral("D023N"));

    // A wrong value still writes nothing; channels beyond 16 are only skipped.
    QFile::remove(out);
    m_fixture->writeFile("wrong.csv", "RX Frequency,QT/DQT Dec\n451,loud\n");
    const Result wrong =
        cli({"import-csv", m_fixture->path("wrong.csv"), "--output", out, "--lenient"});
    QCOMPARE(wrong.status, 1);
    QVERIFY(wrong.err.contains("\"loud\" is not a tone"));
    QVERIFY(!QFile::exists(out));
    m_fixture->writeFile("other.csv", "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq\n"
                                      "1,A,451.5,,0,Tone,100.0\n99,B,452,,0,,\n");
    const Result other =
        cli({"import-csv", m_fixture->path("other.csv"), "--output", out, "--lenient"});
    QCOMPARE(other.status, 0);
    QVERIFY(other.err.contains("line 3: Location: \"99\" is not a channel from 1 to 16"));
    QCOMPARE(DataFile::load(out).data.channel(1).encodeTone().toString(), QStringLiteral("100.0"));
}

void TestCli::exportInTheExchangeLayout()
{
    const QString source = saveSample("5520", "450 - 470MHz", "source.dat");
    const Result r = cli({"export-csv", source, "--layout", "exchange"});
    QCOMPARE(r.status, 0);
    QVERIFY(r.out.startsWith("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,"));
    QVERIFY2(r.out.contains("1,,462.562500,+,5.000000,Cross,"), qPrintable(r.out));
    // What the layout cannot carry is said; a re-import takes it from --base.
    QCOMPARE(r.err, QStringLiteral("veltrax-cli: warning: the exchange layout has no Beat Shift "
                                   "and no Busy Lockout; channels that had them set: 1, 2, 16\n"));
    m_fixture->writeFile("other.csv", r.bytes);
    const Result back = cli({"import-csv", m_fixture->path("other.csv"), "--lenient", "--base",
                             source, "--output", m_fixture->path("back.dat")});
    QCOMPARE(back.status, 0);
    QCOMPARE(DataFile::load(m_fixture->path("back.dat")).data.channels(),
             DataFile::load(source).data.channels());
    QCOMPARE(cli({"export-csv", source, "--layout", "columns"}).status, 2);
}

void TestCli::versionHelpAndUsageLines()
{
    QCOMPARE(cli({"--version"}).out, QStringLiteral("veltrax-cli 1.0.0\n"));
    const Result gui = run(QStringLiteral(VELTRAX_GUI), {"--version"});
    QCOMPARE(gui.status, 0);
    QCOMPARE(gui.out, QStringLiteral("veltrax 1.0.0\n"));
    QVERIFY(
        run(QStringLiteral(VELTRAX_GUI), {"--help"}).out.startsWith("Usage: veltrax [FILE.dat]"));
    QVERIFY(cli({"--help"}).out.contains("encode FILE.json --output FILE.dat"));
    for (const char *verb : {"ports", "read", "write", "dump", "encode", "export-csv", "import-csv",
                             "report", "simulate", "diff", "station"}) {
        for (const char *help : {"--help", "--help-all"}) {
            const Result r = cli({verb, help});
            QCOMPARE(r.status, 0);
            QVERIFY2(r.out.startsWith(QStringLiteral("Usage: veltrax-cli %1 [options]").arg(verb)),
                     qPrintable(r.out.section(u'\n', 0, 0)));
        }
    }
}

// "-" is standard input or output wherever a verb reads or writes a file.
void TestCli::standardStreamsForEveryFile()
{
    saveSample("5520", "450 - 470MHz", "source.dat");
    const QByteArray file = m_fixture->readFile("source.dat");

    const Result dumped = cli({"dump", "-"}, file);
    QCOMPARE(dumped.status, 0);
    QCOMPARE(dumped.out, cli({"dump", m_fixture->path("source.dat")}).out);

    const Result encoded = cli({"encode", "-", "--output", "-"}, dumped.bytes);
    QCOMPARE(encoded.status, 0);
    QCOMPARE(encoded.bytes.toHex(), file.toHex());

    const Result csv = cli({"export-csv", "-", "--output", "-"}, file);
    QCOMPARE(csv.status, 0);
    QVERIFY(csv.out.startsWith("Channel No.,RX Frequency"));
    const Result imported = cli(
        {"import-csv", "-", "--output", "-", "--base", m_fixture->path("source.dat")}, csv.bytes);
    QCOMPARE(imported.status, 0);
    QCOMPARE(withoutDate(imported.bytes).toHex(), withoutDate(file).toHex());

    const Result pdf = cli({"report", "-", "--output", "-"}, file);
    QCOMPARE(pdf.status, 0);
    QVERIFY(pdf.bytes.startsWith("%PDF-"));

    SimulatedRadio radio(radioImageFromDataFile(file));
    QVERIFY(radio.start());
    const Result read = cli({"read", "--port", radio.devicePath(), "--output", "-", "--quiet"});
    QCOMPARE(read.status, 0);
    QCOMPARE(withoutDate(read.bytes).toHex(), withoutDate(file).toHex());
    // --quiet: no progress, nothing at all on standard error.
    QCOMPARE(read.err, QString());

    RadioData next = emptyData("5520");
    next.setChannel(4, Channel::withDefaults(frequencyOf("455.50000")));
    QVERIFY(DataFile::save(m_fixture->path("next.dat"), next));
    const Result written = cli({"write", "--port", radio.devicePath(), "--input", "-"},
                               m_fixture->readFile("next.dat"));
    QCOMPARE(written.status, 0);
    QVERIFY(written.err.contains("progress"));
    QCOMPARE(radio.image().toHex(),
             radioImageFromDataFile(m_fixture->readFile("next.dat")).toHex());
}

void TestCli::encodeGivesBackWhatDumpRead_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("empty");
    QTest::newRow("UHF sample") << "5520" << false;
    QTest::newRow("VHF sample") << "5510" << false;
    QTest::newRow("empty UHF") << "5520" << true;
}

// encode(dump(x)) == x, byte for byte, date included; and bad JSON writes nothing.
void TestCli::encodeGivesBackWhatDumpRead()
{
    QFETCH(QString, code);
    QFETCH(bool, empty);
    const QString path = m_fixture->path("x.dat");
    QVERIFY(DataFile::save(path, empty ? emptyData(code) : sampleData(code)));
    const Result dumped = cli({"dump", path});
    QCOMPARE(dumped.status, 0);
    m_fixture->writeFile("x.json", dumped.bytes);
    const Result encoded =
        cli({"encode", m_fixture->path("x.json"), "--output", m_fixture->path("y.dat")});
    QCOMPARE(encoded.status, 0);
    QCOMPARE(m_fixture->readFile("y.dat").toHex(), m_fixture->readFile("x.dat").toHex());

    QByteArray broken = dumped.bytes;
    broken.replace("\"power\": 1", "\"power\": 7");
    broken.replace("\"power\": 0", "\"power\": 7");
    m_fixture->writeFile("bad.json", broken);
    const Result bad =
        cli({"encode", m_fixture->path("bad.json"), "--output", m_fixture->path("z.dat")});
    QCOMPARE(bad.status, empty ? 0 : 1);
    QCOMPARE(QFile::exists(m_fixture->path("z.dat")), empty);
}

// Without --port, read uses the port the windows saved, and says so.
void TestCli::portSavedByTheWindows()
{
    saveSample("5520", "450 - 470MHz", "source.dat");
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

// The bash completion offers each verb and exactly the options its --help lists.
void TestCli::completionKnowsEveryVerbAndOption()
{
    auto complete = [](const QString &words, int current) {
        const QString script =
            QStringLiteral("source '%1'; COMP_WORDS=(%2); COMP_CWORD=%3; _veltrax_cli; "
                           "printf '%s\\n' \"${COMPREPLY[@]}\"")
                .arg(QStringLiteral(VELTRAX_COMPLETION), words)
                .arg(current);
        QStringList offered = run(QStringLiteral("bash"), {QStringLiteral("-c"), script})
                                  .out.split(u'\n', Qt::SkipEmptyParts);
        offered.sort();
        return offered;
    };
    const QStringList verbs = complete(QStringLiteral("veltrax-cli ''"), 1);
    for (const QString &verb : verbs) {
        if (verb.startsWith(u'-'))
            continue;
        const Result help = cli({verb, QStringLiteral("--help")});
        QCOMPARE(help.status, 0);
        static const QRegularExpression option(QStringLiteral("^\\s+(?:-\\w, )?(--[a-z-]+)"),
                                               QRegularExpression::MultilineOption);
        QStringList listed;
        for (auto it = option.globalMatch(help.out); it.hasNext();)
            listed << it.next().captured(1);
        listed.sort();
        QCOMPARE(complete(QStringLiteral("veltrax-cli %1 --").arg(verb), 2), listed);
    }
    QCOMPARE(verbs.size(), 13);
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
    const QString dat = saveSample("5520", "450 - 470MHz", "source.dat");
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
        QVERIFY(backups().isEmpty());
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
    const QString dat = saveSample("5520", "450 - 470MHz", "source.dat");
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
    const QString plan = saveSample("5520", "450 - 470MHz", "plan.dat");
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
    args.replaceInStrings("{dat}", saveSample("5520", "450 - 470MHz", "source.dat"));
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
    const QString source = saveSample("5520", "450 - 470MHz", "source.dat");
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

// Each verb's help lists each of its arguments once, whole.
void TestCli::helpListsEachArgumentOnce()
{
    const std::pair<const char *, const char *> verbs[] = {
        {"dump", "FILE.dat"},       {"encode", "FILE.json"}, {"export-csv", "FILE.dat"},
        {"import-csv", "FILE.csv"}, {"report", "FILE.dat"},  {"simulate", nullptr},
        {"ports", nullptr},         {"read", nullptr},       {"write", nullptr}};
    for (const auto &[verb, argument] : verbs) {
        const QString help = cli({verb, "--help"}).out;
        const QString arguments = help.section(QStringLiteral("Arguments:\n"), 1);
        if (!argument) {
            QVERIFY2(!help.contains("Arguments:"), verb);
            continue;
        }
        const QStringList lines = arguments.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        static const QRegularExpression line(
            QStringLiteral("^  (\\S+)\\s+(\\S.*; - for standard input)$"));
        const QRegularExpressionMatch m = line.match(lines[0]);
        QVERIFY2(m.hasMatch(), qPrintable(lines[0]));
        QCOMPARE(m.captured(1), QLatin1String(argument));
        QCOMPARE(help.count(QLatin1String(argument)), 2); // the usage line and the list
    }
}

void TestCli::strayArgumentsAndUnknownNames()
{
    for (const QStringList &args :
         {QStringList{"ports", "extra"}, QStringList{"read", "--output", "x.dat", "extra"},
          QStringList{"simulate", "--model", "5520", "extra"}}) {
        const Result r = cli(args);
        QCOMPARE(r.status, 2);
        QCOMPARE(r.err, QStringLiteral("veltrax-cli: unexpected argument 'extra'; see "
                                       "'veltrax-cli %1 --help'\n")
                            .arg(args[0]));
    }
    const Result option = cli({"dump", "--frob", "x.dat"});
    QCOMPARE(option.status, 2);
    QCOMPARE(option.err, QStringLiteral("veltrax-cli: unknown option 'frob'; see 'veltrax-cli "
                                        "dump --help'\n"));
    const Result verb = cli({"frobnicate"});
    QCOMPARE(verb.status, 2);
    QCOMPARE(verb.err,
             QStringLiteral("veltrax-cli: unknown verb 'frobnicate'; the verbs are "
                            "ports, read, write, dump, encode, export-csv, import-csv, "
                            "report, simulate, diff, station (see 'veltrax-cli --help')\n"));
}

// --quiet is taken by every verb and drops only what is neither an error nor a warning.
void TestCli::quietKeepsErrorsAndWarnings()
{
    for (const char *verb : {"ports", "read", "write", "dump", "encode", "export-csv", "import-csv",
                             "report", "simulate"})
        QVERIFY2(cli({verb, "--help"}).out.contains("--quiet"), verb);
    // A list with a change (a snapped frequency) and a warning (outside the band).
    m_fixture->writeFile("list.csv", "RX Frequency\n451.0031\n420\n");
    const QStringList import{"import-csv",  m_fixture->path("list.csv"), "--lenient",
                             "--output",    m_fixture->path("out.dat"),  "--band",
                             "450 - 470MHz"};
    const Result loud = cli(import);
    QCOMPARE(loud.status, 0);
    QVERIFY(loud.err.contains("line 2: RX Frequency: 451.0031 moved to the channel raster"));
    QVERIFY(loud.err.contains("veltrax-cli: warning: " + m_fixture->path("list.csv") +
                              ": line 3: RX Frequency: 420.00000 MHz is outside the band"));
    const Result quiet = cli(QStringList(import) << "--quiet");
    QCOMPARE(quiet.status, 0);
    QVERIFY(!quiet.err.contains("channel raster"));
    QVERIFY(quiet.err.contains("warning: "));
    // Errors never call themselves warnings.
    m_fixture->writeFile("bad.csv", "RX Frequency\n700\n");
    const Result bad = cli({"import-csv", m_fixture->path("bad.csv"), "--lenient", "--model",
                            "5520", "--output", m_fixture->path("bad.dat"), "--quiet"});
    QCOMPARE(bad.status, 1);
    QVERIFY(!bad.err.contains("warning"));
    QVERIFY(bad.err.contains("1 row holds values the radio cannot store"));
    // The strict reader warns of the band as well and still writes.
    m_fixture->writeFile("strict.csv",
                         "Channel No.,RX Frequency,TX Frequency,QT/DQT Dec,QT/DQT Enc,TX Power,"
                         "W/N,Scan Add,Beat Shift,Busy Lockout\n"
                         "1,420.00000,420.00000,None,None,High,Wide,No,No,No\n");
    const Result strict = cli({"import-csv", m_fixture->path("strict.csv"), "--band",
                               "450 - 470MHz", "--output", m_fixture->path("strict.dat")});
    QCOMPARE(strict.status, 0);
    QVERIFY2(strict.err.contains("warning: ") && strict.err.contains("outside the band"),
             qPrintable(strict.err));
}

// Lists of the other programmers as they are written: from Location 0, with
// only Location, Name and Frequency, with names the radio cannot keep.
void TestCli::otherProgrammersListsAsTheyCome()
{
    m_fixture->writeFile("list.csv", "Location,Name,Frequency\n0,Gate,462.5625\n1,Yard,462.5875\n"
                                     "15,Roof,462.6125\n");
    const Result r = cli({"import-csv", m_fixture->path("list.csv"), "--lenient", "--output",
                          m_fixture->path("out.dat")});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.err.count("Locations start at 0"), 1);
    QCOMPARE(r.err.count("not kept: 3"), 1);
    const RadioData data = DataFile::load(m_fixture->path("out.dat")).data;
    QCOMPARE(data.channel(1).rx().toString(), QStringLiteral("462.56250"));
    QCOMPARE(data.channel(1).tx().toString(), QStringLiteral("462.56250"));
    QCOMPARE(data.channel(2).rx().toString(), QStringLiteral("462.58750"));
    QCOMPARE(data.channel(16).rx().toString(), QStringLiteral("462.61250"));

    // A short row under a full header names each default it took.
    m_fixture->writeFile("short.csv", "Channel No.,RX Frequency,TX Frequency,QT/DQT Dec,QT/DQT "
                                      "Enc,TX Power,W/N,Scan Add,Beat Shift,Busy Lockout\n"
                                      "1,462.56250\n");
    const Result shortRow = cli({"import-csv", m_fixture->path("short.csv"), "--lenient",
                                 "--output", m_fixture->path("short.dat")});
    QCOMPARE(shortRow.status, 0);
    QVERIFY(shortRow.err.contains("line 2: TX Frequency: not given; 462.56250 taken"));
    QVERIFY(shortRow.err.contains("line 2: TX Power: not given; High taken"));
    QCOMPARE(shortRow.err.count("not given"), 8);
}

void TestCli::listFrequenciesChooseTheModel_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("model");
    QTest::newRow("VHF only") << QByteArray("Location,Frequency\n1,146.52\n2,151.625\n")
                              << QStringList() << 0
                              << "the frequencies fit only Veltrax(VHF): read for Veltrax(VHF), "
                                 "band 136 - 174MHz"
                              << "5510";
    QTest::newRow("UHF only") << QByteArray("Location,Frequency\n1,462.5625\n") << QStringList()
                              << 0 << ""
                              << "5520";
    QTest::newRow("no one model")
        << QByteArray("Location,Frequency\n1,146.52\n2,462.5625\n") << QStringList() << 1
        << "the frequencies fit no one model; read for Veltrax(UHF), the model assumed; give the "
           "model with --model 5520 or --model 5510"
        << "";
    QTest::newRow("both models") << QByteArray("Location,Frequency\n1,300\n") << QStringList() << 1
                                 << "the frequencies fit Veltrax(UHF) and Veltrax(VHF) alike"
                                 << "";
    QTest::newRow("--model rules")
        << QByteArray("Location,Frequency\n1,300\n") << QStringList{"--model", "5510"} << 0 << ""
        << "5510";
}

// A list that names no model is read for the model whose range holds every frequency.
void TestCli::listFrequenciesChooseTheModel()
{
    QFETCH(QByteArray, list);
    QFETCH(QStringList, extra);
    QFETCH(int, status);
    QFETCH(QString, said);
    QFETCH(QString, model);
    m_fixture->writeFile("list.csv", list);
    for (bool lenient : {true, false}) {
        // The strict reader takes only the grid's columns: the same list in them.
        if (!lenient) {
            QByteArray grid = "Channel No.,RX Frequency,TX Frequency,QT/DQT Dec,QT/DQT Enc,TX "
                              "Power,W/N,Scan Add,Beat Shift,Busy Lockout\n";
            for (const QByteArray &row : list.split('\n').mid(1)) {
                const QList<QByteArray> cells = row.split(',');
                if (cells.size() < 2)
                    continue;
                const QByteArray mhz = QByteArray::number(cells[1].toDouble(), 'f', 5);
                grid += cells[0] + ',' + mhz + ',' + mhz + ",None,None,High,Wide,No,No,No\n";
            }
            m_fixture->writeFile("list.csv", grid);
        }
        QStringList args{"import-csv", m_fixture->path("list.csv"), "--output",
                         m_fixture->path("out.dat")};
        if (lenient)
            args << "--lenient";
        QFile::remove(m_fixture->path("out.dat"));
        const Result r = cli(args + extra);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
        if (status == 0)
            QCOMPARE(DataFile::load(m_fixture->path("out.dat")).data.model().code(), model);
        else
            QVERIFY(!QFile::exists(m_fixture->path("out.dat")));
    }
}

// With no SysInfo.Ini, report writes the desktop's language: Chinese for zh*, else English.
void TestCli::firstRunSpeaksTheDesktopsLanguage()
{
    const QString source = saveSample("5520", "450 - 470MHz", "source.dat");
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
