// Writes one plan into 1, 2, 4 and 8 simulated radios at the radio's real
// pace (9600 baud, the session's real waits), each on its own pseudo-terminal,
// through the station that veltrax-cli write --port ... --port ... and the
// Clone Station window use, and prints how much longer several radios take
// than one. The goal: four radios within 1.05 times the time of one.
#include "core/fleet/CloneStation.h"
#include "core/link/RadioLinks.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"
#include "sim/SimulatedRadio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <cstdio>
#include <memory>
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

// Seconds for the station to write `count` radios; -1 when any failed.
double writeRadios(int count)
{
    std::vector<std::unique_ptr<SimulatedRadio>> radios;
    CloneStation::Settings settings;
    settings.plan = plan();
    settings.mode = CloneStation::Mode::Once;
    for (int i = 0; i < count; ++i) {
        auto radio = std::make_unique<SimulatedRadio>();
        SimulatedRadio::Behaviour paced;
        paced.wirePace = true;
        radio->setBehaviour(paced);
        if (!radio->start())
            return -1.0;
        settings.ports.append({radio->devicePath(), QString()});
        radios.push_back(std::move(radio));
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const double one = writeRadios(1);
    if (one <= 0.0) {
        std::fprintf(stderr, "bench_fleet: one radio did not complete\n");
        return 1;
    }
    std::printf("radios  seconds  ratio to one radio\n");
    std::printf("%6d  %7.2f  %5.3f\n", 1, one, 1.0);
    int status = 0;
    for (int count : {2, 4, 8}) {
        const double seconds = writeRadios(count);
        if (seconds <= 0.0) {
            std::fprintf(stderr, "bench_fleet: not every one of %d radios completed\n", count);
            status = 1;
            continue;
        }
        std::printf("%6d  %7.2f  %5.3f%s\n", count, seconds, seconds / one,
                    count == 4
                        ? (seconds / one <= 1.05 ? "  (goal 1.05: met)" : "  (goal 1.05: missed)")
                        : "");
    }
    return status;
}
