/*
 * Checks where the program's messages and language names come from: the built-in Chinese texts,
 * overridden key by key by the current language's INI file. Each test has its own ProgramFixture,
 * which supplies the configuration and the files it reads. Files are written before the call that
 * selects the language, because that call is what loads them.
 */
#include "support/TestSupport.h"

#include "core/AppConfig.h"
#include "core/IniFile.h"
#include "core/MessageCatalog.h"

#include <QtTest>

using Message = MessageCatalog::Message;

class TestMessages : public QObject
{
    Q_OBJECT

private slots:
    void builtInMessagesWhenNoFile();
    void messagesFromFileAndEmptyValue();
    void languageListsDefaultsAndFile();
    void languageChangeReadsItsFileOnce();
};

void TestMessages::builtInMessagesWhenNoFile()
{
    ProgramFixture fixture;
    // No file exists for this name, so every text has to come from the built-in ones.
    fixture.config()->setLanguage(0, QStringLiteral("Nowhere"));
    const MessageCatalog &m = fixture.config()->messages();
    QCOMPARE(m.text(Message::Confirmation), QString::fromUtf8("提示"));
    QCOMPARE(m.text(Message::ModError), QString::fromUtf8("机型错误，是否强写？"));
    QCOMPARE(m.text(Message::LPortError), QString::fromUtf8("无法打开端口！"));
    QCOMPARE(MessageCatalog::all().size(), MessageCatalog::MessageCount);
    QCOMPARE(m.text(Message::BadFile), QString::fromUtf8("不是有效的数据文件！"));
    QCOMPARE(MessageCatalog::key(Message::PartWritten), QStringLiteral("PartWritten"));
}

void TestMessages::messagesFromFileAndEmptyValue()
{
    ProgramFixture fixture;
    // Section and key are in a different case than elsewhere and one value is quoted. Names match
    // regardless of case, and the quotes are removed.
    fixture.writeFile("English.Ini",
                      "[language]\nconfirmation=Notice\nReadOk=\"Read complete!\"\nInfo=\n");
    fixture.config()->setLanguage(1, QStringLiteral("English"));
    const MessageCatalog &m = fixture.config()->messages();
    QCOMPARE(m.text(Message::Confirmation), QStringLiteral("Notice"));
    QCOMPARE(m.text(Message::ReadOk), QStringLiteral("Read complete!"));
    // A key with an empty value still replaces the built-in text. Only a missing key, like WriteOk
    // below, falls back to it.
    QCOMPARE(m.text(Message::Info), QString());
    QCOMPARE(m.text(Message::WriteOk), QString::fromUtf8("写入完成！"));
}

void TestMessages::languageListsDefaultsAndFile()
{
    ProgramFixture fixture;
    AppConfig &config = *fixture.config();
    // Without SysInfo.Ini there are two built-in languages.
    QCOMPARE(config.languageDisplayNames(),
             QStringList({QString::fromUtf8("中文"), QString::fromUtf8("英文")}));
    QCOMPARE(config.languageFileNames(), QStringList({"Chinese", "English"}));

    // The names are listed under the current language's key, read when asked.
    fixture.writeFile("SysInfo.Ini", "[SysInfo]\nLanguage=Chinese|English|German\n"
                                     "English=Chinese|English|German\n");
    config.setLanguage(1, QStringLiteral("English"));
    // Three names instead of two show that the file is read at this call, after the defaults had
    // already been returned above.
    QCOMPARE(config.languageDisplayNames(), QStringList({"Chinese", "English", "German"}));
    QCOMPARE(config.languageFileNames().size(), 3);
}

void TestMessages::languageChangeReadsItsFileOnce()
{
    ProgramFixture fixture;
    fixture.writeFile("Deutsch.Ini", "[Language]\nConfirmation=Hinweis\n[fSample]\nx=1\n");
    AppConfig &config = *fixture.config();
    config.setLanguage(2, QStringLiteral("Deutsch"));
    QCOMPARE(config.message(Message::Confirmation), QStringLiteral("Hinweis"));
    // The language file stays available for sections other than the messages.
    QCOMPARE(config.languageFile().value("fSample", "x"), QStringLiteral("1"));
    // The file is read when the language changes, not for every window.
    fixture.writeFile("Deutsch.Ini", "[Language]\nConfirmation=Anders\n");
    QCOMPARE(config.message(Message::Confirmation), QStringLiteral("Hinweis"));
    QCOMPARE(config.languageFileStatus(), IniFile::LoadStatus::Loaded);
    // A language file given by its path.
    fixture.writeFile("Mine.Ini", "[Language]\nReadOk=Done\n");
    config.useLanguageFile(fixture.path("Mine.Ini"));
    // The language takes its name from the file name without the extension.
    QCOMPARE(config.languageName(), QStringLiteral("Mine"));
    QCOMPARE(config.message(Message::ReadOk), QStringLiteral("Done"));
}

QTEST_GUILESS_MAIN(TestMessages)
#include "tst_messages.moc"
