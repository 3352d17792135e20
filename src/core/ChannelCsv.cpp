/*
 * Turns CSV or pasted text into channels for one radio model and writes channels back as text, in
 * the grid's own columns or in an exchange layout known by its Location and Frequency titles. The
 * text is decoded, split into records and matched to a layout by its first line; each record then
 * becomes a Row with a status, values and notes on what was changed or refused. No channel changes
 * until Import::apply merges the rows into a copy of the current list. fitModels and bandFor run
 * the same reader over their candidates and judge by its notes.
 */
#include "core/ChannelCsv.h"

#include "core/ChannelText.h"
#include "core/CsvRecords.h"
#include "core/ModelCatalogue.h"
#include "core/RadioData.h"
#include "core/RadioModel.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cmath>

using Field = Channel::Field;
using Kind = ChannelCsv::Note::Kind;

namespace ChannelCsv {

namespace {

// A title as columns are matched: case and blanks ignored.
QString keyOf(const QString &title)
{
    // "RX Frequency" and "rxfrequency" both give "rxfrequency". The byte order mark is dropped
    // too: readText does not strip it, and it would keep the first title from matching.
    QString key;
    for (const QChar c : title) {
        if (!c.isSpace() && c != QChar(0xFEFF))
            key += c;
    }
    return key.toCaseFolded();
}

// The separator of the first line: the most frequent of tab, semicolon and comma outside quotes.
QChar detectSeparator(const QString &text)
{
    // Counting ends at the first line end outside quotes, so a quoted title with a line break in
    // it does not cut the line short. A doubled quote toggles the flag twice and leaves it as it
    // was.
    int tabs = 0, semicolons = 0, commas = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u'\t')
            ++tabs;
        else if (!quoted && c == u';')
            ++semicolons;
        else if (!quoted && c == u',')
            ++commas;
    }
    // Tab wins a tie with either of the others, but only when there is one at all; without that
    // test a line with no separator would count as tabbed. Semicolon has to beat comma outright,
    // and comma is the fallback.
    if (tabs >= semicolons && tabs >= commas && tabs > 0)
        return u'\t';
    if (semicolons > commas)
        return u';';
    return u',';
}

// A number as a spreadsheet may write it: "451", "451.125", "451,125" or "451.125 MHz";
// the text with a point, or empty when it is no such number.
QString numberText(QString text)
{
    text = text.trimmed();
    if (text.endsWith(QLatin1String("mhz"), Qt::CaseInsensitive))
        text.chop(3);
    text = text.trimmed();
    // A lone comma is the decimal sign only when there is no point: "451,125" becomes "451.125",
    // while in "1,451.125" the comma stays and the loop below refuses the text.
    if (!text.contains(u'.') && text.count(u',') == 1)
        text.replace(u',', u'.');
    // Signs, exponents and letters are refused here, so "-5" and "4e2" give empty text. Repeated
    // points pass and are left to the parser that gets the text.
    for (const QChar c : std::as_const(text)) {
        if (!c.isDigit() && c != u'.')
            return QString();
    }
    return text;
}

// False for an empty cell as well as for text that is no number, so a blank is not taken for zero.
bool readNumber(const QString &text, double *value)
{
    const QString number = numberText(text);
    return !number.isEmpty() && ChannelText::parseDecimal(number, value);
}

// Reads the value only; the model's range, the raster and the band are left to checkFrequency.
std::optional<Frequency> readFrequencyValue(const QString &text)
{
    return Frequency::parse(numberText(text));
}

// A tone as a spreadsheet or another programmer may write it: "67" and "67.00"
// for 67.0, "023", "D23N", "d023" and "23" (no CTCSS tone is that low) for
// D023N, "D023R" for D023I. Empty text when the value is no tone.
QString toneText(const QString &text)
{
    QString t = text.trimmed().toUpper();
    if (t.endsWith(QLatin1String("HZ")))
        t = t.chopped(2).trimmed();
    static const QRegularExpression dcs(QStringLiteral("^D?([0-7]{1,3})([NIR]?)$"));
    // Three characters with a leading zero are taken as a DCS code before any number is tried, so
    // "023" becomes D023N. A text that enters this branch does not fall back to CTCSS: "D999"
    // fails the pattern and is no tone.
    const bool leadingZero = t.size() == 3 && t.startsWith(u'0');
    if (t.startsWith(u'D') || leadingZero) {
        const QRegularExpressionMatch m = dcs.match(t);
        if (!m.hasMatch())
            return QString();
        const QString polarity = m.captured(2).isEmpty() || m.captured(2) == QLatin1String("N")
                                     ? QStringLiteral("N")
                                     : QStringLiteral("I");
        return u'D' + m.captured(1).rightJustified(3, u'0') + polarity;
    }
    QString number = t;
    if (!number.contains(u'.') && number.count(u',') == 1)
        number.replace(u',', u'.');
    double v = 0.0;
    if (!ChannelText::parseDecimal(number, &v))
        return QString();
    // Digits and points only, whatever else the parser may accept, so that a signed number does
    // not pass as a tone.
    for (const QChar c : number) {
        if (!c.isDigit() && c != u'.')
            return QString();
    }
    // At most one decimal: "67.00" passes, while 67.05 gives 670.5, half a step from a whole
    // number, and is refused. The tolerance takes up the binary rounding of v * 10.
    if (std::abs(v * 10.0 - std::round(v * 10.0)) > 1e-6)
        return QString();
    // CTCSS is tried before a bare DCS code, so "131" is read as 131.0; the code of those digits
    // has to be written "D131".
    if (v >= 30.0 && v <= 290.0)
        return QString::number(v, 'f', 1);
    // Too low for CTCSS: a DCS code written without its D, if its digits are octal.
    const QRegularExpressionMatch m = dcs.match(number);
    // Numbers above the CTCSS range get here too: "23" becomes D023N and "311" becomes D311N. A
    // point keeps the pattern from matching, so "23.0" is no tone.
    if (m.hasMatch() && m.captured(2).isEmpty())
        return u'D' + m.captured(1).rightJustified(3, u'0') + u'N';
    return QString();
}

// A tone as toneText reads it; none when the value is no tone.
std::optional<Tone> readTone(const QString &text)
{
    // The text is brought to its one form first, so Tone::parse only meets texts such as "67.0" or
    // "D023I". It has the last word: a well-formed code that it turns down also ends as none.
    const QString tone = toneText(text);
    return tone.isEmpty() ? std::nullopt : Tone::parse(tone);
}

