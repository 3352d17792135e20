/*
 * Tests how the verbs deal with ports, output that can't be written, backups and languages, with
 * the stress on exit status, wording and files left untouched. A verb that needs a radio runs
 * inside the test process through cliHere, where MemoryLinks leads the name ttyMEM0 to a
 * SimulatedRadio; the others run as separate processes, some from a copy of the program in a
 * folder of its own. Several tests share one pattern: a _data function lists commands with
 * placeholders such as {dat} and {out}, and the test puts in real paths once the fixture exists.
 * Status 3 stands for port trouble here, 2 for a refused request and 1 for other failures.
 */
#include "cli/CliRunner.h"
#include "support/CliFixture.h"
#include "support/LinkFixture.h"

#include "core/image/DataFile.h"
#include "core/records/BackupStore.h"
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
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The command line's ports, files, standard streams and languages around a
// radio session: what is found out before the radio is asked, and how a
// failure is said.
class TestCliPorts : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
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
    // Exists only from init to cleanup. The _data functions run before init, which is why their
    // rows carry placeholders instead of the fixture's paths.
    std::unique_ptr<CliFixture> m_fixture;
};

// Runs before each data row as well, so steps such as making the folder "sub" or a link don't meet
// what the row before left behind.
void TestCliPorts::init()
{
    m_fixture = std::make_unique<CliFixture>();
}

void TestCliPorts::cleanup()
{
    m_fixture.reset();
}

// Without --port, read uses the port the windows saved, and says so.
void TestCliPorts::portSavedByTheWindows()
{
    m_fixture->saveSample("5520", "450 - 470MHz", "source.dat");
    SimulatedRadio radio(radioImageFromDataFile(m_fixture->readFile("source.dat")));
    MemoryLinks links;
    links.plug(QStringLiteral("ttyMEM0"), &radio);
    // The program in a folder of its own, with its SysInfo.Ini beside it.
    m_fixture->writeFile("SysInfo.Ini", "[SysInfo]\r\nCom=ttyMEM0\r\n");
    // Tells the run which folder counts as the program's own, so that it looks for SysInfo.Ini
    // there and not beside the test program.
    InProcess own;
    own.programFolder = m_fixture->dir();
    const Result r = cliHere({"read", "--output", m_fixture->path("read.dat")}, links, own);
    QCOMPARE(r.status, 0);
    // Both the port and the file it came from must be named, since the user gave neither on the
    // command line.
    QVERIFY2(
        r.err.contains(
            QStringLiteral("port ttyMEM0, as saved in %1").arg(m_fixture->path("SysInfo.Ini"))),
        qPrintable(r.err));
    QVERIFY(QFile::exists(m_fixture->path("read.dat")));
}

