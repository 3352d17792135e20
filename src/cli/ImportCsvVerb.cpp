#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/exchange/ChannelCsv.h"
#include "core/image/RadioData.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"

int Verbs::importCsv(const QStringList &args, AppConfig *)
{
    Cli::Verb verb(
        QStringLiteral("Builds a data file from CSV channels. Settings and messages "
                       "come from --base, or are the defaults. Every bad row is listed "
                       "and nothing is written. --lenient reads lists as the windows' Import "
                       "Channels does and says every change on standard error."),
        args,
        {Cli::option("output", "data file to write; - for standard output", "FILE.dat"),
         Cli::option("base", "data file giving settings, messages, model and band", "FILE.dat"),
         Cli::option("model", "model code: 5520 or 5510", "CODE"),
         Cli::option("band", "band label, such as \"450 - 470MHz\"", "LABEL"),
         Cli::option("lenient",
                     "columns by name in English or Chinese and in any order, other separators "
                     "and encodings, \"67\" for 67.0, the exchange layout; rows outside the "
                     "channels are skipped, a wrong value still writes nothing")},
        {{QStringLiteral("FILE.csv"), QStringLiteral("channel list; - for standard input")}});
    const QString path = verb.single();
    if (!verb.need("output"))
        return verb.status();
    RadioData data;
    if (verb.isSet("base")) {
        if (const int status = Cli::openData(verb.value("base"), &data); status != Cli::Success)
            return status;
    }
    const RadioModel *model = nullptr;
    if (verb.isSet("model")) {
        model = ModelCatalogue::findByCode(verb.value("model"));
        if (!model) {
            Cli::err(QStringLiteral("--model: %1 is not a model code (5520 or 5510)")
                         .arg(verb.value("model")));
            return Cli::Usage;
        }
    } else if (verb.isSet("band") && !verb.isSet("base")) {
        // A band names its model.
        for (const RadioModel &candidate : ModelCatalogue::models()) {
            if (candidate.bands().contains(verb.value("band")))
                model = &candidate;
        }
    }
    if (model && model != &data.model()) {
        data.setModel(*model);
        data.setBand(model->defaultBand());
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
    if (const int status = Cli::readInput(path, ChannelCsv::MaxBytes, &csv); status != Cli::Success)
        return status;
    const QString output = verb.value("output");
    if (!Cli::checkWritable(output))
        return Cli::FileError;
    // Nothing named the model: the one whose range holds every frequency of the list.
    if (!model && !verb.isSet("base")) {
        const ChannelCsv::ModelFit fit = ChannelCsv::fitModels(csv);
        const RadioModel *chosen = fit.choice();
        if (!chosen) {
            QStringList names;
            for (const RadioModel *m : fit.holding)
                names << m->displayName();
            Cli::err(QStringLiteral("%1: %2; read for %3, the model assumed; give the model with "
                                    "--model 5520 or --model 5510")
                         .arg(path,
                              names.isEmpty() ? QStringLiteral("the frequencies fit no one model")
                                              : QStringLiteral("the frequencies fit %1 alike")
                                                    .arg(names.join(QStringLiteral(" and "))),
                              data.model().displayName()));
            if (!names.isEmpty()) {
                Cli::err(QStringLiteral("nothing was written"));
                return Cli::FileError;
            }
        } else if (chosen != &data.model()) {
            data.setModel(*chosen);
            data.setBand(ChannelCsv::bandFor(csv, *chosen));
            Cli::note(QStringLiteral("%1: the frequencies fit only %2: read for %2, band %3")
                          .arg(path, chosen->displayName(), data.band().trimmed()));
        }
    }
    if (verb.isSet("lenient")) {
        const ChannelCsv::Import import = ChannelCsv::read(csv, data.model(), data.bandEdges());
        if (!import.ok()) {
            Cli::err(QStringLiteral("%1: %2").arg(path, ChannelCsv::describe(import.failure)));
            Cli::err(QStringLiteral("nothing was written"));
            return Cli::FileError;
        }
        if (import.zeroBased)
            Cli::note(QStringLiteral("%1: the Locations start at 0: Location 0 is read as "
                                     "channel 1, and so on")
                          .arg(path));
        for (const ChannelCsv::Row &row : import.rows) {
            for (const ChannelCsv::Note &note : row.notes) {
                const QString line = QStringLiteral("%1: line %2: %3")
                                         .arg(path)
                                         .arg(row.line)
                                         .arg(ChannelCsv::describe(note));
                if (note.refuses())
                    Cli::err(line);
                else if (note.warns() || note.skips())
                    Cli::warn(line);
                else
                    Cli::note(line);
            }
        }
        if (import.namesNotKept > 0)
            Cli::warn(QStringLiteral("%1: this radio keeps no names or comments; not kept: %2")
                          .arg(path)
                          .arg(import.namesNotKept));
        if (const int refused = import.refusedRows(); refused > 0) {
            Cli::err(QStringLiteral("%1: %2 the radio cannot store")
                         .arg(path, refused == 1
                                        ? QStringLiteral("1 row holds values")
                                        : QStringLiteral("%1 rows hold values").arg(refused)));
            Cli::err(QStringLiteral("nothing was written"));
            return Cli::FileError;
        }
        // The list is the channel list; only what the exchange layout lacks comes from --base.
        const QList<Channel> channels =
            import.apply(data.channels(), ChannelCsv::ApplyMode::ReplaceAll);
        for (int n = 1; n <= data.channelCount(); ++n)
            data.setChannel(n, channels[n - 1]);
        return Cli::saveData(output, data);
    }
    QStringList errors, warnings;
    const bool read = ChannelCsv::readStrict(QString::fromUtf8(csv), &data, &errors, &warnings);
    for (const QString &w : std::as_const(warnings))
        Cli::warn(QStringLiteral("%1: %2").arg(path, w));
    if (!read) {
        constexpr int Shown = 50;
        for (const QString &e : errors.mid(0, Shown))
            Cli::err(QStringLiteral("%1: %2").arg(path, e));
        if (const qsizetype more = errors.size() - Shown; more > 0)
            Cli::err(QStringLiteral("%1: and %2")
                         .arg(path, more == 1 ? QStringLiteral("1 more problem")
                                              : QStringLiteral("%1 more problems").arg(more)));
        Cli::err(QStringLiteral("nothing was written"));
        return Cli::FileError;
    }
    return Cli::saveData(output, data);
}
