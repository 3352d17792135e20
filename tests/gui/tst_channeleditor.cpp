/*
 * Drives a ChannelEditor window with simulated mouse and keyboard input, then checks what reached
 * the shared channel table. Input goes through click() and typeFrequency(); results are read back
 * from Channels(), All().Modified and the message recorder. Frequency cells are typed in a line
 * edit and stored when the edit ends, while tone and list cells use a combo box, found through
 * visibleEditor(), that writes to the table while still open. The steps inside a test depend on
 * their order, because a channel without an RX frequency offers no other editor.
 */
#include "support/TestSupport.h"

#include "core/Program.h"
#include "core/SharedState.h"
#include "gui/ChannelGridView.h"
#include "gui/ChannelEditor.h"
#include "gui/MessageBox.h"
#include "core/MessageCatalog.h"
#include "core/ChannelTable.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using CT = ChannelTable;

// QtTest runs the private slots in the order declared here, with init() before and cleanup() after
// each run. A slot ending in _data is not a test: it supplies the rows for the slot of the same
// name, which then runs once per row.
class TestChannelEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newChannelFromRx();
    void frequencyEntry_data();
    void frequencyEntry();
    void deletingRxDeletesChannel();
    void deletingTxKeepsTheRest();
    void emptyRowOffersNoEditors();
    void toneEditor_data();
    void toneEditor();
    void listEditorsWriteIndexAndText();
    void enterHidesEditor();
    void pickerFillsToneCell();
    void pendingEditIsCommitted();
    void loadedRowKeepsItsValues();

private:
    // Three row numberings meet in these tests. Channel 3 is model row 2 in the view, because the
    // model counts from 0, and table row 4 in Channels(), whose channel rows start at 2. Columns
    // differ too: CT constants count from 1, model columns from 0.
    QModelIndex cell(int channel, int column) const
    {
        return m_window->grid()->model()->index(channel - 1, column - 1);
    }
    void click(int channel, int column);
    void typeFrequency(int channel, int column, const QString &text);

    // Declared in the order init() creates them, so plain destruction also removes the window
    // first and the fixture last.
    std::unique_ptr<ProgramFixture> m_fixture;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<ChannelEditor> m_window;
};

// The flag is cleared last, so that a later Modified value of true can only come from the test
// itself and not from resetting the table or building the window.
void TestChannelEditor::init()
{
    m_fixture = std::make_unique<ProgramFixture>();
    m_messages = std::make_unique<MessageRecorder>();
    Channels().ResetRows(0);
    m_window = std::make_unique<ChannelEditor>(&Channels());
    m_window->resize(870, 521);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    All().Modified = false;
}

// Takes things down in the reverse order of init(): the window must not outlive the recorder and
// the fixture it was opened under.
void TestChannelEditor::cleanup()
{
    m_window.reset();
    m_messages.reset();
    m_fixture.reset();
}

void TestChannelEditor::click(int channel, int column)
{
    ChannelGridView *grid = m_window->grid();
    // visualRect() answers in viewport coordinates, so the click has to go to the viewport and not
    // to the grid widget itself.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(cell(channel, column)).center());
}

// Replaces the whole content of a frequency cell. The editor is whatever line edit holds the focus
// after the click, so a cell that refuses editing is reported here. An empty text sends no keys
// after the Backspace and so ends as a deleted value.
void TestChannelEditor::typeFrequency(int channel, int column, const QString &text)
{
    click(channel, column);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY2(editor, "no text editor opened");
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits an edit ended with Enter from the event loop.
    QCoreApplication::processEvents();
}

