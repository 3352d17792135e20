/*
 * Gives the tests of many radios a program folder with a saved plan, and plugs each radio they
 * make into an in-memory cable whose port name the command line is then given.
 */
#include "cli/FleetCase.h"

#include "core/image/DataFile.h"

void FleetCase::setUp()
{
    m_fixture = std::make_unique<CliFixture>();
    m_links = std::make_unique<MemoryLinks>();
    m_plan = sampleData("5520", "450 - 470MHz");
    m_planPath = savePlan(m_plan, "plan.dat");
}

void FleetCase::tearDown()
{
    m_links.reset();
    // The keys are radio addresses, so names left here could be taken for those of a later radio
    // at the same address.
    m_ports.clear();
    m_fixture.reset();
}

std::unique_ptr<SimulatedRadio> FleetCase::radioOn(const QString &code)
{
    auto radio = radioOf(code, false);
    const QString name = QStringLiteral("ttyMEM%1").arg(m_ports.size());
    m_links->plug(name, radio.get());
    m_ports.insert(radio.get(), name);
    return radio;
}

QStringList FleetCase::portArgs(const std::vector<std::unique_ptr<SimulatedRadio>> &radios) const
{
    QStringList args;
    for (const auto &radio : radios)
        args << "--port" << port(*radio);
    return args;
}

QString FleetCase::savePlan(const RadioData &data, const QString &name)
{
    const QString path = m_fixture->path(name);
    if (!DataFile::save(path, data))
        qFatal("cannot save the plan");
    return path;
}
