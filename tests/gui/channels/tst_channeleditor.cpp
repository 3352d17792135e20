/*
 * Works the channel table in a shown window with mouse clicks and keys, from opening a cell's
 * editor to the undo step the edit leaves behind. A click on a cell opens a text field for
 * frequencies or a combo box for tones and lists, and the editor writes through the
 * DocumentHistory into the Document that the grid displays. Frequencies are stored when the edit
 * ends, while the combo boxes store as they change, with one step for as long as an editor is
 * open. The tests compare channel(), the stored values, with shown(), the text of the cell. init()
 * and cleanup() rebuild the window and all it stands on around every test function and data row.
 */
#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include "core/files/IniFile.h"
#include "core/image/Document.h"
#include "core/values/ChannelChoice.h"
#include "gui/channels/ChannelEditor.h"
#include "gui/channels/ChannelGridView.h"
#include "gui/channels/ChannelTableModel.h"
#include "gui/main/DocumentHistory.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

using Field = Channel::Field;
using Message = MessageCatalog::Message;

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
    void clearingRxShowsTheChannelGoing();
    void deletingTxKeepsTheRest();
    void emptyRowOffersNoEditors();
    void toneEditor_data();
    void toneEditor();
    void toneStoredOnlyWhole();
    void refusedToneEditorOutlivesTheMessageBox();
    void listEditorsWriteIndexAndText();
    void oneStepPerEditor();
    void keysMoveEditAndSelection();
    void enterHidesEditor();
    void pickerFillsToneCell();
    void pendingEditIsCommitted();
    void loadedRowKeepsItsValues();
    void viewModel();
    void otherLanguageShownFromTheSameValues();

private:
    // Channels count from 1 and rows from 0, so channel 5 is row 4. The column is the enum value
    // itself, so the order of Channel::Field has to stay the order of the columns.
    QModelIndex cell(int channel, Field field) const
    {
        return m_window->grid()->model()->index(channel - 1, int(field));
    }
    // What the grid shows in a cell.
    QString shown(int channel, Field field) const { return cell(channel, field).data().toString(); }
    Channel channel(int number) const { return m_document->channel(number); }
    // Writes past the history, so it leaves no undo step, and clears the modified flag so that a
    // later check sees the editor's changes alone.
    void setChannel(int number, const Channel &c)
    {
        m_document->setChannel(number, c);
        m_document->setModified(false);
    }
    QString message(Message m) const { return m_fixture->config()->message(m); }
    void click(int channel, Field field);
    void typeFrequency(int channel, Field field, const QString &text);

    // The window uses the history and the configuration, and the history uses the document, so the
    // members are listed in the order they are built.
    std::unique_ptr<ProgramFixture> m_fixture;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<Document> m_document;
    std::unique_ptr<DocumentHistory> m_history;
    std::unique_ptr<ChannelEditor> m_window;
};

// Shows the window for real, because the tests click at cell positions and rely on keyboard focus.
// If the wait fails, QTest skips the test function.
void TestChannelEditor::init()
{
    m_fixture = std::make_unique<ProgramFixture>();
    m_messages = std::make_unique<MessageRecorder>();
    m_document = std::make_unique<Document>();
    m_history = std::make_unique<DocumentHistory>(m_document.get());
    m_window = std::make_unique<ChannelEditor>(m_history.get(), m_fixture->config());
    m_window->resize(870, 521);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// The window goes first, while the history, document and configuration it was given are still
// there.
void TestChannelEditor::cleanup()
{
    m_window.reset();
    m_history.reset();
    m_document.reset();
    m_messages.reset();
    m_fixture.reset();
}

// Sends the click to the viewport, since visualRect() gives viewport coordinates. The cell has to
// lie within the visible part of the grid.
void TestChannelEditor::click(int channel, Field field)
{
    ChannelGridView *grid = m_window->grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(cell(channel, field)).center());
}

