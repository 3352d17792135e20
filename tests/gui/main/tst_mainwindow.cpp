/*
 * Tests the main window and its backups dialog against a set of program files made new for each
 * test. Windows and dialogs are built on the stack from the fixture's configuration; tests queue
 * answers for message boxes and handlers for dialogs, trigger actions by object name, then check
 * widgets, configuration and files. Settings are read before a window exists, so a test that
 * writes them reloads the configuration and sets the port list again before building its window.
 * Viewers are small shell scripts or plain commands that run as separate processes, so their
 * effects are waited for.
 */
#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include "core/files/IniFile.h"
#include "core/image/DataFile.h"
#include "core/image/Document.h"
#include "core/values/RadioModel.h"
#include "gui/channels/ChannelEditor.h"
#include "gui/channels/ChannelGridView.h"
#include "gui/channels/ChannelTableModel.h"
#include "gui/dialogs/BackupsDialog.h"
#include "gui/main/ApplicationIdentity.h"
#include "gui/main/HelpLauncher.h"
#include "gui/main/MainWindow.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using Message = MessageCatalog::Message;

// Holds only the fixture and the message recorder. Windows are locals of the tests, so they are
// gone before cleanup releases the configuration they work with.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startShowsModelBandAndEmptyGrid();
    void titlesAreTheCaptionsAlone();
    void portCheckAtStart_data();
    void portCheckAtStart();
    void statusBarTexts();
    void toolbarAndStatusBarToggles();
    void hiddenCommandsDoNothing();
    void exitAnsweredNoKeepsWindow();
    void exitWithChangesAsksToSaveAndWritesSysInfo();
    void modelChangeRefusedKeepsDocument();
    void modelChangeStartsNewDocument();
    void communicationPortDialog();
    void portsWithWhatTheSystemKnows();
    void secondHelpOpensNoSecondViewer();
    void helpFallsBackToHtmlPages();
    void helpWithoutViewerNamesTheGuide_data();
    void helpWithoutViewerNamesTheGuide();
    void backupsShowTheirFolder();
    void showFolderWithoutFileManagerNamesIt_data();
    void showFolderWithoutFileManagerNamesIt();
    void backupsCarryLabelsAndFilter();
    void fileNamedAtStartOpens();
    void unreadSettingsAreNotedOnce();

private:
    // Expected texts come from the same catalogue the program uses, so a reworded message does not
    // break a test.
    QString message(Message m) { return m_fixture->config()->message(m); }
    // Replaces the system's port list. Tests that reload the fixture call this again afterwards.
    void usePorts(const QStringList &ports) { m_fixture->config()->setPortNames(ports); }

    std::unique_ptr<ProgramFixture> m_fixture;
    std::unique_ptr<MessageRecorder> m_messages;
};

// The two port names make the tests independent of the computer they run on. ttyS0 is listed first
// and is what the program falls back to.
void TestMainWindow::init()
{
    m_fixture = std::make_unique<ProgramFixture>();
    m_messages = std::make_unique<MessageRecorder>();
    usePorts({"ttyS0", "ttyUSB0"});
}

void TestMainWindow::cleanup()
{
    // The reverse of the order in init: the recorder goes while the fixture still exists.
    m_messages.reset();
    m_fixture.reset();
}

void TestMainWindow::startShowsModelBandAndEmptyGrid()
{
    MainWindow window(m_fixture->config());
    // Marked modified before the window is shown, so the check further down proves that starting
    // clears the mark.
    window.document()->setModified(true);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("Veltrax"));
    QCOMPARE(window.findChild<QLabel *>("stModel")->text(), QStringLiteral("Veltrax(UHF)"));
    QCOMPARE(window.findChild<QLabel *>("stFreq")->text(), QStringLiteral("450 - 470MHz"));
    // The band in the label and the edges in the data must agree: "450 - 470MHz" has 450.0 as its
    // low edge.
    QCOMPARE(window.document()->data().bandEdges().low, Frequency::fromMHz(450.0));
    QCOMPARE(window.document()->channelCount(), 16);
    QCOMPARE(window.channelEditor()->tableModel()->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("RX Frequency"));
    QVERIFY(window.channelEditor()->isVisible());
    QVERIFY(!window.document()->isModified());
    // Hidden entries stay hidden.
    QVERIFY(!window.findChild<QAction *>("T1")->isVisible());
    QVERIFY(!window.findChild<QAction *>("E10")->isVisible());
    // The grid's header stays regular for the current column: bold would clip "Channel No.".
    QVERIFY(!window.channelEditor()->grid()->horizontalHeader()->highlightSections());
}

