/*
 * Drives the main window with mouse clicks, key presses, menu actions and dialog buttons, then
 * checks the document, the undo stack, the messages and the clipboard. The undo test sends each
 * kind of edit through one dispatcher and compares whole copies of the data, and the saved file,
 * before the edit, after it, undone and redone. Helpers find a cell through the grid's own
 * geometry and send keys to whatever widget has the focus, so the focus must be placed before any
 * key. The window and its fixture come from the base class. The clipboard is shared by the whole
 * application and outlives a test, so tests that paste fill it themselves first.
 */
#include "gui/main/MainWindowCase.h"
#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include "core/image/DataFile.h"
#include "core/image/Document.h"
#include "core/report/ReportTables.h"
#include "core/settings/Preferences.h"
#include "core/values/ChannelChoice.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"
#include "gui/channels/ChannelChoiceDelegate.h"
#include "gui/channels/ChannelEditor.h"
#include "gui/channels/ChannelGridView.h"
#include "gui/channels/ChannelTableModel.h"
#include "gui/channels/ImportDialog.h"
#include "gui/dialogs/ChannelPlanDialog.h"
#include "gui/main/DocumentHistory.h"
#include "gui/main/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QUndoStack>
#include <QtTest>

using Field = Channel::Field;
using Message = MessageCatalog::Message;
// Test columns travel as QVariant, which needs both types known to the meta-type system: the
// delete test has a column of each.
Q_DECLARE_METATYPE(Field)
Q_DECLARE_METATYPE(Channel)

namespace {

// Every kind of edit a dealer makes, each done as in the windows.
enum class Edit
{
    // Each value has one row in everyEditUndoesToTheSavedBytes_data and one case in
    // TestHistory::edit. A new value needs both, and the row needs the undo text its case will
    // produce.
    CellTyped,
    ToneTyped,
    ListChosen,
    ChannelDialog,
    BatchFill,
    FunctionSettings,
    ModelChange,
    Paste,
    Cut,
    Delete,
    MoveDown,
    Import,
};

} // namespace

// The edit history and the channel clipboard of the main window.
class TestHistory : public MainWindowCase
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each data row, not just each function, so one row's
    // edits are not in the next row's stack count.
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void everyEditUndoesToTheSavedBytes_data();
    void everyEditUndoesToTheSavedBytes();
    void modifiedMarkFollowsTheSavedState();
    void declinedOpenChangesNothing();
    void copyPastesIntoSpreadsheetAndBack();
    void pasteRefusesWhatDoesNotFitOrIsWrong_data();
    void pasteRefusesWhatDoesNotFitOrIsWrong();
    void pasteSaysWhatItChangedAndWhatToWatch_data();
    void pasteSaysWhatItChangedAndWhatToWatch();
    void numbersSelectWholeChannels();
    void deleteInACellClearsOnlyThatCell_data();
    void deleteInACellClearsOnlyThatCell();
    void shortcutsReachTheFocusedGrid_data();
    void shortcutsReachTheFocusedGrid();

private:
    // Asked from the editor at each call, so no pointer is kept from one setUp to the next.
    ChannelGridView *grid() const { return editor()->grid(); }
    QPoint cellCentre(int channel, Field field) const;
    void clickCell(int channel, Field field, Qt::KeyboardModifiers modifiers = {});
    void typeIntoCell(int channel, Field field, const QString &text);
    void key(int key, Qt::KeyboardModifiers modifiers = {});
    void edit(Edit kind);
};

// The model turns channel and field into an index and the view turns the index into a rectangle.
// Channels count from 1. The point is in viewport coordinates, and a cell scrolled out of sight
// gives a point that no click can reach.
QPoint TestHistory::cellCentre(int channel, Field field) const
{
    return grid()->visualRect(editor()->tableModel()->indexOf(channel, field)).center();
}

// The event goes to the viewport because that is where the view takes its mouse input and what
// cellCentre measures in. Shift and Control reach the view's selection rules; a plain click on an
// editable cell can also open its editor, which typeIntoCell relies on.
void TestHistory::clickCell(int channel, Field field, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, modifiers, cellCentre(channel, field));
}

