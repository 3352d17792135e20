/*
 * Runs the verbs of veltrax-cli against simulated radios and checks the exit status, what standard
 * error says, the files left behind and the radio's memory. Tests that need no separate process go
 * through here(), on in-memory cables that port() plugs and names; the others start the shipped
 * program, as a rule on a radio's pseudo-terminal. A sample file is turned into a radio image to
 * fill a radio before a read, or to compare with its memory after a write. The statuses met here
 * are 1 for a file or kept image that cannot be used, 2 and 3 for a port, 4 for a radio that fails
 * to answer properly, 5 for a model and 6 for a failed verify.
 */
#include "cli/CliRunner.h"
#include "support/CliFixture.h"
#include "support/LinkFixture.h"

#include "core/image/DataFile.h"
#include "core/records/BackupStore.h"
#include "core/values/RadioModel.h"
#include "sim/SimulatedRadio.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSerialPort>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Qt Test runs the private slots as tests, in the order they are declared. A slot ending in _data
// fills the table of rows for the test of the same name, which then runs once for each row.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readBothModels_data();
    void readBothModels();
    void plainLinesOnATerminal_data();
    void plainLinesOnATerminal();
    void writeBothModels_data();
    void writeBothModels();
    void shippedProgramWritesARadioOnItsCable();
    void otherModelNeedsForce();
    void bandOfTheRadioReadLast();
    void restoreFromTheInventory();
    void verifyFindsDifference();
    void radioFailures();
    void radioFallsSilent();
    void emptyLanguageTexts();
    void silenceAndSignalsEndTheSession_data();
    void silenceAndSignalsEndTheSession();
    void unwritableOutputFoundFirst();
    void specialFilesRefusedAtOnce();
    void busyPortNamed();
    void portsThatAreNoCable();

    void writeWithBackupReadsFirst();
    void writeWithBackupStopsWhenTheReadFails();

private:
    // The radio's cable, in memory: plugged the first time it is asked for.
    QString port(SimulatedRadio &radio);
    // The command line in this process, on the radios in memory.
    Result here(const QStringList &args) { return cliHere(args, *m_links); }

    // The folder the test's files, settings and kept copies live in, which lets one command find
    // what an earlier one in the same test left.
    std::unique_ptr<CliFixture> m_fixture;
    std::unique_ptr<MemoryLinks> m_links;
    // The cable name of each radio plugged so far, by the radio's address. The radios themselves
    // belong to the test functions.
    QHash<SimulatedRadio *, QString> m_ports;
};

void TestCli::init()
{
    // Qt Test calls this before each row as well as each test, so no row sees the files, kept
    // copies or cables of the one before.
    m_fixture = std::make_unique<CliFixture>();
    m_links = std::make_unique<MemoryLinks>();
}

void TestCli::cleanup()
{
    m_links.reset();
    // Radios are locals of the tests, and a later one may get the address of an earlier one: a
    // name kept here would then pass for its own and it would not be plugged.
    m_ports.clear();
    m_fixture.reset();
}

QString TestCli::port(SimulatedRadio &radio)
{
    // A radio asked for again keeps its cable, so several commands in one test reach the same
    // radio. The count of names makes the next one: ttyMEM0 for the first radio, ttyMEM1 for the
    // second.
    if (!m_ports.contains(&radio)) {
        const QString name = QStringLiteral("ttyMEM%1").arg(m_ports.size());
        m_links->plug(name, &radio);
        m_ports.insert(&radio, name);
    }
    return m_ports.value(&radio);
}

