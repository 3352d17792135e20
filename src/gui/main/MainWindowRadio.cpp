/*
 * Carries data between the open document and a radio, and keeps a record of what passed. A
 * completed read replaces the document through the edit history, then gets its inventory row and a
 * kept copy. A write runs the document through the hard checks and the service warnings before the
 * dialog opens, and the dialog's job reports back when a run ends so that its row can be added.
 * Restoring from the inventory loads the held data as the open document and then takes the same
 * write path. The checks and the write both work on m_document->data(), so a pending cell edit has
 * to be finished first.
 */
#include "gui/main/MainWindow.h"

#include "core/fleet/StationLog.h"
#include "core/image/Document.h"
#include "core/image/DocumentCheck.h"
#include "core/plans/ServiceCheck.h"
#include "core/records/BackupStore.h"
#include "core/records/RecordStore.h"
#include "core/settings/AppConfig.h"
#include "core/values/RadioModel.h"
#include "gui/channels/ChannelEditor.h"
#include "gui/channels/ChannelListTexts.h"
#include "gui/channels/ChannelTableModel.h"
#include "gui/dialogs/RadioSettingsDialog.h"
#include "gui/main/DocumentHistory.h"
#include "gui/records/RadiosDialog.h"
#include "gui/text/LocalizedTexts.h"
#include "gui/text/MessageBox.h"
#include "gui/transfer/TransferDialog.h"

#include <QDir>
#include <QLabel>
#include <QStatusBar>

// The main window's commands that talk to a radio: read, write with the
// checks before it, the copies kept of what radios held and the rows of
// the inventory.

using Message = MessageCatalog::Message;

void MainWindow::readFromRadio()
{
    // Must come before the offer to save, so that a value still in the cell editor counts as an
    // unsaved change.
    finishCellEdit();
    // Edits not yet saved are offered for saving before the radio replaces them.
    if (!offerToSave())
        return;
    ReadRadioDialog dialog(m_config, this);
    dialog.exec();
    // A read that did not complete changes nothing.
    if (!dialog.readDone())
        return;
    // One step like any other: Undo brings back what was open before the read.
    m_history->replaceData(dialog.readData(), QString(), {Message::UndoRead, {}, {}});
    m_document->setPlan(QString());
    recordRead(dialog);
    // When the radio's identity could not be read, the model and band remembered earlier stay as
    // they are.
    if (!dialog.identityUnreadable())
        m_config->rememberReadRadio(dialog.readData().model().code(), dialog.readData().band());
    refreshStatus();
    keepBackup(dialog.readData());
}

void MainWindow::writeToRadio()
{
    finishCellEdit();
    // What the radio would not accept is never sent to it.
    if (reportProblems(m_config->message(Message::NotWritten)) || !acceptServiceWarnings())
        return;
    // Comes after both checks because it marks the document as told: a write stopped above does
    // not use up the one notice.
    noticeCertifiedOnly();
    WriteRadioDialog dialog(m_document->data(), m_config, this);
    dialog.setKeepCopyFirst(m_config->preferences().flag(Preferences::KeepCopyBeforeWrite));
    // Every run that reached the radio has its row: written, or partly, with
    // what the radio held when a copy was read first.
    const RadioData written = m_document->data();
    // Connected before exec(), which returns only once the dialog is closed. The data is captured
    // by value, so the row describes what was handed to the dialog; the dialog is captured by
    // reference, so this must not be called after the function has returned.
    connect(dialog.job(), &RadioJob::finished, this,
            [this, &dialog, written](const RadioOutcome &outcome) {
                // A failed run still gets its row if it changed the radio; one that left the radio
                // unchanged gets none.
                if (!outcome.radioChanged)
                    return;
                StationLog::Record record;
                record.time = m_config->links().clock().currentDateTime();
                record.port = m_config->portName();
                record.modelCode = outcome.modelCode;
                record.outcome = outcome;
                record.written = written;
                // The copy's name tells whether the radio was read before this write; without one,
                // the held data stays unset.
                if (!dialog.job()->copyName().isEmpty())
                    record.held = dialog.job()->readData();
                recordInInventory(record, &written);
            });
    dialog.exec();
    // Stored whatever exec() returned, so the choice is remembered even when nothing was written.
    m_config->preferences().setFlag(Preferences::KeepCopyBeforeWrite, dialog.keepsCopyFirst());
}

bool MainWindow::acceptServiceWarnings()
{
    const QList<ServiceCheck::Warning> warnings =
        ServiceCheck::brokenRules(ServiceCheck::check(m_document->data(), m_config->region()));
    if (warnings.isEmpty())
        return true;
    const ServiceCheck::Texts texts = ChannelListTexts::serviceTexts(*m_config);
    // One box lists everything: with two warnings it has four lines, the heading, the two warnings
    // and the question.
    QStringList lines{m_config->message(Message::ServiceBreaksRules)};
    for (const ServiceCheck::Warning &warning : warnings)
        lines << ServiceCheck::describe(warning, texts);
    lines << m_config->message(Message::WriteAnyway);
    // Any answer other than Yes stops the write.
    return MessageBox::show(m_config->message(Message::Caution), lines.join(u'\n'),
                            BoxKind::YesNoDefaultNo) == BoxAnswer::Yes;
}

