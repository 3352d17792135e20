/*
 * Compares a channel's transmit frequency, bandwidth and power with a fixed table of radio service
 * rules and reports the matches for one region. Data flows from rules() through check(), which
 * makes a Warning of each entry that fits, to describe(), which words it with the caller's texts.
 * The frequency helpers feed both the rule table and the band list in certifiedOnlyServices(), so
 * a change to a band reaches both. Region and the lists of codes and names are tied together by
 * position: the enum value is the list index.
 */
#include "core/plans/ServiceCheck.h"

#include "core/image/RadioData.h"

#include <QLocale>

namespace ServiceCheck {

namespace {

// What on a channel breaks a rule.
enum class When
{
    Wide,       // transmits wide
    High,       // transmits at High power
    Transmit,   // transmits at all
    Simplex,    // transmits on the frequency it receives
    Narrow,     // transmits narrow
    // Keeps the 462 MHz power rule off wide channels: a wide channel at High power there gets
    // WideNeedsLicence alone.
    NarrowHigh, // transmits narrow at High power
};

// One row of the table. It matches when the region, the TX frequency and the condition all hold,
// so a service with a bandwidth rule and a power rule needs two rows.
struct RuleEntry
{
    QList<Region> regions;
    Service service;
    Rule rule;
    When when;
    // Searched with QList::contains(), so each channel frequency has to be listed by itself; a row
    // cannot state a range.
    QList<Frequency> frequencies; // the channel's TX frequency among these
    // Empty, not null, for rules without a limit. These point at string literals, which live as
    // long as the program, so the table owns no text.
    const char *limit;
    const char *source;
};

// Lists count frequencies from first upwards. The first one must be text that Frequency::parse()
// accepts, because its result is dereferenced unchecked. For example, steps("151.820", 3, 60000)
// gives 151.820, 151.880 and 151.940 MHz.
QList<Frequency> steps(const char *first, int count, qint64 stepHz)
{
    QList<Frequency> list;
    const Frequency start = *Frequency::parse(QString::fromLatin1(first));
    for (int i = 0; i < count; ++i)
        list.append(Frequency::fromHz(start.hz() + i * stepHz));
    return list;
}

QList<Frequency> one(const char *frequency)
{
    // With a count of 1 the loop runs for i = 0 alone, so the step of 0 has no effect.
    return steps(frequency, 1, 0);
}

// The services' frequencies. FRS 1-7 and 15-22 share the 462 MHz channels
// with GMRS; 8-14 are the 467 MHz interstitials.
QList<Frequency> frs462()
{
    // Two interleaved rows: 462.5625 to 462.7125 MHz, then 462.5500 to 462.7250 MHz, 15
    // frequencies together.
    return steps("462.5625", 7, 25000) + steps("462.5500", 8, 25000);
}

QList<Frequency> frs467()
{
    // 467.5625 to 467.7125 MHz. The GMRS repeater inputs start at 467.5500 and lie between these,
    // so the two lists share no frequency.
    return steps("467.5625", 7, 25000);
}

QList<Frequency> pmr446()
{
    // The last of the 16 is 446.00625 MHz + 15 x 12.5 kHz = 446.19375 MHz.
    return steps("446.00625", 16, 12500);
}

QList<Frequency> chinaPublic()
{
    // The last of the 20 is 409.7500 MHz + 19 x 12.5 kHz = 409.9875 MHz.
    return steps("409.7500", 20, 12500);
}

// UHF CB: channels 1-40 every 25 kHz from 476.425 MHz, 41-80 between them.
QList<Frequency> uhfCb()
{
    return steps("476.425", 40, 25000) + steps("476.4375", 40, 25000);
}

QList<Frequency> freenet()
{
    // Two groups of three with a gap between them: 149.0250 to 149.0500 MHz and 149.0875 to
    // 149.1125 MHz.
    return steps("149.025", 3, 12500) + steps("149.0875", 3, 12500);
}

// The table of rules, each with the regulation it comes from.
const QList<RuleEntry> &rules()
{
    // Built by the lambda on the first call and shared by later ones. C++ runs the initialisation
    // of a local static once, even when threads arrive together.
    static const QList<RuleEntry> table = [] {
        using R = Region;
        const QList<R> us{R::UnitedStates};
        const QList<R> europe{R::Europe, R::UnitedKingdom};
        // Names all five regions one by one; a region added to the enum gets the general marine
        // rules only when it is added here too.
        const QList<R> everywhere{R::UnitedStates, R::Europe, R::UnitedKingdom, R::China,
                                  R::AustraliaNewZealand};
        // The order matters: the narrow-only row takes murs.mid(0, 3), the three 151 MHz
        // frequencies, while the power row covers all five.
        const QList<Frequency> murs = steps("151.820", 3, 60000) + one("154.570") + one("154.600");
        // Business itinerant frequencies (47 CFR 90.35(b)(3)).
        const QList<Frequency> itinerant{*Frequency::parse(QStringLiteral("151.625")),
                                         *Frequency::parse(QStringLiteral("151.955")),
                                         *Frequency::parse(QStringLiteral("464.500")),
                                         *Frequency::parse(QStringLiteral("464.550")),
                                         *Frequency::parse(QStringLiteral("467.7625")),
                                         *Frequency::parse(QStringLiteral("467.8125")),
                                         *Frequency::parse(QStringLiteral("467.850")),
                                         *Frequency::parse(QStringLiteral("467.875")),
                                         *Frequency::parse(QStringLiteral("467.900")),
                                         *Frequency::parse(QStringLiteral("467.925"))};
        // Coast stations transmit on the upper halves of the duplex pairs;
        // ships on 156.000-157.425 MHz.
        const QList<Frequency> coast = steps("160.600", 57, 25000);
        // 58 steps end at 157.425 MHz. The range contains 156.525 MHz, so a narrow channel there
        // is reported under DscOnly and under MarineNarrow.
        const QList<Frequency> shipSide = steps("156.000", 58, 25000);
        // 477.1750 to 477.3500 MHz and, between those, 477.1875 to 477.3625 MHz. Each lies 750 kHz
        // above the frequency its repeater is heard on, such as 477.175 for 476.425 MHz.
        const QList<Frequency> cbRepeaterInputs =
            steps("477.175", 8, 25000) + steps("477.1875", 8, 25000);
        const QList<R> australia{R::AustraliaNewZealand};
        const char *cbSource =
            "AU Radiocommunications (Citizen Band Radio Stations) Class Licence 2015; NZ GURL for "
            "CB radio";
        // The order of the rows is the order of a channel's warnings. Rows do not exclude one
        // another: in the United States, a wide channel at High power on 467.5625 MHz matches both
        // NarrowOnly and PowerLimit.
        return QList<RuleEntry>{
            {us, Service::Frs, Rule::NarrowOnly, When::Wide, frs467(), "", "47 CFR 95.573"},
            {us, Service::Frs, Rule::PowerLimit, When::High, frs467(), "0.5 W ERP",
             "47 CFR 95.567"},
            {us, Service::Frs, Rule::WideNeedsLicence, When::Wide, frs462(), "",
             "47 CFR 95.573, 95.1773"},
            // Wide on 462 MHz is GMRS, whose licence allows more power.
            {us, Service::Frs, Rule::PowerLimit, When::NarrowHigh, frs462(), "2 W ERP",
             "47 CFR 95.567"},
            {us, Service::Frs, Rule::RepeaterInput, When::Simplex, steps("467.5500", 8, 25000), "",
             "47 CFR 95.1763"},
            {us, Service::Murs, Rule::NarrowOnly, When::Wide, murs.mid(0, 3), "", "47 CFR 95.2773"},
            {us, Service::Murs, Rule::PowerLimit, When::High, murs, "2 W", "47 CFR 95.2767"},
            {us, Service::NoaaWeather, Rule::ReceiveOnly, When::Transmit,
             steps("162.400", 7, 25000), "", "NOAA Weather Radio"},
            {us, Service::MarineVhf, Rule::ReceiveOnly, When::Transmit, one("156.750"), "",
             "47 CFR 80.373"},
            {us, Service::MarineVhf, Rule::PowerLimit, When::High, one("156.650") + one("156.375"),
             "1 W", "47 CFR 80.215"},
            {us, Service::BusinessRadio, Rule::NarrowRequired, When::Wide, itinerant, "",
             "47 CFR 90.209"},
            {everywhere, Service::MarineVhf, Rule::DscOnly, When::Transmit, one("156.525"), "",
             "ITU RR Appendix 18"},
            {everywhere, Service::MarineVhf, Rule::CoastStation, When::Transmit, coast, "",
             "ITU RR Appendix 18"},
            {everywhere, Service::MarineVhf, Rule::MarineNarrow, When::Narrow, shipSide, "",
             "ITU RR Appendix 18; ITU-R M.489"},
            {australia, Service::UhfCb, Rule::NarrowOnly, When::Wide, uhfCb(), "", cbSource},
            {australia, Service::UhfCb, Rule::EmergencyOnly, When::Transmit,
             one("476.525") + one("477.275"), "", cbSource},
            {australia, Service::UhfCb, Rule::DataOnly, When::Transmit,
             one("476.950") + one("476.975"), "", cbSource},
            {australia, Service::UhfCb, Rule::DuplexOnly, When::Simplex, cbRepeaterInputs, "",
             cbSource},
            {{R::Europe},
             Service::Freenet,
             Rule::NarrowOnly,
             When::Wide,
             freenet(),
             "",
             "BNetzA Vfg. 45/2025"},
            {{R::Europe},
             Service::Freenet,
             Rule::PowerLimit,
             When::High,
             freenet(),
             "1 W ERP",
             "BNetzA Vfg. 45/2025"},
            {europe, Service::Pmr446, Rule::NarrowOnly, When::Wide, pmr446(), "",
             "ECC Decision (15)05"},
            {europe, Service::Pmr446, Rule::PowerLimit, When::High, pmr446(), "0.5 W e.r.p.",
             "ECC Decision (15)05"},
            {{R::China},
             Service::ChinaPublic,
             Rule::NarrowOnly,
             When::Wide,
             chinaPublic(),
             "",
             "MIIT 2019 No. 52"},
            {{R::China},
             Service::ChinaPublic,
             Rule::PowerLimit,
             When::High,
             chinaPublic(),
             "0.5 W",
             "MIIT 2019 No. 52"},
        };
    }();
    return table;
}

// Puts each value at its place (%1, %2 ...) in one pass, so that a value
// holding "%2" is never read as a place; a format may leave values out.
QString fill(const QString &format, const QStringList &values)
{
    QString text;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // The length test comes before the look at the next character, so a "%" that ends the
        // format is copied as plain text. One digit makes a place: "%12" is place 1 followed by
        // the letter "2".
        if (c == u'%' && i + 1 < format.size() && format.at(i + 1).isDigit()) {
            const int place = format.at(i + 1).digitValue();
            // Places count from 1 and the list from 0. A place without a value, such as "%0" or
            // "%5" with four values, stays in the text as written.
            if (place >= 1 && place <= values.size()) {
                text += values.at(place - 1);
                // Steps over the digit; the loop's own increment then leaves the place behind.
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

// Tests the condition of a row alone; check() has already matched the region and the frequency.
bool applies(When when, const Channel &channel)
{
    switch (when) {
    case When::Wide:
        return channel.bandwidth() == Channel::Bandwidth::Wide;
    case When::High:
        return channel.power() == Channel::Power::High;
    case When::Transmit:
        return true;
    case When::Simplex:
        // check() turns away channels without a TX frequency first, so two empty frequencies never
        // count as simplex here.
        return channel.rx() == channel.tx();
    case When::Narrow:
        return channel.bandwidth() == Channel::Bandwidth::Narrow;
    case When::NarrowHigh:
        return channel.bandwidth() == Channel::Bandwidth::Narrow &&
               channel.power() == Channel::Power::High;
    }
    // Reached only by a value outside the enum. With no default in the switch, compilers can warn
    // about an enumerator that has no case.
    return false;
}

} // namespace

// A value past the end of the list gives an empty text, because value() checks the index.
QString regionCode(Region region)
{
    return regionCodes().value(int(region));
}

// The order must be that of the Region enum: regionCode() uses the enum value as an index, and
// regionFromCode() turns an index back into the enum.
QStringList regionCodes()
{
    return {QStringLiteral("us"), QStringLiteral("eu"), QStringLiteral("uk"), QStringLiteral("cn"),
            QStringLiteral("au")};
}

// Ignores case and surrounding spaces: " UK " becomes "uk", found at index 2, which is
// Region::UnitedKingdom. An unknown or empty code gives no region.
std::optional<Region> regionFromCode(const QString &code)
{
    const qsizetype index = regionCodes().indexOf(code.trimmed().toLower());
    if (index < 0)
        return std::nullopt;
    return Region(index);
}

// Goes by the territory, so "de_CH" gives Europe. A locale without a listed territory, such as
// "C", ends as UnitedStates.
Region regionForLocale(const QString &localeName)
{
    const QLocale locale(localeName);
    // The language alone does not decide: "zh_SG" passes on to the territory tests and ends as
    // UnitedStates.
    if (locale.language() == QLocale::Chinese && locale.territory() == QLocale::China)
        return Region::China;
    switch (locale.territory()) {
    case QLocale::UnitedKingdom:
        return Region::UnitedKingdom;
    case QLocale::Australia:
    case QLocale::NewZealand:
        return Region::AustraliaNewZealand;
    default:
        break;
    }
    // The countries that apply CEPT's decisions on PMR446 and the rest.
    static const QList<QLocale::Territory> cept{
        QLocale::Austria,     QLocale::Belgium,     QLocale::Bulgaria,     QLocale::Croatia,
        QLocale::Cyprus,      QLocale::Czechia,     QLocale::Denmark,      QLocale::Estonia,
        QLocale::Finland,     QLocale::France,      QLocale::Germany,      QLocale::Greece,
        QLocale::Hungary,     QLocale::Iceland,     QLocale::Ireland,      QLocale::Italy,
        QLocale::Latvia,      QLocale::Lithuania,   QLocale::Luxembourg,   QLocale::Malta,
        QLocale::Netherlands, QLocale::Norway,      QLocale::Poland,       QLocale::Portugal,
        QLocale::Romania,     QLocale::Slovakia,    QLocale::Slovenia,     QLocale::Spain,
        QLocale::Sweden,      QLocale::Switzerland, QLocale::Liechtenstein};
    return cept.contains(locale.territory()) ? Region::Europe : Region::UnitedStates;
}

// Groups the rules by the setting that triggers them. Those about where or how the channel
// transmits leave the switch and share the Tx cell.
Channel::Field Warning::field() const
{
    switch (rule) {
    case Rule::NarrowOnly:
    case Rule::WideNeedsLicence:
    case Rule::NarrowRequired:
    case Rule::MarineNarrow:
        return Channel::Field::Bandwidth;
    case Rule::PowerLimit:
        return Channel::Field::Power;
    case Rule::ReceiveOnly:
    case Rule::RepeaterInput:
    case Rule::DscOnly:
    case Rule::CoastStation:
    case Rule::EmergencyOnly:
    case Rule::DataOnly:
    case Rule::DuplexOnly:
        break;
    }
    return Channel::Field::Tx;
}

bool Warning::isNote() const
{
    // brokenRules() drops what is listed here, so adding a rule to this line also takes it out of
    // that result.
    return rule == Rule::WideNeedsLicence || rule == Rule::MarineNarrow;
}

QList<Warning> brokenRules(const QList<Warning> &findings)
{
    // Works on a copy; the caller's list keeps its notes, and the order of what remains is
    // unchanged.
    QList<Warning> broken = findings;
    broken.removeIf([](const Warning &w) { return w.isNote(); });
    return broken;
}

// Looks at the TX frequency alone, not at bandwidth or power, so a wide channel on 462 MHz counts
// as Frs too. Services come in the order in which the channels first use them, each one once.
QList<Service> certifiedOnlyServices(const RadioData &data, Region region)
{
    using R = Region;
    struct Band
    {
        QList<R> regions;
        Service service;
        QList<Frequency> frequencies;
    };
    // Kept apart from rules(), so a new service that needs certified equipment has to be entered
    // here as well as in the rule table.
    static const QList<Band> bands{
        {{R::UnitedStates}, Service::Frs, frs462() + frs467()},
        {{R::Europe, R::UnitedKingdom}, Service::Pmr446, pmr446()},
        {{R::China}, Service::ChinaPublic, chinaPublic()},
        {{R::AustraliaNewZealand}, Service::UhfCb, uhfCb()},
        {{R::Europe}, Service::Freenet, freenet()},
    };
    QList<Service> services;
    // Channels are numbered from 1, so the last one is channelCount() itself.
    for (int n = 1; n <= data.channelCount(); ++n) {
        const Channel channel = data.channel(n);
        if (!channel.isUsed() || channel.tx().isNull())
            continue;
        for (const Band &band : bands) {
            if (band.regions.contains(region) && band.frequencies.contains(channel.tx()) &&
                !services.contains(band.service))
                services.append(band.service);
        }
    }
    return services;
}

// The number is merely copied into the warnings for the reader; the rules look at the channel.
// Zero, one or several warnings may come back.
QList<Warning> check(int number, const Channel &channel, Region region)
{
    QList<Warning> warnings;
    if (!channel.isUsed() || channel.tx().isNull())
        return warnings; // a channel that only receives breaks no rule
    for (const RuleEntry &entry : rules()) {
        // An entry has to pass all three tests. For a wide channel at 446.00625 MHz, the Pmr446
        // bandwidth row passes for Europe and fails the region test for UnitedStates.
        if (!entry.regions.contains(region) || !entry.frequencies.contains(channel.tx()) ||
            !applies(entry.when, channel))
            continue;
        warnings.append({number, region, entry.service, entry.rule, channel.tx(),
                         QString::fromUtf8(entry.limit), QString::fromUtf8(entry.source)});
    }
    return warnings;
}

// Joins the results of the single-channel check in channel order, so the warnings of one channel
// stay together.
QList<Warning> check(const RadioData &data, Region region)
{
    QList<Warning> warnings;
    for (int n = 1; n <= data.channelCount(); ++n)
        warnings += check(n, data.channel(n), region);
    return warnings;
}

// Works in two layers: the rule's format is filled first, then the finished sentence goes into the
// region's format as its second value.
QString describe(const Warning &warning, const Texts &texts)
{
    QString format;
    switch (warning.rule) {
    case Rule::NarrowOnly:
        format = texts.narrowOnly;
        break;
    case Rule::ReceiveOnly:
        format = texts.receiveOnly;
        break;
    case Rule::PowerLimit:
        format = texts.powerLimit;
        break;
    case Rule::WideNeedsLicence:
        format = texts.wideNeedsLicence;
        break;
    case Rule::RepeaterInput:
        format = texts.repeaterInput;
        break;
    case Rule::DscOnly:
        format = texts.dscOnly;
        break;
    case Rule::CoastStation:
        format = texts.coastStation;
        break;
    case Rule::NarrowRequired:
        format = texts.narrowRequired;
        break;
    case Rule::EmergencyOnly:
        format = texts.emergencyOnly;
        break;
    case Rule::DataOnly:
        format = texts.dataOnly;
        break;
    case Rule::DuplexOnly:
        format = texts.duplexOnly;
        break;
    case Rule::MarineNarrow:
        format = texts.marineNarrow;
        break;
    }
    // The position of a value is its place in the formats: %1 to %4 as the Texts struct promises
    // to translators. Reordering the list would change the meaning of every format.
    const QStringList values{QString::number(warning.channel), warning.frequency.toString(),
                             serviceName(warning.service, texts), warning.limit};
    // The inner text is inserted as a value and not scanned again, so a "%1" that reached it
    // through a service name stays as it is.
    return fill(texts.region, {regionName(warning.region, texts), fill(format, values)});
}

// The three abbreviations are the same in every language and stay fixed; the other names come from
// the texts and can be translated.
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
        return texts.noaaWeather;
    case Service::MarineVhf:
        return texts.marineVhf;
    case Service::BusinessRadio:
        return texts.businessRadio;
    case Service::ChinaPublic:
        return texts.chinaPublic;
    case Service::UhfCb:
        return texts.uhfCb;
    case Service::Freenet:
        // Leaves the switch for the last return, which also gives the function a result after the
        // switch.
        break;
    }
    return texts.freenet;
}

QString regionName(Region region, const Texts &texts)
{
    // A translation with too few region names falls back to the code: with four names,
    // AustraliaNewZealand (index 4) is shown as "au".
    return texts.regionNames.value(int(region), regionCode(region));
}

} // namespace ServiceCheck
