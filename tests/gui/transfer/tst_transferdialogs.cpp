/*
 * Drives the radio read and write windows through their real buttons against a simulated radio,
 * then checks the document, the radio's image, the message boxes, the backup folder and the
 * inventory. Reads start from the main window, whose action opens a modal dialog and does not
 * return until it closes, so the helpers that press its buttons are armed before the action is
 * triggered. Most write tests show a WriteRadioDialog themselves and wait on it with waitUntil().
 * Answers to message boxes are likewise queued before the step that raises the box. The recorder
 * keeps adding texts until cleared, and the finish conditions depend on that.
 */
#include "gui/transfer/TransferCase.h"

#include "core/image/DataFile.h"
#include "core/image/Document.h"
#include "core/records/BackupStore.h"
#include "core/records/RecordStore.h"
#include "core/values/RadioModel.h"
#include "gui/channels/ChannelEditor.h"
#include "gui/channels/ChannelTableModel.h"
#include "gui/main/DocumentHistory.h"
#include "gui/main/MainWindow.h"
#include "gui/transfer/TransferDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

using Message = MessageCatalog::Message;

namespace {

// Presses Ok in the next transfer dialog, then, once `finished` holds, Cancel
// (unless the dialog closed by itself).
void runNextTransfer(std::function<bool()> finished, QList<int> *progressSeen = nullptr)
{
    // Queued rather than run at once: the caller next triggers an action that blocks in the
    // dialog's own event loop, and that loop delivers this call. Run directly, it would find no
    // dialog yet.
    QTimer::singleShot(0, [finished, progressSeen] {
        auto *dialog = qobject_cast<TransferDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto *bar = dialog->findChild<QProgressBar *>("pBar");
        // Connected before Ok is pressed so the first steps are recorded too. The list is written
        // through a bare pointer and must outlive the dialog.
        if (progressSeen)
            QObject::connect(bar, &QProgressBar::valueChanged,
                             [progressSeen](int v) { progressSeen->append(v); });
        dialog->findChild<QPushButton *>("btnOk")->click();
        // Owned by the dialog, so a dialog that closes by itself and is destroyed takes the poll
        // with it.
        auto *poll = new QTimer(dialog);
        QObject::connect(poll, &QTimer::timeout, dialog, [dialog, finished, poll] {
            if (!finished())
                return;
            // Stopped first, or further ticks during the 100 ms would queue more Cancel clicks.
            // The delay lets the dialog finish or close by itself, and the dialog as context drops
            // the click if it has been destroyed by then.
            poll->stop();
            QTimer::singleShot(100, dialog, [dialog] {
                if (dialog->isVisible())
                    dialog->findChild<QPushButton *>("btnCancel")->click();
            });
        });
        poll->start(5);
    });
}

// The same once the transfer window is the modal one: a window that opens
// it from another dialog's button has closed that dialog first.
void runTransferWhenShown(std::function<bool()> finished)
{
    // Has no parent, since the dialog it waits for does not exist yet; it therefore has to delete
    // itself.
    auto *wait = new QTimer;
    QObject::connect(wait, &QTimer::timeout, [wait, finished] {
        if (!qobject_cast<TransferDialog *>(QApplication::activeModalWidget()))
            return;
        // Deletion is deferred because this code runs inside the timer's own signal; the captured
        // `finished` must stay alive until it has been handed on below. The stop keeps a second
        // tick from pressing the buttons twice.
        wait->deleteLater();
        wait->stop();
        runNextTransfer(finished);
    });
    wait->start(5);
}

} // namespace

// Qt Test runs the private slots in the order declared, with init() before and cleanup() after
// each test, so every test gets its own cable, program folder and message recorder.
class TestTransferDialogs : public TransferCase
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void readThroughMainWindow();
    void readOverUnsavedEditsAsksAndUndoes();
    void failedReadChangesNothing();
    void backupThatCannotBeKeptIsToldOnce();
    void writeThroughDialog();
    void writeKeepsACopyFirst();
    void failedCopyWritesNothing();
    void failedCopyRetriedThenWrites();
    void writeAsksBeforeABandChange();
    void emptyLanguageTextsChangeNothing();
    void valuesTheRadioRefusesAreNotWritten();
    void cancelledWriteSaysRadioIsPartlyWritten();
    void restoreFromTheRadiosWindow();
};