void TestCli::readBothModels_data()
{
    // The columns must exist before the first row, with the names and types QFETCH asks for.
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
    // The file is the start and the yardstick: its image fills the radio, the read makes a new
    // file from that memory, and the two files must agree.
    const QString source = m_fixture->saveSample(code, band, "source.dat");
    const QByteArray file = m_fixture->readFile("source.dat");
    SimulatedRadio radio(radioImageFromDataFile(file));
    SimulatedRadio::Behaviour b;
    // The reported code has to match the model in the image: a radio reporting 5510 cannot stand
    // in for one holding a 5520 file.
    b.identCode = code;
    radio.setBehaviour(b);
    const Result r = here({"read", "--port", port(radio), "--output", m_fixture->path("read.dat")});
    QCOMPARE(r.status, 0);
    // Every block the read moves is counted: block 0, 16 channels, 4 messages, 3 settings.
    QVERIFY(r.err.contains("progress 24/24"));
    // Off a terminal, plain lines at each quarter, and no cursor-control codes.
    QCOMPARE(r.err.count(QStringLiteral("progress ")), 4);
    QVERIFY(!r.err.contains(u'\r') && !r.err.contains(u'\x1b'));
    // The read saves at a time of its own, so the six date bytes at offset 8 are zeroed in both
    // files first. Hex keeps a mismatch readable in the test's output.
    QCOMPARE(withoutDate(m_fixture->readFile("read.dat")).toHex(), withoutDate(file).toHex());
    // A copy is kept where the windows find it.
    const QList<BackupStore::Entry> copies = m_fixture->backups();
    QCOMPARE(copies.size(), 1);
    QCOMPARE(copies[0].modelCode, code);
    // The kept copy is compared as loaded data, with the file the radio was filled from and not
    // with the read's output.
    QCOMPARE(DataFile::load(copies[0].path).data, DataFile::load(source).data);
}

void TestCli::writeBothModels_data()
{
    // Writing is tried on the same two models and bands as reading.
    readBothModels_data();
}

void TestCli::writeBothModels()
{
    QFETCH(QString, code);
    QFETCH(QString, band);
    const QString source = m_fixture->saveSample(code, band, "source.dat");
    // This radio starts with 992 bytes of 0xFF, so a block the write left out would show in the
    // comparison of the whole image below.
    SimulatedRadio radio;
    SimulatedRadio::Behaviour b;
    b.identCode = code;
    radio.setBehaviour(b);
    const Result r = here({"write", "--port", port(radio), "--input", source, "--verify"});
    QCOMPARE(r.status, 0);
    // 16 channels, 4 messages and 3 settings make 23: the 24 blocks of a read without block 0.
    QVERIFY(r.err.contains("verified 23 blocks"));
    const QByteArray expected = radioImageFromDataFile(m_fixture->readFile("source.dat"));
    QCOMPARE(radio.image().toHex(), expected.toHex());
}

// The program as it is shipped, on a pseudo-terminal with the radio on its
// other end, at the radio's own pace: what the tests in memory stand for.
void TestCli::shippedProgramWritesARadioOnItsCable()
{
    const QString source = m_fixture->saveSample("5510", "136 - 174MHz", "source.dat");
    SimulatedRadio radio;
    SimulatedRadio::Behaviour b;
    b.identCode = "5510";
    radio.setBehaviour(b);
    // A separate process cannot reach a radio in this one's memory, so the radio must be serving
    // its pseudo-terminal before the program opens it.
    QVERIFY(radio.start());
    const Result r = cli({"write", "--port", radio.devicePath(), "--input", source});
    QCOMPARE(r.status, 0);
    QVERIFY2(r.err.contains("progress 24/24"), qPrintable(r.err));
    QCOMPARE(radio.image().toHex(),
             radioImageFromDataFile(m_fixture->readFile("source.dat")).toHex());
    // The radio's own thread counts the end command, perhaps a moment after the program has
    // exited, so the count is waited for.
    QTRY_COMPARE(radio.endCommands(), 1);
}

