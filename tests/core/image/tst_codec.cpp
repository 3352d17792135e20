#include "support/TestSupport.h"

#include "core/image/MemoryCodec.h"
#include "core/values/Channel.h"
#include "core/values/ChannelChoice.h"
#include "core/values/ChannelText.h"
#include "core/values/RadioSettings.h"
#include "core/values/Tones.h"

#include <QtTest>

using Field = Channel::Field;
using Setting = RadioSettings::Setting;

namespace {

Block blockOf(const QByteArray &hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    Block b;
    b.fill(0xFF);
    std::copy(bytes.begin(), bytes.end(), b.begin());
    return b;
}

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
    void encodeChannelRefusesBadTexts_data();
    void encodeChannelRefusesBadTexts();
};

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
    Tones::ToneWord w;
    QVERIFY(Tones::encodeTone(toneOf(tone), &w));
    QCOMPARE(int(w.low), low);
    QCOMPARE(int(w.high), high);
    QCOMPARE(Tones::decodeTone(quint8(low), quint8(high)).toString(), tone);
}

void TestCodec::everyListedToneRoundTrips()
{
    for (const QString &tone : Tones::toneList().mid(1)) {
        Tones::ToneWord w;
        QVERIFY2(Tones::encodeTone(toneOf(tone), &w), qPrintable(tone));
        QCOMPARE(Tones::decodeTone(w.low, w.high).toString(), tone);
    }
    for (const QString &entry : Tones::pickerList()) {
        if (entry.isEmpty())
            continue;
        const QStringList parts = entry.split(u'-');
        const QStringList tones = parts[1].startsWith(u'D')
                                      ? QStringList{parts[1] + u'N', parts[1] + u'I'}
                                      : QStringList{parts[1]};
        for (const QString &tone : tones) {
            Tones::ToneWord w;
            QVERIFY2(Tones::encodeTone(toneOf(tone), &w), qPrintable(tone));
            QCOMPARE(Tones::decodeTone(w.low, w.high).toString(), tone);
        }
    }
    // Words that are no tone, and a tone that is no word.
    QVERIFY(Tones::decodeTone(0x00, 0xA0).isNone());
    QVERIFY(Tones::decodeTone(0x1F, 0x06).isNone());
    Tones::ToneWord w;
    QVERIFY(!Tones::encodeTone(Tone::ctcss(12345), &w));
}

