#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QPageSize>

class AppConfig;
class ReportTables;

namespace Cli {
class Verb;
}

// What the verbs that print (report, job-report) share: --output, --language
// and --paper, and the PDF drawn onto the output.
namespace ReportOutput {

QList<QCommandLineOption> options();
// Checks --output and --paper and loads --language into the configuration
// before any text is taken from it; false when the verb ends here (its
// help shown, or failed with its status).
bool prepare(Cli::Verb &verb, AppConfig *config, QPageSize::PageSizeId *paper);
// The report as a PDF on the paper, into --output; an exit status.
int write(const Cli::Verb &verb, const ReportTables &tables, QPageSize::PageSizeId paper);

} // namespace ReportOutput