// new --plan takes the band of the radio read last when the plan fits it;
// write warns, naming both bands, when the radio is built for another.
void TestCli::bandOfTheRadioReadLast()
{
    // This read is what makes 440 - 480MHz the band of the radio read last; the new command below
    // is not told of any radio.
    SimulatedRadio built440(imageOf(sampleData("5520", "440 - 480MHz")));
    QCOMPARE(here({"read", "--port", port(built440), "--output", m_fixture->path("r.dat")}).status,
             0);
    const QString plan = m_fixture->path("pmr.dat");
    const Result made = here({"new", "--plan", "pmr446", "--output", plan});
    QCOMPARE(made.status, 0);
    QVERIFY2(made.err.contains("pmr446: in the band of the radio read last, 440 - 480MHz"),
             qPrintable(made.err));

    // The same model built for another band. Unlike another model, which needs --force, this
    // brings a warning and status 0.
    SimulatedRadio built450(imageOf(sampleData("5520", "450 - 470MHz")));
    const Result written = here({"write", "--port", port(built450), "--input", plan});
    QCOMPARE(written.status, 0);
    QVERIFY2(written.err.contains("warning: the radio is built for 450 - 470MHz; this file is for "
                                  "440 - 480MHz: it is written anyway"),
             qPrintable(written.err));
    // The expected image comes from the plan's own file, which shows that the radio's band changed
    // nothing in what was written.
    QCOMPARE(built450.image().toHex(), imageOf(DataFile::load(plan).data).toHex());
}

// A radio written twice is put back the way it was before the second
// write, verified; a time before anything was kept is refused.
void TestCli::restoreFromTheInventory()
{
    // The text in message B is the name the radios verb finds this radio by. It is set before the
    // copy is made, so both plans belong to one radio and differ in channel 3 alone.
    RadioData first = sampleData("5520", "450 - 470MHz");
    EmbeddedMessages messages = first.messages();
    messages.setMessageB(QStringLiteral("UNIT 117"));
    first.setMessages(messages);
    RadioData second = first;
    second.setChannel(3, Channel::withDefaults(frequencyOf("455.12500")));
    QVERIFY(DataFile::save(m_fixture->path("first.dat"), first));
    QVERIFY(DataFile::save(m_fixture->path("second.dat"), second));
    SimulatedRadio radio;
    // The order makes the history: the first plan is written before the second, so the state
    // before the last write is the first plan.
    for (const char *file : {"first.dat", "second.dat"})
        QCOMPARE(here({"write", "--port", port(radio), "--input", m_fixture->path(file)}).status,
                 0);
    QCOMPARE(radio.image().toHex(), imageOf(second).toHex());

    // The time lies before both writes, so there is no image to go back to. The comparison after
    // it shows that the refusal left the second plan in the radio.
    const Result early =
        here({"radios", "restore", "UNIT 117", "--port", port(radio), "--at", "2001-01-01T00:00"});
    QCOMPARE(early.status, 1);
    QVERIFY2(early.err.contains("no image of radio UNIT 117 was kept before 2001-01-01T00:00"),
             qPrintable(early.err));
    QCOMPARE(radio.image().toHex(), imageOf(second).toHex());

    // Without --at, the restore goes back to the image from before the latest write.
    const Result restored =
        here({"radios", "restore", "UNIT 117", "--port", port(radio), "--verify"});
    QCOMPARE(restored.status, 0);
    QVERIFY2(restored.err.contains("restored and verified"), qPrintable(restored.err));
    QCOMPARE(radio.image().toHex(), imageOf(first).toHex());
    // The restore is history too.
    QCOMPARE(here({"radios", "show", "UNIT 117"}).out.count(u'\n'), 3);
    // A name that was not given to any radio here is refused with the same status as a time that
    // is too early.
    QCOMPARE(here({"radios", "restore", "UNIT 404", "--port", port(radio)}).status, 1);
}

void TestCli::otherModelNeedsForce()
{
    const QString source = m_fixture->saveSample("5520", "450 - 470MHz", "source.dat");
    SimulatedRadio radio;
    SimulatedRadio::Behaviour b;
    // The file is for a 5520 and the radio says it is a 5510.
    b.identCode = "5510";
    radio.setBehaviour(b);
    const Result refused = here({"write", "--port", port(radio), "--input", source});
    QCOMPARE(refused.status, 5);
    QVERIFY(refused.err.contains("--force"));
    // The refusal must come before the first write request, or the radio would be left with part
    // of another model's file.
    QCOMPARE(radio.writeRequests(), 0);
    const Result forced = here({"write", "--port", port(radio), "--input", source, "--force"});
    QCOMPARE(forced.status, 0);
    // The model's digits stand backwards in the image: 0255 is 5520, the file's model. A radio
    // keeping its own would have 0155 here, so the forced write replaces the identity too.
    QCOMPARE(radio.image().mid(0x3D3, 5), QByteArray("0255P"));

    // A code that is neither of the two models stops a read as well, with the same status and
    // before an output file appears.
    b.identCode = "ABCD";
    radio.setBehaviour(b);
    QCOMPARE(here({"read", "--port", port(radio), "--output", m_fixture->path("x.dat")}).status, 5);
    QVERIFY(!QFile::exists(m_fixture->path("x.dat")));
}

