#include "gui/transfer/TransferCase.h"

#include "core/image/DataFile.h"
#include "core/image/Document.h"
#include "core/records/RecordStore.h"
#include "core/settings/Preferences.h"
#include "gui/transfer/TransferDialog.h"

#include <QAction>
#include <QPushButton>
#include <QtTest>

using Message = MessageCatalog::Message;

// What the read and write windows say and offer when the port or the radio
// fails them: the port's cause, a radio turned away, a radio that stops
// answering, and a write cut short.
class TestTransferFaults : public TransferCase
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void portThatCannotOpenClosesTheWindow_data();
    void portThatCannotOpenClosesTheWindow();
    void completeReadClosesTheWindow();
    void unknownModelLeavesOkOff();
    void lostAcknowledgeIsToldAfterAPause();
    void writeCutShortIsInTheInventory();

private:
    QPushButton *button(QDialog &dialog, const char *name) const
    {
        return dialog.findChild<QPushButton *>(name);
    }
    qint64 now() const { return m_links->clock().elapsedMs(); }
};

void TestTransferFaults::portThatCannotOpenClosesTheWindow_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("heldElsewhere");
    QTest::addColumn<QString>("systemReason");

    QTest::newRow("no port chosen") << "" << false << "";
    QTest::newRow("no such port") << "ttyNONE" << false << "No such file or directory";
    QTest::newRow("port in use") << "ttyMEM0" << true << "another program has it open";
}

// The dealer hears why at once, and the window closes a moment later.
void TestTransferFaults::portThatCannotOpenClosesTheWindow()
{
    QFETCH(QString, port);
    QFETCH(bool, heldElsewhere);
    QFETCH(QString, systemReason);
    SimulatedRadio radio;
    plug(radio);
    m_links->setHeldElsewhere(QStringLiteral("ttyMEM0"), heldElsewhere);
    m_fixture->config()->setPortName(port);
    for (const bool reading : {true, false}) {
        m_messages->clear();
        std::unique_ptr<TransferDialog> dialog;
        if (reading)
            dialog = std::make_unique<ReadRadioDialog>(m_fixture->config());
        else
            dialog = std::make_unique<WriteRadioDialog>(sampleData(), m_fixture->config());
        dialog->show();
        const qint64 shownAt = now();
        QString expected = message(Message::PortCannotOpen);
        if (!systemReason.isEmpty())
            expected += u'\n' + systemReason;
        QCOMPARE(m_messages->texts(), QStringList{expected});
        QVERIFY(!button(*dialog, "btnOk")->isEnabled());
        QVERIFY(waitUntil([&] { return !dialog->isVisible(); }));
        QCOMPARE(now() - shownAt, 300);
        QCOMPARE(radio.handshakes(), 0);
    }
}

// A read that completed says so, and the window closes by itself a moment later.
void TestTransferFaults::completeReadClosesTheWindow()
{
    SimulatedRadio radio(imageOf(sampleData()));
    plug(radio);
    ReadRadioDialog dialog(m_fixture->config());
    dialog.show();
    qint64 toldAt = -1;
    m_meanwhile = [&] {
        if (toldAt < 0 && !m_messages->shown().isEmpty())
            toldAt = now();
    };
    button(dialog, "btnOk")->click();
    QVERIFY(waitUntil([&] { return !dialog.isVisible(); }));
    QCOMPARE(m_messages->texts(), QStringList{message(Message::ReadComplete)});
    QCOMPARE(now() - toldAt, 300);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.readDone());
    QCOMPARE(dialog.readData(), sampleData());
}

