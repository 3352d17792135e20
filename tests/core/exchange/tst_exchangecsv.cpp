/*
 * Runs lists of channels in CSV text through the reader and compares the outcome with values
 * worked out by hand. Most tests pass a literal list to readUhf and look at the Import it returns:
 * findings about the whole list, and rows that carry a status, a channel number, decoded values
 * and notes. The round trip instead starts from sample data, writes it and reads that text back.
 * Where wording matters, describe turns each note into the sentence that is compared. The tests
 * share no state, so each can run alone.
 */
#include "core/exchange/ChannelCsvCases.h"

#include "core/values/ChannelChoice.h"

#include <QtTest>

using namespace ChannelCsvCases;

// Channel lists in the exchange layout: its tone modes, a list written and
// read back, lists as they come, the values told as written, and the
// defaults of short rows.
class TestExchangeCsv : public QObject
{
    Q_OBJECT

private slots:
    void exchangeLayoutToneModes();
    void exchangeLayoutRoundTrip();
    void exchangeListsAsTheyCome();
    // Qt Test pairs this slot with the next by its _data suffix and runs that one once per table
    // row.
    void exchangeValuesToldAsWritten_data();
    void exchangeValuesToldAsWritten();
    void shortRowsNameTheirDefaults();
};

// A list in the exchange layout with every tone mode, as its documentation
// describes the columns: Tone sends rToneFreq, TSQL uses cToneFreq both ways,
// DTCS one code both ways, Cross as CrossMode says.
void TestExchangeCsv::exchangeLayoutToneModes()
{
    // The tone columns hold values even where the row's mode must ignore them, so a wrong pick
    // shows. Row 2 has 67.0 beside 88.5 and must send 67.0; row 3 has 88.5 beside 100.0 and must
    // use 100.0; row 1 has an empty Tone and must end with no tone at all.
    const QByteArray csv =
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
        "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n"
        "1,Plain,446.006250,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,6.25,,1.0W,x,,,,\r\n"
        "2,Tone,451.000000,+,5.000000,Tone,67.0,88.5,023,NN,023,Tone->Tone,FM,5.00,S,5.0W,,,,,\r\n"
        "3,Tsql,456.000000,-,5.000000,TSQL,88.5,100.0,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n"
        "4,Dtcs,452.000000,split,462.000000,DTCS,88.5,88.5,754,RN,023,Tone->Tone,FM,5.00,,5W,,,,,"
        "\r\n"
        "5,X1,452.500000,,0.000000,Cross,71.9,88.5,023,NR,131,Tone->DTCS,FM,5.00,,5.0W,,,,,\r\n"
        "6,X2,453.000000,,0.000000,Cross,88.5,97.4,065,NN,023,DTCS->Tone,FM,5.00,,5.0W,,,,,\r\n"
        "7,X3,453.500000,off,0.000000,Cross,88.5,110.9,023,NN,023,->Tone,FM,5.00,,5.0W,,,,,\r\n"
        "8,X4,454.000000,,0.000000,Cross,88.5,88.5,025,NN,026,DTCS->DTCS,FM,5.00,,5.0W,,,,,\r\n"
        "9,Am,454.500000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,5.0W,,,,,\r\n"
        "20,Far,455.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,\r\n";
    const ChannelCsv::Import import = readUhf(csv);
    // This speaks for the list as a whole: it holds although one row is refused and another
    // skipped.
    QVERIFY(import.ok());
    QCOMPARE(import.layout, ChannelCsv::Layout::Exchange);
    // Refused and skipped rows stay in the list, so an index here follows the order of the CSV
    // lines.
    QCOMPARE(import.rows.size(), 10);
    QVERIFY(!import.zeroBased);

    struct Expected
    {
        // An empty tx means the channel does not transmit, an empty decode or encode that it has
        // no tone.
        QString rx, tx, decode, encode;
        // Positions in the lists of choices: power 0 is Low and 1 High, bandwidth 0 is wide (FM)
        // and 1 narrow (NFM).
        int power, bandwidth, scanAdd;
    };
    // TX follows Duplex: 451 + 5 gives 456, 456 - 5 gives 451, split takes 462 as it stands, off
    // leaves it empty. The first polarity letter belongs to the code sent and the second to the
    // code received, with R shown as I: 754 with RN sends D754I and expects D754N. In row 5, NR
    // makes the received 131 D131I, while 71.9 is sent.
    const QList<Expected> expected = {
        {"446.00625", "446.00625", "", "", 0, 1, ChannelChoice::Yes},
        {"451.00000", "456.00000", "", "67.0", 1, 0, ChannelChoice::No},
        {"456.00000", "451.00000", "100.0", "100.0", 1, 0, ChannelChoice::Yes},
        {"452.00000", "462.00000", "D754N", "D754I", 1, 0, ChannelChoice::Yes},
        {"452.50000", "452.50000", "D131I", "71.9", 1, 0, ChannelChoice::Yes},
        {"453.00000", "453.00000", "97.4", "D065N", 1, 0, ChannelChoice::Yes},
        {"453.50000", "", "110.9", "", 1, 0, ChannelChoice::Yes},
        {"454.00000", "454.00000", "D026N", "D025N", 1, 0, ChannelChoice::Yes},
    };
    // Covers only the eight rows that are stored; the last two are checked after the loop.
    for (int i = 0; i < expected.size(); ++i) {
        const ChannelCsv::Row &row = import.rows[i];
        const Expected &e = expected[i];
        QCOMPARE(row.status, Status::Stored);
        QCOMPARE(row.channel, i + 1);
        QCOMPARE(frequencyText(row.values.rx()), e.rx);
        QCOMPARE(frequencyText(row.values.tx()), e.tx);
        QCOMPARE(row.values.decodeTone().toString(), e.decode);
        QCOMPARE(row.values.encodeTone().toString(), e.encode);
        QCOMPARE(ChannelChoice::position(row.values, Field::Power), e.power);
        QCOMPARE(ChannelChoice::position(row.values, Field::Bandwidth), e.bandwidth);
        // Skip is the reverse of this field: S in row 2 gives No, an empty cell gives Yes.
        QCOMPARE(ChannelChoice::position(row.values, Field::ScanAdd), e.scanAdd);
    }
    QCOMPARE(import.rows[0].name, QStringLiteral("Plain"));
    QCOMPARE(import.rows[0].comment, QStringLiteral("x"));
    // AM is a mode the radio lacks, which refuses the row, while Location 20 lies beyond its 16
    // channels and only skips it.
    QCOMPARE(import.rows[8].status, Status::Refused);
    QCOMPARE(kindsOf(import.rows[8]), QList<Kind>{Kind::Unsupported});
    QCOMPARE(import.rows[9].status, Status::Skipped);
}