// Replaces a cell's content as a user would: click, select all, type, Return. It works only where
// the click opens an editor that takes the focus.
void TestHistory::typeIntoCell(int channel, Field field, const QString &text)
{
    clickCell(channel, field);
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    // Selects the old text so that typing replaces it instead of adding to it. Were the focus
    // still on the grid, the same key would run Save As.
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focus, text);
    QTest::keyClick(focus, Qt::Key_Return);
    // Lets work posted by the commit run before the caller looks at the document or the stack.
    QCoreApplication::processEvents();
}

// Clicks nothing itself: the caller must already have put the focus where the key belongs, through
// clickCell or setFocus.
void TestHistory::key(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *focus = QApplication::focusWidget();
    // In a helper this returns from the helper only. The failure is recorded, but the calling test
    // goes on to its next line.
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key(key), modifiers);
    QCoreApplication::processEvents();
}

// Makes one edit on the open sample and leaves undo and redo to the caller. Where a dialog is
// involved, its handler is queued before the command runs, because the dialog is dealt with while
// the command is still running; a handler queued afterwards would come too late.
void TestHistory::edit(Edit kind)
{
    switch (kind) {
    case Edit::CellTyped:
        typeIntoCell(1, Field::Rx, QStringLiteral("455.5"));
        break;
    case Edit::ToneTyped:
        // Each key stores, yet the whole tone is one step.
        typeIntoCell(2, Field::DecodeTone, QStringLiteral("D754I"));
        // Five keys were typed. If each made its own step, one Ctrl+Z would bring back a
        // half-typed tone instead of the old one.
        QCOMPARE(stack()->count(), 1);
        break;
    case Edit::ListChosen:
        clickCell(5, Field::Power);
        // The click alone must open the list, and choosing an entry stores it without Return.
        // Entry 0 has to differ from what the sample holds for channel 5, or the caller finds no
        // change.
        QVERIFY(editor()->visibleEditor());
        editor()->visibleEditor()->setCurrentIndex(0);
        break;
    case Edit::ChannelDialog:
        // The selected number decides which channel the dialog edits. The click on the check box
        // toggles it, so the data changes whichever state the sample has.
        clickCell(2, Field::Number);
        onNextDialog([](QDialog *dialog) {
            dialog->findChild<QCheckBox *>("chfm")->click();
            dialog->findChild<QPushButton *>("btnClose")->click();
        });
        action("E1")->trigger();
        break;
    case Edit::BatchFill:
        // Cancel is pressed after OK and must not take the fill back: the undo text is read only
        // after both clicks.
        onNextDialog([](QDialog *dialog) {
            dialog->findChild<QLineEdit *>("eReceive")->setText("451.00000");
            dialog->findChild<QLineEdit *>("eSend")->setText("456.00000");
            dialog->findChild<QPushButton *>("btnOk")->click();
            dialog->findChild<QPushButton *>("btnCancel")->click();
        });
        action("E2")->trigger();
        QCOMPARE(stack()->undoText(), QStringLiteral("Batch fill channels 1-16"));
        break;
    case Edit::FunctionSettings:
        onNextDialog([](QDialog *dialog) {
            auto *squelch = dialog->findChild<QComboBox *>("cbSQvelch");
            // Steps to the next entry and wraps at the end, so the value changes whatever the
            // sample holds: with 10 entries and the last one chosen, (9 + 1) % 10 gives 0. The
            // list needs at least two entries for this. Together with the check box below, two
            // settings change in one dialog and still have to make one step.
            squelch->setCurrentIndex((squelch->currentIndex() + 1) % squelch->count());
            dialog->findChild<QCheckBox *>("chVoxFun")->click();
            dialog->findChild<QPushButton *>("btnOk")->click();
        });
        action("E12")->trigger();
        break;
    case Edit::ModelChange:
        onNextDialog([](QDialog *dialog) {
            dialog->findChild<QComboBox *>("cbCopmut")->setCurrentIndex(1);
            dialog->findChild<QPushButton *>("btnOk")->click();
        });
        action("N4")->trigger();
        // The new model's document has no file name, so it is not tied to the file that was
        // opened. Undo has to bring back the name as well as the data, which the caller checks.
        QCOMPARE(document()->model().code(), QStringLiteral("5510"));
        QVERIFY(document()->fileName().isEmpty());
        break;
    case Edit::Paste:
        // The first line names the columns and the next two are channels. Pasted at channel 9 they
        // fill 9 and 10, so the tone D023N of the last line is looked for in channel 10.
        QGuiApplication::clipboard()->setText(QStringLiteral("RX Frequency\tQT/DQT Dec\n"
                                                             "462.5\t67.0\n462.55\tD023N\n"));
        clickCell(9, Field::Number);
        key(Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(document()->channel(10).decodeTone().toString(), QStringLiteral("D023N"));
        break;
    case Edit::Cut:
        // The Shift click extends the selection from 1 to 2. Checking channel 2 shows that the
        // whole range was cut, not just the channel clicked first.
        clickCell(1, Field::Number);
        clickCell(2, Field::Number, Qt::ShiftModifier);
        key(Qt::Key_Delete, Qt::ShiftModifier);
        QVERIFY(!document()->channel(2).isUsed());
        break;
    case Edit::Delete:
        clickCell(5, Field::Number);
        key(Qt::Key_Delete);
        QVERIFY(!document()->channel(5).isUsed());
        break;
    case Edit::MoveDown:
        // Channels 1 and 2 must differ in the sample; moving one of two equal channels would leave
        // the data as it was and fail the caller's check.
        clickCell(1, Field::Number);
        key(Qt::Key_Down, Qt::AltModifier);
        break;
    case Edit::Import: {
        // Semicolons separate the cells, which leaves the comma free as decimal mark: 460,0125 is
        // one frequency. Lines end in CRLF and channel 2 is left out on purpose.
        m_fixture->writeFile("list.csv", "Channel No.;RX Frequency\r\n1;460,0125\r\n3;461\r\n");
        onNextDialog(
            [](QDialog *dialog) { dialog->findChild<QPushButton *>("btnApply")->click(); });
        QVERIFY(m_window->importChannels(m_fixture->path("list.csv")));
        // A channel the list does not name stays as it was.
        QCOMPARE(document()->channel(2).rx(), sampleData().channel(2).rx());
        break;
    }
    }
}

// The undo text must match what edit() selects: two lines pasted at channel 9 give "Paste channels
// 9-10", a Shift click from 1 to 2 gives "Cut channels 1-2".
void TestHistory::everyEditUndoesToTheSavedBytes_data()
{
    QTest::addColumn<Edit>("kind");
    QTest::addColumn<QString>("undoText");
    QTest::newRow("cell typed") << Edit::CellTyped << "Edit RX Frequency of channel 1";
    QTest::newRow("tone typed") << Edit::ToneTyped << "Edit QT/DQT Dec of channel 2";
    QTest::newRow("list chosen") << Edit::ListChosen << "Edit TX Power of channel 5";
    QTest::newRow("channel dialog") << Edit::ChannelDialog << "Edit channel 2";
    QTest::newRow("batch fill") << Edit::BatchFill << "Batch fill channels 1-16";
    QTest::newRow("function settings") << Edit::FunctionSettings << "Change function settings";
    QTest::newRow("model change") << Edit::ModelChange << "Change model to Veltrax(VHF)";
    QTest::newRow("paste") << Edit::Paste << "Paste channels 9-10";
    QTest::newRow("cut") << Edit::Cut << "Cut channels 1-2";
    QTest::newRow("delete") << Edit::Delete << "Delete channel 5";
    QTest::newRow("move down") << Edit::MoveDown << "Move channel 1 down";
    QTest::newRow("import") << Edit::Import << "Import channels from list.csv";
}

// Each edit is one step: undone, the document saves as the file it was
// opened from and is unmodified; redone, it is the edited document again.
void TestHistory::everyEditUndoesToTheSavedBytes()
{
    QFETCH(Edit, kind);
    QFETCH(QString, undoText);
    const QString path = openSample();
    const QByteArray saved = readAll(path);
    // A copy to compare with later, taken while the document still equals the file.
    const RadioData before = document()->data();
    QVERIFY(!document()->isModified());

    edit(kind);
    // None of these edits may raise a message. That includes the model change, which has nothing
    // to ask about in an unmodified document.
    QVERIFY(m_messages->shown().isEmpty());
    const RadioData after = document()->data();
    // Guards the rest of the test: an edit that changed nothing would make every comparison after
    // undo succeed by itself.
    QVERIFY(!(after == before));
    QVERIFY(document()->isModified());
    QCOMPARE(stack()->count(), 1);
    QCOMPARE(stack()->undoText(), undoText);
    QCOMPARE(action("actionUndo")->text(), QStringLiteral("&Undo ") + undoText);

    // Back from a dialog, as the desktop activates the main window again.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // The undo key has to be tried on the grid. In an open cell editor Ctrl+Z would belong to the
    // text being typed.
    grid()->setFocus();
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(document()->data(), before);
    QVERIFY(!document()->isModified());
    // Matters for the model change, which had emptied the name; save() below also needs it to
    // write to the same path.
    QCOMPARE(document()->fileName(), path);
    QCOMPARE(m_window->statusText(3).isEmpty(), false);
    QVERIFY(m_window->save());
    // The date is left out on both sides, as the file has been written again since the first
    // reading.
    QCOMPARE(withoutDate(readAll(path)), withoutDate(saved));

    // Saving in between must not drop the step that can be redone. The saved state is now the
    // undone one, so redoing makes the document modified again.
    key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(document()->data(), after);
    QVERIFY(document()->isModified());
    // Undo once more, so that the second redo key, Ctrl+Shift+Z, has the same step to bring back.
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(document()->data(), after);
}

// Follows the saved position through the stack: saved after step 1, modified at step 2, clean
// again when undone to 1, modified at 0 although that is the state first opened, and clean when
// redone to 1.
void TestHistory::modifiedMarkFollowsTheSavedState()
{
    openSample();
    typeIntoCell(1, Field::Rx, QStringLiteral("455.5"));
    QVERIFY(m_window->save());
    QVERIFY(!document()->isModified());
    typeIntoCell(2, Field::Rx, QStringLiteral("455.6"));
    QVERIFY(document()->isModified());
    action("actionUndo")->trigger();
    QVERIFY(!document()->isModified());
    action("actionUndo")->trigger();
    QVERIFY(document()->isModified());
    action("actionRedo")->trigger();
    QVERIFY(!document()->isModified());

    // Back at the saved state, closing asks only whether to exit.
    m_messages->answer({BoxAnswer::Yes});
    m_window->close();
    // The list is compared whole, so a save question after the exit question would fail here.
    QCOMPARE(m_messages->texts(), QStringList{message(Message::ExitQuestion)});

    // New starts a fresh history.
    m_messages->clear();
    action("N1")->trigger();
    // Steps of the old document must not be applicable to the new one, so both the stack and its
    // menu entry have nothing to offer.
    QVERIFY(!stack()->canUndo());
    QVERIFY(!action("actionUndo")->isEnabled());
}

// An Open the dealer does not go through with leaves document and history alone.
void TestHistory::declinedOpenChangesNothing()
{
    openSample();
    typeIntoCell(1, Field::Rx, QStringLiteral("455.5"));
    const RadioData edited = document()->data();
    // Both ways to back out are prepared before the command: No for the message box, reject for
    // the dialog. Answering No to saving must not by itself drop the edits, as no other file has
    // been chosen yet.
    m_messages->answer({BoxAnswer::No});
    onNextDialog([](QDialog *dialog) { dialog->reject(); });
    action("O1")->trigger();
    QCOMPARE(document()->data(), edited);
    QVERIFY(document()->isModified());
    QCOMPARE(stack()->count(), 1);
}

// Channels copied from the grid are tab-separated lines a spreadsheet takes;
// the spreadsheet's cells, columns moved and values written its way, paste back.
void TestHistory::copyPastesIntoSpreadsheetAndBack()
{
    openSample();
    clickCell(1, Field::Number);
    clickCell(3, Field::Number, Qt::ShiftModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    // The text ends in a line break, which would otherwise count as an extra empty line. What
    // remains is one header and three channels.
    const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QStringLiteral("Channel No.\tRX Frequency\tTX Frequency\tQT/DQT Dec\t"
                                      "QT/DQT Enc\tTX Power\tW/N\tScan Add\tBeat Shift\t"
                                      "Busy Lockout"));
    const ChannelTableModel *model = editor()->tableModel();
    for (int n = 1; n <= 3; ++n) {
        const QStringList cells = lines[n].split(u'\t');
        QCOMPARE(cells.size(), Channel::FieldCount);
        // Field values are used as column numbers, which holds as long as the enumeration runs
        // from 0 in the grid's column order.
        for (int f = 0; f < Channel::FieldCount; ++f)
            QCOMPARE(cells[f], model->data(model->indexOf(n, Field(f))).toString());
    }

    // As a spreadsheet gives them back: RX first, CRLF, a tone typed as a number.
    QString sheet = QStringLiteral("RX Frequency\tChannel No.\tQT/DQT Dec\tTX Power\r\n");
    for (int n = 1; n <= 3; ++n) {
        const QStringList cells = lines[n].split(u'\t');
        // Takes cells 1, 0, 3 and 5 of the copied line to match the new header: RX, number, decode
        // tone, power. The first channel gets 88.50 in place of its own tone.
        sheet += cells[1] + u'\t' + cells[0] + u'\t' +
                 (n == 1 ? QStringLiteral("88.50") : cells[3]) + u'\t' + cells[5] +
                 QStringLiteral("\r\n");
    }
    QGuiApplication::clipboard()->setText(sheet);
    clickCell(12, Field::Number);
    key(Qt::Key_Insert, Qt::ShiftModifier);
    // The selected channel decides where the lines go, not the sheet's own number column: lines
    // numbered 1 to 3 land in 12 to 14.
    QCOMPARE(editor()->selectedChannels(), (QList<int>{12, 13, 14}));
    for (int n = 1; n <= 3; ++n) {
        const Channel source = document()->channel(n), pasted = document()->channel(11 + n);
        QCOMPARE(pasted.rx(), source.rx());
        // Channel 12 is measured against the tone typed into the sheet, the other two against the
        // channels they were copied from.
        QCOMPARE(pasted.decodeTone(), n == 1 ? toneOf("88.5") : source.decodeTone());
        QCOMPARE(ChannelChoice::position(pasted, Field::Power),
                 ChannelChoice::position(source, Field::Power));
    }
    // The changed tone is told; the paste is one step.
    QCOMPARE(m_messages->shown().size(), 1);
    QVERIFY(m_messages->shown()[0].text.startsWith(message(Message::PasteChanged)));
    QVERIFY(m_messages->shown()[0].text.contains(QStringLiteral("\"88.50\" read as 88.5")));
    QCOMPARE(stack()->count(), 1);
}

void TestHistory::pasteRefusesWhatDoesNotFitOrIsWrong_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("told");

    // Three lines from channel 15 would need 15, 16 and 17, one more than there is.
    QTest::newRow("beyond channel 16") << "451\n452\n453\n" << 15 << "PasteNoRoom";
    // In this row and the next the first line is good and the second is not, which shows that a
    // paste is refused as a whole.
    QTest::newRow("a wrong tone") << "RX Frequency\tQT/DQT Enc\n451\t67\n452\tloud\n"
                                  << 1 << "PasteRefused";
    QTest::newRow("outside the model") << "451\n700\n" << 1 << "PasteRefused";
    QTest::newRow("binary") << QStringLiteral("451\x01\x02") << 1 << "PasteNothing";
    QTest::newRow("nothing") << "" << 1 << "PasteNothing";
}

