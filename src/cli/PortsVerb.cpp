#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/files/AppConfig.h"

int Verbs::ports(const QStringList &args, AppConfig *config)
{
    Cli::Verb verb(QStringLiteral("Lists the serial ports, one a line, with what the system knows "
                                  "of each; a port that cannot be opened now says why."),
                   args, {});
    if (verb.done())
        return verb.status();
    for (const QString &line : Cli::portLines(*config))
        Cli::out(line + u'\n');
    return Cli::Success;
}
