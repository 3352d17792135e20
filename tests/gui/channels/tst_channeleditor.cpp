/*
 * Checks the channel window from the typed key to the stored channel: what a frequency entry
 * creates, changes or deletes, which cells open an editor, how the keys move, and what the grid
 * shows in another language. Most tests type through the window and compare the grid's text with
 * the document's value, because the two may differ while an edit is open. viewModel() does without
 * the window and works on a table model and a document of its own.
 */
#include "gui/channels/ChannelEditorCase.h"

#include "core/files/IniFile.h"
#include "core/values/ChannelChoice.h"
#include "gui/channels/ChannelTableModel.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

class TestChannelEditor : public ChannelEditorCase
{
    Q_OBJECT

private slots:
    // QtTest calls init() and cleanup() around each test function and around each data row too, so
    // every row of frequencyEntry() starts with an empty channel 3 and an empty message recorder.
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void newChannelFromRx();
    void frequencyEntry_data();
    void frequencyEntry();
    void deletingRxDeletesChannel();
    void clearingRxShowsTheChannelGoing();
    void deletingTxKeepsTheRest();
    void emptyRowOffersNoEditors();
    void keysMoveEditAndSelection();
    void pendingEditIsCommitted();
    void loadedRowKeepsItsValues();
    void viewModel();
    void otherLanguageShownFromTheSameValues();
};

// An RX frequency typed into an unused row creates the whole channel: TX takes the same frequency
// and the other columns take the defaults.
void TestChannelEditor::newChannelFromRx()
{
    typeFrequency(1, Field::Rx, "460.0125");
    QVERIFY(m_messages->shown().isEmpty());
    // Indexed by the distance from Field::Rx, so the texts must stay in the order of the Field
    // values; a field added between Rx and BusyLockout needs its text here.
    const QStringList texts{"460.01250", "460.01250", "None", "None", "High",
                            "Wide",      "No",        "No",   "No"};
    for (int f = int(Field::Rx); f <= int(Field::BusyLockout); ++f)
        QCOMPARE(shown(1, Field(f)), texts[f - int(Field::Rx)]);
    QCOMPARE(channel(1), Channel::withDefaults(frequencyOf("460.01250")));
    QVERIFY(m_window->tableModel()->flags(cell(1, Field::Tx)) & Qt::ItemIsEditable);
    QVERIFY(m_document->isModified());
}

// The warning column holds a key that frequencyEntry() turns into a message; an empty one means
// that no message may appear.
void TestChannelEditor::frequencyEntry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("warning");
    // Too high a value is pulled to the upper limit, 700 to 470.00000, and the next row pulls 250
    // up to 450.00000.
    QTest::newRow("above the model") << "700"
                                     << "470.00000"
                                     << "ErrRange";
    QTest::newRow("below the model") << "250"
                                     << "450.00000"
                                     << "ErrRange";
    // A warning does not always mean a changed value: 440 is stored as typed.
    QTest::newRow("outside the band") << "440"
                                      << "440.00000"
                                      << "OutRange";
    // Text that is no number still stores a frequency, 470.00000, and brings the out-of-range
    // message, not the one for a frequency error.
    QTest::newRow("not a number") << "1.2.3"
                                  << "470.00000"
                                  << "OutRange";
    // 3.1 kHz above 460 MHz goes back to 460.00000 without a message.
    QTest::newRow("snapped down") << "460.0031"
                                  << "460.00000"
                                  << "";
    // The letters never count: "46a0.5x" is left as 460.5.
    QTest::newRow("letters dropped") << "46a0.5x"
                                     << "460.50000"
                                     << "";
}

void TestChannelEditor::frequencyEntry()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(QString, warning);
    typeFrequency(3, Field::Rx, typed);
    QCOMPARE(frequencyText(channel(3).rx()), expected);
    // The channel was unused, so TX follows whatever RX became after the correction, not the text
    // typed.
    QCOMPARE(frequencyText(channel(3).tx()), expected);
    if (warning.isEmpty()) {
        QVERIFY(m_messages->shown().isEmpty());
    } else {
        QCOMPARE(m_messages->shown().size(), 1);
        QCOMPARE(m_messages->shown().first().caption, message(Message::Caution));
        QCOMPARE(m_messages->shown().first().text,
                 message(warning == "ErrRange" ? Message::FrequencyError
                                               : Message::FrequencyOutOfRange));
    }

    // The TX cell is checked the same way, on its own.
    m_messages->clear();
    // The recorder was emptied just before, so exactly one message must come from this entry, even
    // in the rows where RX has already warned.
    typeFrequency(3, Field::Tx, "700");
    QCOMPARE(channel(3).tx().toString(), QStringLiteral("470.00000"));
    QCOMPARE(m_messages->texts(), QStringList{message(Message::FrequencyError)});
}