// A refused paste leaves the data equal to the copy taken before, adds no step, and gives exactly
// one message.
void TestHistory::pasteRefusesWhatDoesNotFitOrIsWrong()
{
    QFETCH(QString, clipboard);
    QFETCH(int, first);
    QFETCH(QString, told);
    openSample();
    const RadioData before = document()->data();
    QGuiApplication::clipboard()->setText(clipboard);
    clickCell(first, Field::Number);
    // Triggering a disabled action does nothing, and the command may be disabled when the
    // clipboard holds nothing to paste. Enabling it by hand makes sure the paste itself does the
    // refusing.
    action("nPaste")->setEnabled(true);
    action("nPaste")->trigger();
    QCOMPARE(document()->data(), before);
    QCOMPARE(stack()->count(), 0);
    QCOMPARE(m_messages->shown().size(), 1);
    // Any name other than the first two counts as PasteNothing, so a new kind of refusal needs its
    // own branch here.
    const Message expected = told == QLatin1String("PasteNoRoom")    ? Message::PasteNoRoom
                             : told == QLatin1String("PasteRefused") ? Message::PasteRefused
                                                                     : Message::PasteNothing;
    QString start = message(expected);
    // Compares only the text before the first placeholder, as the shown message has it filled in.
    // A text without one gives -1, for which left() returns the whole text.
    start = start.left(start.indexOf(u'%'));
    QVERIFY2(m_messages->shown()[0].text.startsWith(start),
             qPrintable(m_messages->shown()[0].text));
}

