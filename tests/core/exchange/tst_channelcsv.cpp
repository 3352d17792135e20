/*
 * Checks how ChannelCsv turns the text of a channel list into rows, and those rows into the
 * radio's 16 channels. A table slot supplies the cases for the test of the same name. Tests read
 * text or bytes, look at each row's status, notes and values, and where the result matters as a
 * whole they apply the rows to a list of channels and compare that. Most reads are for model 5520
 * in its default band; the export test takes model and band from its sample data instead. The
 * tests share no state, so each one can run alone or in another order.
 */
#include "core/exchange/ChannelCsvCases.h"

#include "core/values/ChannelChoice.h"

#include <QStringEncoder>
#include <QtTest>

using namespace ChannelCsvCases;

class TestChannelCsv : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once per
    // row. Rename both together, or the test finds no columns to fetch.
    void tolerantCells_data();
    void tolerantCells();
    void spreadsheetShapes_data();
    void spreadsheetShapes();
    void rowsOutsideTheChannelsAreSkipped();
    void badTextIsRefusedWhole_data();
    void badTextIsRefusedWhole();
    void gridExportReadsBackInBothLanguages();
    void clipboardTextWithoutHeader();
    void applyOnlyTheListedOrEverything();
    void blankTxIsReceiveOnly();
    void placingRows_data();
    void placingRows();
};

// One row with a header of the grid's English titles: what each written
// value is stored as, or that it refuses its row.
void TestChannelCsv::tolerantCells_data()
{
    // Names and types must match the QFETCH lines of tolerantCells. Qt Test looks columns up by
    // name while running, so a mismatch shows up only then, not when compiling.
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("stored"); // empty: the row is refused
    QTest::addColumn<QList<Kind>>("notes");

    const QString rx = QStringLiteral("RX Frequency"), dec = QStringLiteral("QT/DQT Dec");
    const QString power = QStringLiteral("TX Power");
    QTest::newRow("whole MHz") << rx << "451"
                               << "451.00000" << QList<Kind>{};
    QTest::newRow("decimal comma") << rx << "451,125"
                                   << "451.12500" << QList<Kind>{};
    QTest::newRow("unit") << rx << "451.125 MHz"
                          << "451.12500" << QList<Kind>{};
    // 3.1 kHz above 451 MHz goes down to it. The row is still stored, and the note is what tells
    // that the value was moved.
    QTest::newRow("snapped") << rx << "451.0031"
                             << "451.00000" << QList<Kind>{Kind::Snapped};
    // Two limits apply: a frequency outside the band but within the model is stored with a note,
    // while 700 in the next case is outside the model and refuses its row.
    QTest::newRow("outside band kept") << rx << "420.000"
                                       << "420.00000" << QList<Kind>{Kind::OutsideBand};
    QTest::newRow("outside model") << rx << "700"
                                   << "" << QList<Kind>{Kind::OutsideModel};
    QTest::newRow("not a number") << rx << "4S1.1"
                                  << "" << QList<Kind>{Kind::NotFrequency};
    // A tone stored in another form than written gets a ToneRead note, as 67 becoming 67.0 does;
    // 88.5 below is already in the stored form and gets none.
    QTest::newRow("ctcss whole") << dec << "67"
                                 << "67.0" << QList<Kind>{Kind::ToneRead};
    QTest::newRow("ctcss as written") << dec << "88.5"
                                      << "88.5" << QList<Kind>{};
    QTest::newRow("ctcss two decimals") << dec << "67.00"
                                        << "67.0" << QList<Kind>{Kind::ToneRead};
    // A tone between tenths is refused rather than rounded to a neighbour, unlike a frequency,
    // which is moved to one that can be stored.
    QTest::newRow("ctcss between tenths") << dec << "67.05"
                                          << "" << QList<Kind>{Kind::NotTone};
    QTest::newRow("dcs leading zero") << dec << "023"
                                      << "D023N" << QList<Kind>{Kind::ToneRead};
    QTest::newRow("dcs short") << dec << "D23N"
                               << "D023N" << QList<Kind>{Kind::ToneRead};
    QTest::newRow("dcs lower case") << dec << "d754i"
                                    << "D754I" << QList<Kind>{Kind::ToneRead};
    QTest::newRow("dcs reversed") << dec << "D023R"
                                  << "D023I" << QList<Kind>{Kind::ToneRead};
    QTest::newRow("dcs no polarity") << dec << "D125"
                                     << "D125N" << QList<Kind>{Kind::ToneRead};
    // A bare number can mean either kind of tone. 67 above is read as CTCSS, but 23 is too low for
    // that and becomes the DCS code 023 with normal polarity.
    QTest::newRow("too low for ctcss") << dec << "23"
                                       << "D023N" << QList<Kind>{Kind::ToneRead};
    // DCS codes are octal, so the digit 8 makes this no code at all.
    QTest::newRow("dcs not octal") << dec << "D028N"
                                   << "" << QList<Kind>{Kind::NotTone};
    // Here the empty text does not mean a refused row: it is how no tone reads as text. The empty
    // list of notes is what makes the test expect a stored row.
    QTest::newRow("none word") << dec << "none"
                               << "" << QList<Kind>{};
    QTest::newRow("chinese none") << dec << "无"
                                  << "" << QList<Kind>{};
    QTest::newRow("garbage tone") << dec << "loud"
                                  << "" << QList<Kind>{Kind::NotTone};
    // For a list column the stored value is the item's position, written as a number: low is 0 and
    // high is 1, in either language.
    QTest::newRow("list any case") << power << "low"
                                   << "0" << QList<Kind>{};
    QTest::newRow("list chinese") << power << "高"
                                  << "1" << QList<Kind>{};
    QTest::newRow("list unknown") << power << "max"
                                  << "" << QList<Kind>{Kind::NotItem};
}

