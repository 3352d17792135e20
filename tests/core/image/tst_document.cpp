#include "support/TestSupport.h"

#include "core/image/Document.h"
#include "core/values/ChannelChoice.h"
#include "core/values/ChannelText.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"

#include <QSignalSpy>
#include <QtTest>

class TestDocument : public QObject
{
    Q_OBJECT

private slots:
    void snapFrequency_data();
    void snapFrequency();
    void normalizeTone_data();
    void normalizeTone();
    void formatFrequencyIgnoresLocale();
    void frequencyText_data();
    void frequencyText();
    void toneText_data();
    void toneText();
    void limitFrequency_data();
    void limitFrequency();
    void newChannelDefaults();
    void settingsValidation();
    void editsMarkModifiedAndSignal();
    void replacingKeepsModifiedToTheCaller();
};

void TestDocument::snapFrequency_data()
{
    QTest::addColumn<double>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("on 6.25 raster") << 446.00625 << "446.00625";
    QTest::newRow("whole kHz to 5 kHz") << 446.007 << "446.00500";
    QTest::newRow("down to 6.25") << 446.0031 << "446.00000";
    QTest::newRow("6.25 step") << 446.0075 << "446.00625";
    QTest::newRow("12.5 stays") << 446.0125 << "446.01250";
    QTest::newRow("VHF") << 146.5123 << "146.50625";
    QTest::newRow("2.5 kHz not kept") << 136.0025 << "136.00000";
    QTest::newRow("zero") << 0.0 << "0.00000";
}

void TestDocument::snapFrequency()
{
    QFETCH(double, in);
    QFETCH(QString, out);
    QCOMPARE(Frequency::fromMHz(in).snapped().toString(), out);
}

void TestDocument::normalizeTone_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("67") << "67"
                        << "67.0";
    QTest::newRow("88.54") << "88.54"
                           << "88.5";
    QTest::newRow("below 30") << "12"
                              << "30.0";
    QTest::newRow("above 290") << "300"
                               << "290.0";
    QTest::newRow("not a number") << "1.2.3"
                                  << "290.0";
    QTest::newRow("DCS") << "D023N"
                         << "D023N";
    QTest::newRow("lower-case polarity") << "D023n"
                                         << "D023N";
    QTest::newRow("inverted") << "D754I"
                              << "D754I";
    QTest::newRow("non-octal") << "D089N"
                               << "D777N";
    QTest::newRow("lower-case d read as D") << "d023N"
                                            << "D023N";
    QTest::newRow("lower-case d and polarity") << "d023n"
                                               << "D023N";
    QTest::newRow("lower-case d, non-octal") << "d089n"
                                             << "D777N";
    QTest::newRow("short code") << "D23N"
                                << "D777N";
    QTest::newRow("letter only") << "N"
                                 << "D777N";
}

void TestDocument::normalizeTone()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    const Tone tone = Tone::fromTyped(in);
    QCOMPARE(tone.toString(), out);
    // What normalisation gives is a tone the radio holds, and reads back as itself.
    QVERIFY(tone.isValid());
    QCOMPARE(Tone::parse(out), std::optional<Tone>(tone));
}

void TestDocument::frequencyText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("hz"); // 0: no frequency
    QTest::addColumn<QString>("shown");
    QTest::newRow("five decimals") << "462.56250" << qint64(462562500) << "462.56250";
    QTest::newRow("whole MHz") << "462" << qint64(462000000) << "462.00000";
    QTest::newRow("blanks") << " 446.5 " << qint64(446500000) << "446.50000";
    QTest::newRow("finer than the display") << "446.006254" << qint64(446006254) << "446.00625";
    QTest::newRow("a seventh decimal rounds") << "446.0062545" << qint64(446006255) << "446.00626";
    QTest::newRow("no sign") << "-446" << qint64(0) << "";
    QTest::newRow("no exponent") << "4.46e2" << qint64(0) << "";
    QTest::newRow("no comma") << "446,5" << qint64(0) << "";
    QTest::newRow("zero is none") << "0.00000" << qint64(0) << "";
    QTest::newRow("nothing") << "" << qint64(0) << "";
    QTest::newRow("too large") << "10000" << qint64(0) << "";
}