// The desktop is given no display name to add to the window titles.
void TestMainWindow::titlesAreTheCaptionsAlone()
{
    // The name belongs to the whole process, so it is kept and set back for the tests that follow.
    const QString before = QGuiApplication::applicationName();
    ApplicationIdentity::apply();
    QCOMPARE(QGuiApplication::applicationName(), QStringLiteral("Veltrax"));
    // Qt answers with the application name as long as no display name was set. An empty answer
    // therefore means that apply() set an empty one, not that it left it alone.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QString());
    QGuiApplication::setApplicationName(before);
}

void TestMainWindow::portCheckAtStart_data()
{
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QString>("expected");
    QTest::newRow("present") << "ttyUSB0" << QStringList{"ttyS0", "ttyUSB0"} << "ttyUSB0";
    // A configured port that is not listed gives way to the first one that is.
    QTest::newRow("gone: first listed") << "ttyUSB9" << QStringList{"ttyS0", "ttyUSB0"} << "ttyS0";
    // Names are compared with case, so TTYUSB0 does not match ttyUSB0 and the first port is taken.
    QTest::newRow("case matters here") << "TTYUSB0" << QStringList{"ttyS0", "ttyUSB0"} << "ttyS0";
    // With no ports listed there is nothing to fall back to, and the configured name stays.
    QTest::newRow("no ports: kept") << "ttyUSB9" << QStringList{} << "ttyUSB9";
    // A device path is kept although the list does not contain it, as the list is not expected to
    // know every path.
    QTest::newRow("device path kept") << "/dev/null" << QStringList{"ttyS0"} << "/dev/null";
}

void TestMainWindow::portCheckAtStart()
{
    QFETCH(QString, configured);
    QFETCH(QStringList, ports);
    QFETCH(QString, expected);
    m_fixture->writeFile("SysInfo.Ini", "[SysInfo]\nCom=" + configured.toUtf8() + "\n");
    // The settings file was written after the fixture had made its configuration, so it has to be
    // read again.
    m_fixture->reload();
    usePorts(ports);
    MainWindow window(m_fixture->config());
    window.show();
    // The ports are listed once the window is on the screen.
    QTRY_COMPARE(window.statusText(3), QStringLiteral("Port: ") + expected);
    QCOMPARE(m_fixture->config()->portName(), expected);
    window.close();
    // Closing stores the port in use, not the one first read: with ttyUSB9 configured and ttyS0
    // listed first, the file ends up with ttyS0.
    QCOMPARE(IniFile(m_fixture->path("SysInfo.Ini")).value("SysInfo", "Com"), expected);
}