void TestChannelCsv::tolerantCells()
{
    QFETCH(QString, column);
    QFETCH(QString, written);
    QFETCH(QString, stored);
    QFETCH(QList<Kind>, notes);

    QString header = QStringLiteral("Channel No.,RX Frequency");
    QString row = QStringLiteral("5,451.00000");
    if (column == QLatin1String("RX Frequency")) {
        // The quotes keep a written comma inside its cell; without them 451,125 would split into
        // two. The RX case replaces the whole row, as RX is already the second column.
        row = QStringLiteral("5,\"%1\"").arg(written);
    } else {
        header += u',' + column;
        row += QStringLiteral(",\"%1\"").arg(written);
    }
    const ChannelCsv::Import import = readUhf((header + u'\n' + row + u'\n').toUtf8());
    QVERIFY(import.ok());
    QCOMPARE(import.rows.size(), 1);
    const ChannelCsv::Row &r = import.rows[0];
    QCOMPARE(kindsOf(r), notes);
    // Whether the row must be refused follows from the expected notes, not from an empty stored
    // text, which also stands for no tone. The notes are built with their other members empty, so
    // the kind alone has to decide.
    const bool refused = std::any_of(notes.begin(), notes.end(), [](Kind k) {
        return ChannelCsv::Note{k, {}, {}, {}}.refuses();
    });
    QCOMPARE(r.status, refused ? Status::Refused : Status::Stored);
    // A refused row has no stored value to compare, so its case ends with the status and the
    // notes.
    if (refused)
        return;
    QCOMPARE(r.channel, 5);
    if (column == QLatin1String("RX Frequency"))
        QCOMPARE(r.values.rx().toString(), stored);
    else if (column == QLatin1String("QT/DQT Dec"))
        QCOMPARE(r.values.decodeTone().toString(), stored);
    else
        QCOMPARE(QString::number(ChannelChoice::position(r.values, Field::Power)), stored);
    // The notes read as sentences naming the column.
    for (const ChannelCsv::Note &note : r.notes)
        QVERIFY(ChannelCsv::describe(note).startsWith(column));
}

