#pragma once

#include "core/fleet/CloneStation.h"

#include <QString>
#include <QStringList>

class AppConfig;
namespace Cli {
class Verb;
}

// Programming many radios from the command line: write with several ports,
// and station. One line per radio on standard error; SIGINT and SIGTERM end
// every session with the end byte.
namespace Fleet {

// The ports of --port, checked: none given twice (also through links).
// Empty, with the reason said, when they cannot be used.
QStringList ports(const Cli::Verb &verb);

struct Run
{
    CloneStation::Settings settings;
    QString planName;
    QString logPath; // empty for no log
    bool quiet = false;
};

// Reads what write and station share: the ports, --input (the plan, checked
// as Write To Radio checks it), --verify, --force, --timeout, --quiet and, for
// the station, --count and --log. False when the verb cannot go on; the
// verb's status then says why.
bool prepare(Cli::Verb &verb, AppConfig *config, CloneStation::Mode mode, Run *run);

// Runs the station to its end. Returns 0 when every radio taken completed,
// 7 when any failed, 1 when the log could not be written, 130 or 143 when a
// write with several ports was interrupted.
int run(const Run &run);

} // namespace Fleet
