#pragma once

class RadioModel;

// Where the channels live in a radio's memory, which the radio hands over
// in 16-byte blocks: block 0 is blank filler and channel n's block follows
// at 0x10 * n; the model's gap and the message blocks come after the last.
namespace MemoryMap {

constexpr int BlockSize = 0x10;

constexpr int channelAddress(int channel)
{
    return BlockSize * channel;
}

// The channel whose block starts at the address; 0 for any other block.
int channelAt(const RadioModel &model, int address);

} // namespace MemoryMap
