/*
 * Keeps a channel's frequencies and tones as text and its five list values in one array, so that
 * callers can work by field; a field of the wrong kind reads as 0 or empty text and is ignored
 * when written.
 */
#include "core/Channel.h"

namespace {

// Power gives 0 and BusyLockout 4. A field before Power would wrap round to a huge index, so both
// callers test isListField first.
size_t listIndex(Channel::Field field)
{
    return size_t(int(field) - int(Channel::Field::Power));
}

} // namespace

Channel Channel::withDefaults(const QString &rx)
{
    Channel channel;
    channel.m_rx = rx;
    channel.m_tx = rx;
    channel.m_lists = {1, 0, No, No, No};
    return channel;
}

int Channel::listValue(Field field) const
{
    return isListField(field) ? m_lists[listIndex(field)] : 0;
}

void Channel::setListValue(Field field, int value)
{
    if (isListField(field))
        m_lists[listIndex(field)] = value;
}

QString Channel::text(Field field) const
{
    switch (field) {
    case Field::Rx:
        return m_rx;
    case Field::Tx:
        return m_tx;
    case Field::DecodeTone:
        return m_decodeTone;
    case Field::EncodeTone:
        return m_encodeTone;
    default:
        return QString();
    }
}

void Channel::setText(Field field, const QString &text)
{
    switch (field) {
    case Field::Rx:
        m_rx = text;
        break;
    case Field::Tx:
        m_tx = text;
        break;
    case Field::DecodeTone:
        m_decodeTone = text;
        break;
    case Field::EncodeTone:
        m_encodeTone = text;
        break;
    default:
        break;
    }
}
