/*
 * Shows a report in a print preview with an added PDF export, or prints it through the print
 * dialog. Preview, paper and PDF output all go through ReportRenderer, created afresh from the
 * same tables for each output. Both entry points are modal and return only after their dialog has
 * closed.
 */
#include "gui/ReportPreview.h"

#include "core/ReportTables.h"
#include "gui/MessageBox.h"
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

// Cancelling writes nothing and shows no message. A failed write is reported with the file path on
// the first line and the renderer's error below it.
void exportPdf(QWidget *parent, const ReportTables &tables, const QString &caption)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("sdPdf"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    // A name typed without an extension gets one: "report" becomes "report.pdf".
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    QString error;
    if (!ReportRenderer(tables).writePdf(path, QPageSize::Letter, &error))
        MessageBox::show(caption, QDir::toNativeSeparators(path) + u'\n' + error, BoxKind::Info);
}

} // namespace

void ReportPreview::preview(QWidget *parent, const ReportTables &tables, const QString &caption,
                            const QString &exportTip)
{
    QPrinter printer(QPrinter::HighResolution);
    // US Letter unless the dealer chooses other paper in the dialogs.
    printer.setPageSize(QPageSize(QPageSize::Letter));
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("frxPreview"));
    // The signal comes again whenever the preview needs its pages anew, for instance after a paper
    // change. Capturing tables by reference works because exec below blocks until the dialog is
    // finished.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&tables](QPrinter *target) { ReportRenderer(tables).render(target); });
    // The preview dialog has no accessor for its view or toolbar, so they are looked up as
    // children. If either is not found, the preview still opens without that adjustment.
    if (auto *view = dialog.findChild<QPrintPreviewWidget *>()) {
        view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view->setZoomFactor(1.0);
    }
    if (auto *toolbar = dialog.findChild<QToolBar *>()) {
        toolbar->addSeparator();
        QAction *pdf = toolbar->addAction(QStringLiteral("PDF"));
        pdf->setObjectName(QStringLiteral("actionExportPdf"));
        pdf->setToolTip(exportTip);
        QObject::connect(pdf, &QAction::triggered, &dialog,
                         [&dialog, &tables, caption] { exportPdf(&dialog, tables, caption); });
    }
    dialog.resize(900, 800);
    dialog.exec();
}

// False covers both a cancelled dialog and a render that reports no pages.
bool ReportPreview::print(QWidget *parent, const ReportTables &tables)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("frxPrint"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return ReportRenderer(tables).render(&printer) > 0;
}
