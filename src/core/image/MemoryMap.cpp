/*
 * Turns a radio's data into a map from memory address to 16-byte block and back, and tells what an
 * address holds. The address functions define the layout, and both the block lists and the two
 * conversions build on them. The channel flags go one way only: blocksOf() derives them from the
 * channels, and dataFrom() rebuilds the channels without them.
 */
#include "core/image/MemoryMap.h"

#include "core/values/BandTable.h"
#include "core/values/RadioModel.h"

namespace {

Block blockAt(const QMap<int, Block> &blocks, int address)
{
    if (const auto it = blocks.constFind(address); it != blocks.cend())
        return *it;
    Block blank;
    MemoryCodec::fillBlank(blank);
    return blank;
}

} // namespace

int MemoryMap::channelAt(const RadioModel &model, int address)
{
    if (address % BlockSize != 0)
        return 0;
    const int channel = address / BlockSize;
    // Block 0 divides to channel 0 and falls out here, as do addresses past the last channel:
    // 0x030 gives 3, 0x000 gives 0.
    return channel >= 1 && channel <= model.channelCount() ? channel : 0;
}

int MemoryMap::messageAddress(const RadioModel &model, int part)
{
    return model.messageAddress() + BlockSize * part;
}

int MemoryMap::basicSettingsAddress(const RadioModel &model)
{
    // The two messages take parts 0 to 3, so part 4 is the first block after them, 0x40 past the
    // message address; the identity follows at 0x50.
    return messageAddress(model, 4);
}

int MemoryMap::identityAddress(const RadioModel &model)
{
    return messageAddress(model, 5);
}

MemoryMap::Content MemoryMap::contentAt(const RadioModel &model, int address)
{
    // The first match wins, so a channel's block is never reported as anything else.
    if (channelAt(model, address))
        return Content::Channel;
    if (address == ExtendedSettingsAddress)
        return Content::ExtendedSettings;
    if (address == basicSettingsAddress(model))
        return Content::BasicSettings;
    if (address == identityAddress(model))
        return Content::Identity;
    const int messages = messageAddress(model, 0);
    if (address >= messages && address < messages + 2 * BlockSize)
        return Content::MessageA;
    if (address >= messages + 2 * BlockSize && address < messages + 4 * BlockSize)
        return Content::MessageB;
    if (model.channelCount() > 16 && address >= FlagBitmapAddress &&
        address < FlagBitmapAddress + 4 * BlockSize)
        return Content::ChannelFlags;
    return Content::Filler;
}

QList<int> MemoryMap::readOrder(const RadioModel &model)
{
    QList<int> addresses{0x000};
    for (int i = 1; i <= model.channelCount(); ++i)
        addresses.append(channelAddress(i));
    for (int part = 0; part < 4; ++part)
        addresses.append(messageAddress(model, part));
    addresses.append(basicSettingsAddress(model));
    addresses.append(identityAddress(model));
    addresses.append(ExtendedSettingsAddress);
    return addresses;
}

QList<int> MemoryMap::writeOrder(const RadioModel &model)
{
    QList<int> addresses = readOrder(model);
    // A read does not ask for these; they add 0x2C0, 0x2D0, 0x2E0 and 0x2F0.
    if (model.channelCount() > 16) {
        for (int i = 0; i < 4; ++i)
            addresses.append(FlagBitmapAddress + BlockSize * i);
    }
    return addresses;
}

bool MemoryMap::blocksOf(const RadioData &data, QMap<int, Block> *blocks, QString *error)
{
    blocks->clear();
    const RadioModel &model = data.model();
    bool encoded = true;
    Block block;
    MemoryCodec::fillBlank(block);
    blocks->insert(0x000, block);
    QString used, scanned;
    for (int i = 1; i <= model.channelCount(); ++i) {
        const Channel channel = data.channel(i);
        if (!channel.isUsed()) {
            // One block is reused from channel to channel, so an unused one must wipe what the
            // last one left.
            MemoryCodec::fillBlank(block);
            used += u'0';
            scanned += u'0';
        } else {
            QString reason;
            // The encoder stands before the test of the flag so that it runs for each used
            // channel, even after a failure, and leaves a blank block rather than the previous
            // channel's. Only the first failure is reported, and the map is still filled to the
            // end.
            if (!MemoryCodec::encodeChannel(block, channel, &reason) && encoded) {
                encoded = false;
                if (error)
                    *error = QStringLiteral("Channel %1: %2").arg(i).arg(reason);
            }
            used += u'1';
            scanned += channel.scanAdd() ? u'0' : u'1';
        }
        blocks->insert(channelAddress(i), block);
    }
    const EmbeddedMessages messages = data.messages();
    const QString texts[] = {messages.messageA(), messages.messageB()};
    for (int part = 0; part < 4; ++part) {
        // Part 3 is the second half of message B, its characters 17 to 32; anything longer is not
        // stored, and a short text gives an empty part.
        MemoryCodec::encodeMessagePart(block, texts[part / 2].mid(16 * (part % 2), 16));
        blocks->insert(messageAddress(model, part), block);
    }
    MemoryCodec::encodeBasicSettings(block, data.settings());
    blocks->insert(basicSettingsAddress(model), block);
    MemoryCodec::encodeIdentity(block, BandTable::codeOf(data.band()), data.modelCode());
    blocks->insert(identityAddress(model), block);
    MemoryCodec::encodeExtendedSettings(block, data.settings());
    blocks->insert(ExtendedSettingsAddress, block);
    if (model.channelCount() > 16) {
        int address = FlagBitmapAddress;
        for (const QString &flags : {used, scanned}) {
            for (int part = 0; part < 2; ++part) {
                // Channel i is character i - 1 of the text, so channel 129 opens the second block
                // of its pair.
                MemoryCodec::encodeFlagBitmap(block, flags.mid(128 * part, 128));
                blocks->insert(address, block);
                address += BlockSize;
            }
        }
    }
    return encoded;
}

RadioData MemoryMap::dataFrom(const RadioModel &model, const QMap<int, Block> &blocks)
{
    RadioData data(model, model.defaultBand());
    for (int i = 1; i <= model.channelCount(); ++i) {
        if (const std::optional<Channel> channel =
                MemoryCodec::decodeChannel(blockAt(blocks, channelAddress(i))))
            data.setChannel(i, *channel);
    }
    QString texts[2];
    for (int part = 0; part < 4; ++part)
        texts[part / 2] +=
            MemoryCodec::decodeMessagePart(blockAt(blocks, messageAddress(model, part)));
    EmbeddedMessages messages;
    messages.setMessageA(texts[0]);
    messages.setMessageB(texts[1]);
    data.setMessages(messages);
    RadioSettings settings;
    // Both decoders fill the same object, so it is handed to the data only after the second.
    MemoryCodec::decodeBasicSettings(blockAt(blocks, basicSettingsAddress(model)), &settings);
    MemoryCodec::decodeExtendedSettings(blockAt(blocks, ExtendedSettingsAddress), &settings);
    data.setSettings(settings);
    QString modelCode;
    const quint8 band =
        MemoryCodec::decodeIdentity(blockAt(blocks, identityAddress(model)), &modelCode);
    // Replaces the code that the constructor took from the model.
    data.setModelCode(modelCode);
    data.setBand(BandTable::labelOf(band));
    return data;
}
