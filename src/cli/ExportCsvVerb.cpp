#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/DocumentText.h"
#include "core/RadioData.h"

int Verbs::exportCsv(const QStringList &args, AppConfig *)
{
    Cli::Verb verb(QStringLiteral("Writes the channels of a data file as CSV."), args,
                   {Cli::option("output", "CSV file; standard output when left out", "FILE.csv")},
                   QStringLiteral("FILE.dat"));
    const QString path = verb.single();
    if (verb.done())
        return verb.status();
    RadioData data;
    if (const int status = Cli::openData(path, &data); status != Cli::Success)
        return status;
    return Cli::saveText(verb.value("output"), DocumentText::ToCsv(data));
}
