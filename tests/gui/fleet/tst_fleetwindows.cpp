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

// Clone Station on cables to simulated radios in memory, in virtual time.
class StationWindow
{
public:
    StationWindow(ProgramFixture *fixture, const QStringList &ports, const RadioData &plan)
        : m_fixture(fixture)
    {
        fixture->config()->setLinks(&links);
        fixture->config()->setPortNames(ports);
        for (const QString &port : ports)
            links.plug(port);
        planPath = fixture->path("hotel.dat");
        if (!DataFile::save(planPath, plan))
            qFatal("cannot save the plan");
        dialog = std::make_unique<CloneStationDialog>(plan, planPath, fixture->config());
        dialog->show();
    }
    ~StationWindow()
    {
        dialog.reset();
        m_fixture->config()->setLinks(nullptr);
    }

    SimulatedRadio *radio(const QString &port, const QString &code = QStringLiteral("5520"))
    {
        radios.push_back(std::make_unique<SimulatedRadio>());
        SimulatedRadio::Behaviour b;
        b.identCode = code;
        radios.back()->setBehaviour(b);
        links.setRadio(port, radios.back().get());
        return radios.back().get();
    }
    void tickAll()
    {
        for (QCheckBox *check : dialog->findChildren<QCheckBox *>()) {
            if (check->property("port").isValid())
                check->setChecked(true);
        }
    }
    void start() { dialog->findChild<QPushButton *>("btnStart")->click(); }
    bool runUntil(const std::function<bool()> &done, qint64 ms = 120000)
    {
        return links.virtualClock().runUntil(done, ms);
    }
    void pass(qint64 ms) { links.virtualClock().advance(ms); }
    int rows() const { return dialog->findChild<QTableWidget *>("gvLog")->rowCount(); }
    // The tile's large text and the reason under it.
    QString result(const QString &port) const
    {
        const QString reason = dialog->tile(port)->reasonText();
        return dialog->tile(port)->resultText() + (reason.isEmpty() ? QString() : ": " + reason);
    }
    QString counters() const { return dialog->findChild<QLabel *>("stCounters")->text(); }

    MemoryLinks links;
    std::vector<std::unique_ptr<SimulatedRadio>> radios;
    QString planPath;
    std::unique_ptr<CloneStationDialog> dialog;

private:
    ProgramFixture *m_fixture;
};

class TestFleetWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cloneStationShowsEveryPort();
    void closingWhileARadioIsWrittenAsks();
    void failedAndPartlyProgrammedStay();
    void forcedOtherModelIsAmber();
    void plansTheStationRefuses();
    void logBesideThePlan();
    void logRefusedInTheWindowsLanguage();
    void portListFollowsTheCables();
    void pseudoTerminalComesAndGoes();
    void stopAfterTheseRadiosOrNow();
    void sixteenPortsFitASmallScreen();
    void stationKeepsTheInventory();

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
// counters and the log follow, Stop ends the station, Save Log copies the log.
void TestFleetWindows::cloneStationShowsEveryPort()
{
    const RadioData plan = sampleData("5520", "450 - 470MHz");
    StationWindow bench(m_fixture.get(), {"ttyUSB0", "ttyUSB1"}, plan);
    SimulatedRadio *good = bench.radio("ttyUSB0");
    bench.radio("ttyUSB1", "5510");
    auto *start = bench.dialog->findChild<QPushButton *>("btnStart");
    QVERIFY(!start->isEnabled());
    bench.tickAll();
    QVERIFY(start->isEnabled());
    bench.start();
    QVERIFY(bench.dialog->isRunning());
    QVERIFY(bench.runUntil([&] { return bench.rows() == 2; }));

    QVERIFY2(bench.result("ttyUSB0").contains("Done: 5520"), qPrintable(bench.result("ttyUSB0")));
    QCOMPARE(bench.dialog->tile("ttyUSB0")->colour(), PortTile::Colour::Done);
    QCOMPARE(bench.dialog->tile("ttyUSB1")->colour(), PortTile::Colour::Failed);
    QVERIFY(bench.result("ttyUSB1").contains("another model"));
    QVERIFY(bench.counters().startsWith("Written: 1    Held the plan already: 0    Failed: 1"));
    // The radio that was written stays on the cable: it is not written twice.
    const int written = good->writeRequests();
    bench.pass(10000);
    QCOMPARE(good->writeRequests(), written);

    bench.dialog->findChild<QPushButton *>("btnStop")->click();
    QVERIFY(!bench.dialog->isRunning());
    QVERIFY(start->isEnabled());
    QVERIFY(bench.dialog->saveLog(m_fixture->path("copy.csv")));
    QCOMPARE(m_fixture->readFile("copy.csv"), m_fixture->readFile("hotel.log.csv"));
    const QStringList rows = QString::fromUtf8(m_fixture->readFile("copy.csv")).split(u'\n');
    QCOMPARE(rows[0], StationLog::header());
    QVERIFY(rows[1].contains("hotel.dat"));
    QCOMPARE(rows.size(), 4); // header, two radios, the last line end
}

