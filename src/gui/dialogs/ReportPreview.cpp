#include "gui/dialogs/ReportPreview.h"

#include "core/fleet/StationLog.h"

#include "core/report/ReportTables.h"
#include "gui/dialogs/ScreenFit.h"
#include "gui/text/FileDialogs.h"
#include "gui/text/MessageBox.h"
#include "report/ReportRenderer.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

namespace {

// Writes the report as a PDF on the paper given; a failure is told with the path and the reason.
bool savePdf(const ReportTables &tables, const QString &path, QPageSize::PageSizeId paper,
             const ReportPreview::Options &options)
{
    const QString &caption = options.caption;
    // A report never takes the place of what it was printed from.
    if (StationLogFile::recordAt(path) != StationLogFile::Record::None) {
        MessageBox::show(caption, options.refusedRecord.arg(QDir::toNativeSeparators(path)),
                         BoxKind::Info);
        return false;
    }
    QString error;
    if (ReportRenderer(tables).writePdf(path, paper, &error))
        return true;
    MessageBox::show(caption, QDir::toNativeSeparators(path) + u'\n' + error, BoxKind::Info);
    return false;
}

void exportPdf(QWidget *parent, const ReportTables &tables, QPageSize::PageSizeId paper,
               ReportPreview::Options *options)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("sdPdf"));
    FileDialogs::prepare(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (!options->folder.isEmpty())
        dialog.setDirectory(options->folder);
    if (!options->fileName.isEmpty())
        dialog.selectFile(options->fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    if (savePdf(tables, path, paper, *options)) {
        options->folder = QFileInfo(path).absolutePath();
        options->fileName = QFileInfo(path).fileName();
    }
}

QPageSize::PageSizeId paperOf(const QPrinter &printer)
{
    return printer.pageLayout().pageSize().id();
}

} // namespace

QPageSize::PageSizeId ReportPreview::paperOf(const QString &text)
{
    return text.compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0 ? QPageSize::A4
                                                                       : QPageSize::Letter;
}

QString ReportPreview::paperText(QPageSize::PageSizeId paper)
{
    return paper == QPageSize::A4 ? QStringLiteral("A4") : QStringLiteral("Letter");
}

void ReportPreview::preview(QWidget *parent, const ReportTables &tables, Options *options)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(options->paper));
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("frxPreview"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&tables](QPrinter *target) { ReportRenderer(tables).render(target); });
    if (auto *view = dialog.findChild<QPrintPreviewWidget *>()) {
        view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view->setZoomFactor(1.0);
    }
    if (auto *toolbar = dialog.findChild<QToolBar *>()) {
        toolbar->addSeparator();
        QAction *pdf = toolbar->addAction(QStringLiteral("PDF"));
        pdf->setObjectName(QStringLiteral("actionExportPdf"));
        pdf->setToolTip(options->exportTip);
        // On the paper the preview shows now.
        QObject::connect(pdf, &QAction::triggered, &dialog, [&dialog, &tables, &printer, options] {
            exportPdf(&dialog, tables, ::paperOf(printer), options);
        });
    }
    ScreenFit::resize(&dialog, 900, 800);
    dialog.exec();
    options->paper = ::paperOf(printer);
}

bool ReportPreview::print(QWidget *parent, const ReportTables &tables, Options *options)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(options->paper));
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("frxPrint"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    options->paper = ::paperOf(printer);
    // Printed to a file: saved through the program's checked save, not written in place.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return savePdf(tables, printer.outputFileName(), options->paper, *options);
    return ReportRenderer(tables).render(&printer) > 0;
}