void TestChannelEditor::newChannelFromRx()
{
    typeFrequency(1, CT::ColRx, "460.0125");
    QVERIFY(m_messages->shown().isEmpty());
    // One entry per column from ColRx to ColBusyLockout, nine in all, so c - ColRx is the index.
    // The first two match because a new channel takes its TX frequency from RX; the others are the
    // defaults of a new channel.
    const QStringList fore{"460.01250", "460.01250", "None", "None", "High",
                           "Wide",      "No",        "No",   "No"};
    for (int c = CT::ColRx; c <= CT::ColBusyLockout; ++c)
        QCOMPARE(Channels().fore(2, c), fore[c - CT::ColRx]);
    QVERIFY(Channels().hasUsedMarker(2));
    QVERIFY(!Channels().isReadOnly(2, CT::ColTx));
    QVERIFY(All().Modified);
}

// Two limits are told apart. Beyond the outer one the value is moved to the nearest band end with
// ErrRange: 700 becomes 470 and 250 becomes 450. Outside only the selected band, 440 is kept as
// typed and merely draws OutRange. An empty message column means that no box may appear.
void TestChannelEditor::frequencyEntry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");
    QTest::newRow("above the model") << "700"
                                     << "470.00000"
                                     << "ErrRange";
    QTest::newRow("below the model") << "250"
                                     << "450.00000"
                                     << "ErrRange";
    QTest::newRow("outside the band") << "440"
                                      << "440.00000"
                                      << "OutRange";
    // Text with two points passes the key filter but is no number. The cell then gets the upper
    // band end, yet the message is OutRange and not ErrRange.
    QTest::newRow("not a number") << "1.2.3"
                                  << "470.00000"
                                  << "OutRange";
    QTest::newRow("snapped down") << "460.0031"
                                  << "460.00000"
                                  << "";
    QTest::newRow("letters dropped") << "46a0.5x"
                                     << "460.50000"
                                     << "";
}

// Channel 3 starts empty, so the corrected RX value must also arrive in TX. A test row names its
// message by a plain word, which is turned into the text of the loaded language only here.
void TestChannelEditor::frequencyEntry()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    typeFrequency(3, CT::ColRx, typed);
    QCOMPARE(Channels().fore(4, CT::ColRx), shown);
    QCOMPARE(Channels().fore(4, CT::ColTx), shown);
    if (message.isEmpty()) {
        QVERIFY(m_messages->shown().isEmpty());
    } else {
        QCOMPARE(m_messages->shown().size(), 1);
        QCOMPARE(m_messages->shown().first().caption, Lang().Caution);
        QCOMPARE(m_messages->shown().first().text,
                 message == "ErrRange" ? Lang().ErrRange : Lang().OutRange);
    }

    // The TX cell is checked the same way, on its own.
    m_messages->clear();
    // TX can be edited now because the RX entry above created the channel. With the recorder
    // emptied beforehand, exactly one ErrRange must appear, whatever the RX entry reported.
    typeFrequency(3, CT::ColTx, "700");
    QCOMPARE(Channels().fore(4, CT::ColTx), QStringLiteral("470.00000"));
    QCOMPARE(m_messages->texts(), QStringList{Lang().ErrRange});
}

// Clearing RX undoes what creating a channel did: all nine cells are emptied, the used marker goes
// and TX is read-only again.
void TestChannelEditor::deletingRxDeletesChannel()
{
    typeFrequency(2, CT::ColRx, "460");
    typeFrequency(2, CT::ColRx, "");
    for (int c = CT::ColRx; c <= CT::ColBusyLockout; ++c)
        QVERIFY(Channels().fore(3, c).isEmpty());
    QVERIFY(!Channels().hasUsedMarker(3));
    QVERIFY(Channels().isReadOnly(3, CT::ColTx));
}

void TestChannelEditor::deletingTxKeepsTheRest()
{
    typeFrequency(2, CT::ColRx, "460");
    // A tone other than the default None, so that a row refilled with defaults could not pass for
    // one that was kept.
    Channels().setForeDirect(3, CT::ColEncode, "D023N");
    typeFrequency(2, CT::ColTx, "");
    QCOMPARE(Channels().fore(3, CT::ColTx), QString());
    QCOMPARE(Channels().fore(3, CT::ColEncode), QStringLiteral("D023N"));
    QCOMPARE(Channels().fore(3, CT::ColRx), QStringLiteral("460.00000"));

    // Without TX there is no encode editor.
    click(2, CT::ColEncode);
    QVERIFY(m_window->visibleEditor() == nullptr);
    click(2, CT::ColDecode);
    QVERIFY(m_window->visibleEditor());
    QCOMPARE(m_window->visibleEditor()->objectName(), QStringLiteral("cbQT"));
}