// What the exchange layout writes reads back as the same channels.
void TestExchangeCsv::exchangeLayoutRoundTrip()
{
    const RadioData data = sampleData();
    const QString csv = ChannelCsv::write(data, ChannelCsv::Layout::Exchange);
    QVERIFY(csv.startsWith(ChannelCsv::exchangeHeader().join(u',') + QStringLiteral("\r\n")));
    const ChannelCsv::Import import =
        ChannelCsv::read(csv.toUtf8(), data.model(), data.bandEdges());
    QVERIFY(import.ok());
    QCOMPARE(import.refusedRows(), 0);
    // The layout has no place for beat shift and busy lockout: channels keep what they had.
    QCOMPARE(import.apply(data.channels(), ApplyMode::ReplaceAll), data.channels());
    // These are channel numbers counted from 1, not list indexes.
    QCOMPARE(ChannelCsv::lostInExchange(data), QList<int>({1, 2, 16}));
    // Applied to empty channels there is nothing to keep, so the two settings the layout cannot
    // carry come out as No.
    const QList<Channel> fresh = import.apply(QList<Channel>(16), ApplyMode::ReplaceAll);
    for (int n = 1; n <= data.channelCount(); ++n) {
        Channel want = data.channel(n);
        if (want.isUsed()) {
            ChannelChoice::setPosition(&want, Field::BeatShift, ChannelChoice::No);
            ChannelChoice::setPosition(&want, Field::BusyLockout, ChannelChoice::No);
        }
        QCOMPARE(fresh[n - 1], want);
    }
}

// Lists of the other programmers as they are written: Locations from 0, only
// Location, Name and Frequency, names the radio cannot keep.
void TestExchangeCsv::exchangeListsAsTheyCome()
{
    // A list holding Location 0 is counted from 0, so each number moves up by one: 0 becomes
    // channel 1, 15 becomes 16, and 16 would be 17, which the radio does not have.
    const ChannelCsv::Import zero = readUhf("Location,Name,Frequency\n"
                                            "0,Gate,451\n"
                                            "15,Yard,452\n"
                                            "16,Far,453\n");
    QVERIFY(zero.ok());
    QVERIFY(zero.zeroBased);
    QCOMPARE(zero.rows[0].channel, 1);
    QCOMPARE(zero.rows[1].channel, 16);
    QCOMPARE(zero.rows[2].status, Status::Skipped);
    QCOMPARE(ChannelCsv::describe(zero.rows[2].notes[0]),
             QStringLiteral(
                 "Location: \"16\" is none of the numbers this radio takes (0-15); row skipped"));
    // Every column but Frequency may be missing: simplex, no tone, FM, High, scanned.
    const Channel gate = zero.rows[0].values;
    QCOMPARE(gate.rx().toString(), QStringLiteral("451.00000"));
    QCOMPARE(gate.tx().toString(), QStringLiteral("451.00000"));
    QCOMPARE(gate.decodeTone(), Tone());
    QCOMPARE(gate.encodeTone(), Tone());
    QCOMPARE(ChannelChoice::position(gate, Field::Bandwidth), 0);
    QCOMPARE(ChannelChoice::position(gate, Field::Power), 1);
    QCOMPARE(ChannelChoice::position(gate, Field::ScanAdd), ChannelChoice::Yes);
    // Columns absent from the header leave no note, unlike the missing cells in
    // shortRowsNameTheirDefaults.
    QVERIFY(zero.rows[0].notes.isEmpty());
    // Names of the rows stored; the skipped row's name is no loss.
    QCOMPARE(zero.namesNotKept, 2);

    // Without a Location 0 the numbers are channel numbers already, so 16 is valid here.
    const ChannelCsv::Import fromOne = readUhf("Location,Frequency\n1,451\n16,452\n");
    QVERIFY(!fromOne.zeroBased);
    QCOMPARE(fromOne.rows[1].channel, 16);
    QCOMPARE(fromOne.namesNotKept, 0);
}