// Opens a frequency cell, replaces its text and ends with Return, as a user would. An empty text
// clears the cell.
void TestChannelEditor::typeFrequency(int channel, Field field, const QString &text)
{
    click(channel, field);
    // The frequency editor belongs to the view and is reached through the focus. A failed check
    // here ends just this helper, so the calling test goes on and fails at its next comparison.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY2(editor, "no text editor opened");
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits an edit ended with Enter from the event loop.
    QCoreApplication::processEvents();
}

// An RX typed into an empty row makes a channel with defaults: TX takes the RX and the other
// columns get their first settings.
void TestChannelEditor::newChannelFromRx()
{
    typeFrequency(1, Field::Rx, "460.0125");
    QVERIFY(m_messages->shown().isEmpty());
    const QStringList texts{"460.01250", "460.01250", "None", "None", "High",
                            "Wide",      "No",        "No",   "No"};
    for (int f = int(Field::Rx); f <= int(Field::BusyLockout); ++f)
        QCOMPARE(shown(1, Field(f)), texts[f - int(Field::Rx)]);
    QCOMPARE(channel(1), Channel::withDefaults(frequencyOf("460.01250")));
    QVERIFY(m_window->tableModel()->flags(cell(1, Field::Tx)) & Qt::ItemIsEditable);
    QVERIFY(m_document->isModified());
}

// The warning column holds "ErrRange" for the model's range, "OutRange" for the band, or nothing
// when the entry passes without a message.
void TestChannelEditor::frequencyEntry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("warning");
    QTest::newRow("above the model") << "700"
                                     << "470.00000"
                                     << "ErrRange";
    // Below the model the lower band edge is taken, and above it the upper one, so a refused value
    // still ends as a channel inside the band.
    QTest::newRow("below the model") << "250"
                                     << "450.00000"
                                     << "ErrRange";
    // 440 MHz is within the model and merely outside the band, so it is stored as typed and warned
    // about.
    QTest::newRow("outside the band") << "440"
                                      << "440.00000"
                                      << "OutRange";
    // The cell differs from the channel dialog here: text with two points ends as 470.00000 with
    // the band warning, while the dialog keeps its old value.
    QTest::newRow("not a number") << "1.2.3"
                                  << "470.00000"
                                  << "OutRange";
    // Frequencies go down to a multiple of 6.25 kHz: 460.0031 lies between 460.00000 and
    // 460.00625.
    QTest::newRow("snapped down") << "460.0031"
                                  << "460.00000"
                                  << "";
    // The letters do not get into the field, so "46a0.5x" is read as 460.5.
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
    // Channel 3 starts empty, so TX takes the corrected RX and not the text that was typed.
    QCOMPARE(frequencyText(channel(3).rx()), expected);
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
    typeFrequency(3, Field::Tx, "700");
    QCOMPARE(channel(3).tx().toString(), QStringLiteral("470.00000"));
    QCOMPARE(m_messages->texts(), QStringList{message(Message::FrequencyError)});
}

// Emptying RX must leave a channel equal to a new one, with no tone or setting left over to
// surface when the row is used again.
void TestChannelEditor::deletingRxDeletesChannel()
{
    typeFrequency(2, Field::Rx, "460");
    typeFrequency(2, Field::Rx, "");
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
    const QString power = shown(3, Field::Power);
    QVERIFY(!power.isEmpty());
    // Opens the cell by hand and not with typeFrequency(), whose Return would end the edit before
    // the row could be looked at.
    click(3, Field::Rx);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QVERIFY(shown(3, Field::Power).isEmpty());
    QVERIFY(shown(3, Field::Tx).isEmpty());
    QCOMPARE(shown(3, Field::Number), QStringLiteral("3"));
    // The row looks empty by now, yet the document still holds the channel: the emptiness is
    // display alone until the edit ends.
    QVERIFY(channel(3).isUsed());
    QTest::keyClick(editor, Qt::Key_4);
    QCOMPARE(shown(3, Field::Power), power);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QVERIFY(shown(3, Field::Power).isEmpty());
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCOMPARE(shown(3, Field::Power), power);
    QVERIFY(channel(3).isUsed());
}

