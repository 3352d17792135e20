#include "support/GuiSupport.h"
#include "support/LinkFixture.h"
#include "support/TestSupport.h"

#include "core/image/DataFile.h"
#include "core/image/Document.h"
#include "core/settings/AppConfig.h"
#include "gui/channels/ChannelEditor.h"
#include "gui/main/MainWindow.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

using Message = MessageCatalog::Message;

namespace {

const QString Shipped = QStringLiteral(VELTRAX_LANGUAGE_DIR);

// The key of the letter underlined in a caption, as the user sees it.
Qt::Key mnemonicOf(const QString &caption)
{
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    return mnemonic.isEmpty() ? Qt::Key_unknown : mnemonic[0].key();
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

// Tab on until the control of that name has the focus, as far as once round
// a large window; false when it never comes.
bool tabTo(const QString &name)
{
    for (int step = 0; step < 80; ++step) {
        if (focused() && focused()->objectName() == name)
            return true;
        QTest::keyClick(focused(), Qt::Key_Tab);
    }
    return false;
}

} // namespace

// A dealer who cannot use a mouse: reads a radio, edits a channel and the
// function settings, saves, writes the radio and runs a station of two
// radios, all through menus' letters, Tab, arrows, Enter and Esc. The radios
// are simulated in memory and the waits of the conversation pass in virtual time.
class TestKeyboardWalk : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readEditSaveWriteAndStation_data();
    void readEditSaveWriteAndStation();

private:
    // Presses Alt and the menu's letter, then the item's letter in the menu
    // that opened; a window the item opens is handled by a step queued before.
    void choose(const char *menuName, const char *itemName);
    // Runs `step` in the next modal window once it is up; it must close it.
    void inNextWindow(std::function<void(QDialog *)> step);

    std::unique_ptr<ProgramFixture> m_fixture;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<MemoryLinks> m_links;
    std::unique_ptr<MainWindow> m_main;
};

void TestKeyboardWalk::init()
{
    m_fixture = std::make_unique<ProgramFixture>();
    m_messages = std::make_unique<MessageRecorder>();
    m_links = std::make_unique<MemoryLinks>();
    for (const char *name : {"English.Ini", "Chinese.Ini"})
        QVERIFY(QFile::copy(Shipped + u'/' + QLatin1String(name), m_fixture->path(name)));
    AppConfig *config = m_fixture->config();
    config->setLinks(m_links.get());
    config->setPortNames({"ttyS0", "ttyS1", "ttyS2"});
    config->setPortName("ttyS0");
}

void TestKeyboardWalk::cleanup()
{
    m_main.reset();
    m_fixture->config()->setLinks(nullptr);
    m_links.reset();
    m_messages.reset();
    m_fixture.reset();
}

void TestKeyboardWalk::choose(const char *menuName, const char *itemName)
{
    auto *menu = m_main->findChild<QMenu *>(menuName);
    auto *item = m_main->findChild<QAction *>(itemName);
    QVERIFY(menu && item);
    QTest::keyClick(m_main.get(), mnemonicOf(menu->title()), Qt::AltModifier);
    QCOMPARE(QApplication::activePopupWidget(), menu);
    QTest::keyClick(menu, mnemonicOf(item->text()));
    // Offscreen, no window manager gives the focus back when a window closes.
    QApplication::setActiveWindow(m_main.get());
}

void TestKeyboardWalk::inNextWindow(std::function<void(QDialog *)> step)
{
    onNextDialog([step](QDialog *dialog) {
        QApplication::setActiveWindow(dialog);
        step(dialog);
    });
}

void TestKeyboardWalk::readEditSaveWriteAndStation_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("writingChannel5");
    QTest::newRow("English") << 1 << "English"
                             << "Writing channel 5 of 16";
    QTest::newRow("Chinese") << 0 << "Chinese"
                             << "正在写入信道 5/16";
}

