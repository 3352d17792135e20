#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/files/AppConfig.h"
#include "core/image/RadioData.h"
#include "core/report/ReportBuilder.h"
#include "report/ReportRenderer.h"

#include <QBuffer>

int Verbs::report(const QStringList &args, AppConfig *config)
{
    Cli::Verb verb(
        QStringLiteral("Writes the report that Print Preview shows as a PDF file."), args,
        {Cli::option("output", "PDF file to write; - for standard output", "FILE.pdf"),
         Cli::option("language",
                     "language file: a name beside the program, such as English or "
                     "Chinese, or a path to an .Ini file",
                     "NAME"),
         Cli::option("paper", "letter (the default) or a4", "PAPER")},
        {{QStringLiteral("FILE.dat"), QStringLiteral("data file; - for standard input")}});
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
    RadioData data;
    if (const int status = Cli::openData(path, &data); status != Cli::Success)
        return status;
    // The same tables Print Preview shows, from the same language texts.
    const ReportTables tables =
        ReportBuilder::build(data, config->languageFile(), config->messages());
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    if (!ReportRenderer(tables).writePdf(&pdf, paper == QLatin1String("a4") ? QPageSize::A4
                                                                            : QPageSize::Letter)) {
        Cli::err(QStringLiteral("%1: the report cannot be drawn").arg(verb.value("output")));
        return Cli::FileError;
    }
    return Cli::writeOutput(verb.value("output"), pdf.data());
}
