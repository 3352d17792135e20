/*
 * Moves whole plans and channel lists between the open document and the disk. The menu commands
 * commit a pending cell edit first, ask what they need to know, and leave the work to openFile,
 * save, importChannels and exportChannels, which answer with a bool and tell the dealer about a
 * refusal themselves. Data files go through DataFile, while channel lists go through ChannelCsv
 * with FileAccess moving the bytes. m_document and m_history have to change together: a new or
 * opened document starts the history afresh, a successful save marks it, and an import goes in as
 * a step that can be undone.
 */
#include "gui/main/MainWindow.h"

#include "core/exchange/ChannelCsv.h"
#include "core/files/FileAccess.h"
#include "core/fleet/StationLog.h"
#include "core/image/DataFile.h"
#include "core/image/Document.h"
#include "core/plans/ChannelPlans.h"
#include "core/settings/AppConfig.h"
#include "core/text/MessageCatalog.h"
#include "core/values/RadioModel.h"
#include "gui/channels/ChannelEditor.h"
#include "gui/channels/ChannelListTexts.h"
#include "gui/channels/ImportDialog.h"
#include "gui/dialogs/ChannelPlanDialog.h"
#include "gui/main/DocumentHistory.h"
#include "gui/text/FileDialogs.h"
#include "gui/text/LocalizedTexts.h"
#include "gui/text/MessageBox.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStatusBar>

// The main window's file commands: new, open, save, and the channel lists
// that other programs and spreadsheets read and write.

using Message = MessageCatalog::Message;