// Emptying TX, unlike RX, keeps the channel. Its encode tone stays stored although it cannot be
// edited without a TX.
void TestChannelEditor::deletingTxKeepsTheRest()
{
    typeFrequency(2, Field::Rx, "460");
    Channel c = channel(2);
    c.setEncodeTone(toneOf("D023N"));
    setChannel(2, c);
    typeFrequency(2, Field::Tx, "");
    QCOMPARE(channel(2).tx(), Frequency());
    QCOMPARE(channel(2).encodeTone().toString(), QStringLiteral("D023N"));
    QCOMPARE(channel(2).rx().toString(), QStringLiteral("460.00000"));

    // Without TX there is no encode editor.
    click(2, Field::EncodeTone);
    QVERIFY(m_window->visibleEditor() == nullptr);
    click(2, Field::DecodeTone);
    QVERIFY(m_window->visibleEditor());
    QCOMPARE(m_window->visibleEditor()->objectName(), QStringLiteral("cbQT"));
}

// In a row without a channel the RX cell is the one way in; the other cells open nothing and
// change nothing.
void TestChannelEditor::emptyRowOffersNoEditors()
{
    click(5, Field::Tx);
    QVERIFY(!qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    // These columns use combo boxes, which visibleEditor() reports. TX above opens a plain text
    // field, so it is checked through the focus.
    for (int f = int(Field::DecodeTone); f <= int(Field::BusyLockout); ++f) {
        click(5, Field(f));
        QVERIFY(m_window->visibleEditor() == nullptr);
    }
    QVERIFY(!m_document->isModified());
}

void TestChannelEditor::toneEditor_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // "refused": nothing stored, the editor stays
    QTest::newRow("D and three digits") << "D023"
                                        << "D023N";
    // The rows with a missing D, a missing N or lower-case letters all end in the one written
    // form, so the stored text does not depend on how the code was typed.
    QTest::newRow("lower-case d read as D") << "d023"
                                            << "D023N";
    QTest::newRow("three digits with a leading zero") << "023"
                                                      << "D023N";
    QTest::newRow("two digits and a polarity") << "23N"
                                               << "D023N";
    QTest::newRow("lower-case polarity in upper case") << "D023i"
                                                       << "D023I";
    QTest::newRow("CTCSS number") << "67"
                                  << "67.0";
    QTest::newRow("other letters dropped") << "D0X2Y3N"
                                           << "D023N";
    QTest::newRow("cleared") << ""
                             << "";
    QTest::newRow("one digit") << "8"
                               << "refused";
    // DCS codes are octal, so a 9 cannot be part of one.
    QTest::newRow("not octal") << "d093n"
                               << "refused";
    QTest::newRow("CTCSS too high") << "300"
                                    << "refused";
    QTest::newRow("CTCSS too low") << "29.9"
                                   << "refused";
    QTest::newRow("between tenths") << "67.05"
                                    << "refused";
}

