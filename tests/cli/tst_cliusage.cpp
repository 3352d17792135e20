/*
 * Runs the command-line program as a separate user would and compares its exit status, standard
 * output and standard error with fixed expectations. The free functions cli() and run() hand back
 * a Result, and the checks read its status, out and err. Status 2 stands for a command line that
 * is refused, status 1 for work that fails, and 0 for success, also when warnings were given. Many
 * texts are compared word for word, so rewording a message, or adding a verb or option, has to be
 * matched here.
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
#include <sys/stat.h>

// What the command line says of itself: usage, help, completion, and what
// it refuses before it does anything.
class TestCliUsage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void usageAndHelp();
    void versionHelpAndUsageLines();
    void completionKnowsEveryVerbAndOption();
    void helpListsEachArgumentOnce();
    void strayArgumentsAndUnknownNames();
    void quietKeepsErrorsAndWarnings();

private:
    // Made anew by init() and dropped by cleanup(), which QtTest calls around each test function,
    // so no test works with another's fixture.
    std::unique_ptr<CliFixture> m_fixture;
};

void TestCliUsage::init()
{
    m_fixture = std::make_unique<CliFixture>();
}

void TestCliUsage::cleanup()
{
    m_fixture.reset();
}

void TestCliUsage::usageAndHelp()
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
    // The command line is well formed here and only the file is absent, so the status is 1 where a
    // missing argument gave 2. Standard output has to stay empty on failure, so that a reader of
    // it does not take an error for data.
    const Result missing = cli({"dump", m_fixture->path("missing.dat")});
    QCOMPARE(missing.status, 1);
    QVERIFY(missing.out.isEmpty());
    QVERIFY(!missing.err.isEmpty());
    QCOMPARE(cli({"ports"}).status, 0);
}

void TestCliUsage::versionHelpAndUsageLines()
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

// The bash completion offers each verb and exactly the options its --help lists.
void TestCliUsage::completionKnowsEveryVerbAndOption()
{
    // Does by hand what bash does on Tab: sets the words and the index of the one being completed,
    // calls the completion function and prints its replies one per line. The words are pasted in
    // as shell source, so an empty word has to be passed as ''. Sorting makes the order of the
    // offers irrelevant.
    auto complete = [](const QString &words, int current) {
        const QString script =
            QStringLiteral("source '%1'; COMP_WORDS=(%2); COMP_CWORD=%3; _veltrax_cli; "
                           "printf '%s\\n' \"${COMPREPLY[@]}\"")
                .arg(QStringLiteral(VELTRAX_COMPLETION), words)
                .arg(current);
        // With no replies printf still prints one empty line; skipping empty parts turns that into
        // an empty list.
        QStringList offered = run(QStringLiteral("bash"), {QStringLiteral("-c"), script})
                                  .out.split(u'\n', Qt::SkipEmptyParts);
        offered.sort();
        return offered;
    };
    const QStringList verbs = complete(QStringLiteral("veltrax-cli ''"), 1);
    for (const QString &verb : verbs) {
        // Offers with a leading dash are options of the program itself, not verbs with a help of
        // their own.
        if (verb.startsWith(u'-'))
            continue;
        const Result help = cli({verb, QStringLiteral("--help")});
        QCOMPARE(help.status, 0);
        // Takes the long name from the start of an option line: "  -x, --example <value>" gives
        // "--example". The anchor keeps out options that are merely mentioned further along in a
        // description.
        static const QRegularExpression option(QStringLiteral("^\\s+(?:-\\w, )?(--[a-z-]+)"),
                                               QRegularExpression::MultilineOption);
        QStringList listed;
        for (auto it = option.globalMatch(help.out); it.hasNext();)
            listed << it.next().captured(1);
        listed.sort();
        QCOMPARE(complete(QStringLiteral("veltrax-cli %1 --").arg(verb), 2), listed);
    }
    // Counts every offer, those with a leading dash included. Without it an empty completion would
    // pass, as the loop would have nothing to check.
    QCOMPARE(verbs.size(), 18);
}

// Each verb's help lists each of its arguments once, whole.
void TestCliUsage::helpListsEachArgumentOnce()
{
    // A null argument marks a verb whose help must have no list of arguments at all.
    const std::pair<const char *, const char *> verbs[] = {
        {"dump", "FILE.dat"},       {"encode", "FILE.json"}, {"export-csv", "FILE.dat"},
        {"import-csv", "FILE.csv"}, {"report", "FILE.dat"},  {"simulate", nullptr},
        {"ports", nullptr},         {"read", nullptr},       {"write", nullptr}};
    for (const auto &[verb, argument] : verbs) {
        const QString help = cli({verb, "--help"}).out;
        // Takes all that follows the heading, so the list has to be the last section of the help.
        // A description wrapped onto a second line fails the count below.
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

void TestCliUsage::strayArgumentsAndUnknownNames()
{
    // In the second case x.dat is used up as the value of --output, which leaves "extra" as the
    // one stray word.
    for (const QStringList &args :
         {QStringList{"ports", "extra"}, QStringList{"read", "--output", "x.dat", "extra"},
          QStringList{"simulate", "--model", "5520", "extra"}}) {
        const Result r = cli(args);
        QCOMPARE(r.status, 2);
        QCOMPARE(r.err, QStringLiteral("veltrax-cli: unexpected argument 'extra'; see "
                                       "'veltrax-cli %1 --help'\n")
                            .arg(args[0]));
    }
    // The message gives the option's name without its dashes. The unknown option decides the
    // status, although x.dat is not written by this test either.
    const Result option = cli({"dump", "--frob", "x.dat"});
    QCOMPARE(option.status, 2);
    QCOMPARE(option.err, QStringLiteral("veltrax-cli: unknown option 'frob'; see 'veltrax-cli "
                                        "dump --help'\n"));
    const Result verb = cli({"frobnicate"});
    QCOMPARE(verb.status, 2);
    QCOMPARE(verb.err, QStringLiteral(
                           "veltrax-cli: unknown verb 'frobnicate'; the verbs are "
                           "ports, read, write, dump, encode, export-csv, import-csv, "
                           "report, simulate, diff, station, job-report, plans, new, check, radios "
                           "(see "
                           "'veltrax-cli --help')\n"));
}

// --quiet is taken by every verb and drops only what is neither an error nor a warning.
void TestCliUsage::quietKeepsErrorsAndWarnings()
{
    for (const char *verb : {"ports", "read", "write", "dump", "encode", "export-csv", "import-csv",
                             "report", "simulate"})
        QVERIFY2(cli({verb, "--help"}).out.contains("--quiet"), verb);
    // A list with a change (a snapped frequency) and a warning (outside the band).
    m_fixture->writeFile("list.csv", "RX Frequency\n451.0031\n420\n");
    const QStringList import{"import-csv",  m_fixture->path("list.csv"), "--lenient",
                             "--output",    m_fixture->path("out.dat"),  "--band",
                             "450 - 470MHz"};
    // The loud run proves that both messages occur, without which their absence under --quiet
    // would mean nothing.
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
    // Here the row cannot be stored at all, so the import fails with status 1, and --quiet must
    // still let the reason through.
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
    // Without --lenient the list carries the full header. 420 lies outside 450 to 470, yet the
    // status stays 0, since the band only warns.
    const Result strict = cli({"import-csv", m_fixture->path("strict.csv"), "--band",
                               "450 - 470MHz", "--output", m_fixture->path("strict.dat")});
    QCOMPARE(strict.status, 0);
    QVERIFY2(strict.err.contains("warning: ") && strict.err.contains("outside the band"),
             qPrintable(strict.err));
}

QTEST_MAIN(TestCliUsage)
#include "tst_cliusage.moc"
