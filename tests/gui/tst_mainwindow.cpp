/*
 * Runs the main window through start, commands and exit, and checks the shared state, the messages
 * shown and the settings file it leaves behind. Commands go through DispatchCommand or through
 * actions, dialogs are answered by handlers registered beforehand, and message boxes are answered
 * from a list given to the recorder. The serial port list and the help viewer are replaced for the
 * whole process, so cleanup has to put both back. Tests that start from saved settings write
 * SysInfo.Ini first and then call DataModuleCreate, before they create the window.
 */
#include "support/TestSupport.h"

#include "core/Program.h"
#include "core/SharedState.h"
#include "gui/MainWindow.h"
#include "gui/ChannelEditor.h"
#include "core/IniFile.h"
#include "gui/MessageBox.h"
#include "core/MessageCatalog.h"
#include "core/SerialPorts.h"
#include "core/ChannelTable.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startShowsModelBandAndEmptyGrid();
    void portCheckAtStart_data();
    void portCheckAtStart();
    void statusBarTexts();
    void toolbarAndStatusBarToggles();
    void unknownTagDoesNothing();
    void exitAnsweredNoKeepsWindow();
    void exitWithChangesAsksToSaveAndWritesSysInfo();
    void modelChangeRefusedKeepsDocument();
    void modelChangeStartsNewDocument();
    void communicationPortDialog();
    void secondHelpOpensNoSecondViewer();
    void unreadSettingsAreNotedOnce();

private:
    std::unique_ptr<ProgramFixture> m_fixture;
    std::unique_ptr<MessageRecorder> m_messages;
};

void TestMainWindow::init()
{
    m_fixture = std::make_unique<ProgramFixture>();
    m_messages = std::make_unique<MessageRecorder>();
    // A fixed port list makes the results independent of the machine. It must be in place before a
    // window is created, since the window checks the configured port at start.
    SetSerialPortSource([] { return QStringList{"ttyS0", "ttyUSB0"}; });
    Channels().ResetRows(0);
}

void TestMainWindow::cleanup()
{
    // Both settings are process-wide and would otherwise reach into the next test, the viewer with
    // a path inside a fixture that is gone.
    SetSerialPortSource({});
    MainWindow::SetHelpViewer(QString());
    m_messages.reset();
    m_fixture.reset();
}

void TestMainWindow::startShowsModelBandAndEmptyGrid()
{
    // Set beforehand to prove that start clears it; without this line the check at the end would
    // pass on a flag that was never touched.
    All().Modified = true;
    MainWindow window;
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("Veltrax"));
    QCOMPARE(window.findChild<QLabel *>("stModel")->text(), QStringLiteral("Veltrax(UHF)"));
    QCOMPARE(window.findChild<QLabel *>("stFreq")->text(), QStringLiteral("450 - 470MHz"));
    QCOMPARE(All().BandLow, 450.0);
    // init reset the table to no rows, so the sixteen channels come from creating the window.
    QCOMPARE(Channels().channelCount(), 16);
    QCOMPARE(Channels().fore(ChannelTable::HeaderRow, ChannelTable::ColRx),
             QStringLiteral("RX Frequency"));
    QVERIFY(window.channelWindow()->isVisible());
    QVERIFY(!All().Modified);
    // Hidden entries stay hidden.
    QVERIFY(!window.findChild<QAction *>("T1")->isVisible());
    QVERIFY(!window.findChild<QAction *>("E10")->isVisible());
}

