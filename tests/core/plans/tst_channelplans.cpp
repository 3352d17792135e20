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

class TestChannelPlans : public QObject
{
    Q_OBJECT

private slots:
    void everyPlanLoadsSavesAndChecksClean();
    void serviceRules_data();
    void serviceRules();
};

// Every shipped plan is a whole document the radio accepts: it saves and
// opens again unchanged, lies in its band and breaks no service rule.
void TestChannelPlans::everyPlanLoadsSavesAndChecksClean()
{
    const QList<ChannelPlans::Plan> &plans = ChannelPlans::all();
    QCOMPARE(plans.size(), 9);
    QTemporaryDir dir;
    for (const ChannelPlans::Plan &plan : plans) {
        QVERIFY2(!plan.name.isEmpty() && !plan.chineseName.isEmpty() &&
                     !plan.description.isEmpty() && !plan.chineseDescription.isEmpty() &&
                     !plan.source.isEmpty(),
                 qPrintable(plan.id));
        QString why;
        const std::optional<RadioData> data = ChannelPlans::load(plan, &why);
        QVERIFY2(data, qPrintable(why));
        QCOMPARE(data->model().code(), plan.modelCode);
        QVERIFY2(data->usedChannels() > 0, qPrintable(plan.id));
        QVERIFY2(DocumentCheck::check(*data).isEmpty(), qPrintable(plan.id));
        QVERIFY2(ServiceCheck::check(*data).isEmpty(), qPrintable(plan.id));
        const BandEdges band = data->bandEdges();
        for (int n = 1; n <= data->channelCount(); ++n) {
            const Channel c = data->channel(n);
            if (c.isUsed())
                QVERIFY2(c.rx() >= band.low && c.rx() <= band.high,
                         qPrintable(plan.id + u' ' + c.rx().toString()));
        }
        const QString path = dir.filePath(plan.id + QStringLiteral(".dat"));
        QVERIFY(DataFile::save(path, *data, &why));
        QCOMPARE(DataFile::load(path).data, *data);
        QCOMPARE(ChannelPlans::find(plan.name), &plan);
    }
    // The services' own figures, where a slip would matter most.
    const RadioData pmr = *ChannelPlans::load(*ChannelPlans::find(QStringLiteral("pmr446")));
    QCOMPARE(pmr.usedChannels(), 16);
    QCOMPARE(pmr.channel(16).rx().toString(), QStringLiteral("446.19375"));
    QCOMPARE(pmr.channel(1).bandwidth(), Channel::Bandwidth::Narrow);
    QCOMPARE(pmr.channel(1).power(), Channel::Power::Low);
    const RadioData weather =
        *ChannelPlans::load(*ChannelPlans::find(QStringLiteral("noaa-weather")));
    QCOMPARE(weather.usedChannels(), 7);
    QVERIFY(weather.channel(7).tx().isNull());
    QCOMPARE(weather.channel(7).rx().toString(), QStringLiteral("162.55000"));
    const RadioData murs = *ChannelPlans::load(*ChannelPlans::find(QStringLiteral("MURS")));
    QCOMPARE(murs.channel(3).bandwidth(), Channel::Bandwidth::Narrow);
    QCOMPARE(murs.channel(4).bandwidth(), Channel::Bandwidth::Wide);
    QVERIFY(!ChannelPlans::find(QStringLiteral("nowhere")));
}

void TestChannelPlans::serviceRules_data()
{
    QTest::addColumn<QString>("rx");
    QTest::addColumn<QString>("tx");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<QString>("said");
    QTest::newRow("wide PMR446")
        << "446.05625"
        << "446.05625" << true
        << "channel 3: 446.05625 MHz belongs to PMR446, which is narrow only";
    QTest::newRow("narrow PMR446") << "446.05625"
                                   << "446.05625" << false << "";
    QTest::newRow("wide FRS interstitial") << "467.61250"
                                           << "467.61250" << true
                                           << "channel 3: 467.61250 MHz belongs to FRS, which is "
                                              "narrow only";
    QTest::newRow("transmitting NOAA") << "162.47500"
                                       << "162.47500" << false
                                       << "channel 3: 162.47500 MHz belongs to NOAA Weather Radio, "
                                          "which is receive only: the channel transmits there";
    QTest::newRow("receiving NOAA") << "162.47500"
                                    << "" << true << "";
    QTest::newRow("wide MURS 151.880") << "151.88000"
                                       << "151.88000" << true
                                       << "channel 3: 151.88000 MHz belongs to MURS, which is "
                                          "narrow only";
    QTest::newRow("wide MURS 154.570") << "154.57000"
                                       << "154.57000" << true << "";
    QTest::newRow("off every service") << "451.00000"
                                       << "451.00000" << true << "";
}

void TestChannelPlans::serviceRules()
{
    QFETCH(QString, rx);
    QFETCH(QString, tx);
    QFETCH(bool, wide);
    QFETCH(QString, said);
    Channel c = Channel::withDefaults(frequencyOf(rx));
    c.setTx(tx.isEmpty() ? Frequency() : frequencyOf(tx));
    c.setBandwidth(wide ? Channel::Bandwidth::Wide : Channel::Bandwidth::Narrow);
    const QList<ServiceCheck::Warning> warnings = ServiceCheck::check(3, c);
    QCOMPARE(warnings.size(), said.isEmpty() ? 0 : 1);
    if (!said.isEmpty()) {
        QCOMPARE(ServiceCheck::describe(warnings.first()), said);
        QCOMPARE(warnings.first().field(),
                 warnings.first().rule == Rule::NarrowOnly ? Field::Bandwidth : Field::Tx);
    }
}

QTEST_GUILESS_MAIN(TestChannelPlans)
#include "tst_channelplans.moc"
