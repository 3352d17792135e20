#include "core/plans/ServiceCheck.h"

#include "core/image/RadioData.h"

namespace ServiceCheck {

namespace {

struct ServiceFrequencies
{
    Service service;
    Rule rule;
    QList<Frequency> frequencies;
};

QList<Frequency> steps(const char *first, int count, qint64 stepHz)
{
    QList<Frequency> list;
    const Frequency start = *Frequency::parse(QString::fromLatin1(first));
    for (int i = 0; i < count; ++i)
        list.append(Frequency::fromHz(start.hz() + i * stepHz));
    return list;
}

// PMR446: ECC Decision (15)05, 16 channels of 12.5 kHz from 446.00625 MHz.
// FRS: 47 CFR 95.563, channels 1-7, 8-14 and 15-22; 12.5 kHz (95.573).
// MURS: 47 CFR 95.2763, 11.25 kHz on the three 151 MHz channels.
// NOAA Weather Radio: the seven 162 MHz transmitter frequencies.
const QList<ServiceFrequencies> &services()
{
    static const QList<ServiceFrequencies> list = [] {
        QList<Frequency> frs = steps("462.5625", 7, 25000);
        frs += steps("467.5625", 7, 25000);
        frs += steps("462.5500", 8, 25000);
        return QList<ServiceFrequencies>{
            {Service::Pmr446, Rule::NarrowOnly, steps("446.00625", 16, 12500)},
            {Service::Frs, Rule::NarrowOnly, frs},
            {Service::Murs, Rule::NarrowOnly, steps("151.820", 3, 60000)},
            {Service::NoaaWeather, Rule::ReceiveOnly, steps("162.400", 7, 25000)},
        };
    }();
    return list;
}

} // namespace

QList<Warning> check(int number, const Channel &channel)
{
    QList<Warning> warnings;
    if (!channel.isUsed() || channel.tx().isNull())
        return warnings; // a channel that only receives breaks no rule
    for (const ServiceFrequencies &service : services()) {
        if (!service.frequencies.contains(channel.tx()))
            continue;
        if (service.rule == Rule::ReceiveOnly || channel.bandwidth() == Channel::Bandwidth::Wide)
            warnings.append({number, service.service, service.rule, channel.tx()});
    }
    return warnings;
}

QList<Warning> check(const RadioData &data)
{
    QList<Warning> warnings;
    for (int n = 1; n <= data.channelCount(); ++n)
        warnings += check(n, data.channel(n));
    return warnings;
}

QString describe(const Warning &warning, const Texts &texts)
{
    const QString &format = warning.rule == Rule::NarrowOnly ? texts.narrowOnly : texts.receiveOnly;
    return QString(format)
        .replace(QLatin1String("%1"), QString::number(warning.channel))
        .replace(QLatin1String("%2"), warning.frequency.toString())
        .replace(QLatin1String("%3"), serviceName(warning.service, texts));
}

QString serviceName(Service service, const Texts &texts)
{
    switch (service) {
    case Service::Pmr446:
        return QStringLiteral("PMR446");
    case Service::Frs:
        return QStringLiteral("FRS");
    case Service::Murs:
        return QStringLiteral("MURS");
    case Service::NoaaWeather:
        break;
    }
    return texts.noaaWeather;
}

} // namespace ServiceCheck
