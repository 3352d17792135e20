/*
 * Declares the command line of the verb that writes one data file into each radio that arrives,
 * and leaves the work to Fleet. Fleet adds its own options for the Continuous mode, prepare()
 * turns the parsed command line into a Run, and run() carries it out and gives the exit status.
 * The same mode must go to both options() and prepare(), so that the options offered are those the
 * preparation expects.
 */
#include "cli/Fleet.h"
#include "cli/OutputQueue.h"
#include "cli/Verb.h"
#include "cli/Verbs.h"

int Verbs::station(const QStringList &args, AppConfig *config)
{
    // The behaviour and exit statuses promised in this help text are carried out by Fleet, so a
    // change there needs a change here.
    Cli::Verb verb(
        QStringLiteral(
            "Waits for radios on every port given and writes the data file into each radio "
            "that arrives; each port is asked for a radio at least once a second and is held "
            "open for the whole run, so that no other program drives it. A radio that holds "
            "the plan already is logged and left alone. After a radio was written the port "
            "waits until it has gone, or another radio is in its place, before it takes the "
            "next, so that a radio left on the cable is never written twice; every radio "
            "written is read back before it is logged. Runs until "
            "--count radios were taken, or until SIGINT or SIGTERM. Exit status 0 when every "
            "radio taken completed, 7 when any did not, 1 when log rows could not be written; "
            "with --count, 130 (SIGINT) or 143 (SIGTERM) when ended before the count."),
        args,
        QList<QCommandLineOption>{
            Cli::option("port",
                        "serial port to wait on, with its bench name after = (ttyUSB0=Slot 1); "
                        "give --port once for each cable",
                        "PORT"),
            Cli::option("input", "data file to write; - for standard input", "FILE.dat"),
            Cli::option("verify", "read each radio back and compare every block written "
                                  "(the station always does)"),
            Cli::option("force", "write into radios of another model of the same size, or "
                                 "built for another band than the plan's"),
            Cli::option("count", "end after this many radios in all", "N"),
            Cli::option("log",
                        "append one CSV row per radio: Time, Port, Model, Result, Reason, "
                        "Verified, Seconds, Plan, Plan checksum, Bench, Message B, Backup",
                        "FILE.csv"),
            Cli::option("json", "one JSON object per event on standard output"),
            Cli::option("timeout",
                        "seconds without progress before a radio is given up (default 10)",
                        "SECONDS"),
            Cli::option("quiet", "only failures on standard error")}
            << Fleet::options(CloneStation::Mode::Continuous));
    // Help or a faulty command line ends the verb before the output queue is made; the Verb's
    // constructor has already printed its text.
    if (verb.done())
        return verb.status();
    // Nothing said stops the radios: a held terminal or a full pipe waits.
    QueuedOutput output;
    // Declared after the queued output and therefore destroyed before it, so that output outlives
    // whatever the run still holds.
    Fleet::Run run;
    // On false the reason is in the verb's status, and run must not be used.
    if (!Fleet::prepare(verb, config, CloneStation::Mode::Continuous, &run))
        return verb.status();
    return Fleet::run(run);
}
