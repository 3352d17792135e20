#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include "core/image/DataFile.h"
#include "core/records/RecordStore.h"
#include "core/settings/AppConfig.h"
#include "core/settings/Preferences.h"
#include "gui/records/RadiosDialog.h"
#include "gui/records/RecordsDialog.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimeZone>
#include <QtTest>

class TestRadiosWindow : public QObject
{
    Q_OBJECT

private slots:
    void listFilterHistoryAndExport();
    void restoreAndJobReport();
    void recordsAddress_data();
    void recordsAddress();
};

// The inventory in the window: every radio by number, narrowed as the
// dealer types, the history of the one chosen, the list as a CSV file a
// spreadsheet opens safely; a radio another bench adds shows on refresh.
void TestRadiosWindow::listFilterHistoryAndExport()
{
    ProgramFixture fixture;
    RecordStore store(fixture.config()->recordsUrl());
    QString why;
    QVERIFY2(store.open(&why), qPrintable(why));
    auto add = [&](const QString &number, const QString &job, int minute, const char *result) {
        RecordStore::Entry e;
        e.time = QDateTime(QDate(2026, 12, 14), QTime(9, minute), QTimeZone(3600));
        e.port = QStringLiteral("ttyUSB0");
        e.bench = QStringLiteral("Slot 1");
        e.model = QStringLiteral("5520");
        e.band = QStringLiteral("450 - 470MHz");
        e.messageB = number;
        e.job = job;
        e.planName = QStringLiteral("hotel.dat");
        e.planChecksum = QStringLiteral("aaaa");
        e.result = QString::fromLatin1(result);
        QVERIFY(store.add(e, &why));
    };
    add(QStringLiteral("UNIT 001"), QStringLiteral("=Hotel Aurora"), 1, "failed");
    add(QStringLiteral("UNIT 001"), QStringLiteral("=Hotel Aurora"), 2, "completed");
    add(QStringLiteral("CAR 7"), QStringLiteral("Taxi Lee"), 3, "completed");

    RadiosDialog dialog(fixture.config());
    dialog.show();
    QTableView *radios = dialog.radioTable();
    QCOMPARE(radios->model()->rowCount(), 2);
    // Sorted by number.
    QCOMPARE(radios->model()->index(0, 0).data().toString(), QStringLiteral("CAR 7"));
    QVERIFY(dialog.statusText().startsWith(QStringLiteral("2 radios in sqlite:")));
    dialog.filterEdit()->setText(QStringLiteral("aurora"));
    QCOMPARE(radios->model()->rowCount(), 1);
    radios->setCurrentIndex(radios->model()->index(0, 0));
    QCOMPARE(dialog.historyTable()->model()->rowCount(), 2);
    QCOMPARE(dialog.historyTable()->model()->index(0, 4).data().toString(),
             QStringLiteral("completed"));

    const QString csv = fixture.path(QStringLiteral("radios.csv"));
    QVERIFY2(dialog.exportCsv(csv, &why), qPrintable(why));
    const QString text = QString::fromUtf8(fixture.readFile(QStringLiteral("radios.csv")));
    QVERIFY(text.startsWith(QStringLiteral("Number,Model,Band,Job,Plan,Last programmed,")));
    // A job a spreadsheet would run as a formula is text.
    QVERIFY2(text.contains(QStringLiteral("UNIT 001,5520,450 - 470MHz,'=Hotel Aurora,hotel.dat")),
             qPrintable(text));

    add(QStringLiteral("UNIT 002"), QStringLiteral("=Hotel Aurora"), 4, "completed");
    QVERIFY(dialog.refresh());
    QCOMPARE(radios->model()->rowCount(), 2);
    dialog.filterEdit()->clear();
    QCOMPARE(radios->model()->rowCount(), 3);
}

