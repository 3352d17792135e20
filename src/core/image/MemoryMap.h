#pragma once

#include "core/image/MemoryCodec.h"
#include "core/image/RadioData.h"

#include <QList>
#include <QMap>

class RadioModel;

// Where everything lives in a radio's memory, which the radio hands over in
// 16-byte blocks: block 0 is blank filler and channel n's block follows at
// 0x10 * n; after the model's gap come the two messages (two blocks each),
// the basic settings and the identity (the model and band). The extended
// settings sit at a fixed address, and so do the flags of used and scanned
// channels that only models with more than 16 channels keep.
namespace MemoryMap {

constexpr int BlockSize = 0x10;
constexpr int ExtendedSettingsAddress = 0x2B0;
// Used flags in two blocks, then scanned flags in two: 256 channels at most.
constexpr int FlagBitmapAddress = 0x2C0;

constexpr int channelAddress(int channel)
{
    return BlockSize * channel;
}

// The channel whose block starts at the address; 0 for any other block.
int channelAt(const RadioModel &model, int address);

// Message A is parts 0 and 1, message B parts 2 and 3.
int messageAddress(const RadioModel &model, int part);
int basicSettingsAddress(const RadioModel &model);
int identityAddress(const RadioModel &model);

// What a block other than a channel's holds.
enum class Content
{
    Filler,
    Channel,
    MessageA,
    MessageB,
    BasicSettings,
    Identity,
    ExtendedSettings,
    ChannelFlags,
};
Content contentAt(const RadioModel &model, int address);

// The blocks a read brings, in the order the radio is asked for them: the
// filler, the channels, the messages, the basic settings, the identity and
// the extended settings.
QList<int> readOrder(const RadioModel &model);
// The blocks a write stores, in order: a read's, then the channel flags of a
// model that keeps them.
QList<int> writeOrder(const RadioModel &model);

// Every block of writeOrder() as the data fill it; false, with the channel
// and the reason, when a channel cannot be encoded.
bool blocksOf(const RadioData &data, QMap<int, Block> *blocks, QString *error = nullptr);

// The data the blocks hold, from an empty document of the model: a block
// missing is read as blank. The identity's model code and band are taken as
// they stand; whether they name a band of the model is the caller's to judge.
RadioData dataFrom(const RadioModel &model, const QMap<int, Block> &blocks);

} // namespace MemoryMap
