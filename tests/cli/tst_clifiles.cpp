/*
 * Runs the command line's file verbs on files in the fixture's folder and checks the exit status,
 * both output streams and the bytes left on disk. Data goes in chains: a sample is saved, one verb
 * turns it into JSON, CSV or PDF, and that result feeds the next verb or is compared with the
 * first file. Most runs go through cli; those that need a radio go through cliHere with
 * MemoryLinks, where a SimulatedRadio stands behind the port name. In these tests status 0 is
 * success, 1 a failed job or a broken rule, and 2 a request that can't be carried out as given.
 * Each test function and data row gets a fixture of its own from init, so no row depends on
 * another's files.
 */
#include "cli/CliRunner.h"
#include "support/CliFixture.h"
#include "support/LinkFixture.h"

#include "core/fleet/StationLog.h"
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
#include <unistd.h>

// The verbs that turn data files into other forms and back: dump, encode
// and report, and every verb's files on the standard streams.
class TestCliFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dumpEveryKindOfTone();
    void reportAsPdf();
    void corruptedFileIsNotWritten();
    void channelPlansAndTheServiceCheck();
    void standardStreamsForEveryFile();
    void encodeGivesBackWhatDumpRead_data();
    void encodeGivesBackWhatDumpRead();
    void outputThatIsAnInputIsRefused_data();
    void outputThatIsAnInputIsRefused();

private:
    // Null outside a running test: init fills it and cleanup empties it, so nothing that runs
    // before init, such as a _data function, may use it.
    std::unique_ptr<CliFixture> m_fixture;
};

// Qt Test calls this before every test function and again before every data row, so each row
// starts with a fixture of its own.
void TestCliFiles::init()
{
    m_fixture = std::make_unique<CliFixture>();
}

// Qt Test calls this even when a check has failed and left the test early, so the fixture goes
// away on that path too.
void TestCliFiles::cleanup()
{
    m_fixture.reset();
}

