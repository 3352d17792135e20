/*
 * Checks how channel lists in CSV or tabbed text become radio channels, and how channels are
 * written back out. Text goes through ChannelCsv::read() or readText(), which gives an Import with
 * one Row per line, each with a status, a channel number, values and notes; apply() then lays the
 * stored rows over a list of channels. The tests look at each of these stages, and at the
 * sentences describe() makes of notes and failures. Two layouts are covered: the grid's own, with
 * English or Chinese titles, and the exchange layout with Location and Frequency columns. Apart
 * from the round trips of the sample data, the lists are read for the model with code 5520, so the
 * limits, 16 channels among them, are that model's.
 */
#include "support/TestSupport.h"

#include "core/exchange/ChannelCsv.h"
#include "core/values/ChannelChoice.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"

#include <QStringEncoder>
#include <QtTest>

using Field = Channel::Field;
using Status = ChannelCsv::Row::Status;
using Kind = ChannelCsv::Note::Kind;
using ApplyMode = ChannelCsv::ApplyMode;

namespace {

// The catalogue must hold this code, because the result of the lookup is dereferenced at once.
const RadioModel &uhf()
{
    return *ModelCatalogue::findByCode(QStringLiteral("5520"));
}

// The edges of the model's default band, which are narrower than what the model can take: 420 MHz
// lies outside this band but is still stored, while 700 MHz is refused.
BandEdges uhfBand()
{
    return BandTable::edges(uhf().defaultBand());
}

ChannelCsv::Import readUhf(const QByteArray &bytes)
{
    return ChannelCsv::read(bytes, uhf(), uhfBand());
}

// Keeps the order and any repeats, so comparing with an expected list also fails on an extra,
// missing or reordered note.
QList<Kind> kindsOf(const ChannelCsv::Row &row)
{
    QList<Kind> kinds;
    for (const ChannelCsv::Note &note : row.notes)
        kinds << note.kind;
    return kinds;
}

} // namespace

// Qt Test pairs a function with the one of the same name ending in _data and runs it once per row
// of that table, so the two must be renamed together.
class TestChannelCsv : public QObject
{
    Q_OBJECT

private slots:
    void tolerantCells_data();
    void tolerantCells();
    void spreadsheetShapes_data();
    void spreadsheetShapes();
    void rowsOutsideTheChannelsAreSkipped();
    void badTextIsRefusedWhole_data();
    void badTextIsRefusedWhole();
    void exchangeLayoutToneModes();
    void exchangeLayoutRoundTrip();
    void gridExportReadsBackInBothLanguages();
    void clipboardTextWithoutHeader();
    void applyOnlyTheListedOrEverything();
    void blankTxIsReceiveOnly();
    void exchangeListsAsTheyCome();
    void placingRows_data();
    void placingRows();
    void exchangeValuesToldAsWritten_data();
    void exchangeValuesToldAsWritten();
    void shortRowsNameTheirDefaults();
};

