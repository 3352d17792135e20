/*
 * Tests the shipped channel plans and the service rules they are judged by. One test takes every
 * plan through load, document check, rule check, band check, save and reload, then pins a few
 * known figures. Another covers the choice of band and the card text, including after a channel
 * has been edited. The rule and region tests are table driven: a slot ending in _data fills rows
 * and the slot of the same name runs once for each row. The tests share no fixture state, so they
 * can run in any order.
 */
#include "support/TestSupport.h"

#include "core/image/DataFile.h"
#include "core/image/DocumentCheck.h"
#include "core/plans/ChannelPlans.h"
#include "core/plans/ServiceCheck.h"
#include "core/values/BandTable.h"
#include "core/values/RadioModel.h"

#include <QtTest>

using Field = Channel::Field;
using Rule = ServiceCheck::Rule;

// Qt Test finds the private slots through the meta-object and runs them in the order declared. A
// slot ending in _data is not a test itself but supplies the rows of its namesake, so the two
// names must stay in step.
class TestChannelPlans : public QObject
{
    Q_OBJECT

private slots:
    void everyPlanLoadsSavesAndChecksClean();
    void serviceRules_data();
    void serviceRules();
    void bandsAndChannelCard();
    void regionOfTheDesktop_data();
    void regionOfTheDesktop();
};

// Every shipped plan is a whole document the radio accepts: it saves and
// opens again unchanged, lies in its band and breaks no service rule.
void TestChannelPlans::everyPlanLoadsSavesAndChecksClean()
{
    // Held by reference, since the address of each plan is compared with the result of find() at
    // the end of the loop.
    const QList<ChannelPlans::Plan> &plans = ChannelPlans::all();
    // An exact count, so adding or dropping a plan means changing this number too.
    QCOMPARE(plans.size(), 13);
    QTemporaryDir dir;
    for (const ChannelPlans::Plan &plan : plans) {
        // A failed QVERIFY2 or QCOMPARE returns from the whole test, so plans after the first bad
        // one are not reached. The id is passed as the message to tell which plan it was.
        QVERIFY2(!plan.name.isEmpty() && !plan.chineseName.isEmpty() &&
                     !plan.description.isEmpty() && !plan.chineseDescription.isEmpty() &&
                     !plan.source.isEmpty(),
                 qPrintable(plan.id));
        QString why;
        const std::optional<RadioData> data = ChannelPlans::load(plan, &why);
        // This check must come before the dereferences below: load() hands back an empty optional
        // on failure, with the reason in why.
        QVERIFY2(data, qPrintable(why));
        QCOMPARE(data->model().code(), plan.modelCode);
        QVERIFY2(data->usedChannels() > 0, qPrintable(plan.id));
        QVERIFY2(DocumentCheck::check(*data).isEmpty(), qPrintable(plan.id));
        // Clean by the rules of the region it is made for.
        const std::optional<ServiceCheck::Region> region =
            ServiceCheck::regionFromCode(plan.region);
        // Guards the dereference of region in the next check; a plan with an unknown region code
        // stops here.
        QVERIFY2(region, qPrintable(plan.id));
        // brokenRules() leaves out mere notes, so a plan may draw a note, such as one on weaker
        // reception, and still pass.
        QVERIFY2(ServiceCheck::brokenRules(ServiceCheck::check(*data, *region)).isEmpty(),
                 qPrintable(plan.id));
        // A card line for every channel, in both languages, and the band among those it fits.
        QCOMPARE(plan.card.size(), data->usedChannels());
        // Both card lists must grow with the plan: adding a channel without its line in each
        // language fails one of these two sizes.
        QCOMPARE(plan.chineseCard.size(), data->usedChannels());
        QCOMPARE(ChannelPlans::card(plan, *data, true).size(), data->usedChannels());
        // The band is trimmed because the list holds bare names, and a padded one would not match.
        QVERIFY2(ChannelPlans::fittingBands(plan).contains(data->band().trimmed()),
                 qPrintable(plan.id));
        const BandEdges band = data->bandEdges();
        // Channels are numbered from 1 up to and including channelCount(). Unused ones are
        // skipped, and a frequency exactly on a band edge counts as inside.
        for (int n = 1; n <= data->channelCount(); ++n) {
            const Channel c = data->channel(n);
            if (c.isUsed())
                QVERIFY2(c.rx() >= band.low && c.rx() <= band.high,
                         qPrintable(plan.id + u' ' + c.rx().toString()));
        }
        const QString path = dir.filePath(plan.id + QStringLiteral(".dat"));
        QVERIFY(DataFile::save(path, *data, &why));
        QCOMPARE(DataFile::load(path).data, *data);
        // Compares pointers, not contents: find() must return the element of the list that all()
        // refers to, so a look-up that built a copy would fail even with equal fields.
        QCOMPARE(ChannelPlans::find(plan.name), &plan);
    }
    // The services' own figures, where a slip would matter most.
    const RadioData pmr = *ChannelPlans::load(*ChannelPlans::find(QStringLiteral("pmr446")));
    // The service starts at 446.00625 MHz and steps by 12.5 kHz, so the sixteenth channel is
    // 446.00625 + 15 x 0.0125 = 446.19375.
    QCOMPARE(pmr.usedChannels(), 16);
    QCOMPARE(pmr.channel(16).rx().toString(), QStringLiteral("446.19375"));
    QCOMPARE(pmr.channel(1).bandwidth(), Channel::Bandwidth::Narrow);
    QCOMPARE(pmr.channel(1).power(), Channel::Power::Low);
    const RadioData weather =
        *ChannelPlans::load(*ChannelPlans::find(QStringLiteral("noaa-weather")));
    QCOMPARE(weather.usedChannels(), 7);
    // A null transmit frequency marks a channel that only receives, which is what keeps the
    // weather plan clear of the receive-only rule.
    QVERIFY(weather.channel(7).tx().isNull());
    QCOMPARE(weather.channel(7).rx().toString(), QStringLiteral("162.55000"));
    const RadioData murs = *ChannelPlans::load(*ChannelPlans::find(QStringLiteral("MURS")));
    // Channels 3 and 4 sit on either side of the change from narrow to wide in this service. The
    // rule rows further down agree: 151.880 wide is warned about, 154.570 wide is not.
    QCOMPARE(murs.channel(3).bandwidth(), Channel::Bandwidth::Narrow);
    QCOMPARE(murs.channel(4).bandwidth(), Channel::Bandwidth::Wide);
    // An unknown name gives a null pointer, so a caller with a name from outside has to test it
    // before use.
    QVERIFY(!ChannelPlans::find(QStringLiteral("nowhere")));
}