// Checks a frequency as the grid does: beyond the model's range it is refused
// rather than replaced; it is snapped to the raster and may lie outside the band.
// None when refused, with the note added.
std::optional<Frequency> checkFrequency(const QString &column, const QString &text,
                                        Frequency frequency, const RadioModel &model,
                                        BandEdges band, QList<Note> *notes)
{
    // The range is tested on the value as written, before snapping, and both limits themselves are
    // allowed.
    if (frequency > Frequency::fromMHz(model.maxFrequency()) ||
        frequency < Frequency::fromMHz(model.minFrequency())) {
        notes->append({Kind::OutsideModel, column, text.trimmed(), model.displayName()});
        return std::nullopt;
    }
    const Frequency snapped = frequency.snapped();
    if (snapped != frequency)
        notes->append({Kind::Snapped, column, text.trimmed(), snapped.toString()});
    // Lying outside the band adds a note but does not refuse the value. bandFor counts these notes
    // to choose a band, so they have to come from the snapped value that would be stored.
    if (snapped > Frequency::fromMHz(band.high) || snapped < Frequency::fromMHz(band.low))
        notes->append({Kind::OutsideBand, column, snapped.toString(), QString()});
    return snapped;
}

// Text that cannot be read and a value beyond the model get different kinds of note. fitModels
// depends on that: only OutsideModel speaks against a model, while a mistyped cell does not.
std::optional<Frequency> readFrequency(const QString &column, const QString &text,
                                       const RadioModel &model, BandEdges band, QList<Note> *notes)
{
    const std::optional<Frequency> frequency = readFrequencyValue(text);
    if (!frequency) {
        notes->append({Kind::NotFrequency, column, text.trimmed(), QString()});
        return std::nullopt;
    }
    return checkFrequency(column, text, *frequency, model, band, notes);
}

// An empty cell counts as no tone, so a blank tone cell does not refuse its row. Words are
// compared through keyOf, which makes "Off" and " NONE " match as well.
bool isNoneWord(const QString &text, const QList<Vocabulary> &words)
{
    const QString key = keyOf(text);
    if (key.isEmpty() || key == QLatin1String("off") || key == QLatin1String("none"))
        return true;
    for (const Vocabulary &w : words) {
        if (keyOf(w.none) == key)
            return true;
    }
    return false;
}

// A tone cell: no tone, a tone, or refused (false).
bool readToneCell(const QString &column, const QString &text, const QList<Vocabulary> &words,
                  Tone *tone, QList<Note> *notes)
{
    // The words for no tone have to be tried first, since readTone finds no tone in "None" and the
    // cell would be refused. A refused cell leaves *tone as the caller set it.
    if (isNoneWord(text, words)) {
        *tone = Tone();
        return true;
    }
    const std::optional<Tone> read = readTone(text);
    if (!read) {
        notes->append({Kind::NotTone, column, text.trimmed(), QString()});
        return false;
    }
    *tone = *read;
    // The note appears when the tone's own text differs from the cell, letter case included:
    // "d023" read as D023N is told, "D023N" is not.
    if (tone->toString() != text.trimmed())
        notes->append({Kind::ToneRead, column, text.trimmed(), tone->toString()});
    return true;
}

// Call it with list fields only: whatever is not Power or Bandwidth gets the yes/no items. The
// reference points into w and is good only as long as w lives.
const QStringList &itemsOf(const Vocabulary &w, Field field)
{
    return field == Field::Power ? w.power : field == Field::Bandwidth ? w.bandwidth : w.yesNo;
}

// A list cell: the item index in any vocabulary; -1 and a note when it is no item.
int readItem(const QString &column, const QString &text, Field field,
             const QList<Vocabulary> &words, QList<Note> *notes)
{
    // The first match wins, in the order of the vocabularies, so a list written in one language
    // can be read while another is shown. Only the index is kept, which means that each vocabulary
    // must have its items in the same order.
    const QString key = keyOf(text);
    for (const Vocabulary &w : words) {
        const QStringList &items = itemsOf(w, field);
        for (int i = 0; i < items.size(); ++i) {
            if (keyOf(items[i]) == key)
                return i;
        }
    }
    // The note offers the items of the first vocabulary, which vocabularies() makes the English
    // one; that function also ensures that the list is not empty here.
    notes->append({Kind::NotItem, column, text.trimmed(),
                   itemsOf(words.constFirst(), field).join(QStringLiteral(", "))});
    return -1;
}

// English must stay first: notes and the header made up for pasted rows take their words from the
// first entry. The extra vocabularies come last, so an item word that a built-in one knows keeps
// its built-in index.
QList<Vocabulary> vocabularies(const QList<Vocabulary> &extra)
{
    QList<Vocabulary> words{Vocabulary::english(), Vocabulary::chinese()};
    words += extra;
    return words;
}

// The grid column each field is in, -1 when the text has no such column.
std::array<int, Channel::FieldCount> gridColumns(const QStringList &header,
                                                 const QList<Vocabulary> &words)
{
    // The titles stand in the order of Channel::Field, so f is both a title's position and the
    // field. The first matching column is kept and a repeated title is ignored, as are titles that
    // no vocabulary knows. No field is demanded here; readRecords insists on RX itself.
    std::array<int, Channel::FieldCount> columns;
    columns.fill(-1);
    for (int c = 0; c < header.size(); ++c) {
        const QString key = keyOf(header[c]);
        for (const Vocabulary &w : words) {
            for (int f = 0; f < Channel::FieldCount && f < w.titles.size(); ++f) {
                if (columns[size_t(f)] < 0 && keyOf(w.titles[f]) == key)
                    columns[size_t(f)] = c;
            }
        }
    }
    return columns;
}

// Every column of the exchange layout but Location and Frequency may be left out.
bool isExchangeHeader(const QStringList &header)
{
    // Whole titles are compared, so the grid's "RX Frequency", whose key is "rxfrequency", does
    // not count as "frequency" and a grid header is not taken for this layout.
    QStringList keys;
    for (const QString &title : header)
        keys << keyOf(title);
    return keys.contains(QLatin1String("location")) && keys.contains(QLatin1String("frequency"));
}

