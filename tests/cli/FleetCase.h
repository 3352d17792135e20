#pragma once

#include "cli/CliRunner.h"
#include "support/CliFixture.h"
#include "support/LinkFixture.h"

#include "sim/SimulatedRadio.h"

#include <QProcess>

#include <memory>
#include <vector>

// A simulated radio of the model; on a pseudo-terminal of its own, for the
// program run as a process.
inline std::unique_ptr<SimulatedRadio> radioOf(const QString &code, bool onTerminal)
{
    auto radio = std::make_unique<SimulatedRadio>();
    SimulatedRadio::Behaviour b;
    b.identCode = code;
    radio->setBehaviour(b);
    if (onTerminal && !radio->start())
        qFatal("cannot start a simulated radio");
    return radio;
}

// What the tests of many radios share: a program folder with the plan saved
// in it, and radios in memory on cables of the links, which the command line
// runs on in the test's process.
class FleetCase : public QObject
{
protected:
    void setUp();
    void tearDown();

    QByteArray planImage() const { return radioImageFromDataFile(m_fixture->readFile("plan.dat")); }
    QString savePlan(const RadioData &data, const QString &name);
    // A radio in memory on a cable of the links.
    std::unique_ptr<SimulatedRadio> radioOn(const QString &code = QStringLiteral("5520"));
    QString port(const SimulatedRadio &radio) const { return m_ports.value(&radio); }
    QStringList portArgs(const std::vector<std::unique_ptr<SimulatedRadio>> &radios) const;
    // The command line in this process, on the radios in memory.
    Result here(const QStringList &args, const std::function<void()> &meanwhile = {})
    {
        return cliHere(args, *m_links, meanwhile);
    }

    std::unique_ptr<CliFixture> m_fixture;
    std::unique_ptr<MemoryLinks> m_links;
    QHash<const SimulatedRadio *, QString> m_ports;
    RadioData m_plan;
    QString m_planPath;
};