void TestChannelEditor::deletingRxDeletesChannel()
{
    // The first entry creates the channel, the second one clears it.
    typeFrequency(2, Field::Rx, "460");
    typeFrequency(2, Field::Rx, "");
    // The loop starts at Rx because the number column keeps its text in an unused row.
    for (int f = int(Field::Rx); f <= int(Field::BusyLockout); ++f)
        QVERIFY(shown(2, Field(f)).isEmpty());
    QCOMPARE(channel(2), Channel());
    QVERIFY(!(m_window->tableModel()->flags(cell(2, Field::Tx)) & Qt::ItemIsEditable));
}

// While the RX text is cleared the row already shows that the channel goes;
// typing again, or Esc, brings it back, and nothing is stored meanwhile.
void TestChannelEditor::clearingRxShowsTheChannelGoing()
{
    typeFrequency(3, Field::Rx, "460");
    // The power text stands for the rest of the row: it is kept here to compare with after the row
    // has been blanked and brought back.
    const QString power = shown(3, Field::Power);
    QVERIFY(!power.isEmpty());
    click(3, Field::Rx);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    // Return has not been pressed: only the display changes here, and the document still holds the
    // channel, as isUsed() shows below.
    QVERIFY(shown(3, Field::Power).isEmpty());
    QVERIFY(shown(3, Field::Tx).isEmpty());
    QCOMPARE(shown(3, Field::Number), QStringLiteral("3"));
    QVERIFY(channel(3).isUsed());
    // One digit is enough to bring the row back, though "4" is not yet a frequency the channel
    // could take.
    QTest::keyClick(editor, Qt::Key_4);
    QCOMPARE(shown(3, Field::Power), power);
    // Esc must be pressed on an emptied text, the one state in which a commit by mistake would
    // delete the channel.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QVERIFY(shown(3, Field::Power).isEmpty());
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCOMPARE(shown(3, Field::Power), power);
    QVERIFY(channel(3).isUsed());
}

void TestChannelEditor::deletingTxKeepsTheRest()
{
    typeFrequency(2, Field::Rx, "460");
    Channel c = channel(2);
    // A tone other than the default shows that clearing TX leaves the encode tone in the channel,
    // even though its cell can no longer be edited.
    c.setEncodeTone(toneOf("D023N"));
    setChannel(2, c);
    typeFrequency(2, Field::Tx, "");
    QCOMPARE(channel(2).tx(), Frequency());
    QCOMPARE(channel(2).encodeTone().toString(), QStringLiteral("D023N"));
    QCOMPARE(channel(2).rx().toString(), QStringLiteral("460.00000"));

    // Without TX there is no encode editor.
    click(2, Field::EncodeTone);
    QVERIFY(m_window->visibleEditor() == nullptr);
    // The decode tone still has its editor; the object name tells it from the encode editor,
    // cbDQT.
    click(2, Field::DecodeTone);
    QVERIFY(m_window->visibleEditor());
    QCOMPARE(m_window->visibleEditor()->objectName(), QStringLiteral("cbQT"));
}

void TestChannelEditor::emptyRowOffersNoEditors()
{
    // A frequency is edited in a focused line edit, the other fields in the combo box
    // visibleEditor() returns, so the two need different checks.
    click(5, Field::Tx);
    QVERIFY(!qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    for (int f = int(Field::DecodeTone); f <= int(Field::BusyLockout); ++f) {
        click(5, Field(f));
        QVERIFY(m_window->visibleEditor() == nullptr);
    }
    QVERIFY(!m_document->isModified());
}

// Tab moves the edit to the next cell; a key moves the selection with the
// current cell, not to the cell last clicked.
void TestChannelEditor::keysMoveEditAndSelection()
{
    // Both rows must be in use: the Down key below ends in row 2, where an unused channel would
    // open no editor.
    typeFrequency(1, Field::Rx, "460");
    typeFrequency(2, Field::Rx, "461");
    click(1, Field::DecodeTone);
    QTest::keyClicks(m_window->visibleEditor()->lineEdit(), "67");
    QTest::keyClick(m_window->visibleEditor(), Qt::Key_Tab);
    QCOMPARE(channel(1).decodeTone().toString(), QStringLiteral("67.0"));
    QCOMPARE(m_window->grid()->currentIndex(), cell(1, Field::EncodeTone));
    QCOMPARE(m_window->visibleEditor()->objectName(), QStringLiteral("cbDQT"));
    // Return closes the editor and hands the focus back to the grid, which has to receive the Down
    // key itself.
    QTest::keyClick(m_window->visibleEditor(), Qt::Key_Return);
    QVERIFY(m_window->grid()->hasFocus());
    QTest::keyClick(m_window->grid(), Qt::Key_Down);
    // Comparing the whole list also proves that the cell left behind is no longer selected.
    QCOMPARE(m_window->grid()->selectionModel()->selectedIndexes(),
             QModelIndexList{cell(2, Field::EncodeTone)});
    QVERIFY(m_window->visibleEditor());
}

void TestChannelEditor::pendingEditIsCommitted()
{
    click(6, Field::Rx);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, "461");
    // Typing alone stores nothing; closeEditors() has to commit the text still in the open editor.
    QVERIFY(channel(6).rx().isNull());
    m_window->closeEditors();
    QCOMPARE(channel(6).rx().toString(), QStringLiteral("461.00000"));

    // Pasting obeys the frequency filter too.
    click(6, Field::Tx);
    editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    // Only the digits 4, 6, 2 and 5 get through. The comma is dropped, not read as a decimal
    // point, so the result is 4625 and not 462.5.
    QGuiApplication::clipboard()->setText("4 6 2 , 5 MHz");
    editor->selectAll();
    editor->paste();
    QCOMPARE(editor->text(), QStringLiteral("4625"));
}

