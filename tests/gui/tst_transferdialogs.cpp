/*
 * Runs the read and write dialogs against a simulated radio and checks what ends up in the shared
 * document, the main window, the message boxes and the radio's image. Message boxes go to a
 * recorder that answers them, so a test can compare their texts. A test that expects a dialog from
 * DispatchCommand must call runNextTransfer first, because the command returns only after that
 * dialog has closed. The tests that write successfully or cancel a write show the dialog
 * themselves and spin the event loop while waiting.
 */
#include "support/LinkFixture.h"

#include "core/Program.h"
#include "core/SharedState.h"
#include "gui/MainWindow.h"
#include "gui/MessageBox.h"
#include "core/MessageCatalog.h"
#include "gui/TransferDialog.h"
#include "core/ChannelTable.h"
#include "core/EmbeddedMessages.h"
#include "core/RadioSettings.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Presses Ok in the next transfer dialog, then, once `finished` holds, Cancel
// (unless the dialog closed by itself).
void runNextTransfer(std::function<bool()> finished, QList<int> *progressSeen = nullptr)
{
    // The zero-delay timer fires once an event loop runs, which is the dialog's own loop when the
    // caller opens it modally next. A failed check in here returns from the lambda only, not from
    // the test.
    QTimer::singleShot(0, [finished, progressSeen] {
        auto *dialog = qobject_cast<TransferDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto *bar = dialog->findChild<QProgressBar *>("pBar");
        if (progressSeen)
            QObject::connect(bar, &QProgressBar::valueChanged,
                             [progressSeen](int v) { progressSeen->append(v); });
        dialog->findChild<QPushButton *>("btnOk")->click();
        // The timer is a child of the dialog and the dialog is the connection's context, so
        // polling ends with the dialog, even when it closes by itself.
        auto *poll = new QTimer(dialog);
        QObject::connect(poll, &QTimer::timeout, dialog, [dialog, finished, poll] {
            if (!finished())
                return;
            poll->stop();
            // The 400 ms leave the dialog time to close by itself after its message; only one that
            // is still visible gets the Cancel click.
            QTimer::singleShot(400, dialog, [dialog] {
                if (dialog->isVisible())
                    dialog->findChild<QPushButton *>("btnCancel")->click();
            });
        });
        poll->start(50);
    });
}

} // namespace

class TestTransferDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readThroughMainWindow();
    void failedReadChangesNothing();
    void writeThroughDialog();
    void emptyLanguageTextsChangeNothing();
    void valuesTheRadioRefusesAreNotWritten();
    void cancelledWriteSaysRadioIsPartlyWritten();

private:
    std::unique_ptr<ProgramFixture> m_fixture;
    std::unique_ptr<MessageRecorder> m_messages;
};

void TestTransferDialogs::init()
{
    // Everything is built anew for each test, and the channel table, reached through a global
    // accessor, is emptied so that rows of the previous test do not show in this one.
    m_fixture = std::make_unique<ProgramFixture>();
    m_messages = std::make_unique<MessageRecorder>();
    Channels().ResetRows(0);
}

void TestTransferDialogs::cleanup()
{
    // The reverse order of init: the recorder goes while the program fixture still exists.
    m_messages.reset();
    m_fixture.reset();
}

void TestTransferDialogs::readThroughMainWindow()
{
    // The radio's image is made as model 5510, then the program is switched to 5520, so the VHF
    // label checked below can only appear if the read changes the model.
    m_fixture->selectModel("5510");
    FillSampleDocument();
    SimulatedRadio radio(ImageOfDocument());
    SimulatedRadio::Behaviour b;
    b.identCode = "5510";
    radio.setBehaviour(b);
    QVERIFY(radio.start());
    m_fixture->selectModel("5520");

    MainWindow window;
    window.show();
    All().PortName = radio.devicePath();
    // A stale name, so the check below proves that a read detaches the document from its old file.
    window.FileName = "old.dat";
    QList<int> progress;
    runNextTransfer([this] { return m_messages->texts().contains(Lang().ReadOk); }, &progress);
    window.DispatchCommand(20);

    QCOMPARE(m_messages->texts(), QStringList{Lang().ReadOk});
    // Row 2 holds channel 1 and row 3 holds channel 2. Channel 2 has no transmit frequency: its
    // cell must come back empty yet still be editable.
    QCOMPARE(Channels().fore(2, ChannelTable::ColEncode), QStringLiteral("D023N"));
    QCOMPARE(Channels().fore(2, ChannelTable::ColPower), QStringLiteral("High"));
    QCOMPARE(Channels().fore(3, ChannelTable::ColTx), QString());
    QVERIFY(!Channels().isReadOnly(3, ChannelTable::ColTx));
    QVERIFY(All().Modified);
    QCOMPARE(window.FileName, QString());
    QCOMPARE(window.findChild<QLabel *>("stModel")->text(), QStringLiteral("Veltrax(VHF)"));
    // More than ten changes show that the bar moves in steps during the transfer; 22 is the
    // highest value it may reach.
    QVERIFY(progress.size() > 10);
    QCOMPARE(*std::max_element(progress.begin(), progress.end()), 22);
}