void TestCli::verifyFindsDifference()
{
    const QString source = m_fixture->saveSample("5520", "450 - 470MHz", "source.dat");
    SimulatedRadio radio;
    SimulatedRadio::Behaviour b;
    // Writes to this block are ignored, so it keeps its 0xFF bytes while the others take the
    // file's.
    b.stuckBlock = 0x380;
    radio.setBehaviour(b);
    const Result r = here({"write", "--port", port(radio), "--input", source, "--verify"});
    QCOMPARE(r.status, 6);
    QVERIFY(r.err.contains("block 0x0380 differs"));
    // One difference and no more: the other blocks must still verify, and the stuck one must be
    // reported once.
    QCOMPARE(r.err.count("differs"), 1);
}

void TestCli::radioFailures()
{
    // No cable of this name was plugged, so the command fails at the port and needs no radio.
    const Result noPort =
        here({"read", "--port", "/dev/does-not-exist", "--output", m_fixture->path("x.dat")});
    QCOMPARE(noPort.status, 3);
    QVERIFY(noPort.err.contains("port /dev/does-not-exist does not exist"));

    SimulatedRadio radio;
    SimulatedRadio::Behaviour b;
    // A whole read moves 24 blocks, so ten answered requests leave it unfinished.
    b.answerRequests = 10;
    radio.setBehaviour(b);
    const Result silent =
        here({"read", "--port", port(radio), "--output", m_fixture->path("x.dat")});
    QCOMPARE(silent.status, 4);
    QVERIFY(!QFile::exists(m_fixture->path("x.dat")));
    // A partial read must not become a kept copy either, since a later restore could take it for
    // the radio's full memory.
    QVERIFY(m_fixture->backups().isEmpty());
}

// A radio that stops answering part-way: status 4, and the radio told the
// session is over. The session's own tests go through every way a radio misbehaves.
void TestCli::radioFallsSilent()
{
    const QString source = m_fixture->saveSample("5520", "450 - 470MHz", "source.dat");
    SimulatedRadio radio;
    SimulatedRadio::Behaviour b;
    // The silence comes after the session is under way, so the message has to say both that the
    // radio stopped answering and that its memory may now hold a mix of old and new blocks.
    b.answerRequests = 10;
    radio.setBehaviour(b);
    const Result r = here({"write", "--port", port(radio), "--input", source});
    QCOMPARE(r.status, 4);
    QVERIFY2(r.err.contains("no answer from the radio"), qPrintable(r.err));
    QVERIFY(r.err.contains("only partly programmed"));
    // The radio ignores requests by now but still counts the end command. At least one is asked
    // for, as the number sent is not the point here.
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
    const Result write =
        here({"write", "--port", port(radio), "--input", source, "--language", language});
    // ComError is blank in this language file, yet the failure must keep its status and still put
    // some text on standard error.
    QCOMPARE(write.status, 4);
    QVERIFY(!write.err.trimmed().isEmpty());

    // A fresh behaviour drops the limit of ten requests, leaving the wrong handshake byte, 0x15 in
    // place of 0x06, as the one cause of failure.
    b = SimulatedRadio::Behaviour{};
    b.handshakeReply = 0x15;
    radio.setBehaviour(b);
    const Result read = here({"read", "--port", port(radio), "--output", m_fixture->path("x.dat"),
                              "--language", language});
    QCOMPARE(read.status, 4);
    QVERIFY(!read.err.trimmed().isEmpty());
    QVERIFY(!QFile::exists(m_fixture->path("x.dat")));

    // The same radio now behaves well. With ReadOk blank, the read must still end with status 0
    // and leave its file: an empty success text is not a failure.
    radio.setBehaviour(SimulatedRadio::Behaviour{});
    QCOMPARE(here({"read", "--port", port(radio), "--output", m_fixture->path("x.dat"),
                   "--language", language})
                 .status,
             0);
    QVERIFY(QFile::exists(m_fixture->path("x.dat")));
}

