/*
 * Drives the channel edit, batch edit and tone picker dialogs through their own widgets, found by
 * object name, and checks what ends up in the shared channel table. Both editing dialogs are given
 * the table by pointer, so a test can prepare cells first, type into fields, and read the same
 * cells back. Messages raised on the way are read from a recorder and compared with the language
 * catalog. The picker tests need no table: they look at the returned string and at whether the
 * window closed.
 */
#include "support/TestSupport.h"

#include "core/Program.h"
#include "core/SharedState.h"
#include "gui/BatchEditDialog.h"
#include "gui/ChannelDialog.h"
#include "gui/TonePickerDialog.h"
#include "gui/MessageBox.h"
#include "core/MessageCatalog.h"
#include "core/ChannelTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

using CT = ChannelTable;

namespace {

// Types as a user would: select all and Backspace clear the old text, and Return commits the new.
// With an empty text only the clearing and the Return remain, which is how the tests empty a
// field.
void enter(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// The combo box must be editable, since lineEdit() returns null otherwise.
void enterTone(QComboBox *field, const QString &text)
{
    enter(field->lineEdit(), text);
}

} // namespace

// Table rows run one ahead of channel numbers: channel 1 is row 2 and channel 16 is row 17. In the
// checks, fore() gives the text of a cell and back() the coded value kept with it, such as "Low"
// and "0" for power.
class TestChannelDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    // Channel Edit
    void newChannelInDialog();
    void rxAndTxChecks();
    void emptyingTxAndRx();
    void flagsAndTones();
    void steppingChannels();
    // Batch Channel Edit
    void batchFill_data();
    // Qt Test pairs this slot with batchFill_data by name and runs it once per data row.
    void batchFill();
    void batchRangeChecks();
    void batchRangeOnly();
    // Tone picker
    void splitEntry();
    void pickerChoices();

private:
    std::unique_ptr<ProgramFixture> m_fixture;
    std::unique_ptr<MessageRecorder> m_messages;
};

// Qt Test calls this before each test function and each data row, so no channel filled by one run
// is expected in the next.
void TestChannelDialogs::init()
{
    m_fixture = std::make_unique<ProgramFixture>();
    m_messages = std::make_unique<MessageRecorder>();
    // Cleared after the fixture is built, so that a later check of the flag speaks only for what
    // the test did.
    All().Modified = false;
}

// Releases in the reverse order of init().
void TestChannelDialogs::cleanup()
{
    m_messages.reset();
    m_fixture.reset();
}

void TestChannelDialogs::newChannelInDialog()
{
    ChannelDialog dialog(&Channels());
    dialog.setStartChannel(3);
    dialog.setChannelLimit(16);
    dialog.show();
    auto *panel = dialog.findChild<QWidget *>("pMain");
    // With no receive frequency the rest of the channel cannot be edited; entering one below
    // enables the panel.
    QVERIFY(!panel->isEnabled());
    QCOMPARE(dialog.findChild<QSpinBox *>("sexd")->value(), 3);

    enter(dialog.findChild<QLineEdit *>("eReceive"), "460.0125");
    QVERIFY(m_messages->shown().isEmpty());
    QVERIFY(panel->isEnabled());
    // One text for each column from ColRx to ColBusyLockout, in table order. The list is indexed
    // by c - ColRx, so a column added or moved in that range needs the same change here. The
    // second entry shows that a new channel takes its transmit frequency from the receive one.
    const QStringList fore{"460.01250", "460.01250", "None", "None", "High",
                           "Wide",      "No",        "No",   "No"};
    for (int c = CT::ColRx; c <= CT::ColBusyLockout; ++c)
        QCOMPARE(Channels().fore(4, c), fore[c - CT::ColRx]);
    // Scan add is coded the other way round from what one might expect: "1" is the value of a new
    // channel, and "0" goes with "Yes" in flagsAndTones.
    QCOMPARE(Channels().back(4, CT::ColScanAdd), QStringLiteral("1"));
    QVERIFY(Channels().hasUsedMarker(4));
    QVERIFY(!Channels().isReadOnly(4, CT::ColTx));
    QVERIFY(All().Modified);
}