// Follows one read from the menu action to each place its result lands: document, channel grid,
// title data, inventory and backup folder. The kept copy is then opened again through the Backups
// dialog.
void TestTransferDialogs::readThroughMainWindow()
{
    const RadioData radioData = sampleData("5510");
    SimulatedRadio radio(imageOf(radioData));
    SimulatedRadio::Behaviour b;
    b.identCode = "5510";
    radio.setBehaviour(b);
    plug(radio);

    auto window = openWindow();
    // Gives the document a name, so that the empty file name checked after the read is a real
    // change.
    window->document()->setFileName("old.dat");
    QList<int> progress;
    runNextTransfer([this] { return m_messages->texts().contains(message(Message::ReadComplete)); },
                    &progress);
    // Returns once the dialog has been closed by the helper, so the checks below see a finished
    // read.
    window->findChild<QAction *>("R1")->trigger();

    QCOMPARE(m_messages->texts(), QStringList{message(Message::ReadComplete)});
    const Document *document = window->document();
    QCOMPARE(document->data(), radioData);
    const ChannelTableModel *grid = window->channelEditor()->tableModel();
    QCOMPARE(grid->data(grid->indexOf(1, Channel::Field::EncodeTone)).toString(),
             QStringLiteral("D023N"));
    QCOMPARE(grid->data(grid->indexOf(1, Channel::Field::Power)).toString(),
             QStringLiteral("High"));
    // The sample's channel 2 has no transmit frequency; its cell must stay editable all the same,
    // so that one can be entered.
    QCOMPARE(document->channel(2).tx(), Frequency());
    QVERIFY(grid->flags(grid->indexOf(2, Channel::Field::Tx)) & Qt::ItemIsEditable);
    QVERIFY(document->isModified());
    QCOMPARE(document->fileName(), QString());
    QCOMPARE(window->findChild<QLabel *>("stModel")->text(), QStringLiteral("Veltrax(VHF)"));
    QVERIFY(progress.size() > 10);
    // The highest value is taken rather than the last, because the bar may go back once the
    // transfer is over.
    QCOMPARE(*std::max_element(progress.begin(), progress.end()), 24);

    // The inventory has the radio's row, with what it held.
    RecordStore store(m_fixture->config()->recordsUrl());
    QString why;
    QVERIFY2(store.open(&why), qPrintable(why));
    // Message B is what the history is looked up by, so the sample must have one for the lookup to
    // mean anything.
    QVERIFY(!radioData.messages().messageB().isEmpty());
    const auto history = store.history(radioData.messages().messageB(), &why);
    QVERIFY2(history && history->size() == 1, qPrintable(why));
    QCOMPARE(history->at(0).model, QStringLiteral("5510"));
    // The row keeps the data in encoded file form, so it is decoded before comparing.
    QCOMPARE(DataFile::decode(history->at(0).held).data, radioData);

    // A copy of what the radio held is kept, and the Backups dialog opens it.
    const QList<BackupStore::Entry> copies = BackupStore(m_fixture->backupFolder()).list();
    QCOMPARE(copies.size(), 1);
    QVERIFY(copies[0].path.endsWith(QStringLiteral("_5510.dat")));
    QCOMPARE(DataFile::load(copies[0].path).data, radioData);
    // The read left the document modified, so newDocument() asks about saving; the answer has to
    // be waiting by then.
    m_messages->answer({BoxAnswer::No});
    window->newDocument();
    // Armed before the action for the same reason as the transfers: the Backups dialog blocks
    // until it is closed.
    onNextDialog([](QDialog *dialog) {
        auto *list = dialog->findChild<QTableWidget *>("gvCopies");
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->item(0, 1)->text(), QStringLiteral("Veltrax(VHF)"));
        QCOMPARE(list->item(0, 3)->text(), QStringLiteral("4"));
        dialog->findChild<QPushButton *>("btnOpen")->click();
    });
    window->findChild<QAction *>("nBackups")->trigger();
    QCOMPARE(document->data(), radioData);
    // Save asks where: the copy stays as it was kept.
    QCOMPARE(document->fileName(), QString());
}