void TestCli::silenceAndSignalsEndTheSession_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("status");
    // Signal 0 means that none is sent: the program's own limit, set by --timeout 1, ends this
    // row.
    QTest::newRow("no progress for 1 s") << 0 << 4;
    // A shell reports a program ended by a signal as 128 plus its number, and the program exits
    // with the same values: 128 + 2 = 130 for SIGINT, 128 + 15 = 143 for SIGTERM.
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
    // A process of its own is needed: a signal sent to a command run with here() would hit the
    // test program itself.
    process.start(QStringLiteral(VELTRAX_CLI),
                  {"read", "--port", radio.devicePath(), "--output", output, "--timeout", "1"});
    QVERIFY(process.waitForStarted());
    // A signal sent any earlier could arrive before the session has begun, and there would be no
    // session to end. One answered read request shows that it is under way.
    QTRY_VERIFY_WITH_TIMEOUT(radio.readRequests() >= 1, 10000);
    if (signal != 0)
        ::kill(pid_t(process.processId()), signal);
    QVERIFY(waitUntil([&] { return process.state() == QProcess::NotRunning; }, 30000));
    // A normal exit shows that the program handled the signal and left by itself; being killed by
    // the signal would count as a crash here.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), status);
    // The radio must be told that the session is over even when the user or the timeout cuts it
    // short.
    QTRY_COMPARE(radio.endCommands(), 1);
    QVERIFY(!QFile::exists(output));
}

void TestCli::unwritableOutputFoundFirst()
{
    SimulatedRadio radio;
    const Result r =
        here({"read", "--port", port(radio), "--output", m_fixture->path("no-such-folder/x.dat")});
    QCOMPARE(r.status, 1);
    QVERIFY(r.err.contains("cannot be written"));
    // With no handshake seen, the output path was checked before the radio was spoken to, so no
    // one waits through a read that cannot be saved.
    QCOMPARE(radio.handshakes(), 0);
}

void TestCli::specialFilesRefusedAtOnce()
{
    const QString fifo = m_fixture->path("fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A pipe opened for reading would block the program: each is refused before it is opened.
    for (const QStringList &args :
         {QStringList{"dump", fifo}, QStringList{"export-csv", fifo},
          QStringList{"import-csv", fifo, "--output", m_fixture->path("x.dat")},
          QStringList{"write", "--port", "/dev/null", "--input", fifo}}) {
        // Run as a process, a program that did block would fail this test once run() has waited
        // its 60 seconds, where here() would block the test along with it.
        const Result r = cli(args);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("regular file"), qPrintable(r.err));
    }
}

void TestCli::busyPortNamed()
{
    SimulatedRadio radio;
    QVERIFY(radio.start());
    // The holder stays open until the test returns, so the port is busy for the whole run of the
    // program below.
    QSerialPort holder(radio.devicePath());
    QVERIFY(holder.open(QIODevice::ReadWrite));
    const Result r =
        cli({"read", "--port", radio.devicePath(), "--output", m_fixture->path("x.dat")});
    QCOMPARE(r.status, 3);
    QVERIFY2(r.err.contains("in use by another program"), qPrintable(r.err));
    // dialout is the group that may use serial ports on many Linux systems. Advice about it would
    // mislead here, as the port is in use and not forbidden.
    QVERIFY(!r.err.contains("dialout"));
    // The program that holds it is named: this test.
    const QString holderName = QStringLiteral("another program has it open (tst_cli, pid %1)")
                                   .arg(QCoreApplication::applicationPid());
    QVERIFY2(r.err.contains(holderName), qPrintable(r.err));
}

