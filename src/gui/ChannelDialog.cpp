/*
 * Edits one channel at a time in a form and hands each accepted change to the document's history.
 * loadChannel fills the form for the number in the spin box; the edit handlers check or normalise
 * a field and end in storeChannel, which builds a whole channel from the form. m_loading is set
 * while code fills the form, so that the handlers store nothing then. m_shownRx and m_shownTx hold
 * the frequency texts last accepted, and storeChannel reads these instead of the fields.
 */
#include "gui/ChannelDialog.h"
#include "ui_ChannelDialog.h"

#include "core/AppConfig.h"
#include "core/ChannelText.h"
#include "core/Document.h"
#include "gui/ChannelFields.h"
#include "gui/DocumentHistory.h"
#include "gui/Localizer.h"
#include "gui/MessageBox.h"

#include <QMouseEvent>
#include <QShowEvent>

using Field = Channel::Field;
using Message = MessageCatalog::Message;

ChannelDialog::ChannelDialog(DocumentHistory *history, const AppConfig *config, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::ChannelDialog>()), m_history(history),
      m_document(history->document()), m_config(config)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // A new channel: High power.
    ui->cbfsgl->setCurrentIndex(1);
    ChannelFields::setupFrequencyField(ui->eReceive);
    ChannelFields::setupFrequencyField(ui->eSend);
    ChannelFields::setupToneField(ui->cbQT);
    ChannelFields::setupToneField(ui->cbDQT);

    // showEvent sets the number under m_loading and then loads once itself, so that change is
    // skipped here.
    connect(ui->sexd, &QSpinBox::valueChanged, this, [this] {
        if (!m_loading)
            loadChannel();
    });
    // A message box takes the focus and finishes the edit a second time: ignore that one.
    connect(ui->eReceive, &QLineEdit::editingFinished, this, [this] {
        // Leaving the field with the accepted text unchanged stores nothing and so adds no undo
        // entry.
        if (m_checking || ui->eReceive->text() == m_shownRx)
            return;
        m_checking = true;
        rxEdited();
        m_checking = false;
    });
    // m_checking is shared with RX, so a warning box raised for one field also keeps the other
    // quiet.
    connect(ui->eSend, &QLineEdit::editingFinished, this, [this] {
        if (m_checking || ui->eSend->text() == m_shownTx)
            return;
        m_checking = true;
        txEdited();
        m_checking = false;
    });
    // A pick from the list and a typed text arrive by different signals, so both are connected.
    // The event filter sits on the line edit because that is where the double-click lands.
    for (QComboBox *tone : {ui->cbQT, ui->cbDQT}) {
        connect(tone, &QComboBox::activated, this, [this, tone] { toneEdited(tone); });
        connect(tone->lineEdit(), &QLineEdit::editingFinished, this,
                [this, tone] { toneEdited(tone); });
        tone->lineEdit()->installEventFilter(this);
    }
    for (QComboBox *list : {ui->cbkz, ui->cbfsgl})
        connect(list, &QComboBox::currentIndexChanged, this, &ChannelDialog::storeChannel);
    // clicked is raised by the user only, not by setChecked, so filling the form stores nothing
    // from these boxes.
    for (QCheckBox *box : {ui->chsmtj, ui->chpppy, ui->chfm})
        connect(box, &QCheckBox::clicked, this, &ChannelDialog::storeChannel);
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

ChannelDialog::~ChannelDialog() = default;

void ChannelDialog::setChannelLimit(int channels)
{
    ui->sexd->setMaximum(std::max(1, channels));
}

int ChannelDialog::channelNumber() const
{
    return ui->sexd->value();
}

void ChannelDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimised window; the
    // form then keeps its channel and its texts.
    if (event->spontaneous())
        return;
    m_loading = true;
    Localizer::localize(this, m_config->languageFile(), true);
    ui->sexd->setValue(m_startChannel);
    m_loading = false;
    // Called outright, because the spin box emits nothing when the start channel equals the number
    // it already has.
    loadChannel();
}

void ChannelDialog::loadChannel()
{
    m_loading = true;
    const Channel channel = m_document->channel(channelNumber());
    ui->eReceive->setText(channel.isUsed() ? channel.rx().toString() : QString());
    if (channel.isUsed()) {
        ui->pMain->setEnabled(true);
        ui->eSend->setText(channel.tx().isNull() ? QString() : channel.tx().toString());
        ChannelFields::showTone(ui->cbQT, channel.decodeTone());
        ChannelFields::showTone(ui->cbDQT, channel.encodeTone());
        ui->cbfsgl->setCurrentIndex(channel.listItem(Field::Power));
        ui->cbkz->setCurrentIndex(channel.listItem(Field::Bandwidth));
        ui->chsmtj->setChecked(channel.scanAdd());
        ui->chpppy->setChecked(channel.beatShift());
        ui->chfm->setChecked(channel.busyLockout());
    } else {
        ui->pMain->setEnabled(false);
        clearFields();
    }
    m_shownRx = ui->eReceive->text();
    m_shownTx = ui->eSend->text();
    m_loading = false;
}