// Esc while a radio is written asks first; No keeps the station running,
// Yes stops it (the radio hears the end byte) and closes the window.
void TestFleetWindows::closingWhileARadioIsWrittenAsks()
{
    StationWindow bench(m_fixture.get(), {"ttyUSB0"}, sampleData("5520", "450 - 470MHz"));
    SimulatedRadio *radio = bench.radio("ttyUSB0");
    bench.tickAll();
    bench.start();
    QVERIFY(bench.runUntil([&] { return radio->writeRequests() > 10; }));
    const int ends = radio->endCommands();
    m_messages->answer({BoxAnswer::No});
    QTest::keyClick(bench.dialog.get(), Qt::Key_Escape);
    QCOMPARE(m_messages->shown().size(), 1);
    QCOMPARE(m_messages->shown()[0].kind, BoxKind::YesNoDefaultNo);
    QCOMPARE(m_messages->shown()[0].text,
             QStringLiteral("Radios being written: 1. Stop them now and close? Each must be "
                            "written again."));
    QVERIFY(bench.dialog->isVisible());
    QVERIFY(bench.dialog->isRunning());
    QCOMPARE(radio->endCommands(), ends);

    m_messages->answer({BoxAnswer::Yes});
    bench.dialog->close();
    QVERIFY(!bench.dialog->isVisible());
    QVERIFY(!bench.dialog->isRunning());
    QCOMPARE(radio->endCommands(), ends + 1);
    // The radio's row is in the log already: partly programmed.
    QList<StationLog::Row> rows;
    QString why;
    QVERIFY(StationLog::parse(m_fixture->readFile("hotel.log.csv"), &rows, &why));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].result, QStringLiteral("partly programmed"));
}

// A radio that fails keeps its red tile and reason while the port waits,
// in the window's language; the counters count it.
void TestFleetWindows::failedAndPartlyProgrammedStay()
{
    StationWindow bench(m_fixture.get(), {"ttyUSB0"}, sampleData("5520", "450 - 470MHz"));
    SimulatedRadio *radio = bench.radio("ttyUSB0");
    SimulatedRadio::Behaviour stops;
    // The arrival ask takes 16 answers; the write stops after the blocks past block 0 began.
    stops.answerRequests = 30;
    radio->setBehaviour(stops);
    bench.tickAll();
    bench.start();
    QVERIFY(bench.runUntil([&] { return bench.rows() == 1; }));
    const QString said =
        QStringLiteral("Partly programmed: Write it again: no answer from the radio");
    QCOMPARE(bench.result("ttyUSB0"), said);
    bench.links.setRadio("ttyUSB0", nullptr);
    bench.pass(20000);
    QCOMPARE(bench.result("ttyUSB0"), said);
    QCOMPARE(bench.dialog->tile("ttyUSB0")->colour(), PortTile::Colour::Failed);
    QCOMPARE(bench.dialog->tile("ttyUSB0")->activityText(), QStringLiteral("Waiting for a radio"));
    QVERIFY(bench.counters().startsWith("Written: 0    Held the plan already: 0    Failed: 1"));
    // The next radio that completes replaces it.
    bench.radio("ttyUSB0");
    QVERIFY(bench.runUntil([&] { return bench.rows() == 2; }));
    QCOMPARE(bench.dialog->tile("ttyUSB0")->colour(), PortTile::Colour::Done);
    QVERIFY(bench.counters().startsWith("Written: 1    Held the plan already: 0    Failed: 1"));
}

