#include "cli/ReportOutput.h"
#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/files/AppConfig.h"
#include "core/fleet/StationLog.h"
#include "core/image/DataFile.h"
#include "core/report/JobReport.h"

#include <algorithm>

int Verbs::jobReport(const QStringList &args, AppConfig *config)
{
    Cli::Verb verb(
        QStringLiteral("Prints a station log as the job report a dealer hands over with the "
                       "radios: a page per day and plan, the radios in order and the totals."),
        args,
        ReportOutput::options() << Cli::option(
            "plan",
            "the plan the log names, where it is not beside the log (its checksum "
            "must be the logged one)",
            "FILE.dat"),
        {{QStringLiteral("LOG.csv"),
          QStringLiteral("a station log (station --log, Clone Station)")}});
    const QString path = verb.single();
    QPageSize::PageSizeId paper = QPageSize::Letter;
    if (!ReportOutput::prepare(verb, config, &paper))
        return verb.status();
    JobReport::Input input;
    QString error;
    if (!JobReport::read(path, &input, &error)) {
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
        const QString checksum = StationLog::planChecksum(plan);
        const bool named = std::any_of(input.rows.cbegin(), input.rows.cend(),
                                       [&](const auto &row) { return row.checksum == checksum; });
        if (!named) {
            Cli::err(
                QStringLiteral("%1: the log names no plan of checksum %2").arg(planPath, checksum));
            return Cli::FileError;
        }
        input.plans.insert(checksum, plan);
    }
    return ReportOutput::write(verb, JobReport::build(input, config->languageFile()), paper);
}