void TestTransferDialogs::failedReadChangesNothing()
{
    m_fixture->selectModel("5510");
    FillSampleDocument();
    SimulatedRadio radio(ImageOfDocument());
    SimulatedRadio::Behaviour b;
    b.identCode = "5510";
    // The 44 answers let part of the read succeed, so the test shows that data already received is
    // dropped when the rest never comes.
    b.answerRequests = 44; // silent from the basic settings on
    radio.setBehaviour(b);
    QVERIFY(radio.start());

    m_fixture->selectModel("5520");
    MainWindow window;
    window.show();
    // These values differ from what the radio holds, for example 460.00000 against 462.56250, so a
    // partly applied read would show in the checks.
    Channels().setForeDirect(2, ChannelTable::ColRx, "460.00000");
    Channels().SetChannelUsed(2);
    EnMsg().MessageA = "MINE";
    Fun().Squelch = 7;
    // Cleared after the edits above, so a true flag at the end could only come from the failed
    // read.
    All().Modified = false;
    All().PortName = radio.devicePath();
    // Cancel answers the retry question; Retry would start the transfer again.
    m_messages->answer({MsgCancel});
    runNextTransfer([this] { return m_messages->texts().contains(Lang().ComError); });
    window.DispatchCommand(20);

    QCOMPARE(m_messages->texts(), QStringList{Lang().ComError});
    QCOMPARE(Channels().fore(2, ChannelTable::ColRx), QStringLiteral("460.00000"));
    QCOMPARE(Channels().fore(2, ChannelTable::ColEncode), QStringLiteral("None"));
    QCOMPARE(All().ModelCode, QStringLiteral("5520"));
    QCOMPARE(All().BandLabel, QStringLiteral("450 - 470MHz"));
    QCOMPARE(EnMsg().MessageA, QStringLiteral("MINE"));
    QCOMPARE(Fun().Squelch, 7);
    QVERIFY(!All().Modified);
}

void TestTransferDialogs::writeThroughDialog()
{
    FillSampleDocument();
    const QByteArray expected = ImageOfDocument();
    // This radio starts without the sample, so the bytes compared below must have come from the
    // write.
    SimulatedRadio radio;
    QVERIFY(radio.start());
    All().PortName = radio.devicePath();

    WriteRadioDialog dialog;
    QList<int> progress;
    connect(dialog.findChild<QProgressBar *>("pBar"), &QProgressBar::valueChanged,
            [&progress](int v) { progress.append(v); });
    // Shown without a nested event loop, so the test goes on here and QTRY_VERIFY_WITH_TIMEOUT
    // processes the events of the transfer.
    dialog.show();
    auto *ok = dialog.findChild<QPushButton *>("btnOk");
    QVERIFY(ok->isEnabled());
    ok->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_messages->texts().contains(Lang().WriteOk), 20000);
    // A successful write leaves the dialog open with Ok enabled and the bar back at 0, ready to
    // write again.
    QVERIFY(dialog.isVisible());
    QVERIFY(ok->isEnabled());
    QCOMPARE(dialog.findChild<QProgressBar *>("pBar")->value(), 0);
    QVERIFY(progress.contains(22));
    // Compares offsets 0x10 to 0x10F only; as hex, a mismatch is readable in the test log.
    QCOMPARE(radio.image().mid(0x10, 0x100).toHex(), expected.mid(0x10, 0x100).toHex());
    dialog.findChild<QPushButton *>("btnCancel")->click();
    QVERIFY(!dialog.isVisible());
}