// A typed tone is stored only as the one tone it names; anything else is
// refused in words, the editor stays with the text, and Esc gives back the
// cell's tone. Leaving the cell with it by a click refuses it too.
void TestChannelEditor::toneEditor()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    typeFrequency(1, Field::Rx, "460");
    Channel c = channel(1);
    // Starts from a tone that none of the rows types, so Esc at the end can be told from a value
    // stored on the way.
    c.setDecodeTone(toneOf("100.0"));
    setChannel(1, c);
    click(1, Field::DecodeTone);
    QComboBox *editor = m_window->visibleEditor();
    QVERIFY(editor);
    QCOMPARE(editor->currentText(), QStringLiteral("100.0"));
    editor->lineEdit()->selectAll();
    // This already stores none, since an empty field is a whole entry. For most refused rows it is
    // therefore none, and not 100.0, that stands in the channel afterwards.
    QTest::keyClick(editor->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(editor->lineEdit(), typed);
    QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
    if (stored != QLatin1String("refused")) {
        QCOMPARE(channel(1).decodeTone().toString(), stored);
        // No tone is an empty string in the channel but the word None in the grid.
        QCOMPARE(shown(1, Field::DecodeTone), stored.isEmpty() ? QStringLiteral("None") : stored);
        QVERIFY(m_messages->shown().isEmpty());
        return;
    }
    // Only whole tones met on the way were stored while typing: the emptied
    // cell's none, "67.0" on the way to "67.05"; never a tone made of the text.
    const QString onTheWay =
        typed.startsWith(QLatin1String("67.0")) ? QStringLiteral("67.0") : QString();
    QCOMPARE(channel(1).decodeTone().toString(), onTheWay);
    QCOMPARE(m_messages->texts(), QStringList{message(Message::ToneRefused).arg(typed)});
    QCOMPARE(m_window->visibleEditor(), editor);
    QCOMPARE(editor->currentText(), typed);
    // Tab is refused the same way.
    QTest::keyClick(editor->lineEdit(), Qt::Key_Tab);
    QCOMPARE(m_messages->shown().size(), 2);
    QCOMPARE(channel(1).decodeTone().toString(), onTheWay);
    // A click on another cell stores nothing either, and the editor comes back with the text.
    click(2, Field::Rx);
    QCoreApplication::processEvents();
    QCOMPARE(m_messages->shown().size(), 3);
    QCOMPARE(channel(1).decodeTone().toString(), onTheWay);
    editor = m_window->visibleEditor();
    QVERIFY(editor);
    QCOMPARE(editor->currentText(), typed);
    // Esc puts back what the cell held.
    QTest::keyClick(editor->lineEdit(), Qt::Key_Escape);
    // The channel held none or 67.0 in between, so Esc has to return to the tone from when the
    // editor opened, across three refusals.
    QCOMPARE(shown(1, Field::DecodeTone), QStringLiteral("100.0"));
}

// The real message box takes the focus from the editor, which closes it as a
// click elsewhere would: the editor is back with the text once it is read.
void TestChannelEditor::refusedToneEditorOutlivesTheMessageBox()
{
    typeFrequency(4, Field::Rx, "460");
    m_window->window()->show();
    // The box can take the focus away only from a window that really has it, so being exposed is
    // not enough here.
    QVERIFY(QTest::qWaitForWindowActive(m_window->window()));
    // Without the recorder a real message box appears. cleanup() resets the pointer again, which
    // does nothing on null.
    m_messages.reset();
    click(4, Field::DecodeTone);
    QComboBox *editor = m_window->visibleEditor();
    QVERIFY(editor);
    QTest::keyClicks(editor->lineEdit(), "8");
    bool shown = false;
    // Set up before the key is sent, because the box holds up that call until it is closed. The
    // callback closes it from within.
    onNextDialog([&shown](QDialog *box) {
        shown = true;
        box->accept();
    });
    QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
    QVERIFY(shown);
    // The editor may come back after the key call has returned, so this waits for it while events
    // are handled.
    QTRY_VERIFY(m_window->visibleEditor());
    QCOMPARE(m_window->visibleEditor()->currentText(), QStringLiteral("8"));
    QVERIFY(channel(4).decodeTone().isNone());
}

