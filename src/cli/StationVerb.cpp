#include "cli/Fleet.h"
#include "cli/Verb.h"
#include "cli/Verbs.h"

int Verbs::station(const QStringList &args, AppConfig *config)
{
    Cli::Verb verb(
        QStringLiteral(
            "Waits for radios on every port given and writes the data file into each radio "
            "that arrives; a radio is there when it answers (asked once a second). After a "
            "radio was written the port waits until it has gone before it takes the next, so "
            "that a radio left on the cable is never written twice. Runs until --count radios "
            "were taken, or until SIGINT or SIGTERM. Exit status 0 when every radio taken "
            "completed, 7 when any failed."),
        args,
        {Cli::option("port", "serial port to wait on; give --port once for each cable", "PORT"),
         Cli::option("input", "data file to write; - for standard input", "FILE.dat"),
         Cli::option("verify", "read each radio back and compare every block written"),
         Cli::option("force", "write into radios of another model of the same size"),
         Cli::option("count", "end after this many radios in all (completed or failed)", "N"),
         Cli::option("log",
                     "append one CSV row per radio: Time, Port, Model, Result, Verified, "
                     "Seconds, Plan (its name and checksum)",
                     "FILE.csv"),
         Cli::option("timeout", "seconds without progress before a radio is given up (default 10)",
                     "SECONDS"),
         Cli::option("quiet", "only failures on standard error")});
    if (verb.done())
        return verb.status();
    Fleet::Run run;
    if (!Fleet::prepare(verb, config, CloneStation::Mode::Continuous, &run))
        return verb.status();
    return Fleet::run(run);
}
