#include "cli/ReportOutput.h"
#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/files/AppConfig.h"
#include "core/image/RadioData.h"
#include "core/report/ReportBuilder.h"

int Verbs::report(const QStringList &args, AppConfig *config)
{
    Cli::Verb verb(
        QStringLiteral("Writes the report that Print Preview shows as a PDF file."), args,
        ReportOutput::options(),
        {{QStringLiteral("FILE.dat"), QStringLiteral("data file; - for standard input")}});
    const QString path = verb.single();
    QPageSize::PageSizeId paper = QPageSize::Letter;
    if (!ReportOutput::prepare(verb, config, &paper))
        return verb.status();
    if (Cli::outputIsAnInput(verb.value("output"), {path}))
        return Cli::Usage;
    RadioData data;
    if (const int status = Cli::openData(path, &data); status != Cli::Success)
        return status;
    // The same tables Print Preview shows, from the same language texts.
    const ReportTables tables =
        ReportBuilder::build(data, config->languageFile(), config->messages());
    return ReportOutput::write(verb, tables, paper);
}