void TestCodec::toneLists()
{
    const QStringList &list = Tones::toneList();
    QCOMPARE(list.size(), 206);
    QCOMPARE(list[0], QStringLiteral("None"));
    QCOMPARE(list[39], QStringLiteral("250.3"));
    QCOMPARE(list[40], QStringLiteral("D023N"));
    QCOMPARE(list[122], QStringLiteral("D754N"));
    QCOMPARE(list[123], QStringLiteral("D023I"));
    QCOMPARE(list[205], QStringLiteral("D754I"));

    const QStringList &picker = Tones::pickerList();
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

void TestCodec::frequencyBytes_data()
{
    QTest::addColumn<QString>("mhz");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("462.5625") << "462.56250" << QByteArray("50 62 25 46");
    QTest::newRow("467.5625") << "467.56250" << QByteArray("50 62 75 46");
    QTest::newRow("146.52") << "146.52000" << QByteArray("00 20 65 14");
    QTest::newRow("0.00001") << "0.00001" << QByteArray("01 00 00 00");
}

void TestCodec::frequencyBytes()
{
    QFETCH(QString, mhz);
    QFETCH(QByteArray, bytes);
    Channel c;
    c.setRx(frequencyOf(mhz));
    Block b;
    QVERIFY(MemoryCodec::encodeChannel(b, c));
    QCOMPARE(hexOf(b).left(11), bytes);
    const std::optional<Channel> back = MemoryCodec::decodeChannel(b);
    QVERIFY(back);
    QCOMPARE(back->rx().toString(), mhz);
}

void TestCodec::wholeChannelBlock()
{
    Channel c;
    c.setRx(frequencyOf("462.56250"));
    c.setTx(frequencyOf("467.56250"));
    c.setEncodeTone(toneOf("D023N"));
    ChannelChoice::setPosition(&c, Field::Power, 1);
    ChannelChoice::setPosition(&c, Field::BeatShift, 1);
    Block b;
    QVERIFY(MemoryCodec::encodeChannel(b, c));
    QCOMPARE(hexOf(b), QByteArray("50 62 25 46 50 62 75 46 ff ff 23 80 0a ff ff ff"));
    const std::optional<Channel> d = MemoryCodec::decodeChannel(b);
    QVERIFY(d);
    QCOMPARE(*d, c);

    // Every flag at its own bit.
    c = Channel();
    c.setRx(frequencyOf("1.00000"));
    ChannelChoice::setPosition(&c, Field::ScanAdd, 1);
    ChannelChoice::setPosition(&c, Field::Bandwidth, 1);
    ChannelChoice::setPosition(&c, Field::BusyLockout, 1);
    QVERIFY(MemoryCodec::encodeChannel(b, c));
    QCOMPARE(int(b[12]), 0x15);
}

void TestCodec::channelWithoutTx()
{
    Channel c;
    c.setRx(frequencyOf(" 462.56250 "));
    Block b;
    QVERIFY(MemoryCodec::encodeChannel(b, c));
    QCOMPARE(hexOf(b).mid(12, 11), QByteArray("ff ff ff ff"));
    const std::optional<Channel> d = MemoryCodec::decodeChannel(b);
    QVERIFY(d);
    QVERIFY(d->tx().isNull());

    // A frequency that does not fit eight digits is refused, not wrapped.
    c.setRx(frequencyOf("1000.0"));
    QString error;
    QVERIFY(!MemoryCodec::encodeChannel(b, c, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(MemoryCodec::isBlank(b));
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
    QVERIFY(!MemoryCodec::decodeChannel(blockOf(hex)));
}

void TestCodec::settingsDefaults()
{
    RadioSettings settings;
    Block b;
    MemoryCodec::encodeBasicSettings(b, settings);
    QCOMPARE(hexOf(b), QByteArray("03 05 01 06 ff ff ff ff ff ff ff ff ff ff ff ff"));
    MemoryCodec::encodeExtendedSettings(b, settings);
    QCOMPARE(hexOf(b), QByteArray("01 01 00 00 04 00 01 01 00 01 ff ff ff ff ff ff"));
}

void TestCodec::settingsDecodeAndValidate()
{
    RadioSettings s;
    MemoryCodec::decodeBasicSettings(blockOf("02ffffff"), &s);
    MemoryCodec::decodeExtendedSettings(blockOf("ffffffffffffffffffff"), &s);
    QCOMPARE(s.value(Setting::BatterySave), 1);
    QCOMPARE(s.value(Setting::BeepTone), 0);
    QCOMPARE(s.value(Setting::Squelch), 255);
    QCOMPARE(s.value(Setting::VoxLevel), 255);
    s = s.validated();
    QCOMPARE(s.value(Setting::Squelch), 5);
    QCOMPARE(s.value(Setting::SideKey), 0);
    QCOMPARE(s.value(Setting::TxTimeout), 6);
    QCOMPARE(s.value(Setting::VoxLevel), 4);
    for (Setting t : {Setting::Vox, Setting::VoxInhibitOnReceive, Setting::VoiceLanguage,
                      Setting::Scan, Setting::VoicePrompt, Setting::HighVoltInhibitTx,
                      Setting::LowVoltInhibitTx, Setting::InceptAlarm, Setting::FmRadio})
        QCOMPARE(s.value(t), 1);
    s.setValue(Setting::SideKey, 5);
    QCOMPARE(s.validated().value(Setting::SideKey), 5);
}

void TestCodec::identity()
{
    Block b;
    MemoryCodec::encodeIdentity(b, 0xF4, "5520");
    QCOMPARE(hexOf(b), QByteArray("00 00 f4 30 32 35 35 50 ff ff ff ff ff ff ff ff"));
    QString code;
    QCOMPARE(int(MemoryCodec::decodeIdentity(b, &code)), 0xF4);
    QCOMPARE(code, QStringLiteral("5520"));
    MemoryCodec::encodeIdentity(b, 0xF0, "55");
    QCOMPARE(hexOf(b).left(23), QByteArray("00 00 f0 20 20 35 35 50"));
    QVERIFY(MemoryCodec::decodeIdentity(blockOf("0000f020202020"), &code) == 0xF0);
    QCOMPARE(code, QString());
}

void TestCodec::header()
{
    Block b;
    MemoryCodec::encodeHeader(b, "P5520", "450470", "2008-03-15 14:30");
    QCOMPARE(hexOf(b), QByteArray("50 35 35 32 30 45 04 70 d8 07 03 0f 0e 1e ff ff"));
    QString model, band, date;
    MemoryCodec::decodeHeader(b, &model, &band, &date);
    QCOMPARE(model, QStringLiteral("P5520"));
    QCOMPARE(band, QStringLiteral("450470"));
    QCOMPARE(date, QStringLiteral("2008-03-15 14:30"));
    MemoryCodec::encodeHeader(b, "P5510", "027072", "2026-01-02 03:04");
    QCOMPARE(hexOf(b).mid(15, 8), QByteArray("02 70 72"));
}

void TestCodec::messageParts()
{
    Block b;
    MemoryCodec::encodeMessagePart(b, "HELLO");
    QCOMPARE(hexOf(b), QByteArray("48 45 4c 4c 4f ff ff ff ff ff ff ff ff ff ff ff"));
    QCOMPARE(MemoryCodec::decodeMessagePart(b), QStringLiteral("HELLO"));
    QCOMPARE(MemoryCodec::decodeMessagePart(blockOf("4142ff43")), QStringLiteral("ABC"));
    MemoryCodec::encodeMessagePart(b, "0123456789ABCDEFGH");
    QCOMPARE(MemoryCodec::decodeMessagePart(b), QStringLiteral("0123456789ABCDEF"));
    MemoryCodec::fillBlank(b);
    QCOMPARE(MemoryCodec::decodeMessagePart(b), QString());
}

void TestCodec::flagBitmap()
{
    Block b;
    MemoryCodec::encodeFlagBitmap(b, "11010000");
    QCOMPARE(int(b[0]), 0x0B);
    MemoryCodec::encodeFlagBitmap(b, "1");
    QCOMPARE(hexOf(b), QByteArray("01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));
    MemoryCodec::encodeFlagBitmap(b, QString(127, u'0') + "1" + "1111");
    QCOMPARE(int(b[15]), 0x80);
}

void TestCodec::encodeChannelRefusesBadTexts_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    // Eight BCD digits of 10 Hz end below 1000 MHz; a CTCSS word holds four digits of tenths.
    QTest::newRow("RX") << int(Field::Rx) << "1000.00000";
    QTest::newRow("TX") << int(Field::Tx) << "1500.00000";
    QTest::newRow("tone") << int(Field::DecodeTone) << "1234.5";
}

void TestCodec::encodeChannelRefusesBadTexts()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    Channel c = Channel::withDefaults(frequencyOf("460.00000"));
    if (Channel::isToneField(Field(field)))
        c.setTone(Field(field), Tone::ctcss(12345));
    else
        c.setFrequency(Field(field), frequencyOf(text));
    QString error;
    Block b;
    QVERIFY(!MemoryCodec::encodeChannel(b, c, &error));
    QVERIFY2(error.contains(text), qPrintable(error));
    QVERIFY(MemoryCodec::isBlank(b));
}

QTEST_GUILESS_MAIN(TestCodec)
#include "tst_codec.moc"