// One row for each verb that saves a file. The braces mark the parts that the test replaces with
// the port's name or with a path.
void TestCliPorts::fullDiskKeepsTheOldFile_data()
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
void TestCliPorts::fullDiskKeepsTheOldFile()
{
    QFETCH(QStringList, args);
    const QString dat = m_fixture->saveSample("5520", "450 - 470MHz", "source.dat");
    // The inputs are made before any limit applies; under the limit these files couldn't be
    // written either.
    m_fixture->writeFile("plan.json", cli({"dump", dat}).bytes);
    m_fixture->writeFile("list.csv", cli({"export-csv", dat}).bytes);
    const QByteArray old = "the dealer's file, which must survive\n";
    m_fixture->writeFile("out", old);
    SimulatedRadio radio(radioImageFromDataFile(m_fixture->readFile("source.dat")));
    MemoryLinks links;
    links.plug(QStringLiteral("ttyMEM0"), &radio);
    // A row has only some of the placeholders, and replacing one that isn't there does nothing, so
    // all five can be done for every row.
    args.replaceInStrings("{port}", QStringLiteral("ttyMEM0"));
    args.replaceInStrings("{out}", m_fixture->path("out"));
    args.replaceInStrings("{json}", m_fixture->path("plan.json"));
    args.replaceInStrings("{csv}", m_fixture->path("list.csv"));
    args.replaceInStrings("{dat}", dat);

    Result r;
    if (args.constFirst() == "read") {
        // The radio in memory, this process's files held to 100 bytes while
        // the verb runs; what it says goes through a pipe, which no limit holds.
        int said[2];
        // said[0] is the end to read from and said[1] the end to write to. Nobody reads until the
        // verb has finished, so its messages have to fit into the pipe's buffer.
        QCOMPARE(::pipe(said), 0);
        InProcess onto;
        onto.error = said[1];
        {
            // The limit holds for the whole test process, so it lives in a block of its own and
            // ends as soon as the verb returns.
            const FileSizeLimit fullDisk(100);
            r = cliHere(args, links, onto);
        }
        ::close(said[1]);
        // The writing end is closed before this loop. While it stayed open, read would wait for
        // more instead of returning 0 at the end.
        QByteArray err;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(said[0], buffer, sizeof buffer)) > 0)
            err.append(buffer, n);
        ::close(said[0]);
        // The messages went to the pipe, so they are put into the result here and the checks below
        // serve both ways of running.
        r.err = QString::fromUtf8(err);
    } else {
        // These verbs need no simulated radio, so they can run apart from the test with the same
        // limit of 100 bytes.
        r = cliOnFullDisk(args, 100);
    }
    QCOMPARE(r.status, 1);
    // "File too large" is the system's text for a file that passes its size limit, which stands
    // for the full disk here.
    QVERIFY2(r.err.contains(m_fixture->path("out") + ": File too large"), qPrintable(r.err));
    QCOMPARE(m_fixture->readFile("out"), old);
    // Finds every name that contains "out", so a half-written temporary file named after the
    // output would show up as a second entry.
    QCOMPARE(folderEntries(m_fixture->dir()).filter("out"), QStringList{"out"});
    // The copy of a read that could not be kept is a warning, and no empty copy stays.
    if (args.constFirst() == "read") {
        QVERIFY(r.err.contains("warning: no backup copy"));
        QVERIFY(m_fixture->backups().isEmpty());
    }
}

// Each command is run against a stream that is full and one that is closed. The row with --help
// shows that even plain text which can't be delivered is a failure.
void TestCliPorts::lostStandardOutputFails_data()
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
    // The verb's first word names the row, so two commands with the same verb would get the same
    // row names.
    for (const QStringList &verb : verbs) {
        QTest::addRow("%s to a full disk", qPrintable(verb[0])) << verb << false;
        QTest::addRow("%s to a closed stream", qPrintable(verb[0])) << verb << true;
    }
}

void TestCliPorts::lostStandardOutputFails()
{
    QFETCH(QStringList, args);
    QFETCH(bool, closed);
    const QString dat = m_fixture->saveSample("5520", "450 - 470MHz", "source.dat");
    m_fixture->writeFile("plan.json", cli({"dump", dat}).bytes);
    SimulatedRadio radio(radioImageFromDataFile(m_fixture->readFile("source.dat")));
    MemoryLinks links;
    links.plug(QStringLiteral("ttyMEM0"), &radio);
    args.replaceInStrings("{port}", QStringLiteral("ttyMEM0"));
    args.replaceInStrings("{json}", m_fixture->path("plan.json"));
    args.replaceInStrings("{dat}", dat);

    Result r;
    if (args.constFirst() == "read") {
        // The radio in memory: standard output as the program holds a
        // closed one (/dev/null, opened for reading only), or a full disk.
        const int output = closed ? ::open("/dev/null", O_RDONLY) : ::open("/dev/full", O_WRONLY);
        // Without this check a missing device would give -1, and the run would fail for another
        // reason than the one tested.
        QVERIFY(output >= 0);
        InProcess onto;
        onto.output = output;
        r = cliHere(args, links, onto);
        ::close(output);
    } else {
        // The function sets up the process before it starts. The modifier runs in the child, so
        // close shuts the child's standard output and leaves the test's own open.
        r = cli(args, {}, [closed](QProcess &process) {
            if (closed)
                process.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
            else
                process.setStandardOutputFile(QStringLiteral("/dev/full"));
        });
    }
    QCOMPARE(r.status, 1);
    // A closed or read-only descriptor gives "Bad file descriptor", and writing to /dev/full gives
    // "No space left on device". The message must pass on the right one.
    QVERIFY2(r.err.contains(closed ? "standard output: Bad file descriptor"
                                   : "standard output: No space left on device"),
             qPrintable(r.err));
}

