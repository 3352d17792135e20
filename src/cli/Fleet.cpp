/*
 * Programs radios from one plan, either once on each given port or continuously at a station.
 * prepare() checks the arguments, inventory, plan and log and fills a Run; run() takes it, hands
 * log and inventory to a CloneStation and waits in the application's event loop until the station
 * finishes. No radio is written in prepare(), so a refusal there leaves them as they were. run()
 * opens log and inventory anew, as prepare() keeps only their path and address, and turns the
 * radio counts and a caught signal into the exit status.
 */
#include "cli/Fleet.h"

#include "cli/SignalWatcher.h"
#include "cli/StationConsole.h"
#include "cli/Verb.h"
#include "core/fleet/StationLog.h"
#include "core/link/RadioLinks.h"
#include "core/link/SerialPorts.h"
#include "core/records/BackupStore.h"
#include "core/records/RecordStore.h"
#include "core/settings/AppConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <unistd.h>

namespace {

// How often a port that cannot be opened is said again.
constexpr int RepeatUnavailableMs = 30000;

} // namespace

// The list holds what both modes share; keep-copies is added only for the continuous mode, the one
// in which prepare() reads it.
QList<QCommandLineOption> Fleet::options(CloneStation::Mode mode)
{
    QList<QCommandLineOption> list{
        Cli::option("message-b",
                    "stamp each radio's message B: {n} is the radio's number in this run, "
                    "{n:3} the same with 3 digits (blanks, digits and letters, 32 at most)",
                    "TEMPLATE"),
        Cli::option("first",
                    "the first radio's number for --message-b; without it the inventory gives "
                    "the next free numbers of the template, never one given before",
                    "N"),
        Cli::option("keep-messages",
                    "read each radio first and write the plan with that radio's own messages "
                    "A and B"),
        Cli::option("allow-empty", "write a plan that holds no used channel"),
        Cli::regionOption(),
        Cli::recordsOption(),
        Cli::option("job", "the customer and order the radios are for, in the inventory", "TEXT"),
    };
    if (mode == CloneStation::Mode::Continuous) {
        list << Cli::option("keep-copies",
                            "read each radio first and keep what it held in the backup folder, "
                            "labelled with the port, its bench name and message B");
    }
    return list;
}

// Reads each --port as a port, or as a port and its bench name. One bad entry gives an empty list,
// not a shorter one, so that prepare() stops instead of running on the ports that are left.
QList<CloneStation::Port> Fleet::ports(const Cli::Verb &verb)
{
    QList<CloneStation::Port> ports;
    // Maps each device to the name it was first given under, so that two names of one device are
    // caught as a repeat.
    QHash<QString, QString> seen;
    for (const QString &given : verb.values("port")) {
        CloneStation::Port port;
        // Only the first = divides: "P1=left=2" gives the port P1 and the bench name "left=2".
        port.name = SerialPorts::resolved(given.section(u'=', 0, 0).trimmed());
        port.bench = given.contains(u'=') ? given.section(u'=', 1).trimmed() : QString();
        if (port.name.isEmpty()) {
            Cli::err(
                QStringLiteral("--port %1: give a port, and after = its bench name").arg(given));
            return {};
        }
        if (const QString why = SerialPorts::refusal(port.name); !why.isEmpty()) {
            Cli::err(QStringLiteral("--port %1: %2").arg(given, why));
            return {};
        }
        const QString device = SerialPorts::deviceOf(port.name);
        if (seen.contains(device)) {
            Cli::err(QStringLiteral("--port %1 is the port %2 already given; give each port once")
                         .arg(port.name, seen.value(device)));
            return {};
        }
        seen.insert(device, port.name);
        ports.append(port);
    }
    return ports;
}