void TestFleetWindows::forcedOtherModelIsAmber()
{
    StationWindow bench(m_fixture.get(), {"ttyUSB0"}, sampleData("5520", "450 - 470MHz"));
    bench.radio("ttyUSB0", "5510");
    bench.dialog->findChild<QCheckBox *>("cbForce")->setChecked(true);
    bench.tickAll();
    bench.start();
    QVERIFY(bench.runUntil([&] { return bench.rows() == 1; }));
    QCOMPARE(bench.dialog->tile("ttyUSB0")->colour(), PortTile::Colour::Warning);
    QVERIFY2(bench.result("ttyUSB0").contains("other model: 5510 holds a 450 - 470MHz plan"),
             qPrintable(bench.result("ttyUSB0")));
    QList<StationLog::Row> rows;
    QString why;
    QVERIFY(StationLog::parse(m_fixture->readFile("hotel.log.csv"), &rows, &why));
    QCOMPARE(rows[0].result, QStringLiteral("completed"));
    QCOMPARE(rows[0].reason, QStringLiteral("other model: 5510 holds a 450 - 470MHz plan"));
}

// The station takes a plan whose file names what the radios get, and asks
// before it empties radios.
void TestFleetWindows::plansTheStationRefuses()
{
    MainWindow window(m_fixture->config());
    window.show();
    window.document()->setData(sampleData("5520", "450 - 470MHz"));
    QAction *station = window.findChild<QAction *>("nCloneStation");
    // Unsaved: the station offers to save it first; No opens nothing.
    m_messages->answer({BoxAnswer::No});
    station->trigger();
    QCOMPARE(m_messages->shown().size(), 1);
    QCOMPARE(m_messages->shown()[0].kind, BoxKind::YesNo);
    QVERIFY(m_messages->shown()[0].text.startsWith("The plan must be saved first"));
    // Yes saves it where it was, and the station opens on the file saved.
    const QString path = m_fixture->path("saved-plan.dat");
    QVERIFY(DataFile::save(path, emptyData("5520")));
    QVERIFY(window.openFile(path));
    window.document()->setData(sampleData("5520", "450 - 470MHz"));
    window.document()->markAsModified();
    m_messages->clear();
    m_messages->answer({BoxAnswer::Yes, BoxAnswer::Yes});
    bool opened = false;
    onNextDialog([&](QDialog *dialog) {
        opened = dialog->objectName() == QStringLiteral("fCloneStation");
        dialog->reject();
    });
    station->trigger();
    QVERIFY(opened);
    QVERIFY(m_messages->shown()[0].text.startsWith("The plan must be saved first"));
    QVERIFY(!window.document()->isModified());
    QCOMPARE(DataFile::load(path).data, window.document()->data());

    StationWindow bench(m_fixture.get(), {"ttyUSB0"}, emptyData("5520"));
    SimulatedRadio *radio = bench.radio("ttyUSB0");
    bench.tickAll();
    m_messages->clear();
    m_messages->answer({BoxAnswer::No});
    bench.start();
    QCOMPARE(m_messages->shown().size(), 1);
    QCOMPARE(m_messages->shown()[0].kind, BoxKind::YesNoDefaultNo);
    QVERIFY(!bench.dialog->isRunning());
    bench.pass(5000);
    QCOMPARE(radio->handshakes(), 0);
}

