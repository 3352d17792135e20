#pragma once

#include "core/values/Tone.h"

#include <QString>
#include <QStringList>

// The tone lists of the editors and the two-byte tone word a channel block
// stores a tone in.
namespace Tones {

// The 206-item tone list of the tone editors: "None", 39 CTCSS tones, then
// 83 DCS codes normal ("D023N") and the same 83 inverted ("D023I").
const QStringList &toneList();

// The 133 entries of the tone picker: 42 CTCSS entries ("01-67.0-XZ"),
// 3 empty, 85 DCS entries ("1-D023"), 3 empty.
const QStringList &pickerList();

// A tone word as it sits in a channel block: low byte first.
struct ToneWord
{
    quint8 low = 0xFF;
    quint8 high = 0xFF;
};

// A tone as a word: no tone is FF FF, CTCSS four BCD digits of tenths of a
// hertz, DCS 8 (normal) or C (inverted) and the code's three digits. False
// when the tone does not fit the word.
bool encodeTone(Tone tone, ToneWord *word);
// The tone a word holds; a word that is none of these is no tone.
Tone decodeTone(quint8 low, quint8 high);

} // namespace Tones
