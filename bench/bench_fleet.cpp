// The bench at the radio's real pace (9600 baud, the session's real waits),
// each simulated radio on its own pseudo-terminal, through the station that
// veltrax-cli write/station and the Clone Station window use:
// - how much longer 1, 2, 4, 8 and 16 radios take than one (goal: 16 radios
//   within 1.02 times one radio);
// - how often a port is asked for a radio, start to start, when it is empty
//   and while a written radio stays on it (goal: at least once a second);
// - what a station costs while it waits: the CPU time of its thread with 16
//   ports and no radio, per port (goal: all 16 under 0.2 % of one core).
#include "core/fleet/CloneStation.h"
#include "core/link/RadioLinks.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"
#include "sim/SimulatedRadio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

RadioData plan()
{
    const RadioModel *model = ModelCatalogue::findByCode(QStringLiteral("5520"));
    RadioData data(*model, model->defaultBand());
    for (int n = 1; n <= data.channelCount(); ++n)
        data.setChannel(n, Channel::withDefaults(Frequency::fromMHz(462.5 + 0.0125 * n)));
    return data;
}

std::unique_ptr<SimulatedRadio> radioOnALine(bool silent)
{
    auto radio = std::make_unique<SimulatedRadio>();
    SimulatedRadio::Behaviour b;
    b.wirePace = true;
    b.silent = silent;
    radio->setBehaviour(b);
    if (!radio->start())
        return nullptr;
    return radio;
}

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// CPU time of the calling thread, in milliseconds.
double threadCpuMs()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// Seconds for the station to write `count` radios; -1 when any failed.
double writeRadios(int count)
{
    std::vector<std::unique_ptr<SimulatedRadio>> radios;
    CloneStation::Settings settings;
    settings.plan = plan();
    settings.mode = CloneStation::Mode::Once;
    for (int i = 0; i < count; ++i) {
        radios.push_back(radioOnALine(false));
        if (!radios.back())
            return -1.0;
        settings.ports.append({radios.back()->devicePath(), QString()});
    }
    CloneStation station(settings, RadioLinks::serial());
    QEventLoop loop;
    QObject::connect(&station, &CloneStation::finished, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    station.start();
    loop.exec();
    const double seconds = double(clock.elapsed()) / 1000.0;
    return station.radiosDone() == count ? seconds : -1.0;
}

// Seconds between two asks of a port, start to start, over `ms` of a station's run.
double probeInterval(bool radioStays, int ms)
{
    auto radio = radioOnALine(!radioStays);
    CloneStation::Settings settings;
    settings.plan = plan();
    settings.mode = CloneStation::Mode::Continuous;
    settings.ports.append({radio->devicePath(), QString()});
    CloneStation station(settings, RadioLinks::serial());
    station.start();
    if (radioStays) {
        // Written first; then asked again and again while it stays on the cable.
        QEventLoop loop;
        QObject::connect(&station, &CloneStation::radioFinished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const int before = radio->handshakes();
    runFor(ms);
    const int asks = radio->handshakes() - before;
    station.stop();
    return asks > 0 ? double(ms) / 1000.0 / asks : -1.0;
}

// The station's share of one core, in percent, while 16 ports wait for radios.
double idleCost(int ports, int ms)
{
    std::vector<std::unique_ptr<SimulatedRadio>> lines;
    CloneStation::Settings settings;
    settings.plan = plan();
    settings.mode = CloneStation::Mode::Continuous;
    for (int i = 0; i < ports; ++i) {
        lines.push_back(radioOnALine(true));
        settings.ports.append({lines.back()->devicePath(), QString()});
    }
    CloneStation station(settings, RadioLinks::serial());
    station.start();
    runFor(2000);
    const double cpuBefore = threadCpuMs();
    QElapsedTimer clock;
    clock.start();
    runFor(ms);
    const double share = 100.0 * (threadCpuMs() - cpuBefore) / double(clock.elapsed());
    station.stop();
    return share;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // "idle" measures only what a waiting station costs.
    if (QCoreApplication::arguments().contains(QStringLiteral("idle"))) {
        const double idle = idleCost(16, 30000);
        std::printf("idle station with 16 ports: %.3f %% of one core\n", idle);
        return 0;
    }
    const double one = writeRadios(1);
    if (one <= 0.0) {
        std::fprintf(stderr, "bench_fleet: one radio did not complete\n");
        return 1;
    }
    std::printf("radios  seconds  ratio to one radio\n");
    std::printf("%6d  %7.2f  %5.3f\n", 1, one, 1.0);
    int status = 0;
    for (int count : {2, 4, 8, 16}) {
        const double seconds = writeRadios(count);
        if (seconds <= 0.0) {
            std::fprintf(stderr, "bench_fleet: not every one of %d radios completed\n", count);
            status = 1;
            continue;
        }
        std::printf("%6d  %7.2f  %5.3f%s\n", count, seconds, seconds / one,
                    count == 16
                        ? (seconds / one <= 1.02 ? "  (goal 1.02: met)" : "  (goal 1.02: missed)")
                        : "");
    }
    const double empty = probeInterval(false, 20000);
    const double staying = probeInterval(true, 20000);
    std::printf("\nasked every %.3f s on an empty port, every %.3f s while a written radio "
                "stays (goal: 1 s at most)\n",
                empty, staying);
    const double idle = idleCost(16, 30000);
    std::printf("idle station with 16 ports: %.3f %% of one core, %.4f %% per port "
                "(goal: 0.2 %% in all)\n",
                idle, idle / 16.0);
    return status;
}
