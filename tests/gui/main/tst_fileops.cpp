/*
 * Drives the main window through its file commands by calling its methods or triggering its
 * actions, then checks the document, the caption, the disk and the message boxes shown. Each test
 * gets a fresh fixture, message recorder and window from init. A command that opens a dialog or
 * asks a question blocks until it is answered, so handlers and answers are set up before the
 * command starts. Expected texts come from the same configuration the window was built with.
 */
#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include "core/image/DataFile.h"
#include "core/image/Document.h"
#include "gui/main/MainWindow.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QtTest>

using Message = MessageCatalog::Message;

namespace {

// Arms the answer to a file dialog that has yet to open; call it before triggering the command,
// because the trigger returns only after the dialog has closed. The path is captured by value
// since the handler runs after this function has returned.
void chooseFile(const QString &path)
{
    onNextDialog([path](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        QVERIFY(files);
        files->selectFile(path);
        dialog->accept();
    });
}

} // namespace

// Lets BoxAnswer be stored as a column of the test table, for addColumn and QFETCH below.
Q_DECLARE_METATYPE(BoxAnswer)

// File > New, Open, Save and Save As in the main window.
class TestFileOperations : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before and cleanup after each test function, and for a data-driven test
    // around each row, so no state passes from one to the next.
    void init();
    void cleanup();
    void unknownModelIsRefused();
    void corruptedFileSaysWhatTheRadioRefuses();
    void shortOrMissingFileIsRefused();
    void failedSaveKeepsModified();
    void fullDiskKeepsTheSavedFile();
    void newAndOpenAndSave();
    void saveAsCancelledLeavesNoFileName();
    void fileDialogsStartWhereTheFilesAre();
    void cancelledSaveStopsTheCommand_data();
    void cancelledSaveStopsTheCommand();

private:
    QString message(Message m) { return m_fixture->config()->message(m); }
    // The encoded bytes of a default RadioData, 992 in all, which tests damage to build bad files.
    // The save date is the current time, so two calls need not give equal bytes.
    QByteArray emptyFile();

    // Declared in order of dependence: the window uses the fixture's configuration, so the fixture
    // has to outlive it.
    std::unique_ptr<ProgramFixture> m_fixture;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<MainWindow> m_window;
};

void TestFileOperations::init()
{
    m_fixture = std::make_unique<ProgramFixture>();
    m_fixture->config()->setPortNames({});
    m_messages = std::make_unique<MessageRecorder>();
    m_window = std::make_unique<MainWindow>(m_fixture->config());
    m_window->show();
}

void TestFileOperations::cleanup()
{
    // The reverse of init: the window goes first, while the configuration it was given still
    // exists.
    m_window.reset();
    m_messages.reset();
    m_fixture.reset();
}

QByteArray TestFileOperations::emptyFile()
{
    QByteArray bytes;
    DataFile::encode(RadioData(), QDateTime::currentDateTime(), &bytes);
    return bytes;
}

void TestFileOperations::unknownModelIsRefused()
{
    Document *document = m_window->document();
    document->setData(sampleData());
    document->setFileName(m_fixture->path("previous.dat"));
    QByteArray f = emptyFile();
    // Four bytes replace four, so the file keeps its right size and first byte, and only the model
    // code can be the reason for refusal.
    f.replace(1, 4, "9999");
    m_fixture->writeFile("other.dat", f);
    QVERIFY(!m_window->openFile(m_fixture->path("other.dat")));
    QCOMPARE(m_messages->texts(), QStringList{message(Message::UnknownModel)});
    // An unknown model costs the document its file name but not its data, unlike the unreadable
    // files in shortOrMissingFileIsRefused, which leave both alone.
    QCOMPARE(document->fileName(), QString());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Veltrax"));
    QCOMPARE(document->data(), sampleData());
}

