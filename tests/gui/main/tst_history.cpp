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
Q_DECLARE_METATYPE(Field)
Q_DECLARE_METATYPE(Channel)

namespace {

// Every kind of edit a dealer makes, each done as in the windows.
enum class Edit
{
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

// A data file's bytes without its save date.
QByteArray withoutDate(QByteArray bytes)
{
    return bytes.replace(8, 8, QByteArray(8, '\0'));
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The edit history and the channel clipboard of the main window.
class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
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
    void importPreviewMarksAndApplies();
    void importOfAnotherModelsList();
    void importPreviewPlacesTickedRows();
    void serviceRulesWarnInTheGridAndBeforeWriting();
    void newDocumentFromChannelPlan();
    void exportWritesBothLayouts();

private:
    ChannelEditor *editor() const { return m_window->channelEditor(); }
    ChannelGridView *grid() const { return editor()->grid(); }
    Document *document() const { return m_window->document(); }
    QUndoStack *stack() const { return m_window->history()->stack(); }
    QString message(Message m) const { return m_fixture->config()->message(m); }
    QAction *action(const char *name) const { return m_window->findChild<QAction *>(name); }
    QPoint cellCentre(int channel, Field field) const;
    void clickCell(int channel, Field field, Qt::KeyboardModifiers modifiers = {});
    void typeIntoCell(int channel, Field field, const QString &text);
    void key(int key, Qt::KeyboardModifiers modifiers = {});
    // Opens sampleData from a saved file; returns the file's path.
    QString openSample();
    void edit(Edit kind);

    std::unique_ptr<ProgramFixture> m_fixture;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<MainWindow> m_window;
};

void TestHistory::init()
{
    m_fixture = std::make_unique<ProgramFixture>();
    m_fixture->config()->setPortNames({});
    // The shipped English texts, so that the steps read as a dealer sees them.
    QVERIFY(QFile::copy(QStringLiteral(VELTRAX_LANGUAGE_DIR "/English.Ini"),
                        m_fixture->path("English.Ini")));
    m_fixture->config()->setLanguage(1, QStringLiteral("English"));
    m_messages = std::make_unique<MessageRecorder>();
    m_window = std::make_unique<MainWindow>(m_fixture->config());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QGuiApplication::clipboard()->clear();
}

void TestHistory::cleanup()
{
    m_window.reset();
    m_messages.reset();
    m_fixture.reset();
}

QPoint TestHistory::cellCentre(int channel, Field field) const
{
    return grid()->visualRect(editor()->tableModel()->indexOf(channel, field)).center();
}

void TestHistory::clickCell(int channel, Field field, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, modifiers, cellCentre(channel, field));
}

void TestHistory::typeIntoCell(int channel, Field field, const QString &text)
{
    clickCell(channel, field);
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focus, text);
    QTest::keyClick(focus, Qt::Key_Return);
    QCoreApplication::processEvents();
}

void TestHistory::key(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key(key), modifiers);
    QCoreApplication::processEvents();
}

QString TestHistory::openSample()
{
    const QString path = m_fixture->path("sample.dat");
    QString error;
    if (!DataFile::save(path, sampleData(), &error))
        qFatal("%s", qPrintable(error));
    if (!m_window->openFile(path))
        qFatal("not opened");
    return path;
}

