/*
 * Checks the settings and message dialogs against the document behind the main window. A typical
 * test puts known values in the document, opens a dialog from its menu action, works the widgets
 * by object name, closes with Ok or Cancel, and then compares the stored values and the modified
 * flag. What is to happen in a dialog is set up before the action is triggered, because the test
 * cannot go on until that dialog has closed. Fixture, message recorder and window are built afresh
 * for each test, so no edit carries over to the next.
 */
#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include "core/image/Document.h"
#include "gui/dialogs/EmbeddedMessageDialog.h"
#include "gui/dialogs/RadioSettingsDialog.h"
#include "gui/main/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dialogShowsAndStoresSettings();
    void voxPanelFollowsCheckBox();
    void cancelChangesNothing();
    void valuesWithoutItems();
    void messageDialogFiltersTypingAndPasting();
    void messageDialogIsAnUndoableEdit();

private:
    using Setting = RadioSettings::Setting;
    // Gives the stored number, which can differ from what a widget shows: a VOX level stored as 4
    // appears as 5.
    int setting(Setting s) const { return m_window->document()->data().settings().value(s); }
    void setSettings(std::initializer_list<std::pair<Setting, int>> values);
    // Opens Function Setting from the menu and runs `act` on it.
    template <typename Act> void editSettings(Act act)
    {
        // This has to come before the trigger, which waits for the dialog; act must close the
        // dialog itself, or the test hangs there.
        onNextDialog([act](QDialog *dialog) { act(dialog); });
        m_window->findChild<QAction *>("E12")->trigger();
    }

    std::unique_ptr<ProgramFixture> m_fixture;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<MainWindow> m_window;
};

void TestSettings::init()
{
    m_fixture = std::make_unique<ProgramFixture>();
    m_fixture->config()->setPortNames({});
    m_messages = std::make_unique<MessageRecorder>();
    m_window = std::make_unique<MainWindow>(m_fixture->config());
    m_window->show();
}

void TestSettings::cleanup()
{
    // The reverse of init: the window was given the fixture's configuration, so it has to go
    // before the fixture does.
    m_window.reset();
    m_messages.reset();
    m_fixture.reset();
}

// Works on a copy of the document's data and puts it back whole, so settings that are not listed
// keep their values.
void TestSettings::setSettings(std::initializer_list<std::pair<Setting, int>> values)
{
    RadioData data = m_window->document()->data();
    RadioSettings settings = data.settings();
    for (const auto &[s, v] : values)
        settings.setValue(s, v);
    data.setSettings(settings);
    m_window->document()->setData(data);
    // Cleared last, so that isModified later reports only what the dialog did.
    m_window->document()->setModified(false);
}

void TestSettings::dialogShowsAndStoresSettings()
{
    setSettings({{Setting::VoxLevel, 4}, {Setting::TxTimeout, 6}});
    editSettings([](QDialog *dialog) {
        auto *level = dialog->findChild<QSpinBox *>("seVoxLevel");
        // The spin box counts from 1 and the stored level from 0: 4 shows as 5, and the 1 set
        // below is stored as 0.
        QCOMPARE(level->value(), 5);
        QCOMPARE(dialog->findChild<QComboBox *>("cbTxTimeout")->currentText(),
                 QStringLiteral("180"));
        QCOMPARE(dialog->findChild<QComboBox *>("cbMonikey")->currentText(),
                 QStringLiteral("Monmome"));
        QVERIFY(dialog->findChild<QCheckBox *>("cbBattSave")->isChecked());
        QVERIFY(!dialog->findChild<QCheckBox *>("chVoxFun")->isChecked());
        level->setValue(1);
        dialog->findChild<QComboBox *>("cbSQvelch")->setCurrentIndex(9);
        dialog->findChild<QComboBox *>("cxFM")->setCurrentIndex(0);
        dialog->findChild<QCheckBox *>("cbBeepTone")->setChecked(false);
        dialog->findChild<QPushButton *>("btnOk")->click();
    });
    QCOMPARE(setting(Setting::VoxLevel), 0);
    QCOMPARE(setting(Setting::Squelch), 9);
    QCOMPARE(setting(Setting::FmRadio), 0);
    QCOMPARE(setting(Setting::BeepTone), 0);
    QCOMPARE(setting(Setting::BatterySave), 1);
    QVERIFY(m_window->document()->isModified());
}

void TestSettings::voxPanelFollowsCheckBox()
{
    setSettings({{Setting::Vox, 1}, {Setting::VoxInhibitOnReceive, 1}, {Setting::VoxLevel, 2}});
    editSettings([](QDialog *dialog) {
        auto *vox = dialog->findChild<QCheckBox *>("chVoxFun");
        auto *level = dialog->findChild<QSpinBox *>("seVoxLevel");
        QVERIFY(level->isEnabled());
        // A simulated click lands in the middle of the widget by default, which can miss a check
        // box wider than its label; 5 pixels from the left edge hits the box itself.
        QTest::mouseClick(vox, Qt::LeftButton, {}, QPoint(5, vox->height() / 2));
        QVERIFY(!vox->isChecked());
        QVERIFY(!level->isEnabled());
        QVERIFY(!dialog->findChild<QCheckBox *>("chVoxInhibit")->isEnabled());
        dialog->findChild<QPushButton *>("btnOk")->click();
    });
    // Values behind a disabled panel are kept and stored.
    QCOMPARE(setting(Setting::Vox), 0);
    QCOMPARE(setting(Setting::VoxLevel), 2);
    QCOMPARE(setting(Setting::VoxInhibitOnReceive), 1);
}