void TestCliFiles::dumpEveryKindOfTone()
{
    const QString source = m_fixture->saveSample("5520", "450 - 470MHz", "source.dat");
    const Result r = cli({"dump", source});
    QCOMPARE(r.status, 0);
    const QJsonObject doc = QJsonDocument::fromJson(r.out.toUtf8()).object();
    QCOMPARE(doc["model"].toString(), QStringLiteral("5520"));
    QCOMPARE(doc["modelName"].toString(), QStringLiteral("Veltrax(UHF)"));
    QCOMPARE(doc["band"].toString(), QStringLiteral("450 - 470MHz"));
    // Only the day is compared, since the test doesn't know the exact time at which the sample was
    // saved.
    QVERIFY(doc["saved"].toString().startsWith(QDate::currentDate().toString("yyyy-MM-dd")));
    const QJsonArray channels = doc["channels"].toArray();
    QCOMPARE(channels.size(), 16);
    const QJsonObject first = channels[0].toObject();
    QCOMPARE(first["rx"].toString(), QStringLiteral("462.56250"));
    // Decode and encode tones are independent: here the first is empty, meaning none, while the
    // second is a digital code. The later checks cover the other written forms, a plain tone such
    // as 67.0 and a code ending in I.
    QCOMPARE(first["decode"].toString(), QString());
    QCOMPARE(first["encode"].toString(), QStringLiteral("D023N"));
    // Format 2 writes list values as words such as High and Wide. The older form with numbers is
    // covered by encodeGivesBackWhatDumpRead.
    QCOMPARE(doc["format"].toInt(), 2);
    QCOMPARE(first["power"].toString(), QStringLiteral("High"));
    QCOMPARE(first["bandwidth"].toString(), QStringLiteral("Wide"));
    QCOMPARE(first["beatShift"].toBool(), false);
    QCOMPARE(first["scanAdd"].toBool(), true);
    // An empty transmit frequency comes out as an empty string, not as zero.
    QCOMPARE(channels[1].toObject()["tx"].toString(), QString());
    QCOMPARE(channels[1].toObject()["decode"].toString(), QStringLiteral("67.0"));
    // An unused channel is still listed, with used false. That is why the array has 16 entries
    // although not all of them are in use.
    QCOMPARE(channels[2].toObject()["used"].toBool(), false);
    QCOMPARE(channels[4].toObject()["decode"].toString(), QStringLiteral("D754I"));
    QCOMPARE(channels[4].toObject()["encode"].toString(), QStringLiteral("254.1"));
    QCOMPARE(channels[15].toObject()["decode"].toString(), QStringLiteral("D023N"));
    QCOMPARE(doc["settings"].toObject()["TxTimeout"].toInt(), 10);
    QCOMPARE(doc["settings"].toObject().size(), 15);
    // The message is 32 characters long, 26 letters, a space and 5 digits, so a dump that cut it
    // short would fail here.
    QCOMPARE(doc["messages"].toObject()["A"].toString(),
             QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ 12345"));
}

// Checks the PDF by its extracted text and page size, not by its bytes. It needs the programs
// pdftotext and pdfinfo on the machine; without them the waits or the text checks fail.
void TestCliFiles::reportAsPdf()
{
    const QString source = m_fixture->saveSample("5520", "450 - 470MHz", "source.dat");
    // A language file without texts: the built-in ones.
    m_fixture->writeFile("Plain.Ini", "[Language]\n");
    const Result r = cli({"report", source, "--output", m_fixture->path("report.pdf"), "--language",
                          m_fixture->path("Plain.Ini")});
    QCOMPARE(r.status, 0);
    // A language file that lacks every text is no reason for a warning: the run must be silent.
    QVERIFY(r.err.isEmpty());
    QProcess text;
    text.start("pdftotext", {m_fixture->path("report.pdf"), "-"});
    QVERIFY(text.waitForFinished(20000));
    const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY(pdf.contains("Function Setting"));
    // The built-in texts hold Chinese headings next to English ones, so both are looked for in the
    // same report.
    QVERIFY(pdf.contains(QString::fromUtf8("信道信息")));
    QVERIFY(pdf.contains("Channel No.16"));
    QVERIFY(pdf.contains("Veltrax(UHF)"));

    // US Letter unless A4 is asked for.
    auto pageSize = [this] {
        // Reads report.pdf as it is at the moment of the call, so it has to be called again after
        // each new report. If pdfinfo doesn't run, the result is empty and the size check fails.
        QProcess info;
        info.start("pdfinfo", {m_fixture->path("report.pdf")});
        info.waitForFinished(20000);
        return QString::fromUtf8(info.readAllStandardOutput());
    };
    // Sizes are in points, 72 to the inch: 8.5 x 72 = 612 and 11 x 72 = 792.
    QVERIFY(pageSize().contains("612 x 792"));
    // This writes over the report.pdf of the first run, which is allowed because that file is
    // neither an input nor a data file.
    QCOMPARE(
        cli({"report", source, "--output", m_fixture->path("report.pdf"), "--paper", "a4"}).status,
        0);
    // A4 is 210 x 297 mm, which is 595 x 842 when rounded to whole points.
    QVERIFY(pageSize().contains("595 x 842"));
    // A paper size the verb doesn't know is a usage error, status 2, and not a quiet fall back to
    // Letter.
    QCOMPARE(
        cli({"report", source, "--output", m_fixture->path("x.pdf"), "--paper", "legal"}).status,
        2);

    // A file made from a plan prints the plan's channel card, on a page of its own.
    const QString marine = m_fixture->path("marine.dat");
    QCOMPARE(cli({"new", "--plan", "marine-vhf", "--output", marine}).status, 0);
    QCOMPARE(
        cli({"report", marine, "--plan", "marine-vhf", "--output", m_fixture->path("card.pdf")})
            .status,
        0);
    QProcess cardText;
    cardText.start("pdftotext", {m_fixture->path("card.pdf"), "-"});
    QVERIFY(cardText.waitForFinished(20000));
    const QString card = QString::fromUtf8(cardText.readAllStandardOutput());
    // The left number is the radio's channel and the right one the marine channel it holds, so the
    // radio's channel 16 isn't marine 16.
    QVERIFY2(card.contains("1 = marine 16 distress and calling"), qPrintable(card));
    QVERIFY(card.contains("16 = marine 28 duplex"));
    // The sample has none of the plan's frequencies. The report is still made with status 0, and
    // only a line on standard error says that the card is left out.
    const Result none =
        cli({"report", source, "--plan", "marine-vhf", "--output", m_fixture->path("none.pdf")});
    QCOMPARE(none.status, 0);
    QVERIFY(none.err.contains("no channel holds the marine-vhf plan's frequencies"));
}

void TestCliFiles::corruptedFileIsNotWritten()
{
    // A valid header with random contents.
    QByteArray file = QByteArray::fromHex("5035353230450470") + QByteArray(8, '\0');
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    QRandomGenerator random(7);
    // The header takes 16 bytes, 8 from the hex text and 8 zeros, so this adds 976 random ones to
    // reach 992.
    while (file.size() < 992)
        file.append(char(random.bounded(256)));
    m_fixture->writeFile("random.dat", file);
    // Declared before the links, which are given a pointer to it: locals are destroyed in reverse
    // order, so the radio outlives them.
    SimulatedRadio radio;
    MemoryLinks links;
    links.plug(QStringLiteral("ttyMEM0"), &radio);
    const Result r =
        cliHere({"write", "--port", "ttyMEM0", "--input", m_fixture->path("random.dat")}, links);
    QCOMPARE(r.status, 1);
    QVERIFY(r.err.contains("would not accept"));
    QVERIFY(r.err.contains("nothing was written"));
    // No handshake means that the file was judged before the session began. The write count alone
    // would also be zero if the radio had been contacted and then left alone.
    QCOMPARE(radio.handshakes(), 0);
    QCOMPARE(radio.writeRequests(), 0);
    // Opening alone says once what the radio would not accept, and goes on.
    const Result dump = cli({"dump", m_fixture->path("random.dat")});
    QCOMPARE(dump.status, 0);
    QVERIFY(dump.err.contains("would not accept"));
}

// The shipped plans from the command line, and the check of a file's
// channels against the rules of their services.
void TestCliFiles::channelPlansAndTheServiceCheck()
{
    const Result listed = cli({"plans"});
    QCOMPARE(listed.status, 0);
    // One line for each plan, so this number changes whenever a plan is added or removed.
    QCOMPARE(listed.out.count(u'\n'), 13);
    // Tabs separate the fields, so a list of bands with commas and spaces in it stays one field.
    QVERIFY2(listed.out.contains("pmr446\t5520\t16 channels\t400 - 470MHz, 440 - 480MHz\tPMR446: "),
             qPrintable(listed.out));
    const QString plan = m_fixture->path("pmr.dat");
    // The plan is listed as pmr446 but found here in capitals, so its name is matched without
    // regard to case. The messages use the listed spelling.
    const Result made = cli({"new", "--plan", "PMR446", "--output", plan, "--region", "eu"});
    QCOMPARE(made.status, 0);
    QVERIFY2(made.err.contains("pmr446: in the plan's own band, 400 - 470MHz"),
             qPrintable(made.err));
    QVERIFY2(made.err.contains("warning: PMR446: lawful only in radios certified for this "
                               "service; the radio's Low level may exceed the service's limit."),
             qPrintable(made.err));
    // A GMRS plan: wide on the 462 MHz channels is a note, and the file is clean.
    const QString gmrs = m_fixture->path("gmrs.dat");
    QCOMPARE(cli({"new", "--plan", "gmrs", "--output", gmrs}).status, 0);
    const Result noted = cli({"check", gmrs, "--json", "--region", "us"});
    QCOMPARE(noted.status, 0);
    const QJsonObject notes = QJsonDocument::fromJson(noted.out.toUtf8()).object();
    // Notes don't count against a file: clean is true and the status is 0 although there are 8
    // findings. A warning turns both round, as the wide channel below shows.
    QCOMPARE(notes.value("clean").toBool(), true);
    QCOMPARE(notes.value("findings").toArray().size(), 8);
    QCOMPARE(notes.value("findings").toArray().first().toObject().value("severity").toString(),
             QStringLiteral("note"));
    // In plain text a note carries the prefix "note: ", whereas a broken rule is printed below
    // without any prefix.
    QVERIFY(cli({"check", gmrs, "--region", "us"}).out.startsWith("note: US rules: channel 1: "));
    const Result clean = cli({"check", plan});
    QCOMPARE(clean.status, 0);
    // For a clean file standard output stays empty and the good news goes to standard error, so a
    // script can take any output as a finding.
    QVERIFY(clean.out.isEmpty());
    QVERIFY2(clean.err.contains("every channel keeps its service's rules"), qPrintable(clean.err));
    const Result unknown = cli({"new", "--plan", "cb", "--output", plan});
    QCOMPARE(unknown.status, 2);
    QVERIFY(unknown.err.contains("--plan: cb is no plan; the plans are pmr446, frs-1-16"));

    // A PMR446 channel made wide: check, import-csv and encode warn, quiet or not.
    m_fixture->writeFile("wide.csv", "Channel No.,RX Frequency,TX Frequency,QT/DQT Dec,QT/DQT "
                                     "Enc,TX Power,W/N,Scan Add,Beat Shift,Busy Lockout\n"
                                     "2,446.01875,446.01875,None,None,Low,Wide,Yes,No,No\n");
    const QString wide = m_fixture->path("wide.dat");
    // --quiet doesn't silence a warning about a service's rules, and the warning doesn't stop the
    // import: the status is 0 and the file is written.
    const Result imported = cli(
        {"import-csv", m_fixture->path("wide.csv"), "--output", wide, "--quiet", "--region", "eu"});
    QCOMPARE(imported.status, 0);
    // The same sentence is expected four times: after the file's name from import-csv, alone from
    // check, as the text field in JSON, and within encode's messages.
    const QString said = "Europe (CEPT) rules: channel 2: 446.01875 MHz belongs to PMR446, which "
                         "is narrow only";
    QVERIFY2(imported.err.contains("warning: " + m_fixture->path("wide.csv") + ": " + said),
             qPrintable(imported.err));
    // check: the findings on standard output, 0 clean, 1 broken, 2 not checked.
    const Result checked = cli({"check", wide, "--quiet", "--region", "eu"});
    QCOMPARE(checked.status, 1);
    QCOMPARE(checked.out, said + "\n");
    QVERIFY(checked.err.isEmpty());
    const Result json = cli({"check", wide, "--json", "--region", "eu"});
    QCOMPARE(json.status, 1);
    const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(root.value("format").toInt(), 1);
    // The default of true makes a missing "clean" fail this check; with a default of false its
    // absence would pass unseen.
    QCOMPARE(root.value("clean").toBool(true), false);
    const QJsonObject finding = root.value("findings").toArray().first().toObject();
    QCOMPARE(finding.value("channel").toInt(), 2);
    QCOMPARE(finding.value("region").toString(), QStringLiteral("eu"));
    QCOMPARE(finding.value("service").toString(), QStringLiteral("PMR446"));
    QCOMPARE(finding.value("rule").toString(), QStringLiteral("narrow_only"));
    QCOMPARE(finding.value("severity").toString(), QStringLiteral("warning"));
    QCOMPARE(finding.value("field").toString(), QStringLiteral("bandwidth"));
    QCOMPARE(finding.value("text").toString(), said);
    QCOMPARE(cli({"check", plan, "--json"}).status, 0);
    m_fixture->writeFile("text.dat", "not a data file\n");
    QCOMPARE(cli({"check", m_fixture->path("text.dat")}).status, 2);
    // A file that can't be opened and one that isn't a data file both give 2, which keeps them
    // apart from a file that was checked and broke a rule.
    QCOMPARE(cli({"check", m_fixture->path("missing.dat")}).status, 2);
    // The same channel under another region's rules breaks none; no region is no region.
    QCOMPARE(cli({"check", wide, "--region", "us"}).status, 0);
    const Result nowhere = cli({"check", wide, "--region", "mars"});
    QCOMPARE(nowhere.status, 2);
    QVERIFY2(nowhere.err.contains("there is no region 'mars'; the regions are us, eu, uk, cn, au"),
             qPrintable(nowhere.err));
    QCOMPARE(cli({"check"}).status, 2);
    // The JSON carries the wide setting along, so encode has to find the same fault in the channel
    // when it makes the file again.
    const Result dumped = cli({"dump", wide});
    m_fixture->writeFile("wide.json", dumped.out.toUtf8());
    const Result encoded = cli({"encode", m_fixture->path("wide.json"), "--output",
                                m_fixture->path("again.dat"), "--region", "eu"});
    QCOMPARE(encoded.status, 0);
    QVERIFY(encoded.err.contains(said));
}

// "-" is standard input or output wherever a verb reads or writes a file.
void TestCliFiles::standardStreamsForEveryFile()
{
    m_fixture->saveSample("5520", "450 - 470MHz", "source.dat");
    // The bytes are kept in memory to be fed to the verbs and to serve as the expected result of
    // each round trip.
    const QByteArray file = m_fixture->readFile("source.dat");

    const Result dumped = cli({"dump", "-"}, file);
    QCOMPARE(dumped.status, 0);
    QCOMPARE(dumped.out, cli({"dump", m_fixture->path("source.dat")}).out);

    // Result.bytes is passed on instead of out, because a data file or PDF isn't text and wouldn't
    // survive a conversion to a string. Comparing in hex makes a difference readable in the
    // failure message.
    const Result encoded = cli({"encode", "-", "--output", "-"}, dumped.bytes);
    QCOMPARE(encoded.status, 0);
    QCOMPARE(encoded.bytes.toHex(), file.toHex());

    const Result csv = cli({"export-csv", "-", "--output", "-"}, file);
    QCOMPARE(csv.status, 0);
    QVERIFY(csv.out.startsWith("Channel No.,RX Frequency"));
    // A channel list has no settings or messages. They come from --base, and only with them can
    // the result equal the whole source file.
    const Result imported = cli(
        {"import-csv", "-", "--output", "-", "--base", m_fixture->path("source.dat")}, csv.bytes);
    QCOMPARE(imported.status, 0);
    // The date is left out of the comparison here and for read, as these files get a date of their
    // own. The JSON carries the date, so encode above is held to every byte.
    QCOMPARE(withoutDate(imported.bytes).toHex(), withoutDate(file).toHex());

    const Result pdf = cli({"report", "-", "--output", "-"}, file);
    QCOMPARE(pdf.status, 0);
    QVERIFY(pdf.bytes.startsWith("%PDF-"));

    // The radio starts with the sample's contents, so what read fetches must match the source
    // file.
    SimulatedRadio radio(radioImageFromDataFile(file));
    MemoryLinks links;
    links.plug(QStringLiteral("ttyMEM0"), &radio);
    const Result read = cliHere({"read", "--port", "ttyMEM0", "--output", "-", "--quiet"}, links);
    QCOMPARE(read.status, 0);
    QCOMPARE(withoutDate(read.bytes).toHex(), withoutDate(file).toHex());
    // --quiet: no progress, nothing at all on standard error.
    QCOMPARE(read.err, QString());

    // This data differs from what the radio holds, so a write that changed nothing couldn't pass
    // the comparison of images below.
    RadioData next = emptyData("5520");
    next.setChannel(4, Channel::withDefaults(frequencyOf("455.50000")));
    QVERIFY(DataFile::save(m_fixture->path("next.dat"), next));
    InProcess fromStandardInput;
    fromStandardInput.input = m_fixture->readFile("next.dat");
    const Result written =
        cliHere({"write", "--port", "ttyMEM0", "--input", "-"}, links, fromStandardInput);
    QCOMPARE(written.status, 0);
    // The counterpart of the quiet read above: without --quiet the progress is reported on
    // standard error.
    QVERIFY(written.err.contains("progress"));
    QCOMPARE(radio.image().toHex(),
             radioImageFromDataFile(m_fixture->readFile("next.dat")).toHex());
}

// The two samples cover both model codes. The empty row covers a file with no channel in use, for
// which the broken JSON at the end of the test turns out to be valid.
void TestCliFiles::encodeGivesBackWhatDumpRead_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("empty");
    QTest::newRow("UHF sample") << "5520" << false;
    QTest::newRow("VHF sample") << "5510" << false;
    QTest::newRow("empty UHF") << "5520" << true;
}

