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

int Channel::listItem(Field field) const
{
    switch (field) {
    case Field::Power:
        return m_power == Power::High ? 1 : 0;
    case Field::Bandwidth:
        return m_bandwidth == Bandwidth::Narrow ? 1 : 0;
    case Field::ScanAdd:
        return m_scanAdd ? YesItem : NoItem;
    case Field::BeatShift:
        return m_beatShift ? YesItem : NoItem;
    case Field::BusyLockout:
        return m_busyLockout ? YesItem : NoItem;
    default:
        return 0;
    }
}

void Channel::setListItem(Field field, int item)
{
    switch (field) {
    case Field::Power:
        m_power = item == 1 ? Power::High : Power::Low;
        break;
    case Field::Bandwidth:
        m_bandwidth = item == 1 ? Bandwidth::Narrow : Bandwidth::Wide;
        break;
    case Field::ScanAdd:
        m_scanAdd = item == YesItem;
        break;
    case Field::BeatShift:
        m_beatShift = item == YesItem;
        break;
    case Field::BusyLockout:
        m_busyLockout = item == YesItem;
        break;
    default:
        break;
    }
}
