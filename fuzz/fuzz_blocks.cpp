// Every block decoder on any 16 bytes; whatever decodes as a channel encodes again.
#include "FuzzSetup.h"

#include "core/image/MemoryCodec.h"
#include "core/values/Channel.h"
#include "core/values/RadioSettings.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSetup::once();
    Block block;
    block.fill(0xFF);
    std::memcpy(block.data(), data, std::min(size, block.size()));
    if (const std::optional<Channel> channel = MemoryCodec::decodeChannel(block)) {
        Block again;
        MemoryCodec::encodeChannel(again, *channel);
    }
    RadioSettings settings;
    MemoryCodec::decodeBasicSettings(block, &settings);
    MemoryCodec::decodeExtendedSettings(block, &settings);
    settings.validated();
    QString code, model, band, date;
    MemoryCodec::decodeIdentity(block, &code);
    MemoryCodec::decodeMessagePart(block);
    MemoryCodec::decodeHeader(block, &model, &band, &date);
    return 0;
}