// One row with a header of the grid's English titles: what each written
// value is stored as, or that it refuses its row.
void TestChannelCsv::tolerantCells_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("stored"); // empty: the row is refused
    QTest::addColumn<QList<Kind>>("notes");

    // Two of the columns used here; tolerantCells() picks the value to compare by these same
    // titles.
    const QString rx = QStringLiteral("RX Frequency"), dec = QStringLiteral("QT/DQT Dec");
    const QString power = QStringLiteral("TX Power");
    QTest::newRow("whole MHz") << rx << "451"
                               << "451.00000" << QList<Kind>{};
    QTest::newRow("decimal comma") << rx << "451,125"
                                   << "451.12500" << QList<Kind>{};
    QTest::newRow("unit") << rx << "451.125 MHz"
                          << "451.12500" << QList<Kind>{};
    // 451.0031 is 3.1 kHz above 451.00000 and 3.15 kHz below 451.00625, so just under halfway
    // between them. The row is stored, with a note that the value was moved.
    QTest::newRow("snapped") << rx << "451.0031"
                             << "451.00000" << QList<Kind>{Kind::Snapped};
    // Being outside the band only gives a note; being outside the model's whole range, as in the
    // 700 MHz row below, refuses the row.
    QTest::newRow("outside band kept") << rx << "420.000"
                                       << "420.00000" << QList<Kind>{Kind::OutsideBand};
    QTest::newRow("outside model") << rx << "700"
                                   << "" << QList<Kind>{Kind::OutsideModel};
    QTest::newRow("not a number") << rx << "4S1.1"
                                  << "" << QList<Kind>{Kind::NotFrequency};
    // A tone that is stored in another form than it was written gets a ToneRead note, so 67 and
    // 67.00 are told as 67.0 while 88.5 has no note.
    QTest::newRow("ctcss whole") << dec << "67"
                                 << "67.0" << QList<Kind>{Kind::ToneRead};
    QTest::newRow("ctcss as written") << dec << "88.5"
                                      << "88.5" << QList<Kind>{};
    QTest::newRow("ctcss two decimals") << dec << "67.00"
                                        << "67.0" << QList<Kind>{Kind::ToneRead};
    // There is no rounding to 67.0 or 67.1: a second decimal is accepted only when it is zero.
    QTest::newRow("ctcss between tenths") << dec << "67.05"
                                          << "" << QList<Kind>{Kind::NotTone};
    // The leading zero makes this a DCS code, and a code without a polarity letter is taken as N.
    QTest::newRow("dcs leading zero") << dec << "023"
                                      << "D023N" << QList<Kind>{Kind::ToneRead};
    QTest::newRow("dcs short") << dec << "D23N"
                               << "D023N" << QList<Kind>{Kind::ToneRead};
    QTest::newRow("dcs lower case") << dec << "d754i"
                                    << "D754I" << QList<Kind>{Kind::ToneRead};
    // R is accepted for reversed polarity and stored as I.
    QTest::newRow("dcs reversed") << dec << "D023R"
                                  << "D023I" << QList<Kind>{Kind::ToneRead};
    QTest::newRow("dcs no polarity") << dec << "D125"
                                     << "D125N" << QList<Kind>{Kind::ToneRead};
    // Plain digits are tried as a CTCSS tone first, as with 67 above; 23 is too low for one and so
    // becomes the DCS code 023.
    QTest::newRow("too low for ctcss") << dec << "23"
                                       << "D023N" << QList<Kind>{Kind::ToneRead};
    // DCS codes are octal, and 8 is not an octal digit.
    QTest::newRow("dcs not octal") << dec << "D028N"
                                   << "" << QList<Kind>{Kind::NotTone};
    // Here the empty text does not mean a refusal: there is no note, the row is stored, and the
    // tone is simply none.
    QTest::newRow("none word") << dec << "none"
                               << "" << QList<Kind>{};
    QTest::newRow("chinese none") << dec << "无"
                                  << "" << QList<Kind>{};
    QTest::newRow("garbage tone") << dec << "loud"
                                  << "" << QList<Kind>{Kind::NotTone};
    // For power the stored text is the position in the list: 0 for Low, 1 for High.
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
    // For the RX column the written value replaces the good frequency. For other columns it goes
    // into a third cell beside a good one, so that nothing but the tested cell can refuse the row.
    // The quotes keep a decimal comma from splitting the cell.
    if (column == QLatin1String("RX Frequency")) {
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
    // The expected status is worked out from the expected notes: refuses() depends on the kind
    // alone here, as the other members of the Note are left empty. Snapped, OutsideBand and
    // ToneRead leave the row stored.
    const bool refused = std::any_of(notes.begin(), notes.end(), [](Kind k) {
        return ChannelCsv::Note{k, {}, {}, {}}.refuses();
    });
    QCOMPARE(r.status, refused ? Status::Refused : Status::Stored);
    if (refused)
        return;
    // A refused row ends the test above, so the values are compared only for rows that were
    // stored.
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

    // Several irregularities at once: titles out of order, in mixed case and with spaces around
    // them, a column nobody knows, and decimal commas, which need no quotes while the separator is
    // a semicolon.
    const QString text = QStringLiteral("  tx frequency ;RX FREQUENCY;Channel No.;Unknown;w/n\r\n"
                                        "451,12500;451,12500;2;x;Narrow\r\n"
                                        "\"462,5\";\"462,5\";9;;wide\r\n");
    QTest::newRow("semicolons, CRLF, any case") << text.toUtf8() << "UTF-8";
    QTest::newRow("with byte order mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << "UTF-8";
    QString tabbed = text;
    // The commas stay as they are, so this shape has tabs between cells and decimal commas inside
    // them.
    tabbed.replace(u';', u'\t').replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QTest::newRow("tabs, LF") << tabbed.toUtf8() << "UTF-8";
    // WriteBom puts the byte order mark in front of the text, and the reader is expected to name
    // the encoding plain "UTF-16".
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QTest::newRow("UTF-16 as spreadsheets save unicode text")
        << QByteArray(utf16.encode(tabbed)) << "UTF-16";

    // A Chinese header in GB18030, as a Chinese spreadsheet saves it.
    const QString chinese = QStringLiteral("信道号,接收频率,发射频率,宽/窄带\n"
                                           "2,451.125,451.125,窄带\n9,462.5,462.5,宽带\n");
    // Not every Qt build has a converter for GB18030. Without one the row is left out, and the
    // UTF-8 row still covers the Chinese titles.
    QStringEncoder gb("GB18030");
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
    // Starts from 16 unused channels. A list index is the channel number less one, so the rows for
    // channels 2 and 9 land at 1 and 8.
    const QList<Channel> channels = import.apply(QList<Channel>(16), ApplyMode::ReplaceAll);
    QCOMPARE(channels[1].rx().toString(), QStringLiteral("451.12500"));
    QCOMPARE(channels[1].tx().toString(), QStringLiteral("451.12500"));
    // Position 1 is narrow and 0 is wide, as the W/N cells of the two rows say.
    QCOMPARE(ChannelChoice::position(channels[1], Field::Bandwidth), 1);
    QCOMPARE(channels[8].rx().toString(), QStringLiteral("462.50000"));
    QCOMPARE(ChannelChoice::position(channels[8], Field::Bandwidth), 0);
    // Columns the text lacks take a new channel's defaults.
    QCOMPARE(ChannelChoice::position(channels[8], Field::Power), 1);
    // Channel 1 is not in the text and must not be filled by taking the rows in turn.
    QVERIFY(!channels[0].isUsed());
}

void TestChannelCsv::rowsOutsideTheChannelsAreSkipped()
{
    // Channels 0 and 17 lie just outside 1 to 16. The second row for channel 3 is refused, so the
    // first one stands. A channel number with an empty RX cell is an instruction to empty that
    // channel, not an error.
    QString text = QStringLiteral("Channel No.,RX Frequency\n0,451\n17,451\n3,451\n3,452\n4,\n");
    ChannelCsv::Import import = readUhf(text.toUtf8());
    QCOMPARE(import.rows.size(), 5);
    QCOMPARE(import.rows[0].status, Status::Skipped);
    QCOMPARE(import.rows[1].status, Status::Skipped);
    QCOMPARE(import.rows[2].status, Status::Stored);
    QCOMPARE(import.rows[3].status, Status::Refused);
    QCOMPARE(kindsOf(import.rows[3]), QList<Kind>{Kind::Duplicate});
    QCOMPARE(import.rows[3].line, 5);
    QCOMPARE(import.rows[4].status, Status::Empty);

    // Without a channel column the rows take the channels in turn; what is left over is skipped.
    text = QStringLiteral("RX Frequency\n");
    // Gives 451.100, 451.105 and so on up to 451.195. Rows 0 to 15 take the 16 channels, and rows
    // 16 to 19 find none left.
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
    // The length is given because the constructor would otherwise stop at the first NUL: 13 bytes
    // of header, three digits and two NULs make 18.
    QTest::newRow("nul bytes") << QByteArray("RX Frequency\n451\0\0\x01", 18) << F::Binary;
    QTest::newRow("control bytes") << QByteArray("RX Frequency\n\x01\x02\x03") << F::Binary;
    QTest::newRow("image") << QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") << F::Binary;
    // The filler alone is exactly MaxBytes long, so the header in front puts the text 13 bytes
    // over the limit.
    QTest::newRow("over 1 MB") << QByteArray("RX Frequency\n") +
                                      QByteArray(ChannelCsv::MaxBytes, '1')
                               << F::TooLarge;
    // Text of nothing but line ends counts as empty, the same as no text.
    QTest::newRow("empty") << QByteArray("\r\n\r\n") << F::Empty;
    QTest::newRow("open quote") << QByteArray("RX Frequency\n\"451") << F::OpenQuote;
    // A failure is about the text as a whole. Without a column for RX no row could be stored, so
    // reading stops here and does not refuse the rows one by one.
    QTest::newRow("no known column") << QByteArray("Freq,Tone\n451,67\n") << F::NoRxColumn;
}

void TestChannelCsv::badTextIsRefusedWhole()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ChannelCsv::Failure, failure);
    const ChannelCsv::Import import = readUhf(bytes);
    QCOMPARE(import.failure, failure);
    // No row is handed out after a failure, so a caller cannot apply part of a bad text.
    QVERIFY(import.rows.isEmpty());
    QVERIFY(!ChannelCsv::describe(failure).isEmpty());
}

