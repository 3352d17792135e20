/*
 * Turns a CSV channel list into a radio data file. The options are checked first, then model and
 * band are settled from the options, --base or the frequencies of the list, and only then are the
 * rows read, because they are judged against both. The lenient reading returns rows with notes,
 * which are told and counted before they are applied; the strict reading fills the data directly
 * and returns messages. Both work towards one local RadioData that is saved by the last call of
 * either path, so an earlier return saves nothing.
 */
#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/exchange/ChannelCsv.h"
#include "core/image/RadioData.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"

#include <QMap>

namespace {

using ChannelCsv::Note;
using Kind = ChannelCsv::Note::Kind;

// Skipped rows are told one by one up to this many; then counted by reason.
constexpr int ToldSkips = 10;

// Why a row was skipped, as the count says it.
QString skipReason(Kind kind, const RadioModel &model, bool zeroBased)
{
    // The phrase follows a number, as in "3 beyond channel 16" for a radio of 16 channels, so it
    // must read well after one row and after many. Kinds without a case of their own get the
    // wording for a row outside the model.
    switch (kind) {
    case Kind::NoChannel:
        return QStringLiteral("numbered outside %1")
            .arg(ChannelCsv::channelRange(model.channelCount(), zeroBased));
    case Kind::NoRoom:
        return QStringLiteral("beyond channel %1").arg(model.channelCount());
    case Kind::UnsupportedSkipped:
        return QStringLiteral("holding values this radio has no place for");
    default:
        return QStringLiteral("outside the range of %1").arg(model.displayName());
    }
}

// What would store them.
QString skipRemedy(Kind kind)
{
    // Printed when no row at all was stored. A kind added to skipReason needs its counterpart
    // here, or it gets the advice about --model.
    switch (kind) {
    case Kind::NoChannel:
        return QStringLiteral("--renumber places the rows in order from channel 1");
    case Kind::NoRoom:
        return QStringLiteral("--from N starts the rows at channel N");
    case Kind::UnsupportedSkipped:
        return QStringLiteral("change those values in the list");
    default:
        return QStringLiteral("give the model the list is for with --model");
    }
}

} // namespace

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
                     "channels are skipped, a wrong value still writes nothing"),
         Cli::option("renumber",
                     "place the rows in the list's order from channel 1, whatever their "
                     "Locations; reads leniently"),
         Cli::option("from", "with --renumber, place the first row at channel N", "N"),
         Cli::option("take-fitting",
                     "skip rows outside the model's range instead of refusing the list; reads "
                     "leniently"),
         Cli::option("skip-unsupported",
                     "skip rows whose only trouble is a value this radio has no place for "
                     "(a mode such as DV or Auto, a tone mode such as TSQL-R or DTCS-R, Power "
                     "Mid) instead of refusing the list; reads leniently"),
         Cli::option("verbose", "tell every skipped row, not the first 10"), Cli::regionOption()},
        {{QStringLiteral("FILE.csv"), QStringLiteral("channel list; - for standard input")}});
    const QString path = verb.single();
    if (!verb.need("output"))
        return verb.status();
    // An output that is also the list or the base would replace what the user gave, so this is
    // settled before either is read.
    if (Cli::outputIsAnInput(verb.value("output"), {path, verb.value("base")}))
        return Cli::Usage;
    ChannelCsv::ReadOptions placing;
    // --from alone is enough to renumber, since a first channel means nothing while the rows keep
    // their own Locations.
    placing.renumber = verb.isSet("renumber") || verb.isSet("from");
    placing.takeFitting = verb.isSet("take-fitting");
    placing.skipUnsupported = verb.isSet("skip-unsupported");
    if (verb.isSet("from")) {
        bool ok = false;
        // toInt leaves ok false for text such as "x", so both the parse and the range must hold; 0
        // and 17 are refused as well.
        placing.from = verb.value("from").toInt(&ok);
        if (!ok || placing.from < 1 || placing.from > 16) {
            Cli::err(
                QStringLiteral("--from: %1 is not a channel from 1 to 16").arg(verb.value("from")));
            return Cli::Usage;
        }
    }
    // Each placing option turns on the lenient reading by itself: readStrict has no parameter for
    // them, so they would have no effect there.
    const bool lenient =
        verb.isSet("lenient") || placing.renumber || placing.takeFitting || placing.skipUnsupported;
    RadioData data;
    if (verb.isSet("base")) {
        if (const int status = Cli::openData(verb.value("base"), &data); status != Cli::Success)
            return status;
    }
    // Stays null while no option names a model. Without --base the frequencies of the list then
    // choose; with --base its model is kept.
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
            // The loop runs to the end, so of two models with the same label the later one would
            // be taken. A label no model has leaves model null and is refused at the band check
            // below.
            if (candidate.bands().contains(verb.value("band")))
                model = &candidate;
        }
    }
    // Compared by address, not by content. When --model names the model data already has, its band
    // is kept; another model starts from its own default band, as the old label may not exist
    // there.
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
    if (!lenient && ChannelCsv::isExchangeLayout(csv)) {
        Cli::err(QStringLiteral("%1: line 1: the header is the exchange layout's (Location, "
                                "Frequency, Duplex ...), which --lenient reads; without it only "
                                "the grid's columns are read")
                     .arg(path));
        Cli::err(QStringLiteral("nothing was written"));
        return Cli::FileError;
    }
    // Nothing named the model: the one whose range holds every frequency of the list.
    if (!model && !verb.isSet("base")) {
        // A --band cannot arrive here: a known label has set model and an unknown one was refused.
        // The band taken from the list therefore overrides nothing the user chose.
        const ChannelCsv::ModelFit fit = ChannelCsv::fitModels(csv);
        const RadioModel *chosen = fit.choice();
        // Several models hold every frequency, a tie only the user can settle. It must return
        // before the next test, which also looks for a missing choice but is meant for lists that
        // no single model holds.
        if (!chosen && !fit.holding.isEmpty()) {
            QStringList names;
            for (const RadioModel *m : fit.holding)
                names << m->displayName();
            Cli::err(QStringLiteral("%1: the frequencies fit %2 alike; give the model with "
                                    "--model 5520 or --model 5510")
                         .arg(path, names.join(QStringLiteral(" and "))));
            Cli::err(QStringLiteral("nothing was written"));
            return Cli::FileError;
        }
        if (!chosen && fit.mostRows()) {
            // A mixed list: read for the model that holds most of its rows, in
            // the band that holds most of them, and said so.
            const RadioModel *most = fit.mostRows();
            data.setModel(*most);
            data.setBand(ChannelCsv::bandFor(csv, *most));
            // rowsHeld is indexed in catalogue order, so the distance from the first model to this
            // one finds its count. The later arg calls fill %4 and %5, because the first has used
            // up %1 to %3.
            Cli::err(QStringLiteral("%1: the frequencies fit no one model: read for %2, the "
                                    "model that holds %4 of the %5 rows, band %3; give --model "
                                    "5520 or --model 5510 for the other")
                         .arg(path, most->displayName(), data.band().trimmed())
                         .arg(fit.rowsHeld[std::distance(ModelCatalogue::models().data(), most)])
                         .arg(fit.rowsWithFrequencies));
        } else if (chosen) {
            if (chosen != &data.model())
                data.setModel(*chosen);
            data.setBand(ChannelCsv::bandFor(csv, *chosen));
            // A list without frequencies gives no ground for saying that they fit, so the choice
            // is then made without a note.
            if (fit.hasFrequencies)
                Cli::note(QStringLiteral("%1: the frequencies fit only %2: read for %2, band %3, "
                                         "the band that holds most of the list")
                              .arg(path, chosen->displayName(), data.band().trimmed()));
        }
    } else if (model && !verb.isSet("band") && !verb.isSet("base")) {
        // Replaces the default band set together with the model above. With --base this branch is
        // not taken: the band of the base stands, or the default one if --model changed the model.
        data.setBand(ChannelCsv::bandFor(csv, *model));
        Cli::note(QStringLiteral("%1: read for %2, band %3: the band that holds most of the list")
                      .arg(path, model->displayName(), data.band().trimmed()));
    }
    if (lenient) {
        // Model and band must be final by now. The result is kept apart from data, so that every
        // row can be reported before a channel changes.
        const ChannelCsv::Import import =
            ChannelCsv::read(csv, data.model(), data.bandEdges(), {}, placing);
        if (!import.ok()) {
            Cli::err(QStringLiteral("%1: %2").arg(path, ChannelCsv::describe(import.failure)));
            Cli::err(QStringLiteral("nothing was written"));
            return Cli::FileError;
        }
        if (import.zeroBased)
            Cli::note(placing.renumber
                          ? QStringLiteral("%1: the Locations start at 0; the rows are placed in "
                                           "the list's order from channel %2 all the same")
                                .arg(path)
                                .arg(placing.from)
                          : QStringLiteral("%1: the Locations start at 0: Location 0 is read as "
                                           "channel 1, and so on")
                                .arg(path));
        // Skipped rows are told up to ToldSkips rows, then counted by reason:
        // a row is one row however many of its values put it out.
        int skipsTold = 0;
        QMap<Kind, int> untold;
        // skips counts all rows skipped with a reason, untold only those past the limit. Of 13
        // such rows without --verbose, 10 are told, skips adds up to 13 and untold to 3; with
        // --verbose untold stays empty.
        QMap<Kind, int> skips;
        bool outsideRefused = false;
        for (const ChannelCsv::Row &row : import.rows) {
            const bool skipped = row.status == ChannelCsv::Row::Status::Skipped;
            // The first skipping note gives the row its one reason in the counts. A row with two
            // such notes takes one of the ten places, though both its lines are printed.
            const auto firstSkip = std::find_if(row.notes.begin(), row.notes.end(),
                                                [](const Note &n) { return n.skips(); });
            const bool told = skipped && firstSkip != row.notes.end() &&
                              (skipsTold < ToldSkips || verb.isSet("verbose"));
            if (skipped && firstSkip != row.notes.end()) {
                ++skips[firstSkip->kind];
                if (told)
                    ++skipsTold;
                else
                    ++untold[firstSkip->kind];
            }
            for (const ChannelCsv::Note &note : row.notes) {
                const QString line = QStringLiteral("%1: line %2: %3")
                                         .arg(path)
                                         .arg(row.line)
                                         .arg(ChannelCsv::describe(note));
                if (skipped) {
                    // The values of a row that is not stored are not told.
                    if (note.skips() && told)
                        Cli::warn(line);
                    continue;
                }
                // Reached only by rows that were not skipped; remembered so that the refusal below
                // can offer --take-fitting.
                outsideRefused = outsideRefused || note.kind == Kind::OutsideModel;
                // An error does not end the loop: all rows get their messages first, and
                // refusedRows decides afterwards.
                if (note.refuses())
                    Cli::err(line);
                else if (note.warns())
                    Cli::warn(line);
                else
                    Cli::note(line);
            }
        }
        if (!untold.isEmpty()) {
            QStringList counts;
            int total = 0;
            // The map is ordered by Kind, so the reasons come in a fixed order. Untold counts of 2
            // and 1 give "and 3 more rows skipped", followed by each count with its reason.
            for (auto it = untold.cbegin(); it != untold.cend(); ++it) {
                counts << QStringLiteral("%1 %2")
                              .arg(it.value())
                              .arg(skipReason(it.key(), data.model(), import.zeroBased));
                total += it.value();
            }
            Cli::warn(QStringLiteral("%1: and %2 more %3 skipped: %4 (--verbose tells each)")
                          .arg(path)
                          .arg(total)
                          .arg(total == 1 ? QStringLiteral("row") : QStringLiteral("rows"),
                               counts.join(QStringLiteral(", "))));
        }
        if (import.namesNotKept > 0)
            Cli::warn(QStringLiteral("%1: this radio keeps no names or comments; not kept: %2")
                          .arg(path)
                          .arg(import.namesNotKept));
        // One refused row stops the whole import, even when others could be stored.
        if (const int refused = import.refusedRows(); refused > 0) {
            Cli::err(QStringLiteral("%1: %2 the radio cannot store")
                         .arg(path, refused == 1
                                        ? QStringLiteral("1 row holds values")
                                        : QStringLiteral("%1 rows hold values").arg(refused)));
            // A mixed list: the half that fits can be taken.
            if (outsideRefused)
                Cli::err(QStringLiteral("--take-fitting skips the rows outside the range of %1 "
                                        "and takes the rest")
                             .arg(data.model().displayName()));
            Cli::err(QStringLiteral("nothing was written"));
            return Cli::FileError;
        }
        if (import.storedRows() == 0 && skips.isEmpty()) {
            // A header alone, or rows of blanks: nothing to store is no list.
            Cli::err(QStringLiteral("%1: the list holds no channel to store (no row gives a "
                                    "frequency)")
                         .arg(path));
            Cli::err(QStringLiteral("nothing was written"));
            return Cli::FileError;
        }
        // At least one row was skipped here, so firstKey has a key to give. Only a strictly larger
        // count replaces it: counts of 2, 5 and 5 end with the second reason.
        if (import.storedRows() == 0 && !skips.isEmpty()) {
            Kind commonest = skips.firstKey();
            for (auto it = skips.cbegin(); it != skips.cend(); ++it) {
                if (it.value() > skips.value(commonest))
                    commonest = it.key();
            }
            Cli::err(QStringLiteral("%1: no row of the list could be stored: %2 %3 %4; %5")
                         .arg(path)
                         .arg(skips.value(commonest))
                         .arg(skips.value(commonest) == 1 ? QStringLiteral("row is")
                                                          : QStringLiteral("rows are"),
                              skipReason(commonest, data.model(), import.zeroBased),
                              skipRemedy(commonest)));
            Cli::err(QStringLiteral("nothing was written"));
            return Cli::FileError;
        }
        // The list is the channel list; only what the exchange layout lacks comes from --base.
        const QList<Channel> channels =
            import.apply(data.channels(), ChannelCsv::ApplyMode::ReplaceAll);
        // Channels are numbered from 1 and the list from 0, so apply has to return an entry for
        // each channel of the model.
        for (int n = 1; n <= data.channelCount(); ++n)
            data.setChannel(n, channels[n - 1]);
        Cli::warnServiceRules(path, data);
        return Cli::saveData(output, data);
    }
    QStringList errors, warnings;
    // This reader takes text, so the bytes are decoded as UTF-8 first, where the lenient one gets
    // them raw. It works on data itself; after a failure data is dropped by the return below, so a
    // half-read list is not saved.
    const bool read = ChannelCsv::readStrict(QString::fromUtf8(csv), &data, &errors, &warnings);
    for (const QString &w : std::as_const(warnings))
        Cli::warn(QStringLiteral("%1: %2").arg(path, w));
    if (!read) {
        // With 53 errors, 50 are printed and more is 3; with 50 or fewer it is zero or negative
        // and the closing line is left out.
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
    Cli::warnServiceRules(path, data);
    return Cli::saveData(output, data);
}
