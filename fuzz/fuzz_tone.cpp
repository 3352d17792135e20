// Tone words and tone texts: a decoded word encodes back to itself, and any
// typed text normalises to a tone the codec can encode.
#include "FuzzSetup.h"

#include "core/ChannelText.h"
#include "core/Tones.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSetup::once();
    if (size >= 2) {
        const QString tone = Tones::decodeTone(data[0], data[1]);
        Tones::ToneWord word;
        if (!Tones::encodeTone(tone, &word))
            std::abort();
        if (!tone.isEmpty() && Tones::decodeTone(word.low, word.high) != tone)
            std::abort();
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString normal = ChannelText::normalizeTone(text);
    Tones::ToneWord word;
    if (!Tones::encodeTone(normal, &word) || !ChannelText::isValidTone(normal))
        std::abort();
    double mhz = 0.0;
    if (ChannelText::parseDecimal(text, &mhz))
        ChannelText::snapFrequency(mhz);
    return 0;
}
