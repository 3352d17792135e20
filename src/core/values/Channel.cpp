#include "core/values/Channel.h"

Channel Channel::withDefaults(Frequency rx)
{
    Channel channel;
    channel.m_rx = rx;
    channel.m_tx = rx;
    channel.m_power = Power::High;
    channel.m_bandwidth = Bandwidth::Wide;
    channel.m_scanAdd = false;
    channel.m_beatShift = false;
    channel.m_busyLockout = false;
    return channel;
}

Frequency Channel::frequency(Field field) const
{
    return field == Field::Rx ? m_rx : field == Field::Tx ? m_tx : Frequency();
}

void Channel::setFrequency(Field field, Frequency frequency)
{
    if (field == Field::Rx)
        m_rx = frequency;
    else if (field == Field::Tx)
        m_tx = frequency;
}

Tone Channel::tone(Field field) const
{
    return field == Field::DecodeTone   ? m_decodeTone
           : field == Field::EncodeTone ? m_encodeTone
                                        : Tone();
}

void Channel::setTone(Field field, Tone tone)
{
    if (field == Field::DecodeTone)
        m_decodeTone = tone;
    else if (field == Field::EncodeTone)
        m_encodeTone = tone;
}
