#include "support/TestSupport.h"

#include "core/files/IniFile.h"
#include "core/report/ReportBuilder.h"
#include "core/text/MessageCatalog.h"

#include <QtTest>

using Message = MessageCatalog::Message;
using Setting = RadioSettings::Setting;

class TestReportBuilder : public QObject
{
    Q_OBJECT

private slots:
    void cutToWidth_data();
    void cutToWidth();
    void sectionsAndRecords();
    void languageFileTexts();
};

void TestReportBuilder::cutToWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("cut");
    QTest::newRow("fits") << "Battery Save" << 20 << "Battery Save";
    QTest::newRow("ASCII cut") << "Function Setting Long Name" << 20 << "Function Setting Lon";
    QTest::newRow("Chinese counts two") << QString::fromUtf8("功能设置功能设置功能设置") << 20
                                        << QString::fromUtf8("功能设置功能设置功能");
    QTest::newRow("no half character") << QString::fromUtf8("ab信道") << 3 << "ab";
}

void TestReportBuilder::cutToWidth()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, cut);
    QCOMPARE(::cutToWidth(text, width), cut);
}

void TestReportBuilder::sectionsAndRecords()
{
    RadioData data = emptyData("5520");
    data.setChannel(1, Channel::withDefaults(frequencyOf("462.56250")));
    Channel third = Channel::withDefaults(frequencyOf("446.00625"));
    third.setTx(Frequency());
    data.setChannel(3, third);
    RadioSettings settings;
    settings.setValue(Setting::SideKey, 4);   // no item in the list: shown as its number
    settings.setValue(Setting::Squelch, 158); // shown as the radio would take it
    data.setSettings(settings);
    const MessageCatalog messages;
    const ReportTables report = ReportBuilder::build(data, IniFile(), messages);

    QCOMPARE(report.header().title, QStringLiteral("Veltrax"));
    QCOMPARE(report.header().aField, QStringLiteral("Model Type: "));
    QCOMPARE(report.header().aValue, QStringLiteral("Veltrax(UHF)"));
    QCOMPARE(report.header().cField, QStringLiteral("Frequency: "));
    QCOMPARE(report.header().cValue, QStringLiteral("450 - 470MHz"));
    const QList<ReportRecord> &records = report.records();
    QCOMPARE(records.size(), 15 + 1 + 2 * 6);
    QCOMPARE(records[0].section, 9);
    QCOMPARE(records[0].sectionName, QStringLiteral("Function Setting"));
    QCOMPARE(records[0].aField, QStringLiteral("Battery Save"));
    QCOMPARE(records[0].aValue, messages.text(Message::SettingOn));
    QCOMPARE(records[4].aField, QStringLiteral("Squelch level"));
    QCOMPARE(records[4].aValue, QStringLiteral("5"));
    QCOMPARE(records[5].aValue, QStringLiteral("4"));
    QCOMPARE(records[6].aValue, QStringLiteral("180"));
    QCOMPARE(records[13].aField, QStringLiteral("VOX Gain Level"));
    QCOMPARE(records[13].aValue, QStringLiteral("5"));
    const ReportRecord &blank = records[15];
    QCOMPARE(blank.section, 8);
    QCOMPARE(blank.sectionName, QString::fromUtf8("信道信息"));
    QVERIFY(blank.aField.isEmpty() && blank.aValue.isEmpty());
    QCOMPARE(records[16].aField, QStringLiteral("Channel No.1"));
    QCOMPARE(records[17].aValue, QStringLiteral("462.56250"));
    QCOMPARE(records[17].bField, QStringLiteral("TX Frequency"));
    QCOMPARE(records[18].aValue, QStringLiteral("None"));
    QCOMPARE(records[19].aValue, QStringLiteral("High"));
    QCOMPARE(records[20].aValue, QStringLiteral("No"));
    QCOMPARE(records[22].aField, QStringLiteral("Channel No.3"));
    QCOMPARE(records[23].bValue, QString());
    QCOMPARE(records[27].aField, QStringLiteral("Busy Lockout"));
}

void TestReportBuilder::languageFileTexts()
{
    IniFile language;
    language.parse("[Language]\nChannel=\"Channel \"\nInfo=Information\nOpen=On\n"
                   "[fMainFrm]\nlMode.Caption=Modell:\n"
                   "[fBFunSet]\nfBFunSet.Caption=Funktionen\ncbBattSave.Caption=Sparen\n"
                   "cbTxTimeout.0=Aus\n"
                   "[fChInfo]\nBColText.1=Empfang\ncbQT.0=Keiner\ncbfsgl.1=Hoch\n");
    MessageCatalog messages;
    messages.load(language);
    RadioData data = emptyData("5510");
    data.setChannel(2, Channel::withDefaults(frequencyOf("146.52000")));
    RadioSettings settings;
    settings.setValue(Setting::TxTimeout, 0);
    data.setSettings(settings);
    const ReportTables report = ReportBuilder::build(data, language, messages);
    QCOMPARE(report.header().aField, QStringLiteral("Modell:"));
    QCOMPARE(report.records()[0].sectionName, QStringLiteral("Funktionen"));
    QCOMPARE(report.records()[0].aField, QStringLiteral("Sparen"));
    QCOMPARE(report.records()[0].aValue, QStringLiteral("On"));
    QCOMPARE(report.records()[6].aValue, QStringLiteral("Aus"));
    QCOMPARE(report.records()[15].sectionName, QStringLiteral("Channel Information"));
    QCOMPARE(report.records()[17].aField, QStringLiteral("Empfang"));
    QCOMPARE(report.records()[18].aValue, QStringLiteral("Keiner"));
    QCOMPARE(report.records()[19].aValue, QStringLiteral("Hoch"));
}

QTEST_GUILESS_MAIN(TestReportBuilder)
#include "tst_reportbuilder.moc"
