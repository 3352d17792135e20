#pragma once

#include "core/values/Channel.h"

// The five list values of a channel as the positions of their items in the
// two-item lists that name them, in the grid, the dialogs, the report and
// channel lists alike: Low 0, High 1; Wide 0, Narrow 1; and for Scan Add, Beat
// Shift and Busy Lockout, Yes 0, No 1. The radio's bytes and the JSON carry
// the values themselves, not these positions.
namespace ChannelChoice {

constexpr int Yes = 0;
constexpr int No = 1;

// The position of a list field's value; 0 for a field that is no list.
int position(const Channel &channel, Channel::Field field);
void setPosition(Channel *channel, Channel::Field field, int position);

} // namespace ChannelChoice
