// A busy bench at the radio's real pace: 16 cables, each a simulated radio
// on its own pseudo-terminal, and a dealer who takes each radio off once it
// holds the plan and puts the next one on, at once or after a pause, while
// the line loses a byte now and then. Radios come blank, holding an old
// plan, or holding this plan but one channel. A radio whose row says it
// failed is seated again. Prints the radios put on, programmed and failed,
// and the two figures that must stay 0: radios missed (one that stayed on
// its cable for 20 s and was never taken) and radios written twice (written
// again while it stayed on its cable after it held the plan).
//
//   bench_swaps [SECONDS] [PORTS]     (default 60 s, 16 ports)
#include "core/fleet/CloneStation.h"
#include "core/image/DataFile.h"
#include "core/link/RadioLinks.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"
#include "sim/SimulatedRadio.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QMetaEnum>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

// A byte lost on the line in about this many.
constexpr int LoseOneIn = 4000;
// A radio on its cable this long without being taken was missed.
constexpr qint64 MissedAfterMs = 20000;

RadioData planOf(double first)
{
    const RadioModel *model = ModelCatalogue::findByCode(QStringLiteral("5520"));
    RadioData data(*model, model->defaultBand());
    for (int n = 1; n <= data.channelCount(); ++n)
        data.setChannel(n, Channel::withDefaults(Frequency::fromMHz(first + 0.0125 * n)));
    return data;
}

QByteArray imageOf(const RadioData &data)
{
    QByteArray file;
    DataFile::encode(data, QDateTime::currentDateTime(), &file);
    return radioImageFromDataFile(file);
}

// The blocks a write stores, but block 0, as the radio's image holds them.
bool holds(const QByteArray &image, const QByteArray &plan)
{
    return image.mid(0x10, 0x100) == plan.mid(0x10, 0x100) &&
           image.mid(0x2B0, 0x10) == plan.mid(0x2B0, 0x10) &&
           image.mid(0x380, 0x60) == plan.mid(0x380, 0x60);
}

struct Cable
{
    std::unique_ptr<SimulatedRadio> line;
    bool radioOn = false;
    qint64 since = 0;       // when the radio was put on, or lifted
    qint64 leaveAt = -1;    // when the dealer takes it off
    qint64 returnAt = -1;   // when the next radio goes on a lifted cable
    bool held = false;      // the radio held the plan
    int writesWhenHeld = 0; // its write requests then
    bool failed = false;    // its row said it failed: seated again
};

class Dealer : public QObject
{
public:
    Dealer(int ports, qint64 seconds)
        : m_plan(imageOf(planOf(462.5))), m_oldPlan(imageOf(planOf(467.5))), m_random(2026),
          m_seconds(seconds)
    {
        CloneStation::Settings settings;
        settings.plan = planOf(462.5);
        settings.mode = CloneStation::Mode::Continuous;
        for (int i = 0; i < ports; ++i) {
            Cable cable;
            cable.line = std::make_unique<SimulatedRadio>();
            cable.line->setBehaviour(behaviour(true));
            if (!cable.line->start())
                qFatal("cannot start a pseudo-terminal");
            settings.ports.append({cable.line->devicePath(), QString()});
            m_cables.push_back(std::move(cable));
        }
        m_station = std::make_unique<CloneStation>(settings, RadioLinks::serial());
        connect(m_station.get(), &CloneStation::radioFinished, this,
                [this](const StationLog::Record &record) { finished(record); });
        connect(m_station.get(), &CloneStation::finished, qApp, &QCoreApplication::quit);
        connect(m_station.get(), &CloneStation::portChanged, this,
                [this](const CloneStation::PortStatus &status) {
                    m_activity.insert(status.port,
                                      QString::fromLatin1(
                                          QMetaEnum::fromType<CloneStation::Activity>().valueToKey(
                                              int(status.activity))));
                });
        m_clock.start();
        for (Cable &cable : m_cables)
            putOn(cable);
        m_station->start();
        connect(&m_tick, &QTimer::timeout, this, [this] { tick(); });
        m_tick.start(50);
    }

    void report() const
    {
        std::printf("%zu ports, %.0f s at the radio's pace, a byte in %d lost\n", m_cables.size(),
                    double(m_clock.elapsed()) / 1000.0, LoseOneIn);
        std::printf("radios put on         %d\n", m_putOn);
        std::printf("radios programmed     %d\n", m_programmed);
        std::printf("rows that failed      %d (seated again)\n", m_failedRows);
        std::printf("quick swaps           %d\n", m_quickSwaps);
        std::printf("rows not what radios hold %d (goal 0)\n", m_wrongRecords);
        std::printf("radios missed         %d (goal 0)\n", m_missed);
        std::printf("radios written twice  %d (goal 0)\n", m_writtenTwice);
    }
    int faults() const { return m_missed + m_writtenTwice + m_wrongRecords; }

private:
    SimulatedRadio::Behaviour behaviour(bool silent)
    {
        SimulatedRadio::Behaviour b;
        b.wirePace = true;
        b.silent = silent;
        b.loseOneIn = LoseOneIn;
        b.seed = quint32(m_random());
        return b;
    }

