#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/files/AppConfig.h"
#include "core/fleet/StationLog.h"
#include "core/image/DataFile.h"
#include "core/report/JobReport.h"
#include "report/ReportRenderer.h"

#include <QBuffer>

int Verbs::jobReport(const QStringList &args, AppConfig *config)
{
    Cli::Verb verb(
        QStringLiteral("Prints a station log as the job report a dealer hands over with the "
                       "radios: a page per day and plan, the radios in order and the totals."),
        args,
        {Cli::option("output", "PDF file to write; - for standard output", "FILE.pdf"),
         Cli::option("plan",
                     "the plan the log names, where it is not beside the log (its checksum "
                     "must be the logged one)",
                     "FILE.dat"),
         Cli::option("language",
                     "language file: a name beside the program, such as English or "
                     "Chinese, or a path to an .Ini file",
                     "NAME"),
         Cli::option("paper", "letter (the default) or a4", "PAPER")},
        {{QStringLiteral("LOG.csv"),
          QStringLiteral("a station log (station --log, Clone Station)")}});
    const QString path = verb.single();
    if (!verb.need("output"))
        return verb.status();
    if (verb.isSet("language") && !Cli::useLanguage(config, verb.value("language")))
        return Cli::FileError;
    const QString paper =
        verb.isSet("paper") ? verb.value("paper").toLower() : QStringLiteral("letter");
    if (paper != QLatin1String("letter") && paper != QLatin1String("a4")) {
        Cli::err(QStringLiteral("--paper: '%1' is neither letter nor a4").arg(verb.value("paper")));
        return Cli::Usage;
    }
    JobReport::Input input;
    QString error;
    if (!JobReport::read(path, &input, &error)) {
        Cli::err(QStringLiteral("%1: %2").arg(path, error));
        return Cli::FileError;
    }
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
    const ReportTables tables = JobReport::build(input, config->languageFile());
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    if (!ReportRenderer(tables).writePdf(&pdf, paper == QLatin1String("a4") ? QPageSize::A4
                                                                            : QPageSize::Letter)) {
        Cli::err(QStringLiteral("%1: the report cannot be drawn").arg(verb.value("output")));
        return Cli::FileError;
    }
    return Cli::writeOutput(verb.value("output"), pdf.data());
}
