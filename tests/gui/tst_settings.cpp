/*
 * Checks how the settings dialog and the embedded message dialog move values between their widgets
 * and the shared state in Fun() and EnMsg(). A test sets the stored values first, since a dialog
 * reads them when it opens, then works the widgets and presses Ok or Cancel. Storing settings
 * marks the document as modified, while storing messages does not. The fixture is created anew for
 * each test, which brings back the defaults some tests rely on.
 */
#include "support/TestSupport.h"

#include "core/Program.h"
#include "core/SharedState.h"
#include "core/EmbeddedMessages.h"
#include "core/RadioSettings.h"
#include "gui/RadioSettingsDialog.h"
#include "gui/EmbeddedMessageDialog.h"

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
    void messageDialogStoresWithoutModified();

private:
    std::unique_ptr<ProgramFixture> m_fixture;
};

void TestSettings::init()
{
    m_fixture = std::make_unique<ProgramFixture>();
}

void TestSettings::cleanup()
{
    m_fixture.reset();
}

void TestSettings::dialogShowsAndStoresSettings()
{
    // The level is stored from 0 but shown from 1: a stored 4 appears as 5, and the 1 entered
    // below is stored as 0.
    Fun().VoxLevel = 4;
    Fun().TxTimeout = 6;
    RadioSettingsDialog dialog;
    dialog.show();
    auto *level = dialog.findChild<QSpinBox *>("seVoxLevel");
    QCOMPARE(level->value(), 5);
    QCOMPARE(dialog.findChild<QComboBox *>("cbTxTimeout")->currentText(), QStringLiteral("180"));
    QCOMPARE(dialog.findChild<QComboBox *>("cbMonikey")->currentText(), QStringLiteral("Monmome"));
    QVERIFY(dialog.findChild<QCheckBox *>("cbBattSave")->isChecked());
    QVERIFY(!dialog.findChild<QCheckBox *>("chVoxFun")->isChecked());

    level->setValue(1);
    dialog.findChild<QComboBox *>("cbSQvelch")->setCurrentIndex(9);
    dialog.findChild<QComboBox *>("cxFM")->setCurrentIndex(0);
    dialog.findChild<QCheckBox *>("cbBeepTone")->setChecked(false);
    dialog.findChild<QPushButton *>("btnOk")->click();
    QCOMPARE(Fun().VoxLevel, 0);
    QCOMPARE(Fun().Squelch, 9);
    QCOMPARE(Fun().FmRadio, 0);
    QCOMPARE(Fun().BeepTone, 0);
    // This box was not touched, so Ok must write back the value it was opened with.
    QCOMPARE(Fun().BatterySave, 1);
    QVERIFY(All().Modified);
}

void TestSettings::voxPanelFollowsCheckBox()
{
    Fun().Vox = 1;
    Fun().VoxInhibitOnReceive = 1;
    Fun().VoxLevel = 2;
    RadioSettingsDialog dialog;
    dialog.show();
    auto *vox = dialog.findChild<QCheckBox *>("chVoxFun");
    auto *level = dialog.findChild<QSpinBox *>("seVoxLevel");
    QVERIFY(level->isEnabled());
    // The click goes near the left edge, where the box itself is drawn. A check box wider than its
    // text does not react over its whole width, so the middle could miss.
    QTest::mouseClick(vox, Qt::LeftButton, {}, QPoint(5, vox->height() / 2));
    QVERIFY(!vox->isChecked());
    QVERIFY(!level->isEnabled());
    QVERIFY(!dialog.findChild<QCheckBox *>("chVoxInhibit")->isEnabled());
    dialog.findChild<QPushButton *>("btnOk")->click();
    // Values behind a disabled panel are kept and stored.
    QCOMPARE(Fun().Vox, 0);
    QCOMPARE(Fun().VoxLevel, 2);
    QCOMPARE(Fun().VoxInhibitOnReceive, 1);
}

void TestSettings::cancelChangesNothing()
{
    RadioSettingsDialog dialog;
    dialog.show();
    dialog.findChild<QComboBox *>("cbSQvelch")->setCurrentIndex(0);
    dialog.findChild<QPushButton *>("btnCancel")->click();
    // 5 is the default that the fixture brings, so the index 0 chosen above was dropped.
    QCOMPARE(Fun().Squelch, 5);
    QVERIFY(!All().Modified);
}

