#pragma once

#include <QPageSize>
#include <QString>

class QPrinter;
class QWidget;
class ReportTables;

// Print Preview at 100 % with print, zoom, page navigation and export to PDF;
// Print through the print dialog, where Cancel prints nothing. A PDF, from
// the preview's export or printed to a file, is saved as every file of the
// program is.
namespace ReportPreview {

struct Options
{
    // The paper the dialogs start with; afterwards, the paper last chosen.
    QPageSize::PageSizeId paper = QPageSize::Letter;
    QString caption;   // the title of a message box
    QString exportTip; // the preview's PDF button
    // Said when the PDF would replace a data file or a station log: %1 the file.
    QString refusedRecord;
    // Where Export to PDF starts and what it proposes; afterwards, the file written.
    QString folder;
    QString fileName;
};

void preview(QWidget *parent, const ReportTables &tables, Options *options);
// True when pages were sent to the printer or the file.
bool print(QWidget *parent, const ReportTables &tables, Options *options);

// The paper of a preference text ("A4", "Letter"); Letter for anything else.
QPageSize::PageSizeId paperOf(const QString &text);
QString paperText(QPageSize::PageSizeId paper);

} // namespace ReportPreview