// A list in the exchange layout with every tone mode, as its documentation
// describes the columns: Tone sends rToneFreq, TSQL uses cToneFreq both ways,
// DTCS one code both ways, Cross as CrossMode says.
void TestChannelCsv::exchangeLayoutToneModes()
{
    // Rows 1 to 8 are stored, row 9 is refused for AM, and Location 20 is beyond the 16 channels.
    // The tone columns are filled in even where the Tone column does not use them, which shows
    // that they are then ignored.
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
    QVERIFY(import.ok());
    QCOMPARE(import.layout, ChannelCsv::Layout::Exchange);
    QCOMPARE(import.rows.size(), 10);
    // No row has Location 0, so the numbers are taken as they stand.
    QVERIFY(!import.zeroBased);

    // The three numbers are positions in the choice lists: power 0 is Low and 1 is High, bandwidth
    // 0 is wide and 1 is narrow.
    struct Expected
    {
        QString rx, tx, decode, encode;
        int power, bandwidth, scanAdd;
    };
    // Row 2: 451 plus 5 gives TX 456, and Skip "S" takes it out of the scan. Row 4: with "split"
    // the Offset is the TX frequency itself, and polarity "RN" gives an inverted code for sending
    // and a normal one for receiving. Row 5: "Tone->DTCS" sends rToneFreq 71.9 and receives
    // RxDtcsCode 131, inverted by the second letter of "NR". Row 7: "->Tone" sends no tone.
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
    // Covers just the stored rows, in file order; the two rows left over are checked after the
    // loop.
    for (int i = 0; i < expected.size(); ++i) {
        const ChannelCsv::Row &row = import.rows[i];
        const Expected &e = expected[i];
        QCOMPARE(row.status, Status::Stored);
        QCOMPARE(row.channel, i + 1);
        QCOMPARE(frequencyText(row.values.rx()), e.rx);
        // Duplex "off" in row 7 leaves no TX frequency, which is compared here as empty text.
        QCOMPARE(frequencyText(row.values.tx()), e.tx);
        QCOMPARE(row.values.decodeTone().toString(), e.decode);
        QCOMPARE(row.values.encodeTone().toString(), e.encode);
        QCOMPARE(ChannelChoice::position(row.values, Field::Power), e.power);
        QCOMPARE(ChannelChoice::position(row.values, Field::Bandwidth), e.bandwidth);
        QCOMPARE(ChannelChoice::position(row.values, Field::ScanAdd), e.scanAdd);
    }
    // Name and comment are kept on the row, beside the channel's values and not among them.
    QCOMPARE(import.rows[0].name, QStringLiteral("Plain"));
    QCOMPARE(import.rows[0].comment, QStringLiteral("x"));
    QCOMPARE(import.rows[8].status, Status::Refused);
    QCOMPARE(kindsOf(import.rows[8]), QList<Kind>{Kind::Unsupported});
    QCOMPARE(import.rows[9].status, Status::Skipped);
}

