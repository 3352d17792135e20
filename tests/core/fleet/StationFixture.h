#pragma once

#include "support/LinkFixture.h"

#include "core/fleet/CloneStation.h"
#include "core/fleet/StationLog.h"

#include <QHash>

#include <memory>
#include <vector>

// A station on cables to simulated radios in memory, in virtual time: every
// probe, wait and deadline is as long as at the bench, and takes no time.
class StationFixture
{
public:
    explicit StationFixture(const QStringList &ports = {QStringLiteral("ttyUSB0")})
    {
        settings.plan = sampleData("5520", "450 - 470MHz");
        settings.mode = CloneStation::Mode::Continuous;
        settings.setWaitScale(0.0);
        settings.pollMs = 1000; // the bench's pace of asking
        for (const QString &port : ports) {
            settings.ports.append({port, QString()});
            links.plug(port);
        }
    }

    CloneStation &start()
    {
        station = std::make_unique<CloneStation>(settings, links);
        QObject::connect(station.get(), &CloneStation::radioFinished,
                         [this](const StationLog::Record &record) { records.append(record); });
        QObject::connect(station.get(), &CloneStation::portChanged,
                         [this](const CloneStation::PortStatus &status) {
                             statuses.insert(status.port, status);
                         });
        station->start();
        return *station;
    }
    // A radio of a model, blank or holding an image.
    SimulatedRadio *radio(const QString &code = QStringLiteral("5520"),
                          const QByteArray &image = QByteArray())
    {
        radios.push_back(std::make_unique<SimulatedRadio>(
            image.isEmpty() ? QByteArray(SimulatedRadio::ImageSize, char(0xFF)) : image));
        SimulatedRadio::Behaviour b;
        b.identCode = code;
        radios.back()->setBehaviour(b);
        return radios.back().get();
    }
    bool runUntil(const std::function<bool()> &done, qint64 limitMs = 120000)
    {
        return clock().runUntil(done, limitMs);
    }
    VirtualClock &clock() { return links.virtualClock(); }
    QByteArray planImage() const { return imageOf(settings.plan); }

    MemoryLinks links;
    CloneStation::Settings settings;
    std::vector<std::unique_ptr<SimulatedRadio>> radios;
    QList<StationLog::Record> records;
    QHash<QString, CloneStation::PortStatus> statuses;
    std::unique_ptr<CloneStation> station;
};