void TestKeyboardWalk::readEditSaveWriteAndStation()
{
    QFETCH(int, language);
    QFETCH(QString, name);
    QFETCH(QString, writingChannel5);
    AppConfig *config = m_fixture->config();
    config->setLanguage(language, name);
    VirtualClock &clock = m_links->virtualClock();
    SimulatedRadio radio(imageOf(sampleData()));
    m_links->plug("ttyS0", &radio);
    m_main = std::make_unique<MainWindow>(config);
    m_main->show();
    QApplication::setActiveWindow(m_main.get());
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));

    // Program > Read From Radio, Enter: the read ends in its message box and
    // the radio's channels fill the grid.
    bool readClosed = false;
    inNextWindow([&](QDialog *dialog) {
        QTest::keyClick(focused(), Qt::Key_Return);
        readClosed = clock.runUntil([dialog] { return !dialog->isVisible(); });
        if (!readClosed)
            dialog->reject();
    });
    choose("nProgram", "R1");
    QVERIFY(readClosed);
    QCOMPARE(m_messages->texts().value(0), config->message(Message::ReadComplete));
    QCOMPARE(m_main->document()->data(), sampleData());

    // Channel 2: type its RX, then Right to the power and choose Low from its list.
    auto *grid = m_main->channelEditor()->findChild<QTableView *>("gvData");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_Down);
    for (int step = 0; step < 20 && grid->currentIndex().column() < int(Channel::Field::Rx); ++step)
        QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClicks(focused(), QStringLiteral("462.6125"));
    QTest::keyClick(focused(), Qt::Key_Return);
    QCoreApplication::processEvents(); // the view commits an edit ended with Enter from its loop
    QCOMPARE(m_main->document()->channel(2).rx().toString(), QStringLiteral("462.61250"));
    // A tone cell opens its editor as it becomes current: Esc leaves it as it was.
    for (int step = 0; step < 20 && grid->currentIndex().column() < int(Channel::Field::Power);
         ++step) {
        if (focused() != grid)
            QTest::keyClick(focused(), Qt::Key_Escape);
        QTest::keyClick(grid, Qt::Key_Right);
    }
    QComboBox *power = m_main->channelEditor()->visibleEditor();
    QVERIFY(power);
    QTest::keyClick(power, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(power->view(), Qt::Key_Home);
    QTest::keyClick(power->view(), Qt::Key_Return);
    QTest::keyClick(power, Qt::Key_Return);
    QCOMPARE(m_main->document()->channel(2).power(), Channel::Power::Low);

    // Edit > Function Setting: Alt and the squelch's letter, Down, Enter.
    const int squelch =
        m_main->document()->data().settings().value(RadioSettings::Setting::Squelch);
    inNextWindow([](QDialog *dialog) {
        QTest::keyClick(dialog, Qt::Key_Q, Qt::AltModifier);
        QTest::keyClick(focused(), Qt::Key_Down);
        QTest::keyClick(focused(), Qt::Key_Return);
        if (dialog->isVisible())
            dialog->reject();
    });
    grid->setFocus();
    choose("nEdit", "E12");
    QVERIFY(m_main->document()->data().settings().value(RadioSettings::Setting::Squelch) !=
            squelch);

    // Ctrl+S: the file dialog takes a name typed and Enter.
    const QString path = m_fixture->path("walk.dat");
    inNextWindow([&](QDialog *dialog) {
        QVERIFY(qobject_cast<QFileDialog *>(dialog));
        auto *fileName = qobject_cast<QLineEdit *>(focused());
        QVERIFY(fileName);
        fileName->selectAll();
        QTest::keyClicks(fileName, path);
        QTest::keyClick(fileName, Qt::Key_Return);
    });
    QTest::keyClick(m_main.get(), Qt::Key_S, Qt::ControlModifier);
    QApplication::setActiveWindow(m_main.get());
    const RadioData edited = m_main->document()->data();
    QCOMPARE(m_main->document()->fileName(), path);
    QVERIFY(!m_main->document()->isModified());
    QCOMPARE(DataFile::load(path).data, edited);

    // Program > Write To Radio, Enter: the bar says which channel is being written.
    QStringList barNames;
    bool writeClosed = false;
    inNextWindow([&](QDialog *dialog) {
        auto *bar = dialog->findChild<QProgressBar *>("pBar");
        QTest::keyClick(focused(), Qt::Key_Return);
        // The write ends in its message box; Esc then closes the window.
        const QString complete = config->message(Message::WriteComplete);
        clock.runUntil([&] {
            if (barNames.value(barNames.size() - 1) != bar->accessibleName())
                barNames << bar->accessibleName();
            return m_messages->texts().contains(complete);
        });
        QTest::keyClick(focused(), Qt::Key_Escape);
        writeClosed = !dialog->isVisible();
        if (!writeClosed)
            dialog->reject();
    });
    choose("nProgram", "W2");
    QVERIFY(writeClosed);
    QCOMPARE(radio.image().toHex(), imageOf(edited).toHex());
    QVERIFY2(barNames.contains(writingChannel5), qPrintable(barNames.join(u'|')));

    // Program > Clone Station: tick two ports, Start, and two radios get the plan.
    SimulatedRadio first;
    SimulatedRadio second;
    m_links->plug("ttyS1", &first);
    m_links->plug("ttyS2", &second);
    int logged = 0;
    inNextWindow([&](QDialog *station) {
        auto *log = station->findChild<QTableWidget *>("gvLog");
        QVERIFY(tabTo("port:ttyS1"));
        QTest::keyClick(focused(), Qt::Key_Space);
        QVERIFY(tabTo("port:ttyS2"));
        QTest::keyClick(focused(), Qt::Key_Space);
        QVERIFY(tabTo("btnStart"));
        QTest::keyClick(focused(), Qt::Key_Space);
        clock.runUntil([log] { return log->rowCount() == 2; });
        logged = log->rowCount();
        QVERIFY(tabTo("btnStop"));
        QTest::keyClick(focused(), Qt::Key_Space);
        clock.runUntil(
            [station] { return station->findChild<QWidget *>("btnStart")->isEnabled(); });
        QTest::keyClick(focused(), Qt::Key_Escape);
        if (station->isVisible())
            station->reject();
    });
    choose("nProgram", "nCloneStation");
    QCOMPARE(logged, 2);
    QCOMPARE(first.image().mid(0x10, 0x100).toHex(), imageOf(edited).mid(0x10, 0x100).toHex());
    QCOMPARE(second.image().mid(0x10, 0x100).toHex(), imageOf(edited).mid(0x10, 0x100).toHex());
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TestKeyboardWalk)
#include "tst_keyboardwalk.moc"