// What the exchange layout writes reads back as the same channels.
void TestChannelCsv::exchangeLayoutRoundTrip()
{
    // Read back with the data's own model and band edges, so no frequency can be refused or noted
    // on account of another model.
    const RadioData data = sampleData();
    const QString csv = ChannelCsv::write(data, ChannelCsv::Layout::Exchange);
    QVERIFY(csv.startsWith(ChannelCsv::exchangeHeader().join(u',') + QStringLiteral("\r\n")));
    const ChannelCsv::Import import =
        ChannelCsv::read(csv.toUtf8(), data.model(), data.bandEdges());
    QVERIFY(import.ok());
    QCOMPARE(import.refusedRows(), 0);
    // The layout has no place for beat shift and busy lockout: channels keep what they had.
    QCOMPARE(import.apply(data.channels(), ApplyMode::ReplaceAll), data.channels());
    // The numbers of the channels for which the exchange layout cannot carry everything, so a user
    // can be told before it is written.
    QCOMPARE(ChannelCsv::lostInExchange(data), QList<int>({1, 2, 16}));
    // Applied to unused channels there is nothing to keep, so beat shift and busy lockout come out
    // as No. The expected channels are changed to match, and unused ones are compared as they are.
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

void TestChannelCsv::gridExportReadsBackInBothLanguages()
{
    const RadioData data = sampleData();
    // read() is not told the language; it has to recognise either set of titles by itself.
    for (const ChannelCsv::Vocabulary &words :
         {ChannelCsv::Vocabulary::english(), ChannelCsv::Vocabulary::chinese()}) {
        const QString csv = ChannelCsv::write(data, ChannelCsv::Layout::Grid, words);
        QVERIFY(csv.startsWith(words.titles.join(u',')));
        const ChannelCsv::Import import =
            ChannelCsv::read(csv.toUtf8(), data.model(), data.bandEdges());
        QVERIFY(import.ok());
        QCOMPARE(import.refusedRows(), 0);
        // The grid layout carries every field, so unlike the exchange layout it gives back the
        // same channels even when applied to an empty list.
        QCOMPARE(import.apply(QList<Channel>(16), ApplyMode::ReplaceAll), data.channels());
    }
}

// The clipboard: what the grid copies pastes back; cells from a spreadsheet
// without a header start at RX or at Channel No.
void TestChannelCsv::clipboardTextWithoutHeader()
{
    const RadioData data = sampleData();
    // Each pair is a channel number and its values. The numbers do not return from the paste: the
    // row copied from channel 3 is placed on channel 1, as rows without a header are taken in
    // turn.
    const QString copied =
        ChannelCsv::writeTabbed({{3, data.channel(3)}, {4, data.channel(4)}, {5, Channel()}},
                                ChannelCsv::Vocabulary::chinese());
    ChannelCsv::Import import = ChannelCsv::readText(copied, uhf(), uhfBand());
    QVERIFY(import.ok());
    QCOMPARE(import.rows.size(), 3);
    QCOMPARE(import.rows[0].values, data.channel(3));
    QCOMPARE(import.rows[0].channel, 1);
    QCOMPARE(import.rows[1].values, data.channel(4));
    // An unused channel in the middle or at the end of a copy still makes a row, so pasting can
    // empty a channel.
    QCOMPARE(import.rows[2].status, Status::Empty);

    import = ChannelCsv::readText(QStringLiteral("451.125\t451.125\t67\n462.5\t\tD23N\n"), uhf(),
                                  uhfBand());
    QVERIFY(import.ok());
    QCOMPARE(import.rows.size(), 2);
    // The first cell reads as a frequency, so the cells are taken as RX, TX and decode tone. The
    // second row has an empty TX cell and stays receive only.
    QCOMPARE(import.rows[0].values.rx().toString(), QStringLiteral("451.12500"));
    QCOMPARE(import.rows[0].values.decodeTone().toString(), QStringLiteral("67.0"));
    QCOMPARE(import.rows[1].values.tx(), Frequency());
    QCOMPARE(import.rows[1].values.decodeTone().toString(), QStringLiteral("D023N"));

    import = ChannelCsv::readText(QStringLiteral("7\t451.125\t451.125\n"), uhf(), uhfBand());
    // 7 is no frequency for this radio, so the first cell is taken as a channel number and RX
    // starts at the second. The number is not used for placing: the row still goes to channel 1.
    QCOMPARE(import.rows.value(0).values.rx().toString(), QStringLiteral("451.12500"));
    QCOMPARE(import.rows.value(0).channel, 1);
}

// Only the channels the list fills or empties change, unless the list is to
// replace the whole channel list; a refused row changes nothing either way.
void TestChannelCsv::applyOnlyTheListedOrEverything()
{
    const RadioData data = sampleData();
    // One row of each sort: channel 1 is stored, channel 2 is emptied, and channel 5 is refused
    // because 999 MHz is out of range.
    const ChannelCsv::Import import = readUhf("Channel No.,RX Frequency\n"
                                              "1,451\n"
                                              "2,\n"
                                              "5,999\n");
    QCOMPARE(import.storedRows(), 1);
    QCOMPARE(import.refusedRows(), 1);

    QList<Channel> expected = data.channels();
    expected[0] = Channel::withDefaults(frequencyOf(QStringLiteral("451.00000")));
    expected[1] = Channel();
    // Channel 5 keeps what the radio data had, since its row was refused.
    QCOMPARE(import.apply(data.channels(), ApplyMode::OnlyListed), expected);

    // Replacing starts from 16 unused channels, so here the refused row leaves channel 5 unused
    // and not as it was in the data.
    expected = QList<Channel>(16);
    expected[0] = Channel::withDefaults(frequencyOf(QStringLiteral("451.00000")));
    QCOMPARE(import.apply(data.channels(), ApplyMode::ReplaceAll), expected);
}

// An empty TX cell, or the exchange layout's Duplex "off", keeps the channel
// receive only, and says so; a list without a TX column gives TX = RX.
void TestChannelCsv::blankTxIsReceiveOnly()
{
    const ChannelCsv::Import grid = readUhf("RX Frequency,TX Frequency\n451,\n452,453\n");
    // A default Frequency stands for no TX frequency.
    QCOMPARE(grid.rows[0].values.tx(), Frequency());
    QCOMPARE(kindsOf(grid.rows[0]), QList<Kind>{Kind::ReceiveOnly});
    QCOMPARE(grid.rows[0].notes[0].field, Field::Tx);
    // The note warns without refusing, so the row is still stored.
    QVERIFY(grid.rows[0].notes[0].warns());
    QCOMPARE(ChannelCsv::describe(grid.rows[0].notes[0]),
             QStringLiteral("TX Frequency: no TX frequency: receive only"));
    QVERIFY(grid.rows[1].notes.isEmpty());

    // A missing column differs from an empty cell: nothing was left blank on purpose, so TX
    // follows RX and no note is made.
    const ChannelCsv::Import noTxColumn = readUhf("RX Frequency\n451\n");
    QCOMPARE(noTxColumn.rows[0].values.tx().toString(), QStringLiteral("451.00000"));
    QVERIFY(noTxColumn.rows[0].notes.isEmpty());

    const ChannelCsv::Import exchange = readUhf("Location,Frequency,Duplex\n1,451,off\n");
    QCOMPARE(exchange.rows[0].values.tx(), Frequency());
    QCOMPARE(kindsOf(exchange.rows[0]), QList<Kind>{Kind::ReceiveOnly});
}

// Lists of the other programmers as they are written: Locations from 0, only
// Location, Name and Frequency, names the radio cannot keep.
void TestChannelCsv::exchangeListsAsTheyCome()
{
    // Location 0 marks the whole list as counted from 0, so each number goes to the channel one
    // higher: 0 to channel 1, 15 to channel 16, and 16 has no channel.
    const ChannelCsv::Import zero = readUhf("Location,Name,Frequency\n"
                                            "0,Gate,451\n"
                                            "15,Yard,452\n"
                                            "16,Far,453\n");
    QVERIFY(zero.ok());
    QVERIFY(zero.zeroBased);
    QCOMPARE(zero.rows[0].channel, 1);
    QCOMPARE(zero.rows[1].channel, 16);
    QCOMPARE(zero.rows[2].status, Status::Skipped);
    // The message keeps to the numbers of the list, 0-15, so that the user can find the row.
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
    QVERIFY(zero.rows[0].notes.isEmpty());
    // Names of the rows stored; the skipped row's name is no loss.
    QCOMPARE(zero.namesNotKept, 2);

    // Without a 0 the same number 16 is the last channel and is stored. There is no Name column
    // either, so no name is lost.
    const ChannelCsv::Import fromOne = readUhf("Location,Frequency\n1,451\n16,452\n");
    QVERIFY(!fromOne.zeroBased);
    QCOMPARE(fromOne.rows[1].channel, 16);
    QCOMPARE(fromOne.namesNotKept, 0);
}

void TestChannelCsv::exchangeValuesToldAsWritten_data()
{
    // Columns and values are put after "Location,Frequency" and "1,451" in the test, so their
    // counts of commas must agree. The sentences are compared word for word and in order.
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
    // 451 plus 600 gives 1051 MHz, a number found in no cell, so the sentence names the sum it
    // came from.
    QTest::newRow("computed TX outside the range")
        << "Duplex,Offset"
        << "+,600"
        << QStringList{"TX (Frequency + Offset): 1051.00000 MHz is outside the range of "
                       "Veltrax(UHF)"};
    // One code serves both for sending and for receiving, yet it must be reported a single time.
    QTest::newRow("a bad DCS code once")
        << "Tone,DtcsCode,DtcsPolarity"
        << "DTCS,999,NN" << QStringList{"DtcsCode: \"D999N\" is not a tone"};
    QTest::newRow("duplex") << "Duplex"
                            << "sideways"
                            << QStringList{"Duplex: \"sideways\" is not a duplex value (empty, +, "
                                           "-, split or off)"};
    // The comma at the end leaves the Offset cell empty, and with "split" that cell has to hold
    // the TX frequency.
    QTest::newRow("split without TX")
        << "Duplex,Offset"
        << "split," << QStringList{"Offset: split, but the TX frequency is missing"};
}

void TestChannelCsv::exchangeValuesToldAsWritten()
{
    QFETCH(QString, columns);
    QFETCH(QString, values);
    QFETCH(QStringList, told);
    const ChannelCsv::Import import =
        readUhf(QStringLiteral("Location,Frequency,%1\n1,451,%2\n").arg(columns, values).toUtf8());
    QCOMPARE(import.rows[0].status, Status::Refused);
    QStringList said;
    for (const ChannelCsv::Note &note : import.rows[0].notes)
        said << ChannelCsv::describe(note);
    QCOMPARE(said, told);
}

// A row shorter than its header takes a new channel's values, each named.
void TestChannelCsv::shortRowsNameTheirDefaults()
{
    // The header has ten columns. The first row stops after two cells, so eight values are filled
    // in. The second row ends in a comma, so its last cell is there but empty, and that is told as
    // not given too.
    const ChannelCsv::Import import =
        readUhf("Channel No.,RX Frequency,TX Frequency,QT/DQT Dec,QT/DQT Enc,TX Power,W/N,"
                "Scan Add,Beat Shift,Busy Lockout\n"
                "1,462.56250\n"
                "2,462.57500,462.57500,None,None,Low,Narrow,Yes,No,\n");
    QCOMPARE(import.rows[0].status, Status::Stored);
    // A missing TX cell takes the RX frequency, whereas an empty one, as in
    // blankTxIsReceiveOnly(), makes the channel receive only.
    QCOMPARE(import.rows[0].values,
             Channel::withDefaults(frequencyOf(QStringLiteral("462.56250"))));
    QStringList said;
    for (const ChannelCsv::Note &note : import.rows[0].notes)
        said << ChannelCsv::describe(note);
    // The notes follow the order of the columns, and each names the value that was taken.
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

void TestChannelCsv::placingRows_data()
{
    QTest::addColumn<bool>("renumber");
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("takeFitting");
    QTest::addColumn<QList<int>>("leftOut");
    // Per row: its channel, or a letter: R refused, S skipped, E empty.
    QTest::addColumn<QString>("placed");
    // Read as the list numbers them: 146.52 MHz does not fit the model and is refused, 121 is no
    // channel, and the last row has no frequency.
    QTest::newRow("as listed") << false << 1 << false << QList<int>{} << "1 R 3 S E";
    // takeFitting turns the refusal of the second row into a skip; the other rows stay as they
    // were.
    QTest::newRow("fitting rows only") << false << 1 << true << QList<int>{} << "1 S 3 S E";
    // Renumbering ignores the list's own numbers, so the row with Location 121 gets a channel as
    // well. A skipped row uses none up: the stored rows become 1, 2 and 3.
    QTest::newRow("in order") << true << 1 << true << QList<int>{} << "1 S 2 3 E";
    // From 15 on there are two channels. The third row that fits finds none left and is skipped.
    QTest::newRow("in order from 15") << true << 15 << true << QList<int>{} << "15 S 16 S E";
    // leftOut holds row indexes counted from 0, not Locations. The first row is passed over, and
    // the next one that fits starts at channel 1.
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
    // The fourth argument is left at its default, so that only the options differ from what
    // readUhf() does.
    const ChannelCsv::Import import = ChannelCsv::read(list, uhf(), uhfBand(), {}, options);
    QStringList shown;
    for (const ChannelCsv::Row &row : import.rows) {
        switch (row.status) {
        case Status::Refused:
            shown << QStringLiteral("R");
            break;
        case Status::Skipped:
            // A skipped row must not keep a channel number, or a caller could take it for placed.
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
    if (takeFitting && leftOut.isEmpty())
        QCOMPARE(ChannelCsv::describe(import.rows[1].notes.constFirst()),
                 QStringLiteral("Frequency: 146.52 MHz is outside the range of Veltrax(UHF); row "
                                "skipped"));
    // The note about the missing room is the last one on the row, so it is looked for at the end
    // and not at the start.
    if (renumber && from == 15)
        QCOMPARE(ChannelCsv::describe(import.rows[3].notes.constLast()),
                 QStringLiteral("no channel is left for this row; row skipped"));
}

// Creates an application object without a GUI. The include after it brings in the moc output for
// the Q_OBJECT class defined above.
QTEST_GUILESS_MAIN(TestChannelCsv)
#include "tst_channelcsv.moc"