// An exactly matching name is kept. A name not in the list gives way to the first port, so
// "ttyUSB9" becomes "ttyS0", and so does "TTYUSB0" because case counts. The configured name stays
// when there is no port to choose from, and when it is a device path.
void TestMainWindow::portCheckAtStart_data()
{
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QString>("expected");
    QTest::newRow("present") << "ttyUSB0" << QStringList{"ttyS0", "ttyUSB0"} << "ttyUSB0";
    QTest::newRow("gone: first listed") << "ttyUSB9" << QStringList{"ttyS0", "ttyUSB0"} << "ttyS0";
    QTest::newRow("case matters here") << "TTYUSB0" << QStringList{"ttyS0", "ttyUSB0"} << "ttyS0";
    QTest::newRow("no ports: kept") << "ttyUSB9" << QStringList{} << "ttyUSB9";
    QTest::newRow("device path kept") << "/dev/null" << QStringList{"ttyS0"} << "/dev/null";
}

void TestMainWindow::portCheckAtStart()
{
    QFETCH(QString, configured);
    QFETCH(QStringList, ports);
    QFETCH(QString, expected);
    // The list is captured by value, because the source stays installed after this function has
    // returned and its local is gone.
    SetSerialPortSource([ports] { return ports; });
    m_fixture->writeFile("SysInfo.Ini", "[SysInfo]\nCom=" + configured.toUtf8() + "\n");
    // Reads the settings again, since the fixture was set up before this SysInfo.Ini was written.
    DataModuleCreate(m_fixture->dir());
    MainWindow window;
    window.show();
    QCOMPARE(All().PortName, expected);
    QCOMPARE(window.statusText(3), QStringLiteral("Port: ") + expected);
    // Closing writes the port back to SysInfo.Ini. In the rows where the port was replaced, the
    // file must then hold the replacement and not the name it started with.
    window.close();
    QCOMPARE(IniFile(m_fixture->path("SysInfo.Ini")).value("SysInfo", "Com"), expected);
}

void TestMainWindow::statusBarTexts()
{
    MainWindow window;
    window.show();
    QCOMPARE(window.statusText(0), QString());
    // Date and time are matched by digit groups with any non-digit between them, so the separators
    // may differ while the order and the number of digits are fixed.
    QVERIFY(
        QRegularExpression("^\\d{4}\\D\\d{2}\\D\\d{2}$").match(window.statusText(1)).hasMatch());
    QVERIFY(
        QRegularExpression("^\\d{2}\\D\\d{2}\\D\\d{2}$").match(window.statusText(2)).hasMatch());
    QCOMPARE(window.statusText(4), QString());
    // Assigning the name does not touch the title; RefreshStatus builds it from the program name
    // and the path in brackets.
    window.FileName = QStringLiteral("/tmp/radio.dat");
    window.RefreshStatus();
    QCOMPARE(window.windowTitle(), QStringLiteral("Veltrax [/tmp/radio.dat]"));
}

void TestMainWindow::toolbarAndStatusBarToggles()
{
    MainWindow window;
    window.show();
    auto *toolbar = window.findChild<QWidget *>("pBar");
    auto *strip = window.findChild<QLabel *>("stModel");
    QAction *nCool = window.findChild<QAction *>("nCool");
    QVERIFY(nCool->isChecked());
    // The action hides the tool bar and leaves the model label in place. isVisible is true only
    // for widgets whose window is shown, which is why the window is shown first.
    nCool->trigger();
    QVERIFY(!nCool->isChecked());
    QVERIFY(!toolbar->isVisible());
    QVERIFY(strip->isVisible());
    nCool->trigger();
    QVERIFY(toolbar->isVisible());
    QAction *nBar = window.findChild<QAction *>("nBar");
    nBar->trigger();
    QVERIFY(!window.statusBar()->isVisible());
}

void TestMainWindow::unknownTagDoesNothing()
{
    MainWindow window;
    window.show();
    // These tags belong to no command. They must pass without a message and without marking the
    // document as modified.
    for (int tag : {0, 5, 22, 26, 99})
        window.DispatchCommand(tag);
    QVERIFY(m_messages->shown().isEmpty());
    QVERIFY(!All().Modified);
}

