/*
 * Checks the English and Chinese language files against the windows that use them, and checks the
 * dialogs that show or change the language. The files are read straight from the shipped folder
 * for the key check, and copied into the fixture's folder where a test needs the program itself to
 * load them. Language, port and channel texts live in state reached through All(), Lang() and
 * Channels(), so a switch made in one dialog is visible to the whole program. For that reason init
 * builds a new fixture and message recorder before a test and cleanup drops them after it.
 */
#include "support/TestSupport.h"

#include "core/Program.h"
#include "core/SharedState.h"
#include "gui/MainWindow.h"
#include "gui/BatchEditDialog.h"
#include "gui/ChannelDialog.h"
#include "gui/ChannelEditor.h"
#include "gui/TonePickerDialog.h"
#include "core/IniFile.h"
#include "gui/Localizer.h"
#include "gui/MessageBox.h"
#include "gui/ProgramDialogs.h"
#include "core/MessageCatalog.h"
#include "gui/AboutDialog.h"
#include "gui/LanguageDialog.h"
#include "gui/PortDialog.h"
#include "gui/TestFrequencyDialog.h"
#include "gui/TransferDialog.h"
#include "core/ChannelTable.h"
#include "gui/ModelDialog.h"
#include "gui/RadioSettingsDialog.h"
#include "gui/EmbeddedMessageDialog.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// QStringLiteral accepts only a string literal, so the build must define VELTRAX_LANGUAGE_DIR with
// its quotes.
const QString Shipped = QStringLiteral(VELTRAX_LANGUAGE_DIR);

} // namespace

class TestLanguageFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyComponentHasItsKeyInBothFiles();
    void switchingLanguageAtRunTime();
    void aboutBoxFromLanguageFile();
    void aboutBoxWithoutLanguageFile();
    void languageDialogOkWithoutChange();

private:
    void copyShippedFiles();

    std::unique_ptr<ProgramFixture> m_fixture;
    std::unique_ptr<MessageRecorder> m_messages;
};

void TestLanguageFiles::init()
{
    m_fixture = std::make_unique<ProgramFixture>();
    m_messages = std::make_unique<MessageRecorder>();
    // The channel table outlives a single test, so it is reset here to keep rows written by one
    // test out of the next.
    Channels().ResetRows(0);
}

void TestLanguageFiles::cleanup()
{
    // The recorder goes before the fixture, the reverse of the order in init.
    m_messages.reset();
    m_fixture.reset();
}

// QFile::copy refuses to overwrite, so this works once per test, while the fixture folder holds
// neither file. It has to run before anything that loads a language.
void TestLanguageFiles::copyShippedFiles()
{
    for (const char *name : {"English.Ini", "Chinese.Ini"})
        QVERIFY(QFile::copy(Shipped + u'/' + QLatin1String(name), m_fixture->path(name)));
}

void TestLanguageFiles::everyComponentHasItsKeyInBothFiles()
{
    MainWindow main;
    main.show();
    ChannelTable table;
    // The flag says whether combo box items count as texts to look up as well; it is handed on to
    // LocalizableTexts.
    std::vector<std::pair<QWidget *, bool>> windows{{&main, true}, {main.channelWindow(), true}};
    // The raw window pointers collected below are owned by this vector, so it must live as long as
    // the list is in use.
    const std::vector<ProgramDialog> dialogs = CreateProgramDialogs(&table);
    for (const ProgramDialog &d : dialogs)
        windows.push_back({d.window.get(), d.localiseCombos});
    // Two windows from MainWindow plus twelve program dialogs. The fixed count makes a dialog that
    // drops out of CreateProgramDialogs fail here instead of going unchecked; adding a dialog
    // means raising it.
    QCOMPARE(windows.size(), size_t(14));

    for (const char *language : {"English", "Chinese"}) {
        const IniFile ini(Shipped + u'/' + QLatin1String(language) + QStringLiteral(".Ini"));
        // Messages that belong to no window are looked up in the section "Language".
        for (const MessageCatalog::Entry &e : MessageCatalog::entries())
            QVERIFY2(ini.contains("Language", e.key), qPrintable(QString(language) + ": " + e.key));
        for (const auto &[window, combos] : windows) {
            // The object name of a window doubles as its section name in the file, so renaming a
            // window also means renaming its section in both files.
            const QString section = window->objectName();
            for (const auto &[key, text] : LocalizableTexts(window, combos)) {
                QVERIFY2(ini.contains(section, key),
                         qPrintable(QStringLiteral("%1 [%2] %3").arg(language, section, key)));
            }
        }
    }
}