// A plan takes the band of the radio read last when it fits, else its own;
// its card names only the channels that still hold the plan's frequencies.
void TestChannelPlans::bandsAndChannelCard()
{
    const ChannelPlans::Plan &china = *ChannelPlans::find(QStringLiteral("china-public"));
    // The whole list is compared, so the order of the bands counts as well as their names.
    QCOMPARE(ChannelPlans::fittingBands(china),
             QStringList({QStringLiteral("400 - 420MHz"), QStringLiteral("400 - 470MHz")}));
    QCOMPARE(ChannelPlans::load(china)->band(), QStringLiteral("400 - 470MHz"));
    // The third argument is the band wished for. 409 MHz channels lie within 400 - 420, so that
    // wish is granted; they lie below 450, so the wish for 450 - 470 falls back to the plan's own
    // 400 - 470.
    QCOMPARE(ChannelPlans::load(china, nullptr, QStringLiteral("400 - 420MHz"))->band(),
             QStringLiteral("400 - 420MHz"));
    QCOMPARE(ChannelPlans::load(china, nullptr, QStringLiteral("450 - 470MHz"))->band(),
             QStringLiteral("400 - 470MHz"));
    // PMR446 fits the default 450-470 band of the UHF model not at all.
    const ChannelPlans::Plan &pmr = *ChannelPlans::find(QStringLiteral("pmr446"));
    QVERIFY(!ChannelPlans::fittingBands(pmr).contains(QStringLiteral("450 - 470MHz")));

    const ChannelPlans::Plan &marine = *ChannelPlans::find(QStringLiteral("marine-vhf"));
    // A copy of its own, not const, because a channel is changed below to see the card shrink.
    RadioData data = *ChannelPlans::load(marine);
    QStringList card = ChannelPlans::card(marine, data, false);
    QCOMPARE(card.first(), QStringLiteral("1 = marine 16 distress and calling"));
    QCOMPARE(card.size(), 16);
    // This is a copy of the channel, so the new frequency has no effect on data until setChannel()
    // puts it back.
    Channel moved = data.channel(2);
    moved.setRx(frequencyOf(QStringLiteral("156.55000")));
    data.setChannel(2, moved);
    card = ChannelPlans::card(marine, data, false);
    QCOMPARE(card.size(), 15);
    // Only the line of channel 2 is gone: the list drops from 16 to 15 lines and index 1 now holds
    // channel 3. The lines keep their channel numbers and are not renumbered.
    QCOMPARE(card.at(1), QStringLiteral("3 = marine 6 intership safety"));
    const ChannelPlans::Plan &frs = *ChannelPlans::find(QStringLiteral("frs-8-22"));
    QCOMPARE(ChannelPlans::card(frs, *ChannelPlans::load(frs), false).first(),
             QStringLiteral("1 = FRS 8"));
    // Another model's data has no card of the plan.
    QVERIFY(ChannelPlans::card(frs, data, false).isEmpty());
}