void TestMainWindow::exitAnsweredNoKeepsWindow()
{
    MainWindow window;
    window.show();
    All().Modified = true;
    m_messages->answer({MsgNo});
    // close() returns false when the window refuses the close event, which is how the answer No
    // shows up here.
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QCOMPARE(m_messages->texts(), QStringList{Lang().ExitProgram});
    // Refusing to exit must also come before the settings are written.
    QVERIFY(m_fixture->readFile("SysInfo.Ini").isEmpty());
}

void TestMainWindow::exitWithChangesAsksToSaveAndWritesSysInfo()
{
    MainWindow window;
    window.show();
    All().Modified = true;
    // Answers are used in the order of the questions: Yes to leaving the program, then No to
    // saving the changes. The window closes all the same, and the port and language settings are
    // written.
    m_messages->answer({MsgYes, MsgNo});
    QVERIFY(window.close());
    QCOMPARE(m_messages->texts(), QStringList({Lang().ExitProgram, Lang().SaveProgram}));
    QCOMPARE(m_messages->shown().first().caption, Lang().Confirmation);
    const IniFile ini(m_fixture->path("SysInfo.Ini"));
    QCOMPARE(ini.value("SysInfo", "Com"), QStringLiteral("ttyS0"));
    QCOMPARE(ini.value("SysInfo", "DefaultLanguage"), QStringLiteral("0"));
}

void TestMainWindow::modelChangeRefusedKeepsDocument()
{
    MainWindow window;
    window.show();
    Channels().setForeDirect(2, ChannelTable::ColRx, "460.00000");
    // The unsaved change is what makes the model change ask before it clears the channels.
    All().Modified = true;
    m_messages->answer({MsgNo});
    onNextDialog([](QDialog *dialog) {
        auto *models = dialog->findChild<QComboBox *>("cbCopmut");
        // Choosing another model refills the band list at once and selects its first band, before
        // Ok is pressed.
        models->setCurrentIndex(1);
        QCOMPARE(dialog->findChild<QComboBox *>("cbPd")->currentText(),
                 QStringLiteral("150 - 174MHz"));
        dialog->findChild<QPushButton *>("btnOk")->click();
    });
    window.DispatchCommand(9);
    QCOMPARE(m_messages->texts(), QStringList{Lang().ClearData});
    // The refusal comes after Ok, so the model and band picked in the dialog must not have reached
    // the shared state yet.
    QCOMPARE(All().ModelCode, QStringLiteral("5520"));
    QCOMPARE(All().BandLabel, QStringLiteral("450 - 470MHz"));
    QCOMPARE(Channels().fore(2, ChannelTable::ColRx), QStringLiteral("460.00000"));
}

void TestMainWindow::modelChangeStartsNewDocument()
{
    MainWindow window;
    window.show();
    // Written directly into the table, which leaves Modified unset, so the new document starts
    // without a question and this text is lost.
    Channels().setForeDirect(2, ChannelTable::ColRx, "460.00000");
    onNextDialog([](QDialog *dialog) {
        dialog->findChild<QComboBox *>("cbCopmut")->setCurrentIndex(1);
        // The order matters: the band index refers to the list of the model chosen on the line
        // above. Its second band, 136 - 174MHz, gives the upper limit of 174.0 checked below.
        dialog->findChild<QComboBox *>("cbPd")->setCurrentIndex(1);
        dialog->findChild<QPushButton *>("btnOk")->click();
    });
    window.DispatchCommand(9);
    QVERIFY(m_messages->shown().isEmpty());
    QCOMPARE(All().ModelCode, QStringLiteral("5510"));
    QCOMPARE(All().BandLabel, QStringLiteral("136 - 174MHz"));
    QCOMPARE(All().BandHigh, 174.0);
    QCOMPARE(window.findChild<QLabel *>("stModel")->text(), QStringLiteral("Veltrax(VHF)"));
    QCOMPARE(Channels().fore(2, ChannelTable::ColRx), QString());

    // Cancel changes nothing.
    onNextDialog([](QDialog *dialog) {
        dialog->findChild<QComboBox *>("cbCopmut")->setCurrentIndex(0);
        dialog->findChild<QPushButton *>("btnCancel")->click();
    });
    window.DispatchCommand(9);
    QCOMPARE(All().ModelCode, QStringLiteral("5510"));
}

