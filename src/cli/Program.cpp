/*
 * Turns the command line into one call of a verb function and returns its exit status. run() first
 * resets the output state that the Cli functions share, then looks for the second argument in
 * VerbTable, and only then tries the version and help words. The function found gets the arguments
 * and the configuration, and its status passes through finish(). A missing or unknown verb runs
 * nothing and ends with the usage status.
 */
#include "cli/Program.h"

#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/settings/AppConfig.h"

#include <QDir>

#include <cstdio>

namespace {

// Kept by hand apart from VerbTable: a verb added there must be added here too, or it runs without
// being listed. The text goes through fromLatin1() for help and raw through fputs() when no verb
// is given, so plain ASCII comes out the same both ways.
const char *const UsageText =
    "Usage: veltrax-cli VERB [options]\n"
    "\n"
    "Verbs:\n"
    "  ports                                  the serial ports that can be opened now\n"
    "  read [--port PORT] --output FILE.dat [--timeout S] [--language NAME] [--quiet]\n"
    "                                         read a radio into a data file\n"
    "  write [--port PORT ...] --input FILE.dat [--backup FILE.dat] [--force] [--verify]\n"
    "        [--timeout S] [--language NAME] [--quiet] [--allow-empty]\n"
    "        [--message-b TEMPLATE [--first N]] [--keep-messages]\n"
    "                                         write a data file into a radio\n"
    "  dump FILE.dat                          the document as JSON\n"
    "  encode FILE.json --output FILE.dat     the data file back from dump's JSON\n"
    "  export-csv FILE.dat [--output FILE.csv] [--layout grid|exchange]\n"
    "  import-csv FILE.csv --output FILE.dat [--lenient] [--base FILE.dat] [--model 5520|5510]\n"
    "        [--band LABEL] [--renumber [--from N]] [--take-fitting] [--verbose]\n"
    "  report FILE.dat --output FILE.pdf [--language NAME] [--paper letter|a4]\n"
    "  simulate --model 5520|5510 [--image FILE.dat]\n"
    "  diff A.dat B.dat [--json]                what differs between two data files\n"
    "  station --port PORT[=BENCH] [--port ...] --input FILE.dat [--verify] [--force]\n"
    "        [--count N] [--log FILE.csv] [--json] [--message-b TEMPLATE [--first N]]\n"
    "        [--keep-messages] [--keep-copies] [--allow-empty]\n"
    "                                         program radio after radio as they arrive\n"
    "  job-report LOG.csv --output FILE.pdf [--plan FILE.dat] [--language NAME]\n"
    "        [--paper letter|a4]              a station log as the customer's record\n"
    "  plans                                  the channel plans that come with the program\n"
    "  new --plan NAME --output FILE.dat      a data file from a channel plan\n"
    "  check FILE.dat                         channels that break their service's rules\n"
    "  radios [--job TEXT] [--plan FILE.dat | --not-plan FILE.dat] [--json]\n"
    "                                         the inventory: every radio by its number\n"
    "  radios show NUMBER [--json]            one radio's history, newest first\n"
    "  radios restore NUMBER --port PORT [--at TIME] [--verify]\n"
    "                                         write back what the radio held then\n"
    "  radios import LOG.csv... [--backups] [--job TEXT]  fill the inventory from\n"
    "        station logs and the copies kept in the backup folder\n"
    "\n"
    "A file given as - is standard input or standard output. Without --port, read and\n"
    "write use the port the windows saved in SysInfo.Ini.\n"
    "\n"
    "Exit status: 0 success, 1 file or data error, 2 wrong usage, 3 port cannot be opened,\n"
    "4 no or broken answer from the radio, 5 model refused or unknown, 6 verify found "
    "differences,\n"
    "7 some of several radios failed (write with several ports, station),\n"
    "130 interrupted (SIGINT), 143 terminated (SIGTERM); station without --count ends\n"
    "by a signal as it ends by itself (0 or 7).\n"
    "'veltrax-cli VERB --help' describes a verb; 'veltrax-cli --version' the program.\n";

using VerbFunction = int (*)(const QStringList &, AppConfig *);

// Names are matched whole and with case, so 'Read' is unknown. The order here is also the order in
// which the unknown-verb message lists them.
const std::pair<const char *, VerbFunction> VerbTable[] = {
    {"ports", Verbs::ports},          {"read", Verbs::read},
    {"write", Verbs::write},          {"dump", Verbs::dump},
    {"encode", Verbs::encode},        {"export-csv", Verbs::exportCsv},
    {"import-csv", Verbs::importCsv}, {"report", Verbs::report},
    {"simulate", Verbs::simulate},    {"diff", Verbs::diff},
    {"station", Verbs::station},      {"job-report", Verbs::jobReport},
    {"plans", Verbs::plans},          {"new", Verbs::newDocument},
    {"check", Verbs::check},          {"radios", Verbs::radios},
};

} // namespace

int Cli::run(const QStringList &arguments, AppConfig *config)
{
    // Every run starts from the same state: a verb sets what its options ask for.
    setQuiet(false);
    setPlain(false);
    setOutputQueue(nullptr);
    // Without this, a failure noted in one run would still stand in the next run of the same
    // process.
    clearOutputFailure();
    // The region is set from the settings before a verb parses its options, so a verb that takes a
    // region option starts from the configured one.
    setRegion(config->region());
    // Comes after the resets, so the warning is given in the fresh state. It does not change the
    // exit status, and the verb still runs.
    if (!config->settingsWereRead())
        warn(QStringLiteral("%1 was not read (larger than 1 MB, or not a regular file); the "
                            "defaults apply")
                 .arg(QDir::toNativeSeparators(config->settingsPath())));

    // value(1) gives an empty string when there is no second argument, which the isEmpty() test
    // below catches. For 'veltrax-cli plans --help' the verb is 'plans' and args becomes {plans,
    // --help}.
    const QString verb = arguments.value(1);
    // The verb's arguments start with its name, as its usage line says it.
    const QStringList args = arguments.mid(1);
    for (const auto &[name, runVerb] : VerbTable) {
        if (verb == QLatin1String(name))
            return finish(runVerb(args, config));
    }
    // Reached only when no table entry matched, so a verb of the same name in the table would win
    // over these words.
    if (verb == QLatin1String("--version") || verb == QLatin1String("-v")) {
        // VELTRAX_VERSION has to be a string literal, since it is joined with its neighbours at
        // compile time.
        out(QStringLiteral("veltrax-cli " VELTRAX_VERSION "\n"));
        return finish(Success);
    }
    if (verb == QLatin1String("--help") || verb == QLatin1String("-h") ||
        verb == QLatin1String("help")) {
        out(QString::fromLatin1(UsageText));
        return finish(Success);
    }
    // The usage text goes to stderr here, not through out() as for --help, so a pipe that reads
    // standard output does not take it for data.
    if (verb.isEmpty()) {
        std::fputs(UsageText, stderr);
        return Usage;
    }
    QStringList verbs;
    for (const auto &[name, runVerb] : VerbTable)
        verbs << QString::fromLatin1(name);
    err(QStringLiteral("unknown verb '%1'; the verbs are %2 (see 'veltrax-cli --help')")
            .arg(verb, verbs.join(QStringLiteral(", "))));
    return Usage;
}