void TestLanguageFiles::switchingLanguageAtRunTime()
{
    copyShippedFiles();
    All().LanguageIndex = 1;
    All().LanguageName = QStringLiteral("English");
    // Loaded before the window exists, so that the window starts in English and the later change
    // can only come from the switch.
    LoadLanguage(All().LanguageName);
    MainWindow window;
    window.show();
    QCOMPARE(window.findChild<QMenu *>("nFile")->title(), QStringLiteral("&File"));
    Channels().setForeDirect(2, ChannelTable::ColRx, "460.00000");
    Channels().SetChannelUsed(2);
    // The cell shows "Yes" while its back text holds "0". The switch has to translate the shown
    // text to "是" and leave the back text alone.
    Channels().setBack(2, ChannelTable::ColScanAdd, "0");
    Channels().setForeDirect(2, ChannelTable::ColScanAdd, "Yes");

    // The handler is registered before the command is sent, because the dialog holds up
    // DispatchCommand until something closes it.
    onNextDialog([](QDialog *dialog) {
        auto *list = dialog->findChild<QComboBox *>("cbLanguage");
        QCOMPARE(list->count(), 2);
        list->setCurrentIndex(0);
        dialog->findChild<QPushButton *>("btnOk")->click();
    });
    window.DispatchCommand(25);

    QCOMPARE(All().LanguageName, QStringLiteral("Chinese"));
    QCOMPARE(All().LanguageIndex, 0);
    QCOMPARE(window.findChild<QMenu *>("nFile")->title(), QString::fromUtf8("文件(&F)"));
    QCOMPARE(window.findChild<QAction *>("R1")->text(), QString::fromUtf8("从对讲机读取(&R)"));
    QCOMPARE(window.findChild<QLabel *>("lMode")->text(), QString::fromUtf8("机型："));
    // Only the label in front is translated; the port name is appended as it is.
    QCOMPARE(window.statusText(3), QString::fromUtf8("端口：") + All().PortName);
    QCOMPARE(Channels().fore(ChannelTable::HeaderRow, ChannelTable::ColRx),
             QString::fromUtf8("接收频率"));
    // Nothing in this test wrote this cell or the power cell, so their texts come from marking the
    // row as used, and they too must follow the language.
    QCOMPARE(Channels().fore(2, ChannelTable::ColDecode), QString::fromUtf8("无"));
    QCOMPARE(Channels().fore(2, ChannelTable::ColPower), QString::fromUtf8("高"));
    QCOMPARE(Channels().fore(2, ChannelTable::ColScanAdd), QString::fromUtf8("是"));
    QCOMPARE(Channels().back(2, ChannelTable::ColScanAdd), QStringLiteral("0"));
    QCOMPARE(Channels().itemTexts().none, QString::fromUtf8("无"));
    QCOMPARE(Lang().Confirmation, QString::fromUtf8("提示"));
    QCOMPARE(Lang().BadFile, QString::fromUtf8("不是有效的数据文件！"));

    // A dialog opened afterwards comes up in the new language.
    RadioSettingsDialog settings;
    // Created after the switch, so it shows that new windows pick up the language as well as those
    // already open.
    settings.show();
    QCOMPARE(settings.windowTitle(), QString::fromUtf8("功能设置"));
    QCOMPARE(settings.findChild<QComboBox *>("cxFM")->itemText(0), QString::fromUtf8("禁止"));

    // And back to English, the back texts still as they were.
    onNextDialog([](QDialog *dialog) {
        dialog->findChild<QComboBox *>("cbLanguage")->setCurrentIndex(1);
        dialog->findChild<QPushButton *>("btnOk")->click();
    });
    window.DispatchCommand(25);
    QCOMPARE(window.findChild<QMenu *>("nFile")->title(), QStringLiteral("&File"));
    QCOMPARE(Channels().fore(2, ChannelTable::ColDecode), QStringLiteral("None"));
    QCOMPARE(Channels().fore(2, ChannelTable::ColScanAdd), QStringLiteral("Yes"));
    QCOMPARE(Lang().ReadOk, QStringLiteral("Read complete!"));
}

void TestLanguageFiles::aboutBoxFromLanguageFile()
{
    copyShippedFiles();
    // Setting the name is enough here: the dialog gets its texts without a LoadLanguage call in
    // the test.
    All().LanguageName = QStringLiteral("English");
    AboutDialog about;
    about.show();
    QCOMPARE(about.windowTitle(), QStringLiteral("Veltrax"));
    QCOMPARE(about.findChild<QLabel *>("Label2")->text(), QStringLiteral("Version 1.0"));
    // The empty line between the paragraphs of the memo must survive the trip through the language
    // file.
    QVERIFY(about.memoText().contains("\n\nHelp Topics opens"));
    QTest::mouseClick(about.findChild<QLabel *>("Label3"), Qt::LeftButton);
    QVERIFY(!about.isVisible());
}

void TestLanguageFiles::aboutBoxWithoutLanguageFile()
{
    AboutDialog about;
    about.show();
    // With no language file in the fixture folder the dialog shows bare numbers as its texts, and
    // the memo still has its empty line before the last one.
    QCOMPARE(about.findChild<QLabel *>("Label9")->text(), QStringLiteral("6"));
    QCOMPARE(about.memoText(), QStringLiteral("7\n8\n\n9"));
}

void TestLanguageFiles::languageDialogOkWithoutChange()
{
    LanguageDialog dialog;
    dialog.show();
    auto *list = dialog.findChild<QComboBox *>("cbLanguage");
    QCOMPARE(list->itemText(0), QString::fromUtf8("中文"));
    QCOMPARE(list->itemText(1), QString::fromUtf8("英文"));
    dialog.findChild<QPushButton *>("btnOk")->click();
    // Ok alone does not count as a change; the selection has to differ from the current language.
    QVERIFY(!dialog.Changed);

    // A language list longer than the names, and nothing selected: nothing changes.
    m_fixture->writeFile("SysInfo.Ini", "[SysInfo]\nLanguage=Chinese|English|German\n");
    // Index 2 means the third language of the list, for which the combo box has no item to select.
    // Ok must then keep the index at 2 and not store the -1 of the empty selection.
    All().LanguageIndex = 2;
    LanguageDialog odd;
    odd.show();
    QCOMPARE(odd.findChild<QComboBox *>("cbLanguage")->currentIndex(), -1);
    odd.findChild<QPushButton *>("btnOk")->click();
    QVERIFY(!odd.Changed);
    QCOMPARE(All().LanguageIndex, 2);
}

QTEST_MAIN(TestLanguageFiles)
#include "tst_languagefiles.moc"