// The log lives beside the plan; a file there that is no station log is
// kept as it is, and the log goes to a numbered file beside it.
void TestFleetWindows::logBesideThePlan()
{
    m_fixture->writeFile("hotel.log.csv", "Name,Phone\n");
    StationWindow bench(m_fixture.get(), {"ttyUSB0"}, sampleData("5520", "450 - 470MHz"));
    QCOMPARE(bench.dialog->logPath(), m_fixture->path("hotel.log.csv"));
    bench.radio("ttyUSB0");
    bench.tickAll();
    bench.start();
    QCOMPARE(m_messages->shown().size(), 1);
    QVERIFY(m_messages->shown()[0].text.contains("Name,Phone"));
    QCOMPARE(bench.dialog->logPath(), m_fixture->path("hotel-2.log.csv"));
    QVERIFY(bench.runUntil([&] { return bench.rows() == 1; }));
    QCOMPARE(m_fixture->readFile("hotel.log.csv"), QByteArray("Name,Phone\n"));
    QCOMPARE(m_fixture->readFile("hotel-2.log.csv").count('\n'), 2);

    // The job report previews the log the window keeps.
    auto *jobReport = bench.dialog->findChild<QPushButton *>("btnJobReport");
    QVERIFY(jobReport->isEnabled());
    QString previewed;
    onNextDialog([&](QDialog *preview) {
        previewed = preview->objectName();
        preview->reject();
    });
    jobReport->click();
    QCOMPARE(previewed, QStringLiteral("frxPreview"));
    // A log spoilt meanwhile is said, with the line that is wrong.
    m_fixture->writeFile("hotel-2.log.csv", "Name,Phone\n");
    m_messages->clear();
    jobReport->click();
    QCOMPARE(m_messages->shown().size(), 1);
    QVERIFY2(m_messages->shown()[0].text.contains("line 1 is not a station log's header"),
             qPrintable(m_messages->shown()[0].text));
}

// Why a file cannot be the log is said in the window's language, all of it.
void TestFleetWindows::logRefusedInTheWindowsLanguage()
{
    QVERIFY(QFile::copy(QStringLiteral(VELTRAX_LANGUAGE_DIR "/Chinese.Ini"),
                        m_fixture->path("Chinese.Ini")));
    m_fixture->config()->setLanguage(0, QStringLiteral("Chinese"));
    m_fixture->writeFile("hotel.log.csv", "Name,Phone\n");
    StationWindow bench(m_fixture.get(), {"ttyUSB0"}, sampleData("5520", "450 - 470MHz"));
    bench.radio("ttyUSB0");
    bench.tickAll();
    bench.start();
    QCOMPARE(m_messages->shown().size(), 1);
    const QString text = m_messages->shown()[0].text;
    QVERIFY2(text.contains(QString::fromUtf8("其第一行不是本日志的表头：Name,Phone")),
             qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("line")), qPrintable(text));
    QCOMPARE(bench.dialog->logPath(), m_fixture->path("hotel-2.log.csv"));
}

