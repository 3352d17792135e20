/*
 * Writes a RadioData as JSON, reads that JSON back, and reads a channel list from CSV. Both
 * readers check the whole input before they touch the caller's data, so a failure leaves it as it
 * was. The JSON reader stops at its first error, while the CSV reader gathers errors from the
 * records so that they can be corrected together. Titles, item lists, list fields and JSON keys
 * are tied together by position alone, so their orders must be changed together.
 */
#include "core/DocumentText.h"

#include "core/ChannelText.h"
#include "core/CsvRecords.h"
#include "core/ModelCatalogue.h"
#include "core/RadioData.h"
#include "core/RadioModel.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using Field = Channel::Field;

namespace {

// The position is the CSV column index. A file's header must equal this list after trimming,
// including upper and lower case. Columns 5 to 9 belong to the five list fields.
const QStringList ColumnTitles = {QStringLiteral("Channel No."),  QStringLiteral("RX Frequency"),
                                  QStringLiteral("TX Frequency"), QStringLiteral("QT/DQT Dec"),
                                  QStringLiteral("QT/DQT Enc"),   QStringLiteral("TX Power"),
                                  QStringLiteral("W/N"),          QStringLiteral("Scan Add"),
                                  QStringLiteral("Beat Shift"),   QStringLiteral("Busy Lockout")};

// In the item lists the position is the stored value: Low is 0 and High is 1.
const QStringList PowerItems = {QStringLiteral("Low"), QStringLiteral("High")};
const QStringList BandwidthItems = {QStringLiteral("Wide"), QStringLiteral("Narrow")};
// Yes comes first and so is stored as 0: a "scanAdd" of 0 in the JSON means the same as "Yes" in
// the CSV.
const QStringList YesNoItems = {QStringLiteral("Yes"), QStringLiteral("No")};

// The three fields not named here share the Yes/No list, so a new list field with other words
// needs its own case.
const QStringList &itemsOf(Field field)
{
    return field == Field::Power       ? PowerItems
           : field == Field::Bandwidth ? BandwidthItems
                                       : YesNoItems;
}

// The five list fields, in column order, and their JSON keys.
const Field ListFields[] = {Field::Power, Field::Bandwidth, Field::ScanAdd, Field::BeatShift,
                            Field::BusyLockout};
// Must match ListFields entry by entry; the loops over both run to a literal 5.
const char *const ListKeys[] = {"power", "bandwidth", "scanAdd", "beatShift", "busyLockout"};

} // namespace

// Writes every channel in ascending order, used or not, because fromJson insists on the full count
// and on each number being in its place. An unused channel has only its number and the used flag.
QString DocumentText::toJson(const RadioData &data, const QString &savedAt)
{
    QJsonObject document;
    document.insert(QStringLiteral("model"), data.modelCode());
    document.insert(QStringLiteral("modelName"), data.model().displayName());
    document.insert(QStringLiteral("band"), data.band());
    document.insert(QStringLiteral("saved"), savedAt);
    QJsonArray channels;
    for (int n = 1; n <= data.channelCount(); ++n) {
        const Channel c = data.channel(n);
        QJsonObject channel{{QStringLiteral("channel"), n}, {QStringLiteral("used"), c.isUsed()}};
        if (c.isUsed()) {
            channel.insert(QStringLiteral("rx"), c.rx().toString());
            // A missing TX is written as an empty string and not left out, since fromJson requires
            // the key to be present as a string.
            channel.insert(QStringLiteral("tx"), c.tx().isNull() ? QString() : c.tx().toString());
            channel.insert(QStringLiteral("decode"), c.decodeTone().toString());
            channel.insert(QStringLiteral("encode"), c.encodeTone().toString());
            // The list fields are stored as item numbers, not as words as in the CSV.
            for (int i = 0; i < 5; ++i)
                channel.insert(QLatin1String(ListKeys[i]), c.listItem(ListFields[i]));
        }
        channels.append(channel);
    }
    document.insert(QStringLiteral("channels"), channels);
    QJsonObject settings;
    for (int i = 0; i < RadioSettings::SettingCount; ++i) {
        const RadioSettings::Setting setting = RadioSettings::settingAt(i);
        settings.insert(RadioSettings::key(setting), data.settings().value(setting));
    }
    document.insert(QStringLiteral("settings"), settings);
    document.insert(QStringLiteral("messages"),
                    QJsonObject{{QStringLiteral("A"), data.messages().messageA()},
                                {QStringLiteral("B"), data.messages().messageB()}});
    return QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Indented));
}

