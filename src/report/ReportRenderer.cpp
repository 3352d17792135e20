#include "report/ReportRenderer.h"

#include "core/files/FileAccess.h"
#include "core/report/ReportTables.h"
#include "report/ReportPainter.h"

#include <QDate>
#include <QFontDatabase>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace {

// The template is 196 mm wide: on US Letter that leaves the 10 mm side
// margins it was made for; narrower paper (A4) takes smaller margins, never
// below MinimumSide, and is scaled down only if even that does not fit.
constexpr double TemplateWidth = 196.0;
constexpr double MinimumSide = 5.0;
constexpr double TopMargin = 2.0;
constexpr double BottomMargin = 10.0;
constexpr double PageHeaderHeight = 37.0;
constexpr double GroupHeaderHeight = 7.0;
constexpr double DetailHeight = 7.0;
constexpr double FooterHeight = 6.0;
// 13 pixels at 96 dpi, in points.
constexpr double BodyPoints = 13.0 * 72.0 / 96.0;
constexpr double TitlePoints = 19.0 * 72.0 / 96.0;

QPageLayout layoutFor(const QPageSize &paper)
{
    const double width = paper.size(QPageSize::Millimeter).width();
    const double side = std::max(MinimumSide, (width - TemplateWidth) / 2.0);
    return QPageLayout(paper, QPageLayout::Portrait, QMarginsF(side, TopMargin, side, BottomMargin),
                       QPageLayout::Millimeter);
}

QString firstFamily(const QStringList &wanted, const QString &fallback)
{
    const QStringList families = QFontDatabase::families();
    for (const QString &family : wanted) {
        if (families.contains(family, Qt::CaseInsensitive))
            return family;
    }
    return fallback;
}

QString dateText(QDate date)
{
    QChar separator = u'/';
    for (const QChar c : QLocale::system().dateFormat(QLocale::ShortFormat)) {
        if (!c.isLetter() && !c.isSpace()) {
            separator = c;
            break;
        }
    }
    return date.toString(QStringLiteral("yyyy%1MM%1dd").arg(separator));
}

} // namespace

ReportRenderer::ReportRenderer(const ReportTables &tables) : m_tables(tables)
{}

QString ReportRenderer::reportFontFamily()
{
    // Faces whose glyphs PDF files carry as text; Noto Sans CJK, whose
    // outlines Qt writes as paths, comes last.
    return firstFamily({QStringLiteral("SimSun"), QString::fromUtf8("宋体"),
                        QStringLiteral("WenQuanYi Micro Hei"),
                        QStringLiteral("Droid Sans Fallback"), QStringLiteral("Noto Sans CJK SC")},
                       QStringLiteral("Sans Serif"));
}

int ReportRenderer::render(QPagedPaintDevice *device) const
{
    // The paper the printer or the print dialog has; the template's margins around it.
    const QPageLayout layout = layoutFor(device->pageLayout().pageSize());
    device->setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(device))
        return 0;
    painter.setPen(Qt::black);
    const QRectF paintable = layout.paintRect(QPageLayout::Millimeter);
    // Paper too narrow even for the smallest margins: the template is scaled to fit.
    const double fit = std::min(1.0, paintable.width() / TemplateWidth);
    painter.scale(fit, fit);
    const double dotsPerMm = device->logicalDpiY() / 25.4;
    const double pageHeight = paintable.height() / fit;
    const double footerTop = pageHeight - FooterHeight;
    ReportPainter page(&painter, dotsPerMm);

    const QString family = reportFontFamily();
    page.setDrawnBold(!ReportPainter::hasBoldFace(family));
    QFont regular(family);
    regular.setPointSizeF(BodyPoints);
    QFont bold = regular;
    bold.setBold(true);
    QFont title = bold;
    title.setPointSizeF(TitlePoints);
    QFont numberFont(firstFamily(
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")},
        family));
    numberFont.setPointSizeF(BodyPoints);
    numberFont.setBold(true);

    const ReportHeader header = m_tables.header();
    // Date and time from one reading of the clock, so that they never straddle midnight.
    const QString date = m_tables.isoTime() ? m_printedAt.date().toString(Qt::ISODate)
                                            : dateText(m_printedAt.date());
    QString time = m_printedAt.time().toString(QStringLiteral("HH:mm:ss"));
    if (m_tables.isoTime()) {
        const int offset = m_printedAt.offsetFromUtc();
        time += QStringLiteral(" %1%2:%3")
                    .arg(QChar(offset < 0 ? u'-' : u'+'))
                    .arg(std::abs(offset) / 3600, 2, 10, QLatin1Char('0'))
                    .arg(std::abs(offset) / 60 % 60, 2, 10, QLatin1Char('0'));
    }
    const Qt::Alignment vcenter = Qt::AlignVCenter;

    const int walked = walk(
        footerTop,
        [&](int number) {
            if (number > 1)
                device->newPage();
            page.text(0, 0, 195, 11, header.title, Qt::AlignCenter, title);
            page.text(134, 11, 30, 5, date, Qt::AlignRight | vcenter, regular);
            page.text(165, 11, 31, 5, time, Qt::AlignLeft | vcenter, regular);
            page.line(0, 16, 195);
            const QString fields[3][2] = {{header.aField, header.aValue},
                                          {header.bField, header.bValue},
                                          {header.cField, header.cValue}};
            for (int i = 0; i < 3; ++i) {
                page.text(0, 18 + 5 * i, 66, 5, fields[i][0], Qt::AlignRight | vcenter, bold);
                page.text(67, 18 + 5 * i, 113, 5, fields[i][1], Qt::AlignLeft | vcenter, bold);
            }
            page.line(0, 36, 196);
            page.text(80, footerTop + 1, 20, 5, QString::number(number),
                      Qt::AlignHCenter | Qt::AlignTop, numberFont);
        },
        [&](const ReportRecord &r, double y, bool groupHeader) {
            if (groupHeader) {
                page.text(0, y + 1, 51, 5, r.sectionName, Qt::AlignLeft | vcenter, bold);
                return;
            }
            page.text(5, y, 44, DetailHeight, r.aField, Qt::AlignLeft | vcenter, regular);
            page.text(49, y, 43, DetailHeight, QStringLiteral("  ") + r.aValue,
                      Qt::AlignLeft | vcenter, regular);
            // A field with no value beside it takes the value's room too.
            page.text(94, y, r.bValue.isEmpty() ? 101 : 48, DetailHeight, r.bField,
                      Qt::AlignLeft | vcenter, regular);
            page.text(143, y, 52, DetailHeight, r.bValue, Qt::AlignLeft | vcenter, regular);
        });
    painter.end();
    return walked;
}