// Channel 5 never gets an RX frequency. Clicking its cells must neither open an editor nor mark
// the document as changed.
void TestChannelEditor::emptyRowOffersNoEditors()
{
    click(5, CT::ColTx);
    QVERIFY(!qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    for (int c = CT::ColDecode; c <= CT::ColBusyLockout; ++c) {
        click(5, c);
        QVERIFY(m_window->visibleEditor() == nullptr);
    }
    QVERIFY(!All().Modified);
}

// Only the leading d is raised to a capital; a small n or i at the end would stay as typed, as
// "D023n" shows for n. A code whose digits are not octal, such as 093, is replaced as a whole by
// D777N, and clearing the text stores None.
void TestChannelEditor::toneEditor_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("lower-case d read as D") << "d023n"
                                            << "D023n";
    QTest::newRow("lower-case d, not octal") << "d093n"
                                             << "D777N";
    QTest::newRow("lower-case polarity kept") << "D023n"
                                              << "D023n";
    QTest::newRow("CTCSS number") << "67"
                                  << "67.0";
    QTest::newRow("other letters dropped") << "D0X2Y3N"
                                           << "D023N";
    QTest::newRow("cleared") << ""
                             << "None";
}

void TestChannelEditor::toneEditor()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    typeFrequency(1, CT::ColRx, "460");
    // Written straight into the table, past the editor, to show that the combo box opens with the
    // value of the cell and not with its own last text.
    Channels().setForeDirect(2, CT::ColDecode, "100.0");
    click(1, CT::ColDecode);
    QComboBox *editor = m_window->visibleEditor();
    QVERIFY(editor);
    QCOMPARE(editor->currentText(), QStringLiteral("100.0"));
    // Creating the channel has already set the flag, so it is cleared again to show that the tone
    // edit sets it too.
    All().Modified = false;
    editor->lineEdit()->selectAll();
    QTest::keyClick(editor->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(editor->lineEdit(), typed);
    // No Enter is sent and the editor is still open: the tone is stored while the text changes.
    QCOMPARE(Channels().fore(2, CT::ColDecode), stored);
    QVERIFY(All().Modified);
}

// A list cell keeps two values: fore() holds the text shown and back() the index of the entry. For
// power, entry 0 is Low and entry 1 is High, which is the default.
void TestChannelEditor::listEditorsWriteIndexAndText()
{
    typeFrequency(1, CT::ColRx, "460");
    click(1, CT::ColPower);
    QComboBox *power = m_window->visibleEditor();
    QCOMPARE(power->objectName(), QStringLiteral("cbfsgl"));
    QCOMPARE(power->currentIndex(), 1);
    power->setCurrentIndex(0);
    QCOMPARE(Channels().fore(2, CT::ColPower), QStringLiteral("Low"));
    QCOMPARE(Channels().back(2, CT::ColPower), QStringLiteral("0"));

    // The yes/no editor serves three columns, each written on its own.
    click(1, CT::ColBeatShift);
    QComboBox *yesNo = m_window->visibleEditor();
    QCOMPARE(yesNo->objectName(), QStringLiteral("cbHave"));
    // Yes is entry 0 and No is entry 1, so Up moves from the default No to Yes. The neighbouring
    // columns must keep index 1 although they share this combo box.
    QTest::keyClick(yesNo, Qt::Key_Up);
    QCOMPARE(Channels().fore(2, CT::ColBeatShift), QStringLiteral("Yes"));
    QCOMPARE(Channels().back(2, CT::ColBeatShift), QStringLiteral("0"));
    QCOMPARE(Channels().back(2, CT::ColScanAdd), QStringLiteral("1"));
    QCOMPARE(Channels().back(2, CT::ColBusyLockout), QStringLiteral("1"));
}