// encode(dump(x)) == x, byte for byte, date included; and bad JSON writes nothing.
void TestCliFiles::encodeGivesBackWhatDumpRead()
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

    // The first format gave list values as item positions: Low 0, High 1; Wide
    // 0, Narrow 1; Yes 0, No 1. encode still reads it.
    QJsonObject first = QJsonDocument::fromJson(dumped.bytes).object();
    // A document without "format" is taken as the first format, so removing the key is part of
    // making an old file.
    first.remove("format");
    QJsonArray channels = first["channels"].toArray();
    for (QJsonValueRef value : channels) {
        QJsonObject c = value.toObject();
        // Unused channels are left as dump wrote them; only those in use get their values turned
        // into positions.
        if (!c["used"].toBool())
            continue;
        c["power"] = c["power"].toString() == "High" ? 1 : 0;
        c["bandwidth"] = c["bandwidth"].toString() == "Narrow" ? 1 : 0;
        // Positions run against the truth value, since Yes comes first in the list: scanAdd true
        // becomes 0 and beatShift false becomes 1.
        for (const char *flag : {"scanAdd", "beatShift", "busyLockout"})
            c[flag] = c[flag].toBool() ? 0 : 1;
        // c is a copy, so the change reaches the array only through this assignment to the
        // reference.
        value = c;
    }
    // The array was taken out of the document as a copy too, and has to be put back before saving.
    first["channels"] = channels;
    m_fixture->writeFile("first.json", QJsonDocument(first).toJson());
    const Result old =
        cli({"encode", m_fixture->path("first.json"), "--output", m_fixture->path("old.dat")});
    QCOMPARE(old.status, 0);
    QCOMPARE(m_fixture->readFile("old.dat").toHex(), m_fixture->readFile("x.dat").toHex());

    // "Max" is no power level. Both words are replaced so that every channel in use becomes
    // invalid, whichever level it had. The search text has one space after the colon, just as dump
    // writes it; with other spacing nothing would be replaced.
    QByteArray broken = dumped.bytes;
    broken.replace("\"power\": \"High\"", "\"power\": \"Max\"");
    broken.replace("\"power\": \"Low\"", "\"power\": \"Max\"");
    m_fixture->writeFile("bad.json", broken);
    const Result bad =
        cli({"encode", m_fixture->path("bad.json"), "--output", m_fixture->path("z.dat")});
    // The empty file has neither text to replace, so its JSON is unchanged and encode succeeds.
    // For the samples it fails, and z.dat must not exist.
    QCOMPARE(bad.status, empty ? 0 : 1);
    QCOMPARE(QFile::exists(m_fixture->path("z.dat")), empty);
}

