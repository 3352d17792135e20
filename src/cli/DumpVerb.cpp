/*
 * Turns one data file into JSON on standard output, passing the saved date along with the data so
 * that encode can give the rebuilt file the same date.
 */
#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/exchange/DocumentText.h"
#include "core/image/RadioData.h"

int Verbs::dump(const QStringList &args, AppConfig *)
{
    Cli::Verb verb(
        QStringLiteral("Prints a data file as JSON, decoded as Open decodes it; "
                       "encode turns it back into the same data file."),
        args, {},
        {{QStringLiteral("FILE.dat"), QStringLiteral("data file; - for standard input")}});
    const QString path = verb.single();
    if (verb.done())
        return verb.status();
    RadioData data;
    QString savedAt;
    // A failed open returns before any JSON is printed.
    if (const int status = Cli::openData(path, &data, &savedAt); status != Cli::Success)
        return status;
    Cli::out(DocumentText::toJson(data, savedAt));
    return Cli::Success;
}
