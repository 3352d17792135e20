#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/exchange/DocumentText.h"
#include "core/image/DataFile.h"
#include "core/image/RadioData.h"

int Verbs::encode(const QStringList &args, AppConfig *)
{
    Cli::Verb verb(QStringLiteral("Builds a data file from the JSON that dump writes: the model, "
                                  "band, channels, settings and messages, as they are."),
                   args,
                   {Cli::option("output", "data file to write; - for standard output", "FILE.dat"),
                    Cli::regionOption()},
                   {{QStringLiteral("FILE.json"),
                     QStringLiteral("JSON as dump writes it; - for standard input")}});
    const QString path = verb.single();
    if (!verb.need("output"))
        return verb.status();
    if (Cli::outputIsAnInput(verb.value("output"), {path}))
        return Cli::Usage;
    QByteArray json;
    // Sixteen channels, settings and messages are a few kilobytes of JSON.
    if (const int status = Cli::readInput(path, 1024 * 1024, &json); status != Cli::Success)
        return status;
    RadioData data;
    QString savedAt, why;
    if (!DocumentText::fromJson(json, &data, &savedAt, &why)) {
        Cli::err(QStringLiteral("%1: %2").arg(path, why));
        Cli::err(QStringLiteral("nothing was written"));
        return Cli::FileError;
    }
    // The JSON says what a file held; values the radio would not accept are told, as Open does.
    for (const QString &line : Cli::problems(data))
        Cli::warn(QStringLiteral("%1: the radio would not accept %2").arg(path, line));
    Cli::warnServiceRules(path, data);
    // Dated as dump found it, so that the same file comes back byte for byte.
    return Cli::saveData(verb.value("output"), data,
                         QDateTime::fromString(savedAt, QStringLiteral("yyyy-MM-dd HH:mm")));
}
