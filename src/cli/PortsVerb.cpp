/*
 * Prints what portLines() returns for the configuration, then warns when ModemManager may send its
 * commands down a programming cable.
 */
#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/link/SerialPorts.h"
#include "core/settings/AppConfig.h"

int Verbs::ports(const QStringList &args, AppConfig *config)
{
    Cli::Verb verb(QStringLiteral("Lists the serial ports, one a line, with what the system knows "
                                  "of each; a port that cannot be opened now says why."),
                   args, {});
    if (verb.done())
        return verb.status();
    for (const QString &line : Cli::portLines(*config))
        Cli::out(line + u'\n');
    // The warning follows the list and leaves the exit status at success, so a script that reads
    // the ports is not stopped by it.
    if (SerialPorts::modemManagerMayProbeCables())
        Cli::warn(QStringLiteral(
            "ModemManager runs and the udev rule that keeps it off programming cables is not "
            "installed for the system; it may send modem commands to a radio. Install the rule "
            "(sudo install -m 644 70-veltrax-programming-cable.rules /etc/udev/rules.d/, from "
            "the installed lib/udev/rules.d) or stop it while programming (sudo systemctl stop "
            "ModemManager)"));
    return Cli::Success;
}