void MainWindow::recordRead(const ReadRadioDialog &dialog)
{
    StationLog::Record read;
    read.time = m_config->links().clock().currentDateTime();
    read.port = m_config->portName();
    read.modelCode = dialog.outcome().modelCode;
    // Set by hand, not taken from the dialog's outcome: callers come here only after readDone().
    // Without that check a failed read would be recorded as completed.
    read.outcome.result = RadioOutcome::Result::Completed;
    read.held = dialog.readData();
    // A read puts no plan into the radio, so the null plan leaves the plan's name and checksum
    // empty in the row.
    recordInInventory(read, nullptr);
}

void MainWindow::recordInInventory(const StationLog::Record &record, const RadioData *plan)
{
    RecordStore store(m_config->recordsUrl());
    const RecordStore::Entry entry = StationLog::inventoryEntry(
        record, plan ? StationLog::planName(m_document->fileName()) : QString(),
        plan ? StationLog::planChecksum(*plan) : QString(), QString());
    QString why;
    // add() is tried only if open() succeeded, so the reason shown below belongs to the step that
    // failed. A failure here is told and nothing more: the transfer itself stands.
    if (store.open(&why) && store.add(entry, &why))
        return;
    MessageBox::show(m_config->message(Message::Caution),
                     m_config->message(Message::RecordsFailed).arg(store.displayUrl()) + u'\n' +
                         why,
                     BoxKind::Info);
}

void MainWindow::noticeCertifiedOnly()
{
    // A document without such services is not marked, so channels added later can still bring the
    // notice.
    if (m_document->certifiedNoticeGiven() ||
        ServiceCheck::certifiedOnlyServices(m_document->data(), m_config->region()).isEmpty())
        return;
    m_document->setCertifiedNoticeGiven();
    MessageBox::show(m_config->message(Message::Caution), m_config->message(Message::CertifiedOnly),
                     BoxKind::Info);
}

void MainWindow::keepBackup(const RadioData &radioData)
{
    BackupStore store(m_config->backupFolder());
    const BackupStore::Kept kept = store.keep(radioData, m_config->links().clock());
    if (kept.pruned > 0)
        statusBar()->showMessage(m_config->message(Message::BackupsPruned)
                                     .arg(kept.pruned)
                                     .arg(BackupStore::MaxCopies)
                                     .arg(QDir::toNativeSeparators(store.folder())));
    // An empty path means that no copy was kept. After the first failure was told, later ones
    // return here silently.
    if (!kept.path.isEmpty() || m_backupFailureTold)
        return;
    // A copy that cannot be kept never spoils the read; the dealer hears of it once.
    m_backupFailureTold = true;
    MessageBox::show(
        m_config->message(Message::Caution),
        m_config->message(Message::BackupFailed).arg(QDir::toNativeSeparators(store.folder())) +
            u'\n' + kept.error,
        BoxKind::Info);
}

void MainWindow::showRadios()
{
    finishCellEdit();
    RadiosDialog dialog(m_config, this);
    if (dialog.exec() != QDialog::Accepted || !offerToSave())
        return;
    // What the radio held opens as a new document, as a kept copy does, and
    // goes to the radio through the write window and its checks.
    m_document->setData(dialog.restoreData());
    m_document->setPlan(QString());
    // Without a file name, Save asks for a path instead of overwriting the file of the document
    // that was open before.
    m_document->setFileName(QString());
    // Has to follow the new data, since the history starts from the document as it is now. Unlike
    // a read, a restore is no undo step: the offer to save above is the last chance to keep the
    // earlier document.
    m_history->startFresh(true);
    refreshStatus();
    statusBar()->showMessage(dialog.restoreNote());
    writeToRadio();
}

ProblemWords MainWindow::problemWords()
{
    ProblemWords words;
    words.model = m_modelCaption->text();
    words.band = m_bandCaption->text();
    words.channel = m_config->message(Message::Channel);
    using Field = DocumentProblem::Field;
    const ChannelTableModel::Texts &texts = m_channelEditor->tableModel()->texts();
    words.fields[Field::Rx] = texts.titles.value(int(Channel::Field::Rx));
    words.fields[Field::Tx] = texts.titles.value(int(Channel::Field::Tx));
    words.fields[Field::Decode] = texts.titles.value(int(Channel::Field::DecodeTone));
    words.fields[Field::Encode] = texts.titles.value(int(Channel::Field::EncodeTone));
    const IniFile &language = m_config->languageFile();
    const QString section = QStringLiteral("fEmbeddedMessage");
    words.fields[Field::MessageA] =
        language.value(section, QStringLiteral("Label1.Caption"), QStringLiteral("Message A"));
    words.fields[Field::MessageB] =
        language.value(section, QStringLiteral("Label2.Caption"), QStringLiteral("Message B"));
    // Built but not shown: it serves only to supply the setting names.
    RadioSettingsDialog settings(m_document->data().settings(), m_config, this);
    words.settings = settings.settingNames();
    return words;
}

// True means that the command must stop, the opposite sense of acceptServiceWarnings().
bool MainWindow::reportProblems(const QString &heading)
{
    const QList<DocumentProblem> problems =
        DocumentCheck::check(m_document->data(), m_channelEditor->noneText());
    if (problems.isEmpty())
        return false;
    // Collected only once there is a problem to describe, because it builds a whole settings
    // dialog.
    const ProblemWords words = problemWords();
    QStringList lines{heading};
    for (const DocumentProblem &problem : problems)
        lines.append(DocumentCheck::describe(problem, words));
    MessageBox::show(m_config->message(Message::Caution), lines.join(u'\n'), BoxKind::Info);
    return true;
}