void TestHistory::edit(Edit kind)
{
    switch (kind) {
    case Edit::CellTyped:
        typeIntoCell(1, Field::Rx, QStringLiteral("455.5"));
        break;
    case Edit::ToneTyped:
        // Each key stores, yet the whole tone is one step.
        typeIntoCell(2, Field::DecodeTone, QStringLiteral("D754I"));
        QCOMPARE(stack()->count(), 1);
        break;
    case Edit::ListChosen:
        clickCell(5, Field::Power);
        QVERIFY(editor()->visibleEditor());
        editor()->visibleEditor()->setCurrentIndex(0);
        break;
    case Edit::ChannelDialog:
        clickCell(2, Field::Number);
        onNextDialog([](QDialog *dialog) {
            dialog->findChild<QCheckBox *>("chfm")->click();
            dialog->findChild<QPushButton *>("btnClose")->click();
        });
        action("E1")->trigger();
        break;
    case Edit::BatchFill:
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
        QCOMPARE(document()->model().code(), QStringLiteral("5510"));
        QVERIFY(document()->fileName().isEmpty());
        break;
    case Edit::Paste:
        QGuiApplication::clipboard()->setText(QStringLiteral("RX Frequency\tQT/DQT Dec\n"
                                                             "462.5\t67.0\n462.55\tD023N\n"));
        clickCell(9, Field::Number);
        key(Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(document()->channel(10).decodeTone().toString(), QStringLiteral("D023N"));
        break;
    case Edit::Cut:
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
        clickCell(1, Field::Number);
        key(Qt::Key_Down, Qt::AltModifier);
        break;
    case Edit::Import: {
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
    const RadioData before = document()->data();
    QVERIFY(!document()->isModified());

    edit(kind);
    QVERIFY(m_messages->shown().isEmpty());
    const RadioData after = document()->data();
    QVERIFY(!(after == before));
    QVERIFY(document()->isModified());
    QCOMPARE(stack()->count(), 1);
    QCOMPARE(stack()->undoText(), undoText);
    QCOMPARE(action("actionUndo")->text(), QStringLiteral("&Undo ") + undoText);

    // Back from a dialog, as the desktop activates the main window again.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    grid()->setFocus();
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(document()->data(), before);
    QVERIFY(!document()->isModified());
    QCOMPARE(document()->fileName(), path);
    QCOMPARE(m_window->statusText(3).isEmpty(), false);
    QVERIFY(m_window->save());
    QCOMPARE(withoutDate(readAll(path)), withoutDate(saved));

    key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(document()->data(), after);
    QVERIFY(document()->isModified());
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(document()->data(), after);
}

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
    QCOMPARE(m_messages->texts(), QStringList{message(Message::ExitQuestion)});

    // New starts a fresh history.
    m_messages->clear();
    action("N1")->trigger();
    QVERIFY(!stack()->canUndo());
    QVERIFY(!action("actionUndo")->isEnabled());
}

// An Open the dealer does not go through with leaves document and history alone.
void TestHistory::declinedOpenChangesNothing()
{
    openSample();
    typeIntoCell(1, Field::Rx, QStringLiteral("455.5"));
    const RadioData edited = document()->data();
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
    const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QStringLiteral("Channel No.\tRX Frequency\tTX Frequency\tQT/DQT Dec\t"
                                      "QT/DQT Enc\tTX Power\tW/N\tScan Add\tBeat Shift\t"
                                      "Busy Lockout"));
    const ChannelTableModel *model = editor()->tableModel();
    for (int n = 1; n <= 3; ++n) {
        const QStringList cells = lines[n].split(u'\t');
        QCOMPARE(cells.size(), Channel::FieldCount);
        for (int f = 0; f < Channel::FieldCount; ++f)
            QCOMPARE(cells[f], model->data(model->indexOf(n, Field(f))).toString());
    }

    // As a spreadsheet gives them back: RX first, CRLF, a tone typed as a number.
    QString sheet = QStringLiteral("RX Frequency\tChannel No.\tQT/DQT Dec\tTX Power\r\n");
    for (int n = 1; n <= 3; ++n) {
        const QStringList cells = lines[n].split(u'\t');
        sheet += cells[1] + u'\t' + cells[0] + u'\t' +
                 (n == 1 ? QStringLiteral("88.50") : cells[3]) + u'\t' + cells[5] +
                 QStringLiteral("\r\n");
    }
    QGuiApplication::clipboard()->setText(sheet);
    clickCell(12, Field::Number);
    key(Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(editor()->selectedChannels(), (QList<int>{12, 13, 14}));
    for (int n = 1; n <= 3; ++n) {
        const Channel source = document()->channel(n), pasted = document()->channel(11 + n);
        QCOMPARE(pasted.rx(), source.rx());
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

    QTest::newRow("beyond channel 16") << "451\n452\n453\n" << 15 << "PasteNoRoom";
    QTest::newRow("a wrong tone") << "RX Frequency\tQT/DQT Enc\n451\t67\n452\tloud\n"
                                  << 1 << "PasteRefused";
    QTest::newRow("outside the model") << "451\n700\n" << 1 << "PasteRefused";
    QTest::newRow("binary") << QStringLiteral("451\x01\x02") << 1 << "PasteNothing";
    QTest::newRow("nothing") << "" << 1 << "PasteNothing";
}

void TestHistory::pasteRefusesWhatDoesNotFitOrIsWrong()
{
    QFETCH(QString, clipboard);
    QFETCH(int, first);
    QFETCH(QString, told);
    openSample();
    const RadioData before = document()->data();
    QGuiApplication::clipboard()->setText(clipboard);
    clickCell(first, Field::Number);
    action("nPaste")->setEnabled(true);
    action("nPaste")->trigger();
    QCOMPARE(document()->data(), before);
    QCOMPARE(stack()->count(), 0);
    QCOMPARE(m_messages->shown().size(), 1);
    const Message expected = told == QLatin1String("PasteNoRoom")    ? Message::PasteNoRoom
                             : told == QLatin1String("PasteRefused") ? Message::PasteRefused
                                                                     : Message::PasteNothing;
    QString start = message(expected);
    start = start.left(start.indexOf(u'%'));
    QVERIFY2(m_messages->shown()[0].text.startsWith(start),
             qPrintable(m_messages->shown()[0].text));
}

void TestHistory::pasteSaysWhatItChangedAndWhatToWatch_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("told");
    const QString header = QStringLiteral("RX Frequency\tTX Frequency\n");
    QTest::newRow("receive only") << header + "451\t\n"
                                  << QStringList{"Pasted, with these warnings:",
                                                 "TX Frequency: no TX frequency: receive only"};
    QTest::newRow("outside the band only")
        << header + "420\t420\n"
        << QStringList{"Pasted, with these warnings:",
                       "RX Frequency: 420.00000 MHz is outside the band 450 - 470 MHz",
                       "TX Frequency: 420.00000 MHz is outside the band 450 - 470 MHz"};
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
    QCOMPARE(m_messages->texts(), QStringList{told.join(u'\n')});
    QCOMPARE(stack()->count(), 1);
    QVERIFY(document()->channel(3).isUsed());
}

void TestHistory::numbersSelectWholeChannels()
{
    clickCell(3, Field::Number);
    clickCell(5, Field::Number, Qt::ShiftModifier);
    clickCell(8, Field::Number, Qt::ControlModifier);
    QCOMPARE(editor()->selectedChannels(), (QList<int>{3, 4, 5, 8}));
    // Any other cell is itself alone, and stands for its channel.
    clickCell(10, Field::Tx, Qt::ShiftModifier);
    QCOMPARE(editor()->selectedChannels(), QList<int>{10});
    QCOMPARE(grid()->selectionModel()->selectedIndexes().size(), 1);
    clickCell(16, Field::Number);
    QVERIFY(!action("nMoveDown")->isEnabled());
    QVERIFY(action("nMoveUp")->isEnabled());
}

void TestHistory::deleteInACellClearsOnlyThatCell_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<Field>("field");
    QTest::addColumn<bool>("escapeFirst");
    QTest::addColumn<Channel>("expected");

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
    if (escapeFirst)
        key(Qt::Key_Escape);
    key(Qt::Key_Delete);
    QCOMPARE(document()->channel(channel), expected);
    for (int n = 1; n <= 16; ++n) {
        if (n != channel)
            QCOMPARE(document()->channel(n), before.channel(n));
    }
    // A change is one step that undoes; no change is no step.
    QCOMPARE(stack()->count(), expected == before.channel(channel) ? 0 : 1);
    QVERIFY(m_messages->shown().isEmpty());
}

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
    action("actionUndo")->trigger();
    QGuiApplication::clipboard()->setText(QStringLiteral("451\n"));
    clickCell(2, Field::Number);
    QCOMPARE(QApplication::focusWidget(), grid());
    // Save questions are answered No, the exit question too.
    m_messages->answer({BoxAnswer::No, BoxAnswer::No});

    QAction *expected = action(command.toLatin1().constData());
    QVERIFY(expected);
    QSignalSpy triggered(expected, &QAction::triggered);
    // The commands that open a dialog find it closed at once.
    QTimer closer;
    connect(&closer, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(50);
    this->key(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(triggered.count(), 1);
}

void TestHistory::importPreviewMarksAndApplies()
{
    openSample();
    const RadioData before = document()->data();
    m_fixture->writeFile(
        "list.csv", "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,"
                    "DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment\n"
                    "1,Gate,451.0031,,0,TSQL,88.5,88.5,023,NN,023,Tone->Tone,NFM,5,,1W,\n"
                    "2,Yard,452,+,5,Tone,67,88.5,023,NN,023,Tone->Tone,AM,5,,5W,\n"
                    "40,Far,453,,0,,88.5,88.5,023,NN,023,Tone->Tone,FM,5,,5W,\n");
    // Cancel changes nothing.
    onNextDialog([](QDialog *dialog) { dialog->reject(); });
    QVERIFY(!m_window->importChannels(m_fixture->path("list.csv")));
    QCOMPARE(document()->data(), before);
    QCOMPARE(stack()->count(), 0);

    bool looked = false;
    onNextDialog([&looked](QDialog *dialog) {
        auto *preview = qobject_cast<ImportDialog *>(dialog);
        QVERIFY(preview);
        QTableWidget *rows = preview->rowTable();
        QCOMPARE(rows->rowCount(), 3);
        // Row 1 stored with its snapped RX marked; row 2 refused for its mode; row 3 skipped.
        // Line, channel, status and the notes first, then the values.
        QCOMPARE(rows->item(0, 2)->text(), QStringLiteral("Stored"));
        QVERIFY(rows->item(0, 3)->text().contains(QStringLiteral("moved to the channel raster")));
        QCOMPARE(rows->item(0, 4)->text(), QStringLiteral("451.00000"));
        QCOMPARE(rows->item(0, 4)->data(Qt::UserRole).toInt(),
                 int(ChannelCsv::Note::Kind::Snapped));
        QCOMPARE(rows->item(0, 13)->text(), QStringLiteral("Gate"));
        QCOMPARE(rows->item(1, 2)->text(), QStringLiteral("Refused"));
        QCOMPARE(rows->item(1, 9)->data(Qt::UserRole).toInt(),
                 int(ChannelCsv::Note::Kind::Unsupported));
        QCOMPARE(rows->item(2, 2)->text(), QStringLiteral("Skipped"));
        // By default only the channels in the list change; the notes wrap in their column.
        QCOMPARE(preview->summary(),
                 QStringLiteral("Channels to store: 1; rows refused: 1; rows skipped: 1. Only "
                                "the channels in the list change; every other channel, and the "
                                "channel of a refused row, stays as it is."));
        QVERIFY(rows->columnWidth(3) <= 320);
        QVERIFY(rows->wordWrap());
        looked = true;
        preview->applyButton()->click();
    });
    QVERIFY(m_window->importChannels(m_fixture->path("list.csv")));
    QVERIFY(looked);
    QCOMPARE(document()->channel(1).rx().toString(), QStringLiteral("451.00000"));
    QCOMPARE(document()->channel(1).decodeTone().toString(), QStringLiteral("88.5"));
    QCOMPARE(ChannelChoice::position(document()->channel(1), Field::Bandwidth), 1);
    QCOMPARE(ChannelChoice::position(document()->channel(1), Field::Power), 0);
    // The exchange layout has no Beat Shift nor Busy Lockout: channel 1 keeps its own.
    QCOMPARE(ChannelChoice::position(document()->channel(1), Field::BusyLockout),
             ChannelChoice::position(before.channel(1), Field::BusyLockout));
    for (int n = 2; n <= 16; ++n)
        QCOMPARE(document()->channel(n), before.channel(n));
    action("actionUndo")->trigger();
    QCOMPARE(document()->data(), before);

    // Replacing the whole list empties every channel it does not fill.
    onNextDialog([](QDialog *dialog) {
        auto *preview = qobject_cast<ImportDialog *>(dialog);
        preview->findChild<QRadioButton *>("rReplaceAll")->click();
        QVERIFY(preview->summary().endsWith("Every channel the list does not fill will be empty."));
        preview->applyButton()->click();
    });
    QVERIFY(m_window->importChannels(m_fixture->path("list.csv")));
    QCOMPARE(document()->channel(1).rx().toString(), QStringLiteral("451.00000"));
    for (int n = 2; n <= 16; ++n)
        QVERIFY(!document()->channel(n).isUsed());
    action("actionUndo")->trigger();

    // A file that is no channel list is refused before any preview.
    m_fixture->writeFile("photo.csv", QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"));
    QVERIFY(!m_window->importChannels(m_fixture->path("photo.csv")));
    QCOMPARE(m_messages->shown().size(), 1);
    QVERIFY(m_messages->shown()[0].text.startsWith(message(Message::ImportFailed)));
    QVERIFY(m_messages->shown()[0].text.endsWith(message(Message::ListNotText)));
}

// A 20-row list numbered from 101 with one VHF row: every row is shown;
// placing in order, skipping what does not fit and unticking rows decide
// what Apply stores.
void TestHistory::importPreviewPlacesTickedRows()
{
    QByteArray list = "Location,Frequency\n";
    for (int i = 0; i < 20; ++i)
        list += QStringLiteral("%1,%2\n")
                    .arg(101 + i)
                    .arg(i == 1 ? QStringLiteral("146.52")
                                : QStringLiteral("462.%1").arg(5625 + 250 * i))
                    .toUtf8();
    m_fixture->writeFile("long.csv", list);
    onNextDialog([](QDialog *dialog) {
        auto *preview = qobject_cast<ImportDialog *>(dialog);
        QTableWidget *rows = preview->rowTable();
        QCOMPARE(rows->rowCount(), 20);
        // As listed nothing fits a channel: Apply stays off and says what would
        // store the rows; each row skipped for its Location still shows its values.
        QVERIFY(!preview->applyButton()->isEnabled());
        const QString said = preview->findChild<QLabel *>("stSummary")->text();
        QVERIFY2(said.contains(QStringLiteral("Place the rows in order from channel 1")),
                 qPrintable(said));
        QCOMPARE(rows->item(0, 4)->text(), QStringLiteral("462.56250"));
        preview->renumberBox()->click();
        // The VHF row refuses the list until the rows that do not fit are skipped.
        QCOMPARE(preview->import().refusedRows(), 1);
        preview->takeFittingBox()->click();
        QCOMPARE(preview->import().refusedRows(), 0);
        QCOMPARE(rows->item(0, 1)->text(), QStringLiteral("1"));
        QCOMPARE(rows->item(1, 2)->text(), QStringLiteral("Skipped"));
        // A row the option skipped shows unticked, and only the option takes it back.
        QCOMPARE(rows->item(1, 0)->checkState(), Qt::Unchecked);
        QVERIFY(!(rows->item(1, 0)->flags() & Qt::ItemIsUserCheckable));
        QCOMPARE(rows->item(2, 1)->text(), QStringLiteral("2"));
        // Unticking the first row moves every later row up one channel.
        rows->item(0, 0)->setCheckState(Qt::Unchecked);
        QCOMPARE(rows->item(0, 0)->checkState(), Qt::Unchecked);
        QCOMPARE(rows->item(0, 2)->text(), QStringLiteral("Skipped"));
        QCOMPARE(rows->item(2, 1)->text(), QStringLiteral("1"));
        QCOMPARE(rows->item(17, 1)->text(), QStringLiteral("16"));
        QCOMPARE(rows->item(18, 2)->text(), QStringLiteral("Skipped"));
        QVERIFY(preview->applyButton()->isEnabled());
        preview->applyButton()->click();
    });
    QVERIFY(m_window->importChannels(m_fixture->path("long.csv")));
    QCOMPARE(document()->channel(1).rx().toString(), QStringLiteral("462.61250"));
    QCOMPARE(document()->channel(16).rx().toString(), QStringLiteral("462.98750"));
}

// A wide PMR446 channel under Europe's rules: its cell says why in the
// warning colour, and writing asks first, No being the default. Under the
// US rules, chosen in Setup, the same channel breaks none.
void TestHistory::serviceRulesWarnInTheGridAndBeforeWriting()
{
    Channel pmr = Channel::withDefaults(frequencyOf("446.00625"));
    pmr.setBandwidth(Channel::Bandwidth::Wide);
    pmr.setPower(Channel::Power::Low);
    document()->setChannel(2, pmr);
    const ChannelTableModel *model = editor()->tableModel();
    const QModelIndex bandwidth = model->indexOf(2, Field::Bandwidth);
    action("nRegionUs")->trigger();
    QVERIFY(bandwidth.data(Qt::ToolTipRole).isNull());
    action("nRegionEu")->trigger();
    QVERIFY(action("nRegionEu")->isChecked() && !action("nRegionUs")->isChecked());
    QCOMPARE(m_fixture->config()->preferences().value(Preferences::Region), QStringLiteral("eu"));
    const QString said = QStringLiteral(
        "Europe (CEPT) rules: channel 2: 446.00625 MHz belongs to PMR446, which is narrow only");
    QCOMPARE(bandwidth.data(Qt::ToolTipRole).toString(), said);
    QVERIFY(bandwidth.data(Qt::BackgroundRole).value<QBrush>().color().isValid());
    QVERIFY(bandwidth.data(ChannelTableModel::BrokenRuleRole).toBool());
    QCOMPARE(bandwidth.data(Qt::AccessibleDescriptionRole).toString(), said);
    // Beside the colour, the cell shows a sign in text; its value stays as it is.
    QStyleOptionViewItem option;
    auto *view = editor()->findChild<QAbstractItemView *>("gvData");
    qobject_cast<ChannelChoiceDelegate *>(view->itemDelegateForIndex(bandwidth))
        ->initStyleOption(&option, bandwidth);
    QVERIFY2(option.text.startsWith(QChar(0x26A0)), qPrintable(option.text));
    QCOMPARE(bandwidth.data().toString(), QStringLiteral("Wide"));
    QVERIFY(model->indexOf(2, Field::Rx).data(Qt::ToolTipRole).isNull());
    // A cell that breaks nothing takes the palette's colours.
    QVERIFY(model->indexOf(2, Field::Rx).data(Qt::BackgroundRole).isNull());
    QVERIFY(!model->indexOf(2, Field::Rx).data(ChannelTableModel::BrokenRuleRole).toBool());
    QCOMPARE(model->indexOf(3, Field::Rx).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("empty"));

    m_messages->answer({BoxAnswer::No});
    action("W2")->trigger();
    QCOMPARE(m_messages->shown().size(), 1);
    QCOMPARE(m_messages->shown()[0].kind, BoxKind::YesNoDefaultNo);
    QCOMPARE(
        m_messages->shown()[0].text.split(u'\n'),
        QStringList({message(Message::ServiceBreaksRules), said, message(Message::WriteAnyway)}));
    // Narrow, the channel breaks no rule: Write goes straight to its dialog.
    pmr.setBandwidth(Channel::Bandwidth::Narrow);
    document()->setChannel(2, pmr);
    QVERIFY(bandwidth.data(Qt::ToolTipRole).isNull());
    m_messages->clear();
    bool opened = false;
    onNextDialog([&opened](QDialog *dialog) {
        opened = true;
        dialog->reject();
    });
    action("W2")->trigger();
    QVERIFY(opened);
    for (const ShownMessage &shown : m_messages->shown())
        QVERIFY(shown.kind != BoxKind::YesNoDefaultNo);
}

// File > New From Channel Plan: the plan's channels are previewed, and Ok
// makes an untitled document of its model that asks to be saved.
void TestHistory::newDocumentFromChannelPlan()
{
    openSample();
    onNextDialog([](QDialog *dialog) {
        auto *plans = qobject_cast<ChannelPlanDialog *>(dialog);
        QVERIFY(plans);
        QCOMPARE(plans->planTable()->rowCount(), 13);
        plans->choosePlan(QStringLiteral("murs"));
        QCOMPARE(plans->chosenPlan(), QStringLiteral("murs"));
        QCOMPARE(plans->channelTable()->rowCount(), 5);
        QCOMPARE(plans->channelTable()->item(3, 1)->text(), QStringLiteral("154.57000"));
        QCOMPARE(plans->channelTable()->item(3, 4)->text(), QStringLiteral("Wide"));
        dialog->findChild<QPushButton *>("btnOk")->click();
    });
    action("nNewPlan")->trigger();
    QCOMPARE(document()->model().code(), QStringLiteral("5510"));
    QCOMPARE(document()->data().usedChannels(), 5);
    QCOMPARE(document()->channel(1).rx().toString(), QStringLiteral("151.82000"));
    QVERIFY(document()->fileName().isEmpty());
    QVERIFY(document()->isModified());
    QVERIFY(m_messages->shown().isEmpty());

    // Freenet in Europe: the band of the radio read last, said in the status
    // bar, and the notice that only certified radios may use it, once.
    action("nRegionEu")->trigger();
    m_fixture->config()->rememberReadRadio(QStringLiteral("5510"), QStringLiteral("136 - 150MHz"));
    onNextDialog([](QDialog *dialog) {
        auto *plans = qobject_cast<ChannelPlanDialog *>(dialog);
        QVERIFY(plans);
        plans->choosePlan(QStringLiteral("freenet"));
        QCOMPARE(plans->channelTable()->item(0, 5)->text(), QStringLiteral("Freenet 1"));
        dialog->findChild<QPushButton *>("btnOk")->click();
    });
    m_messages->answer({BoxAnswer::No}); // the current document is not saved
    action("nNewPlan")->trigger();
    QCOMPARE(document()->data().band(), QStringLiteral("136 - 150MHz"));
    QCOMPARE(m_window->statusBar()->currentMessage(),
             message(Message::PlanBandOfRadio)
                 .arg(QStringLiteral("Freenet (Germany)"), QStringLiteral("136 - 150MHz")));
    QCOMPARE(m_messages->shown().size(), 2);
    QCOMPARE(m_messages->shown().last().text, message(Message::CertifiedOnly));
    // The report carries the channel card.
    const QList<ReportRecord> records = m_window->reportTables().records();
    QCOMPARE(records.last().aField, QStringLiteral("6 = Freenet 6"));
    QCOMPARE(records.last().section, ReportTables::CardSection);
}

// A list whose frequencies fit only the other model makes a document of that
// model, which one Undo takes back; the preview says so first.
void TestHistory::importOfAnotherModelsList()
{
    const QString path = openSample();
    const RadioData before = document()->data();
    m_fixture->writeFile("vhf.csv", "Location,Name,Frequency\n0,Gate,146.52\n1,Yard,151.625\n");
    onNextDialog([this](QDialog *dialog) {
        auto *preview = qobject_cast<ImportDialog *>(dialog);
        QVERIFY(preview);
        QCOMPARE(
            preview->notices().split(u'\n'),
            QStringList({message(Message::ListModelChosen)
                             .arg(QStringLiteral("Veltrax(VHF)"), QStringLiteral("136 - 174MHz")),
                         message(Message::ListZeroBased),
                         message(Message::ListNamesNotKept).arg(QStringLiteral("2"))}));
        QVERIFY(!preview->findChild<QRadioButton *>("rOnlyListed")->isEnabled());
        QCOMPARE(preview->mode(), ChannelCsv::ApplyMode::ReplaceAll);
        preview->applyButton()->click();
    });
    QVERIFY(m_window->importChannels(m_fixture->path("vhf.csv")));
    QCOMPARE(document()->model().code(), QStringLiteral("5510"));
    QCOMPARE(document()->channel(1).rx().toString(), QStringLiteral("146.52000"));
    QCOMPARE(document()->channel(2).rx().toString(), QStringLiteral("151.62500"));
    QVERIFY(!document()->channel(3).isUsed());
    QCOMPARE(document()->data().settings(), before.settings());
    QVERIFY(document()->fileName().isEmpty());
    action("actionUndo")->trigger();
    QCOMPARE(document()->data(), before);
    QCOMPARE(document()->fileName(), path);
}

void TestHistory::exportWritesBothLayouts()
{
    openSample();
    const QString grid = m_fixture->path("grid.csv"), other = m_fixture->path("other.csv");
    QVERIFY(m_window->exportChannels(grid, false));
    QVERIFY(m_window->exportChannels(other, true));
    QVERIFY(readAll(grid).startsWith("Channel No.,RX Frequency,"));
    QVERIFY(readAll(other).startsWith("Location,Name,Frequency,Duplex,"));
    // Both read back as the channels exported.
    for (const QString &path : {grid, other}) {
        onNextDialog(
            [](QDialog *dialog) { dialog->findChild<QPushButton *>("btnApply")->click(); });
        QVERIFY(m_window->importChannels(path));
        for (int n = 1; n <= 16; ++n)
            QCOMPARE(document()->channel(n).rx(), sampleData().channel(n).rx());
    }
    // The exchange export said once what it could not carry.
    QCOMPARE(m_messages->texts(),
             QStringList{message(Message::ExportNoFlags).arg(QStringLiteral("1-2, 16"))});
    QVERIFY(!m_window->exportChannels(m_fixture->path("no/such/folder.csv"), false));
    QCOMPARE(m_messages->shown().size(), 2);
    // The open data file is never replaced by its list.
    const QString dataFile = document()->fileName();
    const QByteArray before = readAll(dataFile);
    QVERIFY(!dataFile.isEmpty());
    QVERIFY(!m_window->exportChannels(dataFile, false));
    QCOMPARE(m_messages->texts().last(),
             message(Message::WouldReplaceRecord).arg(QDir::toNativeSeparators(dataFile)));
    QCOMPARE(readAll(dataFile), before);
}

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
