// Every block decoder on any 16 bytes; whatever decodes as a channel encodes again.
#include "FuzzSetup.h"

#include "core/MemoryCodec.h"
#include "core/RadioSettings.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSetup::once();
    Block block;
    block.fill(0xFF);
    std::memcpy(block.data(), data, std::min(size, block.size()));
    MemoryCodec::Channel channel;
    if (MemoryCodec::DecodeChannel(block, &channel)) {
        Block again;
        MemoryCodec::EncodeChannel(again, channel);
    }
    RadioSettings fun;
    MemoryCodec::DecodeBasicSettings(block, fun);
    MemoryCodec::DecodeExtendedSettings(block, fun);
    fun.Validate();
    QString code, model, band, date;
    MemoryCodec::DecodeIdentity(block, &code);
    MemoryCodec::DecodeMessagePart(block);
    MemoryCodec::DecodeHeader(block, &model, &band, &date);
    return 0;
}