void TestHistory::pasteSaysWhatItChangedAndWhatToWatch_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("told");
    const QString header = QStringLiteral("RX Frequency\tTX Frequency\n");
    // The tab before the line break makes an empty TX cell, which is different from having no TX
    // column.
    QTest::newRow("receive only") << header + "451\t\n"
                                  << QStringList{"Pasted, with these warnings:",
                                                 "TX Frequency: no TX frequency: receive only"};
    // 420 MHz lies outside the band and is still taken with a warning, while the 700 of the
    // refusal test is turned away.
    QTest::newRow("outside the band only")
        << header + "420\t420\n"
        << QStringList{"Pasted, with these warnings:",
                       "RX Frequency: 420.00000 MHz is outside the band 450 - 470 MHz",
                       "TX Frequency: 420.00000 MHz is outside the band 450 - 470 MHz"};
    // Changes come before warnings, each under its own heading, in one message: 451.0031 becomes
    // 451.00000 and the blank TX is told after it.
    QTest::newRow("a change and a warning")
        << header + "451.0031\t\n"
        << QStringList{
               "Pasted, with these changes:",
               "RX Frequency: 451.0031 moved to the channel raster: 451.00000",
               "Pasted, with these warnings:", "TX Frequency: no TX frequency: receive only"};
}

