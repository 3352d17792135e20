/*
 * Edits one channel at a time and stores each finished change at once, so the close button has
 * nothing left to save. The spin box picks the channel, loadChannel fills the fields from the
 * document, and each accepted edit ends in storeChannel, which builds a whole channel from the
 * fields and gives it to the history. m_shownRx and m_shownTx hold the last accepted frequency
 * texts: they tell a real edit from a mere visit to the field, and they are what gets stored.
 * m_loading must be set while code fills the fields, or those changes would be stored as edits.
 */
#include "gui/channels/ChannelDialog.h"
#include "gui/channels/ChannelListTexts.h"
#include "ui_ChannelDialog.h"

#include "core/image/Document.h"
#include "core/settings/AppConfig.h"
#include "core/values/ChannelChoice.h"
#include "core/values/ChannelText.h"
#include "gui/channels/ChannelFields.h"
#include "gui/main/DocumentHistory.h"
#include "gui/text/Localizer.h"
#include "gui/text/MessageBox.h"

#include <QMouseEvent>
#include <QShowEvent>

using Field = Channel::Field;
using Message = MessageCatalog::Message;

// The signals are connected after the fields get their first values, so the setup itself stores
// nothing. The history, its document and the config are not owned and must outlive the dialog.
ChannelDialog::ChannelDialog(DocumentHistory *history, const AppConfig *config, QWidget *parent)
    : QDialog(parent), m_history(history), m_document(history->document()), m_config(config)
{
    Ui::ChannelDialog form;
    form.setupUi(this);
    m_closeButton = form.btnClose;
    m_fields = ChannelFields::Form::of(form);
    m_rxEdit = form.eReceive;
    m_txEdit = form.eSend;
    m_fieldsPanel = form.pMain;
    m_channelBox = form.sexd;
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // A new channel: High power.
    m_fields.power->setCurrentIndex(1);
    ChannelFields::setupFrequencyField(m_rxEdit);
    ChannelFields::setupFrequencyField(m_txEdit);
    ChannelFields::setupToneField(m_fields.decodeTone);
    ChannelFields::setupToneField(m_fields.encodeTone);

    // showEvent also moves this box, with m_loading set, and then loads the channel itself.
    connect(m_channelBox, &QSpinBox::valueChanged, this, [this] {
        if (!m_loading)
            loadChannel();
    });
    // A message box takes the focus and finishes the edit a second time: ignore that one.
    connect(m_rxEdit, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also comes when the focus leaves an untouched field. Comparing with the
        // accepted text keeps that from checking and storing the same frequency again.
        if (m_checking || m_rxEdit->text() == m_shownRx)
            return;
        m_checking = true;
        rxEdited();
        m_checking = false;
    });
    connect(m_txEdit, &QLineEdit::editingFinished, this, [this] {
        if (m_checking || m_txEdit->text() == m_shownTx)
            return;
        m_checking = true;
        txEdited();
        m_checking = false;
    });
    // Picking from the list emits activated, typing emits editingFinished; setting the index from
    // code emits neither, so loading a channel does not come through here.
    for (QComboBox *tone : {m_fields.decodeTone, m_fields.encodeTone}) {
        connect(tone, &QComboBox::activated, this, [this, tone] { toneEdited(tone); });
        connect(tone->lineEdit(), &QLineEdit::editingFinished, this,
                [this, tone] { toneEdited(tone); });
        tone->lineEdit()->installEventFilter(this);
    }
    // currentIndexChanged also fires when code sets the index, so these lists rely on the
    // m_loading test in storeChannel.
    for (QComboBox *list : {m_fields.bandwidth, m_fields.power})
        connect(list, &QComboBox::currentIndexChanged, this, &ChannelDialog::storeChannel);
    // clicked, unlike toggled, does not fire on setChecked, so only the user's own clicks store.
    for (QCheckBox *box : {m_fields.scanAdd, m_fields.beatShift, m_fields.busyLockout})
        connect(box, &QCheckBox::clicked, this, &ChannelDialog::storeChannel);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