// One parse and one format, in hertz: no rounding through a binary fraction.
void TestDocument::frequencyText()
{
    QFETCH(QString, text);
    QFETCH(qint64, hz);
    QFETCH(QString, shown);
    const std::optional<Frequency> frequency = Frequency::parse(text);
    QCOMPARE(frequency.has_value(), hz != 0);
    if (!frequency)
        return;
    QCOMPARE(frequency->hz(), hz);
    QCOMPARE(frequency->toString(), shown);
}

void TestDocument::toneText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("valid");
    QTest::newRow("no tone") << "" << true << "" << true;
    QTest::newRow("CTCSS") << "67.0" << true << "67.0" << true;
    QTest::newRow("CTCSS high") << "254.1" << true << "254.1" << true;
    QTest::newRow("DCS normal") << "D023N" << true << "D023N" << true;
    QTest::newRow("DCS inverted, lower case") << "d754i" << true << "D754I" << true;
    QTest::newRow("from a radio's memory") << "D8A9N" << true << "D8A9N" << false;
    QTest::newRow("CTCSS out of range") << "0.0" << true << "0.0" << false;
    QTest::newRow("no decimal") << "67" << false << "" << false;
    QTest::newRow("two decimals") << "67.00" << false << "" << false;
    QTest::newRow("no polarity") << "D023" << false << "" << false;
    QTest::newRow("word") << "None" << false << "" << false;
}

void TestDocument::toneText()
{
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(QString, shown);
    QFETCH(bool, valid);
    const std::optional<Tone> tone = Tone::parse(text);
    QCOMPARE(tone.has_value(), read);
    if (!tone)
        return;
    QCOMPARE(tone->toString(), shown);
    QCOMPARE(tone->isValid(), valid);
}

void TestDocument::formatFrequencyIgnoresLocale()
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German));
    QCOMPARE(ChannelText::formatFrequency(446.00625), QStringLiteral("446.00625"));
    double v = 0;
    QVERIFY(ChannelText::parseDecimal("446.5", &v));
    QCOMPARE(v, 446.5);
    QVERIFY(!ChannelText::parseDecimal("446,5", &v));
    QVERIFY(!ChannelText::parseDecimal("", &v));
    QVERIFY(!ChannelText::parseDecimal("nan", &v));
    QLocale::setDefault(previous);
}

void TestDocument::limitFrequency_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");     // as stored; empty for no frequency
    QTest::addColumn<QString>("warnings"); // M outside the model, B outside the band
    QTest::newRow("in band") << "5520"
                             << "450 - 470MHz"
                             << "460.1"
                             << "460.10000"
                             << "";
    QTest::newRow("snapped to the raster") << "5520"
                                           << "450 - 470MHz"
                                           << " 462.5626 "
                                           << "462.56250"
                                           << "";
    QTest::newRow("out of band") << "5520"
                                 << "450 - 470MHz"
                                 << "500"
                                 << "500.00000"
                                 << "B";
    QTest::newRow("above the model") << "5520"
                                     << "450 - 470MHz"
                                     << "700"
                                     << "470.00000"
                                     << "M";
    QTest::newRow("below the model") << "5520"
                                     << "450 - 470MHz"
                                     << "200"
                                     << "450.00000"
                                     << "M";
    QTest::newRow("VHF above") << "5510"
                               << "150 - 174MHz"
                               << "350"
                               << "174.00000"
                               << "M";
    QTest::newRow("VHF out of band") << "5510"
                                     << "150 - 174MHz"
                                     << "140"
                                     << "140.00000"
                                     << "B";
    QTest::newRow("no frequency") << "5520"
                                  << "450 - 470MHz"
                                  << "4x6"
                                  << ""
                                  << "";
}

// The rule every window applies to a typed channel frequency.
void TestDocument::limitFrequency()
{
    QFETCH(QString, code);
    QFETCH(QString, band);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, warnings);
    const ChannelText::TypedFrequency checked = ChannelText::checkChannelFrequency(
        typed, *ModelCatalogue::findByCode(code), BandTable::edges(band));
    QString seen;
    for (ChannelText::FrequencyWarning w : checked.warnings)
        seen += w == ChannelText::FrequencyWarning::OutsideModel ? u'M' : u'B';
    QCOMPARE(checked.frequency ? checked.frequency->toString() : QString(), kept);
    QCOMPARE(seen, warnings);
}

