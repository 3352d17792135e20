/*
 * Drives the main window's preview and print actions through real modal dialogs and checks what
 * they leave behind: the report tables, the remembered paper and the written PDF. Triggering an
 * action blocks until its dialog closes, so a zero-delay timer is queued first; it fires inside
 * the dialog's own event loop, where the dialog is the active modal widget. The queued lambda has
 * to close that dialog, or the test does not go on. Each test builds its own fixture and windows.
 */
#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include "core/image/Document.h"
#include "core/report/ReportTables.h"
#include "gui/main/MainWindow.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>
#include <QtTest>

// Print Preview and Print from the main window.
class TestPrinting : public QObject
{
    Q_OBJECT

private slots:
    void previewAndCancelledPrint();
    void paperIsRememberedBetweenRuns();
    void printToFileIsSavedSafely();
};

void TestPrinting::previewAndCancelledPrint()
{
    ProgramFixture fixture;
    fixture.config()->setPortNames({});
    MessageRecorder messages;
    MainWindow window(fixture.config());
    window.show();
    window.document()->setChannel(2, Channel::withDefaults(frequencyOf("460.00000")));
    // Cleared after the channel edit, so that the last check sees only what preview and print do.
    window.document()->setModified(false);
    // A failed QVERIFY inside the lambda leaves only the lambda; this flag tells the test itself
    // that the checks in there ran to the end.
    bool previewSeen = false;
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

// The paper chosen in one run is where the next run starts.
void TestPrinting::paperIsRememberedBetweenRuns()
{
    ProgramFixture fixture;
    fixture.config()->setPortNames({});
    MessageRecorder messages;
    // Neither comparison expects Custom, so a preview that never opened cannot pass for a
    // remembered size.
    QPageSize::PageSizeId seen = QPageSize::Custom;
    auto previewAndChoose = [&seen](QPageSize::PageSizeId choose) {
        // The timer fires after previewAndChoose has returned, so choose is captured by value;
        // seen outlives both previews.
        QTimer::singleShot(0, [&seen, choose] {
            auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // Read before it is overwritten: the first run sees Letter and picks A4, the second
            // must see A4. The preview is rejected, yet the choice is kept.
            seen = dialog->printer()->pageLayout().pageSize().id();
            dialog->printer()->setPageSize(QPageSize(choose));
            dialog->reject();
        });
    };
    {
        MainWindow window(fixture.config());
        window.show();
        previewAndChoose(QPageSize::A4);
        window.findChild<QAction *>("V2")->trigger();
        QCOMPARE(seen, QPageSize::Letter);
    }
    fixture.reload();
    MainWindow window(fixture.config());
    window.show();
    previewAndChoose(QPageSize::Letter);
    window.findChild<QAction *>("V2")->trigger();
    QCOMPARE(seen, QPageSize::A4);
}

// Print to a file writes the PDF as every file is saved: a full disk leaves
// the old file and says why.
void TestPrinting::printToFileIsSavedSafely()
{
    ProgramFixture fixture;
    fixture.config()->setPortNames({});
    MessageRecorder messages;
    MainWindow window(fixture.config());
    window.show();
    const QString path = fixture.path("report.pdf");
    auto printTo = [path] {
        QTimer::singleShot(0, [path] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // Qt's dialog: its destination list ends with printing to a PDF file.
            auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
            auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
            QVERIFY(printers && file);
            printers->setCurrentIndex(printers->count() - 1);
            file->setText(path);
            dialog->accept();
        });
    };
    printTo();
    window.findChild<QAction *>("P2")->trigger();
    QVERIFY(fixture.readFile("report.pdf").startsWith("%PDF-"));

    // Known text replaces the good PDF, so an untouched file can be told from a newly written one.
    fixture.writeFile("report.pdf", "the old report");
    printTo();
    {
        // The limit lasts only for this block and is gone before the file is read back.
        FileSizeLimit full(1000);
        window.findChild<QAction *>("P2")->trigger();
    }
    QCOMPARE(fixture.readFile("report.pdf"), QByteArray("the old report"));
    // The recorder covers both prints, so a single message also means that the successful one
    // showed none.
    QCOMPARE(messages.shown().size(), 1);
    QVERIFY(messages.texts().first().endsWith("File too large"));
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
