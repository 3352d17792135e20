/*
 * Builds a printed job report from a station log, or from the inventory rows of a job. Inventory
 * rows are first turned into log text, so both sources pass through JobReport::read and fill the
 * same Input. Plans given by option are added to that Input after the log is read, since they are
 * matched against the checksums it names. Only when the plans are accounted for, or --without-plan
 * is given, are the tables built, counted in pages and written.
 */
#include "cli/ReportOutput.h"
#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/fleet/StationLog.h"
#include "core/image/DataFile.h"
#include "core/records/RecordStore.h"
#include "core/report/JobReport.h"
#include "core/settings/AppConfig.h"
#include "report/ReportRenderer.h"

#include <QBuffer>

int Verbs::jobReport(const QStringList &args, AppConfig *config)
{
    Cli::Verb verb(
        QStringLiteral("Prints a station log as the job report a dealer hands over with the "
                       "radios: a page per day and plan with the plan's channels, every radio "
                       "once with its last result, and the totals; attempts that failed and "
                       "radios written again follow in a part for the dealer."),
        args,
        ReportOutput::options()
            << Cli::option("plan",
                           "the plan the log names, where it is not beside the log (its "
                           "checksum must be the logged one)",
                           "FILE.dat")
            << Cli::option("without-plan",
                           "print without the channels of a plan that is not beside the log, "
                           "or changed after the job")
            << Cli::option("job", "the customer and order, as the report names them", "TEXT")
            << Cli::option("dealer", "who programmed the radios", "TEXT") << Cli::recordsOption(),
        {{QStringLiteral("LOG.csv"),
          QStringLiteral("a station log (station --log, Clone Station); - for standard input; "
                         "without it, the rows of --job in the inventory")}});
    // No log: the job's rows from the inventory, as a log of them.
    const bool fromRecords = verb.positional().isEmpty() && verb.isSet("job");
    // A log given together with --job is still read as the log; --job then only supplies the name
    // on the report.
    const QString path = fromRecords ? QString() : verb.single();
    QPageSize::PageSizeId paper = QPageSize::Letter;
    if (!ReportOutput::prepare(verb, config, &paper))
        return verb.status();
    JobReport::Input input;
    input.job = verb.value("job");
    input.dealer = verb.value("dealer");
    QString error;
    if (fromRecords) {
        const std::unique_ptr<RecordStore> store = Cli::openRecords(verb, *config);
        if (!store)
            return Cli::FileError;
        const auto rows = store->jobRows(input.job, &error);
        // A null result is a failed query with its reason in error; an empty one is a query that
        // worked and found nothing. They need different messages.
        if (!rows) {
            Cli::err(QStringLiteral("records: %1").arg(error));
            return Cli::FileError;
        }
        if (rows->isEmpty()) {
            Cli::err(QStringLiteral("no radio of the job \"%1\" in the inventory %2")
                         .arg(input.job, store->displayUrl()));
            return Cli::FileError;
        }
        QByteArray log = StationLog::logOf(*rows);
        // QBuffer works on the byte array it is given and does not own it, so log has to outlive
        // the buffer.
        QBuffer buffer(&log);
        buffer.open(QIODevice::ReadOnly);
        if (!JobReport::read(&buffer, store->displayUrl(), QString(), &input, &error)) {
            Cli::err(QStringLiteral("records: %1").arg(error));
            return Cli::FileError;
        }
    } else if (!JobReport::read(path, &input, &error)) {
        Cli::err(QStringLiteral("%1: %2").arg(path, error));
        return Cli::FileError;
    }
    // The log is the customer's record, and the plans beside it are read too.
    if (Cli::outputIsAnInput(verb.value("output"),
                             QStringList{path} << verb.values("plan") << input.planPaths))
        return Cli::Usage;
    for (const QString &planPath : verb.values("plan")) {
        RadioData plan;
        if (const int status = Cli::openData(planPath, &plan); status != Cli::Success)
            return status;
        // A plan whose checksum the log does not name is refused, even with --without-plan: it
        // would show channels the radios were not given.
        if (!JobReport::addPlan(&input, plan)) {
            Cli::err(QStringLiteral("%1: the log names no plan of checksum %2")
                         .arg(planPath, StationLog::planChecksum(plan)));
            return Cli::FileError;
        }
    }
    // A plan the report cannot show is said, not printed as a plan without channels.
    if (!input.missingPlans.isEmpty() || !input.changedPlans.isEmpty()) {
        // All missing and changed plans are listed before the decision, so one run shows every
        // plan to supply. With --without-plan the same lines are printed and the report goes on.
        for (const QString &plan : std::as_const(input.missingPlans))
            Cli::err(QStringLiteral("%1: the plan %2 is not beside the log").arg(path, plan));
        for (const QString &plan : std::as_const(input.changedPlans))
            Cli::err(QStringLiteral("%1: the plan beside the log is not %2: it changed after "
                                    "the job")
                         .arg(path, plan));
        if (!verb.isSet("without-plan")) {
            Cli::err(QStringLiteral("give the plan the radios got with --plan FILE.dat, or "
                                    "--without-plan to print without its channels"));
            return Cli::FileError;
        }
    }
    const ReportTables tables = JobReport::build(input, config->languageFile());
    Cli::note(QStringLiteral("%1 rows of the log on %2 pages")
                  .arg(input.rowCount)
                  .arg(ReportRenderer(tables).pageCount(paper)));
    return ReportOutput::write(verb, tables, paper);
}
