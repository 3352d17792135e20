#include "support/TestSupport.h"

#include "core/files/IniFile.h"
#include "core/settings/AppConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestAppConfig : public QObject
{
    Q_OBJECT

private slots:
    void missingFileTakesDefaults();
    void languagePick_data();
    void languagePick();
    void pictureIdRoundTrip_data();
    void pictureIdRoundTrip();
    void firstRunFollowsTheDesktop_data();
    void firstRunFollowsTheDesktop();
    void saveWritesOnlyThreeKeysAndKeepsTheRest();
    void saveCreatesFileWithThreeKeys();
    void unreadFileIsNotRewritten();
    void installedProgramNeverWritesBesideItself();
};

void TestAppConfig::missingFileTakesDefaults()
{
    ProgramFixture fixture;
    const AppConfig &config = *fixture.config();
    QCOMPARE(config.portName(), QStringLiteral("Com1"));
    QVERIFY(!config.portWasSaved());
    QCOMPARE(config.helpPrefix(), QStringLiteral("VX"));
    QCOMPARE(config.pictureId(), 1);
}

void TestAppConfig::firstRunFollowsTheDesktop_data()
{
    QTest::addColumn<QByteArray>("settings"); // empty: no SysInfo.Ini at all
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("language");
    QTest::newRow("English desktop") << QByteArray() << "en_US"
                                     << "English";
    QTest::newRow("C locale") << QByteArray() << "C"
                              << "English";
    QTest::newRow("German desktop") << QByteArray() << "de_DE"
                                    << "English";
    QTest::newRow("Chinese desktop") << QByteArray() << "zh_CN"
                                     << "Chinese";
    QTest::newRow("Taiwanese desktop") << QByteArray() << "zh_TW"
                                       << "Chinese";
    QTest::newRow("a port but no language yet") << QByteArray("[SysInfo]\nCom=ttyUSB0\n") << "zh_CN"
                                                << "Chinese";
    QTest::newRow("SysInfo.Ini names Chinese")
        << QByteArray("[SysInfo]\nDefaultLanguage=0\n") << "en_US"
        << "Chinese";
    QTest::newRow("SysInfo.Ini names English")
        << QByteArray("[SysInfo]\nDefaultLanguage=1\n") << "zh_CN"
        << "English";
}

// With no language in SysInfo.Ini (a first run) the desktop's locale chooses;
// once SysInfo.Ini names one, it rules.
void TestAppConfig::firstRunFollowsTheDesktop()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, locale);
    QFETCH(QString, language);
    ProgramFixture fixture;
    if (!settings.isEmpty())
        fixture.writeFile("SysInfo.Ini", settings);
    AppConfig config(fixture.dir());
    config.load(locale);
    QCOMPARE(config.languageName(), language);
    QCOMPARE(config.languageIndex(), language == QLatin1String("Chinese") ? 0 : 1);
}

void TestAppConfig::languagePick_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");

    QTest::newRow("index 1 selects English")
        << QByteArray("[SysInfo]\nDefaultLanguage=1\nLanguage=Chinese|English\n") << 1 << "English";
    QTest::newRow("index past the list")
        << QByteArray("[SysInfo]\nDefaultLanguage=2\nLanguage=Chinese|English\n") << 2 << "";
    QTest::newRow("not a number gives 0")
        << QByteArray("[SysInfo]\nDefaultLanguage=x\n") << 0 << "Chinese";
    QTest::newRow("negative takes nothing")
        << QByteArray("[SysInfo]\nDefaultLanguage=-1\n") << -1 << "";
    QTest::newRow("single entry") << QByteArray("[SysInfo]\nLanguage=English\n") << 0 << "English";
    QTest::newRow("case-insensitive names")
        << QByteArray("[sysinfo]\ndefaultlanguage=1\n") << 1 << "English";
    QTest::newRow("empty list") << QByteArray("[SysInfo]\nLanguage=\n") << 0 << "";
}

void TestAppConfig::languagePick()
{
    QFETCH(QByteArray, content);
    QFETCH(int, index);
    QFETCH(QString, name);
    ProgramFixture fixture;
    fixture.writeFile("SysInfo.Ini", content);
    fixture.reload();
    QCOMPARE(fixture.config()->languageIndex(), index);
    QCOMPARE(fixture.config()->languageName(), name);
}

void TestAppConfig::pictureIdRoundTrip_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("written");
    QTest::newRow("7") << "7"
                       << "7";
    QTest::newRow("abc") << "abc"
                         << "0";
    QTest::newRow("-3") << "-3"
                        << "-3";
}