// Four names for one file: the path itself, two kinds of link, and a path that takes a detour
// through a folder.
void TestCliPorts::backupOverTheInputIsRefused_data()
{
    QTest::addColumn<QString>("backup");
    QTest::newRow("the same path") << "plan.dat";
    QTest::newRow("a symbolic link") << "soft.dat";
    QTest::newRow("a hard link") << "hard.dat";
    QTest::newRow("another spelling") << "./sub/../plan.dat";
}

void TestCliPorts::backupOverTheInputIsRefused()
{
    QFETCH(QString, backup);
    const QString plan = m_fixture->saveSample("5520", "450 - 470MHz", "plan.dat");
    const QByteArray before = m_fixture->readFile("plan.dat");
    // The spelling "./sub/../plan.dat" leads to the plan only if the folder "sub" exists.
    QVERIFY(QDir(m_fixture->dir()).mkdir("sub"));
    QVERIFY(QFile::link(plan, m_fixture->path("soft.dat")));
    // A hard link shares the file itself, so a backup written through this name would destroy the
    // plan just as surely.
    QCOMPARE(::link(QFile::encodeName(plan).constData(),
                    QFile::encodeName(m_fixture->path("hard.dat")).constData()),
             0);
    SimulatedRadio radio;
    MemoryLinks links;
    links.plug(QStringLiteral("ttyMEM0"), &radio);
    const Result r = cliHere(
        {"write", "--port", "ttyMEM0", "--input", plan, "--backup", m_fixture->path(backup)},
        links);
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains("is the file given as --input"), qPrintable(r.err));
    QCOMPARE(m_fixture->readFile("plan.dat"), before);
    // Refused before the radio was asked anything.
    QCOMPARE(radio.readRequests() + radio.writeRequests(), 0);
}

// The port in two of the rows isn't expected to exist. The test still wants status 1 and not 3, so
// the language has to be checked before the port is opened.
void TestCliPorts::languagesThatExist_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("report") << QStringList{"report", "{dat}", "--output", "{out}"};
    QTest::newRow("read") << QStringList{"read", "--port", "/dev/ttyUSB9", "--output", "{out}"};
    QTest::newRow("write") << QStringList{"write", "--port", "/dev/ttyUSB9", "--input", "{dat}"};
}

// A language that is neither a language file nor a path is refused, naming
// the languages there are; nothing is written.
void TestCliPorts::languagesThatExist()
{
    QFETCH(QStringList, args);
    args.replaceInStrings("{dat}", m_fixture->saveSample("5520", "450 - 470MHz", "source.dat"));
    args.replaceInStrings("{out}", m_fixture->path("out"));
    // One name is unlike any language and the other is a near miss. Both are refused in the same
    // way; nothing is guessed from a similar spelling.
    for (const char *name : {"Klingon", "Chinse"}) {
        // Appends to a copy. With args itself the second pass would carry --language twice.
        const Result r = cli(QStringList(args) << "--language" << name);
        QCOMPARE(r.status, 1);
        // The whole of standard error is compared, so no second message, for instance about the
        // port, may follow.
        QCOMPARE(r.err, QStringLiteral("veltrax-cli: --language: there is no language '%1'; the "
                                       "languages are Chinese, English\n")
                            .arg(QLatin1String(name)));
        QVERIFY(!QFile::exists(m_fixture->path("out")));
    }
}