void TestChannelEditor::loadedRowKeepsItsValues()
{
    Channel loaded;
    loaded.setRx(frequencyOf("462.56250"));
    // TX lies 5 MHz above RX, and power and scan add are at position 0 where a new channel has 1,
    // so falling back to the defaults or copying RX to TX would show.
    loaded.setTx(frequencyOf("467.56250"));
    loaded.setDecodeTone(toneOf("D023N"));
    ChannelChoice::setPosition(&loaded, Field::Power, 0);
    ChannelChoice::setPosition(&loaded, Field::ScanAdd, 0);
    setChannel(1, loaded);
    typeFrequency(1, Field::Rx, "463");
    // Only RX differs from the loaded channel, so the comparison covers each other value at once.
    Channel expected = loaded;
    expected.setRx(frequencyOf("463.00000"));
    QCOMPARE(channel(1), expected);
    QCOMPARE(shown(1, Field::Power), QStringLiteral("Low"));
}

void TestChannelEditor::viewModel()
{
    Document document;
    ChannelTableModel model(&document);
    // Checks the model's consistency at every change from here on and reports a breach as a test
    // failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 16);
    QCOMPARE(model.columnCount(), 10);
    ChannelTableModel::Texts texts;
    texts.titles = QStringList{"Channel No.", "RX Frequency"};
    model.setTexts(texts);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("RX Frequency"));
    QCOMPARE(model.data(model.index(4, 0)).toString(), QStringLiteral("5"));

    // Both spies start before the refused write to TX, so the single entry counted below also
    // proves that the refusal emitted nothing.
    QSignalSpy entered(&model, &ChannelTableModel::frequencyEntered);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    QVERIFY(!(model.flags(model.index(0, 2)) & Qt::ItemIsEditable));
    QVERIFY(!model.setData(model.index(0, 2), "1.0"));
    QVERIFY(model.setData(model.index(0, 1), "446.00625"));
    QCOMPARE(entered.size(), 1);
    // The test stores the channel itself; the model must then show it, announce the change and
    // open TX for editing.
    document.setChannel(1, Channel::withDefaults(frequencyOf("446.00625")));
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("446.00625"));
    QVERIFY(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    QVERIFY(!changed.isEmpty());
    // Replacing all data empties the cells but keeps the 16 rows.
    document.setData(RadioData());
    QCOMPARE(model.rowCount(), 16);
    QVERIFY(model.data(model.index(0, 1)).toString().isEmpty());
}

void TestChannelEditor::otherLanguageShownFromTheSameValues()
{
    Channel c = Channel::withDefaults(frequencyOf("446.00625"));
    c.setEncodeTone(toneOf("67.0"));
    setChannel(2, c);
    IniFile chinese;
    // The number after each name picks the list entry or column: cbfsgl.1 is the text for power
    // position 1, BColText.1 the title of column 1.
    chinese.parse(QString::fromUtf8("[fChInfo]\ncbQT.0=无\ncbfsgl.0=低\ncbfsgl.1=高\n"
                                    "cbHave.0=是\ncbHave.1=否\nBColText.1=接收频率\n")
                      .toUtf8());
    m_fixture->writeFile("Chinese.Ini", chinese.toBytes());
    m_fixture->config()->setLanguage(0, "Chinese");
    // The window is already open, so it has to be told to fetch its texts again.
    m_window->relocalize();
    QCOMPARE(shown(2, Field::DecodeTone), QString::fromUtf8("无"));
    // A tone's number is no catalogue text and reads the same in each language.
    QCOMPARE(shown(2, Field::EncodeTone), QStringLiteral("67.0"));
    QCOMPARE(shown(2, Field::Power), QString::fromUtf8("高"));
    QCOMPARE(shown(2, Field::ScanAdd), QString::fromUtf8("否"));
    QCOMPARE(m_window->tableModel()->headerData(1, Qt::Horizontal).toString(),
             QString::fromUtf8("接收频率"));
    // The values stay as they were.
    QCOMPARE(channel(2), c);
    // An unused row stays blank and does not pick up the translated defaults.
    QVERIFY(shown(3, Field::Power).isEmpty());
}

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included below it.
QTEST_MAIN(TestChannelEditor)
#include "tst_channeleditor.moc"