// Fills the run step by step. After false it may be only partly filled and must not be passed to
// run().
bool Fleet::prepare(Cli::Verb &verb, AppConfig *config, CloneStation::Mode mode, Run *run)
{
    if (!verb.need("port") || !verb.need("input"))
        return false;
    CloneStation::Settings &settings = run->settings;
    settings.mode = mode;
    settings.ports = ports(verb);
    // ports() has already said what was wrong with the entry, so only the status is set here.
    if (settings.ports.isEmpty()) {
        verb.fail(Cli::Usage);
        return false;
    }
    settings.jobName = verb.value("job").trimmed();
    // Nothing is programmed unrecorded: an inventory that cannot be opened touches no radio.
    if (const std::unique_ptr<RecordStore> records = Cli::openRecords(verb, *config)) {
        // The store opened above is only a check and closes with this if; run() opens its own from
        // this address.
        run->recordsUrl = verb.isSet("records") ? verb.value("records") : config->recordsUrl();
    } else {
        Cli::err(QStringLiteral("no radio was touched"));
        verb.fail(Cli::FileError);
        return false;
    }
    RadioJob::Options &job = settings.job;
    job.verify = verb.isSet("verify");
    job.force = verb.isSet("force");
    // A bench writes hundreds of radios unattended: a band change needs --force.
    // Several radios written once are a person's run, warned radio by radio.
    job.otherBandAllowed = mode == CloneStation::Mode::Once;
    job.keepMessages = verb.isSet("keep-messages");
    settings.setWaitScale(config->sessionWaitScale());
    run->links = &config->links();
    if (verb.isSet("timeout") && !Cli::timeoutOption(verb, &job.timeoutSeconds))
        return false;
    run->json = mode == CloneStation::Mode::Continuous && verb.isSet("json");
    if (mode == CloneStation::Mode::Continuous) {
        if (verb.isSet("count")) {
            bool ok = false;
            settings.count = verb.value("count").toInt(&ok);
            // toInt() gives 0 for text that is not a number or is too large, and both tests refuse
            // it.
            if (!ok || settings.count < 1) {
                Cli::err(QStringLiteral("--count: give a whole number of radios, 1 or more"));
                verb.fail(Cli::Usage);
                return false;
            }
            // Kept apart from the count, so that run() can tell a station with a number to reach
            // from one that works until it is stopped.
            run->countGiven = true;
        }
        settings.keepCopies = verb.isSet("keep-copies");
        settings.backupFolder = config->backupFolder();
        if (settings.keepCopies)
            Cli::note(QStringLiteral("a copy of what each radio held goes to %1 (%2 copies there "
                                     "now), labelled with its port; labelled copies are never "
                                     "removed")
                          .arg(QDir::toNativeSeparators(settings.backupFolder))
                          .arg(BackupStore(settings.backupFolder).count()));
    }
    if (verb.isSet("first")) {
        bool ok = false;
        settings.firstNumber = verb.value("first").toInt(&ok);
        // 0 is a valid first number and also what toInt() gives on failure, so only ok tells the
        // two apart.
        if (!ok || settings.firstNumber < 0) {
            Cli::err(QStringLiteral("--first: give a whole number, 0 or more"));
            verb.fail(Cli::Usage);
            return false;
        }
    }
    if (verb.isSet("message-b")) {
        // Giving --first, or an inventory address of "off", keeps the numbers from being taken
        // from the inventory.
        settings.stamp = MessageStamp(verb.value("message-b"));
        // Without --first the next free numbers of the inventory, shared by every bench.
        settings.numbersFromRecords =
            !verb.isSet("first") && run->recordsUrl != QLatin1String("off");
        const qint64 first = settings.firstNumber;
        // The template is checked against the numbers known beforehand. Three ports written once
        // from number 5 give 5 to 7, and a count of 10 from 1 gives 1 to 10. A station without a
        // count has no known last number and passes -1.
        const qint64 last = mode == CloneStation::Mode::Once ? first + settings.ports.size() - 1
                            : settings.count > 0             ? first + settings.count - 1
                                                             : -1;
        QString why;
        // An empty template never reaches check(), so why stays empty and the fallback text below
        // is used.
        if (settings.stamp.isEmpty() || !settings.stamp.check(settings.firstNumber, last, &why)) {
            Cli::err(QStringLiteral("--message-b: %1")
                         .arg(why.isEmpty() ? QStringLiteral("give a template") : why));
            Cli::err(QStringLiteral("no radio was touched"));
            verb.fail(Cli::Usage);
            return false;
        }
    }

    const QString input = verb.value("input");
    // The plan is decoded once and kept in the settings for every radio, as standard input could
    // not be read a second time.
    if (const int status = Cli::openData(input, &settings.plan, nullptr, false);
        status != Cli::Success) {
        verb.fail(status);
        return false;
    }
    // A plan from standard input has no path, so the log is opened with an empty one.
    settings.planPath = Cli::isStandardStream(input) ? QString() : input;
    // What the radio would not accept is never sent to it.
    const QStringList problems = Cli::problems(settings.plan);
    // All problems are listed before the refusal, so that they can be put right together.
    if (!problems.isEmpty()) {
        for (const QString &problem : problems)
            Cli::err(QStringLiteral("%1: the radio would not accept %2").arg(input, problem));
        Cli::err(QStringLiteral("no radio was touched"));
        verb.fail(Cli::FileError);
        return false;
    }
    Cli::warnServiceRules(input, settings.plan);
    Cli::noticeCertifiedOnly(settings.plan);
    // Such a plan can be decoded and sent like any other, so it takes an explicit option to show
    // it is meant.
    if (settings.plan.usedChannels() == 0 && !verb.isSet("allow-empty")) {
        Cli::err(QStringLiteral("%1 holds no used channel: every radio would be left without "
                                "channels; give --allow-empty to write it all the same")
                     .arg(input));
        Cli::err(QStringLiteral("no radio was touched"));
        verb.fail(Cli::FileError);
        return false;
    }
    if (mode == CloneStation::Mode::Continuous && verb.isSet("log")) {
        run->logPath = verb.value("log");
        QString why;
        // This object only proves that the log can be opened; it is gone at the end of the block,
        // and run() opens the file again for the station. For a standard stream open() is not
        // called, so why stays empty and the text asks for a file.
        StationLogFile log(run->logPath);
        if (Cli::isStandardStream(run->logPath) || !log.open(settings.planPath, &why)) {
            Cli::err(QStringLiteral("log %1: %2")
                         .arg(run->logPath, why.isEmpty() ? QStringLiteral("give a file") : why));
            Cli::err(QStringLiteral("no radio was touched"));
            verb.fail(Cli::FileError);
            return false;
        }
    }
    return true;
}