// Rows of the grid's columns.
void readGridRows(const QList<CsvRecord> &records, const std::array<int, Channel::FieldCount> &at,
                  const QStringList &titles, const RadioModel &model, BandEdges band,
                  const QList<Vocabulary> &words, bool noteDefaults, QList<Row> *rows)
{
    // Each record ends as one Row, so that the result accounts for every line read. A row without
    // a usable channel or without an RX text ends early; any other is read through to its last
    // cell, so that all of its faults are noted together.
    const int count = model.channelCount();
    QHash<int, int> seen;
    int next = 1;
    // A column the text does not have and a cell beyond the end of a short row both read as empty
    // text; has and lacks tell the two apart.
    auto cell = [&](const CsvRecord &r, Field f) {
        const int c = at[size_t(f)];
        return c >= 0 ? r.fields.value(c) : QString();
    };
    auto has = [&](Field f) { return at[size_t(f)] >= 0; };
    // A row shorter than the header: the columns it lacks take a new channel's values.
    auto lacks = [&](const CsvRecord &r, Field f) {
        // With the column at index 5 and a row of five fields, indices 0 to 4, the cell is
        // missing. Without noteDefaults this is false throughout, and a missing cell is treated
        // like an empty one.
        return noteDefaults && has(f) && at[size_t(f)] >= r.fields.size();
    };
    // Empty for a field without a column, because value() returns a default for the index -1.
    auto title = [&](Field f) { return titles.value(at[size_t(f)]); };

    for (const CsvRecord &r : records) {
        Row row;
        row.line = r.line;
        // The channel: from its column, else the next in turn.
        if (has(Field::Number)) {
            // Channels count from 1 up to and including the model's count. A row beyond that is
            // skipped rather than refused, so refusedRows does not count it.
            bool ok = false;
            const QString text = cell(r, Field::Number).trimmed();
            const int n = text.toInt(&ok);
            if (!ok || n < 1 || n > count) {
                row.status = Row::Status::Skipped;
                row.notes.append(
                    {Kind::NoChannel, title(Field::Number), text, QString::number(count)});
                rows->append(row);
                continue;
            }
            row.channel = n;
        } else {
            // A row takes the next channel even when its RX cell turns out empty, so gaps in a
            // pasted block keep their place. On a model with 16 channels the 17th row finds no
            // room.
            if (next > count) {
                row.status = Row::Status::Skipped;
                row.notes.append({Kind::NoRoom, QString(), QString(), QString()});
                rows->append(row);
                continue;
            }
            row.channel = next++;
        }
        // The first row to name a channel keeps it, even if that row is refused or empty later on,
        // because it is entered in seen before its values are read. The note gives the line of
        // that first row, and channel 0 makes apply pass this one over.
        if (seen.contains(row.channel)) {
            row.status = Row::Status::Refused;
            row.notes.append({Kind::Duplicate, title(Field::Number), QString::number(row.channel),
                              QString::number(seen[row.channel])});
            row.channel = 0;
            rows->append(row);
            continue;
        }
        seen.insert(row.channel, row.line);

        // A row without an RX text stands for an unused channel whatever its other cells hold, and
        // apply then clears the channel.
        const QString rxText = cell(r, Field::Rx);
        if (rxText.trimmed().isEmpty()) {
            row.status = Row::Status::Empty;
            rows->append(row);
            continue;
        }
        // Each value's notes say which field they are about.
        qsizetype tagged = 0;
        // Labels the notes added since the last call, so it has to run after one value is read and
        // before the next adds notes of its own.
        auto tag = [&](Field f) {
            for (; tagged < row.notes.size(); ++tagged)
                row.notes[tagged].field = f;
        };
        bool refused = false;
        // A refused RX does not end the row. A null frequency stands in for it while the other
        // cells are checked, and the row's status keeps the result from being applied.
        const std::optional<Frequency> rx =
            readFrequency(title(Field::Rx), rxText, model, band, &row.notes);
        tag(Field::Rx);
        refused = !rx;
        Channel channel = Channel::withDefaults(rx.value_or(Frequency()));
        // Three cases: a cell missing from a short row keeps the RX frequency that withDefaults
        // copied, with a note; an empty cell means receive only; and without a TX column TX
        // silently equals RX.
        if (lacks(r, Field::Tx)) {
            row.notes.append(
                {Kind::Defaulted, title(Field::Tx), QString(), channel.rx().toString()});
            tag(Field::Tx);
        } else if (has(Field::Tx)) {
            const QString txText = cell(r, Field::Tx);
            if (txText.trimmed().isEmpty()) {
                // An empty TX cell is the row's word for a channel that only receives.
                channel.setTx(Frequency());
                row.notes.append({Kind::ReceiveOnly, title(Field::Tx), QString(), QString()});
                tag(Field::Tx);
            } else {
                const std::optional<Frequency> tx =
                    readFrequency(title(Field::Tx), txText, model, band, &row.notes);
                tag(Field::Tx);
                refused = refused || !tx;
                channel.setTx(tx.value_or(Frequency()));
            }
        }
        // Without a column the tone stays none and nothing is noted. A refused tone also stays
        // none, but it refuses the row.
        for (Field f : {Field::DecodeTone, Field::EncodeTone}) {
            if (lacks(r, f)) {
                row.notes.append({Kind::Defaulted, title(f), QString(), words.constFirst().none});
                tag(f);
                continue;
            }
            if (!has(f))
                continue;
            Tone tone;
            if (!readToneCell(title(f), cell(r, f), words, &tone, &row.notes))
                refused = true;
            tag(f);
            channel.setTone(f, tone);
        }
        for (Field f : {Field::Power, Field::Bandwidth, Field::ScanAdd, Field::BeatShift,
                        Field::BusyLockout}) {
            // Under a header an empty list cell is noted as a default; without one the next test
            // passes it over silently. Either way the value from withDefaults stays, which is why
            // the note can take its text from the channel.
            if (lacks(r, f) || (noteDefaults && has(f) && cell(r, f).trimmed().isEmpty())) {
                row.notes.append({Kind::Defaulted, title(f), QString(),
                                  words.constFirst().listText(f, channel.listItem(f))});
                tag(f);
                continue;
            }
            if (!has(f) || cell(r, f).trimmed().isEmpty())
                continue;
            // An unknown item refuses the row but does not end the loop, so the remaining list
            // cells still get their notes.
            const int item = readItem(title(f), cell(r, f), f, words, &row.notes);
            tag(f);
            if (item < 0)
                refused = true;
            else
                channel.setListItem(f, item);
        }
        // No encode tone without a TX frequency, as in the grid.
        if (channel.tx().isNull())
            channel.setEncodeTone(Tone());
        // The values are set for a refused row as well, but apply copies them from stored rows
        // only.
        row.values = channel;
        row.status = refused ? Row::Status::Refused : Row::Status::Stored;
        rows->append(row);
    }
}

