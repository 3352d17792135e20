#pragma once

#include <QDateTime>
#include <QPageSize>
#include <QString>

#include <functional>

struct ReportRecord;

class QIODevice;
class QPagedPaintDevice;
class ReportTables;

// Draws the report on the paper of the device (US Letter unless chosen
// otherwise): the page header on every page, a group header where the section
// changes (a new page for every section but the first), the detail rows and
// the page number at the foot.
class ReportRenderer
{
public:
    explicit ReportRenderer(const ReportTables &tables);

    // The date and time the page header shows; the moment of construction
    // unless set.
    void setPrintedAt(const QDateTime &when) { m_printedAt = when; }

    // The pages the report takes on the paper, counted without drawing.
    int pageCount(QPageSize::PageSizeId paper) const;
    // Draws every page on a printer or PDF writer; returns the number of pages.
    int render(QPagedPaintDevice *device) const;
    // Writes the report as a PDF file, saved as every file of the program is;
    // false with the reason.
    bool writePdf(const QString &path, QPageSize::PageSizeId paper = QPageSize::Letter,
                  QString *error = nullptr) const;
    bool writePdf(QIODevice *device, QPageSize::PageSizeId paper = QPageSize::Letter) const;

    // SimSun where the system has it, else a font that draws Chinese.
    static QString reportFontFamily();

private:
    // Lays the records out page by page: a call at each page's start, and
    // one for each group header and row with where it goes. The page count.
    int
    walk(double footerTop, const std::function<void(int page)> &startPage,
         const std::function<void(const ReportRecord &, double y, bool groupHeader)> &draw) const;

    const ReportTables &m_tables;
    QDateTime m_printedAt = QDateTime::currentDateTime();
};
