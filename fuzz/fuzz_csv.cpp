// Any bytes as a channel list to import, strictly and tolerantly.
#include "FuzzSetup.h"

#include "core/exchange/ChannelCsv.h"
#include "core/image/RadioData.h"
#include "core/values/ChannelText.h"
#include "core/values/RadioModel.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSetup::once();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    QStringList errors;
    RadioData document;
    if (ChannelCsv::readStrict(text, &document, &errors)) {
        // An accepted list exports and imports to the same list.
        const QString csv = ChannelCsv::write(document, ChannelCsv::Layout::Grid);
        QStringList again;
        RadioData other;
        if (!ChannelCsv::readStrict(csv, &other, &again) ||
            ChannelCsv::write(other, ChannelCsv::Layout::Grid) != csv)
            std::abort();
    }
    // The tolerant reading stores only channels the grid would accept.
    const ChannelCsv::Import import =
        ChannelCsv::read(bytes, document.model(), document.bandEdges());
    for (const Channel &channel :
         import.apply(document.channels(), ChannelCsv::ApplyMode::ReplaceAll)) {
        if (!channel.isUsed())
            continue;
        const Frequency rx = channel.rx();
        if (rx > document.model().maxFrequency() || rx < document.model().minFrequency() ||
            !channel.decodeTone().isValid() || !channel.encodeTone().isValid())
            std::abort();
    }
    for (const ChannelCsv::Row &row : import.rows) {
        for (const ChannelCsv::Note &note : row.notes)
            ChannelCsv::describe(note);
    }
    ChannelCsv::readText(text, document.model(), document.bandEdges());
    return 0;
}
