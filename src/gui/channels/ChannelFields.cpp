#include "gui/channels/ChannelFields.h"

#include "core/values/Channel.h"
#include "core/values/ChannelChoice.h"
#include "core/values/Tones.h"
#include "gui/channels/CharFilterValidator.h"
#include "gui/channels/TonePickerDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

void ChannelFields::setupToneField(QComboBox *field)
{
    field->clear();
    field->addItems(Tones::toneList());
    field->setEditable(true);
    field->setInsertPolicy(QComboBox::NoInsert);
    field->setCompleter(nullptr);
    field->setMaxVisibleItems(16);
    attachToneFilter(field);
    field->setCurrentIndex(0);
}

void ChannelFields::attachToneFilter(QComboBox *field)
{
    CharFilterValidator *filter = CharFilterValidator::forTone(field);
    filter->setExemption([field](const QString &text) { return text == field->itemText(0); });
    filter->attach(field->lineEdit());
}

bool ChannelFields::normalizeToneField(QComboBox *field)
{
    const QString text = field->currentText().trimmed();
    if (text.isEmpty()) {
        field->setCurrentIndex(0);
        return true;
    }
    if (text == field->itemText(0))
        return true;
    const std::optional<Tone> tone = Tone::read(text);
    if (!tone)
        return false;
    field->setProperty("refusedText", QVariant());
    if (tone->toString() != field->currentText())
        field->setEditText(tone->toString());
    return true;
}

std::optional<Tone> ChannelFields::toneOf(const QComboBox *field)
{
    const QString text = field->currentText().trimmed();
    if (text.isEmpty() || text == field->itemText(0))
        return Tone();
    return Tone::read(text);
}

void ChannelFields::showTone(QComboBox *field, Tone tone)
{
    if (tone.isNone())
        field->setCurrentIndex(0);
    else
        field->setEditText(tone.toString());
}

void ChannelFields::setupFrequencyField(QLineEdit *field)
{
    CharFilterValidator::forFrequency(field)->attach(field);
}

bool ChannelFields::pickTone(const AppConfig *config, QWidget *parent, QComboBox *field)
{
    TonePickerDialog picker(config, parent);
    picker.exec();
    if (picker.result().isEmpty())
        return false;
    field->setEditText(picker.result());
    return true;
}

void ChannelFields::Form::store(Channel *channel) const
{
    // A tone field whose text names no tone leaves the channel's tone as it is.
    if (const std::optional<Tone> tone = toneOf(decodeTone))
        channel->setDecodeTone(*tone);
    if (const std::optional<Tone> tone = toneOf(encodeTone))
        channel->setEncodeTone(*tone);
    ChannelChoice::setPosition(channel, Channel::Field::Power, power->currentIndex());
    ChannelChoice::setPosition(channel, Channel::Field::Bandwidth, bandwidth->currentIndex());
    channel->setScanAdd(scanAdd->isChecked());
    channel->setBeatShift(beatShift->isChecked());
    channel->setBusyLockout(busyLockout->isChecked());
}

bool ChannelFields::refusalIsNew(QComboBox *field)
{
    // Enter and the focus leaving both finish a field: the refusal is said once.
    const QString text = field->currentText().trimmed();
    if (field->property("refusedText").toString() == text)
        return false;
    field->setProperty("refusedText", text);
    return true;
}
