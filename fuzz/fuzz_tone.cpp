// Tone words, tone texts and frequency texts: a decoded word encodes back to
// itself, a tone's text reads back as the same tone, any typed text
// normalises to a tone the codec can encode, and a frequency's text reads back.
#include "FuzzSetup.h"

#include "core/values/Frequency.h"
#include "core/values/Tones.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSetup::once();
    if (size >= 2) {
        const Tone tone = Tones::decodeTone(data[0], data[1]);
        Tones::ToneWord word;
        if (!Tones::encodeTone(tone, &word))
            std::abort();
        if (!tone.isNone() && Tones::decodeTone(word.low, word.high) != tone)
            std::abort();
        if (Tone::parse(tone.toString()) != tone)
            std::abort();
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const Tone typed = Tone::fromTyped(text);
    Tones::ToneWord word;
    if (!Tones::encodeTone(typed, &word) || !typed.isValid())
        std::abort();
    if (const std::optional<Frequency> frequency = Frequency::parse(text)) {
        const Frequency snapped = frequency->snapped();
        if (Frequency::parse(snapped.toString()) != snapped)
            std::abort();
    }
    return 0;
}
