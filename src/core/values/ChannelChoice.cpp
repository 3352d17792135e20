#include "core/values/ChannelChoice.h"

using Field = Channel::Field;

int ChannelChoice::position(const Channel &channel, Field field)
{
    switch (field) {
    case Field::Power:
        return channel.power() == Channel::Power::High ? 1 : 0;
    case Field::Bandwidth:
        return channel.bandwidth() == Channel::Bandwidth::Narrow ? 1 : 0;
    case Field::ScanAdd:
        return channel.scanAdd() ? Yes : No;
    case Field::BeatShift:
        return channel.beatShift() ? Yes : No;
    case Field::BusyLockout:
        return channel.busyLockout() ? Yes : No;
    default:
        return 0;
    }
}

void ChannelChoice::setPosition(Channel *channel, Field field, int position)
{
    switch (field) {
    case Field::Power:
        channel->setPower(position == 1 ? Channel::Power::High : Channel::Power::Low);
        break;
    case Field::Bandwidth:
        channel->setBandwidth(position == 1 ? Channel::Bandwidth::Narrow
                                            : Channel::Bandwidth::Wide);
        break;
    case Field::ScanAdd:
        channel->setScanAdd(position == Yes);
        break;
    case Field::BeatShift:
        channel->setBeatShift(position == Yes);
        break;
    case Field::BusyLockout:
        channel->setBusyLockout(position == Yes);
        break;
    default:
        break;
    }
}
