#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/AppConfig.h"

int Verbs::ports(const QStringList &args, AppConfig *config)
{
    Cli::Verb verb(QStringLiteral("Lists the serial ports, one a line, with what the system knows "
                                  "of each; a port that cannot be opened now says why."),
                   args, {});
    if (verb.done())
        return verb.status();
    for (const SerialPorts::Port &port : config->ports()) {
        QString line = port.label();
        if (port.failure == PortFailure::Permission)
            line += QStringLiteral(" (cannot be opened now: no permission; add yourself to the "
                                   "group dialout, then log out and in again)");
        else if (!port.isAvailable())
            line += QStringLiteral(" (cannot be opened now: in use by another program)");
        Cli::out(line + u'\n');
    }
    return Cli::Success;
}
