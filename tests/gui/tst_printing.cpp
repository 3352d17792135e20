/*
 * Triggers Print Preview and Print on a window with one channel, cancels both dialogs, and checks
 * the report built for them and that the document stays unmodified.
 */
#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include "core/Document.h"
#include "core/ReportTables.h"
#include "gui/MainWindow.h"

#include <QAction>
#include <QDialog>
#include <QPrintPreviewDialog>
#include <QTimer>
#include <QtTest>

// Print Preview and Print from the main window.
class TestPrinting : public QObject
{
    Q_OBJECT

private slots:
    void previewAndCancelledPrint();
};

void TestPrinting::previewAndCancelledPrint()
{
    ProgramFixture fixture;
    // With no ports listed, the window starts without depending on the machine's hardware.
    fixture.config()->setPortNames({});
    MessageRecorder messages;
    MainWindow window(fixture.config());
    window.show();
    window.document()->setChannel(2, Channel::withDefaults("460.00000"));
    window.document()->setModified(false);
    bool previewSeen = false;
    // Queued before the action is triggered, because the modal preview blocks trigger() and runs
    // the timer from its own event loop. The flag proves that the checks inside were reached.
    QTimer::singleShot(0, [&previewSeen] {
        auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QVERIFY(dialog->findChild<QAction *>("actionExportPdf"));
        previewSeen = true;
        dialog->reject();
    });
    window.findChild<QAction *>("V2")->trigger();
    QVERIFY(previewSeen);
    const ReportTables report = window.reportTables();
    QCOMPARE(report.header().aValue, QStringLiteral("Veltrax(UHF)"));
    // Fifteen settings, one blank record between the sections and six records for the single
    // channel, 22 in total.
    QCOMPARE(report.records().size(), 15 + 1 + 6);

    // Print: the print dialog; Cancel prints nothing and changes nothing.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->reject();
    });
    window.findChild<QAction *>("P2")->trigger();
    QVERIFY(messages.shown().isEmpty());
    QVERIFY(!window.document()->isModified());
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
