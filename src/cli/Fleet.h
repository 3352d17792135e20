#pragma once

#include "core/fleet/CloneStation.h"

#include <QCommandLineOption>
#include <QString>
#include <QStringList>

class AppConfig;
class RadioLinks;
namespace Cli {
class Verb;
}

// Programming many radios from the command line: write with several ports,
// and station. One line per radio on standard error (a live line per port on
// a terminal); SIGINT and SIGTERM end every session with the end byte.
namespace Fleet {

// The options write with several ports and station share.
QList<QCommandLineOption> options(CloneStation::Mode mode);

struct Run
{
    CloneStation::Settings settings;
    RadioLinks *links = nullptr; // the cables and the clock the radios are reached on
    QString logPath;             // empty for no log
    QString recordsUrl;          // the inventory, opened and checked before any radio
    bool countGiven = false;
    bool json = false;
};

// The ports of --port ("PORT" or "PORT=BENCH NAME"), checked: none given
// twice (also through links). Empty, with the reason said, when they cannot be used.
QList<CloneStation::Port> ports(const Cli::Verb &verb);

// Reads what write and station share: the ports, --input (the plan, checked
// as Write To Radio checks it, and refused when it holds no used channel
// unless --allow-empty), --verify, --force, --timeout, --quiet, the stamp
// (--message-b, --first) and --keep-messages and, for the station, --count,
// --log, --keep-copies and --json. False when the verb cannot go on; the
// verb's status then says why, and no radio was touched.
bool prepare(Cli::Verb &verb, AppConfig *config, CloneStation::Mode mode, Run *run);

// Runs the station to its end. Returns 0 when every radio taken completed
// (or held the plan already), 7 when any did not, 1 when rows of the log
// could not be written, and 130 or 143 when a write with several ports, or a
// station given --count, was interrupted before its end.
int run(const Run &run);

} // namespace Fleet