// With any language, a port error gives the language file's message, then the
// cause and the remedy, the system's reason once.
void TestCliPorts::portCauseAfterTheLanguageFilesMessage()
{
    // Taken apart at the spaces further down, so the fixture's path must not contain any.
    const QString read =
        QStringLiteral("read --port /dev/ttyUSB9 --output ") + m_fixture->path("x.dat");
    // A null language leaves the option out, and then no message is expected either. The two
    // fields are null together.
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
        // Skipping empty parts drops the one after the last line break, so the size is the number
        // of lines said.
        const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
        const QString cause = QString::fromUtf8(c.cause);
        // With a language there are two lines and the program's name stands only before the first.
        // Without one, the cause is the only line and carries the name itself.
        if (c.message) {
            QCOMPARE(lines.size(), 2);
            QCOMPARE(lines[0], QStringLiteral("veltrax-cli: ") + QString::fromUtf8(c.message));
            QVERIFY2(lines[1].startsWith(cause), qPrintable(lines[1]));
        } else {
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines[0].startsWith(QStringLiteral("veltrax-cli: ") + cause),
                     qPrintable(lines[0]));
        }
        // The system's reason follows the cause, in English even when the rest is Chinese, and
        // must not be repeated by the line before it.
        QCOMPARE(r.err.count("No such file or directory"), 1);
    }
}

// Without --port and with no port saved, nothing invents one: the ports found are listed.
void TestCliPorts::noPortEverChosen()
{
    // The copy makes the fixture's folder the program's own, so the SysInfo.Ini written or removed
    // here is the one it looks for.
    const QString program = m_fixture->path("veltrax-cli");
    QVERIFY(QFile::copy(QStringLiteral(VELTRAX_CLI), program));
    // Two ways to have no saved port: no settings file at all, and one that has an entry but no
    // Com.
    for (const QByteArray &settings :
         {QByteArray(), QByteArray("[SysInfo]\r\nDefaultLanguage=1\r\n")}) {
        // On the first pass there is nothing to remove, so the result isn't checked.
        QFile::remove(m_fixture->path("SysInfo.Ini"));
        if (!settings.isEmpty())
            m_fixture->writeFile("SysInfo.Ini", settings);
        const Result r = run(program, {"read", "--output", m_fixture->path("read.dat")});
        QCOMPARE(r.status, 3);
        QVERIFY2(r.err.startsWith("veltrax-cli: no serial port was ever chosen"),
                 qPrintable(r.err));
        QVERIFY(!r.err.contains("as saved in"));
        // A made-up default name must not appear in the message as if it had been chosen.
        QVERIFY(!r.err.contains("Com1"));
        // The ports depend on the machine, so the same program is asked for them. Each must appear
        // in the earlier message, indented by two spaces; if there are none, the loop checks
        // nothing.
        const Result ports = run(program, {"ports"});
        for (const QString &port : ports.out.split(u'\n', Qt::SkipEmptyParts))
            QVERIFY(r.err.contains(QStringLiteral("  ") + port));
    }
}

void TestCliPorts::pulledCableIsAPortError_data()
{
    QTest::addColumn<QString>("verb");
    QTest::newRow("read") << "read";
    QTest::newRow("write") << "write";
}

