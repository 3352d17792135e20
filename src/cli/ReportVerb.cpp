/*
 * Turns one data file into the PDF report, with a plan's channel card at its end when --plan names
 * one. The command line, the data file and the plan are checked in turn, and the first that fails
 * decides the exit status. Only then are the tables built and handed to ReportOutput::write().
 */
#include "cli/ReportOutput.h"
#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/image/RadioData.h"
#include "core/plans/ChannelPlans.h"
#include "core/report/ReportBuilder.h"
#include "core/settings/AppConfig.h"

int Verbs::report(const QStringList &args, AppConfig *config)
{
    Cli::Verb verb(
        QStringLiteral("Writes the report that Print Preview shows as a PDF file; with --plan, "
                       "it ends with the plan's channel card for the channels that hold it."),
        args,
        ReportOutput::options() << Cli::option(
            "plan", "a shipped plan (see plans) whose channel card to print", "NAME"),
        {{QStringLiteral("FILE.dat"), QStringLiteral("data file; - for standard input")}});
    const QString path = verb.single();
    QPageSize::PageSizeId paper = QPageSize::Letter;
    // Must come before the card and the tables: it loads --language into config, from which both
    // the card's language and the report's texts are taken.
    if (!ReportOutput::prepare(verb, config, &paper))
        return verb.status();
    // Checked before the data file is opened, so that the PDF cannot replace the file it is made
    // from.
    if (Cli::outputIsAnInput(verb.value("output"), {path}))
        return Cli::Usage;
    RadioData data;
    if (const int status = Cli::openData(path, &data); status != Cli::Success)
        return status;
    QStringList card;
    if (verb.isSet("plan")) {
        const ChannelPlans::Plan *plan = ChannelPlans::find(verb.value("plan"));
        if (!plan) {
            Cli::err(
                QStringLiteral("--plan: %1 is no plan; plans lists them").arg(verb.value("plan")));
            return Cli::Usage;
        }
        card = ChannelPlans::card(*plan, data,
                                  config->languageLocale().startsWith(QLatin1String("zh")));
        // An empty card is no error: the report is still written, and the status does not change.
        if (card.isEmpty())
            Cli::warn(QStringLiteral("%1: no channel holds the %2 plan's frequencies: no card")
                          .arg(path, plan->id));
    }
    // The same tables Print Preview shows, from the same language texts.
    const ReportTables tables =
        ReportBuilder::build(data, config->languageFile(), config->messages(), card);
    return ReportOutput::write(verb, tables, paper);
}
