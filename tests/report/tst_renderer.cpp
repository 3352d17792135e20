#include "support/TestSupport.h"

#include "core/files/IniFile.h"
#include "core/report/ReportBuilder.h"
#include "core/text/MessageCatalog.h"
#include "report/ReportRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The text of a PDF, one string per page.
QStringList pdfPages(const QString &path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(20000))
        return {};
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// What a poppler tool prints for a file.
QString tool(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(20000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

ReportTables sampleReport()
{
    RadioData data = emptyData("5520");
    for (int n = 1; n <= 16; ++n) {
        Channel c = Channel::withDefaults(Frequency::fromHz(450000000 + n * 500000));
        c.setTx(Frequency());
        data.setChannel(n, c);
    }
    RadioSettings settings;
    settings.setValue(RadioSettings::Setting::Squelch, 7);
    data.setSettings(settings);
    return ReportBuilder::build(data, IniFile(), MessageCatalog());
}

} // namespace

class TestRenderer : public QObject
{
    Q_OBJECT

private slots:
    void pdfPagesAndText();
    void titleLabelsAndHeadingsAreBold();
    void paperSizes_data();
    void paperSizes();
};

void TestRenderer::pdfPagesAndText()
{
    ProgramFixture fixture;
    const ReportTables report = sampleReport();
    const QString path = fixture.path("report.pdf");
    // A fixed print time: two printings a second apart would differ in it.
    const QDateTime printedAt(QDate(2026, 12, 12), QTime(23, 59, 59));
    ReportRenderer renderer(report);
    renderer.setPrintedAt(printedAt);
    QVERIFY(renderer.writePdf(path));
    const QStringList pages = pdfPages(path);
    QVERIFY2(pages.size() >= 4, qPrintable(QString::number(pages.size())));

    // Page 1: the header and the function settings, nothing of the channels.
    QVERIFY(pages[0].contains("Veltrax"));
    QVERIFY(pages[0].contains(QRegularExpression("2026\\D12\\D12\\s+23:59:59")));
    QVERIFY(pages[0].contains("Model Type:"));
    QVERIFY(pages[0].contains("Veltrax(UHF)"));
    QVERIFY(pages[0].contains("450 - 470MHz"));
    QVERIFY(pages[0].contains("Function Setting"));
    QVERIFY(pages[0].contains(QRegularExpression("Squelch level\\s+7")));
    QVERIFY(!pages[0].contains("RX Frequency"));
    QVERIFY(pages[0].contains(QRegularExpression("\\n\\s*1\\s*$")));
    // Page 2: the channel section with its heading; every page has the header.
    QVERIFY(pages[1].contains(QString::fromUtf8("信道信息")));
    QVERIFY(pages[1].contains("Veltrax(UHF)"));
    QVERIFY(pages[1].contains("Channel No.1"));
    QString all = pages.mid(1).join(u'\n');
    QCOMPARE(all.count("RX Frequency"), 16);
    QCOMPARE(all.count("Busy Lockout"), 16);
    QVERIFY(all.contains("Channel No.16"));

    // Printing twice gives the same pages.
    const QString again = fixture.path("again.pdf");
    ReportRenderer second(report);
    second.setPrintedAt(printedAt);
    QVERIFY(second.writePdf(again));
    QCOMPARE(pdfPages(again), pages);
}

// In the PDF, the header's label prints heavier than the same text in a
// detail row, whether the face has a bold of its own or the renderer draws it.
void TestRenderer::titleLabelsAndHeadingsAreBold()
{
    const QString label = QString::fromUtf8("机型 Model");
    ReportTables tables;
    ReportHeader header;
    header.title = QStringLiteral("Veltrax");
    header.aField = label;
    tables.setHeader(header);
    ReportRecord record;
    record.section = ReportTables::SettingsSection;
    record.sectionName = QStringLiteral("Settings");
    record.aField = label;
    tables.append(record);

    ProgramFixture fixture;
    const QString pdf = fixture.path("report.pdf");
    QVERIFY(ReportRenderer(tables).writePdf(pdf));
    // Where pdftotext finds the two texts, in points.
    const QString boxes =
        tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">Model<"));
    QList<QRectF> found;
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        found.append(QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())));
    }
    QCOMPARE(found.size(), 2);
    // The page as a printer sees it, at 300 dpi.
    QProcess raster;
    raster.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                  QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                  fixture.path("page")});
    QVERIFY(raster.waitForFinished(20000));
    const QImage page(fixture.path("page.png"));
    QVERIFY(!page.isNull());
    auto ink = [&page](const QRectF &points) {
        const QRect r =
            QRectF(points.topLeft() * 300 / 72, points.bottomRight() * 300 / 72).toAlignedRect();
        qint64 dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x)
                dark += 255 - qGray(page.pixel(x, y));
        }
        return dark;
    };
    const qint64 bold = ink(found[0]), regular = ink(found[1]);
    QVERIFY(regular > 0);
    QVERIFY2(bold > regular * 11 / 10, qPrintable(QStringLiteral("%1 %2").arg(bold).arg(regular)));
}

void TestRenderer::paperSizes_data()
{
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<QString>("size"); // as pdfinfo says it, in points
    QTest::newRow("US Letter") << QPageSize::Letter << "612 x 792";
    QTest::newRow("A4") << QPageSize::A4 << "595 x 842";
}

// Every word lies inside the paper, the right-most column too.
void TestRenderer::paperSizes()
{
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(QString, size);
    ProgramFixture fixture;
    const QString path = fixture.path("report.pdf");
    QVERIFY(ReportRenderer(sampleReport()).writePdf(path, paper));
    QVERIFY(tool(QStringLiteral("pdfinfo"), {path}).contains(size));
    const double width = size.section(u' ', 0, 0).toDouble();
    const QString boxes =
        tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)<"));
    int words = 0, lockouts = 0;
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QVERIFY2(m.captured(1).toDouble() >= 10.0 && m.captured(2).toDouble() <= width - 10.0,
                 qPrintable(m.captured(3) + u' ' + m.captured(2)));
        ++words;
        lockouts += m.captured(3) == QLatin1String("Lockout") ? 1 : 0;
    }
    QVERIFY(words > 100);
    QCOMPARE(lockouts, 16);
    // A channel's block is never split: its number and its last row share a page.
    for (const QString &page : pdfPages(path))
        QCOMPARE(page.count(QStringLiteral("Channel No.")), page.count(QStringLiteral("Lockout")));
}

QTEST_MAIN(TestRenderer)
#include "tst_renderer.moc"
