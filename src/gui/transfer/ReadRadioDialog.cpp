#include "gui/transfer/TransferDialog.h"

#include "core/settings/AppConfig.h"
#include "gui/text/MessageBox.h"

#include <QShowEvent>

// Read From Radio, and Verify Radio, which reads at once.

using Message = MessageCatalog::Message;

namespace {

RadioJob::Options readOptions()
{
    RadioJob::Options options;
    options.readOnly = true;
    return options;
}

} // namespace

ReadRadioDialog::ReadRadioDialog(const AppConfig *config, QWidget *parent)
    : TransferDialog("fReadRadio", "Read data From radio", RadioData(), readOptions(), config,
                     parent)
{}

bool ReadRadioDialog::readDone() const
{
    return outcome().succeeded() && !job()->isRunning();
}

void ReadRadioDialog::readAtOnce(const QString &caption)
{
    m_atOnceCaption = caption;
}

void ReadRadioDialog::showEvent(QShowEvent *event)
{
    TransferDialog::showEvent(event);
    if (event->spontaneous() || m_atOnceCaption.isEmpty())
        return;
    setWindowTitle(m_atOnceCaption);
    setProgressName(m_atOnceCaption);
    // A port that did not open was said already, and the dialog closes itself.
    if (portOpen())
        startJob();
}

void ReadRadioDialog::jobEnded(const RadioOutcome &outcome)
{
    if (!outcome.succeeded()) {
        TransferDialog::jobEnded(outcome);
        return;
    }
    // Verify Radio lets the differences speak instead.
    if (m_atOnceCaption.isEmpty())
        MessageBox::show(config()->message(Message::Confirmation),
                         config()->message(Message::ReadComplete), BoxKind::Info);
    closeSoon();
}