void TestMainWindow::statusBarTexts()
{
    MainWindow window(m_fixture->config());
    window.show();
    QCOMPARE(window.statusText(0), QString());
    // The separators follow the locale, so any single character that is no digit is accepted
    // between four, two and two digits: 2000-01-31 and 2000.01.31 both match.
    QVERIFY(
        QRegularExpression("^\\d{4}\\D\\d{2}\\D\\d{2}$").match(window.statusText(1)).hasMatch());
    QVERIFY(
        QRegularExpression("^\\d{2}\\D\\d{2}\\D\\d{2}$").match(window.statusText(2)).hasMatch());
    QCOMPARE(window.statusText(4), QString());
    // No file is needed at this path: the title follows the name alone, without reading or writing
    // anything.
    window.document()->setFileName(QStringLiteral("/tmp/radio.dat"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Veltrax [/tmp/radio.dat]"));
}

void TestMainWindow::toolbarAndStatusBarToggles()
{
    MainWindow window(m_fixture->config());
    window.show();
    auto *toolbar = window.findChild<QWidget *>("pBar");
    auto *strip = window.findChild<QLabel *>("stModel");
    QAction *nCool = window.findChild<QAction *>("nCool");
    // The toggle must start checked, or the first trigger would show the toolbar instead of hiding
    // it.
    QVERIFY(nCool->isChecked());
    nCool->trigger();
    QVERIFY(!nCool->isChecked());
    QVERIFY(!toolbar->isVisible());
    // The strip with model and band is not part of the toolbar and has to survive its hiding.
    QVERIFY(strip->isVisible());
    nCool->trigger();
    QVERIFY(toolbar->isVisible());
    QAction *nBar = window.findChild<QAction *>("nBar");
    nBar->trigger();
    QVERIFY(!window.statusBar()->isVisible());
}

void TestMainWindow::hiddenCommandsDoNothing()
{
    MainWindow window(m_fixture->config());
    window.show();
    // No menu shows these, so they are triggered in code. The actions must still exist under these
    // names, because the result of the search is used at once.
    for (const char *name : {"T1", "T4"})
        window.findChild<QAction *>(name)->trigger();
    QVERIFY(m_messages->shown().isEmpty());
    QVERIFY(!window.document()->isModified());
}

void TestMainWindow::exitAnsweredNoKeepsWindow()
{
    MainWindow window(m_fixture->config());
    window.show();
    window.document()->setModified(true);
    // Queued before close(), since the box is answered while close() is running.
    m_messages->answer({BoxAnswer::No});
    // A false result means that the window turned the close event down.
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    // No to leaving ends the matter: the save question is not asked, even though the document is
    // modified.
    QCOMPARE(m_messages->texts(), QStringList{message(Message::ExitQuestion)});
    // The settings are written only by an exit that goes through.
    QVERIFY(m_fixture->readFile("SysInfo.Ini").isEmpty());
}

void TestMainWindow::exitWithChangesAsksToSaveAndWritesSysInfo()
{
    MainWindow window(m_fixture->config());
    window.show();
    window.document()->setModified(true);
    // Answers are used in order: Yes to leaving, No to saving. The window then closes and the
    // change is given up.
    m_messages->answer({BoxAnswer::Yes, BoxAnswer::No});
    // The port is settled shortly after the window appears. Waiting for it makes sure that closing
    // writes the port that was found.
    QTRY_COMPARE(window.statusText(3), QStringLiteral("Port: ttyS0"));
    QVERIFY(window.close());
    QCOMPARE(m_messages->texts(),
             QStringList({message(Message::ExitQuestion), message(Message::SaveQuestion)}));
    QCOMPARE(m_messages->shown().first().caption, message(Message::Confirmation));
    const IniFile ini(m_fixture->path("SysInfo.Ini"));
    QCOMPARE(ini.value("SysInfo", "Com"), QStringLiteral("ttyS0"));
    // A first run on an English desktop spoke English, and says so for the next run.
    QCOMPARE(ini.value("SysInfo", "DefaultLanguage"), QStringLiteral("1"));
}

void TestMainWindow::modelChangeRefusedKeepsDocument()
{
    MainWindow window(m_fixture->config());
    window.show();
    Document *document = window.document();
    // Storing a channel marks the document as modified, which is what makes the model change ask
    // before clearing.
    document->setChannel(1, Channel::withDefaults(frequencyOf("460.00000")));
    m_messages->answer({BoxAnswer::No});
    onNextDialog([](QDialog *dialog) {
        auto *models = dialog->findChild<QComboBox *>("cbCopmut");
        models->setCurrentIndex(1);
        // The band list follows the chosen model at once, inside the dialog and before OK.
        QCOMPARE(dialog->findChild<QComboBox *>("cbPd")->currentText(),
                 QStringLiteral("150 - 174MHz"));
        dialog->findChild<QPushButton *>("btnOk")->click();
    });
    window.findChild<QAction *>("N4")->trigger();
    QCOMPARE(m_messages->texts(), QStringList{message(Message::ClearDataQuestion)});
    // OK was pressed in the dialog, yet No in the question after it keeps model, band and channels
    // as they were.
    QCOMPARE(document->data().modelCode(), QStringLiteral("5520"));
    QCOMPARE(document->data().band(), QStringLiteral("450 - 470MHz"));
    QCOMPARE(document->channel(1).rx().toString(), QStringLiteral("460.00000"));
}

void TestMainWindow::modelChangeStartsNewDocument()
{
    MainWindow window(m_fixture->config());
    window.show();
    Document *document = window.document();
    document->setChannel(1, Channel::withDefaults(frequencyOf("460.00000")));
    // With the mark cleared, the first model change below has nothing to ask.
    document->setModified(false);
    onNextDialog([](QDialog *dialog) {
        // The model comes first because choosing it fills the band list anew; a band chosen
        // earlier would be lost. Entry 1 of the new list is 136 - 174MHz, not the 150 - 174MHz it
        // starts with.
        dialog->findChild<QComboBox *>("cbCopmut")->setCurrentIndex(1);
        dialog->findChild<QComboBox *>("cbPd")->setCurrentIndex(1);
        dialog->findChild<QPushButton *>("btnOk")->click();
    });
    window.findChild<QAction *>("N4")->trigger();
    QVERIFY(m_messages->shown().isEmpty());
    QCOMPARE(document->data().modelCode(), QStringLiteral("5510"));
    QCOMPARE(document->data().band(), QStringLiteral("136 - 174MHz"));
    QCOMPARE(document->data().bandEdges().high, Frequency::fromMHz(174.0));
    QCOMPARE(window.findChild<QLabel *>("stModel")->text(), QStringLiteral("Veltrax(VHF)"));
    QVERIFY(!document->channel(1).isUsed());

    // Cancel changes nothing.
    onNextDialog([](QDialog *dialog) {
        dialog->findChild<QComboBox *>("cbCopmut")->setCurrentIndex(0);
        dialog->findChild<QPushButton *>("btnCancel")->click();
    });
    window.findChild<QAction *>("N4")->trigger();
    // Entry 0 is the other model, so an unchanged 5510 shows that Cancel ignored the choice.
    QCOMPARE(document->data().modelCode(), QStringLiteral("5510"));

    // With changes, Yes to clearing: the save question is about the document
    // as it stood, and the file keeps its own model.
    document->setChannel(2, Channel::withDefaults(frequencyOf("146.52000")));
    // Only a name so far: the file comes into being when the save question is answered Yes.
    const QString saved = m_fixture->path("before.dat");
    document->setFileName(saved);
    // The first Yes agrees to clearing, the second to saving what is about to be cleared.
    m_messages->answer({BoxAnswer::Yes, BoxAnswer::Yes});
    onNextDialog([](QDialog *dialog) {
        dialog->findChild<QComboBox *>("cbCopmut")->setCurrentIndex(0);
        dialog->findChild<QPushButton *>("btnOk")->click();
    });
    window.findChild<QAction *>("N4")->trigger();
    QCOMPARE(m_messages->texts(),
             QStringList({message(Message::ClearDataQuestion), message(Message::SaveQuestion)}));
    QCOMPARE(document->model().code(), QStringLiteral("5520"));
    // The saved file carries its model code in the four bytes after the first. 5510 there proves
    // that the save ran before the model changed to 5520.
    QCOMPARE(m_fixture->readFile("before.dat").mid(1, 4), QByteArray("5510"));
    // The change is a step of the history: undone, the saved document is back, unmodified.
    QVERIFY(document->isModified());
    // The save took place inside the command but before the change became a step, so one undo
    // leads exactly to the saved state.
    window.findChild<QAction *>("actionUndo")->trigger();
    QCOMPARE(document->model().code(), QStringLiteral("5510"));
    QCOMPARE(document->channel(2).rx().toString(), QStringLiteral("146.52000"));
    QCOMPARE(document->fileName(), saved);
    QVERIFY(!document->isModified());
}

// Each port with its device's maker and product; ports that cannot be opened
// now shown disabled with the reason; a configured device path shown once; a
// typed path taken as it is.
void TestMainWindow::portsWithWhatTheSystemKnows()
{
    using Port = SerialPorts::Port;
    // A fixed list in place of the system's. Each entry has the name, the device's description,
    // the reason it cannot be opened, if any, and the system's error text.
    m_fixture->config()->setPortLister([] {
        return QList<Port>{
            {"ttyS0", "", PortFailure::None, ""},
            {"ttyUSB0", "Silicon Labs CP2102 USB to UART Bridge Controller", PortFailure::None, ""},
            {"ttyUSB1", "FTDI FT232R USB UART", PortFailure::Busy, "Device or resource busy"},
            {"ttyACM0", "", PortFailure::Permission, "Permission denied"}};
    });
    // The configured path means the listed ttyUSB0. It must select that entry and not add a fifth
    // one, hence the count of 4.
    m_fixture->config()->setPortName(QStringLiteral("/dev/ttyUSB0"));
    MainWindow window(m_fixture->config());
    window.show();
    onNextDialog([this](QDialog *dialog) {
        auto *ports = dialog->findChild<QComboBox *>("cbCom");
        QCOMPARE(ports->count(), 4);
        QCOMPARE(ports->currentText(),
                 QStringLiteral("ttyUSB0 - Silicon Labs CP2102 USB to UART Bridge Controller"));
        // An editable or plain QComboBox keeps its entries in a QStandardItemModel by default, and
        // only its items tell whether a single entry can be chosen.
        auto *items = qobject_cast<QStandardItemModel *>(ports->model());
        // The reason is shown in the catalogue's words, not as the system's own error text.
        QCOMPARE(
            ports->itemText(2),
            QStringLiteral("ttyUSB1 - FTDI FT232R USB UART (%1)").arg(message(Message::PortInUse)));
        QVERIFY(!items->item(2)->isEnabled());
        QCOMPARE(ports->itemText(3),
                 QStringLiteral("ttyACM0 (%1)").arg(message(Message::PortNoPermission)));
        QVERIFY(!items->item(3)->isEnabled());
        QVERIFY(items->item(0)->isEnabled());
        // A path typed by hand that matches no entry must pass OK unchanged.
        ports->setEditText(QStringLiteral("/dev/ttyUSB7"));
        dialog->findChild<QPushButton *>("btnOk")->click();
    });
    window.findChild<QAction *>("C2")->trigger();
    QCOMPARE(m_fixture->config()->portName(), QStringLiteral("/dev/ttyUSB7"));
}

void TestMainWindow::communicationPortDialog()
{
    MainWindow window(m_fixture->config());
    window.show();
    // The check at start can change the port, so it has to be over before the dialog opens.
    QTRY_COMPARE(window.statusText(3), QStringLiteral("Port: ttyS0"));
    onNextDialog([](QDialog *dialog) {
        auto *ports = dialog->findChild<QComboBox *>("cbCom");
        QCOMPARE(ports->count(), 2);
        QCOMPARE(ports->currentText(), QStringLiteral("ttyS0"));
        ports->setCurrentIndex(1);
        dialog->findChild<QPushButton *>("btnOk")->click();
    });
    window.findChild<QAction *>("C2")->trigger();
    QCOMPARE(m_fixture->config()->portName(), QStringLiteral("ttyUSB0"));
    // Compared without waiting: the status bar must be up to date when the command returns.
    QCOMPARE(window.statusText(3), QStringLiteral("Port: ttyUSB0"));

    // Cancel leaves the port, even one that is not listed.
    m_fixture->config()->setPortName(QStringLiteral("gone"));
    onNextDialog([](QDialog *dialog) { dialog->findChild<QPushButton *>("btnCancel")->click(); });
    window.findChild<QAction *>("C2")->trigger();
    QCOMPARE(m_fixture->config()->portName(), QStringLiteral("gone"));
}

void TestMainWindow::secondHelpOpensNoSecondViewer()
{
    const QString log = m_fixture->path("viewer.log");
    const QString viewer = m_fixture->path("viewer.sh");
    // The script appends the path it was given and then stays for two seconds. Appending means
    // that a second viewer would show as a second line, and the sleep keeps the first one running
    // when Help is chosen again.
    m_fixture->writeFile("viewer.sh",
                         "#!/bin/sh\necho \"$1\" >> '" + log.toUtf8() + "'\nsleep 2\n");
    QFile::setPermissions(viewer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The language decides the name of the guide, here VX_English.chm.
    m_fixture->config()->setLanguage(1, QStringLiteral("English"));

    m_fixture->writeFile("VX_English.chm", "ITSF");
    MainWindow window(m_fixture->config());
    window.helpLauncher()->setViewer(viewer);
    // Answers for the system whether compiled help can be viewed, so the result does not depend on
    // what is installed.
    window.helpLauncher()->setCompiledHelpCheck([] { return true; });
    window.show();
    window.findChild<QAction *>("nHelpTopics")->trigger();
    // The shell makes the log before it writes the line: wait for the line.
    QVERIFY(waitUntil([&] { return m_fixture->readFile("viewer.log").endsWith('\n'); }));
    window.findChild<QAction *>("nHelpTopics")->trigger();
    // The first viewer still runs: the second command starts none.
    QCOMPARE(window.helpLauncher()->viewersStarted(), 1);
    // The whole log is one line, which confirms the counter from the viewer's side.
    QCOMPARE(m_fixture->readFile("viewer.log"),
             (m_fixture->path("VX_English.chm") + u'\n').toUtf8());
}

// Without a viewer of compiled help the guide opens as HTML pages in the browser.
void TestMainWindow::helpFallsBackToHtmlPages()
{
    m_fixture->config()->setLanguage(1, QStringLiteral("English"));
    MainWindow window(m_fixture->config());
    bool viewer = false;
    // The check reads a local variable by reference. Changing it later in the test changes the
    // answer for the same window, so document() has to ask again at each call.
    window.helpLauncher()->setCompiledHelpCheck([&viewer] { return viewer; });
    // Nothing built: the compiled name, for the system to say it is missing.
    QCOMPARE(window.helpLauncher()->document(), m_fixture->path("VX_English.chm"));
    QDir(m_fixture->dir()).mkpath("help/English");
    m_fixture->writeFile("help/English/index.html", "<html></html>");
    QCOMPARE(window.helpLauncher()->document(), m_fixture->path("help/English/index.html"));
    m_fixture->writeFile("VX_English.chm", "ITSF");
    // Both forms exist now, and the pages still win because nothing can view the compiled one.
    QCOMPARE(window.helpLauncher()->document(), m_fixture->path("help/English/index.html"));
    viewer = true;
    // Once a viewer exists the compiled guide is preferred, although the pages are still there.
    QCOMPARE(window.helpLauncher()->document(), m_fixture->path("VX_English.chm"));
}

// A file named at start opens as File > Open opens it, its messages included.
void TestMainWindow::fileNamedAtStartOpens()
{
    const QString path = m_fixture->path("radio.dat");
    QVERIFY(DataFile::save(path, sampleData("5510")));
    {
        MainWindow window(m_fixture->config());
        // Given as a file URL here and as a plain path further down; both forms must be
        // understood. The call only notes the name, and the file is opened once the window is up,
        // so the results are waited for.
        window.openAfterStart(QUrl::fromLocalFile(path).toString());
        window.show();
        QTRY_COMPARE(window.document()->fileName(), path);
        QCOMPARE(window.document()->model().code(), QStringLiteral("5510"));
        // Opening at start must leave the document clean, as any other opening does.
        QVERIFY(!window.document()->isModified());
        QVERIFY(m_messages->shown().isEmpty());
    }
    m_fixture->writeFile("broken.dat", "not a data file");
    MainWindow window(m_fixture->config());
    window.openAfterStart(m_fixture->path("broken.dat"));
    window.show();
    // The message about a broken file appears only after the event loop has run. The document then
    // keeps its empty name.
    QTRY_COMPARE(m_messages->shown().size(), 1);
    QVERIFY(m_messages->shown()[0].text.startsWith(message(Message::BadFile)));
    QVERIFY(window.document()->fileName().isEmpty());
}

void TestMainWindow::unreadSettingsAreNotedOnce()
{
    // The two lines at the front are valid and 24 bytes long, and the padding alone is as long as
    // the limit. The file is therefore 24 bytes too big and must be ignored whole, or ttyUSB0
    // would be used.
    QByteArray big = "[SysInfo]\r\nCom=ttyUSB0\r\n" + QByteArray(IniFile::MaxFileSize, ';');
    m_fixture->writeFile("SysInfo.Ini", big);
    m_fixture->reload();
    usePorts({"ttyS0", "ttyUSB0"});
    {
        MainWindow window(m_fixture->config());
        window.show();
        // Checked right after show(), with no waiting: the note is there by then, and there is
        // just one.
        QCOMPARE(m_messages->shown().size(), 1);
        QCOMPARE(m_messages->shown().first().text,
                 message(Message::NotRead) + u'\n' +
                     QDir::toNativeSeparators(m_fixture->path("SysInfo.Ini")));
        // The defaults apply, and the file is left as it was at exit.
        QTRY_COMPARE(m_fixture->config()->portName(), QStringLiteral("ttyS0"));
        // Yes to the exit question, so that the exit really goes through and would have written
        // the settings.
        m_messages->answer({BoxAnswer::Yes});
        window.close();
    }
    // Compared byte for byte. Writing defaults over a file that could not be read would destroy
    // the settings in it.
    QCOMPARE(m_fixture->readFile("SysInfo.Ini"), big);
}

// The class is complete at this point, so main() can stand before the remaining test functions;
// they are part of the same source file and are found as usual.
QTEST_MAIN(TestMainWindow)
// Before any read has kept a copy: nothing to open, the limit told, and Show
// in Folder hands the file manager the folder, made for it.
void TestMainWindow::backupsShowTheirFolder()
{
    const QString log = m_fixture->path("folder.log");
    const QString viewer = m_fixture->path("folder.sh");
    // Stands in for the file manager: it writes down the one argument it was started with.
    m_fixture->writeFile("folder.sh", "#!/bin/sh\necho \"$1\" >> '" + log.toUtf8() + "'\n");
    QFile::setPermissions(viewer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString folder = m_fixture->backupFolder();
    // The folder must be missing at first, or the later check that it was made would prove
    // nothing.
    QVERIFY(!QFileInfo::exists(folder));

    BackupsDialog dialog(folder, m_fixture->config());
    dialog.setFolderViewer(viewer);
    // A missing folder counts as an empty list and not as an error.
    QCOMPARE(dialog.findChild<QTableWidget *>("gvCopies")->rowCount(), 0);
    QVERIFY(!dialog.findChild<QPushButton *>("btnOpen")->isEnabled());
    QVERIFY(dialog.findChild<QLabel *>("lKept")->text().contains(QStringLiteral("200")));
    // The button works although the dialog was never shown: click() needs no visible window.
    dialog.findChild<QPushButton *>("btnShow")->click();
    QVERIFY(QFileInfo(folder).isDir());
    // The shell makes the log before it writes the line: wait for the line.
    QVERIFY(waitUntil([&] { return m_fixture->readFile("folder.log").endsWith('\n'); }));
    // One line with the folder's path: the viewer was started once and was given the folder
    // itself.
    QCOMPARE(m_fixture->readFile("folder.log"), (folder + u'\n').toUtf8());
}

void TestMainWindow::showFolderWithoutFileManagerNamesIt_data()
{
    QTest::addColumn<QString>("viewer");
    // The command false starts and ends with a failure, while the path in the last row cannot be
    // started at all. Both must lead to the same message.
    QTest::newRow("a viewer that fails") << "false";
    // This is no command but a mark that the tests replace by the path of a script they write.
    QTest::newRow("a viewer that fails loudly") << "loud";
    QTest::newRow("no viewer at all") << "/nonexistent/file-manager";
}

// Where nothing can show the folder, the dealer reads where it is.
void TestMainWindow::showFolderWithoutFileManagerNamesIt()
{
    QFETCH(QString, viewer);
    if (viewer == "loud") {
        // As xdg-open without a desktop: many lines on standard error, then a failure.
        viewer = m_fixture->path("loud.sh");
        // Fifteen lines go to standard error before the failure. None of them may appear in the
        // message, which is compared whole.
        m_fixture->writeFile("loud.sh", "#!/bin/sh\nfor i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 "
                                        "15; do echo \"no method $i\" >&2; done\nexit 4\n");
        QFile::setPermissions(viewer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString folder = m_fixture->backupFolder();
    BackupsDialog dialog(folder, m_fixture->config());
    dialog.setFolderViewer(viewer);
    dialog.findChild<QPushButton *>("btnShow")->click();
    // The viewer's failure is heard only when its process ends, so the message is waited for.
    QTRY_COMPARE(m_messages->shown().size(), 1);
    // One message: what happened and the path, which a button copies.
    QCOMPARE(m_messages->texts().first(),
             message(Message::NoFolderViewer) + u'\n' + QDir::toNativeSeparators(folder));
}

void TestMainWindow::helpWithoutViewerNamesTheGuide_data()
{
    // The same three viewers serve both tests. The rows go to the test being prepared, not to the
    // one the function is named after.
    showFolderWithoutFileManagerNamesIt_data();
}

// Where nothing can open the guide, the dealer reads where it is, as for
// the backup folder; a viewer that works says nothing.
void TestMainWindow::helpWithoutViewerNamesTheGuide()
{
    QFETCH(QString, viewer);
    if (viewer == "loud") {
        viewer = m_fixture->path("loud.sh");
        m_fixture->writeFile("loud.sh", "#!/bin/sh\necho 'no method' >&2\nexit 3\n");
        QFile::setPermissions(viewer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    m_fixture->config()->setLanguage(1, QStringLiteral("English"));
    QDir(m_fixture->dir()).mkpath("help/English");
    m_fixture->writeFile("help/English/index.html", "<html></html>");
    MainWindow window(m_fixture->config());
    // No compiled help can be viewed, so the HTML page is the guide that is tried and named.
    window.helpLauncher()->setCompiledHelpCheck([] { return false; });
    window.helpLauncher()->setViewer(viewer);
    window.findChild<QAction *>("nHelpTopics")->trigger();
    // Also an end to wait for: the failed viewer must be done with before Help can start another.
    QTRY_COMPARE(m_messages->shown().size(), 1);
    QCOMPARE(m_messages->texts().first(),
             message(Message::NoHelpViewer) + u'\n' +
                 QDir::toNativeSeparators(m_fixture->path("help/English/index.html")));

    // A viewer that ends well: Help starts the next one only once it has
    // ended, by when its end was heard.
    window.helpLauncher()->setViewer(QStringLiteral("true"));
    QAction *help = window.findChild<QAction *>("nHelpTopics");
    help->trigger();
    // Counts three starts: the viewer that failed, the one just started, and one more. Each
    // attempt triggers Help again, and a trigger while a viewer still runs starts none, so the
    // count moves on only after the end was heard. The expression can be evaluated again after it
    // has come true; with no event loop run in between, the count stays at 3.
    QTRY_VERIFY((help->trigger(), window.helpLauncher()->viewersStarted() == 3));
    // Still only the message of the failed viewer: those that ended well added nothing.
    QCOMPARE(m_messages->shown().size(), 1);
}

// A label typed for a copy stays with it and is found by the filter.
void TestMainWindow::backupsCarryLabelsAndFilter()
{
    const QString folder = m_fixture->backupFolder();
    BackupStore store(folder);
    // Fixed times instead of the current one, so the order of the two copies is certain.
    const QDateTime when(QDate(2026, 12, 1), QTime(9, 0));
    QVERIFY(!store.keep(sampleData(), when).isEmpty());
    // The later copy. The table lists the newest first, so this one is row 0 and the first copy is
    // row 1.
    QVERIFY(!store.keep(sampleData("5510"), when.addDays(1)).isEmpty());
    {
        BackupsDialog dialog(folder, m_fixture->config());
        auto *table = dialog.findChild<QTableWidget *>("gvCopies");
        QCOMPARE(table->rowCount(), 2);
        table->selectRow(1);
        auto *label = dialog.findChild<QLineEdit *>("eLabel");
        // The spaces at both ends go, and the three after the comma become one.
        label->setText(QStringLiteral("  Hotel Lido,   radio 7 "));
        dialog.show();
        // Focus and key presses need a window that is on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Enter in the label box sets the label; it never opens the copy.
        label->setFocus();
        QTest::keyClick(label, Qt::Key_Return);
        QCOMPARE(table->item(1, 4)->text(), QStringLiteral("Hotel Lido, radio 7"));
        auto *filter = dialog.findChild<QLineEdit *>("eFilter");
        filter->setFocus();
        // In a dialog Enter would normally press the default button. Here it must neither close
        // the dialog nor choose a copy.
        QTest::keyClick(filter, Qt::Key_Enter);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.chosenPath().isEmpty());
    }
    // A second dialog on the same folder has only the stored files to read, so a label found here
    // was really kept.
    BackupsDialog dialog(folder, m_fixture->config());
    auto *table = dialog.findChild<QTableWidget *>("gvCopies");
    QCOMPARE(table->item(1, 4)->text(), QStringLiteral("Hotel Lido, radio 7"));
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("Veltrax(UHF)"));
    auto *filter = dialog.findChild<QLineEdit *>("eFilter");
    // The words are looked for one by one and without regard to case: the label contains "Lido"
    // and "7", but not "lido 7" in one piece.
    filter->setText(QStringLiteral("lido 7"));
    QVERIFY(table->isRowHidden(0));
    QVERIFY(!table->isRowHidden(1));
    // The label box shows the row that is left, so the selection has moved to a visible copy.
    QCOMPARE(dialog.findChild<QLineEdit *>("eLabel")->text(),
             QStringLiteral("Hotel Lido, radio 7"));
    // Open takes the copy the filter shows.
    dialog.findChild<QPushButton *>("btnOpen")->click();
    // Loads the chosen file itself: the model 5520 belongs to the labelled copy, while the hidden
    // one is a 5510.
    QCOMPARE(DataFile::load(dialog.chosenPath()).data.model().code(), QStringLiteral("5520"));
    filter->setText(QStringLiteral("nowhere"));
    // With every row hidden there is nothing to open, and a copy selected before must not stay
    // open to choice.
    QVERIFY(!dialog.findChild<QPushButton *>("btnOpen")->isEnabled());
}

#include "tst_mainwindow.moc"