// Each row gives a command, the file it is told to write, and the file whose bytes must not
// change. The last two differ where the output is a link to the input. Names are bare here and
// become full paths in the test.
void TestCliFiles::outputThatIsAnInputIsRefused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("kept");
    // r.dat a data file, c.csv its channels, log.csv a station log whose plan is r.dat.
    QTest::newRow("report onto its data file") << QStringList{"report", "r.dat"} << "r.dat"
                                               << "r.dat";
    // other.dat isn't read by the command at all, yet a report may not replace an existing data
    // file.
    QTest::newRow("report onto another data file") << QStringList{"report", "r.dat"} << "other.dat"
                                                   << "other.dat";
    QTest::newRow("export-csv onto its data file") << QStringList{"export-csv", "r.dat"} << "r.dat"
                                                   << "r.dat";
    // The output has another name but is the same file, so comparing paths as text wouldn't be
    // enough.
    QTest::newRow("export-csv onto a link to it")
        << QStringList{"export-csv", "r.dat"} << "soft.dat"
        << "r.dat";
    QTest::newRow("import-csv onto its list") << QStringList{"import-csv", "c.csv"} << "c.csv"
                                              << "c.csv";
    // A hard link has no target that could be followed; only the identity of the file itself shows
    // that the two names are one.
    QTest::newRow("import-csv onto a hard link to its list")
        << QStringList{"import-csv", "c.csv"} << "hard.csv"
        << "c.csv";
    QTest::newRow("import-csv onto its base")
        << QStringList{"import-csv", "c.csv", "--base", "r.dat"} << "r.dat"
        << "r.dat";
    QTest::newRow("encode onto its JSON") << QStringList{"encode", "r.json"} << "r.json"
                                          << "r.json";
    QTest::newRow("job-report onto its log") << QStringList{"job-report", "log.csv"} << "log.csv"
                                             << "log.csv";
    // The command names only the log. The plan is protected because the log's row refers to r.dat
    // in the same folder.
    QTest::newRow("job-report onto the plan beside it")
        << QStringList{"job-report", "log.csv"} << "r.dat"
        << "r.dat";
}