// The same two channels however a spreadsheet saved them.
void TestChannelCsv::spreadsheetShapes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");

    // One text with many oddities: spaces around a title, mixed case, TX before RX, the channel
    // number in third place, an unknown column, and decimal commas both bare and quoted, which is
    // why semicolons separate the cells.
    const QString text = QStringLiteral("  tx frequency ;RX FREQUENCY;Channel No.;Unknown;w/n\r\n"
                                        "451,12500;451,12500;2;x;Narrow\r\n"
                                        "\"462,5\";\"462,5\";9;;wide\r\n");
    QTest::newRow("semicolons, CRLF, any case") << text.toUtf8() << "UTF-8";
    QTest::newRow("with byte order mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << "UTF-8";
    QString tabbed = text;
    // The decimal commas stay, so the reader has to find the tab as separator although every data
    // line also contains commas.
    tabbed.replace(u';', u'\t').replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QTest::newRow("tabs, LF") << tabbed.toUtf8() << "UTF-8";
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QTest::newRow("UTF-16 as spreadsheets save unicode text")
        << QByteArray(utf16.encode(tabbed)) << "UTF-16";

    // A Chinese header in GB18030, as a Chinese spreadsheet saves it.
    const QString chinese = QStringLiteral("信道号,接收频率,发射频率,宽/窄带\n"
                                           "2,451.125,451.125,窄带\n9,462.5,462.5,宽带\n");
    QStringEncoder gb("GB18030");
    // Whether Qt knows GB18030 depends on how it was built. Without it the case is left out
    // instead of failing.
    if (gb.isValid())
        QTest::newRow("chinese header in GB18030") << QByteArray(gb.encode(chinese)) << "GB18030";
    QTest::newRow("chinese header in UTF-8") << chinese.toUtf8() << "UTF-8";
}

void TestChannelCsv::spreadsheetShapes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    const ChannelCsv::Import import = readUhf(bytes);
    QVERIFY2(import.ok(), qPrintable(ChannelCsv::describe(import.failure)));
    QCOMPARE(import.encoding, encoding);
    QCOMPARE(import.storedRows(), 2);
    // Applied to 16 unused channels, so anything in the result comes from the list. Channel
    // numbers start at 1 and indexes at 0: channels 2 and 9 are looked up at 1 and 8.
    const QList<Channel> channels = import.apply(QList<Channel>(16), ApplyMode::ReplaceAll);
    QCOMPARE(channels[1].rx().toString(), QStringLiteral("451.12500"));
    QCOMPARE(channels[1].tx().toString(), QStringLiteral("451.12500"));
    // Positions in the bandwidth list: narrow is 1 and wide is 0.
    QCOMPARE(ChannelChoice::position(channels[1], Field::Bandwidth), 1);
    QCOMPARE(channels[8].rx().toString(), QStringLiteral("462.50000"));
    QCOMPARE(ChannelChoice::position(channels[8], Field::Bandwidth), 0);
    // Columns the text lacks take a new channel's defaults.
    QCOMPARE(ChannelChoice::position(channels[8], Field::Power), 1);
    QVERIFY(!channels[0].isUsed());
}

