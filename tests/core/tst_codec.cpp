/*
 * Pins the 16-byte blocks of the radio's memory byte by byte. Tones, channels, settings, identity,
 * header and message parts are encoded, compared as hex and also decoded, while flag bitmaps are
 * only encoded. Bytes a block does not use are expected as FF, except in the bitmap, which is
 * filled up with zeros. The last tests go one level up: EncodeChannelRow checks a table row, turns
 * it into a block and appends one digit each to the used and scan strings that bitmaps are made
 * from.
 */
#include "support/TestSupport.h"

#include "core/Program.h"
#include "core/SharedState.h"
#include "core/ChannelTable.h"
#include "core/MemoryCodec.h"
#include "core/Tones.h"
#include "core/RadioSettings.h"

#include <QtTest>

using CT = ChannelTable;

namespace {

// Fills the block with FF first, so a short hex text such as "0000a046" gives four bytes and a
// blank remainder. The text may name at most 16 bytes, as the copy has no limit of its own.
Block blockOf(const QByteArray &hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    Block b;
    b.fill(0xFF);
    std::copy(bytes.begin(), bytes.end(), b.begin());
    return b;
}

// Bytes are separated by a blank, so byte n starts at character 3n. The tests use this to cut out
// parts: mid(12, 11) is bytes 4 to 7.
QByteArray hexOf(const Block &b)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), 16).toHex(' ');
}

} // namespace

class TestCodec : public QObject
{
    Q_OBJECT

private slots:
    void toneWords_data();
    void toneWords();
    void everyListedToneRoundTrips();
    void toneLists();
    void frequencyBytes_data();
    void frequencyBytes();
    void wholeChannelBlock();
    void channelWithoutTx();
    void notAChannel_data();
    void notAChannel();
    void settingsDefaults();
    void settingsDecodeAndValidate();
    void identity();
    void header();
    void messageParts();
    void flagBitmap();
    void encodeChannelRow();
    void encodeChannelRowRefusesBadCells_data();
    void encodeChannelRowRefusesBadCells();
};

// A DCS code keeps its last two digits in the low byte and the first in the high byte, on top of
// 0x80 for N or 0xC0 for I: D754I is 54 C7. A CTCSS tone is its tenths of a hertz as four decimal
// digits, low pair first: 254.1 becomes 2541 and then 41 25.
void TestCodec::toneWords_data()
{
    QTest::addColumn<QString>("tone");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::newRow("none") << "" << 0xFF << 0xFF;
    QTest::newRow("D023N") << "D023N" << 0x23 << 0x80;
    QTest::newRow("D023I") << "D023I" << 0x23 << 0xC0;
    QTest::newRow("D754N") << "D754N" << 0x54 << 0x87;
    QTest::newRow("D754I") << "D754I" << 0x54 << 0xC7;
    QTest::newRow("67.0") << "67.0" << 0x70 << 0x06;
    QTest::newRow("100.0") << "100.0" << 0x00 << 0x10;
    QTest::newRow("250.3") << "250.3" << 0x03 << 0x25;
    QTest::newRow("254.1") << "254.1" << 0x41 << 0x25;
}

void TestCodec::toneWords()
{
    QFETCH(QString, tone);
    QFETCH(int, low);
    QFETCH(int, high);
    ToneWord w;
    QVERIFY(EncodeTone(tone, &w));
    QCOMPARE(int(w.low), low);
    QCOMPARE(int(w.high), high);
    // Decoding starts from the expected bytes, not from the encoder's result, so two matching
    // mistakes cannot cancel out.
    QCOMPARE(DecodeTone(quint8(low), quint8(high)), tone);
}