    QByteArray newRadio()
    {
        const int kind = int(m_random() % 10);
        if (kind < 4)
            return QByteArray(SimulatedRadio::ImageSize, char(0xFF));
        if (kind < 7)
            return m_oldPlan;
        // This plan but one channel: only every block read tells it apart.
        QByteArray almost = m_plan;
        const int channel = 1 + int(m_random() % 16);
        almost[0x10 * channel + 2] = char(almost[0x10 * channel + 2] ^ 0x01);
        return almost;
    }

    void putOn(Cable &cable, const QByteArray &image = QByteArray())
    {
        cable.line->replace(image.isEmpty() ? newRadio() : image, behaviour(false));
        cable.radioOn = true;
        cable.since = m_clock.elapsed();
        cable.leaveAt = -1;
        cable.returnAt = -1;
        cable.held = false;
        cable.failed = false;
        ++m_putOn;
    }

    void takeOff(Cable &cable)
    {
        if (cable.held && cable.line->writeRequests() > cable.writesWhenHeld)
            ++m_writtenTwice;
        const bool ending = m_clock.elapsed() > m_seconds * 1000;
        if (!ending && m_random() % 2 == 0) {
            ++m_quickSwaps;
            putOn(cable);
            return;
        }
        cable.line->replace(QByteArray(SimulatedRadio::ImageSize, char(0xFF)), behaviour(true));
        cable.radioOn = false;
        cable.since = m_clock.elapsed();
        cable.returnAt = ending ? -1 : cable.since + qint64(m_random() % 3000);
    }

    void finished(const StationLog::Record &record)
    {
        for (Cable &cable : m_cables) {
            if (cable.line->devicePath() != record.port || !cable.radioOn)
                continue;
            if (record.outcome.succeeded()) {
                // Done: the dealer takes it off a moment later.
                cable.held = true;
                cable.writesWhenHeld = cable.line->writeRequests();
                cable.leaveAt = m_clock.elapsed() + 500 + qint64(m_random() % 2500);
                ++m_programmed;
                if (!holds(cable.line->image(), m_plan))
                    ++m_wrongRecords;
            } else {
                ++m_failedRows;
                cable.failed = true;
                // Seated again: off for 2.5 s, then the same radio back on.
                const QByteArray image = cable.line->image();
                cable.line->replace(image, behaviour(true));
                QTimer::singleShot(2500, this, [this, &cable, image] {
                    --m_putOn;
                    putOn(cable, image);
                });
                cable.radioOn = false;
                cable.returnAt = -1;
            }
        }
    }

    void tick()
    {
        const qint64 now = m_clock.elapsed();
        bool busy = false;
        for (Cable &cable : m_cables) {
            if (!cable.radioOn) {
                if (cable.returnAt >= 0 && now >= cable.returnAt)
                    putOn(cable);
                busy = busy || cable.returnAt >= 0 || cable.failed;
                continue;
            }
            busy = true;
            if (cable.held && now >= cable.leaveAt) {
                takeOff(cable);
            } else if (!cable.held && cable.line->writeRequests() == 0 &&
                       now - cable.since > MissedAfterMs) {
                ++m_missed;
                std::fprintf(stderr, "missed on %s: %s\n", qPrintable(cable.line->devicePath()),
                             qPrintable(m_activity.value(cable.line->devicePath())));
                takeOff(cable);
            }
        }
        if (!busy && now > m_seconds * 1000)
            m_station->stop();
    }

    std::vector<Cable> m_cables;
    const QByteArray m_plan;
    const QByteArray m_oldPlan;
    std::mt19937 m_random;
    const qint64 m_seconds;
    std::unique_ptr<CloneStation> m_station;
    QElapsedTimer m_clock;
    QTimer m_tick;
    int m_putOn = 0;
    int m_programmed = 0;
    int m_failedRows = 0;
    int m_quickSwaps = 0;
    int m_missed = 0;
    int m_writtenTwice = 0;
    int m_wrongRecords = 0;
    QHash<QString, QString> m_activity;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const qint64 seconds = args.size() > 1 ? args[1].toLongLong() : 60;
    const int ports = args.size() > 2 ? args[2].toInt() : 16;
    Dealer dealer(ports, seconds);
    QCoreApplication::exec();
    dealer.report();
    return dealer.faults() == 0 ? 0 : 1;
}
