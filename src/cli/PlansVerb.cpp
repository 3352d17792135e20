/*
 * Two verbs over the built-in channel plans: one prints a line for each plan, the other turns a
 * chosen plan into a data file. Both take their plans from ChannelPlans, so an id printed by the
 * first is what the second looks up. Making a file goes from finding the plan, through loading it
 * for the band last read from that model, to saving; a step that fails returns its exit status
 * before saveData() is reached.
 */
#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/plans/ChannelPlans.h"
#include "core/settings/AppConfig.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"

int Verbs::plans(const QStringList &args, AppConfig *)
{
    Cli::Verb verb(QStringLiteral("Lists the channel plans that come with the program, one a "
                                  "line: its name for new --plan, the model, the channel count, "
                                  "the bands it fits, the name shown and what it holds."),
                   args, {});
    if (verb.done())
        return verb.status();
    for (const ChannelPlans::Plan &plan : ChannelPlans::all()) {
        // A plan that does not load is still listed, with 0 channels, so it does not end the list.
        const std::optional<RadioData> data = ChannelPlans::load(plan);
        // Each arg() call fills the lowest markers left: id and model take %1 and %2, the count
        // %3, the last three texts %4 to %6. Changing the order of the calls moves values into
        // other columns.
        Cli::out(QStringLiteral("%1\t%2\t%3 channels\t%4\t%5: %6\n")
                     .arg(plan.id, plan.modelCode)
                     .arg(data ? data->usedChannels() : 0)
                     .arg(ChannelPlans::fittingBands(plan).join(QStringLiteral(", ")), plan.name,
                          plan.description));
    }
    return Cli::Success;
}

int Verbs::newDocument(const QStringList &args, AppConfig *config)
{
    Cli::Verb verb(QStringLiteral("Makes a data file from a channel plan that comes with the "
                                  "program (see plans): its channels, its model, the model's "
                                  "default settings, and the band of the radio read last when "
                                  "the plan fits it, else the plan's own band."),
                   args,
                   {Cli::option("plan", "the plan's name, as plans lists it", "NAME"),
                    Cli::option("output", "data file to write; - for standard output", "FILE.dat"),
                    Cli::regionOption()});
    if (verb.done())
        return verb.status();
    if (!verb.need("plan") || !verb.need("output"))
        return verb.status();
    const ChannelPlans::Plan *plan = ChannelPlans::find(verb.value("plan"));
    if (!plan) {
        QStringList ids;
        for (const ChannelPlans::Plan &p : ChannelPlans::all())
            ids << p.id;
        Cli::err(QStringLiteral("--plan: %1 is no plan; the plans are %2")
                     .arg(verb.value("plan"), ids.join(QStringLiteral(", "))));
        return Cli::Usage;
    }
    QString why;
    const QString radioBand = config->lastReadBand(plan->modelCode);
    const std::optional<RadioData> data = ChannelPlans::load(*plan, &why, radioBand);
    if (!data) {
        Cli::err(why);
        return Cli::FileError;
    }
    if (!Cli::checkWritable(verb.value("output")))
        return Cli::FileError;
    // The band of the result is compared, not the one asked for, since load() may have kept the
    // plan's own. The comparison uses the untrimmed text; trimming is for the message only.
    Cli::note(data->band() == radioBand
                  ? QStringLiteral("%1: in the band of the radio read last, %2")
                        .arg(plan->id, data->band().trimmed())
                  : QStringLiteral("%1: in the plan's own band, %2")
                        .arg(plan->id, data->band().trimmed()));
    // A plan keeps its own region's rules; in another region it may not.
    Cli::warnServiceRules(plan->id, *data);
    Cli::noticeCertifiedOnly(*data);
    return Cli::saveData(verb.value("output"), *data);
}