// Each row describes one channel and the sole warning expected for it; an empty text means that no
// warning may appear. Many rows come in pairs that differ in one respect, such as region,
// bandwidth or transmit frequency, to show where a rule stops.
void TestChannelPlans::serviceRules_data()
{
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("rx");
    QTest::addColumn<QString>("tx");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<bool>("high");
    QTest::addColumn<QString>("said");
    QTest::addColumn<Field>("field");
    // Values are streamed in the order of the columns above and must match their types. The field
    // defaults to Bandwidth, so rows about power or transmitting name theirs; for a row with an
    // empty text the field is not looked at.
    const auto row = [](const char *name, const char *region, const char *rx, const char *tx,
                        bool wide, bool high, const char *said, Field field = Field::Bandwidth) {
        QTest::newRow(name) << region << rx << tx << wide << high << said << field;
    };
    // "channel 3" in the texts is the fixed number that serviceRules() passes to the check, not
    // the service's own channel number.
    row("PMR446 wide in Europe", "eu", "446.05625", "446.05625", true, false,
        "Europe (CEPT) rules: channel 3: 446.05625 MHz belongs to PMR446, which is narrow only");
    row("PMR446 High in the UK", "uk", "446.05625", "446.05625", false, true,
        "UK rules: channel 3: 446.05625 MHz belongs to PMR446, limited to 0.5 W e.r.p.: High is "
        "over it",
        Field::Power);
    row("PMR446 narrow and Low", "eu", "446.05625", "446.05625", false, false, "");
    // The same channel as the first row, under US rules: the frequency alone triggers nothing
    // where the service is not defined.
    row("PMR446 wide in the US", "us", "446.05625", "446.05625", true, false, "");
    row("FRS interstitial wide", "us", "467.61250", "467.61250", true, false,
        "US rules: channel 3: 467.61250 MHz belongs to FRS, which is narrow only");
    row("FRS interstitial High", "us", "467.61250", "467.61250", false, true,
        "US rules: channel 3: 467.61250 MHz belongs to FRS, limited to 0.5 W ERP: High is over it",
        Field::Power);
    // Unlike the 467 MHz row above, wide is not ruled out here but depends on a licence, so this
    // warning counts as a note.
    row("FRS 462 wide", "us", "462.56250", "462.56250", true, false,
        "US rules: channel 3: 462.56250 MHz: FRS is narrow; wide needs a GMRS licence (47 CFR "
        "95.1773)");
    row("FRS 462 High", "us", "462.63750", "462.63750", false, true,
        "US rules: channel 3: 462.63750 MHz belongs to FRS, limited to 2 W ERP: High is over it",
        Field::Power);
    row("GMRS repeater input simplex", "us", "467.57500", "467.57500", false, false,
        "US rules: channel 3: 467.57500 MHz is a GMRS repeater input: transmitting there needs a "
        "GMRS licence",
        Field::Tx);
    // Transmits on the same input as the row above but receives 5 MHz lower, 462.575 against
    // 467.575. That makes it a repeater pair, and the warning goes away.
    row("GMRS repeater pair", "us", "462.57500", "467.57500", false, false, "");
    row("NOAA transmitting", "us", "162.47500", "162.47500", false, false,
        "US rules: channel 3: 162.47500 MHz belongs to NOAA Weather Radio, which is receive only: "
        "the channel transmits there",
        Field::Tx);
    // An empty transmit frequency means receive only, so neither wide nor High matters: nothing is
    // sent.
    row("NOAA receiving", "us", "162.47500", "", true, true, "");
    row("MURS 151.880 wide", "us", "151.88000", "151.88000", true, false,
        "US rules: channel 3: 151.88000 MHz belongs to MURS, which is narrow only");
    row("MURS 154.570 wide", "us", "154.57000", "154.57000", true, false, "");
    row("MURS High", "us", "154.60000", "154.60000", false, true,
        "US rules: channel 3: 154.60000 MHz belongs to MURS, limited to 2 W: High is over it",
        Field::Power);
    row("marine 70 in the US", "us", "156.52500", "156.52500", true, false,
        "US rules: channel 3: 156.52500 MHz is marine channel 70, for digital selective calling "
        "only: no voice",
        Field::Tx);
    row("marine 70 in China", "cn", "156.52500", "156.52500", true, false,
        "China rules: channel 3: 156.52500 MHz is marine channel 70, for digital selective "
        "calling only: no voice",
        Field::Tx);
    row("US marine 15", "us", "156.75000", "156.75000", true, false,
        "US rules: channel 3: 156.75000 MHz belongs to marine VHF, which is receive only: the "
        "channel transmits there",
        Field::Tx);
    row("marine 13 High", "us", "156.65000", "156.65000", true, true,
        "US rules: channel 3: 156.65000 MHz belongs to marine VHF, limited to 1 W: High is over "
        "it",
        Field::Power);
    row("marine 16 High and wide", "us", "156.80000", "156.80000", true, true, "");
    row("marine 16 narrow is a note", "eu", "156.80000", "156.80000", false, false,
        "Europe (CEPT) rules: channel 3: 156.80000 MHz is a marine channel, where ships use "
        "25 kHz: narrow is lawful, but other stations hear it weakly");
    // High draws no second warning here, whereas at 462.63750 it breaks the 2 W limit. The test
    // accepts exactly one warning, so an added power warning would fail this row.
    row("GMRS main channel wide and High", "us", "462.55000", "462.55000", true, true,
        "US rules: channel 3: 462.55000 MHz: FRS is narrow; wide needs a GMRS licence (47 CFR "
        "95.1773)");
    row("UHF CB emergency channel", "au", "476.52500", "476.52500", false, false,
        "Australia/New Zealand rules: channel 3: 476.52500 MHz is UHF CB channel 5 or 35, kept "
        "for emergencies: transmit there only in one",
        Field::Tx);
    row("UHF CB data channel", "au", "476.95000", "476.95000", false, false,
        "Australia/New Zealand rules: channel 3: 476.95000 MHz is UHF CB channel 22 or 23, for "
        "telemetry and telecommand: no voice",
        Field::Tx);
    row("UHF CB repeater input simplex", "au", "477.20000", "477.20000", false, false,
        "Australia/New Zealand rules: channel 3: 477.20000 MHz is a UHF CB repeater input: "
        "transmit there only to the repeater, receiving 750 kHz below, never simplex",
        Field::Tx);
    // 477.200 - 0.750 = 476.450, the exact offset the simplex warning above asks for, so the pair
    // is silent.
    row("UHF CB repeater pair", "au", "476.45000", "477.20000", false, true, "");
    row("UHF CB 80-channel wide", "au", "476.68750", "476.68750", true, false,
        "Australia/New Zealand rules: channel 3: 476.68750 MHz belongs to UHF CB, which is "
        "narrow only");
    row("UHF CB elsewhere", "us", "476.52500", "476.52500", true, true, "");
    row("Freenet High", "eu", "149.03750", "149.03750", false, true,
        "Europe (CEPT) rules: channel 3: 149.03750 MHz belongs to Freenet (Germany), limited to 1 "
        "W ERP: High is over it",
        Field::Power);
    row("coast station transmitting", "eu", "161.60000", "161.60000", true, false,
        "Europe (CEPT) rules: channel 3: 161.60000 MHz is a coast station's frequency: ships do "
        "not transmit there",
        Field::Tx);
    // Receives on the coast station's frequency and transmits 4.6 MHz lower, so the ship does not
    // send on 161.600 and no warning is due.
    row("marine duplex pair", "us", "161.60000", "157.00000", true, true, "");
    row("business itinerant wide", "us", "464.50000", "464.50000", true, false,
        "US rules: channel 3: 464.50000 MHz is a business frequency, where narrow (12.5 kHz) is "
        "required since 2013");
    row("China public band wide", "cn", "409.76250", "409.76250", true, false,
        "China rules: channel 3: 409.76250 MHz belongs to China's public walkie-talkie band, "
        "which is narrow only");
    row("China public band High", "cn", "409.98750", "409.98750", false, true,
        "China rules: channel 3: 409.98750 MHz belongs to China's public walkie-talkie band, "
        "limited to 0.5 W: High is over it",
        Field::Power);
    row("China public band elsewhere", "au", "409.76250", "409.76250", true, true, "");
    // A control row: wide and High together on a frequency of no listed service must stay silent.
    row("off every service", "us", "451.00000", "451.00000", true, true, "");
}

