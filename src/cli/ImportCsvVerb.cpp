#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/DocumentText.h"
#include "core/FileAccess.h"
#include "core/ModelCatalogue.h"
#include "core/RadioData.h"
#include "core/RadioModel.h"

int Verbs::importCsv(const QStringList &args, AppConfig *)
{
    Cli::Verb verb(
        QStringLiteral("Builds a data file from CSV channels. Settings and messages "
                       "come from --base, or are the defaults. Every bad row is listed "
                       "and nothing is written."),
        args,
        {Cli::option("output", "data file to write", "FILE.dat"),
         Cli::option("base", "data file giving settings, messages, model and band", "FILE.dat"),
         Cli::option("model", "model code: 5520 or 5510", "CODE"),
         Cli::option("band", "band label, such as \"450 - 470MHz\"", "LABEL")},
        QStringLiteral("FILE.csv"));
    const QString path = verb.single();
    if (!verb.need("output"))
        return verb.status();
    RadioData data;
    if (verb.isSet("base")) {
        if (const int status = Cli::openData(verb.value("base"), &data); status != Cli::Success)
            return status;
    }
    if (verb.isSet("model")) {
        const RadioModel *model = ModelCatalogue::findByCode(verb.value("model"));
        if (!model) {
            Cli::err(QStringLiteral("--model: %1 is not a model code (5520 or 5510)")
                         .arg(verb.value("model")));
            return Cli::Usage;
        }
        if (model != &data.model()) {
            data.setModel(*model);
            data.setBand(model->defaultBand());
        }
    }
    if (verb.isSet("band")) {
        const QString band = verb.value("band");
        if (!data.model().bands().contains(band)) {
            Cli::err(QStringLiteral("--band: '%1' is not a band of %2 (%3)")
                         .arg(band, data.model().displayName(),
                              data.model().bands().join(QStringLiteral(", "))));
            return Cli::Usage;
        }
        data.setBand(band);
    }
    QByteArray csv;
    QString why;
    if (FileAccess::readRegularFile(path, 1024 * 1024, &csv, &why) !=
        FileAccess::ReadStatus::Read) {
        Cli::err(QStringLiteral("%1: %2").arg(path, why));
        return Cli::FileError;
    }
    const QString output = verb.value("output");
    if (!FileAccess::canWrite(output, &why)) {
        Cli::err(QStringLiteral("%1: cannot be written: %2").arg(output, why));
        return Cli::FileError;
    }
    QStringList errors;
    if (!DocumentText::FromCsv(QString::fromUtf8(csv), &data, &errors)) {
        constexpr int Shown = 50;
        for (const QString &e : errors.mid(0, Shown))
            Cli::err(QStringLiteral("%1: %2").arg(path, e));
        if (errors.size() > Shown)
            Cli::err(
                QStringLiteral("%1: and %2 more problems").arg(path).arg(errors.size() - Shown));
        Cli::err(QStringLiteral("nothing was written"));
        return Cli::FileError;
    }
    return Cli::saveData(output, data);
}
