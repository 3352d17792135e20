#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include "core/exchange/ChannelCsv.h"
#include "core/files/IniFile.h"
#include "core/image/Document.h"
#include "core/report/ReportTables.h"
#include "core/values/ChannelChoice.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"
#include "gui/channels/ChannelEditor.h"
#include "gui/channels/ChannelTableModel.h"
#include "gui/channels/ImportDialog.h"
#include "gui/dialogs/AboutDialog.h"
#include "gui/dialogs/LanguageDialog.h"
#include "gui/dialogs/RadioSettingsDialog.h"
#include "gui/fleet/DifferencesDialog.h"
#include "gui/main/DocumentHistory.h"
#include "gui/main/MainWindow.h"
#include "gui/main/ProgramDialogs.h"
#include "gui/text/FileDialogs.h"
#include "gui/text/Localizer.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

using Message = MessageCatalog::Message;
using Field = Channel::Field;

namespace {

const QString Shipped = QStringLiteral(VELTRAX_LANGUAGE_DIR);

// The report as the windows show its texts: the main window's strip, the
// Function Setting dialog's captions and choices, and the channel grid.
ReportTables reportFromWindows(MainWindow &window, const AppConfig &config)
{
    ReportTables report;
    const RadioData &data = window.document()->data();
    report.setHeader({ModelCatalogue::productName(),
                      window.findChild<QLabel *>("lMode")->text(),
                      window.findChild<QLabel *>("stModel")->text(),
                      {},
                      {},
                      window.findChild<QLabel *>("Label4")->text(),
                      window.findChild<QLabel *>("stFreq")->text()});

    RadioSettingsDialog dialog(data.settings(), &config);
    dialog.show();
    const QString settings = dialog.windowTitle();
    auto onOff = [&](const char *box) {
        return config.message(dialog.findChild<QCheckBox *>(box)->isChecked()
                                  ? Message::SettingOn
                                  : Message::SettingOff);
    };
    auto text = [&](const char *label) { return dialog.findChild<QLabel *>(label)->text(); };
    auto caption = [&](const char *box) { return dialog.findChild<QCheckBox *>(box)->text(); };
    auto choice = [&](const char *combo) {
        return dialog.findChild<QComboBox *>(combo)->currentText();
    };
    const std::pair<QString, QString> rows[] = {
        {caption("cbBattSave"), onOff("cbBattSave")},
        {caption("cbBeepTone"), onOff("cbBeepTone")},
        {caption("cbVolhigh"), onOff("cbVolhigh")},
        {caption("cbVolLow"), onOff("cbVolLow")},
        {text("Label1"), choice("cbSQvelch")},
        {text("Label2"), choice("cbMonikey")},
        {text("Label3"), choice("cbTxTimeout")},
        {text("Label5"), choice("cxScan")},
        {text("Label4"), choice("cxWaveof")},
        {text("Label10"), choice("cbVoice")},
        {text("Label6"), choice("cxAlt")},
        {text("Label7"), choice("cxFM")},
        {caption("chVoxFun"), onOff("chVoxFun")},
        {text("Label8"), dialog.findChild<QSpinBox *>("seVoxLevel")->text()},
        {caption("chVoxInhibit"), onOff("chVoxInhibit")},
    };
    for (const auto &[field, value] : rows)
        report.append({ReportTables::SettingsSection, settings, field, value, {}, {}});

    const ChannelTableModel *grid = window.channelEditor()->tableModel();
    const QString channels = config.message(Message::Channel) + config.message(Message::Info);
    auto heading = [&](Field f) { return grid->headerData(int(f), Qt::Horizontal).toString(); };
    auto cell = [&](int n, Field f) { return grid->data(grid->indexOf(n, f)).toString(); };
    int block = 0; // a channel's rows print on one page
    auto add = [&](const QString &a, const QString &av, const QString &b, const QString &bv) {
        report.append({ReportTables::ChannelSection, channels, a, av, b, bv, block});
    };
    add({}, {}, {}, {});
    for (int n = 1; n <= data.channelCount(); ++n) {
        if (!data.channel(n).isUsed())
            continue;
        block = n;
        add(heading(Field::Number) + cell(n, Field::Number), {}, {}, {});
        for (auto [a, b] :
             {std::pair{Field::Rx, Field::Tx}, std::pair{Field::DecodeTone, Field::EncodeTone},
              std::pair{Field::Power, Field::Bandwidth},
              std::pair{Field::ScanAdd, Field::BeatShift}})
            add(heading(a), cell(n, a), heading(b), cell(n, b));
        add(heading(Field::BusyLockout), cell(n, Field::BusyLockout), {}, {});
    }
    return report;
}

} // namespace

class TestLanguageFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyComponentHasItsKeyInBothFiles();
    void switchingLanguageAtRunTime();
    void reportMatchesWhatTheWindowsShow_data();
    void reportMatchesWhatTheWindowsShow();
    void aboutBoxFromLanguageFile();
    void aboutBoxWithoutLanguageFile();
    void languageDialogOkWithoutChange();
    void everyWindowFitsASmallScreen_data();
    void everyWindowFitsASmallScreen();
    void chineseWindowsShowNoEnglish();
    void fileDialogsFollowTheLanguage();

private:
    void copyShippedFiles();

    std::unique_ptr<ProgramFixture> m_fixture;
    std::unique_ptr<MessageRecorder> m_messages;
};

void TestLanguageFiles::init()
{
    m_fixture = std::make_unique<ProgramFixture>();
    m_fixture->config()->setPortNames({"ttyS0"});
    m_messages = std::make_unique<MessageRecorder>();
}

void TestLanguageFiles::cleanup()
{
    m_messages.reset();
    m_fixture.reset();
}

void TestLanguageFiles::copyShippedFiles()
{
    for (const char *name : {"English.Ini", "Chinese.Ini"})
        QVERIFY(QFile::copy(Shipped + u'/' + QLatin1String(name), m_fixture->path(name)));
}

void TestLanguageFiles::everyComponentHasItsKeyInBothFiles()
{
    MainWindow main(m_fixture->config());
    main.show();
    std::vector<std::pair<QWidget *, bool>> windows{{&main, true}, {main.channelEditor(), true}};
    Document document;
    DocumentHistory history(&document);
    const std::vector<ProgramDialog> dialogs = createProgramDialogs(&history, m_fixture->config());
    for (const ProgramDialog &d : dialogs)
        windows.push_back({d.window.get(), d.localiseCombos});
    QCOMPARE(windows.size(), size_t(21));

    for (const char *language : {"English", "Chinese"}) {
        const IniFile ini(Shipped + u'/' + QLatin1String(language) + QStringLiteral(".Ini"));
        for (Message m : MessageCatalog::all())
            QVERIFY2(ini.contains("Language", MessageCatalog::key(m)),
                     qPrintable(QString(language) + ": " + MessageCatalog::key(m)));
        for (const auto &[window, combos] : windows) {
            const QString section = window->objectName();
            for (const auto &[key, text] : Localizer::localizableTexts(window, combos)) {
                QVERIFY2(ini.contains(section, key),
                         qPrintable(QStringLiteral("%1 [%2] %3").arg(language, section, key)));
            }
        }
    }
}