void TestFileOperations::corruptedFileSaysWhatTheRadioRefuses()
{
    // A valid header, then bytes no radio would hold.
    QByteArray f = emptyFile();
    // At 16 bytes a channel, channel 15 starts at 15 × 16 = 0xF0. The replacement is 16 bytes long
    // as well, so nothing after it shifts.
    f.replace(0xF0, 16, QByteArray::fromHex("78141127781411270000a0ff00ffffff")); // channel 15
    f[0x3C1] = char(0x9e);                                                        // squelch 158
    f[0x3D2] = '\0';                                                              // band code 0
    m_fixture->writeFile("odd.dat", f);
    // Bad values only warn: the file still opens, with a single message listing them all.
    QVERIFY(m_window->openFile(m_fixture->path("odd.dat")));
    QCOMPARE(m_messages->shown().size(), 1);
    const QString text = m_messages->shown().first().text;
    QVERIFY(text.startsWith(message(Message::BadValues)));
    // Each entry is looked for on its own, so the order of the lines in the message is free. The
    // texts go through fromUtf8 because the range holds a dash outside ASCII.
    for (const char *expected : {"Frequency: \"27 -  72MHz\"", "15, RX Frequency: \"271.11478\"",
                                 "15, TX Frequency: \"271.11478\"", "15, QT/DQT Dec: \"0.0\"",
                                 "Squelch level: \"158\" (0 – 9)"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(text));
    // A file the radio would take says nothing.
    m_fixture->writeFile("fine.dat", emptyFile());
    m_messages->clear();
    QVERIFY(m_window->openFile(m_fixture->path("fine.dat")));
    QVERIFY(m_messages->shown().isEmpty());
}

void TestFileOperations::shortOrMissingFileIsRefused()
{
    // Data, modified mark and name are all set to something recognisable, so that the loop can
    // tell if a refused file touched any of them.
    Document *document = m_window->document();
    document->setData(sampleData());
    document->setModified(true);
    document->setFileName(m_fixture->path("previous.dat"));
    // 991 and 993 bytes lie one to either side of the only accepted size, 992.
    m_fixture->writeFile("short.dat", emptyFile().left(991));
    m_fixture->writeFile("long.dat", emptyFile() + "x");
    m_fixture->writeFile("tiny.dat", "P55");
    QByteArray noise(500, '\0');
    for (char &byte : noise)
        byte = char(QRandomGenerator::global()->bounded(256));
    // Fixes the first byte so that chance cannot produce the start of a valid header. At 500 bytes
    // the size is wrong too, yet the header is the reason expected, whereas tiny.dat, which starts
    // like a header, is refused for its size.
    noise[0] = 'Q';
    m_fixture->writeFile("noise.dat", noise);
    // Each says that it is no data file of this program, and why, in the
    // window's language; none that it is another model.
    auto size = [this](int bytes) { return message(Message::DataWrongSize).arg(bytes).arg(992); };
    const QList<std::pair<const char *, QString>> files = {
        {"short.dat", size(991)},
        {"long.dat", size(993)},
        {"tiny.dat", size(3)},
        {"noise.dat", message(Message::DataNoModelHeader)},
        {"missing.dat", "No such file"}};
    // The document is not reset between files, so each pass also shows that the earlier refusals
    // left it unchanged.
    for (const auto &[name, why] : files) {
        m_messages->clear();
        QVERIFY(!m_window->openFile(m_fixture->path(name)));
        QCOMPARE(m_messages->shown().size(), 1);
        QVERIFY(m_messages->shown().first().text.startsWith(message(Message::BadFile)));
        QVERIFY2(m_messages->shown().first().text.contains(why), name);
        QCOMPARE(document->fileName(), m_fixture->path("previous.dat"));
        QCOMPARE(document->data(), sampleData());
        QVERIFY(document->isModified());
    }
}

void TestFileOperations::failedSaveKeepsModified()
{
    Document *document = m_window->document();
    // The folder "none" is never created, so the file cannot be written there.
    document->setFileName(m_fixture->path("none/keep.dat"));
    document->setModified(true);
    QVERIFY(!m_window->save());
    QCOMPARE(m_messages->shown().size(), 1);
    QVERIFY(m_messages->texts().first().startsWith(
        QDir::toNativeSeparators(m_fixture->path("none/keep.dat"))));
    QVERIFY(document->isModified());
}

void TestFileOperations::fullDiskKeepsTheSavedFile()
{
    Document *document = m_window->document();
    const QString path = m_fixture->path("plan.dat");
    QVERIFY(DataFile::save(path, sampleData()));
    const QByteArray before = m_fixture->readFile("plan.dat");
    QVERIFY(m_window->openFile(path));
    // An edit after opening gives the save something to lose and sets the modified mark checked at
    // the end.
    document->setChannel(3, Channel::withDefaults(frequencyOf("450.00000")));
    {
        // 500 bytes is less than the 992 a data file needs, so the write fails partway. The braces
        // end the limit before the checks run.
        FileSizeLimit full(500);
        QVERIFY(!m_window->save());
    }
    QCOMPARE(m_messages->texts(),
             QStringList{QDir::toNativeSeparators(path) + QStringLiteral("\nFile too large")});
    // Compares every byte, save date included: the failed save must not have rewritten even the
    // header.
    QCOMPARE(m_fixture->readFile("plan.dat"), before);
    QVERIFY(document->isModified());
}

void TestFileOperations::newAndOpenAndSave()
{
    Document *document = m_window->document();
    document->setData(sampleData());
    document->setModified(true);

    // Save asks for a path, writes the file and names it in the caption.
    const QString path = m_fixture->path("radio.dat");
    // The document has no file name yet, which is why Save opens a dialog here.
    chooseFile(path);
    m_window->findChild<QAction *>("S2")->trigger();
    QVERIFY(QFile::exists(path));
    QCOMPARE(document->fileName(), path);
    QCOMPARE(m_window->windowTitle(), "Veltrax [" + path + "]");
    QVERIFY(!document->isModified());
    // Save follows the modified mark: nothing to save until the next change.
    auto *save = m_window->findChild<QAction *>("S2");
    QVERIFY(!save->isEnabled());

    // New with changes, answered No: emptied without saving.
    document->setChannel(3, Channel::withDefaults(frequencyOf("450.00000")));
    QVERIFY(save->isEnabled());
    m_messages->answer({BoxAnswer::No});
    m_window->findChild<QAction *>("N1")->trigger();
    QCOMPARE(m_messages->texts(), QStringList{message(Message::SaveQuestion)});
    QVERIFY(!document->channel(1).isUsed());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Veltrax"));
    QVERIFY(!document->isModified());
    QVERIFY(save->isEnabled()); // a list never saved can always be

    // Open brings the saved channels back.
    m_messages->clear();
    chooseFile(path);
    m_window->findChild<QAction *>("O1")->trigger();
    QVERIFY(m_messages->shown().isEmpty());
    // Channel 3 was changed after the save and dropped by answering No, so the file still holds
    // the plain sample.
    QCOMPARE(document->data(), sampleData());
    QCOMPARE(document->fileName(), path);
}

void TestFileOperations::saveAsCancelledLeavesNoFileName()
{
    Document *document = m_window->document();
    document->setFileName(m_fixture->path("named.dat"));
    onNextDialog([](QDialog *dialog) { dialog->reject(); });
    m_window->findChild<QAction *>("A1")->trigger();
    // Cancelling still drops the earlier name, so the document ends up untitled and the next Save
    // has to ask for a path.
    QCOMPARE(document->fileName(), QString());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Veltrax"));
    QVERIFY(!QFile::exists(m_fixture->path("named.dat")));
}

// Every file dialog starts in the folder of the open file, else of the file
// the dealer last chose, and proposes a name that fits.
void TestFileOperations::fileDialogsStartWhereTheFilesAre()
{
    QVERIFY(QDir(m_fixture->dir()).mkpath("customers/lido"));
    const QString folder = m_fixture->path("customers/lido");
    const QString plan = folder + "/plan.dat";
    QVERIFY(DataFile::save(plan, sampleData()));
    struct Seen
    {
        QString folder;
        QStringList selected;
    } seen;
    // Arms one dialog: it notes the folder and proposed name while the dialog is open, then
    // cancels if given an empty path or else accepts that path. It must be called again before
    // each command.
    auto look = [&seen](const QString &choose) {
        onNextDialog([&seen, choose](QDialog *dialog) {
            auto *files = qobject_cast<QFileDialog *>(dialog);
            QVERIFY(files);
            seen = {files->directory().absolutePath(), files->selectedFiles()};
            if (choose.isEmpty()) {
                dialog->reject();
            } else {
                files->selectFile(choose);
                dialog->accept();
            }
        });
    };
    look(plan);
    m_window->findChild<QAction *>("O1")->trigger();
    QCOMPARE(m_window->document()->fileName(), plan);

    // Export and Save As start beside the open file and propose its name,
    // an export with the day.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    look({});
    m_window->findChild<QAction *>("nExport")->trigger();
    QCOMPARE(seen.folder, folder);
    // value(0) yields an empty string if nothing is selected, so a missing proposal fails the
    // comparison instead of reading past the list.
    QCOMPARE(QFileInfo(seen.selected.value(0)).fileName(), "plan-" + today + ".csv");
    look({});
    m_window->findChild<QAction *>("A1")->trigger();
    QCOMPARE(seen.folder, folder);
    QCOMPARE(QFileInfo(seen.selected.value(0)).fileName(), QStringLiteral("plan.dat"));

    // A new document has no file: the dialogs start where the last file came from, in this
    // run and the next, and Save proposes a dated name.
    m_window->findChild<QAction *>("N1")->trigger();
    look({});
    m_window->findChild<QAction *>("S2")->trigger();
    QCOMPARE(seen.folder, folder);
    QCOMPARE(QFileInfo(seen.selected.value(0)).fileName(), "VeltraxUHF-" + today + ".dat");
    // Stands for the next run: the configuration is reloaded and a second window is built on it,
    // so the folder has to come from what was stored.
    m_fixture->reload();
    MainWindow next(m_fixture->config());
    next.show();
    look({});
    next.findChild<QAction *>("O1")->trigger();
    QCOMPARE(seen.folder, folder);
    look({});
    next.findChild<QAction *>("nImport")->trigger();
    QCOMPARE(seen.folder, folder);
}

void TestFileOperations::cancelledSaveStopsTheCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<BoxAnswer>("answer");
    // Five commands with two answers each make ten rows; the second text is the object name of the
    // action to trigger.
    const std::pair<const char *, const char *> commands[] = {{"New", "N1"},
                                                              {"Open", "O1"},
                                                              {"Read From Radio", "R1"},
                                                              {"Model Information", "N4"},
                                                              {"Exit", "nExit"}};
    for (const auto &[name, command] : commands) {
        QTest::addRow("%s, Yes then no file", name) << command << BoxAnswer::Yes;
        QTest::addRow("%s, Cancel", name) << command << BoxAnswer::Cancel;
    }
}

