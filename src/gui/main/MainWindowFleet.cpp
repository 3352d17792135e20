#include "gui/main/MainWindow.h"

#include "core/fleet/RadioDiff.h"
#include "core/image/DataFile.h"
#include "core/image/Document.h"
#include "core/settings/AppConfig.h"
#include "gui/fleet/CloneStationDialog.h"
#include "gui/fleet/DifferencesDialog.h"
#include "gui/text/FileDialogs.h"
#include "gui/text/LocalizedTexts.h"
#include "gui/text/MessageBox.h"
#include "gui/transfer/TransferDialog.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

// The main window's commands for more than the one radio on the cable:
// comparing, verifying and the clone station.

using Message = MessageCatalog::Message;

void MainWindow::compareWithFile()
{
    finishCellEdit();
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("odCompare"));
    FileDialogs::prepare(dialog);
    dialog.setNameFilter(m_dataFilter->text());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(startFolder());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    compareWith(dialog.selectedFiles().constFirst());
}

bool MainWindow::compareWith(const QString &path)
{
    const DataFile::Loaded loaded = DataFile::load(path);
    if (loaded.status != DataFile::Loaded::Status::Loaded) {
        MessageBox::show(m_config->message(Message::Confirmation),
                         loaded.status == DataFile::Loaded::Status::ModelUnknown
                             ? m_config->message(Message::UnknownModel)
                             : m_config->message(Message::BadFile) + u'\n' +
                                   QDir::toNativeSeparators(path) + u'\n' + whyNoDataFile(loaded),
                         BoxKind::Info);
        return false;
    }
    showDifferences(RadioDiff::compare(m_document->data(), loaded.data),
                    DifferencesDialog::Other::File, QFileInfo(path).fileName());
    return true;
}

void MainWindow::showDifferences(const QList<RadioDiff::Difference> &found,
                                 DifferencesDialog::Other other, const QString &otherName)
{
    DifferencesDialog differences(found, other, otherName, m_config, this);
    // The same data is said in a word, not with an empty list.
    if (found.isEmpty()) {
        differences.localize();
        MessageBox::show(m_config->message(Message::Confirmation), differences.summary(),
                         BoxKind::Info);
        return;
    }
    differences.exec();
}

void MainWindow::verifyRadio()
{
    finishCellEdit();
    // The radio is read into a copy: the open document stays as it is.
    ReadRadioDialog dialog(m_config, this);
    // It reads at once: the command said what to do.
    dialog.readAtOnce(m_verifyRadio->text().remove(u'&'));
    dialog.exec();
    if (!dialog.readDone())
        return;
    recordRead(dialog);
    keepBackup(dialog.readData());
    QString port = m_config->portName();
    if (port.startsWith(QLatin1String("/dev/")))
        port.remove(0, 5);
    showDifferences(RadioDiff::compare(m_document->data(), dialog.readData()),
                    DifferencesDialog::Other::Radio, port);
}

void MainWindow::openCloneStation()
{
    finishCellEdit();
    // The plan is checked as Write To Radio checks it, before any radio is touched.
    if (reportProblems(m_config->message(Message::NotWritten)))
        return;
    // The log names the plan's file, and its checksum must be what the radios got.
    // Yes saves it, under a name chosen now when it has none.
    if ((m_document->fileName().isEmpty() || m_document->isModified()) &&
        (MessageBox::show(m_config->message(Message::Confirmation), m_savePlanFirst->text(),
                          BoxKind::YesNo) != BoxAnswer::Yes ||
         !save())) {
        refreshStatus();
        return;
    }
    refreshStatus();
    if (!acceptServiceWarnings())
        return;
    CloneStationDialog station(m_document->data(), m_document->fileName(), m_config, this);
    station.exec();
}