// Each rule in each region it holds in, and only there.
void TestChannelPlans::serviceRules()
{
    QFETCH(QString, region);
    QFETCH(QString, rx);
    QFETCH(QString, tx);
    QFETCH(bool, wide);
    QFETCH(bool, high);
    QFETCH(QString, said);
    QFETCH(Field, field);
    // Starts from a channel with default settings, then sets each property the row varies, so the
    // defaults for these cannot sway the result.
    Channel c = Channel::withDefaults(frequencyOf(rx));
    c.setTx(tx.isEmpty() ? Frequency() : frequencyOf(tx));
    c.setBandwidth(wide ? Channel::Bandwidth::Wide : Channel::Bandwidth::Narrow);
    c.setPower(high ? Channel::Power::High : Channel::Power::Low);
    const QList<ServiceCheck::Warning> warnings =
        ServiceCheck::check(3, c, *ServiceCheck::regionFromCode(region));
    // Demands exactly one warning or none, so a rule that fires twice, or two rules that overlap,
    // fail even when the expected text is among them.
    QCOMPARE(warnings.size(), said.isEmpty() ? 0 : 1);
    if (!said.isEmpty()) {
        QCOMPARE(ServiceCheck::describe(warnings.first()), said);
        // What a licence or only weaker reception covers is a note, no broken rule.
        const bool note = said.contains(QStringLiteral("GMRS licence (")) ||
                          said.contains(QStringLiteral("narrow is lawful"));
        QCOMPARE(warnings.first().isNote(), note);
        // Ties the two views together: a note must vanish from brokenRules() and any other warning
        // must remain in it.
        QCOMPARE(ServiceCheck::brokenRules(warnings).isEmpty(), note);
        QCOMPARE(warnings.first().field(), field);
        QVERIFY(!warnings.first().source.isEmpty());
    }
}