void TestDocument::newChannelDefaults()
{
    const Channel c = Channel::withDefaults(frequencyOf("446.00625"));
    QVERIFY(c.isUsed());
    QCOMPARE(c.tx(), frequencyOf("446.00625"));
    QVERIFY(c.decodeTone().isNone());
    QVERIFY(c.encodeTone().isNone());
    QCOMPARE(c.power(), Channel::Power::High);
    QCOMPARE(c.bandwidth(), Channel::Bandwidth::Wide);
    QVERIFY(!c.scanAdd() && !c.beatShift() && !c.busyLockout());
    // The lists show the items at these positions.
    using F = Channel::Field;
    QCOMPARE(ChannelChoice::position(c, F::Power), 1);
    QCOMPARE(ChannelChoice::position(c, F::Bandwidth), 0);
    for (F f : {F::ScanAdd, F::BeatShift, F::BusyLockout})
        QCOMPARE(ChannelChoice::position(c, f), ChannelChoice::No);
    QVERIFY(!Channel().isUsed());
}

void TestDocument::settingsValidation()
{
    using S = RadioSettings::Setting;
    RadioSettings s;
    QVERIFY(s.isValid());
    s.setValue(S::Squelch, 158);
    s.setValue(S::SideKey, 5);
    s.setValue(S::VoxLevel, 9);
    s.setValue(S::Scan, 3);
    QVERIFY(!s.isValid());
    const RadioSettings v = s.validated();
    QCOMPARE(v.value(S::Squelch), 5);
    QCOMPARE(v.value(S::SideKey), 5);
    QCOMPARE(v.value(S::VoxLevel), 4);
    QCOMPARE(v.value(S::Scan), 1);
    QVERIFY(v.isValid());
}

void TestDocument::editsMarkModifiedAndSignal()
{
    Document document;
    QSignalSpy modified(&document, &Document::modifiedChanged);
    QSignalSpy channel(&document, &Document::channelChanged);
    QSignalSpy channels(&document, &Document::channelsChanged);
    QVERIFY(!document.isModified());

    document.setChannel(3, Channel::withDefaults(frequencyOf("446.00625")));
    QVERIFY(document.isModified());
    QCOMPARE(modified.size(), 1);
    QCOMPARE(channel.size(), 1);
    QCOMPARE(channel.first().first().toInt(), 3);
    QCOMPARE(document.channel(3).rx(), frequencyOf("446.00625"));
    // A number outside the document changes nothing.
    document.setChannel(17, Channel::withDefaults(frequencyOf("446.00625")));
    QCOMPARE(channel.size(), 1);

    document.setModified(false);
    QList<Channel> all = document.data().channels();
    all[0] = Channel::withDefaults(frequencyOf("460.00000"));
    document.setChannels(all);
    QCOMPARE(channels.size(), 1);
    QVERIFY(document.isModified());

    document.setModified(false);
    RadioSettings settings;
    settings.setValue(RadioSettings::Setting::Squelch, 2);
    document.setSettings(settings);
    QVERIFY(document.isModified());

    // The embedded messages alone do not make the document modified.
    document.setModified(false);
    EmbeddedMessages messages;
    messages.setMessageA("HELLO");
    document.setMessages(messages);
    QVERIFY(!document.isModified());
    QCOMPARE(document.data().messages().messageA(), QStringLiteral("HELLO"));
}

void TestDocument::replacingKeepsModifiedToTheCaller()
{
    Document document;
    QSignalSpy replaced(&document, &Document::dataReplaced);
    QSignalSpy fileName(&document, &Document::fileNameChanged);
    document.setData(sampleData("5510"));
    QCOMPARE(replaced.size(), 1);
    QVERIFY(!document.isModified());
    QCOMPARE(document.model().code(), QStringLiteral("5510"));
    document.setFileName("a.dat");
    document.setFileName("a.dat");
    QCOMPARE(fileName.size(), 1);
    // Test frequencies belong to the run: a new document keeps them.
    TestFrequencies frequencies;
    frequencies.setRx(7, frequencyOf("460.00000"));
    document.setTestFrequencies(frequencies);
    document.setData(RadioData());
    QCOMPARE(document.testFrequencies().rx(7), frequencyOf("460.00000"));
    QCOMPARE(document.testFrequencies().rx(1), frequencyOf("460.05000"));
    QVERIFY(TestFrequencies().rx(7).isNull());
}

QTEST_GUILESS_MAIN(TestDocument)
#include "tst_document.moc"
