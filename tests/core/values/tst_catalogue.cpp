#include "support/TestSupport.h"

#include "core/image/RadioData.h"
#include "core/values/BandTable.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"

#include "core/values/Tone.h"

#include <QtTest>

class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void everyModelsBandsAreNamedAndHeld();
    void lookups();
    void bandCodes_data();
    void bandCodes();
    void bandEdges_data();
    void bandEdges();
    void dataOfAModel();
    void tonesAsPeopleWriteThem_data();
    void tonesAsPeopleWriteThem();
};

// Each model is found by the code its radio reports and by the name the
// windows show; every band it offers is one its identity block can name,
// lies within what it can hold, and a new document of it starts in one.
void TestCatalogue::everyModelsBandsAreNamedAndHeld()
{
    QVERIFY(!ModelCatalogue::models().isEmpty());
    for (const RadioModel &model : ModelCatalogue::models()) {
        QCOMPARE(ModelCatalogue::findByCode(model.code()), &model);
        QCOMPARE(ModelCatalogue::findByName(model.displayName()), &model);
        QVERIFY(model.displayName().startsWith(ModelCatalogue::productName()));
        QVERIFY(model.bands().contains(model.defaultBand()));
        for (const QString &band : model.bands()) {
            QCOMPARE(BandTable::labelOf(BandTable::codeOf(band)), band);
            const BandEdges edges = BandTable::edges(band);
            QVERIFY2(edges.low < edges.high && edges.low >= model.minFrequency() &&
                         edges.high <= model.maxFrequency(),
                     qPrintable(model.code() + u' ' + band));
        }
        QCOMPARE(RadioData(model, model.defaultBand()).channelCount(), model.channelCount());
    }
    // A document with no model named is one of the first model's.
    QCOMPARE(&ModelCatalogue::defaultModel(), &ModelCatalogue::models().first());
    // Between them the models hold every frequency from the lowest to the highest.
    const RadioModel *vhf = ModelCatalogue::findByCode("5510");
    const RadioModel *uhf = ModelCatalogue::findByCode("5520");
    QVERIFY(vhf && uhf);
    QCOMPARE(vhf->maxFrequency(), uhf->minFrequency());
}

void TestCatalogue::lookups()
{
    QVERIFY(ModelCatalogue::at(2) == nullptr);
    QVERIFY(ModelCatalogue::at(-1) == nullptr);
    QCOMPARE(ModelCatalogue::findByCode("5510"), ModelCatalogue::at(1));
    QVERIFY(ModelCatalogue::findByCode("5520 ") == nullptr);
    QCOMPARE(ModelCatalogue::findByName("Veltrax(UHF)"), ModelCatalogue::at(0));
    QVERIFY(ModelCatalogue::findByName("veltrax(uhf)") == nullptr);
    QCOMPARE(ModelCatalogue::names(), QStringList({"Veltrax(UHF)", "Veltrax(VHF)"}));
}

void TestCatalogue::bandCodes_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("code");
    QTest::newRow("450-470") << "450 - 470MHz" << 0xF4;
    QTest::newRow("150-174") << "150 - 174MHz" << 0xF0;
    QTest::newRow("27-72") << " 27 -  72MHz" << 0xFD;
    QTest::newRow("470-650") << "470 - 650MHz" << 0xF6;
}

void TestCatalogue::bandCodes()
{
    QFETCH(QString, label);
    QFETCH(int, code);
    QCOMPARE(int(BandTable::codeOf(label)), code);
    QCOMPARE(BandTable::labelOf(quint8(code)), label);
    // Fallbacks: entry 0 of the band table.
    QCOMPARE(int(BandTable::codeOf("999 - 999MHz")), 253);
    QCOMPARE(BandTable::labelOf(0x00), QStringLiteral(" 27 -  72MHz"));
}

void TestCatalogue::bandEdges_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::newRow("leading and double blanks") << " 27 -  72MHz" << 27.0 << 72.0;
    QTest::newRow("UHF") << "450 - 470MHz" << 450.0 << 470.0;
    QTest::newRow("garbage") << "abc" << 0.0 << 0.0;
}

void TestCatalogue::bandEdges()
{
    QFETCH(QString, label);
    QFETCH(double, low);
    QFETCH(double, high);
    const BandEdges edges = BandTable::edges(label);
    QCOMPARE(edges.low, Frequency::fromMHz(low));
    QCOMPARE(edges.high, Frequency::fromMHz(high));
}

void TestCatalogue::dataOfAModel()
{
    const RadioData data = emptyData("5510", "136 - 174MHz");
    QCOMPARE(data.modelCode(), QStringLiteral("5510"));
    QCOMPARE(data.model().displayName(), QStringLiteral("Veltrax(VHF)"));
    QCOMPARE(data.channelCount(), 16);
    QCOMPARE(data.bandEdges().low, Frequency::fromMHz(136.0));
    QCOMPARE(data.bandEdges().high, Frequency::fromMHz(174.0));
    // A new document: no channel in use, the default settings.
    QVERIFY(std::none_of(data.channels().begin(), data.channels().end(),
                         [](const Channel &c) { return c.isUsed(); }));
    QCOMPARE(data.settings(), RadioSettings());
    QCOMPARE(RadioData().model().code(), QStringLiteral("5520"));
    QCOMPARE(RadioData().band(), QStringLiteral("450 - 470MHz"));
}

void TestCatalogue::tonesAsPeopleWriteThem_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read"); // empty: no tone the radio holds
    const char *const rows[][2] = {
        {"D023", "D023N"}, {"d023", "D023N"}, {"023", "D023N"},   {"23", "D023N"},
        {"23N", "D023N"},  {"23i", "D023I"},  {"D023R", "D023I"}, {"D23", "D023N"},
        {"67", "67.0"},    {"67.0", "67.0"},  {"67.00", "67.0"},  {"67,0", "67.0"},
        {"67 Hz", "67.0"}, {"290", "290.0"},  {"30.0", "30.0"},   {"8", ""},
        {"D093", ""},      {"D888", ""},      {"300", ""},        {"29.9", ""},
        {"67.05", ""},     {"", ""},          {"D0234", ""},      {"tone", ""}};
    for (const auto &row : rows)
        QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
}

// What a person types or a list holds is read as the one tone it names, or
// not at all: never clamped or made into another tone.
void TestCatalogue::tonesAsPeopleWriteThem()
{
    QFETCH(QString, written);
    QFETCH(QString, read);
    const std::optional<Tone> tone = Tone::read(written);
    QCOMPARE(tone ? tone->toString() : QString(), read);
    if (tone)
        QVERIFY(tone->isValid());
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