// Needs a Run that prepare() has filled. Log and inventory are opened before the station starts,
// so that a failure of either touches no radio.
int Fleet::run(const Run &run)
{
    const bool continuous = run.settings.mode == CloneStation::Mode::Continuous;
    CloneStation station(run.settings, *run.links);
    if (!run.logPath.isEmpty()) {
        auto log = std::make_unique<StationLogFile>(run.logPath);
        QString why;
        if (!log->open(run.settings.planPath, &why)) {
            Cli::err(QStringLiteral("log %1: %2").arg(run.logPath, why));
            Cli::err(QStringLiteral("no radio was touched"));
            return Cli::FileError;
        }
        // The station owns the log from here on; without a log path none is set, which is why
        // log() is tested for null after the run.
        station.setLog(std::move(log));
    }
    auto records = std::make_unique<RecordStore>(run.recordsUrl);
    if (QString why; !records->open(&why)) {
        Cli::err(QStringLiteral("records: %1").arg(why));
        Cli::err(QStringLiteral("no radio was touched"));
        return Cli::FileError;
    }
    station.setRecords(std::move(records));
    StationConsole::Options options;
    options.terminal = continuous && Cli::drawsOnTerminal();
    options.json = run.json;
    options.continuous = continuous;

    // Declared outside the block because the exit status needs it after the watcher is gone; 0
    // means that no signal came.
    int interrupted = 0;
    {
        StationConsole console(station, options);
        // Queued, so that quit() runs from the event loop once the code that emitted finished()
        // has returned.
        QObject::connect(&station, &CloneStation::finished, qApp, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        // The handler only notes the signal and asks for a stop. The loop goes on until the
        // station reports that it has finished, so work in hand is ended by the station and not
        // cut off here.
        const SignalWatcher watcher([&](int number) {
            interrupted = number;
            station.stop();
        });
        // This return comes before station.start(), so no radio has been written yet.
        if (!watcher.isWatching()) {
            Cli::err(QStringLiteral("cannot watch for signals"));
            return Cli::FileError;
        }
        // The timer runs on the links' clock, and its handler starts it again after each round.
        ClockTimer repeat(run.links->clock());
        QObject::connect(&repeat, &ClockTimer::timeout, [&] {
            console.repeatUnavailable();
            repeat.start(RepeatUnavailableMs);
        });
        repeat.start(RepeatUnavailableMs);

        station.start();
        // A station that already ended inside start() needs no event loop.
        if (station.isRunning())
            QCoreApplication::exec();
        console.close();
    }

    const int done = station.radiosDone();
    const int failed = station.radiosFailed();
    // Four done and one failed read "4 of 5 radios completed", a single good one "1 of 1 radio
    // completed". Quiet mode drops the line only when no radio failed.
    if (!Cli::isQuiet() || failed > 0)
        Cli::err(QStringLiteral("%1 of %2 completed")
                     .arg(done)
                     .arg(done + failed == 1 ? QStringLiteral("1 radio")
                                             : QStringLiteral("%1 radios").arg(done + failed)));
    // Rows the log never took are not lost: they are said here, whole.
    if (StationLogFile *log = station.log(); log && !log->keptRows().isEmpty()) {
        QString why;
        // One last try to write the rows. If it fails they go to standard error, and the file
        // error takes precedence over an interruption or failed radios as the exit status.
        if (!log->flush(&why)) {
            Cli::err(QStringLiteral("log %1: %2; these rows could not be written to it:")
                         .arg(log->path(), why));
            for (const QString &row : log->keptRows())
                Cli::writeStandardError(row.toUtf8() + '\n', false);
            return Cli::FileError;
        }
    }
    // An end asked for before its time: a write to several ports, or a station
    // that had a count to reach, says it was interrupted.
    const bool cutShort = !continuous || (run.countGiven && done + failed < run.settings.count);
    // With a count of 10, 7 done and 1 failed, a signal gives an interrupted status, since 8 is
    // below 10. A continuous station without a count has no goal to miss, so a signal is its
    // ordinary end and the status comes from its radios.
    if (interrupted && cutShort)
        return interrupted == SIGTERM ? Cli::Terminated : Cli::Interrupted;
    return failed > 0 ? Cli::SomeRadiosFailed : Cli::Success;
}