// Rows of the exchange layout.
void readExchangeRows(const QList<CsvRecord> &records, const QStringList &header,
                      const RadioModel &model, BandEdges band, QList<Row> *rows, bool *zeroBased)
{
    // Columns are found by title, so their order is free and an absent one reads as empty text. Of
    // repeated titles the first counts.
    QHash<QString, int> at;
    for (int c = 0; c < header.size(); ++c) {
        const QString key = keyOf(header[c]);
        if (!at.contains(key))
            at.insert(key, c);
    }
    const int count = model.channelCount();
    // Many radios number their memories from 0: a list whose Locations start at 0 is read so.
    const int locationColumn = at.value(QStringLiteral("location"), -1);
    std::optional<int> lowest;
    for (const CsvRecord &r : records) {
        bool ok = false;
        // All rows are looked at before the first is read, since the shift has to be known by
        // then: Locations 0 to 15 become channels 1 to 16. Cells that are no whole number do not
        // count, and a lowest value other than 0 leaves the numbers as written.
        const int n = r.fields.value(locationColumn).trimmed().toInt(&ok);
        if (ok)
            lowest = std::min(lowest.value_or(n), n);
    }
    *zeroBased = lowest == 0;
    const int offset = *zeroBased ? 1 : 0;
    QHash<int, int> seen;
    for (const CsvRecord &r : records) {
        // The name has to be given without blanks: the keys had theirs removed by keyOf, while
        // here only the case is folded.
        auto cell = [&](const char *name) {
            const int c = at.value(QString::fromLatin1(name).toCaseFolded(), -1);
            return c >= 0 ? r.fields.value(c).trimmed() : QString();
        };
        // Notes show the title as the list spells it, or the given name when the list has no such
        // column.
        auto title = [&](const char *name) {
            return header.value(at.value(QString::fromLatin1(name).toCaseFolded(), -1),
                                QString::fromLatin1(name));
        };
        Row row;
        row.line = r.line;
        // Name and comment have no place in Channel. They stay with the row, and readRecords
        // counts how many of them a stored list would lose.
        row.name = cell("name");
        row.comment = cell("comment");
        bool ok = false;
        // The limit in the note is in the list's own numbering: for 16 channels counted from 0 it
        // is 15.
        const int n = cell("location").toInt(&ok) + offset;
        if (!ok || n < 1 || n > count) {
            row.status = Row::Status::Skipped;
            row.notes.append({Kind::NoChannel, title("Location"), cell("location"),
                              QString::number(count - offset)});
            rows->append(row);
            continue;
        }
        if (seen.contains(n)) {
            row.status = Row::Status::Refused;
            row.notes.append(
                {Kind::Duplicate, title("Location"), QString::number(n), QString::number(seen[n])});
            rows->append(row);
            continue;
        }
        seen.insert(n, row.line);
        row.channel = n;
        if (cell("frequency").isEmpty()) {
            row.status = Row::Status::Empty;
            rows->append(row);
            continue;
        }

        QList<Note> &notes = row.notes;
        qsizetype tagged = 0;
        auto tag = [&](Field f) {
            for (; tagged < notes.size(); ++tagged)
                notes[tagged].field = f;
        };
        bool refused = false;
        // The frequency as written is kept beside the checked one, because the TX frequency is
        // worked out from it further down.
        const std::optional<Frequency> read = readFrequencyValue(cell("frequency"));
        std::optional<Frequency> rx;
        if (!read)
            notes.append({Kind::NotFrequency, title("Frequency"), cell("frequency"), QString()});
        else
            rx = checkFrequency(title("Frequency"), cell("frequency"), *read, model, band, &notes);
        refused = !rx;
        tag(Field::Rx);
        Channel channel = Channel::withDefaults(rx.value_or(Frequency()));
        // Replaces the No from withDefaults: in this layout a channel is scanned unless its Skip
        // cell says S.
        channel.setScanAdd(true);

        // TX from the duplex and the offset.
        const QString duplex = cell("duplex").toLower();
        // A null frequency stands for an empty cell, and no value at all for a cell that could not
        // be read; only the second refuses the row.
        std::optional<Frequency> txOffset = Frequency();
        if (!cell("offset").isEmpty())
            txOffset = Frequency::parse(numberText(cell("offset")));
        // An offset of nothing at all is written 0.000000.
        if (!txOffset && !numberText(cell("offset")).isEmpty()) {
            // A zero that Frequency::parse turned down is tried again as a plain number and counts
            // as no shift. Text that is no number keeps txOffset without a value.
            double zero = 1.0;
            if (readNumber(cell("offset"), &zero) && zero == 0.0)
                txOffset = Frequency();
        }
        // The offset is judged before the duplex, so an unreadable one refuses the row even when
        // the duplex would not use it.
        if (!txOffset) {
            notes.append({Kind::NotFrequency, title("Offset"), cell("offset"), QString()});
            refused = true;
        } else if (duplex.isEmpty()) {
            // Without a duplex the channel sends where it receives, and an offset left in its cell
            // is ignored.
            channel.setTx(channel.rx());
        } else if (duplex == QLatin1String("off")) {
            channel.setTx(Frequency());
            notes.append({Kind::ReceiveOnly, title("Duplex"), cell("duplex"), QString()});
        } else if (duplex == QLatin1String("split") && cell("offset").isEmpty()) {
            // For split the offset cell holds the TX frequency itself, so an empty one is a
            // missing frequency and not a shift of zero.
            notes.append({Kind::NoTxFrequency, title("Offset"), QString(), QString()});
            refused = true;
        } else if (duplex == QLatin1String("+") || duplex == QLatin1String("-") ||
                   duplex == QLatin1String("split")) {
            // The shift is counted from the RX frequency as written, not from the snapped one, so
            // that TX is rounded once and on its own. 451.125 with "-" and 5.000 gives 446.125. If
            // RX could not be read the base is null, but the row is refused already.
            const Frequency base = read.value_or(Frequency());
            const Frequency tx = duplex == QLatin1String("split") ? *txOffset
                                 : duplex == QLatin1String("+")   ? base + *txOffset
                                                                  : base - *txOffset;
            // The result is checked like a typed frequency, so a shift that leaves the model's
            // range refuses the row. The notes show the computed frequency, not the offset in the
            // cell.
            const std::optional<Frequency> checked =
                checkFrequency(title("Offset"), tx.toString(), tx, model, band, &notes);
            refused = refused || !checked;
            channel.setTx(checked.value_or(Frequency()));
        } else {
            notes.append({Kind::NotDuplex, title("Duplex"), cell("duplex"), QString()});
            refused = true;
        }
        tag(Field::Tx);

        // Tones: the mode says which columns hold the TX (encode) and RX (decode) tones.
        const QString polarity = cell("dtcspolarity").toUpper();
        // Index 0 of the polarity is the TX letter and index 1 the RX letter; a cell that does not
        // hold exactly two letters counts as "NN". R is the layout's sign for inverted, so code 23
        // with R is read as D023I.
        auto dcs = [&](const char *codeColumn, int polarityIndex, Tone *tone) {
            const QString code = cell(codeColumn);
            const QChar p = polarity.size() == 2 ? polarity[polarityIndex] : QChar(u'N');
            const QString text = u'D' + code.rightJustified(3, u'0') + (p == u'R' ? u'I' : u'N');
            const std::optional<Tone> found = readTone(text);
            *tone = found.value_or(Tone());
            // A letter other than N and R was read as N above, so it has to be caught here even
            // though the code itself gave a tone.
            if (!found || (p != u'N' && p != u'R')) {
                *tone = Tone();
                refused = true;
                // The code as the list writes it, told once however many tones use it.
                const QString written = u'D' + code.rightJustified(3, u'0') + p;
                // DTCS mode reads the same code for both directions and would note a bad one
                // twice. The polarity letter is part of the comparison, so a bad code with "NR" is
                // still told once for each letter.
                const bool told = std::any_of(notes.begin(), notes.end(), [&](const Note &note) {
                    return note.kind == Kind::NotTone && note.from == written;
                });
                if (!told)
                    notes.append({Kind::NotTone, title(codeColumn), written, QString()});
            }
        };
        auto ctcss = [&](const char *column, Tone *tone) {
            *tone = readTone(cell(column)).value_or(Tone());
            // readTone accepts DCS codes as well, and "23" would come back as D023N, so the kind
            // has to be tested. A cell that is no tone has become the empty tone by now and fails
            // the same test.
            if (tone->kind() != Tone::Kind::Ctcss) {
                notes.append({Kind::NotTone, title(column), cell(column), QString()});
                refused = true;
                *tone = Tone();
            }
        };
        Tone encode, decode;
        const QString mode = cell("tone");

        const QString modeKey = mode.toLower();
        // With no mode both tones stay none, whatever the tone columns hold. Those may be filled
        // without being in use, as exchangeFields does with 88.5 and 023.
        if (modeKey.isEmpty()) {
        } else if (modeKey == QLatin1String("tone")) {
            ctcss("rtonefreq", &encode);
            tag(Field::EncodeTone);
        } else if (modeKey == QLatin1String("tsql")) {
            // One tone serves both directions and comes from cToneFreq; rToneFreq is not looked at
            // in this mode.
            ctcss("ctonefreq", &encode);
            decode = encode;
            tag(Field::DecodeTone);
        } else if (modeKey == QLatin1String("dtcs")) {
            // Both directions share DtcsCode and differ only in polarity. RxDtcsCode is read in
            // Cross mode alone.
            dcs("dtcscode", 0, &encode);
            tag(Field::EncodeTone);
            dcs("dtcscode", 1, &decode);
            tag(Field::DecodeTone);
        } else if (modeKey == QLatin1String("cross")) {
            // The text names the TX side, an arrow and the RX side. Either side may be empty for
            // no tone, so "->DTCS" sets a decode code only.
            const QString cross = cell("crossmode");
            const qsizetype arrow = cross.indexOf(QLatin1String("->"));
            const QString tx = arrow < 0 ? QString() : cross.left(arrow).toLower();
            const QString rxMode = arrow < 0 ? QString() : cross.mid(arrow + 2).toLower();
            // Without an arrow both sides are empty and would pass for a channel without tones, so
            // the arrow itself is part of the test.
            const bool known =
                arrow >= 0 &&
                (tx.isEmpty() || tx == QLatin1String("tone") || tx == QLatin1String("dtcs")) &&
                (rxMode.isEmpty() || rxMode == QLatin1String("tone") ||
                 rxMode == QLatin1String("dtcs"));
            if (!known) {
                notes.append({Kind::Unsupported, title("CrossMode"), cross, QString()});
                refused = true;
            } else {
                if (tx == QLatin1String("tone"))
                    ctcss("rtonefreq", &encode);
                else if (tx == QLatin1String("dtcs"))
                    dcs("dtcscode", 0, &encode);
                tag(Field::EncodeTone);
                if (rxMode == QLatin1String("tone"))
                    ctcss("ctonefreq", &decode);
                else if (rxMode == QLatin1String("dtcs"))
                    dcs("rxdtcscode", 1, &decode);
                tag(Field::DecodeTone);
            }
        } else {
            notes.append({Kind::Unsupported, title("Tone"), mode, QString()});
            refused = true;
        }
        // Catches the note of an unknown Tone or CrossMode value; the other branches have labelled
        // theirs already.
        tag(Field::DecodeTone);
        channel.setDecodeTone(decode);
        channel.setEncodeTone(channel.tx().isNull() ? Tone() : encode);

        // An empty mode counts as FM, which is wide. Other modes, AM for one, refuse the row
        // instead of being stored as something near.
        const QString fmMode = cell("mode").toUpper();
        if (fmMode == QLatin1String("NFM"))
            channel.setBandwidth(Channel::Bandwidth::Narrow);
        else if (fmMode.isEmpty() || fmMode == QLatin1String("FM"))
            channel.setBandwidth(Channel::Bandwidth::Wide);
        else {
            notes.append({Kind::Unsupported, title("Mode"), cell("mode"), QString()});
            refused = true;
        }
        tag(Field::Bandwidth);
        // P is accepted and leaves the channel in the scan, like an empty cell; only S takes it
        // out.
        const QString skip = cell("skip").toUpper();
        if (skip == QLatin1String("S"))
            channel.setScanAdd(false);
        else if (!skip.isEmpty() && skip != QLatin1String("P")) {
            notes.append({Kind::NotItem, title("Skip"), cell("skip"), QStringLiteral("S, P")});
            refused = true;
        }
        tag(Field::ScanAdd);
        // Power: a level by name, or watts; up to 2 W is the low level.
        const QString power = cell("power");
        // The names are compared with the cell itself and not with this copy, because "LOW" also
        // ends in W and would be cut to "LO".
        QString watts = power.toUpper();
        if (watts.endsWith(u'W'))
            watts.chop(1);
        double w = 0.0;
        // An empty cell means high power. As watts, "1.0W" and "2" are low and "2.5W" is high,
        // while a zero is refused.
        if (power.isEmpty() || power.compare(QLatin1String("high"), Qt::CaseInsensitive) == 0)
            channel.setPower(Channel::Power::High);
        else if (power.compare(QLatin1String("low"), Qt::CaseInsensitive) == 0)
            channel.setPower(Channel::Power::Low);
        else if (readNumber(watts, &w) && w > 0.0)
            channel.setPower(w <= 2.0 ? Channel::Power::Low : Channel::Power::High);
        else {
            notes.append({Kind::NotPower, title("Power"), power, QString()});
            refused = true;
        }
        tag(Field::Power);
        row.values = channel;
        row.status = refused ? Row::Status::Refused : Row::Status::Stored;
        rows->append(row);
    }
}