// Called both while loading and from rxEdited, so it puts m_loading back to what it was; a plain
// false would end loadChannel's guard too early. The power list keeps its item.
void ChannelDialog::clearFields()
{
    const bool wasLoading = m_loading;
    m_loading = true;
    ui->eReceive->clear();
    ui->eSend->clear();
    ui->cbQT->setCurrentIndex(0);
    ui->cbDQT->setCurrentIndex(0);
    ui->cbkz->setCurrentIndex(0);
    for (QCheckBox *box : {ui->chsmtj, ui->chpppy, ui->chfm})
        box->setChecked(false);
    m_shownRx.clear();
    m_shownTx.clear();
    m_loading = wasLoading;
}

void ChannelDialog::storeChannel()
{
    if (m_loading)
        return;
    // The frequencies last accepted; what is still being typed stays in its field.
    Channel channel;
    // Without a valid RX text the channel stays default-constructed, and storing that is how a
    // channel gets deleted.
    if (const std::optional<Frequency> rx = Frequency::parse(m_shownRx)) {
        channel.setRx(*rx);
        channel.setTx(Frequency::parse(m_shownTx).value_or(Frequency()));
        ChannelFields::storeTonesAndLists(*ui, &channel);
    }
    m_history->setChannel(channelNumber(), channel,
                          {Message::UndoChannel, {QString::number(channelNumber())}, {}});
}

// False means that the text did not parse, and *frequency is then untouched. A frequency that only
// raises warnings is still accepted, with whatever value limitFrequency leaves in it.
bool ChannelDialog::checkFrequency(const QString &text, Frequency *frequency)
{
    const MessageCatalog &messages = m_config->messages();
    const std::optional<Frequency> typed = Frequency::parse(text);
    if (!typed) {
        MessageBox::show(messages.text(Message::Caution), messages.text(Message::ErrRange),
                         BoxKind::Info);
        return false;
    }
    *frequency = *typed;
    for (ChannelText::FrequencyWarning warning : ChannelText::limitFrequency(
             frequency, m_document->model(), m_document->data().bandEdges()))
        MessageBox::show(messages.text(Message::Caution),
                         messages.text(warning == ChannelText::FrequencyWarning::ErrRange
                                           ? Message::ErrRange
                                           : Message::OutRange),
                         BoxKind::Info);
    return true;
}

void ChannelDialog::rxEdited()
{
    if (m_loading)
        return;
    const QString text = ui->eReceive->text().trimmed();
    if (text.isEmpty()) {
        // An emptied RX deletes the channel.
        m_shownRx.clear();
        // storeChannel reads m_shownRx, so it has to be empty before this call.
        storeChannel();
        clearFields();
        ui->pMain->setEnabled(false);
        return;
    }
    Frequency rx;
    if (!checkFrequency(text, &rx)) {
        // Nothing is stored: the field shows the channel's frequency again.
        ui->eReceive->setText(m_shownRx);
        return;
    }
    // The snapped text becomes the accepted one. setText raises no editingFinished, so the handler
    // is not entered again.
    ui->eReceive->setText(rx.snapped().toString());
    m_shownRx = ui->eReceive->text();
    ui->pMain->setEnabled(true);
    // An empty TX takes over the RX text, also when it was deleted on purpose before RX was
    // edited.
    if (ui->eSend->text().trimmed().isEmpty()) {
        ui->eSend->setText(ui->eReceive->text());
        m_shownTx = ui->eSend->text();
    }
    storeChannel();
}

void ChannelDialog::txEdited()
{
    if (m_loading)
        return;
    const QString text = ui->eSend->text().trimmed();
    if (text.isEmpty()) {
        // No encode tone without a TX frequency.
        ui->cbDQT->setCurrentIndex(0);
        ui->eSend->clear();
    } else {
        Frequency tx;
        if (checkFrequency(text, &tx)) {
            ui->eSend->setText(tx.snapped().toString());
            // Moving the focus can finish the TX edit once more; m_checking, still set by the
            // caller, ignores that.
            ui->cbQT->setFocus();
        } else {
            // The last accepted TX comes back. Unlike in rxEdited, the store below still runs,
            // with TX unchanged.
            ui->eSend->setText(m_shownTx);
        }
    }
    m_shownTx = ui->eSend->text();
    storeChannel();
}

void ChannelDialog::toneEdited(QComboBox *field)
{
    if (m_loading)
        return;
    // Must come before the store, which reads the tone from the field's text.
    ChannelFields::normalizeToneField(field);
    storeChannel();
}

bool ChannelDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (QComboBox *tone : {ui->cbQT, ui->cbDQT}) {
            if (watched == tone->lineEdit()) {
                if (ChannelFields::pickTone(m_config, this, tone))
                    toneEdited(tone);
                // Swallowed even when nothing was picked, so that the line edit does not select a
                // word as well.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