// The combo box is hidden, not deleted, which is why the pointer may still be read after Enter.
// Focus has to return to the grid so that keys work there again.
void TestChannelEditor::enterHidesEditor()
{
    typeFrequency(1, CT::ColRx, "460");
    click(1, CT::ColBandwidth);
    QComboBox *editor = m_window->visibleEditor();
    QVERIFY(editor && editor->hasFocus());
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!editor->isVisible());
    QVERIFY(m_window->grid()->hasFocus());
}

void TestChannelEditor::pickerFillsToneCell()
{
    typeFrequency(1, CT::ColRx, "460");
    click(1, CT::ColDecode);
    QComboBox *editor = m_window->visibleEditor();
    // Queued before the double click, because the modal picker runs its own event loop and
    // mouseDClick() returns only once it has closed. The timer fires inside that loop and answers
    // the picker.
    QTimer::singleShot(0, [] {
        QWidget *picker = QApplication::activeModalWidget();
        QVERIFY(picker);
        picker->findChild<QRadioButton *>("rDCSN")->click();
        auto *grid = picker->findChild<QTableWidget *>("gvDcsN");
        grid->setCurrentCell(0, 1);
        emit grid->cellDoubleClicked(0, 1);
    });
    QTest::mouseDClick(editor->lineEdit(), Qt::LeftButton);
    QCOMPARE(Channels().fore(2, CT::ColDecode), QStringLiteral("D023N"));
    QCOMPARE(editor->currentText(), QStringLiteral("D023N"));
}

// A frequency being typed is not in the table yet. CloseEditors() must end the edit and store it,
// in the usual form with five decimals, as if Enter had been pressed.
void TestChannelEditor::pendingEditIsCommitted()
{
    click(6, CT::ColRx);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, "461");
    QVERIFY(Channels().fore(7, CT::ColRx).isEmpty());
    m_window->CloseEditors();
    QCOMPARE(Channels().fore(7, CT::ColRx), QStringLiteral("461.00000"));

    // Pasting obeys the frequency filter too.
    click(6, CT::ColTx);
    editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    // The comma is dropped like the spaces and letters and is not read as a decimal point, so 4625
    // remains and not 462.5.
    QGuiApplication::clipboard()->setText("4 6 2 , 5 MHz");
    editor->selectAll();
    editor->paste();
    QCOMPARE(editor->text(), QStringLiteral("4625"));
}

// Defaults and the copy of RX into TX belong to an empty row only. In a row that already holds a
// channel, a new RX frequency changes nothing else.
void TestChannelEditor::loadedRowKeepsItsValues()
{
    MemoryCodec::Channel channel;
    channel.rx = 462.5625;
    channel.tx = 467.5625;
    channel.decode = "D023N";
    channel.power = 0;
    channel.scanAdd = 0;
    // FillRow() takes the table row, so this is channel 1, the one edited next.
    Channels().FillRow(2, channel);
    typeFrequency(1, CT::ColRx, "463");
    QCOMPARE(Channels().fore(2, CT::ColRx), QStringLiteral("463.00000"));
    QCOMPARE(Channels().fore(2, CT::ColTx), QStringLiteral("467.56250"));
    QCOMPARE(Channels().fore(2, CT::ColDecode), QStringLiteral("D023N"));
    QCOMPARE(Channels().fore(2, CT::ColPower), QStringLiteral("Low"));
    QCOMPARE(Channels().back(2, CT::ColScanAdd), QStringLiteral("0"));
}

// The Q_OBJECT class is declared in this .cpp file, so its moc output has to be included below,
// after the class.
QTEST_MAIN(TestChannelEditor)
#include "tst_channeleditor.moc"
