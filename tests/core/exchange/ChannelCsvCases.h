#pragma once

// What the channel-list tests share: the UHF model in its first band, a
// list read for it, and the kinds of a row's notes.
#include "support/TestSupport.h"

#include "core/exchange/ChannelCsv.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"

namespace ChannelCsvCases {

using Field = Channel::Field;
using Status = ChannelCsv::Row::Status;
using Kind = ChannelCsv::Note::Kind;
using ApplyMode = ChannelCsv::ApplyMode;

inline const RadioModel &uhf()
{
    return *ModelCatalogue::findByCode(QStringLiteral("5520"));
}

inline BandEdges uhfBand()
{
    return BandTable::edges(uhf().defaultBand());
}

inline ChannelCsv::Import readUhf(const QByteArray &bytes)
{
    return ChannelCsv::read(bytes, uhf(), uhfBand());
}

inline QList<Kind> kindsOf(const ChannelCsv::Row &row)
{
    QList<Kind> kinds;
    for (const ChannelCsv::Note &note : row.notes)
        kinds << note.kind;
    return kinds;
}

} // namespace ChannelCsvCases
