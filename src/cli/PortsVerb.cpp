#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/AppConfig.h"

int Verbs::ports(const QStringList &args, AppConfig *config)
{
    Cli::Verb verb(QStringLiteral("Lists the serial ports that can be opened now, one a line."),
                   args, {});
    if (verb.done())
        return verb.status();
    for (const QString &port : config->availablePorts())
        Cli::out(port + u'\n');
    return Cli::Success;
}
