#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/image/RadioData.h"

int Verbs::check(const QStringList &args, AppConfig *)
{
    Cli::Verb verb(
        QStringLiteral("Checks a data file's channels against the rules of the radio "
                       "services their frequencies belong to (PMR446, FRS and the 151 "
                       "MHz MURS channels are narrow only, NOAA Weather Radio is "
                       "receive only) and prints a warning for each channel that "
                       "breaks one. Ends with 0 when there is none, 1 when there are."),
        args, {},
        {{QStringLiteral("FILE.dat"), QStringLiteral("data file; - for standard input")}});
    const QString path = verb.single();
    if (verb.done())
        return verb.status();
    RadioData data;
    if (const int status = Cli::openData(path, &data); status != Cli::Success)
        return status;
    return Cli::warnServiceRules(path, data) == 0 ? Cli::Success : Cli::FileError;
}