void TestChannelDialogs::rxAndTxChecks()
{
    ChannelDialog dialog(&Channels());
    dialog.setStartChannel(1);
    dialog.setChannelLimit(16);
    dialog.show();
    auto *rx = dialog.findChild<QLineEdit *>("eReceive");
    auto *tx = dialog.findChild<QLineEdit *>("eSend");
    // A receive value above the range is pulled to the limit after the message: 700 becomes
    // 470.00000 in both the field and the table.
    enter(rx, "700");
    QCOMPARE(m_messages->texts(), QStringList{Lang().ErrRange});
    QCOMPARE(rx->text(), QStringLiteral("470.00000"));
    QCOMPARE(Channels().fore(2, CT::ColRx), QStringLiteral("470.00000"));

    // The recorder accumulates, and the checks compare the whole list, so it is emptied between
    // steps.
    m_messages->clear();
    // Transmit is treated more loosely than receive: 440 brings a message but is stored as typed.
    enter(tx, "440");
    QCOMPARE(m_messages->texts(), QStringList{Lang().OutRange});
    QCOMPARE(Channels().fore(2, CT::ColTx), QStringLiteral("440.00000"));

    // Not a number: a message, and nothing of it reaches the table.
    m_messages->clear();
    enter(rx, "1.2.3");
    QCOMPARE(m_messages->texts(), QStringList{Lang().ErrRange});
    QCOMPARE(rx->text(), QStringLiteral("470.00000"));
    enter(tx, "4..5");
    QCOMPARE(Channels().fore(2, CT::ColTx), QStringLiteral("440.00000"));
}

// Emptying transmit also drops the encode tone, while emptying receive gives up the whole channel:
// used state, marker, editable transmit cell and enabled panel all go.
void TestChannelDialogs::emptyingTxAndRx()
{
    // The cells are prepared before the dialog exists, so that it has a used channel to load when
    // it opens.
    Channels().setForeDirect(2, CT::ColRx, "460.00000");
    Channels().SetChannelUsed(2);
    Channels().setForeDirect(2, CT::ColEncode, "D023N");
    ChannelDialog dialog(&Channels());
    dialog.setStartChannel(1);
    dialog.setChannelLimit(16);
    dialog.show();
    QCOMPARE(dialog.findChild<QComboBox *>("cbDQT")->currentText(), QStringLiteral("D023N"));

    enter(dialog.findChild<QLineEdit *>("eSend"), "");
    QCOMPARE(Channels().fore(2, CT::ColTx), QString());
    QCOMPARE(Channels().fore(2, CT::ColEncode), QStringLiteral("None"));

    enter(dialog.findChild<QLineEdit *>("eReceive"), "");
    QVERIFY(!Channels().isUsed(2));
    QVERIFY(!Channels().hasUsedMarker(2));
    QVERIFY(Channels().isReadOnly(2, CT::ColTx));
    QVERIFY(!dialog.findChild<QWidget *>("pMain")->isEnabled());
}

void TestChannelDialogs::flagsAndTones()
{
    Channels().setForeDirect(2, CT::ColRx, "460.00000");
    Channels().SetChannelUsed(2);
    ChannelDialog dialog(&Channels());
    dialog.setStartChannel(1);
    dialog.setChannelLimit(16);
    dialog.show();

    dialog.findChild<QCheckBox *>("chsmtj")->click();
    QCOMPARE(Channels().back(2, CT::ColScanAdd), QStringLiteral("0"));
    QCOMPARE(Channels().fore(2, CT::ColScanAdd), QStringLiteral("Yes"));

    // cbDQT edits the encode column and cbQT the decode column. A tone typed with too many
    // decimals is cut to one: 88.54 gives 88.5.
    enterTone(dialog.findChild<QComboBox *>("cbDQT"), "88.54");
    QCOMPARE(Channels().fore(2, CT::ColEncode), QStringLiteral("88.5"));
    // Only the leading letter is raised to upper case; the final n stays as typed.
    enterTone(dialog.findChild<QComboBox *>("cbQT"), "d023n");
    QCOMPARE(Channels().fore(2, CT::ColDecode), QStringLiteral("D023n"));
    enterTone(dialog.findChild<QComboBox *>("cbQT"), "");
    QCOMPARE(Channels().fore(2, CT::ColDecode), QStringLiteral("None"));

    dialog.findChild<QComboBox *>("cbkz")->setCurrentIndex(1);
    QCOMPARE(Channels().back(2, CT::ColBandwidth), QStringLiteral("1"));
    QCOMPARE(Channels().fore(2, CT::ColBandwidth), QStringLiteral("Narrow"));
}