// A paste that only warned says "with these warnings"; a blank TX cell keeps
// the channel receive only and says so.
void TestHistory::pasteSaysWhatItChangedAndWhatToWatch()
{
    QFETCH(QString, clipboard);
    QFETCH(QStringList, told);
    openSample();
    QGuiApplication::clipboard()->setText(clipboard);
    clickCell(3, Field::Number);
    action("nPaste")->trigger();
    // The lines are joined into one expected text, so their order and the absence of any further
    // line are checked too.
    QCOMPARE(m_messages->texts(), QStringList{told.join(u'\n')});
    QCOMPARE(stack()->count(), 1);
    QVERIFY(document()->channel(3).isUsed());
}

void TestHistory::numbersSelectWholeChannels()
{
    // The click sets 3, Shift extends to 5, and Control adds 8 without touching the range.
    clickCell(3, Field::Number);
    clickCell(5, Field::Number, Qt::ShiftModifier);
    clickCell(8, Field::Number, Qt::ControlModifier);
    QCOMPARE(editor()->selectedChannels(), (QList<int>{3, 4, 5, 8}));
    // Any other cell is itself alone, and stands for its channel.
    clickCell(10, Field::Tx, Qt::ShiftModifier);
    // Shift does not extend from channel 8 here, because the cell clicked is not a number.
    QCOMPARE(editor()->selectedChannels(), QList<int>{10});
    QCOMPARE(grid()->selectionModel()->selectedIndexes().size(), 1);
    clickCell(16, Field::Number);
    // Nothing lies below channel 16, so only the way up is offered.
    QVERIFY(!action("nMoveDown")->isEnabled());
    QVERIFY(action("nMoveUp")->isEnabled());
}