// A read over edits not yet saved asks to save them first, as New and Open
// do; the read is then one step of the history, which Undo takes back.
void TestTransferDialogs::readOverUnsavedEditsAsksAndUndoes()
{
    const RadioData radioData = sampleData();
    SimulatedRadio radio(imageOf(radioData));
    plug(radio);
    auto window = openWindow();
    Document *document = window->document();
    const QString path = m_fixture->path("mine.dat");
    // Starting from a file on disk gives the document a path, so Yes to the save question can
    // write without asking where.
    QVERIFY(DataFile::save(path, emptyData("5520")));
    QVERIFY(window->openFile(path));
    // The edit goes through the history, not straight to the document, so that undo has an earlier
    // step to return to below the read.
    window->history()->setChannel(3, Channel::withDefaults(frequencyOf("455.00000")),
                                  {Message::UndoChannel, {"3"}, {}});
    const RadioData mine = document->data();

    // Yes: saved first, then read.
    runNextTransfer(
        [this] { return m_messages->texts().contains(message(Message::ReadComplete)); });
    // No answer is queued here; the recorder's own reply to the save question counts as Yes, as
    // the file's contents show below.
    window->findChild<QAction *>("R1")->trigger();
    QCOMPARE(m_messages->texts(),
             QStringList({message(Message::SaveQuestion), message(Message::ReadComplete)}));
    QCOMPARE(DataFile::load(path).data, mine);
    QCOMPARE(document->data(), radioData);
    QVERIFY(document->isModified());
    QCOMPARE(document->fileName(), QString());

    // One step: undone, the saved document and its file name are back.
    QUndoStack *stack = window->history()->stack();
    QCOMPARE(stack->undoText(), message(Message::UndoRead));
    stack->undo();
    QCOMPARE(document->data(), mine);
    QCOMPARE(document->fileName(), path);
    QVERIFY(!document->isModified());

    // No: the edits go without being saved.
    stack->redo();
    // Without this the first read's completion text would still be there, and the finish condition
    // would hold before the second read had begun.
    m_messages->clear();
    m_messages->answer({BoxAnswer::No});
    runNextTransfer(
        [this] { return m_messages->texts().contains(message(Message::ReadComplete)); });
    window->findChild<QAction *>("R1")->trigger();
    QCOMPARE(m_messages->texts(),
             QStringList({message(Message::SaveQuestion), message(Message::ReadComplete)}));
    // The redone document holds the radio's data, so a save at this point would have replaced the
    // edits in the file.
    QCOMPARE(DataFile::load(path).data, mine);
}

void TestTransferDialogs::backupThatCannotBeKeptIsToldOnce()
{
    SimulatedRadio radio(imageOf(sampleData()));
    plug(radio);
    // A file where the folder should be.
    m_fixture->writeFile("backups", "not a folder");
    auto window = openWindow();
    for (int read = 1; read <= 2; ++read) {
        // The first read left a document not yet saved; it is not to be saved.
        if (read == 2)
            m_messages->answer({BoxAnswer::No});
        // Texts add up over both rounds, so the condition counts them: round 2 is finished at two
        // completions, where a plain contains() would be true from the start.
        runNextTransfer([this, read] {
            return m_messages->texts().count(message(Message::ReadComplete)) == read;
        });
        window->findChild<QAction *>("R1")->trigger();
    }
    // Both reads complete; the copy's failure is told after the first only.
    QCOMPARE(m_messages->texts().count(message(Message::ReadComplete)), 2);
    // Two boxes per round: completion and the backup failure in the first, the save question and
    // completion in the second. That puts the failure at index 1.
    QCOMPARE(m_messages->shown().size(), 4);
    QVERIFY(m_messages->shown()[1].text.startsWith(
        message(Message::BackupFailed).arg(m_fixture->backupFolder())));
    QCOMPARE(window->document()->data(), sampleData());
}