void TestLanguageFiles::switchingLanguageAtRunTime()
{
    copyShippedFiles();
    AppConfig *config = m_fixture->config();
    config->setLanguage(1, QStringLiteral("English"));
    MainWindow window(config);
    window.show();
    QCOMPARE(window.findChild<QMenu *>("nFile")->title(), QStringLiteral("&File"));
    Channel c = Channel::withDefaults(frequencyOf("460.00000"));
    ChannelChoice::setPosition(&c, Field::ScanAdd, ChannelChoice::Yes);
    window.document()->setChannel(1, c);
    const ChannelTableModel *grid = window.channelEditor()->tableModel();
    auto shown = [grid](Field f) { return grid->data(grid->indexOf(1, f)).toString(); };
    // Two steps to undo and redo, said again in each language.
    window.history()->setChannel(2, Channel::withDefaults(frequencyOf("461.00000")),
                                 {Message::UndoCell, {"2"}, Field::Rx});
    window.history()->setChannels(
        {Channel(), Channel(), Channel(), Channel(), Channel()},
        StepName::onChannels(Message::UndoDeleteOne, Message::UndoDelete, {1, 2, 3, 4}));
    window.history()->stack()->undo();
    auto *undo = window.findChild<QAction *>("actionUndo");
    auto *redo = window.findChild<QAction *>("actionRedo");
    QCOMPARE(undo->text(), QStringLiteral("&Undo Edit RX Frequency of channel 2"));
    QCOMPARE(redo->text(), QStringLiteral("&Redo Delete channels 1-4"));

    onNextDialog([](QDialog *dialog) {
        auto *list = dialog->findChild<QComboBox *>("cbLanguage");
        QCOMPARE(list->count(), 2);
        list->setCurrentIndex(0);
        dialog->findChild<QPushButton *>("btnOk")->click();
    });
    window.findChild<QAction *>("nLanguage")->trigger();

    QCOMPARE(config->languageName(), QStringLiteral("Chinese"));
    QCOMPARE(config->languageIndex(), 0);
    QCOMPARE(window.findChild<QMenu *>("nFile")->title(), QString::fromUtf8("文件(&F)"));
    QCOMPARE(undo->text(), QString::fromUtf8("撤销(&U) 编辑信道2的接收频率"));
    QCOMPARE(redo->text(), QString::fromUtf8("重做(&R) 删除信道1-4"));
    QCOMPARE(window.findChild<QAction *>("R1")->text(), QString::fromUtf8("从对讲机读取(&R)"));
    QCOMPARE(window.findChild<QLabel *>("lMode")->text(), QString::fromUtf8("机型："));
    QCOMPARE(window.statusText(3), QString::fromUtf8("端口：") + config->portName());
    QCOMPARE(grid->headerData(int(Field::Rx), Qt::Horizontal).toString(),
             QString::fromUtf8("接收频率"));
    QCOMPARE(shown(Field::DecodeTone), QString::fromUtf8("无"));
    QCOMPARE(shown(Field::Power), QString::fromUtf8("高"));
    QCOMPARE(shown(Field::ScanAdd), QString::fromUtf8("是"));
    QCOMPARE(window.document()->channel(1), c);
    QCOMPARE(window.channelEditor()->noneText(), QString::fromUtf8("无"));
    QCOMPARE(config->message(Message::Confirmation), QString::fromUtf8("提示"));
    QCOMPARE(config->message(Message::BadFile), QString::fromUtf8("不是有效的数据文件！"));
    // Qt's own buttons speak the file's locale too.
    auto qtButton = [] {
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        return box.button(QDialogButtonBox::Cancel)->text();
    };
    QCOMPARE(qtButton(), QString::fromUtf8("取消"));

    // A dialog opened afterwards comes up in the new language.
    RadioSettingsDialog settings(RadioSettings(), config);
    settings.show();
    QCOMPARE(settings.windowTitle(), QString::fromUtf8("功能设置"));
    QCOMPARE(settings.findChild<QComboBox *>("cxFM")->itemText(0), QString::fromUtf8("禁止"));

    // And back to English, the values still as they were.
    onNextDialog([](QDialog *dialog) {
        dialog->findChild<QComboBox *>("cbLanguage")->setCurrentIndex(1);
        dialog->findChild<QPushButton *>("btnOk")->click();
    });
    window.findChild<QAction *>("nLanguage")->trigger();
    QCOMPARE(window.findChild<QMenu *>("nFile")->title(), QStringLiteral("&File"));
    QCOMPARE(redo->text(), QStringLiteral("&Redo Delete channels 1-4"));
    QCOMPARE(shown(Field::DecodeTone), QStringLiteral("None"));
    QCOMPARE(shown(Field::ScanAdd), QStringLiteral("Yes"));
    QCOMPARE(config->message(Message::ReadComplete), QStringLiteral("Read complete!"));
    QCOMPARE(qtButton(), QStringLiteral("Cancel"));
}

void TestLanguageFiles::reportMatchesWhatTheWindowsShow_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "English";
    QTest::newRow("Chinese") << "Chinese";
    QTest::newRow("no language file") << "Nowhere";
}