void TestSettings::valuesWithoutItems()
{
    // Side key 4 is accepted by the radio but has no item; out-of-range values
    // from a file show as the value Ok stores.
    Fun().SideKey = 4;
    // Out-of-range values fall back to a default and not to the nearest limit: 200 becomes 5
    // although the list goes up to 9. Likewise 99 becomes 6, and 77 becomes 4, which the spin box
    // shows as 5.
    Fun().Squelch = 200;
    Fun().TxTimeout = 99;
    Fun().VoxLevel = 77;
    Fun().Scan = 3;
    RadioSettingsDialog dialog;
    dialog.show();
    auto *sideKey = dialog.findChild<QComboBox *>("cbMonikey");
    // The unlisted value is shown as its own number, and Ok must store it unchanged.
    QCOMPARE(sideKey->currentText(), QStringLiteral("4"));
    QCOMPARE(dialog.findChild<QComboBox *>("cbSQvelch")->currentIndex(), 5);
    QCOMPARE(dialog.findChild<QSpinBox *>("seVoxLevel")->value(), 5);
    dialog.findChild<QPushButton *>("btnOk")->click();
    QCOMPARE(Fun().SideKey, 4);
    QCOMPARE(Fun().Squelch, 5);
    QCOMPARE(Fun().TxTimeout, 6);
    QCOMPARE(Fun().VoxLevel, 4);
    QCOMPARE(Fun().Scan, 1);

    // Picking a listed item replaces the unlisted value.
    RadioSettingsDialog again;
    again.show();
    // The stored value is the position in the list, so the third item gives 2. The 4 kept so far
    // must not win over a real choice.
    again.findChild<QComboBox *>("cbMonikey")->setCurrentIndex(2);
    again.findChild<QPushButton *>("btnOk")->click();
    QCOMPARE(Fun().SideKey, 2);
}

void TestSettings::messageDialogFiltersTypingAndPasting()
{
    EmbeddedMessageDialog dialog;
    dialog.show();
    auto *a = dialog.findChild<QLineEdit *>("edEMA");
    a->setFocus();
    // Letters, digits and spaces pass; the punctuation typed between them is dropped without
    // stopping what follows.
    QTest::keyClicks(a, "Ab 1-.,!z");
    QCOMPARE(a->text(), QStringLiteral("Ab 1z"));
    for (const QString &text : {QString::fromUtf8("é"), QString::fromUtf8("中")}) {
        // keyClicks works with plain keyboard characters, so these are sent as key events that
        // carry the text directly. Being a letter is not enough: the accented one is refused too.
        QTest::sendKeyEvent(QTest::Press, a, Qt::Key_unknown, text, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, a, Qt::Key_unknown, text, Qt::NoModifier);
    }
    QCOMPARE(a->text(), QStringLiteral("Ab 1z"));

    a->clear();
    // Typing past the limit is ignored, so 32 of the 40 characters remain.
    QTest::keyClicks(a, QString(40, u'x'));
    QCOMPARE(a->text().size(), 32);

    auto *b = dialog.findChild<QLineEdit *>("edEMB");
    QGuiApplication::clipboard()->setText(QString::fromUtf8("Call #12, ok? 中文 END"));
    b->setFocus();
    b->paste();
    // Pasting filters the text character by character instead of refusing it. The spaces on both
    // sides of the Chinese word stay, which leaves two in a row.
    QCOMPARE(b->text(), QStringLiteral("Call 12 ok  END"));
}

void TestSettings::messageDialogStoresWithoutModified()
{
    EnMsg().MessageA = "OLD";
    EmbeddedMessageDialog dialog;
    dialog.show();
    auto *a = dialog.findChild<QLineEdit *>("edEMA");
    QCOMPARE(a->text(), QStringLiteral("OLD"));
    a->setText("NEW A");
    dialog.findChild<QLineEdit *>("edEMB")->setText("NEW B");
    dialog.findChild<QPushButton *>("btnOk")->click();
    QCOMPARE(EnMsg().MessageA, QStringLiteral("NEW A"));
    QCOMPARE(EnMsg().MessageB, QStringLiteral("NEW B"));
    // Unlike the radio settings, the messages do not count as a change to the document.
    QVERIFY(!All().Modified);

    EmbeddedMessageDialog cancelled;
    cancelled.show();
    cancelled.findChild<QLineEdit *>("edEMA")->setText("GONE");
    // Runs after a successful Ok, so Cancel is checked against the newly stored text and not
    // against the first one.
    cancelled.findChild<QPushButton *>("btnCancel")->click();
    QCOMPARE(EnMsg().MessageA, QStringLiteral("NEW A"));
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