void TestTransferDialogs::failedReadChangesNothing()
{
    SimulatedRadio radio(imageOf(sampleData("5510")));
    SimulatedRadio::Behaviour b;
    b.identCode = "5510";
    b.answerRequests = 44; // silent from the basic settings on
    radio.setBehaviour(b);
    plug(radio);

    auto window = openWindow();
    Document *document = window->document();
    // Channel, messages and settings all get values that differ from the radio's, so a read that
    // copied over just some of them would show in the comparison.
    RadioData mine = document->data();
    mine.setChannel(1, Channel::withDefaults(frequencyOf("460.00000")));
    EmbeddedMessages messages;
    messages.setMessageA("MINE");
    mine.setMessages(messages);
    RadioSettings settings;
    settings.setValue(RadioSettings::Setting::Squelch, 7);
    mine.setSettings(settings);
    document->setData(mine);
    // Marked as saved so that no save question comes up; the queued Cancel then goes to the
    // communication error.
    document->setModified(false);
    m_messages->answer({BoxAnswer::Cancel});
    runNextTransfer(
        [this] { return m_messages->texts().contains(message(Message::NoCommunication)); });
    window->findChild<QAction *>("R1")->trigger();

    QCOMPARE(m_messages->texts(), QStringList{message(Message::NoCommunication)});
    QCOMPARE(document->data(), mine);
    // The radio is a 5510, so the model code shows that not even its identity reached the
    // document.
    QCOMPARE(document->data().modelCode(), QStringLiteral("5520"));
    QCOMPARE(document->data().band(), QStringLiteral("450 - 470MHz"));
    QVERIFY(!document->isModified());
    // A read that failed keeps no copy.
    QVERIFY(BackupStore(m_fixture->backupFolder()).list().isEmpty());
}

void TestTransferDialogs::writeThroughDialog()
{
    const RadioData data = sampleData();
    const QByteArray expected = imageOf(data);
    SimulatedRadio radio;
    plug(radio);

    // Used without a main window and shown with show(), which does not block, so the test presses
    // the buttons directly and no helper is needed.
    WriteRadioDialog dialog(data, m_fixture->config());
    QList<int> progress;
    connect(dialog.findChild<QProgressBar *>("pBar"), &QProgressBar::valueChanged,
            [&progress](int v) { progress.append(v); });
    dialog.show();
    auto *ok = dialog.findChild<QPushButton *>("btnOk");
    QVERIFY(ok->isEnabled());
    ok->click();
    QVERIFY(waitUntil([&] { return m_messages->texts().contains(message(Message::WriteComplete)); },
                      20000));
    QVERIFY(dialog.isVisible());
    QVERIFY(ok->isEnabled());
    QCOMPARE(dialog.findChild<QProgressBar *>("pBar")->value(), 0);
    // The bar is already back at 0 by now, so reaching the end can only be seen in the recorded
    // values.
    QVERIFY(progress.contains(dialog.findChild<QProgressBar *>("pBar")->maximum()));
    // Compares the 256 bytes from 0x10 to 0x10F; hex form makes a mismatch readable in the test
    // output.
    QCOMPARE(radio.image().mid(0x10, 0x100).toHex(), expected.mid(0x10, 0x100).toHex());
    dialog.findChild<QPushButton *>("btnCancel")->click();
    QVERIFY(!dialog.isVisible());
}

// With the box ticked, Ok reads what the radio holds into the backups, then writes.
void TestTransferDialogs::writeKeepsACopyFirst()
{
    const RadioData before = sampleData();
    SimulatedRadio radio(imageOf(before));
    plug(radio);
    // Differs from what the radio holds, so the copy's contents prove the order: read after the
    // write, it would hold this data instead.
    RadioData next = emptyData("5520");
    next.setChannel(7, Channel::withDefaults(frequencyOf("455.50000")));

    WriteRadioDialog dialog(next, m_fixture->config());
    dialog.setKeepCopyFirst(true);
    dialog.show();
    QVERIFY(dialog.findChild<QCheckBox *>("chKeepCopy")->isChecked());
    // The bar counts each phase from 0; the phase is named, so it never seems to run back.
    QStringList phases;
    // A phase is added only when the text differs from the last one, so many bar steps within a
    // phase leave a single entry.
    connect(dialog.findChild<QProgressBar *>("pBar"), &QProgressBar::valueChanged, this, [&] {
        if (phases.isEmpty() || phases.last() != dialog.phaseText())
            phases << dialog.phaseText();
    });
    dialog.findChild<QPushButton *>("btnOk")->click();
    QVERIFY(waitUntil([&] { return m_messages->texts().contains(message(Message::WriteComplete)); },
                      30000));
    // Only the first two entries matter here; the bar's return to 0 at the end may add another.
    QCOMPARE(phases.mid(0, 2), QStringList({"Copying what the radio held", "Writing"}));
    // The copy's completion is no message of its own; the write's is.
    QCOMPARE(m_messages->texts(), QStringList{message(Message::WriteComplete)});
    const QList<BackupStore::Entry> copies = BackupStore(m_fixture->backupFolder()).list();
    QCOMPARE(copies.size(), 1);
    QCOMPARE(copies[0].path, dialog.keptCopy());
    QCOMPARE(DataFile::load(copies[0].path).data, before);
    QCOMPARE(radio.image().toHex(), imageOf(next).toHex());
    dialog.findChild<QPushButton *>("btnCancel")->click();
}