void TestLanguageFiles::reportMatchesWhatTheWindowsShow()
{
    QFETCH(QString, language);
    copyShippedFiles();
    AppConfig *config = m_fixture->config();
    config->setLanguage(0, language);
    MainWindow window(config);
    window.show();
    RadioData data = sampleData("5510", "136 - 174MHz");
    RadioSettings settings = data.settings();
    settings.setValue(RadioSettings::Setting::SideKey, 4);
    settings.setValue(RadioSettings::Setting::Squelch, 42); // shown as the radio would take it
    data.setSettings(settings);
    window.document()->setData(data);
    window.refreshStatus();

    const ReportTables built = window.reportTables();
    const ReportTables shown = reportFromWindows(window, *config);
    const QList<ReportRecord> builtRecords = built.records();
    const QList<ReportRecord> shownRecords = shown.records();
    QCOMPARE(builtRecords.size(), shownRecords.size());
    for (int i = 0; i < builtRecords.size(); ++i) {
        const ReportRecord &a = builtRecords[i];
        const ReportRecord &b = shownRecords[i];
        QCOMPARE(a.sectionName, b.sectionName);
        QCOMPARE(a.aField, b.aField);
        QCOMPARE(a.aValue, b.aValue);
        QCOMPARE(a.bField, b.bField);
        QCOMPARE(a.bValue, b.bValue);
    }
    QVERIFY(built == shown);
}

void TestLanguageFiles::aboutBoxFromLanguageFile()
{
    copyShippedFiles();
    m_fixture->config()->setLanguage(1, QStringLiteral("English"));
    AboutDialog about(m_fixture->config());
    about.show();
    QCOMPARE(about.windowTitle(), QStringLiteral("Veltrax"));
    QCOMPARE(about.findChild<QLabel *>("Label2")->text(), QStringLiteral("Version 1.0"));
    QVERIFY(about.memoText().contains("\n\nHelp Topics opens"));
    QTest::mouseClick(about.findChild<QLabel *>("Label3"), Qt::LeftButton);
    QVERIFY(!about.isVisible());
    // The keyboard closes it too: Enter presses Close.
    about.show();
    QVERIFY(QTest::qWaitForWindowActive(&about));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!about.isVisible());
}

void TestLanguageFiles::aboutBoxWithoutLanguageFile()
{
    AboutDialog about(m_fixture->config());
    about.show();
    QCOMPARE(about.findChild<QLabel *>("Label9")->text(), QStringLiteral("6"));
    QCOMPARE(about.memoText(), QStringLiteral("7\n8\n\n9"));
}

void TestLanguageFiles::languageDialogOkWithoutChange()
{
    LanguageDialog dialog(m_fixture->config());
    dialog.show();
    auto *list = dialog.findChild<QComboBox *>("cbLanguage");
    QCOMPARE(list->itemText(0), QString::fromUtf8("中文"));
    QCOMPARE(list->itemText(1), QString::fromUtf8("英文"));
    dialog.findChild<QPushButton *>("btnOk")->click();
    QVERIFY(!dialog.isChanged());

    // A language list longer than the names, and nothing selected: nothing changes.
    m_fixture->writeFile("SysInfo.Ini", "[SysInfo]\nLanguage=Chinese|English|German\n");
    m_fixture->config()->setLanguage(2, QStringLiteral("German"));
    LanguageDialog odd(m_fixture->config());
    odd.show();
    QCOMPARE(odd.findChild<QComboBox *>("cbLanguage")->currentIndex(), -1);
    odd.findChild<QPushButton *>("btnOk")->click();
    QVERIFY(!odd.isChanged());
    QCOMPARE(m_fixture->config()->languageIndex(), 2);
}

void TestLanguageFiles::everyWindowFitsASmallScreen_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("name");
    QTest::newRow("Chinese") << 0 << "Chinese";
    QTest::newRow("English") << 1 << "English";
}