// A tone being typed is stored once it is whole, and Esc puts back what the
// cell had: no 30.0 for a "8" on its way to "88.5", no D777N for "D75".
void TestChannelEditor::toneStoredOnlyWhole()
{
    typeFrequency(8, Field::Rx, "460");
    m_document->setModified(false);
    // typeFrequency() has left its own step, so later counts are taken relative to this one.
    const int steps = m_history->stack()->count();
    click(8, Field::DecodeTone);
    QComboBox *editor = m_window->visibleEditor();
    QVERIFY(editor);
    // The first key replaces the old text of a freshly opened editor, so nothing has to be
    // selected here.
    QTest::keyClicks(editor->lineEdit(), "8");
    QVERIFY(channel(8).decodeTone().isNone());
    QTest::keyClick(editor->lineEdit(), Qt::Key_Escape);
    QVERIFY(!editor->isVisible());
    QVERIFY(channel(8).decodeTone().isNone());
    QCOMPARE(shown(8, Field::DecodeTone), QStringLiteral("None"));
    QVERIFY(!m_document->isModified());

    // Each keystroke of a DCS code: nothing stored until the code is whole,
    // then one step for the whole edit.
    click(8, Field::EncodeTone);
    editor = m_window->visibleEditor();
    QStringList stored;
    for (const QChar c : QStringLiteral("D754I")) {
        QTest::keyClicks(editor->lineEdit(), QString(c));
        stored << channel(8).encodeTone().toString();
    }
    // "D754" is not stored although it names a code, because the polarity may still follow.
    // Without one, ending the edit fills in N, as "D023" does in the rows of toneEditor().
    QCOMPARE(stored, QStringList({"", "", "", "", "D754I"}));
    QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
    // Storing while typing and then pressing Return must not count twice.
    QCOMPARE(m_history->stack()->count(), steps + 1);

    // Delete inside an open 67.0 editor leaves "7.0", no tone the radio
    // holds: nothing stored, and Esc gives 67.0 back.
    Channel c = channel(8);
    c.setDecodeTone(toneOf("67.0"));
    setChannel(8, c);
    click(8, Field::DecodeTone);
    editor = m_window->visibleEditor();
    QCOMPARE(editor->currentText(), QStringLiteral("67.0"));
    // Home drops the selection and puts the cursor in front of the 6, so Delete removes that digit
    // alone.
    QTest::keyClick(editor->lineEdit(), Qt::Key_Home);
    QTest::keyClick(editor->lineEdit(), Qt::Key_Delete);
    QCOMPARE(editor->currentText(), QStringLiteral("7.0"));
    // A text that is no tone leaves the stored one in place, whereas an emptied field would have
    // stored none.
    QCOMPARE(channel(8).decodeTone().toString(), QStringLiteral("67.0"));
    QTest::keyClick(editor->lineEdit(), Qt::Key_Escape);
    QCOMPARE(channel(8).decodeTone().toString(), QStringLiteral("67.0"));
    QVERIFY(!m_document->isModified());
}

// List editors store the position as soon as it changes, without waiting for the editor to close.
void TestChannelEditor::listEditorsWriteIndexAndText()
{
    typeFrequency(1, Field::Rx, "460");
    click(1, Field::Power);
    QComboBox *power = m_window->visibleEditor();
    QCOMPARE(power->objectName(), QStringLiteral("cbfsgl"));
    // A new channel has High, which is position 1; Low is position 0.
    QCOMPARE(power->currentIndex(), 1);
    power->setCurrentIndex(0);
    QCOMPARE(shown(1, Field::Power), QStringLiteral("Low"));
    QCOMPARE(ChannelChoice::position(channel(1), Field::Power), 0);

    // The yes/no editor serves three columns, each written on its own.
    click(1, Field::BeatShift);
    QComboBox *yesNo = m_window->visibleEditor();
    QCOMPARE(yesNo->objectName(), QStringLiteral("cbHave"));
    // The box opens on No, position 1, so Up moves it to Yes, position 0.
    QTest::keyClick(yesNo, Qt::Key_Up);
    QCOMPARE(shown(1, Field::BeatShift), QStringLiteral("Yes"));
    QCOMPARE(ChannelChoice::position(channel(1), Field::BeatShift), ChannelChoice::Yes);
    // The same combo box is used for all three columns, so a write has to go to the column it was
    // opened on and leave the two others at No.
    QCOMPARE(ChannelChoice::position(channel(1), Field::ScanAdd), ChannelChoice::No);
    QCOMPARE(ChannelChoice::position(channel(1), Field::BusyLockout), ChannelChoice::No);
}

