/*
 * Gives verbs that make a PDF a shared set of options and the two steps that use them. prepare()
 * comes first: it checks the options, switches the language and fills in the paper size, and on a
 * refusal leaves the exit status in the verb. write() then draws the tables at that paper size, to
 * the file or to standard output, and returns the exit status itself.
 */
#include "cli/ReportOutput.h"

#include "cli/Verb.h"
#include "report/ReportRenderer.h"

#include <QBuffer>

QList<QCommandLineOption> ReportOutput::options()
{
    return {Cli::option("output", "PDF file to write; - for standard output", "FILE.pdf"),
            Cli::option("language",
                        "language file: a name beside the program, such as English or "
                        "Chinese, or a path to an .Ini file",
                        "NAME"),
            Cli::option("paper", "letter (the default) or a4", "PAPER")};
}

bool ReportOutput::prepare(Cli::Verb &verb, AppConfig *config, QPageSize::PageSizeId *paper)
{
    if (!verb.need("output"))
        return false;
    if (Cli::outputIsARecord(verb.value("output"))) {
        verb.fail(Cli::Usage);
        return false;
    }
    if (verb.isSet("language") && !Cli::useLanguage(config, verb.value("language"))) {
        verb.fail(Cli::FileError);
        return false;
    }
    // Case does not matter: 'A4' becomes 'a4' and passes. The message below quotes the option as
    // it was typed.
    const QString name =
        verb.isSet("paper") ? verb.value("paper").toLower() : QStringLiteral("letter");
    if (name != QLatin1String("letter") && name != QLatin1String("a4")) {
        Cli::err(QStringLiteral("--paper: '%1' is neither letter nor a4").arg(verb.value("paper")));
        verb.fail(Cli::Usage);
        return false;
    }
    *paper = name == QLatin1String("a4") ? QPageSize::A4 : QPageSize::Letter;
    return true;
}

int ReportOutput::write(const Cli::Verb &verb, const ReportTables &tables,
                        QPageSize::PageSizeId paper)
{
    const QString output = verb.value("output");
    const ReportRenderer renderer(tables);
    if (!Cli::isStandardStream(output)) {
        // Straight into the file: a report of thousands of pages is never held whole.
        QString why;
        if (!renderer.writePdf(output, paper, &why)) {
            Cli::err(QStringLiteral("%1: %2").arg(output, why));
            return Cli::FileError;
        }
        return Cli::Success;
    }
    // Standard output gets the report only once it is drawn in full, so a failed drawing sends no
    // part of it; the price is the whole PDF in memory.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    if (!renderer.writePdf(&pdf, paper)) {
        Cli::err(QStringLiteral("%1: the report cannot be drawn").arg(output));
        return Cli::FileError;
    }
    return Cli::writeOutput(output, pdf.data());
}