int ReportRenderer::walk(double footerTop, const std::function<void(int page)> &startPage,
                         const std::function<void(const ReportRecord &, double, bool)> &draw) const
{
    int pages = 0;
    double y = 0.0;
    auto newPage = [&] {
        startPage(++pages);
        y = PageHeaderHeight;
    };
    newPage();
    bool firstGroup = true;
    qint32 group = 0;
    // Records one at a time, as the tables make them: a report of thousands
    // of pages never holds them all. The one before is kept for the block test.
    const qsizetype count = m_tables.recordCount();
    // The rows from `at` on that belong to the block starting there.
    auto blockRows = [this, count](qsizetype at, int block) {
        qsizetype end = at + 1;
        while (block != 0 && end < count && m_tables.record(end).block == block)
            ++end;
        return end - at;
    };
    int previousBlock = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const ReportRecord r = m_tables.record(i);
        if (firstGroup || r.section != group) {
            if (!firstGroup || y + GroupHeaderHeight + DetailHeight > footerTop)
                newPage();
            draw(r, y, true);
            y += GroupHeaderHeight;
            firstGroup = false;
            group = r.section;
        }
        // A block that would not fit below starts a new page, unless no page could hold it.
        const bool startsBlock = r.block != 0 && (i == 0 || previousBlock != r.block);
        previousBlock = r.block;
        const double needed = (startsBlock ? double(blockRows(i, r.block)) : 1.0) * DetailHeight;
        const bool pageIsFresh = y <= PageHeaderHeight + GroupHeaderHeight;
        if (y + needed > footerTop && (!startsBlock || !pageIsFresh))
            newPage();
        else if (y + DetailHeight > footerTop)
            newPage();
        draw(r, y, false);
        y += DetailHeight;
    }
    return pages;
}

int ReportRenderer::pageCount(QPageSize::PageSizeId paper) const
{
    const QPageLayout layout = layoutFor(QPageSize(paper));
    const QRectF paintable = layout.paintRect(QPageLayout::Millimeter);
    const double fit = std::min(1.0, paintable.width() / TemplateWidth);
    const double footerTop = paintable.height() / fit - FooterHeight;
    return walk(
        footerTop, [](int) {}, [](const ReportRecord &, double, bool) {});
}

bool ReportRenderer::writePdf(const QString &path, QPageSize::PageSizeId paper,
                              QString *error) const
{
    // Drawn into a new file beside the old one, which stays until the report is whole.
    bool drawn = true;
    const bool written = FileAccess::writeFile(
        path, [&](QIODevice *device) { return drawn = writePdf(device, paper); }, error);
    if (!drawn && error)
        *error = QStringLiteral("The report cannot be drawn");
    return written;
}

bool ReportRenderer::writePdf(QIODevice *device, QPageSize::PageSizeId paper) const
{
    QPdfWriter writer(device);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(paper));
    writer.setTitle(m_tables.header().title);
    return render(&writer) > 0;
}