// A dealer's 1024x768 laptop shows every window whole, in either language:
// none needs more, and none opens larger than the screen leaves free.
void TestLanguageFiles::everyWindowFitsASmallScreen()
{
    QFETCH(int, language);
    QFETCH(QString, name);
    copyShippedFiles();
    AppConfig *config = m_fixture->config();
    config->setLanguage(language, name);
    MainWindow main(config);
    main.show();
    std::vector<QWidget *> windows{&main};
    Document document;
    DocumentHistory history(&document);
    const std::vector<ProgramDialog> dialogs = createProgramDialogs(&history, config);
    for (const ProgramDialog &d : dialogs)
        windows.push_back(d.window.get());
    const QSize small(1024, 768);
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    for (QWidget *window : windows) {
        window->show();
        const QString what = name + u' ' + window->objectName();
        const QSize needed = window->minimumSizeHint().expandedTo(window->minimumSize());
        QVERIFY2(
            needed.width() <= small.width() && needed.height() <= small.height(),
            qPrintable(what +
                       QStringLiteral(" needs %1x%2").arg(needed.width()).arg(needed.height())));
        QVERIFY2(window->width() <= std::max(screen.width(), needed.width()) &&
                     window->height() <= std::max(screen.height(), needed.height()),
                 qPrintable(
                     what +
                     QStringLiteral(" opens at %1x%2").arg(window->width()).arg(window->height())));
        // A window the screen can hold lies on it whole, also one that grew after it was placed.
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect frame = window->frameGeometry();
        if (frame.width() <= free.width() && frame.height() <= free.height())
            QVERIFY2(free.contains(frame), qPrintable(what + QStringLiteral(" lies at %1,%2 %3x%4")
                                                                 .arg(frame.x())
                                                                 .arg(frame.y())
                                                                 .arg(frame.width())
                                                                 .arg(frame.height())));
        window->hide();
    }
}

