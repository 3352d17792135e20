/*
 * Turns channel list text into checked rows, finds the model or band a list suits, merges rows
 * into existing channels and writes lists out again. read and readText check the input and then
 * share readRecords, which splits it, tells the two layouts apart and has placeRows settle which
 * rows are skipped and which channels the rest take. The caller's channels are not touched on the
 * way: apply builds a new list from the rows. fitModels and bandFor repeat the same reading for
 * each model or band and compare the notes it leaves.
 */
#include "core/exchange/ChannelCsvDetail.h"

#include "core/image/RadioData.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"

using Field = Channel::Field;
using Kind = ChannelCsv::Note::Kind;

namespace ChannelCsv {

using namespace detail;

namespace {

// Rows the dealer left out, rows outside the model's range when only the
// fitting ones are taken, and the channels of a list placed in order.
void placeRows(QList<Row> *rows, const RadioModel &model, const ReadOptions &options)
{
    // Positions outside the list are ignored. This runs first because the later steps go by
    // status: a row skipped here is no longer judged as refused and takes no channel when
    // renumbering.
    for (const int i : options.leftOut) {
        if (i >= 0 && i < rows->size()) {
            Row &row = (*rows)[i];
            row.status = Row::Status::Skipped;
            row.channel = 0;
        }
    }
    for (Row &row : *rows) {
        if (row.status != Row::Status::Refused)
            continue;
        // Outside the model's range: the row is skipped whatever else is
        // wrong with it, and counted once however many of its values are outside.
        const auto outside = std::find_if(row.notes.begin(), row.notes.end(), [](const Note &n) {
            return n.kind == Kind::OutsideModel;
        });
        if (options.takeFitting && outside != row.notes.end()) {
            // Copied before removeIf, because OutsideModel is itself a refusing note: it is
            // removed with the others, and the iterator is no longer valid afterwards.
            Note skip = *outside;
            skip.kind = Kind::NotFitting;
            row.notes.removeIf([](const Note &n) { return n.refuses(); });
            row.notes.prepend(skip);
            row.status = Row::Status::Skipped;
            row.channel = 0;
            continue;
        }
        // Values the radio has no place for, and nothing else wrong: left out when asked.
        const bool onlyUnsupported =
            std::all_of(row.notes.begin(), row.notes.end(),
                        [](const Note &n) { return !n.refuses() || n.kind == Kind::Unsupported; });
        // Notes that do not refuse are no obstacle: a row with Snapped and Unsupported is skipped,
        // while one with Unsupported and NotTone stays refused.
        if (options.skipUnsupported && onlyUnsupported) {
            for (Note &note : row.notes) {
                if (note.kind == Kind::Unsupported)
                    note.kind = Kind::UnsupportedSkipped;
            }
            row.status = Row::Status::Skipped;
            row.channel = 0;
        }
    }
    if (!options.renumber)
        return;
    int next = std::max(1, options.from);
    for (Row &row : *rows) {
        // Refused rows use up a channel just as stored ones do: Stored, Refused, Stored from
        // channel 5 take 5, 6 and 7. Empty and skipped rows are passed over and leave no gap in
        // the numbering.
        if (row.status != Row::Status::Stored && row.status != Row::Status::Refused)
            continue;
        // With 16 channels and a start at 15, two rows find a place and the third is the first to
        // get NoRoom.
        if (next > model.channelCount()) {
            row.status = Row::Status::Skipped;
            row.notes.append({Kind::NoRoom, QString(), QString(), QString()});
            continue;
        }
        row.channel = next++;
    }
}

Import readRecords(const QString &text, bool headerRequired, const RadioModel &model,
                   BandEdges band, const QList<Vocabulary> &extra, const ReadOptions &options)
{
    Import result;
    const QList<Vocabulary> words = vocabularies(extra);
    result.separator = detectSeparator(text);
    QList<CsvRecord> records;
    if (!CsvRecords::split(text, result.separator, CsvRecords::QuoteStart::AfterBlanks, &records)) {
        result.failure = Failure::OpenQuote;
        return result;
    }
    // Lines holding nothing but separators are no rows.
    records.removeIf([](const CsvRecord &r) {
        for (const QString &f : r.fields) {
            if (!f.trimmed().isEmpty())
                return false;
        }
        return true;
    });
    // Tested after the blank lines are gone, since constFirst below needs a record: a text of
    // nothing but separators ends here.
    if (records.isEmpty()) {
        result.failure = Failure::Empty;
        return result;
    }
    const QStringList first = records.constFirst().fields;
    if (isExchangeHeader(first)) {
        result.layout = Layout::Exchange;
        result.header = first;
        records.removeFirst();
        readExchangeRows(records, result.header, model, band, options.renumber, &result.rows,
                         &result.zeroBased);
        placeRows(&result.rows, model, options);
        for (const Row &row : std::as_const(result.rows)) {
            // Channels, not fields: a channel with a name and a comment is one.
            if (row.status == Row::Status::Stored)
                result.namesNotKept += row.name.isEmpty() && row.comment.isEmpty() ? 0 : 1;
        }
        return result;
    }
    std::array<int, Channel::FieldCount> columns = gridColumns(first, words);
    // columns holds each field's position in a record, or -1 where the text has none. The first
    // line counts as a header only when it names an RX column; otherwise it is data, or a failure
    // where a header is required.
    const bool headerFound = columns[size_t(Field::Rx)] >= 0;
    if (headerFound) {
        result.header = first;
        records.removeFirst();
        // Pasted rows go where the paste starts, whatever channels they came from.
        if (!headerRequired)
            columns[size_t(Field::Number)] = -1;
    } else if (headerRequired) {
        result.failure = Failure::NoRxColumn;
        return result;
    } else {
        // No header: the grid's columns, from Channel No. when the first value is a channel.
        bool isNumber = false;
        first.value(0).trimmed().toInt(&isNumber);
        // "5,460.05" starts with an integer, so start is 0 and RX is the second value;
        // "460.05,460.10" does not, so start is 1 and RX is the first. The size check makes a lone
        // "460" a frequency and not a channel number.
        const int start = isNumber && first.size() > 1 ? 0 : 1;
        columns.fill(-1);
        for (int f = start; f < Channel::FieldCount; ++f)
            columns[size_t(f)] = f - start;
        for (int f = 0; f < Channel::FieldCount; ++f)
            result.header << (f >= start ? words.constFirst().titles.value(f) : QString());
        result.header = result.header.mid(start);
        // A leading channel number matters only for the shift above. Its column is then dropped,
        // because pasted rows take the channels in turn.
        columns[size_t(Field::Number)] = -1;
    }
    // Defaults are noted only where a header promised the column.
    readGridRows(records, columns, result.header, model, band, words, headerFound, options.renumber,
                 &result.rows);
    placeRows(&result.rows, model, options);
    return result;
}

} // namespace

int Import::refusedRows() const
{
    return int(std::count_if(rows.begin(), rows.end(),
                             [](const Row &r) { return r.status == Row::Status::Refused; }));
}

int Import::skippedRows() const
{
    return int(std::count_if(rows.begin(), rows.end(),
                             [](const Row &r) { return r.status == Row::Status::Skipped; }));
}

int Import::storedRows() const
{
    return int(std::count_if(rows.begin(), rows.end(),
                             [](const Row &r) { return r.status == Row::Status::Stored; }));
}

QList<Channel> Import::apply(const QList<Channel> &current, ApplyMode mode) const
{
    // The sized list holds default channels, so under ReplaceAll whatever no row fills stays
    // unused.
    QList<Channel> channels =
        mode == ApplyMode::ReplaceAll ? QList<Channel>(current.size()) : current;
    for (const Row &row : rows) {
        // Keeps the index below in range; the channel 0 of a skipped row ends here as well.
        if (row.channel < 1 || row.channel > current.size())
            continue;
        Channel &channel = channels[row.channel - 1];
        if (row.status == Row::Status::Empty) {
            channel = Channel();
        } else if (row.status == Row::Status::Stored) {
            // Taken from current and not from channels: under ReplaceAll the entry in channels is
            // already blank, and the two settings kept below would be lost.
            const Channel &before = current[row.channel - 1];
            channel = row.values;
            if (layout == Layout::Exchange && before.isUsed()) {
                channel.setBeatShift(before.beatShift());
                channel.setBusyLockout(before.busyLockout());
            }
        }
    }
    return channels;
}

Import read(const QByteArray &bytes, const RadioModel &model, BandEdges band,
            const QList<Vocabulary> &extra, const ReadOptions &options)
{
    Import result;
    QString encoding;
    const QString text = decode(bytes, &encoding, &result.failure);
    if (!result.ok())
        return result;
    result = readRecords(text, true, model, band, extra, options);
    // Set after the call, because readRecords returns a fresh Import that replaces the one decode
    // reported into.
    result.encoding = encoding;
    return result;
}

bool isExchangeLayout(const QByteArray &bytes)
{
    QString encoding;
    Failure failure = Failure::None;
    const QString text = decode(bytes, &encoding, &failure);
    QList<CsvRecord> records;
    // Only the text up to the first line feed is split, so a quote left open further down does not
    // matter here. The separator is still judged from the whole text.
    if (failure != Failure::None ||
        !CsvRecords::split(text.section(u'\n', 0, 0), detectSeparator(text),
                           CsvRecords::QuoteStart::AfterBlanks, &records) ||
        records.isEmpty())
        return false;
    return isExchangeHeader(records.constFirst().fields);
}

Import readText(const QString &text, const RadioModel &model, BandEdges band,
                const QList<Vocabulary> &extra)
{
    Import result;
    // size() of a QString counts UTF-16 units, so here the limit applies to those and not to
    // bytes.
    if (text.size() > MaxBytes) {
        result.failure = Failure::TooLarge;
        return result;
    }
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Tab, line feed, carriage return and form feed are the only characters below 0x20 that
        // pass.
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != u'\f') || u == 0x7F) {
            result.failure = Failure::Binary;
            return result;
        }
    }
    result = readRecords(text, false, model, band, extra, {});
    result.encoding = QStringLiteral("UTF-16");
    return result;
}

