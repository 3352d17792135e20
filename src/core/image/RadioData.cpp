/*
 * Keeps the channel list at the length the model calls for and guards access to it by channel
 * number. The constructors go through setModel(), which sets the model, its code and the list
 * together but leaves the band alone.
 */
#include "core/image/RadioData.h"

#include "core/values/ModelCatalogue.h"

RadioData::RadioData()
    : RadioData(ModelCatalogue::defaultModel(), ModelCatalogue::defaultModel().defaultBand())
{}

RadioData::RadioData(const RadioModel &model, const QString &band)
{
    setModel(model);
    m_band = band;
}

void RadioData::setModel(const RadioModel &model)
{
    // Only the address is kept, so the model must outlive this object; operator== compares that
    // address too.
    m_model = &model;
    m_modelCode = model.code();
    // Growing adds default channels; going from 128 to 16 drops channels 17 and up.
    m_channels.resize(model.channelCount());
}

Channel RadioData::channel(int number) const
{
    return number >= 1 && number <= channelCount() ? m_channels[number - 1] : Channel();
}

void RadioData::setChannel(int number, const Channel &channel)
{
    if (number >= 1 && number <= channelCount())
        m_channels[number - 1] = channel;
}

void RadioData::clearChannels()
{
    for (Channel &channel : m_channels)
        channel = Channel();
}

bool RadioData::operator==(const RadioData &other) const
{
    return m_model == other.m_model && m_modelCode == other.m_modelCode && m_band == other.m_band &&
           m_channels == other.m_channels && m_settings == other.m_settings &&
           m_messages == other.m_messages;
}

int RadioData::usedChannels() const
{
    return int(std::count_if(m_channels.begin(), m_channels.end(),
                             [](const Channel &channel) { return channel.isUsed(); }));
}
