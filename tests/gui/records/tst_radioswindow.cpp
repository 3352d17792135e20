#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include "core/files/AppConfig.h"
#include "core/records/RecordStore.h"
#include "gui/records/RadiosDialog.h"

#include <QLineEdit>
#include <QTableView>
#include <QTimeZone>
#include <QtTest>

class TestRadiosWindow : public QObject
{
    Q_OBJECT

private slots:
    void listFilterHistoryAndExport();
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

QTEST_MAIN(TestRadiosWindow)
#include "tst_radioswindow.moc"