void TestMainWindow::communicationPortDialog()
{
    MainWindow window;
    window.show();
    onNextDialog([](QDialog *dialog) {
        auto *ports = dialog->findChild<QComboBox *>("cbCom");
        QCOMPARE(ports->count(), 2);
        QCOMPARE(ports->currentText(), QStringLiteral("ttyS0"));
        ports->setCurrentIndex(1);
        dialog->findChild<QPushButton *>("btnOk")->click();
    });
    window.DispatchCommand(24);
    QCOMPARE(All().PortName, QStringLiteral("ttyUSB0"));
    QCOMPARE(window.statusText(3), QStringLiteral("Port: ttyUSB0"));

    // Cancel leaves the port, even one that is not listed.
    All().PortName = QStringLiteral("gone");
    // The combo box has no item for "gone", so this also shows that Cancel does not store whatever
    // the list happens to show.
    onNextDialog([](QDialog *dialog) { dialog->findChild<QPushButton *>("btnCancel")->click(); });
    window.DispatchCommand(24);
    QCOMPARE(All().PortName, QStringLiteral("gone"));
}

void TestMainWindow::secondHelpOpensNoSecondViewer()
{
    const QString log = m_fixture->path("viewer.log");
    const QString viewer = m_fixture->path("viewer.sh");
    // The script appends its argument to the log and then stays alive for two seconds, so the
    // first viewer is still running when help is asked for again.
    m_fixture->writeFile("viewer.sh",
                         "#!/bin/sh\necho \"$1\" >> '" + log.toUtf8() + "'\nsleep 2\n");
    // A newly written file is not executable, and the script could not be started without this.
    QFile::setPermissions(viewer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    MainWindow::SetHelpViewer(viewer);
    All().HelpPrefix = QStringLiteral("VX");
    All().LanguageName = QStringLiteral("English");

    MainWindow window;
    window.show();
    window.DispatchCommand(34);
    // The viewer is a separate process, so its log appears some time after the command returns.
    QTRY_VERIFY(QFile::exists(log));
    window.DispatchCommand(34);
    // Gives a second viewer time to write its line, while staying well within the two seconds the
    // first one runs. A log with exactly one line then proves that only one was started.
    QTest::qWait(200);
    QCOMPARE(m_fixture->readFile("viewer.log"),
             (m_fixture->path("VX_English.chm") + u'\n').toUtf8());
}

void TestMainWindow::unreadSettingsAreNotedOnce()
{
    // The padding alone is as long as the limit, so together with the lines before it the file is
    // over it. Those lines are valid, which means that ttyUSB0 would apply if the file were read.
    QByteArray big = "[SysInfo]\r\nCom=ttyUSB0\r\n" + QByteArray(IniFile::MaxFileSize, ';');
    m_fixture->writeFile("SysInfo.Ini", big);
    DataModuleCreate(m_fixture->dir());
    {
        // The inner block destroys the window before the file is compared, so writes made on
        // closing or on destruction are covered.
        MainWindow window;
        window.show();
        QCOMPARE(m_messages->shown().size(), 1);
        QCOMPARE(m_messages->shown().first().text,
                 Lang().NotRead + u'\n' + QDir::toNativeSeparators(m_fixture->path("SysInfo.Ini")));
        // The defaults apply, and the file is left as it was at exit.
        QCOMPARE(All().PortName, QStringLiteral("ttyS0"));
        // Given only now, after the message at start, and meant for a question asked on closing.
        m_messages->answer({MsgYes});
        window.close();
    }
    // Writing the defaults on exit would wipe out settings the program had not been able to read,
    // so the file must match byte for byte.
    QCOMPARE(m_fixture->readFile("SysInfo.Ini"), big);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