// "Save the data?" offers Cancel: Cancel there, or Yes then Cancel in the
// Save As dialog, and the edits are still the only copy, so the command
// stops and nothing else opens.
void TestFileOperations::cancelledSaveStopsTheCommand()
{
    QFETCH(QString, command);
    QFETCH(BoxAnswer, answer);
    Document *document = m_window->document();
    document->setData(sampleData());
    document->setModified(true);
    const RadioData edited = document->data();

    QStringList dialogs;
    QTimer answering;
    // A repeating timer, since a row may open no dialog, one or two. It fires inside the modal
    // loop while trigger is still blocked, and logs each dialog's name before closing it.
    connect(&answering, &QTimer::timeout, this, [&dialogs] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialogs.append(dialog->objectName());
        if (dialog->objectName() == "fModel") {
            // The model dialog has to be accepted with another entry chosen, or the command would
            // end before it reaches the save question.
            dialog->findChild<QComboBox *>("cbCopmut")->setCurrentIndex(1);
            dialog->findChild<QPushButton *>("btnOk")->click();
        } else {
            dialog->reject();
        }
    });
    answering.start(10);
    // Exit asks whether to exit first, a model change whether to clear the data.
    if (command == "nExit" || command == "N4")
        m_messages->answer({BoxAnswer::Yes});
    // Answers are used in the order given: Exit with Cancel gets Yes for leaving, then Cancel for
    // saving.
    m_messages->answer({answer});
    m_window->findChild<QAction *>(command.toLatin1().constData())->trigger();
    answering.stop();

    QStringList expected = command == "N4" ? QStringList{"fModel"} : QStringList();
    if (answer == BoxAnswer::Yes)
        expected << "sdSave";
    // Model Information with Yes gives fModel, then sdSave; Open with Cancel gives none. Had Open
    // gone on after the cancelled save, its own dialog would appear here as an extra name.
    QCOMPARE(dialogs, expected);
    // The save question must be the last box shown, so the command raised nothing after it.
    const ShownMessage &question = m_messages->shown().last();
    QCOMPARE(question.text, message(Message::SaveQuestion));
    QCOMPARE(question.kind, BoxKind::YesNoCancel);
    QCOMPARE(document->data(), edited);
    QVERIFY(document->isModified());
    QVERIFY(m_window->isVisible());
}

QTEST_MAIN(TestFileOperations)
#include "tst_fileops.moc"