// What can never be a radio's cable is refused at once; a relative path is
// the file it names in the working folder.
void TestCli::portsThatAreNoCable()
{
    const QString plan = m_fixture->saveSample("5520", "450 - 470MHz", "p.dat");
    // The two devices can be opened but have no radio behind them, and the plan is an ordinary
    // file.
    for (const QString &port : {QStringLiteral("/dev/ptmx"), QStringLiteral("/dev/tty"), plan}) {
        const Result r = cli({"station", "--port", port, "--input", plan, "--count", "1"});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains("--port " + port), qPrintable(r.err));
        // The same port gives status 3 with read, where station refuses it as a wrong argument
        // with status 2.
        const Result read = cli({"read", "--port", port, "--output", m_fixture->path("x.dat")});
        QCOMPARE(read.status, 3);
    }
    SimulatedRadio radio;
    QVERIFY(radio.start());
    // The link stands in the fixture's folder and leads to the radio's real device, so the read
    // has to follow it to succeed.
    QVERIFY(QFile::link(radio.devicePath(), m_fixture->path("cable")));
    // The working folder is set for the child process alone, which makes ./cable mean the link
    // there and leaves the test's own folder as it was.
    const Result r =
        cli({"read", "--port", "./cable", "--output", m_fixture->path("x.dat")}, {},
            [&](QProcess &process) { process.setWorkingDirectory(m_fixture->path(".")); });
    QCOMPARE(r.status, 0);
}

// The radio is read into the backup file, then written: two sessions, the
// second waiting out the first's end.
void TestCli::writeWithBackupReadsFirst()
{
    // The radio holds this plan and gets another, so the backup and the final memory cannot be
    // mistaken for each other: the backup must match held.dat and the memory next.dat.
    m_fixture->saveSample("5520", "450 - 470MHz", "held.dat");
    RadioData next = emptyData("5520");
    next.setChannel(3, Channel::withDefaults(frequencyOf("455.00000")));
    QVERIFY(DataFile::save(m_fixture->path("next.dat"), next));
    SimulatedRadio radio(radioImageFromDataFile(m_fixture->readFile("held.dat")));
    const Result r = here({"write", "--port", port(radio), "--input", m_fixture->path("next.dat"),
                           "--backup", m_fixture->path("backup.dat")});
    QCOMPARE(r.status, 0);
    // Both sessions ran to their end: the read, then the write.
    QCOMPARE(r.err.count("progress 24/24"), 2);
    QCOMPARE(withoutDate(m_fixture->readFile("backup.dat")).toHex(),
             withoutDate(m_fixture->readFile("held.dat")).toHex());
    QCOMPARE(radio.image().toHex(),
             radioImageFromDataFile(m_fixture->readFile("next.dat")).toHex());
    // Two sessions ran, but one copy is kept from them.
    QCOMPARE(m_fixture->backups().size(), 1);
}

void TestCli::writeWithBackupStopsWhenTheReadFails()
{
    m_fixture->saveSample("5520", "450 - 470MHz", "held.dat");
    // This plan has another band than the one the radio holds, so even a partial write could show
    // in the image compared at the end.
    const QString next = m_fixture->saveSample("5520", "400 - 470MHz", "next.dat");
    const QByteArray image = radioImageFromDataFile(m_fixture->readFile("held.dat"));
    SimulatedRadio radio(image);
    SimulatedRadio::Behaviour b;
    // Ten requests end within the 24 blocks of the backup's read, so the failure comes before the
    // write has its turn.
    b.answerRequests = 10;
    radio.setBehaviour(b);
    const Result r = here({"write", "--port", port(radio), "--input", next, "--backup",
                           m_fixture->path("backup.dat")});
    QCOMPARE(r.status, 4);
    QVERIFY(r.err.contains("nothing was written"));
    QVERIFY(!QFile::exists(m_fixture->path("backup.dat")));
    // An unchanged memory is the rule that matters: without a complete backup, nothing may be
    // overwritten.
    QCOMPARE(radio.image().toHex(), image.toHex());
}

