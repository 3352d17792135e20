#include "support/GuiSupport.h"
#include "support/LinkFixture.h"

#include "core/image/DataFile.h"
#include "core/image/Document.h"
#include "gui/fleet/CloneStationDialog.h"
#include "gui/fleet/DifferencesDialog.h"
#include "gui/fleet/PortTile.h"
#include "gui/main/MainWindow.h"
#include "gui/transfer/TransferDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

// Once a differences window is up, hands it to `check` and closes it.
void inspectNextDifferences(std::function<void(DifferencesDialog *)> check)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, check] {
        auto *dialog = qobject_cast<DifferencesDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        check(dialog);
        dialog->accept();
    });
    poll->start(5);
}

} // namespace

class TestFleetWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cloneStationShowsEveryPort();
    void compareWithAFile();
    void verifyRadioLeavesTheDocument();

private:
    std::unique_ptr<ProgramFixture> m_fixture;
    std::unique_ptr<MessageRecorder> m_messages;
};

void TestFleetWindows::init()
{
    m_fixture = std::make_unique<ProgramFixture>();
    m_fixture->config()->setPortNames({});
    m_messages = std::make_unique<MessageRecorder>();
}

void TestFleetWindows::cleanup()
{
    m_messages.reset();
    m_fixture.reset();
}

// Two radios, one of another model: one port ends green, the other red; the
// counters and the log follow, Stop ends the station, Save Log keeps the log.
void TestFleetWindows::cloneStationShowsEveryPort()
{
    SimulatedRadio good;
    SimulatedRadio other;
    SimulatedRadio::Behaviour b;
    b.identCode = "5510";
    other.setBehaviour(b);
    MemoryLinks links;
    links.plug("ttyUSB0", &good);
    links.plug("ttyUSB1", &other);
    m_fixture->config()->setLinks(&links);
    m_fixture->config()->setPortNames({"ttyUSB0", "ttyUSB1"});
    const RadioData plan = sampleData("5520", "450 - 470MHz");
    QVERIFY(DataFile::save(m_fixture->path("hotel.dat"), plan));
    CloneStationDialog station(plan, m_fixture->path("hotel.dat"), m_fixture->config());
    station.show();
    auto *start = station.findChild<QPushButton *>("btnStart");
    QVERIFY(!start->isEnabled());
    for (QCheckBox *check : station.findChildren<QCheckBox *>()) {
        if (check->property("port").isValid())
            check->setChecked(true);
    }
    QVERIFY(start->isEnabled());
    start->click();
    QVERIFY(station.isRunning());
    auto *log = station.findChild<QTableWidget *>("gvLog");
    VirtualClock &clock = links.virtualClock();
    QVERIFY(clock.runUntil([&] { return log->rowCount() == 2; }));

    auto *goodState = station.findChild<QLabel *>("state:ttyUSB0");
    auto *otherState = station.findChild<QLabel *>("state:ttyUSB1");
    QVERIFY2(goodState->text().contains("Done: 5520"), qPrintable(goodState->text()));
    QCOMPARE(station.tile("ttyUSB0")->colour(), PortTile::Colour::Done);
    QCOMPARE(station.tile("ttyUSB1")->colour(), PortTile::Colour::Failed);
    QVERIFY(otherState->text().contains("another model"));
    QVERIFY(station.findChild<QLabel *>("stCounters")
                ->text()
                .startsWith("Radios done: 1    "
                            "Failed: 1"));
    // The radio that was written stays on the cable: it is not written twice.
    const int written = good.writeRequests();
    clock.advance(10000);
    QCOMPARE(good.writeRequests(), written);

    station.findChild<QPushButton *>("btnStop")->click();
    QVERIFY(!station.isRunning());
    QVERIFY(start->isEnabled());
    QVERIFY(station.saveLog(m_fixture->path("log.csv")));
    const QStringList rows = QString::fromUtf8(m_fixture->readFile("log.csv")).split(u'\n');
    QCOMPARE(rows[0], StationLog::header());
    QVERIFY(rows[1].contains("hotel.dat"));
    QCOMPARE(rows.size(), 4); // header, two radios, the last line end
    m_fixture->config()->setLinks(nullptr);
}

void TestFleetWindows::compareWithAFile()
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

    QString summary;
    int rows = -1;
    inspectNextDifferences([&](DifferencesDialog *dialog) {
        summary = dialog->summary();
        rows = dialog->rows();
    });
    QVERIFY(window.compareWith(m_fixture->path("same.dat")));
    QCOMPARE(summary, QStringLiteral("This document and same.dat hold the same data."));
    QCOMPARE(rows, 0);

    QStringList cells;
    inspectNextDifferences([&](DifferencesDialog *dialog) {
        summary = dialog->summary();
        auto *table = dialog->findChild<QTableWidget *>("gvDifferences");
        for (int column = 0; column < 4; ++column)
            cells << table->item(0, column)->text();
    });
    QVERIFY(window.compareWith(m_fixture->path("other.dat")));
    QCOMPARE(summary, QStringLiteral("Differences between this document and other.dat: 1"));
    QCOMPARE(cells,
             QStringList({"1", "RX Frequency", data.channel(1).rx().toString(), "460.00000"}));

    // A file that is no data file is said, and nothing is shown.
    m_fixture->writeFile("junk.dat", "junk");
    QVERIFY(!window.compareWith(m_fixture->path("junk.dat")));
    QCOMPARE(m_messages->texts().size(), 1);
}

void TestFleetWindows::verifyRadioLeavesTheDocument()
{
    const RadioData data = sampleData("5520", "450 - 470MHz");
    RadioData inRadio = data;
    inRadio.setChannel(2, Channel());
    SimulatedRadio radio(imageOf(inRadio));
    QVERIFY(radio.start());
    MainWindow window(m_fixture->config());
    window.show();
    window.document()->setData(data);
    m_fixture->config()->setPortName(radio.devicePath());

    QString summary;
    inspectNextDifferences([&](DifferencesDialog *dialog) { summary = dialog->summary(); });
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TransferDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->findChild<QPushButton *>("btnOk")->click();
    });
    window.findChild<QAction *>("nVerifyRadio")->trigger();
    QVERIFY(waitUntil([&] { return !summary.isEmpty(); }));
    QCOMPARE(summary, QStringLiteral("Differences between this document and the radio: 1"));
    QCOMPARE(window.document()->data(), data);
}

QTEST_MAIN(TestFleetWindows)
#include "tst_fleetwindows.moc"