// Restore To Radio takes what the radio held after the history row chosen,
// or before its last programming; a radio with no such image kept is said,
// not restored. Print Job Report prints the job of the radio chosen.
void TestRadiosWindow::restoreAndJobReport()
{
    ProgramFixture fixture;
    MessageRecorder messages;
    RecordStore store(fixture.config()->recordsUrl());
    QString why;
    QVERIFY2(store.open(&why), qPrintable(why));
    RadioData first = sampleData();
    RadioData second = first;
    second.setChannel(2, Channel::withDefaults(frequencyOf("455.00000")));
    auto add = [&](const QString &number, const QString &job, int minute,
                   const RadioData *written) {
        RecordStore::Entry e;
        e.time = QDateTime(QDate(2026, 12, 14), QTime(9, minute), QTimeZone(3600));
        e.port = QStringLiteral("ttyUSB0");
        e.model = QStringLiteral("5520");
        e.messageB = number;
        e.job = job;
        e.planName = QStringLiteral("hotel.dat");
        e.planChecksum = QStringLiteral("aaaa");
        e.result = QStringLiteral("completed");
        if (written)
            QVERIFY(DataFile::encode(*written, e.time, &e.written));
        QVERIFY(store.add(e, &why));
    };
    add(QStringLiteral("UNIT 001"), QStringLiteral("Hotel Aurora"), 1, &first);
    add(QStringLiteral("UNIT 001"), QStringLiteral("Hotel Aurora"), 2, &second);
    add(QStringLiteral("CAR 7"), QString(), 3, nullptr);

    RadiosDialog dialog(fixture.config());
    dialog.show();
    QTableView *radios = dialog.radioTable();
    auto choose = [&](int row) { radios->setCurrentIndex(radios->model()->index(row, 0)); };
    choose(0); // CAR 7: no image, no job
    QVERIFY(!dialog.chooseRestore());
    QVERIFY(!dialog.jobReport());
    QCOMPARE(messages.texts(),
             QStringList({"No earlier image of radio CAR 7 was kept: nothing can be written back.",
                          "Radio CAR 7 belongs to no job."}));

    choose(1);
    QVERIFY(dialog.chooseRestore());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.restoreData(), first);
    QVERIFY2(dialog.restoreNote().startsWith(
                 QStringLiteral("Radio UNIT 001 as it was at 2026-12-14 09:01:00 +01:00")),
             qPrintable(dialog.restoreNote()));
    // The newest row chosen: what the radio holds now.
    dialog.historyTable()->selectRow(0);
    QVERIFY(dialog.chooseRestore());
    QCOMPARE(dialog.restoreData(), second);

    messages.clear();
    const std::optional<ReportTables> report = dialog.jobReport();
    QVERIFY(report);
    QCOMPARE(messages.shown().size(), 1); // the plan file is not kept, and that is said
    QVERIFY(messages.texts()[0].contains(QStringLiteral("hotel.dat")));
    bool listed = false;
    for (const ReportRecord &record : report->records())
        listed = listed || record.aField.contains(QStringLiteral("UNIT 001")) ||
                 record.bField.contains(QStringLiteral("UNIT 001"));
    QVERIFY(listed);
}

void TestRadiosWindow::recordsAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("refusal"); // empty: accepted

    QTest::newRow("built in") << ""
                              << "";
    QTest::newRow("off") << "off"
                         << "";
    QTest::newRow("sqlite") << "sqlite:/tmp/shop.sqlite"
                            << "";
    QTest::newRow("postgresql") << "postgresql://bench@127.0.0.1:1/radios"
                                << "";
    QTest::newRow("password") << "postgresql://bench:secret@db.shop/radios"
                              << "The address holds a password";
    QTest::newRow("no scheme") << "db.shop/radios"
                               << "db.shop/radios is no inventory's address";
    QTest::newRow("sqlite without file") << "sqlite:"
                                         << "sqlite: is no inventory's address";
    QTest::newRow("other database") << "mysql://db/radios"
                                    << "is no inventory's address";
}

// Setup > Records...: the forms an address takes, a password kept out of
// Preferences.ini, Test saying what the inventory holds, OK keeping it.
void TestRadiosWindow::recordsAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, refusal);
    ProgramFixture fixture;
    MessageRecorder messages;
    RecordsDialog dialog(fixture.config());
    dialog.addressEdit()->setText(address);
    QString why;
    QCOMPARE(dialog.checkAddress(&why), refusal.isEmpty());
    QVERIFY2(why.contains(refusal), qPrintable(why));

    Preferences &preferences = fixture.config()->preferences();
    const QString before = preferences.value(Preferences::RecordsUrl);
    if (!refusal.isEmpty()) {
        dialog.accept();
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(preferences.value(Preferences::RecordsUrl), before);
        return;
    }
    if (address.startsWith(QLatin1String("postgresql"))) {
        // Nobody listens there: asked, and No keeps the address there was.
        messages.answer({BoxAnswer::No});
        dialog.accept();
        QVERIFY(messages.texts().constFirst().contains(QStringLiteral("cannot be opened")));
        QCOMPARE(preferences.value(Preferences::RecordsUrl), before);
        return;
    }
    if (address.startsWith(QLatin1String("sqlite:")))
        dialog.addressEdit()->setText(QStringLiteral("sqlite:") + fixture.path("shop.sqlite"));
    QVERIFY(dialog.test());
    QVERIFY2(dialog.resultText().contains(address == QLatin1String("off")
                                              ? QStringLiteral("No inventory is kept")
                                              : QStringLiteral("0 radios in")),
             qPrintable(dialog.resultText()));
    dialog.accept();
    QVERIFY(messages.shown().isEmpty());
    QCOMPARE(preferences.value(Preferences::RecordsUrl), dialog.addressEdit()->text());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

QTEST_MAIN(TestRadiosWindow)
#include "tst_radioswindow.moc"