// A radio built for another band: the dealer is asked, No by default; No
// leaves the radio as it was and Ok may try again, Yes writes.
void TestTransferDialogs::writeAsksBeforeABandChange()
{
    const QByteArray held = imageOf(sampleData("5520", "450 - 470MHz"));
    SimulatedRadio radio(held);
    plug(radio);
    const RadioData plan = sampleData("5520", "400 - 470MHz");
    WriteRadioDialog dialog(plan, m_fixture->config());
    dialog.show();
    // The radio's present band fills the first place and the plan's band the second.
    const QString question =
        message(Message::BandChange)
            .arg(QStringLiteral("450 - 470MHz"), QStringLiteral("400 - 470MHz"));
    m_messages->answer({BoxAnswer::No});
    auto *ok = dialog.findChild<QPushButton *>("btnOk");
    ok->click();
    // Both parts are needed: Ok is also enabled before the transfer starts, and the box alone does
    // not show that the session has ended and Ok can be pressed again.
    QVERIFY(waitUntil([&] { return ok->isEnabled() && !m_messages->shown().isEmpty(); }, 20000));
    QCOMPARE(m_messages->texts(), QStringList{question});
    QCOMPARE(m_messages->shown().first().kind, BoxKind::YesNoDefaultNo);
    QCOMPARE(radio.image(), held);
    m_messages->answer({BoxAnswer::Yes});
    ok->click();
    QVERIFY(waitUntil([&] { return m_messages->texts().contains(message(Message::WriteComplete)); },
                      20000));
    // The question appears twice because the second Ok starts afresh; the earlier No is not
    // remembered.
    QCOMPARE(m_messages->texts(),
             QStringList({question, question, message(Message::WriteComplete)}));
    // Covers 0x3D0 bytes from 0x10, that is up to 0x3DF.
    QCOMPARE(radio.image().mid(0x10, 0x3D0).toHex(), imageOf(plan).mid(0x10, 0x3D0).toHex());
    dialog.findChild<QPushButton *>("btnCancel")->click();
}

// A copy that cannot be read writes nothing, and Ok may try again.
void TestTransferDialogs::failedCopyWritesNothing()
{
    SimulatedRadio radio(imageOf(sampleData()));
    SimulatedRadio::Behaviour b;
    // The radio falls silent after five requests, while the copy is still being read and before
    // the write phase.
    b.answerRequests = 5;
    radio.setBehaviour(b);
    plug(radio);
    WriteRadioDialog dialog(emptyData("5520"), m_fixture->config());
    dialog.setKeepCopyFirst(true);
    dialog.show();
    m_messages->answer({BoxAnswer::Cancel});
    auto *ok = dialog.findChild<QPushButton *>("btnOk");
    ok->click();
    QVERIFY(waitUntil([&] { return !m_messages->shown().isEmpty(); }, 30000));
    QCOMPARE(m_messages->texts(), QStringList{message(Message::NoCommunication)});
    // The box comes up before the session is wound up, so Ok is waited for separately.
    QVERIFY(waitUntil([&] { return ok->isEnabled(); }));
    QCOMPARE(radio.writeRequests(), 0);
    QVERIFY(BackupStore(m_fixture->backupFolder()).list().isEmpty());
    QVERIFY(dialog.keptCopy().isEmpty());
    dialog.findChild<QPushButton *>("btnCancel")->click();
}