void TestChannelCsv::rowsOutsideTheChannelsAreSkipped()
{
    // 0 and 17 lie outside channels 1 to 16, 3 comes twice, and 4 has no RX frequency. Each of
    // these has its own outcome, and the rows after it are still read.
    QString text = QStringLiteral("Channel No.,RX Frequency\n0,451\n17,451\n3,451\n3,452\n4,\n");
    ChannelCsv::Import import = readUhf(text.toUtf8());
    QCOMPARE(import.rows.size(), 5);
    QCOMPARE(import.rows[0].status, Status::Skipped);
    QCOMPARE(import.rows[1].status, Status::Skipped);
    QCOMPARE(import.rows[2].status, Status::Stored);
    // The first row for a channel wins: 451 stays stored and the later 452 is refused as a
    // duplicate.
    QCOMPARE(import.rows[3].status, Status::Refused);
    QCOMPARE(kindsOf(import.rows[3]), QList<Kind>{Kind::Duplicate});
    QCOMPARE(import.rows[3].line, 5);
    QCOMPARE(import.rows[4].status, Status::Empty);

    // Without a channel column the rows take the channels in turn; what is left over is skipped.
    text = QStringLiteral("RX Frequency\n");
    // Twenty different frequencies, 451.100 to 451.195 in steps of 5 kHz: four more than there are
    // channels.
    for (int i = 0; i < 20; ++i)
        text += QStringLiteral("451.%1\n").arg(i * 5 + 100, 3, 10, QLatin1Char('0'));
    import = readUhf(text.toUtf8());
    QCOMPARE(import.storedRows(), 16);
    QCOMPARE(import.rows[16].status, Status::Skipped);
    QCOMPARE(kindsOf(import.rows[19]), QList<Kind>{Kind::NoRoom});
}

void TestChannelCsv::badTextIsRefusedWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ChannelCsv::Failure>("failure");

    using F = ChannelCsv::Failure;
    // The length is given because a QByteArray made from a bare literal ends at the first NUL. 18
    // covers the header with its line end (13), 451 (3) and two NULs.
    QTest::newRow("nul bytes") << QByteArray("RX Frequency\n451\0\0\x01", 18) << F::Binary;
    QTest::newRow("control bytes") << QByteArray("RX Frequency\n\x01\x02\x03") << F::Binary;
    QTest::newRow("image") << QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") << F::Binary;
    // The digits alone fill the limit exactly; the header in front takes the text over it.
    QTest::newRow("over 1 MB") << QByteArray("RX Frequency\n") +
                                      QByteArray(ChannelCsv::MaxBytes, '1')
                               << F::TooLarge;
    QTest::newRow("empty") << QByteArray("\r\n\r\n") << F::Empty;
    QTest::newRow("open quote") << QByteArray("RX Frequency\n\"451") << F::OpenQuote;
    QTest::newRow("no known column") << QByteArray("Freq,Tone\n451,67\n") << F::NoRxColumn;
}

void TestChannelCsv::badTextIsRefusedWhole()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ChannelCsv::Failure, failure);
    const ChannelCsv::Import import = readUhf(bytes);
    QCOMPARE(import.failure, failure);
    // A failure of the text as a whole leaves no rows behind, so nothing of a bad list can be
    // applied by mistake.
    QVERIFY(import.rows.isEmpty());
    QVERIFY(!ChannelCsv::describe(failure).isEmpty());
}

void TestChannelCsv::gridExportReadsBackInBothLanguages()
{
    const RadioData data = sampleData();
    for (const ChannelCsv::Vocabulary &words :
         {ChannelCsv::Vocabulary::english(), ChannelCsv::Vocabulary::chinese()}) {
        const QString csv = ChannelCsv::write(data, ChannelCsv::Layout::Grid, words);
        QVERIFY(csv.startsWith(words.titles.join(u',')));
        // The reader is not told which language the export used and has to recognise it from the
        // text.
        const ChannelCsv::Import import =
            ChannelCsv::read(csv.toUtf8(), data.model(), data.bandEdges());
        QVERIFY(import.ok());
        QCOMPARE(import.refusedRows(), 0);
        // Compares all 16 channels whole, so a field that the export drops or the reader misreads
        // fails here.
        QCOMPARE(import.apply(QList<Channel>(16), ApplyMode::ReplaceAll), data.channels());
    }
}