void TestCodec::everyListedToneRoundTrips()
{
    // Entry 0 is None, which is no tone, so the loop starts behind it.
    for (const QString &tone : ToneList().mid(1)) {
        ToneWord w;
        QVERIFY2(EncodeTone(tone, &w), qPrintable(tone));
        QCOMPARE(DecodeTone(w.low, w.high), tone);
    }
    for (const QString &entry : TonePickerList()) {
        // Blank separator entries have no second part, and parts[1] below would be out of range.
        if (entry.isEmpty())
            continue;
        // The tone is the second part, as in "01-67.0-XZ" or "1-D023". DCS entries carry no
        // polarity, so both are tried.
        const QStringList parts = entry.split(u'-');
        const QStringList tones = parts[1].startsWith(u'D')
                                      ? QStringList{parts[1] + u'N', parts[1] + u'I'}
                                      : QStringList{parts[1]};
        for (const QString &tone : tones) {
            ToneWord w;
            QVERIFY2(EncodeTone(tone, &w), qPrintable(tone));
            QCOMPARE(DecodeTone(w.low, w.high), tone);
        }
    }
    // A lower-case polarity encodes like the upper-case one.
    ToneWord w;
    QVERIFY(EncodeTone("D023n", &w));
    QCOMPARE(int(w.high), 0x80);
    // Words that are no tone.
    QCOMPARE(DecodeTone(0x00, 0xA0), QString());
    // The low byte 1F contains the nibble F, which is not a decimal digit.
    QCOMPARE(DecodeTone(0x1F, 0x06), QString());
    QVERIFY(!EncodeTone("abc", &w));
}

void TestCodec::toneLists()
{
    const QStringList &list = ToneList();
    // None, then 39 CTCSS tones, 83 DCS codes with N and the same number with I: 1 + 39 + 83 + 83
    // = 206.
    QCOMPARE(list.size(), 206);
    QCOMPARE(list[0], QStringLiteral("None"));
    QCOMPARE(list[39], QStringLiteral("250.3"));
    QCOMPARE(list[40], QStringLiteral("D023N"));
    QCOMPARE(list[122], QStringLiteral("D754N"));
    QCOMPARE(list[123], QStringLiteral("D023I"));
    QCOMPARE(list[205], QStringLiteral("D754I"));

    const QStringList &picker = TonePickerList();
    // 42 CTCSS entries, 3 for the gap, 85 DCS entries and 3 at the end make 133. DCS entry n is at
    // index 44 + n, so number 64 is at 45 + 63.
    QCOMPARE(picker.size(), 133);
    QCOMPARE(picker[0], QStringLiteral("01-67.0-XZ"));
    QCOMPARE(picker[41], QStringLiteral("2A-254.1-0Z"));
    QVERIFY(picker[42].isEmpty() && picker[44].isEmpty());
    QCOMPARE(picker[45], QStringLiteral("1-D023"));
    QCOMPARE(picker[45 + 63], QStringLiteral("64-D525"));
    QCOMPARE(picker[45 + 73], QStringLiteral("74-D645"));
    QCOMPARE(picker[129], QStringLiteral("85-D754"));
    QVERIFY(picker[130].isEmpty() && picker[132].isEmpty());
}

// A frequency is stored in units of 10 Hz as eight decimal digits, lowest pair first: 462.5625 MHz
// is 46256250 and gives 50 62 25 46.
void TestCodec::frequencyBytes_data()
{
    QTest::addColumn<double>("mhz");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("462.5625") << 462.5625 << QByteArray("50 62 25 46");
    QTest::newRow("467.5625") << 467.5625 << QByteArray("50 62 75 46");
    QTest::newRow("146.52") << 146.52 << QByteArray("00 20 65 14");
    QTest::newRow("0.00001") << 0.00001 << QByteArray("01 00 00 00");
}

void TestCodec::frequencyBytes()
{
    QFETCH(double, mhz);
    QFETCH(QByteArray, bytes);
    MemoryCodec::Channel c;
    c.rx = mhz;
    Block b;
    QVERIFY(MemoryCodec::EncodeChannel(b, c));
    // Eleven characters are the first four bytes, the RX frequency.
    QCOMPARE(hexOf(b).left(11), bytes);
    MemoryCodec::Channel back;
    QVERIFY(MemoryCodec::DecodeChannel(b, &back));
    QCOMPARE(back.rx, mhz);
}

