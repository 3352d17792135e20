#include "support/TestSupport.h"

#include "core/files/IniFile.h"
#include "core/link/SessionNotice.h"
#include "core/settings/AppConfig.h"
#include "core/text/MessageCatalog.h"

#include <QtTest>

using Message = MessageCatalog::Message;
Q_DECLARE_METATYPE(PortFailure)

class TestMessages : public QObject
{
    Q_OBJECT

private slots:
    void builtInMessagesWhenNoFile();
    void messagesFromFileAndEmptyValue();
    void languageListsDefaultsAndFile();
    void languageChangeReadsItsFileOnce();
    void portCauses_data();
    void portCauses();
};

void TestMessages::builtInMessagesWhenNoFile()
{
    ProgramFixture fixture;
    fixture.config()->setLanguage(0, QStringLiteral("Nowhere"));
    const MessageCatalog &m = fixture.config()->messages();
    QCOMPARE(m.text(Message::Confirmation), QString::fromUtf8("提示"));
    QCOMPARE(m.text(Message::UnknownModel), QString::fromUtf8("机型错误，是否强写？"));
    QCOMPARE(m.text(Message::PortCannotOpen), QString::fromUtf8("无法打开端口！"));
    QCOMPARE(MessageCatalog::all().size(), MessageCatalog::MessageCount);
    QCOMPARE(m.text(Message::BadFile), QString::fromUtf8("不是有效的数据文件！"));
    QCOMPARE(MessageCatalog::key(Message::PartWritten), QStringLiteral("PartWritten"));
}

void TestMessages::messagesFromFileAndEmptyValue()
{
    ProgramFixture fixture;
    fixture.writeFile("English.Ini",
                      "[language]\nconfirmation=Notice\nReadOk=\"Read complete!\"\nInfo=\n");
    fixture.config()->setLanguage(1, QStringLiteral("English"));
    const MessageCatalog &m = fixture.config()->messages();
    QCOMPARE(m.text(Message::Confirmation), QStringLiteral("Notice"));
    QCOMPARE(m.text(Message::ReadComplete), QStringLiteral("Read complete!"));
    QCOMPARE(m.text(Message::Info), QString());
    QCOMPARE(m.text(Message::WriteComplete), QString::fromUtf8("写入完成！"));
}

void TestMessages::languageListsDefaultsAndFile()
{
    ProgramFixture fixture;
    AppConfig &config = *fixture.config();
    QCOMPARE(config.languageDisplayNames(),
             QStringList({QString::fromUtf8("中文"), QString::fromUtf8("英文")}));
    QCOMPARE(config.languageFileNames(), QStringList({"Chinese", "English"}));

    // The names are listed under the current language's key, read when asked.
    fixture.writeFile("SysInfo.Ini", "[SysInfo]\nLanguage=Chinese|English|German\n"
                                     "English=Chinese|English|German\n");
    config.setLanguage(1, QStringLiteral("English"));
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
    QCOMPARE(config.languageFile().value("fSample", "x"), QStringLiteral("1"));
    // The file is read when the language changes, not for every window.
    fixture.writeFile("Deutsch.Ini", "[Language]\nConfirmation=Anders\n");
    QCOMPARE(config.message(Message::Confirmation), QStringLiteral("Hinweis"));
    QCOMPARE(config.languageFileStatus(), IniFile::LoadStatus::Loaded);
    // A language file given by its path.
    fixture.writeFile("Mine.Ini", "[Language]\nReadOk=Done\n");
    config.useLanguageFile(fixture.path("Mine.Ini"));
    QCOMPARE(config.languageName(), QStringLiteral("Mine"));
    QCOMPARE(config.message(Message::ReadComplete), QStringLiteral("Done"));
}

void TestMessages::portCauses_data()
{
    QTest::addColumn<PortFailure>("failure");
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("brltty");
    QTest::addColumn<QStringList>("english");
    QTest::addColumn<QStringList>("chinese");
    const QString reason = QStringLiteral(" (system: Reason)");
    QTest::newRow("missing USB, brltty")
        << PortFailure::Missing << "/dev/ttyUSB0" << true
        << QStringList{"port /dev/ttyUSB0 does not exist; is the cable plugged in?" + reason,
                       PortWords().brltty}
        << QStringList{QString::fromUtf8("端口 /dev/ttyUSB0 不存在；写频线插好了吗？ (Reason)"),
                       MessageCatalog::builtIn(Message::PortBrltty)};
    QTest::newRow("vanished")
        << PortFailure::Vanished << "ttyACM0" << false
        << QStringList{"port ttyACM0 went away during the session; was the cable pulled?" + reason}
        << QStringList{
               QString::fromUtf8("端口 ttyACM0 在通信过程中消失了；写频线被拔出了吗？ (Reason)")};
    QTest::newRow("busy") << PortFailure::Busy << "ttyS0" << false
                          << QStringList{"port ttyS0 is in use by another program; close that "
                                         "program and try again" +
                                         reason}
                          << QStringList{QString::fromUtf8(
                                 "端口 ttyS0 被其他程序占用；请关闭该程序后重试 (Reason)")};
    QTest::newRow("permission") << PortFailure::Permission << "ttyUSB1" << false
                                << QStringList{"no permission to open port ttyUSB1" + reason,
                                               PortWords().dialout}
                                << QStringList{
                                       QString::fromUtf8("没有打开端口 ttyUSB1 的权限 (Reason)"),
                                       MessageCatalog::builtIn(Message::PortDialout)};
}

// A port's failure is told as its cause and remedy, the system's reason once,
// brltty named where it may have taken the cable; in the program's English
// and in a language file's words.
void TestMessages::portCauses()
{
    QFETCH(PortFailure, failure);
    QFETCH(QString, port);
    QFETCH(bool, brltty);
    QFETCH(QStringList, english);
    QFETCH(QStringList, chinese);
    SessionNotice notice;
    notice.type = SessionNotice::Type::PortUnavailable;
    notice.outcome = SessionOutcome::PortUnavailable;
    notice.portFailure = failure;
    notice.systemReason = QStringLiteral("Reason");
    notice.port = port;
    notice.brltty = brltty;
    QVERIFY(isPortFailure(notice));
    QCOMPARE(portCause(notice, PortWords()).split(u'\n'), english);
    const MessageCatalog builtIn;
    QCOMPARE(portCause(notice, PortWords::of(builtIn)).split(u'\n'), chinese);
    // The windows add brltty's remedy to their own message.
    QCOMPARE(noticeText(notice, builtIn).contains(builtIn.text(Message::PortBrltty)), brltty);
}

QTEST_GUILESS_MAIN(TestMessages)
#include "tst_messages.moc"