void TestChannelDialogs::steppingChannels()
{
    Channels().setForeDirect(6, CT::ColRx, "462.50000");
    Channels().SetChannelUsed(6);
    // Code and text are separate values in the table, so both are set to agree on low power.
    Channels().setBack(6, CT::ColPower, "0");
    Channels().setForeDirect(6, CT::ColPower, "Low");
    ChannelDialog dialog(&Channels());
    dialog.setStartChannel(1);
    dialog.setChannelLimit(16);
    dialog.show();
    auto *number = dialog.findChild<QSpinBox *>("sexd");
    number->setValue(5);
    QCOMPARE(dialog.findChild<QLineEdit *>("eReceive")->text(), QStringLiteral("462.50000"));
    QCOMPARE(dialog.findChild<QComboBox *>("cbfsgl")->currentText(), QStringLiteral("Low"));
    // The spin box holds the value at the channel limit, so 40 lands on channel 16. That channel
    // is unused, and the field must not keep the 462.5 of channel 5.
    number->setValue(40);
    QCOMPARE(number->value(), 16);
    QVERIFY(dialog.findChild<QLineEdit *>("eReceive")->text().isEmpty());
    // Stepping only shows; it changes nothing.
    QVERIFY(!All().Modified);
}

// The step column is an index into cbStep: 0 is 25 kHz, 1 is 12.5, 2 is 6.25 and 3 is 5.
// expectedRx covers the first channels only, while lastTx is channel 16, fifteen steps from the
// start: 455 + 15 x 0.0125 = 455.18750.
void TestChannelDialogs::batchFill_data()
{
    QTest::addColumn<QString>("rx");
    QTest::addColumn<QString>("tx");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("expectedRx");
    QTest::addColumn<QString>("lastTx");

    QTest::newRow("12.5 up") << "450"
                             << "455" << 1 << false << QStringList{"450.00000", "450.01250"}
                             << "455.18750";
    QTest::newRow("25 down") << "450"
                             << "450" << 0 << true
                             << QStringList{"450.00000", "449.97500", "449.95000"} << "449.62500";
    QTest::newRow("6.25 up") << "446.00625"
                             << "446.00625" << 2 << false
                             << QStringList{"446.00625", "446.01250", "446.01875", "446.02500"}
                             << "446.10000";
    // Four steps of 0.025 reach 650, and every later channel stays there.
    QTest::newRow("clamped at the top")
        << "649.9"
        << "649.9" << 0 << false
        << QStringList{"649.90000", "649.92500", "649.95000", "649.97500", "650.00000", "650.00000"}
        << "650.00000";
    QTest::newRow("zero start is limited, then stepped")
        << "0"
        << "0" << 0 << false << QStringList{"300.00000", "300.02500", "300.05000"} << "300.37500";
    // Results fall on multiples of 6.25 kHz, rounded down, but the steps add up unrounded:
    // 446.01125 is written as 446.00625, and the next, 446.01625, as 446.01250. Stepping from the
    // rounded value would stay at 446.00625 for ever.
    QTest::newRow("5 kHz from a 6.25 value")
        << "446.00625"
        << "446.00625" << 3 << false
        << QStringList{"446.00625", "446.00625", "446.01250", "446.01875", "446.02500", "446.03125"}
        << "446.08125";
    // When all channels are filled, 700 is brought down to 650 without a message. batchRangeChecks
    // shows the same entry being refused for a chosen range.
    QTest::newRow("above the model, all channels")
        << "700"
        << "700" << 0 << true << QStringList{"650.00000", "649.97500", "649.95000"} << "649.62500";
}