void TestTransferDialogs::emptyLanguageTextsChangeNothing()
{
    // All three texts are empty, so neither the transfer nor this test can tell success from
    // failure by comparing texts.
    m_fixture->writeFile("Blank.Ini", "[Language]\nComError=\nReadOk=\nWriteOk=\n");
    All().LanguageName = "Blank";
    LoadLanguage("Blank");
    FillSampleDocument();
    SimulatedRadio radio(ImageOfDocument());
    QVERIFY(radio.start());
    MainWindow window;
    window.show();
    // Empties the table after the radio has taken its image, so channels seen later were read from
    // the radio.
    Channels().ResetRows(16);
    All().PortName = radio.devicePath();

    // No handshake: the read fails and the channels stay as they were.
    SimulatedRadio::Behaviour refusing;
    refusing.handshakeReply = 0x15;
    radio.setBehaviour(refusing);
    m_messages->answer({MsgCancel});
    runNextTransfer([this] { return !m_messages->shown().isEmpty(); });
    window.DispatchCommand(20);
    QCOMPARE(m_messages->shown().size(), 1);
    // With no text to go by, the kind of box is what marks this as the failure message.
    QCOMPARE(m_messages->shown().first().kind, int(MsgRetryCancel));
    QVERIFY(!Channels().isUsed(2));

    // A complete read, whose message is empty, loads the radio's channels.
    radio.setBehaviour(SimulatedRadio::Behaviour{});
    // Without this, the box of the first run would satisfy the condition at once and the second
    // read would be cancelled about 400 ms later.
    m_messages->clear();
    runNextTransfer([this] { return !m_messages->shown().isEmpty(); });
    window.DispatchCommand(20);
    // One box with an empty text, which is not the same as an empty list.
    QCOMPARE(m_messages->texts(), QStringList{QString()});
    QCOMPARE(Channels().fore(2, ChannelTable::ColRx), QStringLiteral("462.56250"));
}

void TestTransferDialogs::valuesTheRadioRefusesAreNotWritten()
{
    SimulatedRadio radio;
    QVERIFY(radio.start());
    MainWindow window;
    window.show();
    All().PortName = radio.devicePath();
    // One frequency below 300.0 and one squelch level above 9: both must be listed in a single
    // box, so the check may not stop at the first problem.
    Channels().setForeDirect(2, ChannelTable::ColRx, "276.11478");
    Channels().SetChannelUsed(2);
    Fun().Squelch = 158;
    m_messages->clear();
    window.DispatchCommand(21);
    // No write dialog opened; the dealer reads every problem.
    QCOMPARE(m_messages->shown().size(), 1);
    const QString text = m_messages->shown().first().text;
    QVERIFY(text.startsWith(Lang().NotWritten));
    QVERIFY2(text.contains(Lang().Channel + "1, RX Frequency: \"276.11478\" (300.0 – 650.0 MHz)"),
             qPrintable(text));
    QVERIFY2(text.contains("Squelch level: \"158\" (0 – 9)"), qPrintable(text));
    // The values are checked before the radio is contacted at all.
    QCOMPARE(radio.handshakes(), 0);
}

void TestTransferDialogs::cancelledWriteSaysRadioIsPartlyWritten()
{
    FillSampleDocument();
    SimulatedRadio radio;
    SimulatedRadio::Behaviour b;
    b.wirePace = true; // slow enough to cancel in the middle
    radio.setBehaviour(b);
    QVERIFY(radio.start());
    All().PortName = radio.devicePath();
    WriteRadioDialog dialog;
    dialog.show();
    dialog.findChild<QPushButton *>("btnOk")->click();
    // At least six write requests have arrived by now, so the radio already holds part of the new
    // data when Cancel is pressed.
    QTRY_VERIFY_WITH_TIMEOUT(radio.writeRequests() >= 6, 20000);
    dialog.findChild<QPushButton *>("btnCancel")->click();
    // No events are processed after the click, so the warning has to be raised within the click
    // itself.
    QCOMPARE(m_messages->texts(), QStringList{Lang().PartWritten});
}

QTEST_MAIN(TestTransferDialogs)
#include "tst_transferdialogs.moc"