// Cables plugged and pulled appear and go; a port is added by its path;
// bench names and ticks are remembered by the cable, never by a name that a
// pseudo-terminal or another USB cable may take next time.
void TestFleetWindows::portListFollowsTheCables()
{
    SimulatedRadio device;
    QVERIFY(device.start());
    {
        StationWindow fixed(m_fixture.get(), {"ttyS0"}, sampleData("5520", "450 - 470MHz"));
        fixed.dialog->tile("ttyS0")->setTicked(true);
        fixed.dialog->tile("ttyS0")->setBenchName("Desk");
        fixed.dialog->rememberSettings();
    }
    {
        StationWindow bench(m_fixture.get(), {"ttyUSB0"}, sampleData("5520", "450 - 470MHz"));
        QVERIFY(bench.dialog->tile("ttyUSB0"));
        m_fixture->config()->setPortNames({"ttyUSB0", "ttyUSB1"});
        bench.dialog->refreshPorts();
        QVERIFY(bench.dialog->tile("ttyUSB1"));
        m_fixture->config()->setPortNames({"ttyUSB1"});
        bench.dialog->refreshPorts();
        QVERIFY(!bench.dialog->tile("ttyUSB0"));

        // A device named by its path: a link to a pseudo-terminal, as a by-id link is.
        const QString path = m_fixture->path("pts-7");
        QVERIFY(QFile::link(device.devicePath(), path));
        QVERIFY(!bench.dialog->addPort(m_fixture->path("none")));
        m_fixture->writeFile("plain.txt", "not a port");
        QVERIFY(!bench.dialog->addPort(m_fixture->path("plain.txt")));
        QVERIFY(bench.dialog->addPort(path));
        // The same cable by its link and by its own path is ticked once only.
        QVERIFY(bench.dialog->addPort(device.devicePath()));
        MessageRecorder refusals;
        bench.dialog->start();
        QVERIFY(!bench.dialog->isRunning());
        QCOMPARE(refusals.texts().size(), 1);
        QVERIFY2(refusals.texts()[0].contains(device.devicePath()),
                 qPrintable(refusals.texts()[0]));
        bench.dialog->tile(device.devicePath())->setTicked(false);
        QVERIFY(bench.dialog->tile(path)->isTicked());
        bench.dialog->tile(path)->setBenchName("Slot 3");
        bench.links.plug(path);
        SimulatedRadio *radio = bench.radio(path);
        bench.start();
        QVERIFY(bench.runUntil([&] { return bench.rows() == 1; }));
        QVERIFY(radio->writeRequests() > 0);
        QCOMPARE(bench.dialog->findChild<QTableWidget *>("gvLog")->item(0, 2)->text(),
                 QStringLiteral("Slot 3"));
        bench.dialog->close();
    }
    StationWindow again(m_fixture.get(), {"ttyUSB1"}, sampleData("5520", "450 - 470MHz"));
    PortTile *tile = again.dialog->tile(m_fixture->path("pts-7"));
    QVERIFY(tile);
    QVERIFY(!tile->isTicked());
    QCOMPARE(tile->benchName(), QString());
    QVERIFY(!again.dialog->tile("ttyUSB1")->isTicked());
    StationWindow last(m_fixture.get(), {"ttyS0"}, sampleData("5520", "450 - 470MHz"));
    QVERIFY(last.dialog->tile("ttyS0")->isTicked());
    QCOMPARE(last.dialog->tile("ttyS0")->benchName(), QStringLiteral("Desk"));
    // An added port goes again when the dealer removes it.
    QVERIFY(last.dialog->tile(m_fixture->path("pts-7")));
    last.dialog->removePort(m_fixture->path("pts-7"));
    QVERIFY(!last.dialog->tile(m_fixture->path("pts-7")));
    StationWindow after(m_fixture.get(), {}, sampleData("5520", "450 - 470MHz"));
    QVERIFY(!after.dialog->tile(m_fixture->path("pts-7")));
}

// A real device: a simulated radio's pseudo-terminal, added by its path,
// is listed while it exists, goes when it vanishes and comes back with it.
void TestFleetWindows::pseudoTerminalComesAndGoes()
{
    m_fixture->config()->setPortNames({});
    auto radio = std::make_unique<SimulatedRadio>();
    QVERIFY(radio->start());
    const QString path = radio->devicePath();
    CloneStationDialog dialog(sampleData("5520", "450 - 470MHz"), m_fixture->path("hotel.dat"),
                              m_fixture->config());
    dialog.show();
    QVERIFY(dialog.addPort(path));
    QVERIFY(dialog.tile(path));
    radio->stop();
    QVERIFY(!QFile::exists(path));
    dialog.refreshPorts();
    QVERIFY(!dialog.tile(path));
    // Remembered: a radio started again on the same path is listed again.
    auto again = std::make_unique<SimulatedRadio>();
    QVERIFY(again->start());
    if (again->devicePath() != path)
        QSKIP("the system gave the new pseudo-terminal another number");
    dialog.refreshPorts();
    QVERIFY(dialog.tile(path));
}

