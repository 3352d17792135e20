/*
 * Sets up, reads and fills the tone, frequency and yes/no fields of channel forms. Item 0 of a
 * tone field means no tone, whatever text it shows, while a channel stores that as an empty
 * string; toneOf and showTone convert between the two. toneOf does not check the text, so
 * normalizeToneField has to run first.
 */
#include "gui/ChannelFields.h"

#include "core/Channel.h"
#include "core/ChannelText.h"
#include "core/Tones.h"
#include "gui/CharFilterValidator.h"
#include "gui/TonePickerDialog.h"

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
    // Needs the line edit, which exists only once the box is editable.
    attachToneFilter(field);
    field->setCurrentIndex(0);
}

void ChannelFields::attachToneFilter(QComboBox *field)
{
    CharFilterValidator *filter = CharFilterValidator::forTone(field);
    // Item 0 is looked up at each check, so the exemption follows a localised None text.
    filter->setExemption([field](const QString &text) { return text == field->itemText(0); });
    filter->attach(field->lineEdit());
}

void ChannelFields::normalizeToneField(QComboBox *field)
{
    const QString text = field->currentText().trimmed();
    if (text.isEmpty()) {
        field->setCurrentIndex(0);
        return;
    }
    if (text == field->itemText(0))
        return;
    const QString tone = ChannelText::normalizeTone(text);
    // Compared with the untrimmed text, so spaces around a valid tone are removed too.
    if (tone != field->currentText())
        field->setEditText(tone);
}

QString ChannelFields::toneOf(const QComboBox *field)
{
    const QString text = field->currentText();
    return text.isEmpty() || text == field->itemText(0) ? QString() : text;
}

void ChannelFields::showTone(QComboBox *field, const QString &tone)
{
    if (tone.isEmpty())
        field->setCurrentIndex(0);
    else
        field->setEditText(tone);
}

void ChannelFields::setupFrequencyField(QLineEdit *field)
{
    CharFilterValidator::forFrequency(field)->attach(field);
}

int ChannelFields::yesNoOf(const QCheckBox *box)
{
    return box->isChecked() ? Channel::Yes : Channel::No;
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
