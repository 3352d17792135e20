#pragma once

#include <optional>

#include "core/values/Channel.h"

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
// An empty field selects "None"; a text that names one tone the radio
// holds is shown as that tone ("023" as D023N). False, the text left as
// typed, when it names none: it is never made into another tone.
bool normalizeToneField(QComboBox *field);
// Whether the text of a field whose tone was refused has not been said
// refused already (Enter and the focus leaving both finish a field).
bool refusalIsNew(QComboBox *field);
// The tone a field shows: none for "None" or an empty field; nothing when
// its text names no tone.
std::optional<Tone> toneOf(const QComboBox *field);
// Shows a channel's tone in a field: "None" for none.
void showTone(QComboBox *field, Tone tone);
// A frequency field: digits and the point only.
void setupFrequencyField(QLineEdit *field);
// Opens the tone picker; a chosen tone becomes the field's text. False when nothing was chosen.
bool pickTone(const AppConfig *config, QWidget *parent, QComboBox *field);

// The fields Channel Edit and Batch Channel Edit both carry, under the same
// keys in both forms: the two tones and the five list values of a channel.
struct Form
{
    QComboBox *decodeTone = nullptr;  // cbQT
    QComboBox *encodeTone = nullptr;  // cbDQT
    QComboBox *power = nullptr;       // cbfsgl
    QComboBox *bandwidth = nullptr;   // cbkz
    QCheckBox *scanAdd = nullptr;     // chsmtj
    QCheckBox *beatShift = nullptr;   // chpppy
    QCheckBox *busyLockout = nullptr; // chfm

    // Binds the fields of a form set up by uic: a form without one of them does not compile.
    template <typename UiForm> static Form of(const UiForm &form)
    {
        return {form.cbQT, form.cbDQT, form.cbfsgl, form.cbkz, form.chsmtj, form.chpppy, form.chfm};
    }

    // Stores what the fields show into a channel.
    void store(Channel *channel) const;
};

} // namespace ChannelFields
