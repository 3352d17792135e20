#include "cli/Fleet.h"

#include "cli/SignalWatcher.h"
#include "cli/Verb.h"
#include "core/files/AppConfig.h"
#include "core/fleet/StationLog.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <csignal>

namespace {

// The file a port name stands for: "ttyUSB0" is /dev/ttyUSB0, and a link
// (/dev/serial/by-id/...) the device it points to.
QString deviceOf(const QString &port)
{
    const QString path = port.startsWith(u'/') ? port : QStringLiteral("/dev/") + port;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

QString line(const StationLog::Record &record)
{
    const QString model = record.modelCode.isEmpty() ? QStringLiteral("radio")
                                                     : QStringLiteral("model ") + record.modelCode;
    if (record.result == RadioJob::Result::Completed)
        return QStringLiteral("%1: %2 completed%3 in %4 s")
            .arg(record.port, model, record.verified ? QStringLiteral(" and verified") : QString())
            .arg(record.seconds, 0, 'f', 1);
    return QStringLiteral("%1: %2 failed (%3): %4")
        .arg(record.port, model, RadioJob::resultKey(record.result), record.reason);
}

} // namespace

QStringList Fleet::ports(const Cli::Verb &verb)
{
    const QStringList ports = verb.values("port");
    QHash<QString, QString> seen;
    for (const QString &port : ports) {
        const QString device = deviceOf(port);
        if (seen.contains(device)) {
            Cli::err(QStringLiteral("--port %1 is the port %2 already given; give each port once")
                         .arg(port, seen.value(device)));
            return {};
        }
        seen.insert(device, port);
    }
    return ports;
}

bool Fleet::prepare(Cli::Verb &verb, AppConfig *config, CloneStation::Mode mode, Run *run)
{
    if (!verb.need("port") || !verb.need("input"))
        return false;
    run->settings.mode = mode;
    run->settings.ports = ports(verb);
    if (run->settings.ports.isEmpty()) {
        verb.fail(Cli::Usage);
        return false;
    }
    RadioJob::Options &job = run->settings.job;
    job.verify = verb.isSet("verify");
    job.force = verb.isSet("force");
    run->settings.setPace(config->sessionWaitScale());
    if (verb.isSet("timeout") && !Cli::timeoutOption(verb, &job.timeoutSeconds))
        return false;
    run->quiet = verb.isSet("quiet");
    if (mode == CloneStation::Mode::Continuous) {
        if (verb.isSet("count")) {
            bool ok = false;
            run->settings.count = verb.value("count").toInt(&ok);
            if (!ok || run->settings.count < 1) {
                Cli::err(QStringLiteral("--count: give a whole number of radios, 1 or more"));
                verb.fail(Cli::Usage);
                return false;
            }
        }
        if (verb.isSet("log")) {
            run->logPath = verb.value("log");
            QString why;
            if (Cli::isStandardStream(run->logPath) || !StationLog::canAppend(run->logPath, &why)) {
                Cli::err(
                    QStringLiteral("log %1: %2")
                        .arg(run->logPath, why.isEmpty() ? QStringLiteral("give a file") : why));
                Cli::err(QStringLiteral("no radio was touched"));
                verb.fail(Cli::FileError);
                return false;
            }
        }
    }
    const QString input = verb.value("input");
    if (const int status = Cli::openData(input, &run->settings.plan, nullptr, false);
        status != Cli::Success) {
        verb.fail(status);
        return false;
    }
    run->planName = Cli::isStandardStream(input) ? QStringLiteral("standard input") : input;
    // What the radio would not accept is never sent to it.
    const QStringList problems = Cli::problems(run->settings.plan);
    if (!problems.isEmpty()) {
        for (const QString &problem : problems)
            Cli::err(QStringLiteral("%1: the radio would not accept %2").arg(input, problem));
        Cli::err(QStringLiteral("no radio was touched"));
        verb.fail(Cli::FileError);
        return false;
    }
    return true;
}

int Fleet::run(const Run &run)
{
    CloneStation station(run.settings);
    const QString plan = StationLog::planLabel(run.planName, run.settings.plan);
    bool logFailed = false;
    int interrupted = 0;

    // A radio found is said once, when its write starts.
    QHash<QString, CloneStation::PortState> states;
    QObject::connect(
        &station, &CloneStation::portStateChanged,
        [&](const QString &port, CloneStation::PortState state, int, const QString &detail) {
            const bool starts =
                state == CloneStation::PortState::Writing && states.value(port) != state;
            states.insert(port, state);
            if (starts && run.settings.mode == CloneStation::Mode::Continuous)
                Cli::note(QStringLiteral("%1: radio found%2, writing")
                              .arg(port, detail.isEmpty()
                                             ? QString()
                                             : QStringLiteral(" (model ") + detail + u')'));
        });
    QObject::connect(&station, &CloneStation::radioFinished, [&](const StationLog::Record &record) {
        const QString text = line(record);
        if (record.result == RadioJob::Result::Completed)
            Cli::note(text);
        else
            Cli::err(text);
        if (run.logPath.isEmpty())
            return;
        QString why;
        if (!StationLog::append(run.logPath, {record}, plan, &why)) {
            Cli::err(QStringLiteral("log %1: %2").arg(run.logPath, why));
            logFailed = true;
        }
    });
    QObject::connect(&station, &CloneStation::finished, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);

    const SignalWatcher watcher([&](int number) {
        interrupted = number;
        station.stop();
    });
    if (!watcher.isWatching()) {
        Cli::err(QStringLiteral("cannot watch for signals"));
        return Cli::FileError;
    }

    station.start();
    QCoreApplication::exec();

    const int done = station.radiosDone();
    const int failed = station.radiosFailed();
    if (!run.quiet || failed > 0)
        Cli::note(QStringLiteral("%1 of %2 completed")
                      .arg(done)
                      .arg(done + failed == 1 ? QStringLiteral("1 radio")
                                              : QStringLiteral("%1 radios").arg(done + failed)));
    if (logFailed)
        return Cli::FileError;
    // A write to several ports that was interrupted says so, as a write to one does.
    if (interrupted && run.settings.mode == CloneStation::Mode::Once)
        return interrupted == SIGTERM ? Cli::Terminated : Cli::Interrupted;
    return failed > 0 ? Cli::SomeRadiosFailed : Cli::Success;
}