// The clipboard: what the grid copies pastes back; cells from a spreadsheet
// without a header start at RX or at Channel No.
void TestChannelCsv::clipboardTextWithoutHeader()
{
    const RadioData data = sampleData();
    const QString copied =
        ChannelCsv::writeTabbed({{3, data.channel(3)}, {4, data.channel(4)}, {5, Channel()}},
                                ChannelCsv::Vocabulary::chinese());
    ChannelCsv::Import import = ChannelCsv::readText(copied, uhf(), uhfBand());
    QVERIFY(import.ok());
    QCOMPARE(import.rows.size(), 3);
    QCOMPARE(import.rows[0].values, data.channel(3));
    // The row was copied from channel 3 but comes back as 1: pasted rows are numbered by their
    // order. The line starting with 7 at the end of this test gets 1 as well.
    QCOMPARE(import.rows[0].channel, 1);
    QCOMPARE(import.rows[1].values, data.channel(4));
    QCOMPARE(import.rows[2].status, Status::Empty);

    import = ChannelCsv::readText(QStringLiteral("451.125\t451.125\t67\n462.5\t\tD23N\n"), uhf(),
                                  uhfBand());
    QVERIFY(import.ok());
    QCOMPARE(import.rows.size(), 2);
    QCOMPARE(import.rows[0].values.rx().toString(), QStringLiteral("451.12500"));
    QCOMPARE(import.rows[0].values.decodeTone().toString(), QStringLiteral("67.0"));
    // The empty cell between the two tabs holds the TX column's place, so D23N is still read as
    // the decode tone.
    QCOMPARE(import.rows[1].values.tx(), Frequency());
    QCOMPARE(import.rows[1].values.decodeTone().toString(), QStringLiteral("D023N"));

    import = ChannelCsv::readText(QStringLiteral("7\t451.125\t451.125\n"), uhf(), uhfBand());
    QCOMPARE(import.rows.value(0).values.rx().toString(), QStringLiteral("451.12500"));
    QCOMPARE(import.rows.value(0).channel, 1);
}

// Only the channels the list fills or empties change, unless the list is to
// replace the whole channel list; a refused row changes nothing either way.
void TestChannelCsv::applyOnlyTheListedOrEverything()
{
    const RadioData data = sampleData();
    // One row of each effect: channel 1 is filled, channel 2 is emptied by its blank RX cell, and
    // 999 is refused.
    const ChannelCsv::Import import = readUhf("Channel No.,RX Frequency\n"
                                              "1,451\n"
                                              "2,\n"
                                              "5,999\n");
    QCOMPARE(import.storedRows(), 1);
    QCOMPARE(import.refusedRows(), 1);

    // Starts from the sample's own channels, so channel 5 has to keep what it held although the
    // list names it.
    QList<Channel> expected = data.channels();
    expected[0] = Channel::withDefaults(frequencyOf(QStringLiteral("451.00000")));
    expected[1] = Channel();
    QCOMPARE(import.apply(data.channels(), ApplyMode::OnlyListed), expected);

    // Starts from 16 unused channels: whatever the sample holds beyond channel 1 has to go,
    // channel 5 included, since its refused row puts nothing there.
    expected = QList<Channel>(16);
    expected[0] = Channel::withDefaults(frequencyOf(QStringLiteral("451.00000")));
    QCOMPARE(import.apply(data.channels(), ApplyMode::ReplaceAll), expected);
}

// An empty TX cell, or the exchange layout's Duplex "off", keeps the channel
// receive only, and says so; a list without a TX column gives TX = RX.
void TestChannelCsv::blankTxIsReceiveOnly()
{
    const ChannelCsv::Import grid = readUhf("RX Frequency,TX Frequency\n451,\n452,453\n");
    QCOMPARE(grid.rows[0].values.tx(), Frequency());
    QCOMPARE(kindsOf(grid.rows[0]), QList<Kind>{Kind::ReceiveOnly});
    QCOMPARE(grid.rows[0].notes[0].field, Field::Tx);
    QVERIFY(grid.rows[0].notes[0].warns());
    QCOMPARE(ChannelCsv::describe(grid.rows[0].notes[0]),
             QStringLiteral("TX Frequency: no TX frequency: receive only"));
    QVERIFY(grid.rows[1].notes.isEmpty());

    const ChannelCsv::Import noTxColumn = readUhf("RX Frequency\n451\n");
    QCOMPARE(noTxColumn.rows[0].values.tx().toString(), QStringLiteral("451.00000"));
    QVERIFY(noTxColumn.rows[0].notes.isEmpty());

    const ChannelCsv::Import exchange = readUhf("Location,Frequency,Duplex\n1,451,off\n");
    QCOMPARE(exchange.rows[0].values.tx(), Frequency());
    QCOMPARE(kindsOf(exchange.rows[0]), QList<Kind>{Kind::ReceiveOnly});
}