// Stop after these radios: the radio being written is written to its end
// and logged, no new radio is taken. Stop now asks (default No) and cuts it.
void TestFleetWindows::stopAfterTheseRadiosOrNow()
{
    StationWindow bench(m_fixture.get(), {"ttyUSB0", "ttyUSB1"},
                        sampleData("5520", "450 - 470MHz"));
    SimulatedRadio *radio = bench.radio("ttyUSB0");
    bench.tickAll();
    bench.start();
    QVERIFY(bench.runUntil([&] { return radio->writeRequests() > 10; }));
    bench.dialog->findChild<QPushButton *>("btnStop")->click();
    QVERIFY(bench.dialog->isRunning());
    // A radio put on the other cable now is not taken.
    SimulatedRadio *late = bench.radio("ttyUSB1");
    QVERIFY(bench.runUntil([&] { return !bench.dialog->isRunning(); }));
    QCOMPARE(bench.rows(), 1);
    QCOMPARE(bench.dialog->findChild<QTableWidget *>("gvLog")->item(0, 4)->text(),
             QStringLiteral("completed"));
    QCOMPARE(late->writeRequests(), 0);
    // The results stay on the tiles when the station starts again.
    const QString done = bench.result("ttyUSB0");
    QVERIFY(done.contains("Done"));
    bench.start();
    QVERIFY(bench.dialog->isRunning());
    QCOMPARE(bench.result("ttyUSB0"), done);

    // Stop now while the late radio is written: No goes on, Yes cuts it.
    QVERIFY(bench.runUntil([&] { return late->writeRequests() > 10; }));
    m_messages->answer({BoxAnswer::No});
    bench.dialog->findChild<QPushButton *>("btnStopNow")->click();
    QCOMPARE(m_messages->shown().size(), 1);
    QCOMPARE(m_messages->shown()[0].kind, BoxKind::YesNoDefaultNo);
    QVERIFY2(m_messages->shown()[0].text.contains("Radios being written: 1"),
             qPrintable(m_messages->shown()[0].text));
    QVERIFY(bench.dialog->isRunning());
    m_messages->answer({BoxAnswer::Yes});
    bench.dialog->findChild<QPushButton *>("btnStopNow")->click();
    QVERIFY(!bench.dialog->isRunning());
    QCOMPARE(bench.rows(), 2);
    QCOMPARE(bench.dialog->findChild<QTableWidget *>("gvLog")->item(1, 4)->text(),
             QStringLiteral("partly programmed"));
}

// Sixteen ports, long by-id names among them, on a 1024x768 screen: every
// tile shows without scrolling, long names elided in the middle and whole in
// the tooltip, and the log shows at least five rows.
void TestFleetWindows::sixteenPortsFitASmallScreen()
{
    QStringList ports;
    for (int i = 0; i < 16; ++i)
        ports << (i % 3 == 0 ? QStringLiteral("/dev/serial/by-id/usb-Prolific_Technology_Inc._"
                                              "USB-Serial_Controller_D-if00-port%1")
                                   .arg(i)
                             : QStringLiteral("ttyUSB%1").arg(i));
    StationWindow bench(m_fixture.get(), ports, sampleData("5520", "450 - 470MHz"));
    // The window as a 1024x768 screen leaves it below a title bar.
    bench.dialog->resize(1024, 740);
    QVERIFY(QTest::qWaitForWindowExposed(bench.dialog.get()));
    QCoreApplication::processEvents();
    if (!qEnvironmentVariableIsEmpty("VELTRAX_SHOT"))
        bench.dialog->grab().save(qEnvironmentVariable("VELTRAX_SHOT"));
    auto *scroll = bench.dialog->findChild<QScrollArea *>();
    QVERIFY(scroll);
    for (const QString &port : ports) {
        PortTile *tile = bench.dialog->tile(port);
        QVERIFY(tile);
        const QRect shown(tile->mapTo(scroll->viewport(), QPoint(0, 0)), tile->size());
        QVERIFY2(scroll->viewport()->rect().contains(shown),
                 qPrintable(port + QStringLiteral(" lies outside the tiles' view")));
        QVERIFY(tile->toolTip().contains(port));
    }
    PortTile *longOne = bench.dialog->tile(ports[0]);
    auto *tick = longOne->findChild<QCheckBox *>();
    QVERIFY2(tick->text().startsWith(QStringLiteral("usb-")) &&
                 tick->text().contains(QChar(0x2026)),
             qPrintable(tick->text()));
    auto *log = bench.dialog->findChild<QTableWidget *>("gvLog");
    const int rowHeight = log->verticalHeader()->defaultSectionSize();
    QVERIFY2(log->viewport()->height() >= 5 * rowHeight,
             qPrintable(QStringLiteral("the log shows %1 px, rows of %2")
                            .arg(log->viewport()->height())
                            .arg(rowHeight)));
}