// headerRequired tells a file from a paste: a file without an RX title fails, while pasted text is
// then read by position. The exchange header is looked for first in both cases. On failure the
// result carries no rows.
Import readRecords(const QString &text, bool headerRequired, const RadioModel &model,
                   BandEdges band, const QList<Vocabulary> &extra)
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
        // One cell with text keeps the record. Dropping others does not disturb the line numbers
        // in notes, since each record carries its own.
        for (const QString &f : r.fields) {
            if (!f.trimmed().isEmpty())
                return false;
        }
        return true;
    });
    // Tested after the blank records are gone, so that there is a first record to take the header
    // from.
    if (records.isEmpty()) {
        result.failure = Failure::Empty;
        return result;
    }
    // A copy, because the record is removed from the list below when it proves to be a header.
    const QStringList first = records.constFirst().fields;
    if (isExchangeHeader(first)) {
        result.layout = Layout::Exchange;
        result.header = first;
        records.removeFirst();
        readExchangeRows(records, result.header, model, band, &result.rows, &result.zeroBased);
        // Counts filled cells, not rows: a stored row with both a name and a comment adds 2. Rows
        // that are not stored add nothing.
        for (const Row &row : std::as_const(result.rows)) {
            if (row.status == Row::Status::Stored)
                result.namesNotKept +=
                    (row.name.isEmpty() ? 0 : 1) + (row.comment.isEmpty() ? 0 : 1);
        }
        return result;
    }
    std::array<int, Channel::FieldCount> columns = gridColumns(first, words);
    // RX is the one column that makes a first line a grid header; any other grid title may be
    // absent.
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
        // A whole number followed by more fields is taken for the channel number, so "5" and
        // "451.125" start at field 0. A first value of "451.125" is no whole number and starts at
        // RX, and so does a value that stands alone.
        first.value(0).trimmed().toInt(&isNumber);
        const int start = isNumber && first.size() > 1 ? 0 : 1;
        columns.fill(-1);
        // Maps the fields to positions: with start 1, RX is position 0 and TX position 1; with
        // start 0 they are 1 and 2.
        for (int f = start; f < Channel::FieldCount; ++f)
            columns[size_t(f)] = f - start;
        for (int f = 0; f < Channel::FieldCount; ++f)
            result.header << (f >= start ? words.constFirst().titles.value(f) : QString());
        // Cuts off the empty title put in for the channel number, so that a field's position finds
        // its own title when a note is written.
        result.header = result.header.mid(start);
        // The number was needed only to place the other columns. The rows are counted from 1 in
        // turn, as for pasted text with a header.
        columns[size_t(Field::Number)] = -1;
    }
    // Defaults are noted only where a header promised the column.
    readGridRows(records, columns, result.header, model, band, words, headerFound, &result.rows);
    return result;
}