namespace {

// The data file dialogs: Qt's own, so that they look and behave alike everywhere.
QString chooseDataFile(QWidget *parent, bool save, const QString &filter, const QString &folder,
                       const QString &proposed)
{
    // Returns an empty string on cancel, which the callers take as the order to stop. The
    // widget-based dialog is run by exec, so the chosen filter, folder and name must be set before
    // that call.
    QFileDialog dialog(parent);
    dialog.setObjectName(save ? QStringLiteral("sdSave") : QStringLiteral("odOpen"));
    FileDialogs::prepare(dialog);
    dialog.setNameFilter(filter);
    // Completes a typed name that has no suffix: farm becomes farm.dat, whereas farm.bak stays as
    // typed.
    dialog.setDefaultSuffix(QStringLiteral("dat"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDirectory(folder);
    if (!proposed.isEmpty())
        dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

// Turns the outcome of DataFile::load into text for openFile and compareWith. WrongSize is the one
// problem here that carries numbers: its message takes the size found first and the expected size
// second, so a translation must keep both placeholders.
QString MainWindow::whyNoDataFile(const DataFile::Loaded &loaded) const
{
    using Problem = DataFile::Loaded::Problem;
    switch (loaded.problem) {
    case Problem::NoModelHeader:
        return m_config->message(Message::DataNoModelHeader);
    case Problem::WrongSize:
        return m_config->message(Message::DataWrongSize).arg(loaded.size).arg(loaded.expectedSize);
    case Problem::TooLarge:
        return m_config->message(Message::DataTooLarge);
    case Problem::None:
    case Problem::Unreadable:
        break;
    }
    // The system's own words.
    return loaded.error;
}

// True means that the caller may replace the document: there was nothing to save, the dealer gave
// the edits up, or they are on disk now. Callers must ask before they touch m_document, because
// save writes whatever the document holds at that moment.
bool MainWindow::offerToSave()
{
    if (!m_document->isModified())
        return true;
    switch (MessageBox::show(m_config->message(Message::Confirmation),
                             m_config->message(Message::SaveQuestion), BoxKind::YesNoCancel)) {
    case BoxAnswer::No:
        return true;
    case BoxAnswer::Yes:
        // A cancelled or failed save: the edits are still the only copy.
        return save();
    default:
        // Cancel: the command is not carried out, the edits stay.
        return false;
    }
}

// Asks nothing and drops the present data and the undo steps with them, so offerToSave has to come
// first. The empty file name makes the next save ask for a path.
void MainWindow::startNewDocument(const RadioModel &model, const QString &band)
{
    m_document->setPlan(QString());
    m_document->setData(RadioData(model, band));
    m_document->setFileName(QString());
    refreshStatus();
    m_history->startFresh(true);
}

void MainWindow::newDocument()
{
    finishCellEdit();
    if (!offerToSave())
        return;
    // The new document keeps the model and band of the old one; changing those is the business of
    // chooseModel.
    startNewDocument(m_document->model(), m_document->data().band());
}

void MainWindow::newFromChannelPlan()
{
    finishCellEdit();
    ChannelPlanDialog dialog(m_config, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const ChannelPlans::Plan *plan = ChannelPlans::find(dialog.chosenPlan());
    // Guards the dereferences below against an identifier that no plan answers to.
    if (!plan)
        return;
    // The band of the radio read last, when the plan fits it: that radio is built for it.
    const QString radioBand = m_config->lastReadBand(plan->modelCode);
    const std::optional<RadioData> planned = ChannelPlans::load(*plan, nullptr, radioBand);
    // The question about unsaved edits comes last, after the plan has loaded. A dealer who leaves
    // the dialog, or whose plan fails to load, is not asked about edits that were never at risk.
    if (!planned || !offerToSave())
        return;
    // An untitled document that is not saved yet: Save asks for a name.
    m_document->setData(*planned);
    m_document->setFileName(QString());
    m_document->setPlan(plan->id);
    refreshStatus();
    // New and Open pass true here; a plan passes false because its channels have not been written
    // to any data file of the dealer's yet.
    m_history->startFresh(false);
    const bool chinese = m_config->languageLocale().startsWith(QLatin1String("zh"));
    const QString name = chinese ? plan->chineseName : plan->name;
    // The message tells which band won. Load was offered radioBand, so equal bands mean that the
    // radio's band was used, and otherwise the plan kept its own. The comparison takes the strings
    // untrimmed; trimming is for display alone.
    statusBar()->showMessage(m_config
                                 ->message(planned->band() == radioBand ? Message::PlanBandOfRadio
                                                                        : Message::PlanBandOwn)
                                 .arg(name, planned->band().trimmed()));
    noticeCertifiedOnly();
}

void MainWindow::openDocument()
{
    finishCellEdit();
    if (!offerToSave())
        return;
    const QString path = chooseDataFile(this, false, m_dataFilter->text(), startFolder(), {});
    if (path.isEmpty())
        return;
    // Remembered before the file is opened, so the next dialog starts in this folder even when the
    // file is refused.
    rememberFolder(path);
    openFile(path);
}

bool MainWindow::openFile(const QString &path)
{
    // The file is read into a result of its own, and its data reach the document in the Loaded
    // case alone. A refused file therefore leaves the channels and settings on screen as they
    // were.
    const DataFile::Loaded loaded = DataFile::load(path);
    switch (loaded.status) {
    case DataFile::Loaded::Status::Loaded:
        m_document->setData(loaded.data);
        m_document->setPlan(QString());
        m_document->setFileName(path);
        m_history->startFresh(true);
        refreshStatus();
        // Bad values are reported but do not refuse the file: the answer is ignored, the document
        // stays open and the result is true.
        reportProblems(m_config->message(Message::BadValues));
        return true;
    case DataFile::Loaded::Status::ModelUnknown:
        m_document->setFileName(QString());
        MessageBox::show(m_config->message(Message::Confirmation),
                         m_config->message(Message::UnknownModel), BoxKind::Info);
        refreshStatus();
        return false;
    case DataFile::Loaded::Status::NotDataFile:
        MessageBox::show(m_config->message(Message::Confirmation),
                         m_config->message(Message::BadFile) + u'\n' +
                             QDir::toNativeSeparators(path) + u'\n' + whyNoDataFile(loaded),
                         BoxKind::Info);
        return false;
    }
    // A status that the switch does not name counts as refused.
    return false;
}

bool MainWindow::save(const QString &proposed)
{
    // An empty file name is the signal to ask for a path. saveDocumentAs relies on this by
    // clearing the name and handing it over as the proposal; with a name present, the file is
    // written without any dialog.
    if (m_document->fileName().isEmpty()) {
        const QString folder =
            proposed.isEmpty() ? startFolder() : QFileInfo(proposed).absolutePath();
        // Save As offers the name it had; a document never saved, a dated one.
        const QString path = chooseDataFile(this, true, m_dataFilter->text(), folder,
                                            proposed.isEmpty() ? proposedName(QStringLiteral("dat"))
                                                               : QFileInfo(proposed).fileName());
        if (path.isEmpty())
            return false;
        rememberFolder(path);
        m_document->setFileName(path);
    }
    QString error;
    if (!DataFile::save(m_document->fileName(), m_document->data(), &error)) {
        MessageBox::show(m_config->message(Message::Confirmation),
                         QDir::toNativeSeparators(m_document->fileName()) + u'\n' + error,
                         BoxKind::Info);
        return false;
    }
    // Reached after a successful write alone. Marking earlier would make a failed save look saved,
    // and offerToSave would then let the edits go without a question.
    m_history->markSaved();
    return true;
}

QString MainWindow::startFolder() const
{
    // The open file's folder, else where the dealer last took a file from, else home.
    if (!m_document->fileName().isEmpty())
        return QFileInfo(m_document->fileName()).absolutePath();
    const QString last = m_config->preferences().value(Preferences::LastFolder);
    // The remembered folder may have been deleted or sit on a drive that is gone, so it is used
    // only while it still is a folder.
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

void MainWindow::rememberFolder(const QString &path)
{
    m_config->preferences().setValue(Preferences::LastFolder, QFileInfo(path).absolutePath());
}

QString MainWindow::proposedName(const QString &suffix) const
{
    // Named for the document and the day, so that a week of exports and
    // reads sort by date and none replaces another.
    const QString file = m_document->fileName();
    // The parentheses of a model name are dropped, so ABC (VHF) gives ABC VHF. From a file name
    // only the last suffix goes: farm.v2.dat gives farm.v2, and the ISO day and the new suffix
    // follow it.
    const QString base = file.isEmpty()
                             ? m_document->model().displayName().remove(u'(').remove(u')')
                             : QFileInfo(file).completeBaseName();
    return QStringLiteral("%1-%2.%3").arg(base, QDate::currentDate().toString(Qt::ISODate), suffix);
}

void MainWindow::saveDocument()
{
    finishCellEdit();
    save();
    refreshStatus();
}

void MainWindow::saveDocumentAs()
{
    finishCellEdit();
    // Must be taken before the name is cleared on the next line, since save derives both the
    // starting folder and the offered name from it.
    const QString previous = m_document->fileName();
    m_document->setFileName(QString());
    save(previous);
    refreshStatus();
}

void MainWindow::importChannelList()
{
    finishCellEdit();
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("odImport"));
    FileDialogs::prepare(dialog);
    dialog.setNameFilter(m_importFilter->text());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(startFolder());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    rememberFolder(dialog.selectedFiles().constFirst());
    importChannels(dialog.selectedFiles().constFirst());
}

// Works in three stages: read the bytes and settle model and band, show the preview, then apply
// what the dealer accepted. The document is not touched before the last stage, so each false
// return leaves it as it was. An accepted import can be undone on both paths below.
bool MainWindow::importChannels(const QString &path)
{
    QByteArray bytes;
    QString why;
    // The status decides where the explanation comes from. Read goes on to the parser and TooLarge
    // becomes a list failure, both described by ChannelListTexts; any other status keeps the words
    // put into why.
    const FileAccess::ReadStatus status =
        FileAccess::readRegularFile(path, ChannelCsv::MaxBytes, &bytes, &why);
    ChannelCsv::Import import;
    // The open document's model, unless the list's frequencies fit only another one.
    const RadioModel &current = m_document->model();
    const RadioModel *model = &current;
    QString band = m_document->data().band();
    QStringList notices;
    if (status == FileAccess::ReadStatus::TooLarge) {
        import.failure = ChannelCsv::Failure::TooLarge;
    } else if (status == FileAccess::ReadStatus::Read) {
        const ChannelCsv::ModelFit fit = ChannelCsv::fitModels(bytes);
        // There are three outcomes. The current model needs no notice, another model is adopted
        // along with a band for it, and null means that no model fits: the list is then still read
        // against the current model, with a notice. Models are compared by address here and below.
        const RadioModel *chosen = fit.choice(&current);
        if (chosen && chosen != &current) {
            model = chosen;
            // The band has to change with the model, because its edges are the limits the list is
            // read against.
            band = ChannelCsv::bandFor(bytes, *chosen);
            notices << m_config->message(Message::ListModelChosen)
                           .arg(chosen->displayName(), band.trimmed());
        } else if (!chosen) {
            notices << m_config->message(Message::ListNoModel).arg(current.displayName());
        }
        import = ChannelCsv::read(bytes, *model, BandTable::edges(band),
                                  {m_channelEditor->vocabulary()});
        if (import.zeroBased)
            notices << m_config->message(Message::ListZeroBased);
        if (import.namesNotKept > 0)
            notices << m_config->message(Message::ListNamesNotKept)
                           .arg(QString::number(import.namesNotKept));
    }
    if (status == FileAccess::ReadStatus::Read || status == FileAccess::ReadStatus::TooLarge)
        why = ChannelListTexts::describe(*m_config, import.failure);
    // An empty text stands for success here, so a failure has to yield some words to stop the
    // import.
    if (!why.isEmpty()) {
        MessageBox::show(m_config->message(Message::Caution),
                         m_config->message(Message::ImportFailed) + u'\n' +
                             QDir::toNativeSeparators(path) + u'\n' + why,
                         BoxKind::Info);
        return false;
    }
    ImportDialog preview(path, import, m_channelEditor->vocabulary(), m_config, this);
    const ChannelCsv::Vocabulary words = m_channelEditor->vocabulary();
    // Lets the preview read the same bytes again under other options, without going back to the
    // file. The lambda holds copies of the bytes, band and words, so it depends on no local
    // variable of this method.
    preview.setReader([bytes, model, band, words](const ChannelCsv::ReadOptions &options) {
        return ChannelCsv::read(bytes, *model, BandTable::edges(band), {words}, options);
    });
    preview.setNotices(notices);
    if (model != &current)
        preview.requireWholeList();
    if (preview.exec() != QDialog::Accepted)
        return false;
    import = preview.import();
    const StepName step{Message::UndoImport, {QFileInfo(path).fileName()}, {}};
    if (model == &current) {
        m_history->setChannels(import.apply(m_document->data().channels(), preview.mode()), step);
        return true;
    }
    // A list for the other model makes a document of that model, untitled, with the
    // settings and messages it had.
    RadioData next(*model, band);
    next.setSettings(m_document->data().settings());
    next.setMessages(m_document->data().messages());
    // The list is applied to blank channels, as many as the new model has, so nothing of the old
    // channels comes along.
    const QList<Channel> channels =
        import.apply(QList<Channel>(next.channelCount()), ChannelCsv::ApplyMode::ReplaceAll);
    // Channels are numbered from 1 and the list from 0: channel 1 takes channels[0], and the last
    // channel takes the last entry.
    for (int n = 1; n <= next.channelCount(); ++n)
        next.setChannel(n, channels[n - 1]);
    m_history->replaceData(next, QString(), step);
    refreshStatus();
    return true;
}

void MainWindow::exportChannelList()
{
    finishCellEdit();
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("sdExport"));
    FileDialogs::prepare(dialog);
    dialog.setNameFilters(m_exportFilters->items());
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(startFolder());
    dialog.selectFile(proposedName(QStringLiteral("csv")));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    rememberFolder(dialog.selectedFiles().constFirst());
    // The chosen filter selects the layout: item 1, the second filter, is the exchange layout, and
    // any other means the grid's columns. The order of the items in m_exportFilters must stay in
    // step with this.
    exportChannels(dialog.selectedFiles().constFirst(),
                   dialog.selectedNameFilter() == m_exportFilters->item(1));
}

bool MainWindow::exportChannels(const QString &path, bool exchangeLayout)
{
    // A list never takes the place of a data file (the open one among them) or a log.
    if (StationLogFile::recordAt(path) != StationLogFile::Record::None) {
        MessageBox::show(
            m_config->message(Message::Confirmation),
            m_config->message(Message::WouldReplaceRecord).arg(QDir::toNativeSeparators(path)),
            BoxKind::Info);
        return false;
    }
    // The grid's columns in English, as the command line writes and reads them.
    const QByteArray bytes =
        ChannelCsv::write(m_document->data(),
                          exchangeLayout ? ChannelCsv::Layout::Exchange : ChannelCsv::Layout::Grid)
            .toUtf8();
    QString error;
    if (FileAccess::writeFile(path, bytes, &error)) {
        // What that layout cannot carry is said once, so that a re-import surprises nobody.
        const QList<int> lost = ChannelCsv::lostInExchange(m_document->data());
        if (exchangeLayout && !lost.isEmpty())
            MessageBox::show(
                m_config->message(Message::Caution),
                m_config->message(Message::ExportNoFlags).arg(ChannelListTexts::channelSet(lost)),
                BoxKind::Info);
        return true;
    }
    MessageBox::show(m_config->message(Message::Confirmation),
                     QDir::toNativeSeparators(path) + u'\n' + error, BoxKind::Info);
    return false;
}