// Each radio of a run has its row in the inventory, with the job as the
// dealer typed it (quotes and SQL are text); numbers come from it by
// default. An inventory that cannot be opened stops Start before any radio.
void TestFleetWindows::stationKeepsTheInventory()
{
    const QString job = QStringLiteral("Hotel \"Aurora\"; DROP TABLE history;--");
    {
        StationWindow bench(m_fixture.get(), {"ttyUSB0", "ttyUSB1"}, sampleData("5520"));
        auto *first = bench.dialog->findChild<QSpinBox *>("seFirst");
        QCOMPARE(first->value(), -1);
        QCOMPARE(first->text(), QStringLiteral("next free"));
        bench.dialog->findChild<QLineEdit *>("edStamp")->setText(QStringLiteral("UNIT {n:3}"));
        bench.dialog->findChild<QLineEdit *>("edJob")->setText(job);
        bench.radio("ttyUSB0");
        bench.radio("ttyUSB1");
        bench.tickAll();
        bench.start();
        QVERIFY(bench.runUntil([&] { return bench.rows() == 2; }));
        QVERIFY(m_messages->shown().isEmpty());
        bench.dialog->findChild<QPushButton *>("btnStop")->click();
        QVERIFY(bench.runUntil([&] { return !bench.dialog->isRunning(); }));
        QCOMPARE(first->value(), -1); // the inventory keeps counting, not the window
    }
    RecordStore store(m_fixture->config()->recordsUrl());
    QString why;
    QVERIFY2(store.open(&why), qPrintable(why));
    RecordStore::Filter filter;
    filter.job = job;
    const auto radios = store.radios(filter, &why);
    QVERIFY2(radios, qPrintable(why));
    QCOMPARE(radios->size(), 2);
    QCOMPARE(radios->at(0).number, QStringLiteral("UNIT 001"));
    QCOMPARE(radios->at(1).number, QStringLiteral("UNIT 002"));
    QCOMPARE(radios->at(0).job, job);

    m_fixture->writeFile("blocked", "a file, not a folder");
    m_fixture->config()->preferences().setValue(
        Preferences::RecordsUrl, QStringLiteral("sqlite:") + m_fixture->path("blocked/r.sqlite"));
    StationWindow bench(m_fixture.get(), {"ttyUSB0"}, sampleData("5520"));
    SimulatedRadio *radio = bench.radio("ttyUSB0");
    bench.tickAll();
    bench.start();
    QCOMPARE(m_messages->shown().size(), 1);
    QVERIFY2(m_messages->shown()[0].text.startsWith(QStringLiteral("The inventory sqlite:")),
             qPrintable(m_messages->shown()[0].text));
    QVERIFY(!bench.dialog->isRunning());
    bench.pass(5000);
    QCOMPARE(radio->image(), QByteArray(SimulatedRadio::ImageSize, char(0xFF)));
}

QTEST_MAIN(TestFleetWindows)
#include "tst_fleetwindows.moc"