ChannelDialog::~ChannelDialog() = default;

void ChannelDialog::setChannelLimit(int channels)
{
    m_channelBox->setMaximum(std::max(1, channels));
}

int ChannelDialog::channelNumber() const
{
    return m_channelBox->value();
}

void ChannelDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Moving the spin box here must not load yet. The explicit loadChannel below is needed because
    // valueChanged stays silent when the box already shows the start channel, though the document
    // may have changed since.
    m_loading = true;
    Localizer::localize(this, m_config->languageFile(), true);
    m_channelBox->setValue(m_startChannel);
    m_loading = false;
    loadChannel();
}

void ChannelDialog::loadChannel()
{
    m_loading = true;
    const Channel channel = m_document->channel(channelNumber());
    // An unused channel shows an empty RX and a disabled panel; typing an RX is what brings it
    // into use.
    m_rxEdit->setText(channel.isUsed() ? channel.rx().toString() : QString());
    if (channel.isUsed()) {
        m_fieldsPanel->setEnabled(true);
        // A channel without TX shows an empty field, not a zero frequency.
        m_txEdit->setText(channel.tx().isNull() ? QString() : channel.tx().toString());
        ChannelFields::showTone(m_fields.decodeTone, channel.decodeTone());
        ChannelFields::showTone(m_fields.encodeTone, channel.encodeTone());
        m_fields.power->setCurrentIndex(ChannelChoice::position(channel, Field::Power));
        m_fields.bandwidth->setCurrentIndex(ChannelChoice::position(channel, Field::Bandwidth));
        m_fields.scanAdd->setChecked(channel.scanAdd());
        m_fields.beatShift->setChecked(channel.beatShift());
        m_fields.busyLockout->setChecked(channel.busyLockout());
    } else {
        m_fieldsPanel->setEnabled(false);
        clearFields();
    }
    // Read back from the fields, so that the later comparison is between identical texts.
    m_shownRx = m_rxEdit->text();
    m_shownTx = m_txEdit->text();
    m_loading = false;
}

void ChannelDialog::clearFields()
{
    // loadChannel calls this with m_loading already set and still needs it afterwards, so the
    // earlier value is put back instead of false.
    const bool wasLoading = m_loading;
    m_loading = true;
    m_rxEdit->clear();
    m_txEdit->clear();
    m_fields.decodeTone->setCurrentIndex(0);
    m_fields.encodeTone->setCurrentIndex(0);
    m_fields.bandwidth->setCurrentIndex(0);
    for (QCheckBox *box : {m_fields.scanAdd, m_fields.beatShift, m_fields.busyLockout})
        box->setChecked(false);
    m_shownRx.clear();
    m_shownTx.clear();
    m_loading = wasLoading;
}

// Builds the channel anew from the fields. With an empty m_shownRx it stays a default Channel, and
// storing that empties the channel in the document. A TX that does not parse is stored as a null
// frequency.
void ChannelDialog::storeChannel()
{
    if (m_loading)
        return;
    // The frequencies last accepted; what is still being typed stays in its field.
    Channel channel;
    if (const std::optional<Frequency> rx = Frequency::parse(m_shownRx)) {
        channel.setRx(*rx);
        channel.setTx(Frequency::parse(m_shownTx).value_or(Frequency()));
        m_fields.store(&channel);
    }
    m_history->setChannel(channelNumber(), channel,
                          {Message::UndoChannel, {QString::number(channelNumber())}, {}});
}

