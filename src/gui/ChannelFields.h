#pragma once

#include "core/Channel.h"

#include <QString>

class AppConfig;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

// What the channel dialogs' fields have in common.
namespace ChannelFields {

// A tone field: the tone list, typed text limited to tone characters, no
// completion and no insertion of typed texts into the list.
void setupToneField(QComboBox *field);
// Typed and pasted text limited to tone characters; the "None" item passes whole.
void attachToneFilter(QComboBox *field);
// An empty field selects "None"; any other text becomes a valid tone text.
void normalizeToneField(QComboBox *field);
// The tone of a field as a channel stores it: empty for "None".
QString toneOf(const QComboBox *field);
// Shows a channel's tone in a field: "None" for none.
void showTone(QComboBox *field, const QString &tone);
// A frequency field: digits and the point only.
void setupFrequencyField(QLineEdit *field);
// The yes/no value behind a check box: ticked is item 0 "Yes", else item 1 "No".
int yesNoOf(const QCheckBox *box);
// Opens the tone picker; a chosen tone becomes the field's text. False when nothing was chosen.
bool pickTone(const AppConfig *config, QWidget *parent, QComboBox *field);

// Stores the two tones and the five list values that a channel dialog's
// form shows (both dialogs' forms name these fields alike).
template <typename Form> void storeTonesAndLists(const Form &form, Channel *channel)
{
    using Field = Channel::Field;
    channel->setDecodeTone(toneOf(form.cbQT));
    channel->setEncodeTone(toneOf(form.cbDQT));
    channel->setListValue(Field::Power, form.cbfsgl->currentIndex());
    channel->setListValue(Field::Bandwidth, form.cbkz->currentIndex());
    channel->setListValue(Field::ScanAdd, yesNoOf(form.chsmtj));
    channel->setListValue(Field::BeatShift, yesNoOf(form.chpppy));
    channel->setListValue(Field::BusyLockout, yesNoOf(form.chfm));
}

} // namespace ChannelFields