// Everything one editor changes is one step; Esc gives back what the cell
// held when the editor opened, and Undo under an open editor shows in it.
void TestChannelEditor::oneStepPerEditor()
{
    typeFrequency(4, Field::Rx, "460");
    // Marks the state with the new channel as saved, so that taking back the next edit returns the
    // document to unmodified.
    m_history->markSaved();
    QUndoStack *stack = m_history->stack();
    const int steps = stack->count();

    click(4, Field::Power);
    // The pointer turns null if the editor is deleted, so the check on it stays valid whether the
    // window hides or destroys its editors.
    QPointer<QComboBox> power = m_window->visibleEditor();
    QVERIFY(power);
    // Three changes in one open editor, of which the second returns to the old value. They must
    // still join into one step.
    power->setCurrentIndex(0);
    power->setCurrentIndex(1);
    power->setCurrentIndex(0);
    QCOMPARE(ChannelChoice::position(channel(4), Field::Power), 0);
    QCOMPARE(stack->count(), steps + 1);
    QTest::keyClick(power, Qt::Key_Escape);
    QVERIFY(!m_window->visibleEditor());
    QCOMPARE(shown(4, Field::Power), QStringLiteral("High"));
    // count() also includes undone steps, so reaching the old count means that Esc removed the
    // step and left nothing to redo.
    QCOMPARE(stack->count(), steps);
    QVERIFY(!m_document->isModified());

    // A second editor on the same cell is a second step.
    click(4, Field::Power);
    m_window->visibleEditor()->setCurrentIndex(0);
    // Return closes the editor and with it the step, so the next change on the same cell cannot
    // join it.
    QTest::keyClick(m_window->visibleEditor(), Qt::Key_Return);
    click(4, Field::Power);
    m_window->visibleEditor()->setCurrentIndex(1);
    QCOMPARE(stack->count(), steps + 2);

    // Undo while a tone editor stays open: the editor shows the undone tone
    // and goes on editing from there.
    click(4, Field::DecodeTone);
    QPointer<QComboBox> tone = m_window->visibleEditor();
    QTest::keyClicks(tone->lineEdit(), "88.5");
    QCOMPARE(channel(4).decodeTone().toString(), QStringLiteral("88.5"));
    // The undo reaches the document from outside the editor, which has to take over the new value
    // and not write its own text back.
    stack->undo();
    QVERIFY(tone && tone->isVisible());
    QCOMPARE(tone->currentText(), QStringLiteral("None"));
    QVERIFY(channel(4).decodeTone().isNone());
    // The text set by the undo is replaced as a whole, so it is selected first.
    tone->lineEdit()->selectAll();
    QTest::keyClicks(tone->lineEdit(), "D023N");
    QTest::keyClick(tone->lineEdit(), Qt::Key_Return);
    QCOMPARE(channel(4).decodeTone().toString(), QStringLiteral("D023N"));
    // The undone 88.5 was the third step. Storing D023N drops it from the redo side and takes its
    // place, so the count is three and not four.
    QCOMPARE(stack->count(), steps + 3);
}

