#pragma once

#include "core/values/Channel.h"

#include <QList>
#include <QString>

class RadioData;

// The rules of the radio services whose frequencies a channel may sit on:
// PMR446, FRS and MURS's 151 MHz channels are narrow only; NOAA Weather
// Radio is receive only. A channel breaking one is worth a warning, never a
// refusal: the dealer may hold a licence the program knows nothing of.
namespace ServiceCheck {

enum class Service
{
    Pmr446,
    Frs,
    Murs,
    NoaaWeather,
};

enum class Rule
{
    NarrowOnly,  // the channel transmits wide on a narrow-only service
    ReceiveOnly, // the channel transmits on a receive-only service
};

struct Warning
{
    int channel = 0;
    Service service = Service::Pmr446;
    Rule rule = Rule::NarrowOnly;
    Frequency frequency; // the service frequency the channel is on
    // The cell the rule is about: Bandwidth for NarrowOnly, Tx for ReceiveOnly.
    Channel::Field field() const
    {
        return rule == Rule::NarrowOnly ? Channel::Field::Bandwidth : Channel::Field::Tx;
    }
};

QList<Warning> check(int number, const Channel &channel);
QList<Warning> check(const RadioData &data);

// A warning in words. The formats take %1 channel, %2 MHz, %3 the service.
struct Texts
{
    QString narrowOnly = QStringLiteral("channel %1: %2 MHz belongs to %3, which is narrow only");
    QString receiveOnly = QStringLiteral(
        "channel %1: %2 MHz belongs to %3, which is receive only: the channel transmits there");
    // The services' names where a language has its own.
    QString noaaWeather = QStringLiteral("NOAA Weather Radio");
};
QString describe(const Warning &warning, const Texts &texts = Texts());
// The service's name: "PMR446", "FRS", "MURS", or the texts' name of NOAA Weather Radio.
QString serviceName(Service service, const Texts &texts = Texts());

} // namespace ServiceCheck