void TestChannelDialogs::batchFill()
{
    QFETCH(QString, rx);
    QFETCH(QString, tx);
    QFETCH(int, step);
    QFETCH(bool, descending);
    QFETCH(QStringList, expectedRx);
    QFETCH(QString, lastTx);

    BatchEditDialog dialog(&Channels());
    dialog.setChannelLimit(16);
    dialog.show();
    enter(dialog.findChild<QLineEdit *>("eReceive"), rx);
    enter(dialog.findChild<QLineEdit *>("eSend"), tx);
    dialog.findChild<QComboBox *>("cbStep")->setCurrentIndex(step);
    if (descending)
        dialog.findChild<QRadioButton *>("rdesc")->setChecked(true);
    // Short tone entries are completed to one decimal, so 67 is stored as 67.0.
    enterTone(dialog.findChild<QComboBox *>("cbQT"), "67");
    enterTone(dialog.findChild<QComboBox *>("cbDQT"), "d754i");
    dialog.findChild<QCheckBox *>("chfm")->click();
    dialog.findChild<QComboBox *>("cbfsgl")->setCurrentIndex(0);
    dialog.findChild<QPushButton *>("btnOk")->click();

    QVERIFY(m_messages->shown().isEmpty());
    for (int i = 0; i < expectedRx.size(); ++i)
        QCOMPARE(Channels().fore(CT::rowOfChannel(i + 1), CT::ColRx), expectedRx[i]);
    QCOMPARE(Channels().fore(17, CT::ColTx), lastTx);
    for (int r = 2; r < 18; ++r) {
        QVERIFY(Channels().hasUsedMarker(r));
        QCOMPARE(Channels().fore(r, CT::ColDecode), QStringLiteral("67.0"));
        QCOMPARE(Channels().fore(r, CT::ColEncode), QStringLiteral("D754i"));
        QCOMPARE(Channels().back(r, CT::ColPower), QStringLiteral("0"));
        QCOMPARE(Channels().fore(r, CT::ColBusyLockout), QStringLiteral("Yes"));
        QCOMPARE(Channels().back(r, CT::ColScanAdd), QStringLiteral("1"));
    }
    QVERIFY(All().Modified);
    // The dialog stays open after OK.
    QVERIFY(dialog.isVisible());
}

// Both refusals, a reversed range and a frequency out of range, must leave every channel unused
// and the data unmodified.
void TestChannelDialogs::batchRangeChecks()
{
    BatchEditDialog dialog(&Channels());
    dialog.setChannelLimit(16);
    dialog.show();
    dialog.findChild<QRadioButton *>("rOne")->setChecked(true);
    QVERIFY(dialog.findChild<QWidget *>("pPd")->isEnabled());
    dialog.findChild<QSpinBox *>("seFrom")->setValue(5);
    dialog.findChild<QSpinBox *>("seTo")->setValue(3);
    enter(dialog.findChild<QLineEdit *>("eReceive"), "460");
    enter(dialog.findChild<QLineEdit *>("eSend"), "460");
    dialog.findChild<QPushButton *>("btnOk")->click();
    QCOMPARE(m_messages->texts(), QStringList{Lang().FChBigT});
    QCOMPARE(m_messages->shown().first().caption, Lang().Confirmation);

    m_messages->clear();
    dialog.findChild<QSpinBox *>("seTo")->setValue(8);
    enter(dialog.findChild<QLineEdit *>("eReceive"), "700");
    dialog.findChild<QPushButton *>("btnOk")->click();
    // The whole list is compared, so typing 700 and pressing OK may bring only one message between
    // them.
    QCOMPARE(m_messages->texts(), QStringList{Lang().ErrRange});
    QCOMPARE(m_messages->shown().first().caption, Lang().Caution);
    for (int r = 2; r < 18; ++r)
        QVERIFY(!Channels().isUsed(r));
    QVERIFY(!All().Modified);
}

void TestChannelDialogs::batchRangeOnly()
{
    BatchEditDialog dialog(&Channels());
    dialog.setChannelLimit(16);
    dialog.show();
    dialog.findChild<QRadioButton *>("rOne")->setChecked(true);
    dialog.findChild<QSpinBox *>("seFrom")->setValue(3);
    // Equal ends are a valid range of one channel. Channel 3 is row 4, and rows 3 and 5 are
    // checked as its untouched neighbours.
    dialog.findChild<QSpinBox *>("seTo")->setValue(3);
    enter(dialog.findChild<QLineEdit *>("eReceive"), "460");
    enter(dialog.findChild<QLineEdit *>("eSend"), "465");
    dialog.findChild<QPushButton *>("btnOk")->click();
    QCOMPARE(Channels().fore(4, CT::ColRx), QStringLiteral("460.00000"));
    QCOMPARE(Channels().fore(4, CT::ColTx), QStringLiteral("465.00000"));
    QVERIFY(!Channels().isUsed(3));
    QVERIFY(!Channels().isUsed(5));
    // TX cells of every row are editable after a fill.
    QVERIFY(!Channels().isReadOnly(10, CT::ColTx));
}

