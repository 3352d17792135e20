/*
 * Fills a run of channels with rising or falling frequencies and the same tones and flags. Each
 * press of Ok goes through okClicked(): the fields are brought to their final form, checkInput()
 * judges them, and applyBatch() changes a copy of the channel list and hands it to the
 * DocumentHistory in one call. The document itself is only read here. Ok does not close the
 * dialog, so another batch can start from the fields as they stand.
 */
#include "gui/BatchEditDialog.h"
#include "ui_BatchEditDialog.h"

#include "core/AppConfig.h"
#include "core/ChannelText.h"
#include "core/Document.h"
#include "core/RadioModel.h"
#include "gui/ChannelFields.h"
#include "gui/DocumentHistory.h"
#include "gui/Localizer.h"
#include "gui/MessageBox.h"

#include <QShowEvent>

using Message = MessageCatalog::Message;

BatchEditDialog::BatchEditDialog(DocumentHistory *history, const AppConfig *config, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::BatchEditDialog>()), m_history(history),
      m_document(history->document()), m_config(config)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // "&From" and "&To" are mnemonics of the fields beside them.
    ui->Label8->setBuddy(ui->seFrom);
    ui->Label9->setBuddy(ui->seTo);
    // New channels: High power.
    ui->cbfsgl->setCurrentIndex(1);
    for (QLineEdit *field : {ui->eReceive, ui->eSend}) {
        ChannelFields::setupFrequencyField(field);
        // editingFinished comes on Return and on loss of focus, so the text is not rewritten under
        // the user's fingers.
        connect(field, &QLineEdit::editingFinished, this, [this, field] { snapField(field); });
    }
    for (QComboBox *tone : {ui->cbQT, ui->cbDQT}) {
        ChannelFields::setupToneField(tone);
        // activated covers a choice from the list, editingFinished below covers typed text. The
        // combo box must be editable by now, as lineEdit() is null otherwise.
        connect(tone, &QComboBox::activated, this,
                [tone] { ChannelFields::normalizeToneField(tone); });
        connect(tone->lineEdit(), &QLineEdit::editingFinished, this,
                [tone] { ChannelFields::normalizeToneField(tone); });
        tone->lineEdit()->installEventFilter(this);
    }
    connect(ui->rOne, &QRadioButton::toggled, ui->pPd, &QWidget::setEnabled);
    connect(ui->btnOk, &QPushButton::clicked, this, &BatchEditDialog::okClicked);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where Ui::BatchEditDialog is a complete type; unique_ptr could not delete the type
// the header only declares.
BatchEditDialog::~BatchEditDialog() = default;

void BatchEditDialog::setChannelLimit(int channels)
{
    // The limit is at least 1, so a count of 0 does not push the maximum below the first channel.
    ui->seFrom->setMaximum(std::max(1, channels));
    ui->seTo->setMaximum(std::max(1, channels));
}

void BatchEditDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimising.
    // Localising on the others picks up a language changed between two openings.
    if (!event->spontaneous())
        Localizer::localize(this, m_config->languageFile(), true);
}

void BatchEditDialog::snapField(QLineEdit *field)
{
    double v = 0.0;
    // Text that is no number stays as typed for the user to correct; checkInput() then refuses it.
    if (ChannelText::parseDecimal(field->text(), &v))
        field->setText(ChannelText::formatFrequency(ChannelText::snapFrequency(v)));
}

bool BatchEditDialog::checkInput()
{
    double rx = 0.0, tx = 0.0;
    if (!ChannelText::parseDecimal(ui->eReceive->text(), &rx) ||
        !ChannelText::parseDecimal(ui->eSend->text(), &tx))
        return false;
    // When all channels are filled, the limits are not checked here; applyBatch() clamps the start
    // frequencies instead.
    if (!ui->rOne->isChecked())
        return true;
    const MessageCatalog &messages = m_config->messages();
    // Equal numbers pass and name a single channel.
    if (ui->seFrom->value() > ui->seTo->value()) {
        MessageBox::show(messages.text(Message::Confirmation), messages.text(Message::FChBigT),
                         BoxKind::Info);
        return false;
    }
    const RadioModel &model = m_document->model();
    for (double f : {rx, tx}) {
        if (f > model.maxFrequency() || f < model.minFrequency()) {
            MessageBox::show(messages.text(Message::Caution), messages.text(Message::ErrRange),
                             BoxKind::Info);
            return false;
        }
    }
    return true;
}

void BatchEditDialog::applyBatch()
{
    const RadioModel &model = m_document->model();
    const bool range = ui->rOne->isChecked();
    const int from = range ? ui->seFrom->value() : 1;
    const int to = range ? ui->seTo->value() : m_document->channelCount();
    double rx = 0.0, tx = 0.0, step = 0.0;
    // Both frequencies have passed checkInput(), so it is the step that can still fail here.
    // Nothing has been changed at this point.
    if (!ChannelText::parseDecimal(ui->eReceive->text(), &rx) ||
        !ChannelText::parseDecimal(ui->eSend->text(), &tx) ||
        !ChannelText::parseDecimal(ui->cbStep->currentText(), &step)) {
        MessageBox::show(m_config->message(Message::Caution), m_config->message(Message::ErrRange),
                         BoxKind::Info);
        return;
    }
    // A step of 12.5 becomes 0.0125: after 430.0 come 430.0125 and 430.025, before snapping.
    step /= 1000.0;
    if (ui->rdesc->isChecked())
        step = -step;

    QList<Channel> channels = m_document->data().channels();
    for (int n = from; n <= to && n <= channels.size(); ++n) {
        // The running values themselves are clamped, so a batch that reaches a limit stays on it
        // for the remaining channels. Snapping touches only the stored text; the sums go on
        // unsnapped, so rounding does not build up from channel to channel.
        rx = std::clamp(rx, model.minFrequency(), model.maxFrequency());
        tx = std::clamp(tx, model.minFrequency(), model.maxFrequency());
        Channel &channel = channels[n - 1];
        channel.setRx(ChannelText::formatFrequency(ChannelText::snapFrequency(rx)));
        channel.setTx(ChannelText::formatFrequency(ChannelText::snapFrequency(tx)));
        ChannelFields::storeTonesAndLists(*ui, &channel);
        rx += step;
        tx += step;
    }
    // In a document without channels the full range is 1 to 0, and the history gets no entry.
    if (from <= to)
        m_history->setChannels(
            channels,
            m_config->message(Message::UndoBatch).arg(QString::number(from), QString::number(to)));
}

void BatchEditDialog::okClicked()
{
    // A tone still being typed counts as entered.
    for (QComboBox *tone : {ui->cbQT, ui->cbDQT})
        ChannelFields::normalizeToneField(tone);
    // Snapped before the check, so the limits are tested on the same values applyBatch() starts
    // from.
    for (QLineEdit *field : {ui->eReceive, ui->eSend})
        snapField(field);
    if (checkInput())
        applyBatch();
}

bool BatchEditDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (QComboBox *tone : {ui->cbQT, ui->cbDQT}) {
            if (watched == tone->lineEdit()) {
                if (ChannelFields::pickTone(m_config, this, tone))
                    ChannelFields::normalizeToneField(tone);
                // The double click is swallowed whether or not a tone was picked, so the line edit
                // does not go on to select a word.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