// Every text a window shows in Chinese: no English built-in left, no
// English sentence made in the code. Words the trade writes in Latin
// letters (MHz, CTCSS, DCS, VOX ...) and names (ports, files) may stay.
void TestLanguageFiles::chineseWindowsShowNoEnglish()
{
    copyShippedFiles();
    AppConfig *config = m_fixture->config();
    config->setLanguage(0, QStringLiteral("Chinese"));
    MainWindow main(config);
    main.show();
    std::vector<QWidget *> windows{&main, main.channelEditor()};
    Document document;
    document.setData(sampleData());
    DocumentHistory history(&document);
    const std::vector<ProgramDialog> dialogs = createProgramDialogs(&history, config);
    for (const ProgramDialog &d : dialogs) {
        if (d.window->objectName() != QLatin1String("fImport") &&
            d.window->objectName() != QLatin1String("fDifferences"))
            windows.push_back(d.window.get());
    }
    // Verify Radio's list with a difference in a channel, a setting and a message.
    RadioData ours = document.data();
    ours.setMessages({});
    document.setData(ours);
    RadioData other = document.data();
    Channel changed = other.channel(1);
    changed.setDecodeTone(Tone::fromTyped(QStringLiteral("D023N")));
    ChannelChoice::setPosition(&changed, Field::Power, 0);
    other.setChannel(1, changed);
    RadioSettings settings = other.settings();
    settings.setValue(RadioSettings::Setting::Squelch,
                      settings.value(RadioSettings::Setting::Squelch) == 1 ? 2 : 1);
    other.setSettings(settings);
    EmbeddedMessages messages = other.messages();
    messages.setMessageB(QStringLiteral("HOTEL 007"));
    other.setMessages(messages);
    DifferencesDialog differences(RadioDiff::compare(document.data(), other),
                                  DifferencesDialog::Other::Radio, QStringLiteral("ttyUSB0"),
                                  config);
    windows.push_back(&differences);
    // Import Channels as the main window opens it: a list with English
    // headers and a row that only receives, in the grid's words.
    const QByteArray list = "Channel,RX Frequency,TX Frequency,QT/DQT Dec\n"
                            "1,462.5625,462.5625,67.0\n2,462.5875,,\n";
    const ChannelCsv::Import import = ChannelCsv::read(
        list, document.model(), document.data().bandEdges(), {main.channelEditor()->vocabulary()});
    ImportDialog preview(QStringLiteral("list.csv"), import, main.channelEditor()->vocabulary(),
                         config);
    windows.push_back(&preview);
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
    static const QStringList allowed{
        "MHz",  "CTCSS",  "DCS",     "VOX",      "PTT",   "CSV",    "PDF",    "Veltrax",
        "UHF",  "VHF",    "dialout", "brltty",   "sha",   "Slot",   "HOTEL",  "tty",
        "dev",  "pts",    "Com",     "Ctrl",     "Shift", "Alt",    "Del",    "Ins",
        "Esc",  "Enter",  "Tab",     "Location", "log",   "dat",    "csv",    "pdf",
        "Ini",  "serial", "KHz",     "list",     "UTF",   "ttyUSB", "PMR",    "FRS",
        "GMRS", "MURS",   "NOAA",    "CEPT",     "CFR",   "DSC",    "Freenet"};
    QStringList english;
    auto check = [&](const QString &where, const QString &text) {
        for (auto it = word.globalMatch(text); it.hasNext();) {
            const QString found = it.next().captured();
            if (!allowed.contains(found, Qt::CaseInsensitive))
                english << QStringLiteral("%1: %2").arg(where, text);
        }
    };
    for (QWidget *window : windows) {
        window->show();
        const QString name = window->objectName();
        check(name, window->windowTitle());
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(window) || w->property("staticText").toBool())
                continue;
            const QString where = name + u'.' + w->objectName();
            check(where, w->accessibleName()); // what a screen reader says
            if (auto *b = qobject_cast<QAbstractButton *>(w))
                check(where, b->text());
            else if (auto *l = qobject_cast<QLabel *>(w))
                check(where, l->text());
            else if (auto *g = qobject_cast<QGroupBox *>(w))
                check(where, g->title());
            else if (auto *c = qobject_cast<QComboBox *>(w); c && !c->isEditable())
                for (int i = 0; i < c->count(); ++i)
                    check(where, c->itemText(i));
            if (auto *v = qobject_cast<QAbstractItemView *>(w); v && v->model()) {
                const QAbstractItemModel *m = v->model();
                for (int c = 0; c < m->columnCount(); ++c) {
                    check(where, m->headerData(c, Qt::Horizontal).toString());
                    for (int r = 0; r < m->rowCount(); ++r)
                        check(where, m->data(m->index(r, c)).toString());
                }
            }
        }
        for (QAction *a : window->findChildren<QAction *>())
            check(name + u'.' + a->objectName(), a->text());
        window->hide();
    }
    // Every message a box, a status line or a step of the history shows.
    // Some quote what the dealer types as it stands: a list's column names
    // and duplex values, shell commands.
    const QStringList quoted{"Frequency", "Duplex",  "split",   "off",    "sudo", "adduser", "USER",
                             "apt",       "remove",  "udev",    "rules",  "sed",  "usr",     "lib",
                             "etc",       "udevadm", "control", "reload", "USB"};
    const QStringList asItStands = allowed + quoted;
    for (Message m : MessageCatalog::all()) {
        const QString text = config->messages().text(m);
        for (auto it = word.globalMatch(text); it.hasNext();) {
            if (!asItStands.contains(it.next().captured(), Qt::CaseInsensitive))
                english << MessageCatalog::key(m) + QStringLiteral(": ") + text;
        }
    }
    english.removeDuplicates();
    QVERIFY2(english.isEmpty(), qPrintable(english.join(u'\n')));
}

// Qt words a file's size and date in the system's language; the program's
// file dialogs word them in the language the windows speak.
void TestLanguageFiles::fileDialogsFollowTheLanguage()
{
    m_fixture->writeFile("list.csv", QByteArray(2048, 'x'));
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QFileDialog dialog;
    FileDialogs::prepare(dialog);
    dialog.setDirectory(m_fixture->dir());
    auto *files = qobject_cast<QFileSystemModel *>(dialog.proxyModel()->sourceModel());
    QVERIFY(files);
    const QModelIndex file = files->index(m_fixture->path("list.csv"));
    QTRY_COMPARE(files->size(file), 2048);
    const QModelIndex shown = dialog.proxyModel()->mapFromSource(file);
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QCOMPARE(shown.siblingAtColumn(1).data().toString(), chinese.formattedDataSize(2048));
    QCOMPARE(shown.siblingAtColumn(3).data().toString(),
             chinese.toString(files->lastModified(file), QLocale::ShortFormat));
    QLocale::setDefault(before);
}

QTEST_MAIN(TestLanguageFiles)
#include "tst_languagefiles.moc"