// Tab moves the edit to the next cell; a key moves the selection with the
// current cell, not to the cell last clicked.
void TestChannelEditor::keysMoveEditAndSelection()
{
    typeFrequency(1, Field::Rx, "460");
    // Channel 2 has to be in use and have a TX, or the encode cell reached with Down below would
    // open no editor.
    typeFrequency(2, Field::Rx, "461");
    click(1, Field::DecodeTone);
    // "67" is a whole tone once the edit ends, and Tab ends it, so 67.0 is stored before the next
    // cell opens.
    QTest::keyClicks(m_window->visibleEditor()->lineEdit(), "67");
    QTest::keyClick(m_window->visibleEditor(), Qt::Key_Tab);
    QCOMPARE(channel(1).decodeTone().toString(), QStringLiteral("67.0"));
    QCOMPARE(m_window->grid()->currentIndex(), cell(1, Field::EncodeTone));
    QCOMPARE(m_window->visibleEditor()->objectName(), QStringLiteral("cbDQT"));
    QTest::keyClick(m_window->visibleEditor(), Qt::Key_Return);
    QVERIFY(m_window->grid()->hasFocus());
    // With the editor closed the key goes to the grid, which moves down one row and opens the
    // editor there.
    QTest::keyClick(m_window->grid(), Qt::Key_Down);
    QCOMPARE(m_window->grid()->selectionModel()->selectedIndexes(),
             QModelIndexList{cell(2, Field::EncodeTone)});
    QVERIFY(m_window->visibleEditor());
}

// Return must hand the focus back to the grid as well as hide the editor, or the arrow keys would
// go nowhere.
void TestChannelEditor::enterHidesEditor()
{
    typeFrequency(1, Field::Rx, "460");
    click(1, Field::Bandwidth);
    QComboBox *editor = m_window->visibleEditor();
    QVERIFY(editor && editor->hasFocus());
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!editor->isVisible());
    QVERIFY(m_window->grid()->hasFocus());
}

void TestChannelEditor::pickerFillsToneCell()
{
    typeFrequency(1, Field::Rx, "460");
    click(1, Field::DecodeTone);
    QComboBox *editor = m_window->visibleEditor();
    // The picker is modal and holds up the double-click until it closes, so its handling is queued
    // beforehand and runs inside the picker's own event loop.
    QTimer::singleShot(0, [] {
        QWidget *picker = QApplication::activeModalWidget();
        QVERIFY(picker);
        picker->findChild<QRadioButton *>("rDCSN")->click();
        auto *grid = picker->findChild<QTableWidget *>("gvDcsN");
        // Column 0 holds the index and column 1 the code, so this is the first code of the first
        // group, D023N.
        grid->setCurrentCell(0, 1);
        emit grid->cellDoubleClicked(0, 1);
    });
    QTest::mouseDClick(editor->lineEdit(), Qt::LeftButton);
    QCOMPARE(channel(1).decodeTone().toString(), QStringLiteral("D023N"));
    QCOMPARE(editor->currentText(), QStringLiteral("D023N"));
}

// A frequency that is still being typed must not get lost when the window is asked to close its
// editors, for instance before something else reads the document.
void TestChannelEditor::pendingEditIsCommitted()
{
    click(6, Field::Rx);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, "461");
    // Unlike a tone, a frequency is not stored while it is typed, even though 461 would already be
    // valid.
    QVERIFY(channel(6).rx().isNull());
    m_window->closeEditors();
    QCOMPARE(channel(6).rx().toString(), QStringLiteral("461.00000"));

    // Pasting obeys the frequency filter too.
    click(6, Field::Tx);
    editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    // Spaces, the comma and the letters are dropped, and the comma is not turned into a point, so
    // 4625 remains. The system clipboard is overwritten by this.
    QGuiApplication::clipboard()->setText("4 6 2 , 5 MHz");
    editor->selectAll();
    editor->paste();
    QCOMPARE(editor->text(), QStringLiteral("4625"));
}

// Typing an RX fills in defaults just for an empty row. In a channel in use it changes RX alone,
// and TX stays at 467.56250 instead of following to 463.
void TestChannelEditor::loadedRowKeepsItsValues()
{
    Channel loaded;
    loaded.setRx(frequencyOf("462.56250"));
    loaded.setTx(frequencyOf("467.56250"));
    loaded.setDecodeTone(toneOf("D023N"));
    ChannelChoice::setPosition(&loaded, Field::Power, 0);
    ChannelChoice::setPosition(&loaded, Field::ScanAdd, 0);
    setChannel(1, loaded);
    typeFrequency(1, Field::Rx, "463");
    // Starting from the loaded channel makes the comparison cover every other value without naming
    // it.
    Channel expected = loaded;
    expected.setRx(frequencyOf("463.00000"));
    QCOMPARE(channel(1), expected);
    QCOMPARE(shown(1, Field::Power), QStringLiteral("Low"));
}