// This makes main(), which runs the slots of TestCli. As the class is declared in a source file
// and not a header, its generated meta-object code has to be included at the end.
QTEST_MAIN(TestCli)
void TestCli::plainLinesOnATerminal_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("noColor");
    QTest::addColumn<bool>("plainOption");
    QTest::addColumn<bool>("drawn"); // the bar redrawn in place

    // An empty noColor stands for a variable that is not set. Each later row changes one thing
    // from this one, so it shows that this one thing is enough to turn the drawing off.
    QTest::newRow("a terminal") << "xterm"
                                << "" << false << true;
    QTest::newRow("TERM=dumb") << "dumb"
                               << "" << false << false;
    QTest::newRow("NO_COLOR") << "xterm"
                              << "1" << false << false;
    QTest::newRow("--plain") << "xterm"
                             << "" << true << false;
}

// Standard error on a terminal: the bar is drawn in place, unless the
// terminal cannot move its cursor (a braille console, Emacs) or plain
// lines are asked for; then one line at each quarter, no control codes.
void TestCli::plainLinesOnATerminal()
{
    QFETCH(QString, term);
    QFETCH(QString, noColor);
    QFETCH(bool, plainOption);
    QFETCH(bool, drawn);
    const QString source = m_fixture->saveSample("5520", "450 - 470MHz", "source.dat");
    SimulatedRadio radio(radioImageFromDataFile(m_fixture->readFile("source.dat")));
    // The test keeps the master end, to read what a user would see, and the command gets the other
    // end. O_NOCTTY keeps either from becoming the test's controlling terminal.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    // The other end can be opened once access to it is granted and it is unlocked, so both calls
    // come before the open below.
    QVERIFY(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0);
    const int terminal = ::open(ptsname(master), O_RDWR | O_NOCTTY);
    QVERIFY(terminal >= 0);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    // The command runs in this process and sees the test's own environment, so the old values are
    // saved here and put back after the run for the tests that follow.
    const QByteArray savedTerm = qgetenv("TERM");
    const QByteArray savedNoColor = qgetenv("NO_COLOR");
    qputenv("TERM", term.toUtf8());
    if (noColor.isEmpty())
        qunsetenv("NO_COLOR");
    else
        qputenv("NO_COLOR", noColor.toUtf8());
    QStringList args{"read", "--port", port(radio), "--output", m_fixture->path("r.dat")};
    if (plainOption)
        args << "--plain";
    // Standard error goes to the terminal while standard output stays captured, with no input and
    // the usual program folder. What the command reports therefore arrives at the master end and
    // not in r.err.
    const Result r = cliHere(args, *m_links, InProcess{{}, -1, terminal, {}});
    qputenv("TERM", savedTerm);
    // A null value means that the variable was not set before, and it is removed again; a set but
    // empty one is not null and is put back.
    if (savedNoColor.isNull())
        qunsetenv("NO_COLOR");
    else
        qputenv("NO_COLOR", savedNoColor);
    ::close(terminal);
    QByteArray shown;
    char buffer[4096];
    ssize_t n;
    // The output has waited in the terminal's buffer until now. The master does not block, so the
    // loop ends when nothing is left to read.
    while ((n = ::read(master, buffer, sizeof buffer)) > 0)
        shown.append(buffer, n);
    ::close(master);
    QCOMPARE(r.status, 0);
    QVERIFY2(shown.contains("24/24"), shown.constData());
    // A carriage return alone proves nothing, since a terminal by default turns each line end into
    // a carriage return and a line feed. The bar's own text has to be there too.
    QCOMPARE(shown.contains('\r') && shown.contains("[####"), drawn);
    if (!drawn) {
        QCOMPARE(shown.count("progress "), 4);
        // Carriage returns are left out of this check, unlike in readBothModels, because the
        // terminal adds them to plain lines as well.
        QVERIFY(!shown.contains('\x1b'));
    }
}

#include "tst_cli.moc"