void TestChannelDialogs::splitEntry()
{
    QString a, b, c;
    TonePickerDialog::SplitEntry("0D-100.0-1Z", &a, &b, &c);
    QCOMPARE(QStringList({a, b, c}), QStringList({"0D", "100.0", "1Z"}));
    // With two parts, the last one fills the third output as well.
    TonePickerDialog::SplitEntry("47-D351", &a, &b, &c);
    QCOMPARE(QStringList({a, b, c}), QStringList({"47", "D351", "D351"}));
    // The outputs still hold the parts of the previous call, so this also proves that an empty
    // entry clears them.
    TonePickerDialog::SplitEntry("", &a, &b, &c);
    QVERIFY(a.isEmpty() && b.isEmpty() && c.isEmpty());
}

void TestChannelDialogs::pickerChoices()
{
    // Clicking the radio button must bring up the grid with the given tag: 0 for CTCSS, 1 for
    // DCS-N, 2 for DCS-I. The double click is emitted as a signal with the cell made current
    // first, so no mouse position is needed. Rows and columns count from 0.
    auto choose = [](TonePickerDialog &picker, const char *radio, int tag, int row, int column) {
        picker.findChild<QRadioButton *>(radio)->click();
        QTableWidget *grid = picker.grid(tag);
        QVERIFY(grid->isVisible());
        grid->setCurrentCell(row, column);
        emit grid->cellDoubleClicked(row, column);
    };
    {
        TonePickerDialog picker;
        picker.show();
        QCOMPARE(picker.findChild<QGroupBox *>("gbList")->title(), QStringLiteral("CTCSS"));
        // Index and code columns cannot be chosen.
        choose(picker, "rCTCSS", 0, 3, 3);
        choose(picker, "rCTCSS", 0, 3, 5);
        QVERIFY(picker.isVisible());
        choose(picker, "rCTCSS", 0, 3, 4); // group 2, row 4: tone 0D
        QCOMPARE(picker.result(), QStringLiteral("100.0"));
        QVERIFY(!picker.isVisible());
    }
    {
        TonePickerDialog picker;
        picker.show();
        // A CTCSS group takes three columns with the tone in the middle, so group 5 has its tone
        // at 4 x 3 + 1 = 13.
        choose(picker, "rCTCSS", 0, 5, 13); // group 5, row 6: 2A
        QCOMPARE(picker.result(), QStringLiteral("254.1"));
    }
    {
        TonePickerDialog picker;
        picker.show();
        // A DCS group takes two columns with the selectable one second, so group 8 is at 7 x 2 + 1
        // = 15.
        choose(picker, "rDCSI", 2, 7, 15); // group 8, row 8: code 85
        QCOMPARE(picker.findChild<QGroupBox *>("gbList")->title(), QStringLiteral("DCS-I"));
        QCOMPARE(picker.result(), QStringLiteral("D754I"));
    }
    {
        TonePickerDialog picker;
        picker.show();
        choose(picker, "rDCSN", 1, 8, 11); // group 6, row 9: code 64
        QCOMPARE(picker.result(), QStringLiteral("D525N"));
        // Selectable cells are white and the index column beside them is coloured.
        QCOMPARE(picker.grid(1)->item(8, 11)->background().color(), QColor(Qt::white));
        QCOMPARE(picker.grid(1)->item(8, 10)->background().color(), QColor(47, 231, 220));
    }
    {
        // An empty slot of a selectable column closes with nothing chosen.
        TonePickerDialog picker;
        picker.show();
        choose(picker, "rCTCSS", 0, 8, 13);
        QVERIFY(!picker.isVisible());
        QCOMPARE(picker.result(), QString());
    }
}

// Supplies main() with an application object and runs the private slots. The moc include after it
// is needed because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestChannelDialogs)
#include "tst_channeldialogs.moc"
