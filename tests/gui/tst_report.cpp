/*
 * Tests the report from its records to the finished pages. The settings dialog and the channel
 * table fill a ReportTables, ReportRenderer writes it as a PDF, and pdftotext turns that back into
 * text that can be searched page by page. The first tests work without a main window, so init
 * supplies the column headings itself; the last one goes through the window's commands and its
 * preview and print dialogs.
 */
#include "support/TestSupport.h"

#include "core/Program.h"
#include "core/SharedState.h"
#include "gui/MainWindow.h"
#include "core/MessageCatalog.h"
#include "core/ChannelTable.h"
#include "report/ReportRenderer.h"
#include "core/ReportTables.h"
#include "core/RadioSettings.h"
#include "gui/RadioSettingsDialog.h"

#include <QDialog>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

using CT = ChannelTable;

namespace {

// The text of a PDF, one string per page.
QStringList pdfPages(const QString &path)
{
    QProcess pdftotext;
    // Needs the pdftotext program on the search path. The last argument sends the text to standard
    // output, and -layout keeps labels and values on the same line.
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Also false when the program cannot be started. The empty list then fails the callers' checks
    // on the page count.
    if (!pdftotext.waitForFinished(20000))
        return {};
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\f');
    // pdftotext ends a page with a form feed, so splitting leaves an empty piece after the last
    // page that would count as a page of its own.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// TX is written after the row is marked as used, so the caller's text is what remains, even when
// it is empty.
void addChannel(int channel, const char *rx, const char *tx)
{
    const int row = CT::rowOfChannel(channel);
    Channels().setForeDirect(row, CT::ColRx, rx);
    Channels().SetChannelUsed(row);
    Channels().setForeDirect(row, CT::ColTx, tx);
}

} // namespace

class TestReport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cutToWidth_data();
    void cutToWidth();
    void channelSectionRecords();
    void pdfPagesAndText();
    void previewAndCancelledPrint();

private:
    void fill(ReportTables &report);
    std::unique_ptr<ProgramFixture> m_fixture;
};

void TestReport::init()
{
    m_fixture = std::make_unique<ProgramFixture>();
    // These headings become the field names of the channel records, so the tests below compare
    // against them.
    Channels().setHeaders({"Channel No.", "RX Frequency", "TX Frequency", "QT/DQT Dec",
                           "QT/DQT Enc", "TX Power", "W/N", "Scan Add", "Beat Shift",
                           "Busy Lockout"});
}

void TestReport::cleanup()
{
    m_fixture.reset();
}

void TestReport::cutToWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("cut");
    QTest::newRow("fits") << "Battery Save" << 20 << "Battery Save";
    QTest::newRow("ASCII cut") << "Function Setting Long Name" << 20 << "Function Setting Lon";
    // A Chinese character takes two columns: twelve of them need 24, so ten remain in a width of
    // 20.
    QTest::newRow("Chinese counts two") << QString::fromUtf8("功能设置功能设置功能设置") << 20
                                        << QString::fromUtf8("功能设置功能设置功能");
    // "ab" takes two of the three columns and the next character needs two more, so it is left out
    // whole and one column stays free.
    QTest::newRow("no half character") << QString::fromUtf8("ab信道") << 3 << "ab";
}

void TestReport::cutToWidth()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, cut);
    QCOMPARE(CutToWidth(text, width), cut);
}

// Clearing first lets a test fill the same report twice. Settings go in before channels, and the
// record positions used in the tests rest on that order.
void TestReport::fill(ReportTables &report)
{
    report.clear();
    report.setHeader({All().ProductName,
                      "Model Type: ",
                      All().ModelName,
                      {},
                      {},
                      "Frequency: ",
                      All().BandLabel});
    // The dialog is never shown; its widgets supply the labels and values, which it takes from the
    // current settings when it is created.
    RadioSettingsDialog settings;
    settings.FillReport(report);
    FillChannelReport(Channels(), Lang().Channel + Lang().Info, report);
}

void TestReport::channelSectionRecords()
{
    addChannel(1, "462.56250", "467.56250");
    addChannel(3, "446.00625", "");
    // A row with text in other cells but no RX is no channel.
    Channels().setForeDirect(5, CT::ColPower, "High");
    ReportTables report;
    fill(report);
    const QList<ReportRecord> &records = report.myAdo();
    // Settings take records 0 to 14, the blank one is 15, channel 1 has 16 to 21 and channel 3 has
    // 22 to 27. The unused channel between them leaves no gap.
    QCOMPARE(records.size(), 15 + 1 + 2 * 6);
    QCOMPARE(records[0].TypeID, 9);
    QCOMPARE(records[0].TypeName, QStringLiteral("Function Setting"));
    QCOMPARE(records[0].AField, QStringLiteral("Battery Save"));
    QCOMPARE(records[0].AValue, Lang().Open);
    QCOMPARE(records[13].AField, QStringLiteral("VOX Gain Level"));
    QCOMPARE(records[13].AValue, QStringLiteral("5"));
    // Separates the sections but already carries the type and heading of the channel section.
    const ReportRecord &blank = records[15];
    QCOMPARE(blank.TypeID, 8);
    QCOMPARE(blank.TypeName, QString::fromUtf8("信道信息"));
    QVERIFY(blank.AField.isEmpty() && blank.AValue.isEmpty());
    // Ten columns fit in six records: the channel number stands alone, the other nine go two to a
    // record, and the last one has only its first half filled.
    QCOMPARE(records[16].AField, QStringLiteral("Channel No.1"));
    QCOMPARE(records[17].AValue, QStringLiteral("462.56250"));
    QCOMPARE(records[17].BField, QStringLiteral("TX Frequency"));
    QCOMPARE(records[22].AField, QStringLiteral("Channel No.3"));
    // An empty TX keeps its place in the record with an empty value, so the columns after it do
    // not move up.
    QCOMPARE(records[23].BValue, QString());
    QCOMPARE(records[27].AField, QStringLiteral("Busy Lockout"));
}

