// Any byte string opened as a data file.
#include "FuzzSetup.h"

#include "core/exchange/ChannelCsv.h"
#include "core/exchange/DocumentText.h"
#include "core/image/DataFile.h"
#include "core/image/DocumentCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSetup::once();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const DataFile::Loaded loaded = DataFile::decode(bytes);
    if (loaded.status == DataFile::Loaded::Status::Loaded) {
        // What was opened must save again, be checked and print as JSON and CSV.
        QByteArray again;
        DataFile::encode(loaded.data, QDateTime::currentDateTime(), &again);
        for (const DocumentProblem &problem : DocumentCheck::check(loaded.data))
            DocumentCheck::describe(problem);
        DocumentText::toJson(loaded.data, loaded.savedAt);
        ChannelCsv::write(loaded.data, ChannelCsv::Layout::Grid);
        ChannelCsv::write(loaded.data, ChannelCsv::Layout::Exchange);
    }
    return 0;
}
