#pragma once

#include "core/values/Channel.h"

#include <QList>
#include <QString>

#include <optional>

class RadioData;

// The rules of the radio services whose frequencies a channel may sit on, as
// a region's regulator sets them: bandwidth, power, whether one may transmit
// at all. A channel breaking one is worth a warning, never a refusal: the
// dealer may hold a licence the program knows nothing of.
namespace ServiceCheck {

// Whose rules apply.
enum class Region
{
    UnitedStates,
    Europe, // CEPT
    UnitedKingdom,
    China,
    AustraliaNewZealand,
};
// The command line's names: us, eu, uk, cn, au.
QString regionCode(Region region);
std::optional<Region> regionFromCode(const QString &code);
QStringList regionCodes();
// The region of a desktop locale ("zh_CN", "en_GB", "de_DE" ...).
Region regionForLocale(const QString &localeName);

enum class Service
{
    Pmr446,
    Frs,
    Murs,
    NoaaWeather,
    MarineVhf,
    BusinessRadio,
    ChinaPublic, // China's public walkie-talkie band
    UhfCb,       // Australia's and New Zealand's UHF CB
    Freenet,     // Germany's 149 MHz hand-portable channels
};

enum class Rule
{
    NarrowOnly,       // the channel transmits wide on a narrow-only service
    ReceiveOnly,      // the channel transmits on a receive-only frequency
    PowerLimit,       // High on a service whose limit the radio's High exceeds
    WideNeedsLicence, // wide on FRS's 462 MHz channels: lawful only as GMRS
    RepeaterInput,    // simplex on a GMRS repeater input
    DscOnly,          // marine channel 70: digital selective calling only
    CoastStation,     // a coast station's frequency: ships do not transmit there
    NarrowRequired,   // wide on a business frequency, narrow since 2013
    EmergencyOnly,    // UHF CB 5 and 35: emergencies only
    DataOnly,         // UHF CB 22 and 23: telemetry and telecommand, no voice
    DuplexOnly,       // a UHF CB repeater input: transmitted to only through the repeater
    MarineNarrow,     // narrow on a marine channel: lawful, but others hear it weakly
};

struct Warning
{
    int channel = 0;
    Region region = Region::UnitedStates;
    Service service = Service::Pmr446;
    Rule rule = Rule::NarrowOnly;
    Frequency frequency; // the service frequency the channel is on
    QString limit;       // the power limit, for PowerLimit ("0.5 W ERP")
    QString source;      // the regulation the rule comes from
    // The cell the rule is about: Bandwidth, Power or Tx.
    Channel::Field field() const;
    // Worth knowing, but no rule broken (wide on 462 MHz is lawful with a
    // GMRS licence; narrow on a marine channel is only weaker): a file with
    // notes alone is clean.
    bool isNote() const;
};

QList<Warning> check(int number, const Channel &channel, Region region = Region::UnitedStates);
QList<Warning> check(const RadioData &data, Region region = Region::UnitedStates);
// The findings that break a rule, the notes left out.
QList<Warning> brokenRules(const QList<Warning> &findings);

// The services of the region on whose frequencies a channel of the data
// transmits and that allow only equipment certified for them (FRS, PMR446,
// China's public band, UHF CB, Freenet).
QList<Service> certifiedOnlyServices(const RadioData &data, Region region);

// A warning in words, the region's rules named first. The rules' formats
// take %1 channel, %2 MHz, %3 the service and %4 the limit.
struct Texts
{
    QString region = QStringLiteral("%1 rules: %2"); // %1 the region, %2 the rule broken
    QString narrowOnly = QStringLiteral("channel %1: %2 MHz belongs to %3, which is narrow only");
    QString receiveOnly = QStringLiteral(
        "channel %1: %2 MHz belongs to %3, which is receive only: the channel transmits there");
    QString powerLimit =
        QStringLiteral("channel %1: %2 MHz belongs to %3, limited to %4: High is over it");
    QString wideNeedsLicence = QStringLiteral(
        "channel %1: %2 MHz: FRS is narrow; wide needs a GMRS licence (47 CFR 95.1773)");
    QString repeaterInput = QStringLiteral(
        "channel %1: %2 MHz is a GMRS repeater input: transmitting there needs a GMRS licence");
    QString dscOnly = QStringLiteral(
        "channel %1: %2 MHz is marine channel 70, for digital selective calling only: no voice");
    QString coastStation = QStringLiteral(
        "channel %1: %2 MHz is a coast station's frequency: ships do not transmit there");
    QString narrowRequired = QStringLiteral(
        "channel %1: %2 MHz is a business frequency, where narrow (12.5 kHz) is required since "
        "2013");
    // The names where a language has its own.
    QString emergencyOnly = QStringLiteral(
        "channel %1: %2 MHz is UHF CB channel 5 or 35, kept for emergencies: transmit there only "
        "in one");
    QString dataOnly = QStringLiteral(
        "channel %1: %2 MHz is UHF CB channel 22 or 23, for telemetry and telecommand: no voice");
    QString duplexOnly = QStringLiteral(
        "channel %1: %2 MHz is a %3 repeater input: transmit there only to the repeater, "
        "receiving 750 kHz below, never simplex");
    QString marineNarrow = QStringLiteral(
        "channel %1: %2 MHz is a marine channel, where ships use 25 kHz: narrow is lawful, but "
        "other stations hear it weakly");
    QStringList regionNames{QStringLiteral("US"), QStringLiteral("Europe (CEPT)"),
                            QStringLiteral("UK"), QStringLiteral("China"),
                            QStringLiteral("Australia/New Zealand")};
    QString noaaWeather = QStringLiteral("NOAA Weather Radio");
    QString marineVhf = QStringLiteral("marine VHF");
    QString businessRadio = QStringLiteral("business radio");
    QString chinaPublic = QStringLiteral("China's public walkie-talkie band");
    QString uhfCb = QStringLiteral("UHF CB");
    QString freenet = QStringLiteral("Freenet (Germany)");
};
QString describe(const Warning &warning, const Texts &texts = Texts());
// The service's name: "PMR446", "FRS", "MURS", or the texts' name of the others.
QString serviceName(Service service, const Texts &texts = Texts());
QString regionName(Region region, const Texts &texts = Texts());

} // namespace ServiceCheck