// Quotes only a field that needs it, and doubles the quotes inside: a"b becomes "a""b". The
// separator is passed in because write uses commas and writeTabbed tabs.
QString csvField(const QString &field, QChar separator)
{
    if (!field.contains(separator) && !field.contains(u'"') && !field.contains(u'\n') &&
        !field.contains(u'\r'))
        return field;
    QString quoted = field;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// The cells follow the order of the titles in Vocabulary. An unused channel gives its number and
// nine empty cells, so the row keeps its width and is read back as an empty channel.
QStringList gridFields(int number, const Channel &c, const Vocabulary &words)
{
    QStringList fields{QString::number(number)};
    if (!c.isUsed()) {
        for (int i = 1; i < Channel::FieldCount; ++i)
            fields << QString();
        return fields;
    }
    // A channel without a TX frequency gets an empty cell, which readGridRows takes as receive
    // only.
    fields << c.rx().toString() << (c.tx().isNull() ? QString() : c.tx().toString());
    for (const Tone &tone : {c.decodeTone(), c.encodeTone()})
        fields << (tone.isNone() ? words.none : tone.toString());
    for (Field f :
         {Field::Power, Field::Bandwidth, Field::ScanAdd, Field::BeatShift, Field::BusyLockout})
        fields << words.listText(f, c.listItem(f));
    return fields;
}

QStringList exchangeFields(int number, const Channel &c)
{
    // Works in whole hertz and pads the remainder to six digits: 451125000 gives "451.125000" and
    // 5000 gives "0.005000". It expects a value that is not negative, hence the absolute
    // difference below.
    auto sixDecimals = [](qint64 hz) {
        return QStringLiteral("%1.%2").arg(hz / 1000000).arg(hz % 1000000, 6, 10, QLatin1Char('0'));
    };
    QString duplex, offset = sixDecimals(0);
    if (c.tx().isNull()) {
        duplex = QStringLiteral("off");
    } else {
        // A TX frequency that differs is written as a signed shift and not as split: RX 451.125
        // with TX 446.125 gives "-" and "5.000000".
        const qint64 diff = c.tx().hz() - c.rx().hz();
        if (diff != 0) {
            duplex = diff > 0 ? QStringLiteral("+") : QStringLiteral("-");
            offset = sixDecimals(std::abs(diff));
        }
    }
    // Encode is the TX tone, decode the RX tone.
    const QString enc = c.encodeTone().toString(), dec = c.decodeTone().toString();
    const bool encDcs = enc.startsWith(u'D'), decDcs = dec.startsWith(u'D');
    QString mode, rTone = QStringLiteral("88.5"), cTone = QStringLiteral("88.5");
    QString code = QStringLiteral("023"), rxCode = QStringLiteral("023"), cross;
    QString polarity = QStringLiteral("NN");
    auto pol = [](const QString &tone) { return tone.endsWith(u'I') ? u'R' : u'N'; };
    // D023I gives code 023 and the letter R. Encode sets the first letter and decode the second,
    // the order in which readExchangeRows takes them apart.
    if (encDcs) {
        code = enc.mid(1, 3);
        polarity[0] = pol(enc);
    }
    if (decDcs) {
        rxCode = dec.mid(1, 3);
        polarity[1] = pol(dec);
    }
    if (!enc.isEmpty() && !encDcs)
        rTone = enc;
    if (!dec.isEmpty() && !decDcs)
        cTone = dec;
    // The plain modes are tried before Cross, which takes whatever they cannot express. Encode
    // 67.0 alone is Tone, 67.0 both ways is TSQL, and one DCS code both ways is DTCS even with
    // differing polarity. Encode 67.0 with decode D023N becomes "Tone->DTCS", and decode 67.0
    // alone becomes "->Tone".
    if (enc.isEmpty() && dec.isEmpty()) {
        mode.clear();
    } else if (!enc.isEmpty() && !encDcs && dec.isEmpty()) {
        mode = QStringLiteral("Tone");
    } else if (!enc.isEmpty() && !encDcs && enc == dec) {
        mode = QStringLiteral("TSQL");
        cTone = enc;
    } else if (encDcs && decDcs && enc.mid(1, 3) == dec.mid(1, 3)) {
        mode = QStringLiteral("DTCS");
        rxCode = code;
    } else {
        mode = QStringLiteral("Cross");
        auto kind = [](const QString &tone) {
            return tone.isEmpty()          ? QString()
                   : tone.startsWith(u'D') ? QStringLiteral("DTCS")
                                           : QStringLiteral("Tone");
        };
        cross = kind(enc) + QStringLiteral("->") + kind(dec);
    }
    if (cross.isEmpty())
        cross = QStringLiteral("Tone->Tone");
    // The raster the frequency is on: 5 kHz for whole kHz, else 6.25 kHz.
    const bool wholeKhz = c.rx().hz() % 1000 == 0;
    // The 21 values must stay in the order of exchangeHeader. The two power texts lie on either
    // side of the 2 W limit that readExchangeRows applies, so the level survives a round trip.
    return {QString::number(number),
            QString(),
            sixDecimals(c.rx().hz()),
            duplex,
            offset,
            mode,
            rTone,
            cTone,
            code,
            polarity,
            rxCode,
            cross,
            c.bandwidth() == Channel::Bandwidth::Narrow ? QStringLiteral("NFM")
                                                        : QStringLiteral("FM"),
            wholeKhz ? QStringLiteral("5.00") : QStringLiteral("6.25"),
            c.scanAdd() ? QString() : QStringLiteral("S"),
            c.power() == Channel::Power::Low ? QStringLiteral("1.0W") : QStringLiteral("5.0W"),
            QString(),
            QString(),
            QString(),
            QString(),
            QString()};
}

} // namespace

