#pragma once

#include "gui/channels/ChannelTableModel.h"

#include <QStyleOptionViewItem>

// A cell that breaks a rule of its channel's service shows a warning sign
// before its value, beside the amber: a dealer who cannot tell the colour
// still sees it. Only the painted text changes; the cell's value stays.
inline void markBrokenRule(QStyleOptionViewItem *option, const QModelIndex &index)
{
    if (index.data(ChannelTableModel::BrokenRuleRole).toBool())
        option->text = QStringLiteral("\u26A0 ") + option->text;
}