// Checks the table model by itself, on its own document and without the window.
void TestChannelEditor::viewModel()
{
    Document document;
    ChannelTableModel model(&document);
    // Attached before the first change, so it checks the model's signals and indexes through all
    // that follows and reports breaches as test failures.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 16);
    QCOMPARE(model.columnCount(), 10);
    ChannelTableModel::Texts texts;
    texts.titles = QStringList{"Channel No.", "RX Frequency"};
    model.setTexts(texts);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("RX Frequency"));
    QCOMPARE(model.data(model.index(4, 0)).toString(), QStringLiteral("5"));

    QSignalSpy entered(&model, &ChannelTableModel::frequencyEntered);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    // TX is locked while the channel is empty, and setData() has to refuse it too, since a caller
    // need not look at the flags first.
    QVERIFY(!(model.flags(model.index(0, 2)) & Qt::ItemIsEditable));
    QVERIFY(!model.setData(model.index(0, 2), "1.0"));
    QVERIFY(model.setData(model.index(0, 1), "446.00625"));
    // The model announces the entered frequency with a signal. No editor is connected here, so the
    // test stores the channel itself in the next line.
    QCOMPARE(entered.size(), 1);
    document.setChannel(1, Channel::withDefaults(frequencyOf("446.00625")));
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("446.00625"));
    QVERIFY(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    QVERIFY(!changed.isEmpty());
    // Replacing all data must keep the 16 rows and clear the texts, so nothing of the old channel
    // stays on display.
    document.setData(RadioData());
    QCOMPARE(model.rowCount(), 16);
    QVERIFY(model.data(model.index(0, 1)).toString().isEmpty());
}

// Channels hold positions and tones, not words, so changing the language changes what the cells
// show and leaves the channel equal to what it was.
void TestChannelEditor::otherLanguageShownFromTheSameValues()
{
    Channel c = Channel::withDefaults(frequencyOf("446.00625"));
    c.setEncodeTone(toneOf("67.0"));
    setChannel(2, c);
    IniFile chinese;
    chinese.parse(QString::fromUtf8("[fChInfo]\ncbQT.0=无\ncbfsgl.0=低\ncbfsgl.1=高\n"
                                    "cbHave.0=是\ncbHave.1=否\nBColText.1=接收频率\n")
                      .toUtf8());
    m_fixture->writeFile("Chinese.Ini", chinese.toBytes());
    m_fixture->config()->setLanguage(0, "Chinese");
    // The open window takes up the new texts through this call, so it has to follow setLanguage().
    m_window->relocalize();
    QCOMPARE(shown(2, Field::DecodeTone), QString::fromUtf8("无"));
    // A tone is a number and reads the same in either language; the word for no tone is what gets
    // translated.
    QCOMPARE(shown(2, Field::EncodeTone), QStringLiteral("67.0"));
    QCOMPARE(shown(2, Field::Power), QString::fromUtf8("高"));
    QCOMPARE(shown(2, Field::ScanAdd), QString::fromUtf8("否"));
    QCOMPARE(m_window->tableModel()->headerData(1, Qt::Horizontal).toString(),
             QString::fromUtf8("接收频率"));
    // The values stay as they were.
    QCOMPARE(channel(2), c);
    // An empty row stays empty and does not show the translated word for position 0.
    QVERIFY(shown(3, Field::Power).isEmpty());
}

QTEST_MAIN(TestChannelEditor)
#include "tst_channeleditor.moc"