void TestCodec::wholeChannelBlock()
{
    MemoryCodec::Channel c;
    c.rx = 462.5625;
    c.tx = 467.5625;
    c.encode = "D023N";
    c.power = 1;
    c.beatShift = 1;
    Block b;
    QVERIFY(MemoryCodec::EncodeChannel(b, c));
    // RX and TX take four bytes each, then decode and encode two each, with FF FF for no tone.
    // Byte 12 holds the flags: power and beat shift together give 0A.
    QCOMPARE(hexOf(b), QByteArray("50 62 25 46 50 62 75 46 ff ff 23 80 0a ff ff ff"));
    MemoryCodec::Channel d;
    QVERIFY(MemoryCodec::DecodeChannel(b, &d));
    QCOMPARE(d.tx, 467.5625);
    QCOMPARE(d.decode, QString());
    QCOMPARE(d.encode, QStringLiteral("D023N"));
    QCOMPARE(d.power, 1);
    QCOMPARE(d.bandwidth, 0);
    QCOMPARE(d.scanAdd, 0);
    QCOMPARE(d.beatShift, 1);
    QCOMPARE(d.busyLockout, 0);

    // Every flag at its own bit.
    c = MemoryCodec::Channel{};
    c.rx = 1.0;
    c.scanAdd = 1;
    c.bandwidth = 1;
    c.busyLockout = 1;
    QVERIFY(MemoryCodec::EncodeChannel(b, c));
    // Scan add, bandwidth and busy lockout take bits 0, 2 and 4, so they do not overlap the bits 1
    // and 3 of the block above.
    QCOMPARE(int(b[12]), 0x15);
}

void TestCodec::channelWithoutTx()
{
    MemoryCodec::Channel c;
    c.rx = 462.5625;
    Block b;
    QVERIFY(MemoryCodec::EncodeChannel(b, c));
    QCOMPARE(hexOf(b).mid(12, 11), QByteArray("ff ff ff ff"));
    MemoryCodec::Channel d;
    QVERIFY(MemoryCodec::DecodeChannel(b, &d));
    // Blank TX bytes are read as -1.0, which keeps a missing TX apart from a frequency of zero.
    QCOMPARE(d.tx, -1.0);

    // A frequency that does not fit eight digits is refused, not wrapped.
    c.rx = 1000.0;
    QString error;
    // 1000 MHz is 100000000 units of 10 Hz, nine digits.
    QVERIFY(!MemoryCodec::EncodeChannel(b, c, &error));
    QVERIFY(!error.isEmpty());
    // The block held a valid channel before. After a refusal it must be blank, not still carry the
    // old data.
    QVERIFY(MemoryCodec::IsBlank(b));
}

void TestCodec::notAChannel_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::newRow("blank") << QByteArray("ffffffffffffffffffffffffffffffff");
    QTest::newRow("letter in RX digits") << QByteArray("0000a046");
    QTest::newRow("letter in low pair") << QByteArray("0b000046");
}

void TestCodec::notAChannel()
{
    QFETCH(QByteArray, hex);
    MemoryCodec::Channel c;
    // A value that is in none of the blocks, to show that a failed decode leaves the caller's
    // channel untouched.
    c.rx = 123.0;
    QVERIFY(!MemoryCodec::DecodeChannel(blockOf(hex), &c));
    QCOMPARE(c.rx, 123.0);
}

void TestCodec::settingsDefaults()
{
    RadioSettings fun;
    Block b;
    MemoryCodec::EncodeBasicSettings(b, fun);
    // The basic settings use four bytes and the extended ones ten. Byte 0 combines two switches,
    // which is why both being on gives 03.
    QCOMPARE(hexOf(b), QByteArray("03 05 01 06 ff ff ff ff ff ff ff ff ff ff ff ff"));
    MemoryCodec::EncodeExtendedSettings(b, fun);
    QCOMPARE(hexOf(b), QByteArray("01 01 00 00 04 00 01 01 00 01 ff ff ff ff ff ff"));
}