// Titles are found by their position in Channel::Field and items by their index, so neither order
// may change: Low is 0 and High 1, Yes is 0 and No 1.
Vocabulary Vocabulary::english()
{
    return {{QStringLiteral("Channel No."), QStringLiteral("RX Frequency"),
             QStringLiteral("TX Frequency"), QStringLiteral("QT/DQT Dec"),
             QStringLiteral("QT/DQT Enc"), QStringLiteral("TX Power"), QStringLiteral("W/N"),
             QStringLiteral("Scan Add"), QStringLiteral("Beat Shift"),
             QStringLiteral("Busy Lockout")},
            QStringLiteral("None"),
            {QStringLiteral("Low"), QStringLiteral("High")},
            {QStringLiteral("Wide"), QStringLiteral("Narrow")},
            {QStringLiteral("Yes"), QStringLiteral("No")}};
}

// Same order of titles and items as in english(), since an index found in one vocabulary is used
// with the others.
Vocabulary Vocabulary::chinese()
{
    auto u = [](const char *text) { return QString::fromUtf8(text); };
    return {{u("信道号"), u("接收频率"), u("发射频率"), u("亚音解码"), u("亚音编码"), u("发射功率"),
             u("宽/窄带"), u("扫描添加"), u("拍频"), u("繁忙锁定")},
            u("无"),
            {u("低"), u("高")},
            {u("宽带"), u("窄带")},
            {u("是"), u("否")}};
}

// An index outside the list gives empty text, because value() returns a default there.
QString Vocabulary::listText(Field field, int value) const
{
    return itemsOf(*this, field).value(value);
}

// Counts refused rows only; skipped and empty ones appear neither here nor in storedRows.
int Import::refusedRows() const
{
    return int(std::count_if(rows.begin(), rows.end(),
                             [](const Row &r) { return r.status == Row::Status::Refused; }));
}

int Import::storedRows() const
{
    return int(std::count_if(rows.begin(), rows.end(),
                             [](const Row &r) { return r.status == Row::Status::Stored; }));
}

// Gives a new list as long as the current one. Refused and skipped rows change nothing in it, so
// under ReplaceAll, which starts from unused channels, theirs end up unused, while otherwise they
// keep what they held.
QList<Channel> Import::apply(const QList<Channel> &current, ApplyMode mode) const
{
    QList<Channel> channels =
        mode == ApplyMode::ReplaceAll ? QList<Channel>(current.size()) : current;
    for (const Row &row : rows) {
        // Passes over rows that have no channel, and protects the index below if the current list
        // is shorter than the one the rows were read for.
        if (row.channel < 1 || row.channel > current.size())
            continue;
        Channel &channel = channels[row.channel - 1];
        if (row.status == Row::Status::Empty) {
            channel = Channel();
        } else if (row.status == Row::Status::Stored) {
            // Taken from current and not from channels, which holds only unused channels at the
            // start of ReplaceAll.
            const Channel &before = current[row.channel - 1];
            channel = row.values;
            // The exchange layout has no columns for these two settings, so a channel in use keeps
            // its own. One that was unused takes those of a new channel.
            if (layout == Layout::Exchange && before.isUsed()) {
                channel.setBeatShift(before.beatShift());
                channel.setBusyLockout(before.busyLockout());
            }
        }
    }
    return channels;
}

// Tries the encodings from the strictest to the one that takes any bytes: UTF-16 by its byte order
// mark, then UTF-8, GB18030 and Latin-1. *failure is reset first, so the caller may pass it in any
// state.
QString decode(const QByteArray &bytes, QString *encoding, Failure *failure)
{
    *failure = Failure::None;
    if (bytes.size() > MaxBytes) {
        *failure = Failure::TooLarge;
        return QString();
    }
    QString text;
    // UTF-16 has to be recognised before the test for zero bytes, since plain Latin letters in it
    // have a zero in every second byte.
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (utf16) {
        QStringDecoder decoder(QStringDecoder::Utf16, QStringDecoder::Flag::ConvertInitialBom);
        text = decoder.decode(bytes);
        *encoding = QStringLiteral("UTF-16");
        if (decoder.hasError()) {
            *failure = Failure::Binary;
            return QString();
        }
    } else {
        if (bytes.contains('\0')) {
            *failure = Failure::Binary;
            return QString();
        }
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        text = utf8.decode(bytes);
        *encoding = QStringLiteral("UTF-8");
        if (utf8.hasError()) {
            // GB18030 is asked for by name, and a Qt built without it gives an invalid decoder, so
            // isValid has to be tested before use.
            QStringDecoder gb18030("GB18030");
            if (gb18030.isValid()) {
                text = gb18030.decode(bytes);
                *encoding = QStringLiteral("GB18030");
            }
            if (!gb18030.isValid() || gb18030.hasError()) {
                // Latin-1 has a character for each byte, so this last step cannot fail; the test
                // for control characters below still applies to it.
                text = QString::fromLatin1(bytes);
                *encoding = QStringLiteral("ISO-8859-1");
            }
        }
    }
    // The decoders are told to hand the byte order mark through, so it is removed here, once for
    // all encodings, before it can become part of the first cell.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Text has no control characters but tab, line ends and form feed.
    for (const QChar c : std::as_const(text)) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != u'\f') || u == 0x7F) {
            *failure = Failure::Binary;
            return QString();
        }
    }
    return text;
}

Import read(const QByteArray &bytes, const RadioModel &model, BandEdges band,
            const QList<Vocabulary> &extra)
{
    Import result;
    QString encoding;
    const QString text = decode(bytes, &encoding, &result.failure);
    if (!result.ok())
        return result;
    // Replaces the whole result, so the encoding has to be filled in afterwards; it is then set
    // even when the records could not be read.
    result = readRecords(text, true, model, band, extra);
    result.encoding = encoding;
    return result;
}

// Pasted text needs no decoding but gets the same two tests as decode: size and control
// characters. The size here counts UTF-16 units, not bytes.
Import readText(const QString &text, const RadioModel &model, BandEdges band,
                const QList<Vocabulary> &extra)
{
    Import result;
    if (text.size() > MaxBytes) {
        result.failure = Failure::TooLarge;
        return result;
    }
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != u'\f') || u == 0x7F) {
            result.failure = Failure::Binary;
            return result;
        }
    }
    result = readRecords(text, false, model, band, extra);
    result.encoding = QStringLiteral("UTF-16");
    return result;
}

// The reader finds these columns by name, but exchangeFields writes its values by position, so a
// change of order here has to be made there as well.
QStringList exchangeHeader()
{
    return QStringLiteral("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,"
                          "DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,"
                          "Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE")
        .split(u',');
}