// Fills a local result and copies it to the caller as the last step. The saved text is also handed
// over only on success, and both savedAt and error may be null.
bool DocumentText::fromJson(const QByteArray &json, RadioData *data, QString *savedAt,
                            QString *error)
{
    // Returns false so that each check below can report and leave in one statement.
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
    if (parse.error != QJsonParseError::NoError)
        return fail(
            QStringLiteral("not JSON at offset %1: %2").arg(parse.offset).arg(parse.errorString()));
    // JSON that is valid but not an object gives an empty root here, which then fails at the model
    // code.
    const QJsonObject root = document.object();
    const QString code = root.value(QStringLiteral("model")).toString();
    const RadioModel *model = ModelCatalogue::findByCode(code);
    if (!model)
        return fail(QStringLiteral("\"model\": '%1' is not a model code (5520 or 5510)").arg(code));
    const QJsonValue band = root.value(QStringLiteral("band"));
    if (!band.isString())
        return fail(QStringLiteral("\"band\" is missing"));
    RadioData result(*model, band.toString());
    // Keeps the code exactly as the file spells it.
    result.setModelCode(code);

    // A missing or mistyped "channels" reads as an empty array and is caught by the count.
    const QJsonArray channels = root.value(QStringLiteral("channels")).toArray();
    if (channels.size() != model->channelCount())
        return fail(
            QStringLiteral("\"channels\" must list all %1 channels").arg(model->channelCount()));
    for (qsizetype i = 0; i < channels.size(); ++i) {
        const QJsonObject c = channels[i].toObject();
        const int n = c.value(QStringLiteral("channel")).toInt();
        // The first entry must be channel 1, the second channel 2, and so on. A missing number
        // reads as 0 and fails here too, so duplicates and gaps cannot get through.
        if (n != int(i) + 1)
            return fail(QStringLiteral("channel %1 is not in its place").arg(i + 1));
        // A missing "used" counts as false. The channel then stays as the new RadioData holds it,
        // and any other keys of the entry are ignored.
        if (!c.value(QStringLiteral("used")).toBool())
            continue;
        Channel channel;
        for (const char *key : {"rx", "tx", "decode", "encode"}) {
            // Only presence as a string is tested; empty texts pass and are judged below, where RX
            // must not be empty but TX may be.
            if (!c.value(QLatin1String(key)).isString())
                return fail(
                    QStringLiteral("channel %1: \"%2\" is missing").arg(n).arg(QLatin1String(key)));
        }
        const QString rx = c.value(QStringLiteral("rx")).toString();
        const QString tx = c.value(QStringLiteral("tx")).toString();
        if (rx.isEmpty())
            return fail(QStringLiteral("channel %1 is used but has no \"rx\"").arg(n));
        const std::optional<Frequency> rxFrequency = Frequency::parse(rx);
        // An empty TX becomes a filled optional holding the default Frequency, so the test below
        // sees an empty optional only when a text failed to parse.
        const std::optional<Frequency> txFrequency =
            tx.isEmpty() ? std::optional<Frequency>(Frequency()) : Frequency::parse(tx);
        // With both values unreadable, the message quotes RX.
        if (!rxFrequency || !txFrequency)
            return fail(QStringLiteral("channel %1: \"%2\" is not a frequency in MHz")
                            .arg(n)
                            .arg(rxFrequency ? tx : rx));
        channel.setRx(*rxFrequency);
        channel.setTx(*txFrequency);
        for (const char *key : {"decode", "encode"}) {
            const QString text = c.value(QLatin1String(key)).toString();
            const std::optional<Tone> tone = Tone::parse(text);
            if (!tone)
                return fail(QStringLiteral("channel %1: \"%2\" is not a tone (67.0, D023N, "
                                           "D023I, or \"\" for none)")
                                .arg(n)
                                .arg(text));
            // The first letter tells the two keys of this loop apart: "decode" starts with d,
            // "encode" with e.
            channel.setTone(key[0] == 'd' ? Channel::Field::DecodeTone : Channel::Field::EncodeTone,
                            *tone);
        }
        for (int k = 0; k < 5; ++k) {
            const QJsonValue value = c.value(QLatin1String(ListKeys[k]));
            // The type is tested first because toInt gives 0 for a value that is no number;
            // without it, a missing key or a true would pass as 0.
            if (!value.isDouble() || (value.toInt() != 0 && value.toInt() != 1))
                return fail(QStringLiteral("channel %1: \"%2\" must be 0 or 1")
                                .arg(n)
                                .arg(QLatin1String(ListKeys[k])));
            channel.setListItem(ListFields[k], value.toInt());
        }
        result.setChannel(n, channel);
    }

    const QJsonObject settings = root.value(QStringLiteral("settings")).toObject();
    RadioSettings values;
    for (int i = 0; i < RadioSettings::SettingCount; ++i) {
        const RadioSettings::Setting setting = RadioSettings::settingAt(i);
        const QJsonValue value = settings.value(RadioSettings::key(setting));
        // Each known setting must be present as a number; one missing key rejects the file, so no
        // setting silently keeps a default.
        if (!value.isDouble())
            return fail(
                QStringLiteral("\"settings\": \"%1\" is missing").arg(RadioSettings::key(setting)));
        values.setValue(setting, value.toInt());
    }
    result.setSettings(values);
    const QJsonObject messages = root.value(QStringLiteral("messages")).toObject();
    EmbeddedMessages texts;
    // Messages are optional: a missing one reads as empty and is no error.
    texts.setMessageA(messages.value(QStringLiteral("A")).toString());
    texts.setMessageB(messages.value(QStringLiteral("B")).toString());
    result.setMessages(texts);
    *data = result;
    if (savedAt)
        *savedAt = root.value(QStringLiteral("saved")).toString();
    return true;
}

