/*
 * Runs the command line's export-csv and import-csv end to end and judges them by exit status, by
 * what they print and by the data file they leave. Each test writes a small list or sample through
 * the shared fixture, passes arguments to cli(), and reads any result back with DataFile::load or
 * as raw bytes. A refused list must give status 1, and many tests also check that no output file
 * exists. Several tests run the command repeatedly on the same paths, so the order of the steps
 * inside a test matters. A failed check returns from the test function at once, so the steps after
 * it don't run.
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

// Channel lists: export-csv and import-csv, in the grid's layout and the
// exchange layout, strict and lenient, from this program and from others.
class TestCliCsv : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after every test function, and also around every row
    // of a data-driven one. The other private slots are run as tests in the order declared here,
    // except the one ending in _data, which supplies rows to the slot of the same name.
    void init();
    void cleanup();
    void csvRoundTrip();
    void csvWithBadRowsWritesNothing();
    void manyBadRowsAreCounted();
    void lenientImport();
    void listsThatDoNotFitAsListed();
    void exportInTheExchangeLayout();
    void otherProgrammersListsAsTheyCome();
    void listFrequenciesChooseTheModel_data();
    void listFrequenciesChooseTheModel();
    void importsCountRowsAndTakeWhatFits();

private:
    // Set only between init and cleanup. The tests dereference it without a check, so it can't be
    // used from code that runs outside that span.
    std::unique_ptr<CliFixture> m_fixture;
};

void TestCliCsv::init()
{
    // A new fixture for every test and data row means no test depends on which one ran before it.
    m_fixture = std::make_unique<CliFixture>();
}

void TestCliCsv::cleanup()
{
    // Cleanup runs even when a check has failed, so the fixture is released before the next init.
    m_fixture.reset();
}

void TestCliCsv::csvRoundTrip()
{
    // The same file is the export's source, the import's base and the reference for the final
    // comparison, so it must stay untouched through the test.
    const QString source = m_fixture->saveSample("5520", "400 - 470MHz", "source.dat");
    const Result exported = cli({"export-csv", source, "--output", m_fixture->path("list.csv")});
    QCOMPARE(exported.status, 0);
    const QString csv = QString::fromUtf8(m_fixture->readFile("list.csv"));
    QVERIFY(csv.startsWith("Channel No.,RX Frequency,TX Frequency,QT/DQT Dec,QT/DQT Enc,TX Power,"
                           "W/N,Scan Add,Beat Shift,Busy Lockout\r\n"));
    // The frequencies are written with five decimals, and an absent tone as None rather than as an
    // empty cell.
    QVERIFY(csv.contains("1,462.56250,467.56250,None,D023N,High,Wide,Yes,No,Yes\r\n"));
    // Five line ends are the header and four channels. The last row is ended too, and unused
    // channels get no row.
    QCOMPARE(csv.count("\r\n"), 5);

    const Result imported = cli({"import-csv", m_fixture->path("list.csv"), "--output",
                                 m_fixture->path("back.dat"), "--base", source});
    QCOMPARE(imported.status, 0);
    // The two files are compared byte for byte, not only channel by channel, so a setting outside
    // the list that the import lost would show as well. The date is taken out first because it may
    // differ between two saves. Hex makes a difference readable in the failure message.
    QCOMPARE(withoutDate(m_fixture->readFile("back.dat")).toHex(),
             withoutDate(m_fixture->readFile("source.dat")).toHex());
}

void TestCliCsv::csvWithBadRowsWritesNothing()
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
    // One good row is not enough to write a file: the strict import is all or nothing.
    QVERIFY(!QFile::exists(m_fixture->path("out.dat")));
    for (const char *expected :
         {"line 3, column 2", "line 4, column 2", "line 4, column 4", "line 4, column 5",
          "line 4, column 6", "line 5, column 1", "line 6, column 1"})
        QVERIFY2(r.err.contains(expected), expected);
    QVERIFY(!r.err.contains("line 2,"));
    QVERIFY(!r.err.contains("line 3, column 3"));
}

void TestCliCsv::manyBadRowsAreCounted()
{
    QByteArray csv = "Channel No.,RX Frequency,TX Frequency,QT/DQT Dec,QT/DQT Enc,TX Power,W/N,"
                     "Scan Add,Beat Shift,Busy Lockout\r\n";
    // Every row has the frequency fault, and each one after the first also repeats channel 1. That
    // makes 3000 + 2999 = 5999 problems.
    for (int i = 0; i < 3000; ++i)
        csv += "1,700,,None,None,High,Wide,No,No,No\r\n";
    m_fixture->writeFile("bad.csv", csv);
    const Result r =
        cli({"import-csv", m_fixture->path("bad.csv"), "--output", m_fixture->path("out.dat")});
    QCOMPARE(r.status, 1);
    // Only 50 problems are printed in full, and the remaining 5999 - 50 = 5949 are given as a
    // count, so a hopeless list doesn't flood the terminal.
    QCOMPARE(r.err.count("bad.csv: line"), 50);
    QVERIFY(r.err.contains("and 5949 more problems"));
    QVERIFY(!QFile::exists(m_fixture->path("out.dat")));
}

void TestCliCsv::lenientImport()
{
    // Chinese titles, semicolons, decimal commas and a tone written as a number.
    m_fixture->writeFile("sheet.csv", QString::fromUtf8("信道号;接收频率;亚音解码\r\n"
                                                        "2;451,0031;67\r\n4;452,5;023\r\n")
                                          .toUtf8());
    const QString out = m_fixture->path("out.dat");
    // The strict run comes first to show that the same file is refused without --lenient, so the
    // success below is due to that option alone.
    const Result strict = cli({"import-csv", m_fixture->path("sheet.csv"), "--output", out});
    QCOMPARE(strict.status, 1);
    const Result r =
        cli({"import-csv", m_fixture->path("sheet.csv"), "--output", out, "--lenient"});
    QCOMPARE(r.status, 0);
    // Lenient reading changes values but says so, with the line, the list's own column title, the
    // text as it stood and the value taken. A silent change would fail here.
    QVERIFY2(r.err.contains(QString::fromUtf8("line 2: 接收频率: 451,0031 moved to the channel "
                                              "raster: 451.00000")),
             qPrintable(r.err));
    QVERIFY(r.err.contains(QString::fromUtf8("line 3: 亚音解码: \"023\" read as D023N")));
    const RadioData data = DataFile::load(out).data;
    // The file is read back because the messages alone don't prove what was stored. Channels 2 and
    // 4 also show that the numbers in the list are kept and the gap between them isn't closed.
    QCOMPARE(data.channel(2).rx().toString(), QStringLiteral("451.00000"));
    QCOMPARE(data.channel(2).decodeTone().toString(), QStringLiteral("67.0"));
    QCOMPARE(data.channel(4).decodeTone().toString(), QStringLiteral("D023N"));

    // A wrong value still writes nothing; channels beyond 16 are only skipped.
    QFile::remove(out);
    // The output of the successful import was removed just above. Otherwise the check that no file
    // exists would find that one and fail.
    m_fixture->writeFile("wrong.csv", "RX Frequency,QT/DQT Dec\n451,loud\n");
    const Result wrong =
        cli({"import-csv", m_fixture->path("wrong.csv"), "--output", out, "--lenient"});
    QCOMPARE(wrong.status, 1);
    QVERIFY(wrong.err.contains("\"loud\" is not a tone"));
    QVERIFY(!QFile::exists(out));
    // Location 99 is skipped with a message while row 1 is stored, and the status stays 0. With
    // Tone in the Tone column, the 100.0 of rToneFreq becomes the encode tone.
    m_fixture->writeFile("other.csv", "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq\n"
                                      "1,A,451.5,,0,Tone,100.0\n99,B,452,,0,,\n");
    const Result other =
        cli({"import-csv", m_fixture->path("other.csv"), "--output", out, "--lenient"});
    QCOMPARE(other.status, 0);
    QVERIFY(other.err.contains(
        "line 3: Location: \"99\" is none of the numbers this radio takes (1-16)"));
    QCOMPARE(DataFile::load(out).data.channel(1).encodeTone().toString(), QStringLiteral("100.0"));
}

// Lists numbered beyond the radio's channels, longer than it, or of two
// bands: what is stored, what is said, and what is never written.
void TestCliCsv::listsThatDoNotFitAsListed()
{
    // A weather list on Locations 121-127 stores nothing as listed.
    QByteArray weather = "Location,Name,Frequency,Duplex,Offset,Mode\n";
    // Builds seven rows from 162.400 on Location 121 to 162.550 on Location 127, in steps of 25
    // kHz.
    for (int i = 0; i < 7; ++i)
        weather += QStringLiteral("%1,WX%2,162.%3,,0,FM\n")
                       .arg(121 + i)
                       .arg(i + 1)
                       .arg(400 + 25 * i)
                       .toUtf8();
    m_fixture->writeFile("weather.csv", weather);
    const QString out = m_fixture->path("out.dat");
    const Result none =
        cli({"import-csv", m_fixture->path("weather.csv"), "--output", out, "--lenient"});
    // Skipping rows outside 1-16 is normally no failure, but here it leaves nothing to store. The
    // status is then 1, and the message names the option that helps.
    QCOMPARE(none.status, 1);
    QVERIFY2(none.err.contains("no row of the list could be stored: 7 rows are numbered outside "
                               "1-16; --renumber places the rows in order from channel 1"),
             qPrintable(none.err));
    QVERIFY(!QFile::exists(out));
    // Without --lenient the exchange layout is named, and no model guess comes first.
    const Result strict = cli({"import-csv", m_fixture->path("weather.csv"), "--output", out});
    QCOMPARE(strict.status, 1);
    // The check is on the start of the output, not on any part of it, so a line about the model
    // printed before this error would make it fail.
    QVERIFY(strict.err.startsWith("veltrax-cli: " + m_fixture->path("weather.csv") +
                                  ": line 1: the header is the exchange layout's"));
    QVERIFY(strict.err.contains("--lenient"));
    // Here --renumber ignores the Locations and --from sets the first channel, so seven rows fill
    // channels 3 to 9. The exchange layout is read in this run although --lenient isn't given.
    const Result placed = cli({"import-csv", m_fixture->path("weather.csv"), "--output", out,
                               "--renumber", "--from", "3"});
    QCOMPARE(placed.status, 0);
    const RadioData weatherData = DataFile::load(out).data;
    // No --model was given, so 5510 follows from the frequencies around 162 MHz.
    QCOMPARE(weatherData.model().code(), QStringLiteral("5510"));
    QCOMPARE(weatherData.channel(3).rx().toString(), QStringLiteral("162.40000"));
    QCOMPARE(weatherData.channel(9).rx().toString(), QStringLiteral("162.55000"));
    QVERIFY(!weatherData.channel(2).isUsed());

    // 40 rows from Location 0, read for the UHF model: the band is chosen and
    // named, 10 skipped rows are told and the rest counted.
    QByteArray pmr = "Location,Frequency,Mode\n";
    // A list that starts at Location 0 is numbered 0-15 for the radio's 16 channels. Of the 40
    // rows, 0 to 15 fit and 16 to 39, which is 24 rows, don't.
    for (int i = 0; i < 40; ++i)
        pmr += QStringLiteral("%1,446.%2,NFM\n")
                   .arg(i)
                   .arg(6250 + 12500 * (i % 16), 5, 10, QChar(u'0'))
                   .toUtf8();
    m_fixture->writeFile("pmr.csv", pmr);
    const Result many = cli({"import-csv", m_fixture->path("pmr.csv"), "--output", out, "--lenient",
                             "--model", "5520"});
    QCOMPARE(many.status, 0);
    QVERIFY2(many.err.contains("read for Veltrax(UHF), band 400 - 470MHz"), qPrintable(many.err));
    QVERIFY(!many.err.contains("outside the band"));
    // Ten of the 24 skipped rows are told one by one, and the other 14 come in one line. That line
    // says "rows skipped", so it isn't counted by the search for "row skipped".
    QCOMPARE(many.err.count("row skipped"), 10);
    QVERIFY(many.err.contains("Location: \"16\" is none of the numbers this radio takes (0-15)"));
    QVERIFY(many.err.contains("and 14 more rows skipped: 14 numbered outside 0-15"));
    const Result verbose = cli({"import-csv", m_fixture->path("pmr.csv"), "--output", out,
                                "--lenient", "--model", "5520", "--verbose"});
    // With --verbose the limit of ten is lifted and each of the 24 rows gets its own message.
    QCOMPARE(verbose.err.count("row skipped"), 24);

    // A list of two bands: the UHF half is taken, the VHF rows skipped and counted.
    m_fixture->writeFile("mixed.csv", "Location,Frequency\n1,446.00625\n2,146.52\n3,446.01875\n");
    // --lenient forgives the form of a value, not a frequency the model can't hold, so the 146.52
    // row still refuses the whole list.
    const Result refused = cli({"import-csv", m_fixture->path("mixed.csv"), "--output", out,
                                "--model", "5520", "--lenient"});
    QCOMPARE(refused.status, 1);
    // With --take-fitting only that row is dropped, and --renumber counts the stored rows.
    // 446.01875 therefore moves from Location 3 to channel 2, and channel 3 stays unused.
    const Result fitting = cli({"import-csv", m_fixture->path("mixed.csv"), "--output", out,
                                "--model", "5520", "--take-fitting", "--renumber"});
    QCOMPARE(fitting.status, 0);
    QVERIFY(fitting.err.contains(
        "line 3: Frequency: 146.52 MHz is outside the range of Veltrax(UHF); row skipped"));
    const RadioData uhf = DataFile::load(out).data;
    QCOMPARE(uhf.channel(2).rx().toString(), QStringLiteral("446.01875"));
    QVERIFY(!uhf.channel(3).isUsed());
}

void TestCliCsv::exportInTheExchangeLayout()
{
    const QString source = m_fixture->saveSample("5520", "450 - 470MHz", "source.dat");
    // Without --output the list goes to standard output, while the warnings go to standard error,
    // so the list can be piped on without them.
    const Result r = cli({"export-csv", source, "--layout", "exchange"});
    QCOMPARE(r.status, 0);
    QVERIFY(r.out.startsWith("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,"));
    // The layout holds no TX frequency of its own here: "+" and 5.000000 mean a TX of 467.5625 for
    // an RX of 462.5625.
    QVERIFY2(r.out.contains("1,,462.562500,+,5.000000,Cross,"), qPrintable(r.out));
    // What the layout cannot carry is said; a re-import takes it from --base.
    QCOMPARE(r.err, QStringLiteral("veltrax-cli: warning: the exchange layout has no Beat Shift "
                                   "and no Busy Lockout; channels that had them set: 1, 2, 16\n"));
    // The re-import uses the bytes just exported, so this is a true round trip. Beat Shift and
    // Busy Lockout can only come from the base file, and without --base the channels would not
    // compare equal.
    m_fixture->writeFile("other.csv", r.bytes);
    const Result back = cli({"import-csv", m_fixture->path("other.csv"), "--lenient", "--base",
                             source, "--output", m_fixture->path("back.dat")});
    QCOMPARE(back.status, 0);
    QCOMPARE(DataFile::load(m_fixture->path("back.dat")).data.channels(),
             DataFile::load(source).data.channels());
    // An unknown layout name is an error in the arguments and gives 2, unlike the 1 of a list that
    // was refused.
    QCOMPARE(cli({"export-csv", source, "--layout", "columns"}).status, 2);
}

// Lists of the other programmers as they are written: from Location 0, with
// only Location, Name and Frequency, with names the radio cannot keep.
void TestCliCsv::otherProgrammersListsAsTheyCome()
{
    m_fixture->writeFile("list.csv", "Location,Name,Frequency\n0,Gate,462.5625\n1,Yard,462.5875\n"
                                     "15,Roof,462.6125\n");
    const Result r = cli({"import-csv", m_fixture->path("list.csv"), "--lenient", "--output",
                          m_fixture->path("out.dat")});
    QCOMPARE(r.status, 0);
    // The shift by one and the lost names concern the whole list, so each is said once and not per
    // row. Location 0 becomes channel 1 and Location 15 becomes channel 16.
    QCOMPARE(r.err.count("Locations start at 0"), 1);
    QCOMPARE(r.err.count("not kept: 3"), 1);
    const RadioData data = DataFile::load(m_fixture->path("out.dat")).data;
    QCOMPARE(data.channel(1).rx().toString(), QStringLiteral("462.56250"));
    // The list has no column for TX or Duplex, so TX takes the RX frequency.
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
    // The header has ten columns and the row fills two, which leaves eight defaults to name.
    QCOMPARE(shortRow.err.count("not given"), 8);
}

void TestCliCsv::listFrequenciesChooseTheModel_data()
{
    // The names and types here must match the QFETCH calls in the test, and every row must supply
    // its values in this order. The model is compared only where the status is 0.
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
    // One row fits each model, so neither holds more. UHF is chosen and named, and the import then
    // fails on the VHF row because --take-fitting isn't given.
    QTest::newRow("no one model")
        << QByteArray("Location,Frequency\n1,146.52\n2,462.5625\n") << QStringList() << 1
        << "the frequencies fit no one model: read for Veltrax(UHF), the model that holds 1 of "
           "the 2 rows, band 450 - 470MHz"
        << "";
    // A mixed list: the model that holds most of it, whichever is first in the catalogue.
    QTest::newRow("most rows VHF")
        << QByteArray("Location,Frequency\n1,146.52\n2,147.0\n3,151.82\n4,462.5625\n")
        << QStringList{"--take-fitting"} << 0
        << "the frequencies fit no one model: read for Veltrax(VHF), the model that holds 3 of "
           "the 4 rows"
        << "5510";
    // 300 MHz lies in the range of both models, so the frequencies decide nothing and the import
    // asks for a choice by failing. The next row gives the same list a --model and succeeds.
    QTest::newRow("both models") << QByteArray("Location,Frequency\n1,300\n") << QStringList() << 1
                                 << "the frequencies fit Veltrax(UHF) and Veltrax(VHF) alike"
                                 << "";
    QTest::newRow("--model rules")
        << QByteArray("Location,Frequency\n1,300\n") << QStringList{"--model", "5510"} << 0 << ""
        << "5510";
}

// A list that names no model is read for the model whose range holds every frequency.
void TestCliCsv::listFrequenciesChooseTheModel()
{
    QFETCH(QByteArray, list);
    QFETCH(QStringList, extra);
    QFETCH(int, status);
    QFETCH(QString, said);
    QFETCH(QString, model);
    m_fixture->writeFile("list.csv", list);
    // The order matters: the lenient pass reads the list as given, and the strict pass then
    // overwrites list.csv with its own form. Both readers must reach the same status, message and
    // model.
    for (bool lenient : {true, false}) {
        // The strict reader takes only the grid's columns: the same list in them.
        if (!lenient) {
            QByteArray grid = "Channel No.,RX Frequency,TX Frequency,QT/DQT Dec,QT/DQT Enc,TX "
                              "Power,W/N,Scan Add,Beat Shift,Busy Lockout\n";
            // mid(1) drops the old header. The newline at the end of the list leaves an empty last
            // piece, which has fewer than two cells and is skipped.
            for (const QByteArray &row : list.split('\n').mid(1)) {
                const QList<QByteArray> cells = row.split(',');
                if (cells.size() < 2)
                    continue;
                // Five decimals is the grid's form, so 146.52 becomes 146.52000. TX repeats RX to
                // keep the row simplex and within the same range.
                const QByteArray mhz = QByteArray::number(cells[1].toDouble(), 'f', 5);
                grid += cells[0] + ',' + mhz + ',' + mhz + ",None,None,High,Wide,No,No,No\n";
            }
            m_fixture->writeFile("list.csv", grid);
        }
        QStringList args{"import-csv", m_fixture->path("list.csv"), "--output",
                         m_fixture->path("out.dat")};
        if (lenient)
            args << "--lenient";
        // The file of the lenient pass must go first, or the strict pass could be checked against
        // a result it didn't write.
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

// Imports count rows, not the values that put a row out; --take-fitting
// skips a row outside the range whatever else is wrong with it;
// --skip-unsupported leaves out rows of values the radio has no place for;
// a list of nothing to store fails; a short row names the defaults it took.
void TestCliCsv::importsCountRowsAndTakeWhatFits()
{
    const QByteArray header = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,"
                              "DtcsCode,DtcsPolarity,Mode,TStep,Skip,Power,Comment\n";
    QByteArray pmr = header;
    // The rows run from 446.00625 to 446.19375 MHz, all outside the VHF model. With "split" the
    // Offset column holds the TX frequency, so each row has two values out of range but must count
    // as one.
    for (int i = 0; i < 16; ++i) {
        const QByteArray mhz = QByteArray::number(446.00625 + 0.0125 * i, 'f', 6);
        pmr += QByteArray::number(i + 1) + ",PMR " + QByteArray::number(i + 1) + ',' + mhz +
               ",split," + mhz + ",,88.5,88.5,023,NN,NFM,12.50,,0.5W,note\n";
    }
    m_fixture->writeFile("pmr.csv", pmr);
    Result r = cli({"import-csv", m_fixture->path("pmr.csv"), "--model", "5510", "--take-fitting",
                    "--output", m_fixture->path("out.dat")});
    QCOMPARE(r.status, 1);
    // Sixteen rows are skipped: ten with a message each and six in the count. As none is left to
    // store, the status is 1 even with --take-fitting.
    QVERIFY2(r.err.contains("and 6 more rows skipped: 6 outside"), qPrintable(r.err));
    QVERIFY2(r.err.contains("16 rows are outside the range"), qPrintable(r.err));
    QCOMPARE(r.err.count("row skipped"), 10);

    // Split without its TX, Mode Auto and outside the range: skipped all the same.
    m_fixture->writeFile("shapes.csv",
                         header + "1,A,146.520000,,0.000000,,88.5,88.5,023,NN,FM,12.50,,,\n"
                                  "2,B,446.006250,split,,,88.5,88.5,023,NN,Auto,12.50,,,\n"
                                  "3,C,147.000000,,0.000000,DTCS-R,88.5,88.5,023,NN,FM,12.50,,,\n"
                                  "4,D,147.500000,,0.000000,,88.5,88.5,023,NN,DV,12.50,,,\n");
    // The list is kept because the same arguments are run twice, the second time on a copy with
    // one more option.
    const QStringList shapes{
        "import-csv", m_fixture->path("shapes.csv"), "--model", "5510", "--take-fitting",
        "--output",   m_fixture->path("out.dat")};
    r = cli(shapes);
    QCOMPARE(r.status, 1);
    // Only row B is skipped, for its range. Rows C (DTCS-R) and D (DV) are within the range but
    // can't be stored, so they still refuse the list.
    QCOMPARE(r.err.count("row skipped"), 1);
    QVERIFY2(r.err.contains("2 rows hold values the radio cannot store"), qPrintable(r.err));
    r = cli(QStringList(shapes) << "--skip-unsupported");
    QCOMPARE(r.status, 0);
    QVERIFY2(
        r.err.contains("line 4: Tone DTCS-R: this radio holds Tone / TSQL / DTCS / Cross only; "
                       "row skipped"),
        qPrintable(r.err));
    // Row A alone remains: B goes for its range, and C and D through --skip-unsupported.
    QCOMPARE(DataFile::load(m_fixture->path("out.dat")).data.usedChannels(), 1);

    // A header alone or rows of blanks store nothing: no file.
    for (const QByteArray &empty : {QByteArray("Location,Name,Frequency,Duplex\n"),
                                    QByteArray("Location,Name,Frequency,Duplex\n,,,\n,,,\n")}) {
        m_fixture->writeFile("empty.csv", empty);
        r = cli({"import-csv", m_fixture->path("empty.csv"), "--lenient", "--output",
                 m_fixture->path("empty.dat")});
        // Even --lenient doesn't turn a list without channels into a success, and no empty data
        // file is written.
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("holds no channel to store"), qPrintable(r.err));
        QVERIFY(!QFile::exists(m_fixture->path("empty.dat")));
    }
    // A short row under the full header: each default it took, named.
    m_fixture->writeFile("short.csv", header + "1,Lobby,462.5625\n2,,462.5875,,,,,,,,,,,,desk\n");
    r = cli({"import-csv", m_fixture->path("short.csv"), "--lenient", "--output",
             m_fixture->path("short.dat")});
    QCOMPARE(r.status, 0);
    for (const char *taken : {"Duplex: not given; simplex taken", "Tone: not given; no tone taken",
                              "Mode: not given; FM taken", "Power: not given; High taken",
                              "Skip: not given; scanned taken"})
        QVERIFY2(r.err.contains(QStringLiteral("line 2: ") + taken), qPrintable(r.err));
    // A blank cell is a value in this layout, as an empty Duplex means simplex. Only a cell the
    // row doesn't reach counts as not given.
    QVERIFY(!r.err.contains("line 3: Duplex: not given"));
    // Names and comments counted by channel: two channels, not three fields.
    QVERIFY2(r.err.contains("not kept: 2"), qPrintable(r.err));
}

// Supplies main and runs the private slots. The .moc include after it is needed because a class
// with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestCliCsv)
#include "tst_clicsv.moc"
