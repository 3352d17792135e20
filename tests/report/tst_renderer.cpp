#include "support/TestSupport.h"

#include "core/IniFile.h"
#include "core/MessageCatalog.h"
#include "core/ReportBuilder.h"
#include "report/ReportRenderer.h"

#include <QGuiApplication>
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

} // namespace

class TestRenderer : public QObject
{
    Q_OBJECT

private slots:
    void pdfPagesAndText();
};

void TestRenderer::pdfPagesAndText()
{
    ProgramFixture fixture;
    RadioData data = EmptyData("5520");
    for (int n = 1; n <= 16; ++n) {
        Channel c = Channel::withDefaults(QStringLiteral("%1").arg(450.0 + n * 0.5, 0, 'f', 5));
        c.setTx(QString());
        data.setChannel(n, c);
    }
    RadioSettings settings;
    settings.setValue(RadioSettings::Setting::Squelch, 7);
    data.setSettings(settings);
    const ReportTables report = ReportBuilder::build(data, IniFile(), MessageCatalog());
    const QString path = fixture.path("report.pdf");
    QVERIFY(ReportRenderer(report).writePdf(path));
    const QStringList pages = pdfPages(path);
    QVERIFY2(pages.size() >= 4, qPrintable(QString::number(pages.size())));

    // Page 1: the header and the function settings, nothing of the channels.
    QVERIFY(pages[0].contains("Veltrax"));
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
    QVERIFY(ReportRenderer(report).writePdf(again));
    QCOMPARE(pdfPages(again), pages);
}

QTEST_MAIN(TestRenderer)
#include "tst_renderer.moc"