// The preferred model wins whenever it holds the list, even if others do too. A list without
// frequencies says nothing about the model, so the preferred or the default one is taken.
// Otherwise only a single holder decides; with none or several the result is null and the choice
// stays with the caller.
const RadioModel *ModelFit::choice(const RadioModel *preferred) const
{
    if (preferred && holding.contains(preferred))
        return preferred;
    if (!hasFrequencies)
        return preferred ? preferred : &ModelCatalogue::defaultModel();
    return holding.size() == 1 ? holding.constFirst() : nullptr;
}

ModelFit fitModels(const QByteArray &bytes)
{
    ModelFit fit;
    for (const RadioModel &model : ModelCatalogue::models()) {
        // The default band will do for each model, because OutsideBand notes do not count here.
        const Import import = read(bytes, model, BandTable::edges(model.defaultBand()));
        // Starts from whether the text could be read at all, since a failed read has no rows and
        // so no note that could speak against the model.
        bool holds = import.ok();
        for (const Row &row : import.rows) {
            // Refused rows count as well, because a frequency beyond the model's range refuses its
            // row and is still a frequency in the list.
            fit.hasFrequencies = fit.hasFrequencies || row.status == Row::Status::Stored ||
                                 row.status == Row::Status::Refused;
            for (const Note &note : row.notes)
                holds = holds && note.kind != Kind::OutsideModel;
        }
        // Keeps a pointer to the catalogue's own model, so the catalogue has to outlive the fit.
        if (holds)
            fit.holding.append(&model);
    }
    return fit;
}

// Reads the whole list once for each band and takes the one with the fewest OutsideBand notes.
QString bandFor(const QByteArray &bytes, const RadioModel &model)
{
    QString best = model.defaultBand();
    qsizetype fewest = -1;
    for (const QString &band : model.bands()) {
        const Import import = read(bytes, model, BandTable::edges(band));
        qsizetype outside = 0;
        for (const Row &row : import.rows)
            outside += std::count_if(row.notes.begin(), row.notes.end(),
                                     [](const Note &n) { return n.kind == Kind::OutsideBand; });
        // A tie goes to the default band wherever it stands in the model's list, and otherwise to
        // the band met first. The starting value -1 makes the first band count whatever its
        // number.
        if (fewest < 0 || outside < fewest || (outside == fewest && band == model.defaultBand())) {
            fewest = outside;
            best = band;
        }
    }
    return best;
}

// Numbers of the used channels with a beat shift or busy lockout set, the two settings for which
// the exchange layout has no column.
QList<int> lostInExchange(const RadioData &data)
{
    QList<int> lost;
    for (int n = 1; n <= data.channelCount(); ++n) {
        const Channel c = data.channel(n);
        if (c.isUsed() && (c.beatShift() || c.busyLockout()))
            lost.append(n);
    }
    return lost;
}

QString write(const RadioData &data, Layout layout, const Vocabulary &words)
{
    const QChar separator = u',';
    // The fields are taken by value, so quoting them does not touch the vocabulary's own titles.
    auto line = [separator](QStringList fields) {
        for (QString &f : fields)
            f = csvField(f, separator);
        return fields.join(separator) + QStringLiteral("\r\n");
    };
    QString out = line(layout == Layout::Grid ? words.titles : exchangeHeader());
    for (int n = 1; n <= data.channelCount(); ++n) {
        const Channel c = data.channel(n);
        // Unused channels are left out, so a file read back without ReplaceAll leaves those
        // channels as they are.
        if (!c.isUsed())
            continue;
        out += line(layout == Layout::Grid ? gridFields(n, c, words) : exchangeFields(n, c));
    }
    return out;
}

// Unlike write, this gives an unused channel its row too, so a gap in the copied block is still a
// gap when pasted.
QString writeTabbed(const QList<std::pair<int, Channel>> &channels, const Vocabulary &words)
{
    auto line = [](QStringList fields) {
        for (QString &f : fields)
            f = csvField(f, u'\t');
        return fields.join(u'\t') + u'\n';
    };
    QString out = line(words.titles);
    for (const auto &[number, channel] : channels)
        out += line(gridFields(number, channel, words));
    return out;
}

QString describe(const Note &note, const NoteTexts &texts)
{
    // Each note kind needs its case below: the format starts as null and is used without a further
    // test after the switch.
    const QString *format = nullptr;
    switch (note.kind) {
    case Kind::Snapped:
        format = &texts.snapped;
        break;
    case Kind::ToneRead:
        format = &texts.toneRead;
        break;
    case Kind::OutsideBand:
        format = &texts.outsideBand;
        break;
    case Kind::ReceiveOnly:
        format = &texts.receiveOnly;
        break;
    case Kind::Defaulted:
        format = &texts.defaulted;
        break;
    case Kind::NotPower:
        format = &texts.notPower;
        break;
    case Kind::NotDuplex:
        format = &texts.notDuplex;
        break;
    case Kind::NoTxFrequency:
        format = &texts.noTxFrequency;
        break;
    case Kind::NotFrequency:
        format = &texts.notFrequency;
        break;
    case Kind::OutsideModel:
        format = &texts.outsideModel;
        break;
    case Kind::NotTone:
        format = &texts.notTone;
        break;
    case Kind::NotItem:
        format = &texts.notItem;
        break;
    case Kind::Unsupported:
        format = &texts.unsupported;
        break;
    case Kind::Duplicate:
        format = &texts.duplicate;
        break;
    case Kind::NoChannel:
        format = &texts.noChannel;
        break;
    case Kind::NoRoom:
        format = &texts.noRoom;
        break;
    }
    // One pass, so that a value holding "%2" stays as written.
    const QString values[3] = {note.column, note.from, note.to};
    QString text;
    for (qsizetype i = 0; i < format->size(); ++i) {
        const QChar c = format->at(i);
        if (c == u'%' && i + 1 < format->size() && format->at(i + 1) >= u'1' &&
            format->at(i + 1) <= u'3') {
            // The digit '1' selects index 0. The step after this passes over the digit, and a
            // percent sign followed by anything else is copied as it stands.
            text += values[format->at(i + 1).unicode() - u'1'];
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}

QString describe(Failure failure)
{
    switch (failure) {
    case Failure::None:
        return QString();
    case Failure::TooLarge:
        return QStringLiteral("larger than 1 MB: no channel list");
    case Failure::Binary:
        return QStringLiteral("not text: no channel list");
    case Failure::Empty:
        return QStringLiteral("the file is empty");
    case Failure::OpenQuote:
        return QStringLiteral("the text ends inside a quoted field");
    case Failure::NoRxColumn:
        return QStringLiteral("no column named RX Frequency (or 接收频率), and no Location, "
                              "Frequency and Duplex columns");
    }
    return QString();
}

} // namespace ChannelCsv