void TestCodec::settingsDecodeAndValidate()
{
    RadioSettings fun;
    // 02 has only the battery save bit set; the beep tone is bit 0. Decoding passes FF on as 255,
    // and bringing values into range is left to Validate.
    MemoryCodec::DecodeBasicSettings(blockOf("02ffffff"), fun);
    MemoryCodec::DecodeExtendedSettings(blockOf("ffffffffffffffffffff"), fun);
    QCOMPARE(fun.BatterySave, 1);
    QCOMPARE(fun.BeepTone, 0);
    QCOMPARE(fun.Squelch, 255);
    QCOMPARE(fun.VoxLevel, 255);
    fun.Validate();
    QCOMPARE(fun.Squelch, 5);
    QCOMPARE(fun.SideKey, 0);
    QCOMPARE(fun.TxTimeout, 6);
    QCOMPARE(fun.VoxLevel, 4);
    for (int v : {fun.Vox, fun.VoxInhibitOnReceive, fun.VoiceLanguage, fun.Scan, fun.VoicePrompt,
                  fun.HighVoltInhibitTx, fun.LowVoltInhibitTx, fun.InceptAlarm, fun.FmRadio})
        QCOMPARE(v, 1);
    // 5 is a permitted side key, so Validate must not reset it as it did the value read from FF.
    fun.SideKey = 5;
    fun.Validate();
    QCOMPARE(fun.SideKey, 5);
}

void TestCodec::identity()
{
    Block b;
    MemoryCodec::EncodeIdentity(b, 0xF4, "5520");
    // The band code is byte 2. The model code follows backwards, "5520" as 30 32 35 35, with the
    // letter P after it.
    QCOMPARE(hexOf(b), QByteArray("00 00 f4 30 32 35 35 50 ff ff ff ff ff ff ff ff"));
    QString code;
    QCOMPARE(int(MemoryCodec::DecodeIdentity(b, &code)), 0xF4);
    QCOMPARE(code, QStringLiteral("5520"));
    // A code shorter than four characters is padded with blanks at its end, and these come first
    // in the block as the order is reversed.
    MemoryCodec::EncodeIdentity(b, 0xF0, "55");
    QCOMPARE(hexOf(b).left(23), QByteArray("00 00 f0 20 20 35 35 50"));
    QVERIFY(MemoryCodec::DecodeIdentity(blockOf("0000f020202020"), &code) == 0xF0);
    QCOMPARE(code, QString());
}

void TestCodec::header()
{
    Block b;
    MemoryCodec::EncodeHeader(b, "P5520", "450470", "2008-03-15 14:30");
    // After five ASCII characters the band is three bytes of digit pairs. The year is binary, low
    // byte first (2008 is 0x07D8), followed by month, day, hour and minute, one byte each.
    QCOMPARE(hexOf(b), QByteArray("50 35 35 32 30 45 04 70 d8 07 03 0f 0e 1e ff ff"));
    QString model, band, date;
    MemoryCodec::DecodeHeader(b, &model, &band, &date);
    QCOMPARE(model, QStringLiteral("P5520"));
    QCOMPARE(band, QStringLiteral("450470"));
    QCOMPARE(date, QStringLiteral("2008-03-15 14:30"));
    MemoryCodec::EncodeHeader(b, "P5510", "027072", "2026-01-02 03:04");
    // The leading zero of 027 is needed: the band is always read as six digits in three bytes.
    QCOMPARE(hexOf(b).mid(15, 8), QByteArray("02 70 72"));
}

void TestCodec::messageParts()
{
    Block b;
    MemoryCodec::EncodeMessagePart(b, "HELLO");
    QCOMPARE(hexOf(b), QByteArray("48 45 4c 4c 4f ff ff ff ff ff ff ff ff ff ff ff"));
    QCOMPARE(MemoryCodec::DecodeMessagePart(b), QStringLiteral("HELLO"));
    // FF is skipped wherever it stands and does not end the text, so the 43 behind it still
    // counts.
    QCOMPARE(MemoryCodec::DecodeMessagePart(blockOf("4142ff43")), QStringLiteral("ABC"));
    // 18 characters, two more than a block can hold; the rest is cut off.
    MemoryCodec::EncodeMessagePart(b, "0123456789ABCDEFGH");
    QCOMPARE(MemoryCodec::DecodeMessagePart(b), QStringLiteral("0123456789ABCDEF"));
    MemoryCodec::FillBlank(b);
    QCOMPARE(MemoryCodec::DecodeMessagePart(b), QString());
}

