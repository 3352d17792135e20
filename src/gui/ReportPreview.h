#pragma once

class QPrinter;
class QString;
class QWidget;
class ReportTables;

// Print Preview at 100 % with print, zoom, page navigation and export to PDF;
// Print through the print dialog, where Cancel prints nothing.
namespace ReportPreview {

// A PDF that cannot be written is told in a box titled caption.
void preview(QWidget *parent, const ReportTables &tables, const QString &caption,
             const QString &exportTip);
// True when pages were sent to the printer.
bool print(QWidget *parent, const ReportTables &tables);

} // namespace ReportPreview