void TestExchangeCsv::exchangeValuesToldAsWritten_data()
{
    // Columns and values are appended to the header and the row, so both need the same number of
    // commas.
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("power") << "Power"
                           << "max"
                           << QStringList{"Power: \"max\": this radio has Low and High power only, "
                                          "or give a wattage (up to 2 W is Low, above is High)"};
    QTest::newRow("mode") << "Mode"
                          << "DV" << QStringList{"Mode DV: this radio holds FM / NFM only"};
    QTest::newRow("reverse tone squelch")
        << "Tone"
        << "TSQL-R" << QStringList{"Tone TSQL-R: this radio holds Tone / TSQL / DTCS / Cross only"};
    QTest::newRow("computed TX outside the range")
        << "Duplex,Offset"
        << "+,600"
        << QStringList{"TX (Frequency + Offset): 1051.00000 MHz is outside the range of "
                       "Veltrax(UHF)"};
    // DTCS uses the code both ways, yet the bad code must be told only once.
    QTest::newRow("a bad DCS code once")
        << "Tone,DtcsCode,DtcsPolarity"
        << "DTCS,999,NN" << QStringList{"DtcsCode: \"D999N\" is not a tone"};
    QTest::newRow("duplex") << "Duplex"
                            << "sideways"
                            << QStringList{"Duplex: \"sideways\" is not a duplex value (empty, +, "
                                           "-, split or off)"};
    // The trailing comma gives Offset a cell of its own that is empty.
    QTest::newRow("split without TX")
        << "Duplex,Offset"
        << "split," << QStringList{"Offset: split, but the TX frequency is missing"};
}

void TestExchangeCsv::exchangeValuesToldAsWritten()
{
    QFETCH(QString, columns);
    QFETCH(QString, values);
    QFETCH(QStringList, told);
    // Both placeholders are filled in one call; the row with Offset 600 becomes
    // "Location,Frequency,Duplex,Offset" over "1,451,+,600". Location and Frequency are valid in
    // themselves, so a refusal comes from the added columns.
    const ChannelCsv::Import import =
        readUhf(QStringLiteral("Location,Frequency,%1\n1,451,%2\n").arg(columns, values).toUtf8());
    QCOMPARE(import.rows[0].status, Status::Refused);
    QStringList said;
    for (const ChannelCsv::Note &note : import.rows[0].notes)
        said << ChannelCsv::describe(note);
    // Comparing whole lists also fails on an extra note or a different order.
    QCOMPARE(said, told);
}

// A row shorter than its header takes a new channel's values, each named.
void TestExchangeCsv::shortRowsNameTheirDefaults()
{
    // Row 1 stops after two of ten cells. Row 2 has all ten, but its closing comma leaves the last
    // one empty, which counts as not given too.
    const ChannelCsv::Import import =
        readUhf("Channel No.,RX Frequency,TX Frequency,QT/DQT Dec,QT/DQT Enc,TX Power,W/N,"
                "Scan Add,Beat Shift,Busy Lockout\n"
                "1,462.56250\n"
                "2,462.57500,462.57500,None,None,Low,Narrow,Yes,No,\n");
    QCOMPARE(import.rows[0].status, Status::Stored);
    QCOMPARE(import.rows[0].values,
             Channel::withDefaults(frequencyOf(QStringLiteral("462.56250"))));
    QStringList said;
    for (const ChannelCsv::Note &note : import.rows[0].notes)
        said << ChannelCsv::describe(note);
    // One note for each of the eight missing cells, in header order. Scan Add falls back to No
    // here, whereas an exchange list without Skip gives Yes.
    QCOMPARE(said,
             QStringList({"TX Frequency: not given; 462.56250 taken",
                          "QT/DQT Dec: not given; None taken", "QT/DQT Enc: not given; None taken",
                          "TX Power: not given; High taken", "W/N: not given; Wide taken",
                          "Scan Add: not given; No taken", "Beat Shift: not given; No taken",
                          "Busy Lockout: not given; No taken"}));
    QCOMPARE(import.rows[1].notes.size(), 1);
    QCOMPARE(ChannelCsv::describe(import.rows[1].notes[0]),
             QStringLiteral("Busy Lockout: not given; No taken"));
}

// Creates no application object, so tests added here cannot rely on an event loop.
QTEST_APPLESS_MAIN(TestExchangeCsv)
#include "tst_exchangecsv.moc"