void TestCodec::flagBitmap()
{
    Block b;
    MemoryCodec::EncodeFlagBitmap(b, "11010000");
    // The first character goes to bit 0, so "1101" gives 1 + 2 + 8 = 0x0B.
    QCOMPARE(int(b[0]), 0x0B);
    MemoryCodec::EncodeFlagBitmap(b, "1");
    QCOMPARE(hexOf(b), QByteArray("01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));
    // Character 127 is the last one that fits and lands in bit 7 of byte 15. The four behind it
    // are dropped.
    MemoryCodec::EncodeFlagBitmap(b, QString(127, u'0') + "1" + "1111");
    QCOMPARE(int(b[15]), 0x80);
}

void TestCodec::encodeChannelRow()
{
    ProgramFixture fixture;
    CT table;
    table.ResetRows(16);
    // The blanks around the frequency must not stop the row from being encoded.
    table.setForeDirect(2, CT::ColRx, " 462.56250 ");
    table.SetChannelUsed(2);
    table.setForeDirect(2, CT::ColTx, "467.56250");
    table.setForeDirect(2, CT::ColEncode, "D023N");
    table.setBack(2, CT::ColScanAdd, "0");
    table.setBack(2, CT::ColBusyLockout, "0");
    table.setForeDirect(3, CT::ColRx, "146.52000");
    table.SetChannelUsed(3);
    // SetChannelUsed has copied RX to TX, so TX is emptied afterwards to get a channel without
    // one.
    table.setForeDirect(3, CT::ColTx, "");

    QString used, scan;
    Block b;
    QVERIFY(table.EncodeChannelRow(2, &b, &used, &scan));
    QCOMPARE(hexOf(b), QByteArray("50 62 25 46 50 62 75 46 ff ff 23 80 0a ff ff ff"));
    QVERIFY(table.EncodeChannelRow(3, &b, &used, &scan));
    QCOMPARE(hexOf(b).mid(12, 11), QByteArray("ff ff ff ff"));
    // An empty row is no failure: it gives a blank block and adds a 0 to both strings.
    QVERIFY(table.EncodeChannelRow(4, &b, &used, &scan));
    QVERIFY(MemoryCodec::IsBlank(b));
    // One digit per call, in row order. The scan digit of channel 1 is the "0" set above, that of
    // channel 2 the default "1".
    QCOMPARE(used, QStringLiteral("110"));
    QCOMPARE(scan, QStringLiteral("010"));
}

// One bad cell per row. The last column says whether the text goes into the back text, where list
// columns keep their index, or into the fore text.
void TestCodec::encodeChannelRowRefusesBadCells_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("back");
    QTest::newRow("RX") << int(CT::ColRx) << "abc" << false;
    QTest::newRow("TX") << int(CT::ColTx) << "4.6.0" << false;
    QTest::newRow("tone") << int(CT::ColDecode) << "Q12" << false;
    QTest::newRow("list value") << int(CT::ColPower) << "" << true;
}

void TestCodec::encodeChannelRowRefusesBadCells()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, back);
    CT table;
    table.ResetRows(16);
    table.setForeDirect(2, CT::ColRx, "460.00000");
    // The row is valid up to here, so the cell changed next is the only reason for a refusal.
    table.SetChannelUsed(2);
    if (back)
        table.setBack(2, column, text);
    else
        table.setForeDirect(2, column, text);
    QString used, scan, error;
    Block b;
    QVERIFY(!table.EncodeChannelRow(2, &b, &used, &scan, &error));
    // The message names the channel, not the table row: row 2 is channel 1.
    QVERIFY(error.startsWith("Channel 1:"));
}

QTEST_GUILESS_MAIN(TestCodec)
#include "tst_codec.moc"
