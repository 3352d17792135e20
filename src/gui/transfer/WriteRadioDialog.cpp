#include "gui/transfer/TransferDialog.h"

#include "core/records/BackupStore.h"
#include "core/settings/AppConfig.h"
#include "gui/text/LocalizedTexts.h"
#include "gui/text/MessageBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

// Write To Radio, with its copy of what the radio held first.

using Message = MessageCatalog::Message;
using Stage = RadioJob::Stage;

WriteRadioDialog::WriteRadioDialog(const RadioData &toWrite, const AppConfig *config,
                                   QWidget *parent)
    : TransferDialog("fWriteRadio", "Write data to radio", toWrite, RadioJob::Options(), config,
                     parent)
{
    m_keepCopy = new QCheckBox(QStringLiteral("&Keep a copy of what the radio holds first"), this);
    m_keepCopy->setObjectName(QStringLiteral("chKeepCopy"));
    contentLayout()->insertWidget(1, m_keepCopy);
    // With a copy first the bar counts two phases; each is named, so it never seems to run back.
    m_phase = new QLabel(this);
    m_phase->setObjectName(QStringLiteral("stPhase"));
    m_phase->setProperty("staticText", true);
    m_phase->hide();
    contentLayout()->insertWidget(0, m_phase);
    m_phaseTexts = new LocalizedTexts(
        QStringLiteral("PhaseText"),
        QStringList{QStringLiteral("Copying what the radio held"), QStringLiteral("Writing")},
        this);
    connect(job(), &RadioJob::stageStarted, this, &WriteRadioDialog::showPhase);
}

bool WriteRadioDialog::keepsCopyFirst() const
{
    return m_keepCopy->isChecked();
}

void WriteRadioDialog::setKeepCopyFirst(bool keep)
{
    m_keepCopy->setChecked(keep);
}

void WriteRadioDialog::prepareRun()
{
    m_keptCopy.clear();
    m_keepCopy->setEnabled(false);
    m_phase->hide();
    if (!m_keepCopy->isChecked()) {
        job()->setCopyKeeper({});
        return;
    }
    // The copy is kept before anything is written; without it, nothing is.
    job()->setCopyKeeper([this](const RadioData &held, QString *name, QString *why) {
        const BackupStore::Kept kept =
            BackupStore(config()->backupFolder()).keep(held, config()->links().clock());
        *name = kept.path;
        *why = kept.error;
        return !kept.path.isEmpty();
    });
}

void WriteRadioDialog::showPhase(Stage stage)
{
    // The box cannot change while the job runs: ticked, the run copies first.
    if (!m_keepCopy->isChecked())
        return;
    m_phase->setText(m_phaseTexts->item(stage == Stage::Copying ? 0 : 1));
    setProgressName(m_phase->text());
    m_phase->show();
}

QString WriteRadioDialog::phaseText() const
{
    return m_phase->isVisible() ? m_phase->text() : QString();
}

void WriteRadioDialog::jobEnded(const RadioOutcome &outcome)
{
    m_keepCopy->setEnabled(true);
    m_keptCopy = job()->copyName();
    if (!outcome.succeeded()) {
        TransferDialog::jobEnded(outcome);
        return;
    }
    MessageBox::show(config()->message(Message::Confirmation),
                     config()->message(Message::WriteComplete), BoxKind::Info);
    // The bar stands at 0 for the next radio.
    progressBar()->setValue(0);
}
