/*
 * Changes one known thing between two copies of the same sample data, then checks that the
 * comparison reports exactly that. One test puts the second copy in a file, the other in a
 * simulated radio read over its device path. Windows open inside the calls under test, so each
 * test registers a callback first, lets it copy texts into locals, and compares those afterwards.
 * A callback that never ran leaves its locals empty, and the comparisons then fail.
 */
#include "support/GuiSupport.h"
#include "support/LinkFixture.h"

#include "core/fleet/StationLog.h"
#include "core/image/DataFile.h"
#include "core/image/Document.h"
#include "core/records/RecordStore.h"
#include "core/settings/Preferences.h"
#include "gui/fleet/CloneStationDialog.h"
#include "gui/fleet/DifferencesDialog.h"
#include "gui/fleet/PortTile.h"
#include "gui/main/MainWindow.h"
#include "gui/transfer/TransferDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

// Comparing the document with a file and with the radio: the differences
// window, and Verify Radio, which leaves the document as it was.
class TestCompareWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void compareWithAFile();
    void verifyRadioLeavesTheDocument();

private:
    // Made anew for each test. The windows hold its config by pointer, but they are locals of the
    // test functions and so are gone before cleanup() resets it.
    std::unique_ptr<ProgramFixture> m_fixture;
    std::unique_ptr<MessageRecorder> m_messages;
};

void TestCompareWindows::init()
{
    m_fixture = std::make_unique<ProgramFixture>();
    m_fixture->config()->setPortNames({});
    m_messages = std::make_unique<MessageRecorder>();
}

void TestCompareWindows::cleanup()
{
    m_messages.reset();
    m_fixture.reset();
}

void TestCompareWindows::compareWithAFile()
{
    MainWindow window(m_fixture->config());
    window.show();
    const RadioData data = sampleData("5520", "450 - 470MHz");
    window.document()->setData(data);
    QVERIFY(DataFile::save(m_fixture->path("same.dat"), data));
    RadioData changed = data;
    Channel channel = changed.channel(1);
    channel.setRx(Frequency::fromMHz(460.0));
    changed.setChannel(1, channel);
    QVERIFY(DataFile::save(m_fixture->path("other.dat"), changed));

    // The same data is said in a word; no empty list opens.
    QVERIFY(window.compareWith(m_fixture->path("same.dat")));
    QCOMPARE(m_messages->texts(), QStringList{"This document and same.dat hold the same data."});
    // The count of one at the end of this test relies on this: it covers the junk file's message
    // and also shows that opening the differences window raised none.
    m_messages->clear();

    QString summary;
    QStringList cells;
    QString copied;
    inspectNextDifferences([&](DifferencesDialog *dialog) {
        summary = dialog->summary();
        auto *table = dialog->findChild<QTableWidget *>("gvDifferences");
        // The other side's column is named for the file.
        cells << table->horizontalHeaderItem(3)->text();
        // Row 0 reads channel, field, this document, other side; with the header text put in
        // first, the list has five entries.
        for (int column = 0; column < 4; ++column)
            cells << table->item(0, column)->text();
        dialog->findChild<QPushButton *>("btnCopy")->click();
        copied = QApplication::clipboard()->text();
    });
    // True here as well as for the identical file: the result tells that the file could be
    // compared, not that it matched.
    QVERIFY(window.compareWith(m_fixture->path("other.dat")));
    QCOMPARE(summary, QStringLiteral("Differences between this document and other.dat: 1"));
    const QString before = data.channel(1).rx().toString();
    QCOMPARE(cells, QStringList({"other.dat", "1", "RX Frequency", before, "460.00000"}));
    QCOMPARE(copied, "Channel\tField\tThis Document\tother.dat\n1\tRX Frequency\t" + before +
                         "\t460.00000\n");

    // A file that is no data file is said, and nothing is shown.
    m_fixture->writeFile("junk.dat", "junk");
    QVERIFY(!window.compareWith(m_fixture->path("junk.dat")));
    QCOMPARE(m_messages->texts().size(), 1);
}

void TestCompareWindows::verifyRadioLeavesTheDocument()
{
    const RadioData data = sampleData("5520", "450 - 470MHz");
    RadioData inRadio = data;
    // A whole channel emptied on one side counts as one difference, not one for each field.
    inRadio.setChannel(2, Channel());
    SimulatedRadio radio(imageOf(inRadio));
    QVERIFY(radio.start());
    MainWindow window(m_fixture->config());
    window.show();
    window.document()->setData(data);
    m_fixture->config()->setPortName(radio.devicePath());

    // The read starts at once, under the command's name, and ends without a word.
    QString title;
    // Must be queued before the trigger: it fires once an event loop runs, when the transfer
    // dialog is the active modal window. A QVERIFY failing in here leaves only the lambda; the
    // title then stays empty and fails below.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TransferDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        title = dialog->windowTitle();
    });
    QString summary;
    QString otherHeader;
    inspectNextDifferences([&](DifferencesDialog *dialog) {
        summary = dialog->summary();
        otherHeader =
            dialog->findChild<QTableWidget *>("gvDifferences")->horizontalHeaderItem(3)->text();
    });
    window.findChild<QAction *>("nVerifyRadio")->trigger();
    QVERIFY(waitUntil([&] { return !summary.isEmpty(); }));
    QCOMPARE(title, QStringLiteral("Verify Radio"));
    QVERIFY(m_messages->texts().isEmpty());
    QCOMPARE(summary, QStringLiteral("Differences between this document and the radio: 1"));
    // mid(5) drops the leading "/dev/", so "/dev/pts/7" is shown as "Radio on pts/7".
    QCOMPARE(otherHeader, "Radio on " + radio.devicePath().mid(5));
    // Channel 2 is still filled here although the radio's is empty, so the data read was not taken
    // over.
    QCOMPARE(window.document()->data(), data);
}

QTEST_MAIN(TestCompareWindows)
#include "tst_comparewindows.moc"