void TestReport::pdfPagesAndText()
{
    // Gives 450.50000 for channel 1 up to 458.00000 for channel 16, in the five-decimal form of
    // the table.
    for (int n = 1; n <= 16; ++n)
        addChannel(n, qPrintable(QStringLiteral("%1").arg(450.0 + n * 0.5, 0, 'f', 5)), "");
    // Differs from the default of 5, so finding 7 on the page shows that the value came from the
    // settings. It must be set before fill creates the dialog.
    Fun().Squelch = 7;
    ReportTables report;
    fill(report);
    const QString path = m_fixture->path("report.pdf");
    QVERIFY(ReportRenderer(report).writePdf(path));
    const QStringList pages = pdfPages(path);
    QVERIFY2(pages.size() >= 4, qPrintable(QString::number(pages.size())));

    // Page 1: the header and the function settings, nothing of the channels.
    QVERIFY(pages[0].contains("Veltrax"));
    QVERIFY(pages[0].contains("Model Type:"));
    QVERIFY(pages[0].contains("Veltrax(UHF)"));
    QVERIFY(pages[0].contains("450 - 470MHz"));
    QVERIFY(pages[0].contains("Function Setting"));
    // The pattern allows for the run of spaces that -layout puts between the columns.
    QVERIFY(pages[0].contains(QRegularExpression("Squelch level\\s+7")));
    QVERIFY(!pages[0].contains("RX Frequency"));
    // The page number is the last text on the page, alone on its line.
    QVERIFY(pages[0].contains(QRegularExpression("\\n\\s*1\\s*$")));
    // Page 2: the channel section with its heading; every page has the header.
    QVERIFY(pages[1].contains(QString::fromUtf8("信道信息")));
    QVERIFY(pages[1].contains("Veltrax(UHF)"));
    QVERIFY(pages[1].contains("Channel No.1"));
    // Joined so that a channel counts no matter which page it lands on. A first or last record
    // lost or repeated at a page break would change the counts of 16.
    QString all = pages.mid(1).join(u'\n');
    QCOMPARE(all.count("RX Frequency"), 16);
    QCOMPARE(all.count("Busy Lockout"), 16);
    QVERIFY(all.contains("Channel No.16"));

    // Printing twice gives the same pages.
    fill(report);
    const QString again = m_fixture->path("again.pdf");
    QVERIFY(ReportRenderer(report).writePdf(again));
    // Compares the extracted text, not the files, since a PDF can carry data that differs from one
    // run to the next.
    QCOMPARE(pdfPages(again), pages);
}

void TestReport::previewAndCancelledPrint()
{
    MessageRecorder messages;
    MainWindow window;
    window.show();
    // Set after the window is created, so that these headings are the ones in place when the
    // report is built.
    Channels().setHeaders({"Channel No.", "RX Frequency", "TX Frequency", "QT/DQT Dec",
                           "QT/DQT Enc", "TX Power", "W/N", "Scan Add", "Beat Shift",
                           "Busy Lockout"});
    addChannel(2, "460.00000", "460.00000");
    // Cleared after the channel is added, so that a set flag at the end could only come from
    // previewing or printing.
    All().Modified = false;
    bool previewSeen = false;
    // The preview is modal and blocks DispatchCommand, so the check has to be queued first; it
    // runs from the dialog's event loop.
    QTimer::singleShot(0, [&previewSeen] {
        auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QVERIFY(dialog->findChild<QAction *>("actionExportPdf"));
        previewSeen = true;
        dialog->reject();
    });
    window.DispatchCommand(8);
    QVERIFY(previewSeen);
    QCOMPARE(Report().myMain().size(), 1);
    QCOMPARE(Report().myMain().first().AValue, QStringLiteral("Veltrax(UHF)"));
    QCOMPARE(Report().myAdo().size(), 15 + 1 + 6);

    // Print: the print dialog; Cancel prints nothing and changes nothing.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->reject();
    });
    window.DispatchCommand(7);
    // Still 22 records after the second command, so the report is built anew and not added to the
    // one from the preview.
    QCOMPARE(Report().myAdo().size(), 15 + 1 + 6);
    QVERIFY(messages.shown().isEmpty());
    QVERIFY(!All().Modified);
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"