void TestHistory::deleteInACellClearsOnlyThatCell_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<Field>("field");
    QTest::addColumn<bool>("escapeFirst");
    QTest::addColumn<Channel>("expected");

    // Each expected channel is the sample's own with at most one value cleared, so the comparison
    // also catches a change to any other field.
    const RadioData sample = sampleData();
    Channel receiveOnly = sample.channel(1);
    receiveOnly.setTx(Frequency());
    Channel noTone = sample.channel(5);
    noTone.setEncodeTone(Tone());
    QTest::newRow("TX Power: nothing") << 4 << Field::Power << false << sample.channel(4);
    QTest::newRow("a used channel's list cell: nothing")
        << 5 << Field::BusyLockout << false << sample.channel(5);
    QTest::newRow("TX after Esc: receive only") << 1 << Field::Tx << true << receiveOnly;
    QTest::newRow("a tone: no tone") << 5 << Field::EncodeTone << false << noTone;
    QTest::newRow("RX after Esc: the channel goes") << 16 << Field::Rx << true << Channel();
}

// Delete empties whole channels only when they are selected through their
// numbers; in one cell it clears that cell as emptying it by hand does.
void TestHistory::deleteInACellClearsOnlyThatCell()
{
    QFETCH(int, channel);
    QFETCH(Field, field);
    QFETCH(bool, escapeFirst);
    QFETCH(Channel, expected);
    openSample();
    const RadioData before = document()->data();
    clickCell(channel, field);
    // A click on an RX or TX cell opens a text editor, where Delete would act on the text. Esc
    // closes it and leaves the key to the grid.
    if (escapeFirst)
        key(Qt::Key_Escape);
    key(Qt::Key_Delete);
    QCOMPARE(document()->channel(channel), expected);
    // The other fifteen channels must be untouched, so a Delete that hit a neighbour is caught.
    for (int n = 1; n <= 16; ++n) {
        if (n != channel)
            QCOMPARE(document()->channel(n), before.channel(n));
    }
    // A change is one step that undoes; no change is no step.
    QCOMPARE(stack()->count(), expected == before.channel(channel) ? 0 : 1);
    QVERIFY(m_messages->shown().isEmpty());
}

