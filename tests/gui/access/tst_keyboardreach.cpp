#include "support/GuiSupport.h"
#include "support/LinkFixture.h"
#include "support/TestSupport.h"

#include "core/image/Document.h"
#include "core/settings/AppConfig.h"
#include "gui/channels/ChannelEditor.h"
#include "gui/fleet/CloneStationDialog.h"
#include "gui/main/DocumentHistory.h"
#include "gui/main/MainWindow.h"
#include "gui/main/ProgramDialogs.h"
#include "gui/transfer/TransferDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

const QString Shipped = QStringLiteral(VELTRAX_LANGUAGE_DIR);

// A case in each shipped language.
void inBothLanguages()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("name");
    QTest::newRow("English") << 1 << "English";
    QTest::newRow("Chinese") << 0 << "Chinese";
}

} // namespace

// Every control within reach of the keyboard: the grid's menu, Esc out of
// every dialog, Enter to start a transfer, a channel and the function
// settings edited with keys alone, and Tab round Clone Station.
class TestKeyboardReach : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void gridMenuByKeyboard_data();
    void gridMenuByKeyboard();
    void escapeClosesEveryDialogWithCancel_data();
    void escapeClosesEveryDialogWithCancel();
    void enterStartsATransfer();
    void channelAndSettingsByKeyboard_data();
    void channelAndSettingsByKeyboard();
    void cloneStationByTab();

private:
    std::unique_ptr<ProgramFixture> m_fixture;
    std::unique_ptr<MessageRecorder> m_messages;
};

void TestKeyboardReach::init()
{
    m_fixture = std::make_unique<ProgramFixture>();
    m_fixture->config()->setPortNames({"ttyS0"});
    m_messages = std::make_unique<MessageRecorder>();
    for (const char *name : {"English.Ini", "Chinese.Ini"})
        QVERIFY(QFile::copy(Shipped + u'/' + QLatin1String(name), m_fixture->path(name)));
}

void TestKeyboardReach::cleanup()
{
    m_messages.reset();
    m_fixture.reset();
}

void TestKeyboardReach::gridMenuByKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

// The grid's menu opens from the keyboard at the current cell, for the
// channel of that cell, as a right click opens it for the channel clicked.
void TestKeyboardReach::gridMenuByKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    MainWindow main(m_fixture->config());
    main.show();
    main.document()->setData(sampleData());
    auto *grid = main.channelEditor()->findChild<QTableView *>("gvData");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(4, int(Channel::Field::Power)));
    QString opened;
    QList<int> chosen;
    QTimer::singleShot(0, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            opened = menu->objectName();
            chosen = main.channelEditor()->selectedChannels();
            menu->close();
        }
    });
    if (key == Qt::Key_Menu) {
        // What the platform sends for the Menu key.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        QApplication::sendEvent(grid, &event);
    } else {
        QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    QCOMPARE(opened, QStringLiteral("gridMenu"));
    QCOMPARE(chosen, QList<int>{5});
}

void TestKeyboardReach::escapeClosesEveryDialogWithCancel_data()
{
    inBothLanguages();
}

// Esc closes every dialog that has a Cancel (or only a Close): no dialog
// keeps a keyboard user in.
void TestKeyboardReach::escapeClosesEveryDialogWithCancel()
{
    QFETCH(int, language);
    QFETCH(QString, name);
    AppConfig *config = m_fixture->config();
    config->setLanguage(language, name);
    Document document;
    document.setData(sampleData());
    DocumentHistory history(&document);
    const std::vector<ProgramDialog> dialogs = createProgramDialogs(&history, config);
    QStringList kept;
    for (const ProgramDialog &d : dialogs) {
        auto *dialog = qobject_cast<QDialog *>(d.window.get());
        if (!dialog)
            continue;
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QApplication::setActiveWindow(dialog);
        QWidget *focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        QTest::keyClick(focus, Qt::Key_Escape);
        if (dialog->isVisible()) {
            kept << dialog->objectName();
            dialog->hide();
        }
    }
    QVERIFY2(kept.isEmpty(), qPrintable(kept.join(u' ')));
}

// Enter in the read window starts the read wherever the focus rests, as
// Orca's user expects of Ok; before, only Space on Ok did.
void TestKeyboardReach::enterStartsATransfer()
{
    // The radio on a cable in memory; nothing here waits for it.
    MemoryLinks links;
    SimulatedRadio radio(imageOf(sampleData()));
    links.plug(QStringLiteral("ttyMEM0"), &radio);
    m_fixture->config()->setLinks(&links);
    m_fixture->config()->setPortName(QStringLiteral("ttyMEM0"));
    ReadRadioDialog dialog(m_fixture->config());
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *ok = dialog.findChild<QPushButton *>("btnOk");
    QVERIFY(ok->isEnabled());
    dialog.findChild<QPushButton *>("btnCancel")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!ok->isEnabled()); // the read is under way
    QVERIFY(dialog.isVisible());
    dialog.reject();
}

void TestKeyboardReach::channelAndSettingsByKeyboard_data()
{
    inBothLanguages();
}