// Writes to frequency only when it returns true. A text that gives no frequency is refused with a
// message; warnings get a box each but do not stop the value from being accepted.
bool ChannelDialog::checkFrequency(const QString &text, Frequency *frequency)
{
    const MessageCatalog &messages = m_config->messages();
    const ChannelText::TypedFrequency typed = ChannelText::checkChannelFrequency(
        text, m_document->model(), m_document->data().bandEdges());
    if (!typed.frequency) {
        MessageBox::show(messages.text(Message::Caution), messages.text(Message::FrequencyError),
                         BoxKind::Info);
        return false;
    }
    *frequency = *typed.frequency;
    for (ChannelText::FrequencyWarning warning : typed.warnings)
        MessageBox::show(messages.text(Message::Caution),
                         ChannelListTexts::describe(*m_config, warning), BoxKind::Info);
    return true;
}

void ChannelDialog::rxEdited()
{
    if (m_loading)
        return;
    const QString text = m_rxEdit->text().trimmed();
    if (text.isEmpty()) {
        // An emptied RX deletes the channel.
        m_shownRx.clear();
        storeChannel();
        clearFields();
        m_fieldsPanel->setEnabled(false);
        return;
    }
    Frequency rx;
    if (!checkFrequency(text, &rx)) {
        // Nothing is stored: the field shows the channel's frequency again.
        m_rxEdit->setText(m_shownRx);
        return;
    }
    // The snapped text becomes the accepted one, so the field shows exactly what is stored.
    m_rxEdit->setText(rx.snapped().toString());
    m_shownRx = m_rxEdit->text();
    m_fieldsPanel->setEnabled(true);
    // An empty TX takes over the RX before the store, so both go into one history step: RX 150
    // typed into an unused channel also gives TX 150. The same happens on a used channel whose TX
    // was emptied.
    if (m_txEdit->text().trimmed().isEmpty()) {
        m_txEdit->setText(m_rxEdit->text());
        m_shownTx = m_txEdit->text();
    }
    storeChannel();
}

void ChannelDialog::txEdited()
{
    if (m_loading)
        return;
    const QString text = m_txEdit->text().trimmed();
    if (text.isEmpty()) {
        // No encode tone without a TX frequency.
        m_fields.encodeTone->setCurrentIndex(0);
        m_txEdit->clear();
    } else {
        Frequency tx;
        if (checkFrequency(text, &tx)) {
            m_txEdit->setText(tx.snapped().toString());
            // If the TX field still has the focus, as after Enter, this move finishes its edit
            // again; m_checking makes that second signal harmless.
            m_fields.decodeTone->setFocus();
        } else {
            // A refused text gives way to the last accepted one, so the store below repeats the TX
            // the channel already had.
            m_txEdit->setText(m_shownTx);
        }
    }
    // Must come before storeChannel, which takes the TX from m_shownTx and not from the field.
    m_shownTx = m_txEdit->text();
    storeChannel();
}

void ChannelDialog::toneEdited(QComboBox *field)
{
    // The message box below takes the focus and can finish the tone edit again; m_refusingTone
    // ignores that inner call.
    if (m_loading || m_refusingTone)
        return;
    if (!ChannelFields::normalizeToneField(field)) {
        // Never stored as another tone: said, and the field keeps the text to put right.
        if (!ChannelFields::refusalIsNew(field))
            return;
        m_refusingTone = true;
        MessageBox::show(
            m_config->message(Message::Confirmation),
            m_config->message(Message::ToneRefused).arg(field->currentText().trimmed()),
            BoxKind::Info);
        // Focus and selection go back to the refused text so that typing replaces it. This happens
        // before the flag is lifted, so signals from the focus change are ignored too.
        field->setFocus();
        field->lineEdit()->selectAll();
        m_refusingTone = false;
        return;
    }
    storeChannel();
}

bool ChannelDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (QComboBox *tone : {m_fields.decodeTone, m_fields.encodeTone}) {
            // Consumed whether or not a tone was picked, so the line edit does not also select a
            // word. A picked tone is checked and stored like a typed one.
            if (watched == tone->lineEdit()) {
                if (ChannelFields::pickTone(m_config, this, tone))
                    toneEdited(tone);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