// A radio of a model the program does not know is told, let go at once, and
// not offered again: Ok stays off until the dealer leaves.
void TestTransferFaults::unknownModelLeavesOkOff()
{
    SimulatedRadio radio(imageOf(sampleData()));
    SimulatedRadio::Behaviour b;
    b.identCode = QStringLiteral("9999");
    radio.setBehaviour(b);
    plug(radio);
    ReadRadioDialog dialog(m_fixture->config());
    dialog.show();
    auto *ok = button(dialog, "btnOk");
    ok->click();
    QVERIFY(!ok->isEnabled());
    QVERIFY(waitUntil([&] { return !m_messages->shown().isEmpty(); }));
    QCOMPARE(m_messages->texts(), QStringList{message(Message::UnknownModel)});
    QCOMPARE(radio.endCommands(), 1);
    QCOMPARE(radio.readRequests(), 0);
    QVERIFY(!ok->isEnabled());
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.readDone());
    button(dialog, "btnCancel")->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(m_messages->shown().size(), 1);
}

// A radio that reads a block and never acknowledges: after ten seconds
// without progress the dealer is told, the radio is let go, and Ok may try again.
void TestTransferFaults::lostAcknowledgeIsToldAfterAPause()
{
    SimulatedRadio radio(imageOf(sampleData()));
    SimulatedRadio::Behaviour b;
    b.neverAcknowledge = true;
    radio.setBehaviour(b);
    plug(radio);
    ReadRadioDialog dialog(m_fixture->config());
    dialog.show();
    auto *ok = button(dialog, "btnOk");
    int requests = 0;
    qint64 lastRequestAt = -1;
    m_meanwhile = [&] {
        if (radio.readRequests() != requests) {
            requests = radio.readRequests();
            lastRequestAt = now();
        }
    };
    ok->click();
    QVERIFY(waitUntil([&] { return !m_messages->shown().isEmpty(); }));
    QCOMPARE(requests, 1);
    QVERIFY(now() - lastRequestAt >= 10000);
    QCOMPARE(m_messages->texts(), QStringList{message(Message::NoCommunication)});
    QCOMPARE(m_messages->shown().first().kind, BoxKind::Info);
    QCOMPARE(radio.endCommands(), 1);
    QVERIFY(ok->isEnabled());
    QVERIFY(dialog.isVisible());
    button(dialog, "btnCancel")->click();
}

// Cancel in the middle of a write with a copy first: the dealer hears that
// the radio is partly programmed, and the inventory says so, with what the
// radio held before.
void TestTransferFaults::writeCutShortIsInTheInventory()
{
    const RadioData before = sampleData();
    SimulatedRadio radio(imageOf(before));
    plug(radio);
    RadioData next = emptyData("5520");
    next.setChannel(4, Channel::withDefaults(frequencyOf("455.75000")));
    auto window = openWindow();
    window->document()->setData(next);
    m_fixture->config()->preferences().setFlag(Preferences::KeepCopyBeforeWrite, true);
    bool cancelled = false;
    onNextDialog([&](QDialog *dialog) {
        m_meanwhile = [&radio, &cancelled, dialog] {
            if (!cancelled && radio.writeRequests() >= 6) {
                cancelled = true;
                dialog->findChild<QPushButton *>("btnCancel")->click();
            }
        };
        dialog->findChild<QPushButton *>("btnOk")->click();
    });
    window->findChild<QAction *>("W2")->trigger();
    QVERIFY(cancelled);
    QCOMPARE(m_messages->texts(), QStringList{message(Message::PartWritten)});

    RecordStore store(m_fixture->config()->recordsUrl());
    QString why;
    QVERIFY2(store.open(&why), qPrintable(why));
    const auto history = store.history(before.messages().messageB(), &why);
    QVERIFY2(history && history->size() == 1, qPrintable(why));
    QCOMPARE(history->at(0).result,
             RadioOutcome::resultWord(RadioOutcome::Result::PartlyProgrammed));
    QCOMPARE(DataFile::decode(history->at(0).held).data, before);
    QCOMPARE(DataFile::decode(history->at(0).written).data, next);
}

QTEST_MAIN(TestTransferFaults)
#include "tst_transferfaults.moc"