// A channel (RX, a tone, the power) and Function Setting edited with the
// keyboard alone: arrows move between cells, typing edits a frequency, a
// tone or list cell opens its editor as it becomes current, Alt+Down opens
// its list, Enter stores; Alt and a letter reach a setting, Enter accepts.
void TestKeyboardReach::channelAndSettingsByKeyboard()
{
    QFETCH(int, language);
    QFETCH(QString, name);
    AppConfig *config = m_fixture->config();
    config->setLanguage(language, name);
    MainWindow main(config);
    main.show();
    QApplication::setActiveWindow(&main);
    QVERIFY(QTest::qWaitForWindowActive(&main));
    auto *grid = main.channelEditor()->findChild<QTableView *>("gvData");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, int(Channel::Field::Rx)));
    // F2 opens the frequency's editor; the keys typed go there.
    QTest::keyClick(grid, Qt::Key_F2);
    auto *frequency = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(frequency);
    QTest::keyClicks(frequency, QStringLiteral("462.5625"));
    QTest::keyClick(frequency, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view commits an edit ended with Enter from its loop
    QCOMPARE(main.document()->channel(1).rx().toString(), QStringLiteral("462.56250"));

    // Right twice: the decode tone's editor opens as the cell becomes current.
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QComboBox *tone = main.channelEditor()->visibleEditor();
    QVERIFY(tone && tone->isEditable());
    tone->lineEdit()->selectAll();
    QTest::keyClicks(tone->lineEdit(), QStringLiteral("D023N"));
    QTest::keyClick(tone->lineEdit(), Qt::Key_Return);
    QCOMPARE(main.document()->channel(1).decodeTone().toString(), QStringLiteral("D023N"));

    // On to the power: Alt+Down opens its list, Up and Enter choose Low.
    QCOMPARE(main.document()->channel(1).power(), Channel::Power::High);
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, int(Channel::Field::EncodeTone)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(grid, Qt::Key_Right);
    QComboBox *power = main.channelEditor()->visibleEditor();
    QVERIFY(power);
    QTest::keyClick(power, Qt::Key_Down, Qt::AltModifier);
    QVERIFY(power->view()->isVisible());
    QTest::keyClick(power->view(), Qt::Key_Up);
    QTest::keyClick(power->view(), Qt::Key_Return);
    QTest::keyClick(power, Qt::Key_Return);
    QCOMPARE(main.document()->channel(1).power(), Channel::Power::Low);

    // Function Setting: Alt and the squelch's letter, Down, Enter.
    const int squelch = main.document()->data().settings().value(RadioSettings::Setting::Squelch);
    bool changed = false;
    onNextDialog([&](QDialog *dialog) {
        QApplication::setActiveWindow(dialog);
        QTest::keyClick(dialog, Qt::Key_Q, Qt::AltModifier);
        auto *box = qobject_cast<QComboBox *>(QApplication::focusWidget());
        QVERIFY(box);
        QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClick(box, Qt::Key_Return);
        changed = !dialog->isVisible();
        if (dialog->isVisible())
            dialog->reject();
    });
    main.findChild<QAction *>("E12")->trigger();
    QVERIFY(changed);
    QVERIFY(main.document()->data().settings().value(RadioSettings::Setting::Squelch) != squelch);
    main.document()->setModified(false);
}

// Tab walks Clone Station through its options, every tile's tick and
// bench, Start and Stop, the counters and the log, and comes round again:
// nothing is out of reach and nothing keeps the focus.
void TestKeyboardReach::cloneStationByTab()
{
    m_fixture->config()->setPortNames({"ttyS0", "ttyS1"});
    CloneStationDialog station(sampleData(), QString(), m_fixture->config());
    station.show();
    QApplication::setActiveWindow(&station);
    QVERIFY(QTest::qWaitForWindowActive(&station));
    // A ticked port makes Start one of the controls.
    station.findChild<QCheckBox *>("port:ttyS0")->setChecked(true);
    QWidget *first = QApplication::focusWidget();
    QVERIFY(first);
    QStringList reached;
    QWidget *at = first;
    for (int step = 0; step < 100; ++step) {
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
        if (at == first)
            break;
        reached << at->objectName();
    }

    QCOMPARE(QApplication::focusWidget(), first); // round again, not trapped
    // In the window's order: the tiles, the buttons beside them, the counters, the log.
    reached.prepend(first->objectName());
    QVERIFY2(reached.indexOf("port:ttyS0") < reached.indexOf("port:ttyS1") &&
                 reached.indexOf("port:ttyS1") < reached.indexOf("btnStart") &&
                 reached.indexOf("btnStart") < reached.indexOf("stCounters") &&
                 reached.indexOf("stCounters") < reached.indexOf("gvLog"),
             qPrintable(reached.join(u' ')));
    QVERIFY(!reached.contains(QString()));
    for (const char *control : {"port:ttyS0", "bench:ttyS0", "port:ttyS1", "btnStart", "stCounters",
                                "gvLog", "edJob", "btnClose"})
        QVERIFY2(reached.contains(QLatin1String(control)) ||
                     first->objectName() == QLatin1String(control),
                 qPrintable(QLatin1String(control) + QStringLiteral(" not reached: ") +
                            reached.join(u' ')));
}

QTEST_MAIN(TestKeyboardReach)
#include "tst_keyboardreach.moc"