void TestChannelCsv::placingRows_data()
{
    QTest::addColumn<bool>("renumber");
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("takeFitting");
    QTest::addColumn<QList<int>>("leftOut");
    // Per row: its channel, or a letter: R refused, S skipped, E empty.
    QTest::addColumn<QString>("placed");
    QTest::newRow("as listed") << false << 1 << false << QList<int>{} << "1 R 3 S E";
    // Taking only fitting rows turns the refusal of 146.52 into a skip; the Location 121 is
    // skipped either way.
    QTest::newRow("fitting rows only") << false << 1 << true << QList<int>{} << "1 S 3 S E";
    // Renumbering ignores the Location: 146.52 uses up no number, so 462.5625 gets 2, and 446.1,
    // listed at 121, now gets 3.
    QTest::newRow("in order") << true << 1 << true << QList<int>{} << "1 S 2 3 E";
    // From 15 there is room for two: 446.00625 takes 15 and 462.5625 takes 16, which leaves no
    // channel for 446.1.
    QTest::newRow("in order from 15") << true << 15 << true << QList<int>{} << "15 S 16 S E";
    // Rows are left out by their index from 0, not by Location. The first row uses up no number,
    // so 462.5625 gets 1 and 446.1 gets 2.
    QTest::newRow("a row left out") << true << 1 << true << QList<int>{0} << "S S 1 2 E";
}

// A mixed-band list with a Location beyond the radio's channels, read for
// the UHF model.
void TestChannelCsv::placingRows()
{
    QFETCH(bool, renumber);
    QFETCH(int, from);
    QFETCH(bool, takeFitting);
    QFETCH(QList<int>, leftOut);
    QFETCH(QString, placed);
    const QByteArray list = "Location,Frequency\n1,446.00625\n2,146.52\n3,462.5625\n121,446.1\n"
                            "5,\n";
    ChannelCsv::ReadOptions options;
    options.renumber = renumber;
    options.from = from;
    options.takeFitting = takeFitting;
    options.leftOut = leftOut;
    const ChannelCsv::Import import = ChannelCsv::read(list, uhf(), uhfBand(), {}, options);
    QStringList shown;
    for (const ChannelCsv::Row &row : import.rows) {
        switch (row.status) {
        case Status::Refused:
            shown << QStringLiteral("R");
            break;
        case Status::Skipped:
            // A skipped row carries channel 0, which is no channel of the radio.
            QCOMPARE(row.channel, 0);
            shown << QStringLiteral("S");
            break;
        case Status::Empty:
            shown << QStringLiteral("E");
            break;
        case Status::Stored:
            shown << QString::number(row.channel);
            break;
        }
    }
    QCOMPARE(shown.join(u' '), placed);
    // The sentence names the column by the list's own title, Frequency, and not by the grid's RX
    // Frequency.
    if (takeFitting && leftOut.isEmpty())
        QCOMPARE(ChannelCsv::describe(import.rows[1].notes.constFirst()),
                 QStringLiteral("Frequency: 146.52 MHz is outside the range of Veltrax(UHF); row "
                                "skipped"));
    if (renumber && from == 15)
        QCOMPARE(ChannelCsv::describe(import.rows[3].notes.constLast()),
                 QStringLiteral("no channel is left for this row; row skipped"));
}

// Runs the tests on a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TestChannelCsv)
#include "tst_channelcsv.moc"