// The copy's read fails and the dealer answers Retry: the copy is read
// again on the radio's port, kept, and the write follows.
void TestTransferDialogs::failedCopyRetriedThenWrites()
{
    const RadioData before = sampleData();
    SimulatedRadio radio(imageOf(before));
    SimulatedRadio::Behaviour b;
    b.answerRequests = 5;
    radio.setBehaviour(b);
    plug(radio);
    RadioData next = emptyData("5520");
    next.setChannel(2, Channel::withDefaults(frequencyOf("455.25000")));
    WriteRadioDialog dialog(next, m_fixture->config());
    dialog.setKeepCopyFirst(true);
    dialog.show();
    m_messages->answer({BoxAnswer::Retry});
    // The radio answers again once the dealer was told it did not.
    m_meanwhile = [&] {
        // Called repeatedly between the clock's timers, so once a box has been shown it sets the
        // same default behaviour again and again, with no further effect.
        if (!m_messages->shown().isEmpty())
            radio.setBehaviour(SimulatedRadio::Behaviour{});
    };
    dialog.findChild<QPushButton *>("btnOk")->click();
    // The first box is the failure that gets Retry; the second marks the end of the write.
    QVERIFY(waitUntil([&] { return m_messages->shown().size() >= 2; }));
    QCOMPARE(m_messages->texts(),
             QStringList({message(Message::NoCommunication), message(Message::WriteComplete)}));
    const QList<BackupStore::Entry> copies = BackupStore(m_fixture->backupFolder()).list();
    QCOMPARE(copies.size(), 1);
    QCOMPARE(DataFile::load(copies[0].path).data, before);
    QCOMPARE(radio.image().toHex(), imageOf(next).toHex());
    dialog.findChild<QPushButton *>("btnCancel")->click();
}

void TestTransferDialogs::emptyLanguageTextsChangeNothing()
{
    m_fixture->writeFile("Blank.Ini", "[Language]\nComError=\nReadOk=\nWriteOk=\n");
    // The name matches the file just written, and the language is chosen before the window opens,
    // so the window starts with it.
    m_fixture->config()->setLanguage(0, "Blank");
    const RadioData radioData = sampleData();
    SimulatedRadio radio(imageOf(radioData));
    plug(radio);
    auto window = openWindow();

    // No handshake: the read fails and the channels stay as they were.
    SimulatedRadio::Behaviour refusing;
    refusing.handshakeReply = 0x15;
    radio.setBehaviour(refusing);
    m_messages->answer({BoxAnswer::Cancel});
    // Waits for any box at all, because a blank text cannot be told from another by its wording;
    // the box kind is checked instead.
    runNextTransfer([this] { return !m_messages->shown().isEmpty(); });
    window->findChild<QAction *>("R1")->trigger();
    QCOMPARE(m_messages->shown().size(), 1);
    QCOMPARE(m_messages->shown().first().kind, BoxKind::RetryCancel);
    QVERIFY(!window->document()->channel(1).isUsed());

    // A complete read, whose message is empty, loads the radio's channels.
    radio.setBehaviour(SimulatedRadio::Behaviour{});
    // The failed read's box would otherwise end the wait for the second read at once.
    m_messages->clear();
    runNextTransfer([this] { return !m_messages->shown().isEmpty(); });
    window->findChild<QAction *>("R1")->trigger();
    QCOMPARE(m_messages->texts(), QStringList{QString()});
    QCOMPARE(window->document()->data(), radioData);
}

void TestTransferDialogs::valuesTheRadioRefusesAreNotWritten()
{
    SimulatedRadio radio;
    plug(radio);
    auto window = openWindow();
    Document *document = window->document();
    document->setChannel(1, Channel::withDefaults(frequencyOf("276.11478")));
    RadioSettings settings;
    // Above the 0 to 9 range, while the channel's 276.11478 MHz lies below the 300.0 MHz limit:
    // two faults of different kinds for one message to list.
    settings.setValue(RadioSettings::Setting::Squelch, 158);
    document->setSettings(settings);
    m_messages->clear();
    // No transfer helper is armed, since the action has to return after the message alone.
    window->findChild<QAction *>("W2")->trigger();
    // No write dialog opened; the dealer reads every problem.
    QCOMPARE(m_messages->shown().size(), 1);
    const QString text = m_messages->shown().first().text;
    QVERIFY(text.startsWith(message(Message::NotWritten)));
    QVERIFY2(text.contains(message(Message::Channel) +
                           "1, RX Frequency: \"276.11478\" (300.0 – 650.0 MHz)"),
             qPrintable(text));
    QVERIFY2(text.contains("Squelch level: \"158\" (0 – 9)"), qPrintable(text));
    // The check comes before the port is used: the radio was not even greeted.
    QCOMPARE(radio.handshakes(), 0);
}