// Nothing is prepared here: the test relies on a new document being unmodified with squelch 5, and
// picks 0 so that a wrongly stored choice would show.
void TestSettings::cancelChangesNothing()
{
    editSettings([](QDialog *dialog) {
        dialog->findChild<QComboBox *>("cbSQvelch")->setCurrentIndex(0);
        dialog->findChild<QPushButton *>("btnCancel")->click();
    });
    QCOMPARE(setting(Setting::Squelch), 5);
    QVERIFY(!m_window->document()->isModified());
}

void TestSettings::valuesWithoutItems()
{
    // Side key 4 is accepted by the radio but has no item; out-of-range values
    // from a file show as the value Ok stores.
    setSettings({{Setting::SideKey, 4},
                 {Setting::Squelch, 200},
                 {Setting::TxTimeout, 99},
                 {Setting::VoxLevel, 77},
                 {Setting::Scan, 3}});
    editSettings([](QDialog *dialog) {
        QCOMPARE(dialog->findChild<QComboBox *>("cbMonikey")->currentText(), QStringLiteral("4"));
        // Squelch 200 is not cut to the highest item, though index 9 exists; it falls back to 5,
        // the value a new document has.
        QCOMPARE(dialog->findChild<QComboBox *>("cbSQvelch")->currentIndex(), 5);
        QCOMPARE(dialog->findChild<QSpinBox *>("seVoxLevel")->value(), 5);
        dialog->findChild<QPushButton *>("btnOk")->click();
    });
    QCOMPARE(setting(Setting::SideKey), 4);
    QCOMPARE(setting(Setting::Squelch), 5);
    QCOMPARE(setting(Setting::TxTimeout), 6);
    QCOMPARE(setting(Setting::VoxLevel), 4);
    QCOMPARE(setting(Setting::Scan), 1);

    // Picking a listed item replaces the unlisted value.
    editSettings([](QDialog *dialog) {
        dialog->findChild<QComboBox *>("cbMonikey")->setCurrentIndex(2);
        dialog->findChild<QPushButton *>("btnOk")->click();
    });
    QCOMPARE(setting(Setting::SideKey), 2);
}

void TestSettings::messageDialogFiltersTypingAndPasting()
{
    // Built directly and shown without blocking, so the test can type into it from here.
    EmbeddedMessageDialog dialog(EmbeddedMessages(), m_fixture->config());
    dialog.show();
    auto *a = dialog.findChild<QLineEdit *>("edEMA");
    a->setFocus();
    QTest::keyClicks(a, "Ab 1-.,!z");
    QCOMPARE(a->text(), QStringLiteral("Ab 1z"));
    for (const QString &text : {QString::fromUtf8("é"), QString::fromUtf8("中")}) {
        // The text travels with the event, so characters that have no plain key can be sent too.
        QTest::sendKeyEvent(QTest::Press, a, Qt::Key_unknown, text, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, a, Qt::Key_unknown, text, Qt::NoModifier);
    }
    QCOMPARE(a->text(), QStringLiteral("Ab 1z"));

    a->clear();
    QTest::keyClicks(a, QString(40, u'x'));
    QCOMPARE(a->text().size(), 32);

    auto *b = dialog.findChild<QLineEdit *>("edEMB");
    QGuiApplication::clipboard()->setText(QString::fromUtf8("Call #12, ok? 中文 END"));
    b->setFocus();
    // Pasting does not deliver the characters as key events, so filtering keys alone would not be
    // enough.
    b->paste();
    // The #, the comma, the ? and both Chinese characters are dropped and the rest keeps its
    // order; two spaces remain where the Chinese text stood.
    QCOMPARE(b->text(), QStringLiteral("Call 12 ok  END"));
}

void TestSettings::messageDialogIsAnUndoableEdit()
{
    EmbeddedMessages old;
    old.setMessageA("OLD");
    // This starting point must not itself count as an edit: the last check expects an unmodified
    // document once it is back at OLD.
    m_window->document()->setMessages(old);
    onNextDialog([](QDialog *dialog) {
        auto *a = dialog->findChild<QLineEdit *>("edEMA");
        QCOMPARE(a->text(), QStringLiteral("OLD"));
        a->setText("NEW A");
        dialog->findChild<QLineEdit *>("edEMB")->setText("NEW B");
        dialog->findChild<QPushButton *>("btnOk")->click();
    });
    m_window->findChild<QAction *>("E11")->trigger();
    const EmbeddedMessages stored = m_window->document()->data().messages();
    QCOMPARE(stored.messageA(), QStringLiteral("NEW A"));
    QCOMPARE(stored.messageB(), QStringLiteral("NEW B"));
    // The messages are part of the data file: changing them is an edit like any other.
    QVERIFY(m_window->document()->isModified());

    onNextDialog([](QDialog *dialog) {
        dialog->findChild<QLineEdit *>("edEMA")->setText("GONE");
        dialog->findChild<QPushButton *>("btnCancel")->click();
    });
    m_window->findChild<QAction *>("E11")->trigger();
    QCOMPARE(m_window->document()->data().messages().messageA(), QStringLiteral("NEW A"));

    // A single undo leads from NEW A to OLD, so the cancelled dialog in between added no step of
    // its own.
    m_window->findChild<QAction *>("actionUndo")->trigger();
    QCOMPARE(m_window->document()->data().messages().messageA(), QStringLiteral("OLD"));
    QVERIFY(!m_window->document()->isModified());
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
