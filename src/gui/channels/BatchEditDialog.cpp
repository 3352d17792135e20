/*
 * Fills a run of channels with stepped frequencies and one shared set of tones and flags. Ok
 * drives the whole path: the tone and frequency fields are settled first, plannedFill then works
 * out the new frequencies without touching the document, confirmFill checks them, and applyFill
 * hands the changed channels to the history as one step. The document is only read here; changes
 * go through DocumentHistory. Ok does not close the dialog, so the fields keep their values for
 * the next fill.
 */
#include "gui/channels/BatchEditDialog.h"
#include "ui_BatchEditDialog.h"

#include "core/image/Document.h"
#include "core/image/DocumentCheck.h"
#include "core/settings/AppConfig.h"
#include "core/values/ChannelText.h"
#include "core/values/RadioModel.h"
#include "gui/channels/ChannelFields.h"
#include "gui/main/DocumentHistory.h"
#include "gui/text/Localizer.h"
#include "gui/text/MessageBox.h"

#include <QShowEvent>

using Message = MessageCatalog::Message;

// The widgets are children of this dialog, so the pointers kept here stay valid after the local
// form object is gone. The history, its document and the config are not owned and must outlive the
// dialog.
BatchEditDialog::BatchEditDialog(DocumentHistory *history, const AppConfig *config, QWidget *parent)
    : QDialog(parent), m_history(history), m_document(history->document()), m_config(config)
{
    Ui::BatchEditDialog form;
    form.setupUi(this);
    m_okButton = form.btnOk;
    m_cancelButton = form.btnCancel;
    m_fromLabel = form.Label8;
    m_toLabel = form.Label9;
    m_fields = ChannelFields::Form::of(form);
    m_stepBox = form.cbStep;
    m_rxEdit = form.eReceive;
    m_txEdit = form.eSend;
    m_rangePanel = form.pPd;
    m_rangeRadio = form.rOne;
    m_descendingRadio = form.rdesc;
    m_fromBox = form.seFrom;
    m_toBox = form.seTo;
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // "&From" and "&To" are mnemonics of the fields beside them.
    m_fromLabel->setBuddy(m_fromBox);
    m_toLabel->setBuddy(m_toBox);
    // New channels: High power.
    m_fields.power->setCurrentIndex(1);
    // A frequency is snapped when typing ends, on Enter or when the focus leaves, not at each key.
    for (QLineEdit *field : {m_rxEdit, m_txEdit}) {
        ChannelFields::setupFrequencyField(field);
        connect(field, &QLineEdit::editingFinished, this, [this, field] { snapField(field); });
    }
    // A tone arrives from the list (activated) or from typing (editingFinished), and both end in
    // toneEdited. The event filter sits on the inner line edit because that is the widget a
    // double-click on the text reaches.
    for (QComboBox *tone : {m_fields.decodeTone, m_fields.encodeTone}) {
        ChannelFields::setupToneField(tone);
        connect(tone, &QComboBox::activated, this, [this, tone] { toneEdited(tone); });
        connect(tone->lineEdit(), &QLineEdit::editingFinished, this,
                [this, tone] { toneEdited(tone); });
        tone->lineEdit()->installEventFilter(this);
    }
    // toggled fires only on a change, so the panel's state at the start is the one set in the
    // form.
    connect(m_rangeRadio, &QRadioButton::toggled, m_rangePanel, &QWidget::setEnabled);
    connect(m_okButton, &QPushButton::clicked, this, &BatchEditDialog::okClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

BatchEditDialog::~BatchEditDialog() = default;

void BatchEditDialog::setChannelLimit(int channels)
{
    // The limit never drops below 1, even for 0 channels. A spin box pulls a value above its new
    // maximum down to it.
    m_fromBox->setMaximum(std::max(1, channels));
    m_toBox->setMaximum(std::max(1, channels));
}

void BatchEditDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored, and
    // needs no new translation. Any other show asks for the language file again, so a language
    // changed meanwhile takes effect.
    if (!event->spontaneous())
        Localizer::localize(this, m_config->languageFile(), true);
}

void BatchEditDialog::snapField(QLineEdit *field)
{
    // Text that does not parse stays as typed. setText does not emit editingFinished, so this
    // cannot trigger itself.
    if (const std::optional<Frequency> typed = Frequency::parse(field->text()))
        field->setText(typed->snapped().toString());
}

QList<BatchEditDialog::Fill> BatchEditDialog::plannedFill() const
{
    const bool range = m_rangeRadio->isChecked();
    const int from = range ? m_fromBox->value() : 1;
    const int to = range ? m_toBox->value() : m_document->channelCount();
    // A start RX that is no number fills nothing sensible: it shows as 0, outside every range.
    Frequency rx = Frequency::parse(m_rxEdit->text()).value_or(Frequency());
    // A start TX left at 0 or empty gives every channel TX = RX.
    const std::optional<Frequency> startTx = Frequency::parse(m_txEdit->text());
    // When TX follows RX, the loop still steps tx, but its value is not used.
    const bool txFollowsRx = !startTx;
    Frequency tx = startTx.value_or(Frequency());
    // The step list is in kHz.
    const Frequency step = Frequency::fromHz(
        Frequency::parse(m_stepBox->currentText()).value_or(Frequency()).hz() / 1000);
    QList<Fill> fill;
    for (int n = from; n <= to && n <= m_document->channelCount(); ++n) {
        const Frequency channelRx = rx.snapped();
        fill.append({n, channelRx, txFollowsRx ? channelRx : tx.snapped()});
        // The next channel steps from the unsnapped value, so that a step below the raster adds up.
        rx = m_descendingRadio->isChecked() ? rx - step : rx + step;
        tx = m_descendingRadio->isChecked() ? tx - step : tx + step;
    }
    return fill;
}

bool BatchEditDialog::confirmFill(const QList<Fill> &fill) const
{
    const RadioModel &model = m_document->model();
    const BandEdges band = m_document->data().bandEdges();
    // Judged by the planned values, not by the TX field, so a typed start TX equal to the start RX
    // is also listed only once.
    const bool txFollowsRx =
        std::all_of(fill.begin(), fill.end(), [](const Fill &f) { return f.rx == f.tx; });
    QStringList outsideModel, outsideBand;
    const QString modelRange = DocumentCheck::modelRange(model);
    const QString bandRange =
        QStringLiteral("%1 – %2 MHz").arg(band.low.toString(), band.high.toString());
    for (const Fill &f : fill) {
        const std::pair<DocumentProblem::Field, Frequency> values[] = {
            {DocumentProblem::Field::Rx, f.rx}, {DocumentProblem::Field::Tx, f.tx}};
        for (const auto &[field, frequency] : values) {
            // TX that only repeats RX would say everything twice.
            if (field == DocumentProblem::Field::Tx && txFollowsRx)
                continue;
            DocumentProblem problem{field, f.channel, {}, frequency.toString(), {}};
            // Both ranges include their ends. A value outside the model's range is not tested
            // against the band as well, so it appears in one list only.
            if (frequency < model.minFrequency() || frequency > model.maxFrequency()) {
                problem.accepted = modelRange;
                outsideModel.append(DocumentCheck::describe(problem, m_words));
            } else if (frequency < band.low || frequency > band.high) {
                problem.accepted = bandRange;
                outsideBand.append(DocumentCheck::describe(problem, m_words));
            }
        }
    }
    // A long list shows its beginning and how much more there is.
    auto listed = [](QStringList lines) {
        // With 13 lines, the first 10 are shown, followed by "… (+3)".
        constexpr int Shown = 10;
        if (lines.size() > Shown) {
            const qsizetype more = lines.size() - Shown;
            lines = lines.mid(0, Shown);
            lines.append(QStringLiteral("… (+%1)").arg(more));
        }
        return lines.join(u'\n');
    };
    // One value outside the model's range refuses the whole fill, and the question about the band
    // is then not asked.
    if (!outsideModel.isEmpty()) {
        MessageBox::show(m_config->message(Message::Caution),
                         m_config->message(Message::BatchOutsideModel) + u'\n' +
                             listed(outsideModel),
                         BoxKind::Info);
        return false;
    }
    // With nothing outside the band the fill goes ahead without a box; otherwise only a Yes lets
    // it through.
    return outsideBand.isEmpty() || MessageBox::show(m_config->message(Message::Caution),
                                                     m_config->message(Message::BatchOutsideBand) +
                                                         u'\n' + listed(outsideBand),
                                                     BoxKind::YesNoDefaultNo) == BoxAnswer::Yes;
}

void BatchEditDialog::applyFill(const QList<Fill> &fill)
{
    // The changes are made in a copy of the list and handed over in one call, so one undo takes
    // back the whole batch. Channel numbers start at 1, list positions at 0.
    QList<Channel> channels = m_document->data().channels();
    for (const Fill &f : fill) {
        Channel &channel = channels[f.channel - 1];
        channel.setRx(f.rx);
        channel.setTx(f.tx);
        m_fields.store(&channel);
    }
    // constFirst and constLast need a fill that is not empty; okClicked sees to that.
    const QString first = QString::number(fill.constFirst().channel);
    const QString last = QString::number(fill.constLast().channel);
    m_history->setChannels(channels, fill.size() == 1
                                         ? StepName{Message::UndoBatchOne, {first}, {}}
                                         : StepName{Message::UndoBatch, {first, last}, {}});
}

void BatchEditDialog::okClicked()
{
    // A tone still being typed counts as entered; one that names no tone fills nothing.
    for (QComboBox *tone : {m_fields.decodeTone, m_fields.encodeTone}) {
        // toneEdited has already told the user about a refused tone, or did so earlier for the
        // same text, so this just stops.
        if (!toneEdited(tone))
            return;
    }
    for (QLineEdit *field : {m_rxEdit, m_txEdit})
        snapField(field);
    if (m_rangeRadio->isChecked() && m_fromBox->value() > m_toBox->value()) {
        MessageBox::show(m_config->message(Message::Confirmation),
                         m_config->message(Message::BatchStartAfterEnd), BoxKind::Info);
        return;
    }
    // Every value is checked before any channel changes.
    const QList<Fill> fill = plannedFill();
    // The fill is empty when the range starts beyond the document's last channel; nothing happens
    // then.
    if (!fill.isEmpty() && confirmFill(fill))
        applyFill(fill);
}

bool BatchEditDialog::toneEdited(QComboBox *field)
{
    // The message box below takes the focus from the field, which can emit editingFinished and
    // call this again. The flag makes that inner call return without a second box.
    if (m_refusingTone)
        return false;
    if (ChannelFields::normalizeToneField(field))
        return true;
    // A refusal already announced still returns false, so Ok stays blocked without repeating the
    // message.
    if (!ChannelFields::refusalIsNew(field))
        return false;
    m_refusingTone = true;
    MessageBox::show(m_config->message(Message::Confirmation),
                     m_config->message(Message::ToneRefused).arg(field->currentText().trimmed()),
                     BoxKind::Info);
    field->setFocus();
    field->lineEdit()->selectAll();
    m_refusingTone = false;
    return false;
}

bool BatchEditDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (QComboBox *tone : {m_fields.decodeTone, m_fields.encodeTone}) {
            // The double-click is consumed even when no tone was picked, so the line edit does not
            // also select a word. A picked tone goes through the same check as a typed one.
            if (watched == tone->lineEdit()) {
                if (ChannelFields::pickTone(m_config, this, tone))
                    toneEdited(tone);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