// Keys and modifiers are kept as plain integers and cast back in the test; 0 means no modifier.
void TestHistory::shortcutsReachTheFocusedGrid_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("command");

    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier) << "actionUndo";
    QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier) << "actionRedo";
    QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                  << "actionRedo";
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << "nCopy";
    QTest::newRow("Ctrl+Insert") << int(Qt::Key_Insert) << int(Qt::ControlModifier) << "nCopy";
    QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << "nPaste";
    QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << "nCut";
    QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << "nDelete";
    QTest::newRow("Alt+Up") << int(Qt::Key_Up) << int(Qt::AltModifier) << "nMoveUp";
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier) << "nMoveDown";
    // The menus' own keys, which must not be lost to the channel window's menu or the grid.
    QTest::newRow("Ctrl+N") << int(Qt::Key_N) << int(Qt::ControlModifier) << "N1";
    QTest::newRow("Ctrl+O") << int(Qt::Key_O) << int(Qt::ControlModifier) << "O1";
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier) << "S2";
    // On the grid Ctrl+A, Ctrl+V and Ctrl+X keep their menu meanings, so paste and cut are reached
    // by Shift+Insert and Shift+Delete instead.
    QTest::newRow("Ctrl+A stays Save As") << int(Qt::Key_A) << int(Qt::ControlModifier) << "A1";
    QTest::newRow("Ctrl+P") << int(Qt::Key_P) << int(Qt::ControlModifier) << "P2";
    QTest::newRow("Ctrl+V stays Print Preview")
        << int(Qt::Key_V) << int(Qt::ControlModifier) << "V2";
    QTest::newRow("Ctrl+X stays Exit") << int(Qt::Key_X) << int(Qt::ControlModifier) << "nExit";
    QTest::newRow("F11") << int(Qt::Key_F11) << 0 << "E1";
    QTest::newRow("F10") << int(Qt::Key_F10) << 0 << "E2";
    QTest::newRow("Ctrl+R") << int(Qt::Key_R) << int(Qt::ControlModifier) << "R1";
    QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier) << "W2";
}

// Each key pressed on the grid, the focus on a channel number, runs its command.
void TestHistory::shortcutsReachTheFocusedGrid()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, command);
    openSample();
    // Something to undo and to redo, and something on the clipboard.
    typeIntoCell(1, Field::Rx, QStringLiteral("455.5"));
    typeIntoCell(1, Field::Rx, QStringLiteral("455.6"));
    // Two edits and one undo leave one step on either side, so Undo and Redo are both enabled. A
    // disabled action would not trigger.
    action("actionUndo")->trigger();
    QGuiApplication::clipboard()->setText(QStringLiteral("451\n"));
    // Channel 2 has a neighbour above and below, so it can move either way.
    clickCell(2, Field::Number);
    QCOMPARE(QApplication::focusWidget(), grid());
    // Save questions are answered No, the exit question too.
    m_messages->answer({BoxAnswer::No, BoxAnswer::No});

    QAction *expected = action(command.toLatin1().constData());
    QVERIFY(expected);
    QSignalSpy triggered(expected, &QAction::triggered);
    // The commands that open a dialog find it closed at once.
    QTimer closer;
    // A dialog run by the command keeps key() from returning, but its event loop still serves this
    // timer. The timer repeats every 50 ms, so a dialog that follows the first is closed as well.
    connect(&closer, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(50);
    // The fetched column hides the member function of the same name, hence this->.
    this->key(key, Qt::KeyboardModifiers(modifiers));
    // Exactly once: a key that two enabled shortcuts claim in the same window is ambiguous to Qt
    // and triggers neither action, which would count 0.
    QCOMPARE(triggered.count(), 1);
}

// Makes a main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestHistory)
#include "tst_history.moc"