// Replaces the channels only; settings and messages are not touched. The errors list must be given
// and must be empty on entry, because success is judged by its being empty at the end. The
// warnings list may be null, and warnings do not stop the import.
bool DocumentText::fromCsv(const QString &csv, RadioData *data, QStringList *errors,
                           QStringList *warnings)
{
    QString text = csv;
    // A leading byte order mark would otherwise become part of the first title and make the header
    // comparison fail.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<CsvRecord> records;
    if (!CsvRecords::split(text, u',', CsvRecords::QuoteStart::FirstCharacter, &records)) {
        errors->append(QStringLiteral("the file ends inside a quoted field"));
        return false;
    }
    if (records.isEmpty()) {
        errors->append(QStringLiteral("the file is empty"));
        return false;
    }
    // Taking the header off here leaves only channel records in the list.
    QStringList header = records.takeFirst().fields;
    for (QString &title : header)
        title = title.trimmed();
    if (header != ColumnTitles) {
        errors->append(
            QStringLiteral("line 1: the header must be: %1").arg(ColumnTitles.join(u',')));
        return false;
    }

    const RadioModel &model = data->model();
    const BandEdges band = data->bandEdges();
    const int channels = data->channelCount();
    struct Row
    {
        int channel;
        QStringList fields;
    };
    // Rows that pass wait here until the whole file has been checked.
    QList<Row> rows;
    // Maps a channel number to the line it was first seen on, for the message about duplicates.
    QHash<int, int> seen;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const int line = int(i) + 2;
        const QStringList &r = records[i].fields;
        // Takes the column index from 0 and reports it from 1: index 1 appears as "column 2 (RX
        // Frequency)".
        auto fail = [&](int column, const QString &reason) {
            errors->append(QStringLiteral("line %1, column %2 (%3): %4")
                               .arg(line)
                               .arg(column + 1)
                               .arg(ColumnTitles.value(column), reason));
        };
        // The checks below index up to field 9, so a record of another length has to be skipped
        // here.
        if (r.size() != ColumnTitles.size()) {
            errors->append(QStringLiteral("line %1: %2 fields, %3 expected")
                               .arg(line)
                               .arg(r.size())
                               .arg(ColumnTitles.size()));
            continue;
        }
        // Comparing the count at the end of the record shows whether it added errors, while
        // several bad columns can still be reported at once.
        const qsizetype before = errors->size();
        bool ok = false;
        const int channel = r[0].trimmed().toInt(&ok);
        // A valid number is remembered even if another column of its record fails, so a later
        // repeat is still reported as a duplicate.
        if (!ok || channel < 1 || channel > channels)
            fail(0, QStringLiteral("'%1' is not a channel number from 1 to %2")
                        .arg(r[0])
                        .arg(channels));
        else if (seen.contains(channel))
            fail(
                0,
                QStringLiteral("channel %1 is already on line %2").arg(channel).arg(seen[channel]));
        else
            seen.insert(channel, line);

        // The tests form one chain, so a value gives at most one message: unreadable, outside the
        // model's limits, off the raster, or outside the band. Only the last is a warning and
        // leaves the row acceptable.
        for (int c : {1, 2}) {
            const QString value = r[c].trimmed();
            if (c == 2 && value.isEmpty())
                continue; // no TX frequency
            const std::optional<Frequency> frequency = Frequency::parse(value);
            if (!frequency) {
                fail(c, QStringLiteral("'%1' is not a frequency").arg(r[c]));
            } else if (*frequency > Frequency::fromMHz(model.maxFrequency()) ||
                       *frequency < Frequency::fromMHz(model.minFrequency())) {
                fail(c, QStringLiteral("%1 MHz is outside the range of %2, %3 to %4 MHz")
                            .arg(value, model.displayName())
                            .arg(model.minFrequency())
                            .arg(model.maxFrequency()));
            } else if (!frequency->isOnRaster()) {
                fail(c, QStringLiteral("%1 MHz is not on the 5 kHz or 6.25 kHz channel raster")
                            .arg(value));
            } else if ((*frequency < Frequency::fromMHz(band.low) ||
                        *frequency > Frequency::fromMHz(band.high)) &&
                       warnings) {
                warnings->append(QStringLiteral("line %1, column %2 (%3): %4 MHz is outside the "
                                                "band %5")
                                     .arg(line)
                                     .arg(c + 1)
                                     .arg(ColumnTitles.value(c), value, data->band().trimmed()));
            }
        }
        for (int c : {3, 4}) {
            const QString tone = r[c].trimmed();
            // An empty cell and "None" in any mix of cases both mean no tone.
            if (tone.isEmpty() || tone.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0)
                continue;
            // A tone as the grid keeps it: one it would not change when typed.
            const std::optional<Tone> read = Tone::parse(tone);
            if (!read || !read->isValid() || Tone::fromTyped(tone) != *read)
                fail(c, QStringLiteral("'%1' is not a tone (67.0 or D023N, D023I)").arg(r[c]));
        }
        // Column 5 is ListFields[0], the power, and column 9 is ListFields[4], the busy lockout.
        for (int c = 5; c <= 9; ++c) {
            const QStringList &items = itemsOf(ListFields[c - 5]);
            bool known = false;
            for (const QString &item : items)
                known = known || item.compare(r[c].trimmed(), Qt::CaseInsensitive) == 0;
            if (!known)
                fail(c, QStringLiteral("'%1' is not one of %2")
                            .arg(r[c], items.join(QStringLiteral(", "))));
        }
        if (errors->size() == before)
            rows.append({channel, r});
    }
    // One error anywhere rejects the whole file, before the caller's channels are cleared.
    if (!errors->isEmpty())
        return false;

    // Channels the file does not list therefore end up cleared instead of keeping their old
    // content.
    data->clearChannels();
    for (const Row &row : rows) {
        // Every value was checked above.
        Channel channel;
        channel.setRx(Frequency::parse(row.fields[1]).value_or(Frequency()));
        channel.setTx(Frequency::parse(row.fields[2]).value_or(Frequency()));
        for (int c : {3, 4}) {
            // "None" is turned into an empty text, so it takes the same path as an empty cell.
            QString tone = row.fields[c].trimmed();
            if (tone.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0)
                tone.clear();
            channel.setTone(c == 3 ? Field::DecodeTone : Field::EncodeTone,
                            Tone::parse(tone).value_or(Tone()));
        }
        for (int c = 5; c <= 9; ++c) {
            const Field field = ListFields[c - 5];
            const QStringList &items = itemsOf(field);
            // The index of the matching word is the value stored: "high" gives 1, "Wide" gives 0.
            // The words within a list differ, so only one can match.
            for (int i = 0; i < items.size(); ++i) {
                if (items[i].compare(row.fields[c].trimmed(), Qt::CaseInsensitive) == 0)
                    channel.setListItem(field, i);
            }
        }
        data->setChannel(row.channel, channel);
    }
    return true;
}