void TestAppConfig::pictureIdRoundTrip()
{
    QFETCH(QString, stored);
    QFETCH(QString, written);
    ProgramFixture fixture;
    fixture.writeFile("SysInfo.Ini", "[SysInfo]\nPicID=" + stored.toUtf8() + "\n");
    fixture.reload();
    QVERIFY(fixture.config()->save());
    QCOMPARE(IniFile(fixture.path("SysInfo.Ini")).value("SysInfo", "PicID"), written);
}

void TestAppConfig::saveWritesOnlyThreeKeysAndKeepsTheRest()
{
    ProgramFixture fixture;
    fixture.writeFile("SysInfo.Ini", "; dealer settings\n[SysInfo]\nCom=com3\nDefaultLanguage=x\n"
                                     "Help=AB\nLanguage=Chinese|English\nChinese=中文|英文\n"
                                     "[Mine]\nkeep=yes\n");
    fixture.reload();
    fixture.config()->setPortName(QStringLiteral("COM3"));
    QVERIFY(fixture.config()->save());
    const IniFile ini(fixture.path("SysInfo.Ini"));
    QCOMPARE(ini.value("SysInfo", "Com"), QStringLiteral("COM3"));
    QCOMPARE(ini.value("SysInfo", "DefaultLanguage"), QStringLiteral("0"));
    QCOMPARE(ini.value("SysInfo", "PicID"), QStringLiteral("0"));
    QCOMPARE(ini.value("SysInfo", "Help"), QStringLiteral("AB"));
    QCOMPARE(ini.value("SysInfo", "Chinese"), QString::fromUtf8("中文|英文"));
    QCOMPARE(ini.value("Mine", "keep"), QStringLiteral("yes"));
    QVERIFY(fixture.readFile("SysInfo.Ini").startsWith("; dealer settings"));
}

void TestAppConfig::saveCreatesFileWithThreeKeys()
{
    ProgramFixture fixture;
    QVERIFY(fixture.config()->save());
    QCOMPARE(fixture.readFile("SysInfo.Ini"),
             QByteArray("[SysInfo]\r\nCom=Com1\r\nDefaultLanguage=1\r\nPicID=0\r\n"));
}

void TestAppConfig::unreadFileIsNotRewritten()
{
    ProgramFixture fixture;
    QByteArray big = "[SysInfo]\r\nCom=COM7\r\nDefaultLanguage=1\r\n";
    big += QByteArray(IniFile::MaxFileSize, '#');
    fixture.writeFile("SysInfo.Ini", big);
    fixture.reload();
    // Defaults apply, and the file stays as it is at exit.
    AppConfig &config = *fixture.config();
    QCOMPARE(config.portName(), QStringLiteral("Com1"));
    QCOMPARE(config.languageIndex(), 1);
    QVERIFY(!config.settingsWereRead());
    config.setPortName(QStringLiteral("COM2"));
    QVERIFY(config.save());
    QCOMPARE(fixture.readFile("SysInfo.Ini"), big);
}

// Installed by the file system's rules (bin beside share/veltrax): the
// language files come from share/veltrax and SysInfo.Ini lives in the user's
// configuration folder, whoever runs the program and whatever it may write.
void TestAppConfig::installedProgramNeverWritesBesideItself()
{
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath("usr/bin"));
    QVERIFY(QDir(root.path()).mkpath("usr/share/veltrax"));
    QFile language(root.filePath("usr/share/veltrax/English.Ini"));
    QVERIFY(language.open(QIODevice::WriteOnly));
    language.write("[Language]\nLocale=en\nReadOk=Done!\n");
    language.close();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath("home/.config")));

    AppConfig installed(root.filePath("usr/bin/"));
    installed.load();
    QVERIFY(!installed.isSelfContained());
    QCOMPARE(installed.dataDir(), root.filePath("usr/share/veltrax/"));
    QCOMPARE(installed.settingsWritePath(), root.filePath("home/.config/Veltrax/SysInfo.Ini"));
    installed.setLanguage(1, QStringLiteral("English"));
    QCOMPARE(installed.message(MessageCatalog::Message::ReadComplete), QStringLiteral("Done!"));
    QCOMPARE(installed.languageLocale(), QStringLiteral("en"));
    QVERIFY(installed.save());
    QVERIFY(QFile::exists(root.filePath("home/.config/Veltrax/SysInfo.Ini")));
    QVERIFY(!QFile::exists(root.filePath("usr/bin/SysInfo.Ini")));

    // A folder holding the program with its language files keeps SysInfo.Ini beside it.
    QVERIFY(QFile::copy(language.fileName(), root.filePath("usr/bin/English.Ini")));
    AppConfig copied(root.filePath("usr/bin/"));
    QVERIFY(copied.isSelfContained());
    QCOMPARE(copied.settingsWritePath(), root.filePath("usr/bin/SysInfo.Ini"));
    qunsetenv("XDG_CONFIG_HOME");
}

QTEST_GUILESS_MAIN(TestAppConfig)
#include "tst_appconfig.moc"
