// Any text as a channel list to import.
#include "FuzzSetup.h"

#include "core/DocumentText.h"
#include "core/RadioData.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSetup::once();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList errors;
    RadioData document;
    if (DocumentText::FromCsv(text, &document, &errors)) {
        // An accepted list exports and imports to the same list.
        const QString csv = DocumentText::ToCsv(document);
        QStringList again;
        RadioData other;
        if (!DocumentText::FromCsv(csv, &other, &again) || DocumentText::ToCsv(other) != csv)
            std::abort();
    }
    return 0;
}