// A preferred model that holds the list wins even when others hold it too. A list without
// frequencies rules nothing out, so the preference or the default model stands. Otherwise exactly
// one model must hold it: with two and no fitting preference the result is null, which the caller
// has to handle.
const RadioModel *ModelFit::choice(const RadioModel *preferred) const
{
    if (preferred && holding.contains(preferred))
        return preferred;
    if (!hasFrequencies)
        return preferred ? preferred : &ModelCatalogue::defaultModel();
    return holding.size() == 1 ? holding.constFirst() : nullptr;
}

const RadioModel *ModelFit::mostRows() const
{
    const RadioModel *best = nullptr;
    int most = 0;
    for (qsizetype i = 0; i < rowsHeld.size(); ++i) {
        if (rowsHeld[i] > most) {
            most = rowsHeld[i];
            // fitModels appends one count per model in catalogue order, so the index leads back to
            // the model. Since a count must exceed 0 to be taken, a list of which no model holds a
            // row gives null.
            best = ModelCatalogue::at(int(i));
        }
    }
    return best;
}

ModelFit fitModels(const QByteArray &bytes)
{
    ModelFit fit;
    // Every row counts, whatever its Location.
    ReadOptions everyRow;
    everyRow.renumber = true;
    for (const RadioModel &model : ModelCatalogue::models()) {
        // The default band is enough for this reading, as only OutsideModel notes are looked at
        // below.
        const Import import =
            read(bytes, model, BandTable::edges(model.defaultBand()), {}, everyRow);
        bool holds = import.ok();
        int held = 0;
        int withFrequency = 0;
        for (const Row &row : import.rows) {
            const bool outside = std::any_of(row.notes.begin(), row.notes.end(), [](const Note &n) {
                return n.kind == Kind::OutsideModel;
            });
            // A row refused for its range may have no usable values, so its note also counts as a
            // frequency given. Two rows inside and one outside make withFrequency 3 and held 2,
            // and the model does not hold the list.
            const bool given = row.values.isUsed() || outside;
            fit.hasFrequencies = fit.hasFrequencies || given;
            withFrequency += given ? 1 : 0;
            held += given && !outside ? 1 : 0;
            holds = holds && !outside;
        }
        fit.rowsHeld.append(held);
        fit.rowsWithFrequencies = std::max(fit.rowsWithFrequencies, withFrequency);
        // A readable list without any frequency is held by each model, which is why hasFrequencies
        // is recorded separately for choice.
        if (holds)
            fit.holding.append(&model);
    }
    return fit;
}