// A cable pulled in the middle ends a read and a write alike: the port went away, status 3.
void TestCliPorts::pulledCableIsAPortError()
{
    QFETCH(QString, verb);
    const QString source = m_fixture->saveSample("5520", "450 - 470MHz", "source.dat");
    SimulatedRadio radio(radioImageFromDataFile(m_fixture->readFile("source.dat")));
    MemoryLinks links;
    links.plug(QStringLiteral("ttyMEM0"), &radio);
    // Only the read names x.dat as its output. The write sends the sample to the radio instead.
    const QStringList args =
        verb == "read"
            ? QStringList{"read", "--port", "ttyMEM0", "--output", m_fixture->path("x.dat")}
            : QStringList{"write", "--port", "ttyMEM0", "--input", source};
    // Makes sure the cable is pulled only once, and shows afterwards that it was pulled at all.
    bool pulled = false;
    const Result r = cliHere(args, links, [&] {
        // Reads and writes are added up so that one condition serves both verbs. After five
        // requests the session is under way, so this isn't the case of a port that can't be
        // opened.
        if (!pulled && radio.readRequests() + radio.writeRequests() >= 5) {
            pulled = true;
            links.unplug(QStringLiteral("ttyMEM0"));
        }
    });
    // If the session had ended before the fifth request, the cable would never have been pulled
    // and the checks below would prove nothing about it.
    QVERIFY(pulled);
    QVERIFY2(r.status == 3, qPrintable(r.err));
    QVERIFY2(r.err.contains("went away during the session; was the cable pulled?"),
             qPrintable(r.err));
    // A read that was cut off must not leave a partial file. For the write this holds anyway, as
    // it never names x.dat.
    QVERIFY(!QFile::exists(m_fixture->path("x.dat")));
}

// With no SysInfo.Ini, report writes the desktop's language: Chinese for zh*, else English.
void TestCliPorts::firstRunSpeaksTheDesktopsLanguage()
{
    const QString source = m_fixture->saveSample("5520", "450 - 470MHz", "source.dat");
    // A program folder of its own, with the language files and no SysInfo.Ini.
    QVERIFY(QDir(m_fixture->dir()).mkdir("program"));
    // Run from its own folder, the copy can't pick up a SysInfo.Ini that lies beside the built
    // program.
    const QString program = m_fixture->path("program/veltrax-cli");
    QVERIFY(QFile::copy(QStringLiteral(VELTRAX_CLI), program));
    for (const char *file : {"English.Ini", "Chinese.Ini"})
        QVERIFY(QFile::copy(QStringLiteral(VELTRAX_LANGUAGE_DIR "/") + QLatin1String(file),
                            m_fixture->path("program/") + QLatin1String(file)));
    // The German desktop has no language file here and must get English, which shows the fallback
    // as well as the two direct matches.
    const std::pair<const char *, const char *> desktops[] = {{"en_US.UTF-8", "Function Setting"},
                                                              {"de_DE.UTF-8", "Function Setting"},
                                                              {"zh_CN.UTF-8", "功能设置"}};
    // Every pass is a first run again, because the check at the end makes sure that the one before
    // left no settings file.
    for (const auto &[locale, heading] : desktops) {
        const Result r =
            run(program, {"report", source, "--output", "-"}, {}, [locale](QProcess &process) {
                // Starts from the present environment so that other variables are kept. LC_ALL is
                // set because it overrides LANG and the single LC_ variables, whatever the machine
                // has.
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.insert("LC_ALL", QString::fromLatin1(locale));
                env.insert("LANG", QString::fromLatin1(locale));
                process.setProcessEnvironment(env);
            });
        QCOMPARE(r.status, 0);
        // pdftotext is given a path, so the PDF from standard output is stored first; each pass
        // replaces the one before.
        m_fixture->writeFile("report.pdf", r.bytes);
        QProcess text;
        text.start("pdftotext", {m_fixture->path("report.pdf"), "-"});
        QVERIFY(text.waitForFinished(20000));
        // The locale is passed as the failure text, so a failed check says which desktop it was.
        QVERIFY2(
            QString::fromUtf8(text.readAllStandardOutput()).contains(QString::fromUtf8(heading)),
            locale);
        // Nothing was chosen: the first run writes no SysInfo.Ini of its own.
        QVERIFY(!QFile::exists(m_fixture->path("program/SysInfo.Ini")));
    }
}

QTEST_MAIN(TestCliPorts)
#include "tst_cliports.moc"