void TestTransferDialogs::cancelledWriteSaysRadioIsPartlyWritten()
{
    SimulatedRadio radio;
    plug(radio);
    WriteRadioDialog dialog(sampleData(), m_fixture->config());
    dialog.show();
    // Cancel in the middle of the write, as soon as six requests went out.
    bool cancelled = false;
    m_meanwhile = [&] {
        // The hook runs between timers and may find more than six requests already out, hence >=.
        // The flag limits it to one click and also ends the wait below.
        if (!cancelled && radio.writeRequests() >= 6) {
            cancelled = true;
            dialog.findChild<QPushButton *>("btnCancel")->click();
        }
    };
    dialog.findChild<QPushButton *>("btnOk")->click();
    QVERIFY(waitUntil([&] { return cancelled; }));
    // Shows that the write stopped early instead of running on after Cancel.
    QVERIFY(radio.writeRequests() < 20);
    QCOMPARE(m_messages->texts(), QStringList{message(Message::PartWritten)});
}

// Program > Radios..., a radio chosen, Restore To Radio: what it held
// before its last programming opens as a new document and goes back into
// the radio through the write window, and the inventory has that row too.
void TestTransferDialogs::restoreFromTheRadiosWindow()
{
    const RadioData before = sampleData();
    SimulatedRadio radio(imageOf(before));
    plug(radio);
    auto window = openWindow();
    runNextTransfer(
        [this] { return m_messages->texts().contains(message(Message::ReadComplete)); });
    window->findChild<QAction *>("R1")->trigger();
    window->history()->setChannel(3, Channel::withDefaults(frequencyOf("455.00000")),
                                  {Message::UndoChannel, {"3"}, {}});
    const RadioData changed = window->document()->data();
    runNextTransfer(
        [this] { return m_messages->texts().contains(message(Message::WriteComplete)); });
    window->findChild<QAction *>("W2")->trigger();
    QCOMPARE(radio.image().toHex(), imageOf(changed).toHex());

    // Drops the completion text of the first write, which would otherwise make the restore look
    // finished before it started.
    m_messages->clear();
    m_messages->answer({BoxAnswer::No}); // the changed document is not saved
    const QString number = before.messages().messageB();
    onNextDialog([this, number](QDialog *dialog) {
        auto *radios = dialog->findChild<QTableView *>("gvRadios");
        QCOMPARE(radios->model()->rowCount(), 1);
        QCOMPARE(radios->model()->index(0, 0).data().toString(), number);
        radios->setCurrentIndex(radios->model()->index(0, 0));
        // One row for the read and one for the write.
        QCOMPARE(dialog->findChild<QTableView *>("gvHistory")->model()->rowCount(), 2);
        // The Radios dialog is still the modal one at this moment, so runNextTransfer() alone
        // could fire too early. It is armed before the click because the click may block in the
        // transfer window.
        runTransferWhenShown(
            [this] { return m_messages->texts().contains(message(Message::WriteComplete)); });
        dialog->findChild<QPushButton *>("btnRestore")->click();
    });
    window->findChild<QAction *>("nRadios")->trigger();
    QVERIFY(m_messages->texts().contains(message(Message::WriteComplete)));
    QCOMPARE(window->document()->data(), before);
    QCOMPARE(window->document()->fileName(), QString());
    QCOMPARE(radio.image().mid(0x10, 0x3D0).toHex(), imageOf(before).mid(0x10, 0x3D0).toHex());
    RecordStore store(m_fixture->config()->recordsUrl());
    QString why;
    QVERIFY2(store.open(&why), qPrintable(why));
    const auto history = store.history(number, &why);
    // The read, the write and the restore make three rows, newest first: row 0 has the original
    // data as written, whereas the earlier write sent the changed data.
    QVERIFY2(history && history->size() == 3, qPrintable(why));
    QCOMPARE(DataFile::decode(history->at(0).written).data, before);
}

// Supplies main() with a QApplication, which the windows need. The moc output is included below
// because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestTransferDialogs)
#include "tst_transferdialogs.moc"
