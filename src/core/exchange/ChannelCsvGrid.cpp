#include "core/exchange/ChannelCsvDetail.h"

#include "core/values/ChannelChoice.h"
#include "core/values/RadioModel.h"

#include <QHash>

using Field = Channel::Field;
using Kind = ChannelCsv::Note::Kind;

namespace ChannelCsv {

namespace detail {

std::array<int, Channel::FieldCount> gridColumns(const QStringList &header,
                                                 const QList<Vocabulary> &words)
{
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

void readGridRows(const QList<CsvRecord> &records, const std::array<int, Channel::FieldCount> &at,
                  const QStringList &titles, const RadioModel &model, BandEdges band,
                  const QList<Vocabulary> &words, bool noteDefaults, bool renumber,
                  QList<Row> *rows)
{
    const int count = model.channelCount();
    QHash<int, int> seen;
    int next = 1;
    auto cell = [&](const CsvRecord &r, Field f) {
        const int c = at[size_t(f)];
        return c >= 0 ? r.fields.value(c) : QString();
    };
    auto has = [&](Field f) { return at[size_t(f)] >= 0; };
    // A row shorter than the header: the columns it lacks take a new channel's values.
    auto lacks = [&](const CsvRecord &r, Field f) {
        return noteDefaults && has(f) && at[size_t(f)] >= r.fields.size();
    };
    auto title = [&](Field f) { return titles.value(at[size_t(f)]); };

    for (const CsvRecord &r : records) {
        Row row;
        row.line = r.line;
        // The channel: from its column, else the next in turn.
        if (renumber) {
        } else if (has(Field::Number)) {
            bool ok = false;
            const QString text = cell(r, Field::Number).trimmed();
            const int n = text.toInt(&ok);
            if (!ok || n < 1 || n > count) {
                row.status = Row::Status::Skipped;
                row.notes.append(
                    {Kind::NoChannel, title(Field::Number), text, channelRange(count, false)});
                rows->append(row);
                continue;
            }
            row.channel = n;
        } else {
            if (next > count) {
                row.status = Row::Status::Skipped;
                row.notes.append({Kind::NoRoom, QString(), QString(), QString()});
                rows->append(row);
                continue;
            }
            row.channel = next++;
        }
        if (row.channel > 0 && seen.contains(row.channel)) {
            row.status = Row::Status::Refused;
            row.notes.append({Kind::Duplicate, title(Field::Number), QString::number(row.channel),
                              QString::number(seen[row.channel])});
            row.channel = 0;
            rows->append(row);
            continue;
        }
        seen.insert(row.channel, row.line);

        const QString rxText = cell(r, Field::Rx);
        if (rxText.trimmed().isEmpty()) {
            row.status = Row::Status::Empty;
            rows->append(row);
            continue;
        }
        // Each value's notes say which field they are about.
        qsizetype tagged = 0;
        auto tag = [&](Field f) {
            for (; tagged < row.notes.size(); ++tagged)
                row.notes[tagged].field = f;
        };
        bool refused = false;
        const std::optional<Frequency> rx =
            readFrequency(title(Field::Rx), rxText, model, band, &row.notes);
        tag(Field::Rx);
        refused = !rx;
        Channel channel = Channel::withDefaults(rx.value_or(Frequency()));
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
            if (lacks(r, f) || (noteDefaults && has(f) && cell(r, f).trimmed().isEmpty())) {
                row.notes.append(
                    {Kind::Defaulted, title(f), QString(),
                     words.constFirst().listText(f, ChannelChoice::position(channel, f))});
                tag(f);
                continue;
            }
            if (!has(f) || cell(r, f).trimmed().isEmpty())
                continue;
            const int item = readItem(title(f), cell(r, f), f, words, &row.notes);
            tag(f);
            if (item < 0)
                refused = true;
            else
                ChannelChoice::setPosition(&channel, f, item);
        }
        // No encode tone without a TX frequency, as in the grid.
        if (channel.tx().isNull())
            channel.setEncodeTone(Tone());
        row.values = channel;
        row.status = refused ? Row::Status::Refused : Row::Status::Stored;
        rows->append(row);
    }
}

QStringList gridFields(int number, const Channel &c, const Vocabulary &words)
{
    QStringList fields{QString::number(number)};
    if (!c.isUsed()) {
        for (int i = 1; i < Channel::FieldCount; ++i)
            fields << QString();
        return fields;
    }
    fields << c.rx().toString() << (c.tx().isNull() ? QString() : c.tx().toString());
    for (const Tone &tone : {c.decodeTone(), c.encodeTone()})
        fields << (tone.isNone() ? words.none : tone.toString());
    for (Field f :
         {Field::Power, Field::Bandwidth, Field::ScanAdd, Field::BeatShift, Field::BusyLockout})
        fields << words.listText(f, ChannelChoice::position(c, f));
    return fields;
}

} // namespace detail

using namespace detail;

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

QString Vocabulary::listText(Field field, int value) const
{
    return itemsOf(*this, field).value(value);
}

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

} // namespace ChannelCsv