void TestChannelPlans::regionOfTheDesktop_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("region");
    QTest::newRow("Chinese in China") << "zh_CN"
                                      << "cn";
    QTest::newRow("English in Britain") << "en_GB"
                                        << "uk";
    QTest::newRow("English in Australia") << "en_AU"
                                          << "au";
    // New Zealand has no code of its own and shares the region of Australia.
    QTest::newRow("English in New Zealand") << "en_NZ"
                                            << "au";
    QTest::newRow("German in Germany") << "de_DE"
                                       << "eu";
    QTest::newRow("Polish in Poland") << "pl_PL"
                                      << "eu";
    QTest::newRow("English in the US") << "en_US"
                                       << "us";
    // The "C" locale names no country, so this row pins the fallback region.
    QTest::newRow("no locale") << "C"
                               << "us";
}

void TestChannelPlans::regionOfTheDesktop()
{
    QFETCH(QString, locale);
    QFETCH(QString, region);
    QCOMPARE(ServiceCheck::regionCode(ServiceCheck::regionForLocale(locale)), region);
    // Region codes are read in any case: "CN" has to give the same region as the locale zh_CN.
    QCOMPARE(ServiceCheck::regionFromCode(region.toUpper()), ServiceCheck::regionForLocale(locale));
    // An unknown code gives an empty result and does not fall back to a default region as an
    // unplaced locale does.
    QVERIFY(!ServiceCheck::regionFromCode(QStringLiteral("mars")));
}

// Supplies a main() without a GUI application, so the test runs with no display. The .moc include
// has to follow because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestChannelPlans)
#include "tst_channelplans.moc"