// A verb never replaces what it reads (or a record it does not write) with
// what it makes: refused with the file named, and the file is as it was.
void TestCliFiles::outputThatIsAnInputIsRefused()
{
    QFETCH(QStringList, args);
    QFETCH(QString, output);
    QFETCH(QString, kept);
    // All the files are made for every row, though a row uses only some of them. The order
    // matters: the list and the data file must exist before links to them can be made.
    const QString data = m_fixture->saveSample("5520", "450 - 470MHz", "r.dat");
    m_fixture->saveSample("5520", "450 - 470MHz", "other.dat");
    QCOMPARE(cli({"export-csv", data, "--output", m_fixture->path("c.csv")}).status, 0);
    m_fixture->writeFile("r.json", cli({"dump", data}).bytes);
    QVERIFY(QFile::link(data, m_fixture->path("soft.dat")));
    QCOMPARE(::link(qPrintable(m_fixture->path("c.csv")), qPrintable(m_fixture->path("hard.csv"))),
             0);
    StationLog::Record record;
    record.time = QDateTime::currentDateTime();
    record.port = QStringLiteral("ttyUSB0");
    record.outcome.result = RadioOutcome::Result::Completed;
    // Computed from the saved file itself, so the log's row matches the r.dat that lies beside it.
    const QString checksum = StationLog::planChecksum(DataFile::load(data).data);
    m_fixture->writeFile("log.csv", (StationLog::header() + u'\n' +
                                     StationLog::row(record, "r.dat", checksum) + u'\n')
                                        .toUtf8());
    QStringList full;
    // An argument with a dot counts as a file name and gets the folder in front: "r.dat" becomes a
    // path, while "report" and "--base" stay as they are. A new row with a dot in any other
    // argument would be changed too.
    for (const QString &arg : args)
        full << (arg.contains(u'.') ? m_fixture->path(arg) : arg);
    // Read after the setup and before the verb runs, so it is the state that the refusal has to
    // preserve.
    const QByteArray before = m_fixture->readFile(kept);
    const Result r = cli(full << "--output" << m_fixture->path(output));
    QCOMPARE(r.status, 2);
    // The message must name the option at fault and say what to do, not just fail.
    QVERIFY2(r.err.contains("--output") && r.err.contains("give another file"), qPrintable(r.err));
    QCOMPARE(m_fixture->readFile(kept), before);
}

// The class is declared in this source file, so the moc output has to be included after it for the
// slots to be found.
QTEST_MAIN(TestCliFiles)
#include "tst_clifiles.moc"