QString bandFor(const QByteArray &bytes, const RadioModel &model)
{
    QString best = model.defaultBand();
    qsizetype fewest = -1;
    ReadOptions everyRow;
    everyRow.renumber = true;
    for (const QString &band : model.bands()) {
        const Import import = read(bytes, model, BandTable::edges(band), {}, everyRow);
        qsizetype outside = 0;
        for (const Row &row : import.rows)
            outside += std::count_if(row.notes.begin(), row.notes.end(),
                                     [](const Note &n) { return n.kind == Kind::OutsideBand; });
        // The first band is taken because fewest is still -1. On a tie only the default band
        // replaces an earlier one: counts of 3, 2 and 2 give the second band, or the third if that
        // is the default. An unreadable list has no rows, so the bands tie at 0.
        if (fewest < 0 || outside < fewest || (outside == fewest && band == model.defaultBand())) {
            fewest = outside;
            best = band;
        }
    }
    return best;
}

QString write(const RadioData &data, Layout layout, const Vocabulary &words)
{
    const QChar separator = u',';
    auto line = [separator](QStringList fields) {
        for (QString &f : fields)
            f = csvField(f, separator);
        return fields.join(separator) + QStringLiteral("\r\n");
    };
    QString out = line(layout == Layout::Grid ? words.titles : exchangeHeader());
    for (int n = 1; n <= data.channelCount(); ++n) {
        const Channel c = data.channel(n);
        // Unused channels leave no line, so with channels 1 and 5 in use the list has two lines
        // after its header, and a line's position does not tell its channel.
        if (!c.isUsed())
            continue;
        out += line(layout == Layout::Grid ? gridFields(n, c, words) : exchangeFields(n, c));
    }
    return out;
}

} // namespace ChannelCsv
