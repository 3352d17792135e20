#include "core/DocumentText.h"

#include "core/ChannelText.h"
#include "core/RadioData.h"
#include "core/RadioModel.h"

#include <QHash>

using Field = Channel::Field;

namespace {

const QStringList ColumnTitles = {QStringLiteral("Channel No."),  QStringLiteral("RX Frequency"),
                                  QStringLiteral("TX Frequency"), QStringLiteral("QT/DQT Dec"),
                                  QStringLiteral("QT/DQT Enc"),   QStringLiteral("TX Power"),
                                  QStringLiteral("W/N"),          QStringLiteral("Scan Add"),
                                  QStringLiteral("Beat Shift"),   QStringLiteral("Busy Lockout")};

const QStringList PowerItems = {QStringLiteral("Low"), QStringLiteral("High")};
const QStringList BandwidthItems = {QStringLiteral("Wide"), QStringLiteral("Narrow")};
const QStringList YesNoItems = {QStringLiteral("Yes"), QStringLiteral("No")};

const QStringList &itemsOf(Field field)
{
    return field == Field::Power       ? PowerItems
           : field == Field::Bandwidth ? BandwidthItems
                                       : YesNoItems;
}

// The five list fields, in column order.
const Field ListFields[] = {Field::Power, Field::Bandwidth, Field::ScanAdd, Field::BeatShift,
                            Field::BusyLockout};

QString jsonString(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + u'"';
}

} // namespace

QString DocumentText::ToJson(const RadioData &data, const QString &savedAt)
{
    QStringList lines;
    lines << QStringLiteral("{");
    lines << QStringLiteral("  \"model\": %1,").arg(jsonString(data.modelCode()));
    lines << QStringLiteral("  \"modelName\": %1,").arg(jsonString(data.model().displayName()));
    lines << QStringLiteral("  \"band\": %1,").arg(jsonString(data.band()));
    lines << QStringLiteral("  \"saved\": %1,").arg(jsonString(savedAt));
    lines << QStringLiteral("  \"channels\": [");
    const int channels = data.channelCount();
    for (int n = 1; n <= channels; ++n) {
        const Channel c = data.channel(n);
        QString entry;
        if (!c.isUsed()) {
            entry = QStringLiteral("    {\"channel\": %1, \"used\": false}").arg(n);
        } else {
            entry = QStringLiteral("    {\"channel\": %1, \"used\": true, \"rx\": %2, \"tx\": %3, "
                                   "\"decode\": %4, \"encode\": %5, \"power\": %6, "
                                   "\"bandwidth\": %7, \"scanAdd\": %8, \"beatShift\": %9, "
                                   "\"busyLockout\": %10}")
                        .arg(n)
                        .arg(jsonString(c.rx().trimmed()), jsonString(c.tx().trimmed()),
                             jsonString(c.decodeTone()), jsonString(c.encodeTone()))
                        .arg(c.listValue(Field::Power))
                        .arg(c.listValue(Field::Bandwidth))
                        .arg(c.listValue(Field::ScanAdd))
                        .arg(c.listValue(Field::BeatShift))
                        .arg(c.listValue(Field::BusyLockout));
        }
        lines << entry + (n < channels ? QStringLiteral(",") : QString());
    }
    lines << QStringLiteral("  ],");
    const RadioSettings settings = data.settings();
    QStringList fields;
    for (int i = 0; i < RadioSettings::SettingCount; ++i) {
        const RadioSettings::Setting setting = RadioSettings::settingAt(i);
        fields << QStringLiteral("\"%1\": %2")
                      .arg(RadioSettings::key(setting))
                      .arg(settings.value(setting));
    }
    lines << QStringLiteral("  \"settings\": {") + fields.join(QStringLiteral(", ")) +
                 QStringLiteral("},");
    lines << QStringLiteral("  \"messages\": {\"A\": %1, \"B\": %2}")
                 .arg(jsonString(data.messages().messageA()),
                      jsonString(data.messages().messageB()));
    lines << QStringLiteral("}");
    return lines.join(u'\n') + u'\n';
}

bool DocumentText::ParseCsv(const QString &text, QList<QStringList> *records)
{
    records->clear();
    QStringList record;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"' && field.isEmpty()) {
            quoted = true;
            fieldStarted = true;
        } else if (c == u',') {
            record << field;
            field.clear();
            fieldStarted = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            if (fieldStarted || !field.isEmpty() || !record.isEmpty()) {
                record << field;
                records->append(record);
            }
            record.clear();
            field.clear();
            fieldStarted = false;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted)
        return false;
    if (fieldStarted || !field.isEmpty() || !record.isEmpty()) {
        record << field;
        records->append(record);
    }
    return true;
}

bool DocumentText::FromCsv(const QString &csv, RadioData *data, QStringList *errors)
{
    QString text = csv;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> records;
    if (!ParseCsv(text, &records)) {
        errors->append(QStringLiteral("the file ends inside a quoted field"));
        return false;
    }
    if (records.isEmpty()) {
        errors->append(QStringLiteral("the file is empty"));
        return false;
    }
    QStringList header = records.takeFirst();
    for (QString &title : header)
        title = title.trimmed();
    if (header != ColumnTitles) {
        errors->append(
            QStringLiteral("line 1: the header must be: %1").arg(ColumnTitles.join(u',')));
        return false;
    }

    const RadioModel &model = data->model();
    const int channels = data->channelCount();
    struct Row
    {
        int channel;
        QStringList fields;
    };
    QList<Row> rows;
    QHash<int, int> seen;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const int line = int(i) + 2;
        const QStringList &r = records[i];
        auto fail = [&](int column, const QString &reason) {
            errors->append(QStringLiteral("line %1, column %2 (%3): %4")
                               .arg(line)
                               .arg(column + 1)
                               .arg(ColumnTitles.value(column), reason));
        };
        if (r.size() != ColumnTitles.size()) {
            errors->append(QStringLiteral("line %1: %2 fields, %3 expected")
                               .arg(line)
                               .arg(r.size())
                               .arg(ColumnTitles.size()));
            continue;
        }
        const qsizetype before = errors->size();
        bool ok = false;
        const int channel = r[0].trimmed().toInt(&ok);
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

        for (int c : {1, 2}) {
            const QString value = r[c].trimmed();
            if (c == 2 && value.isEmpty())
                continue; // no TX frequency
            double mhz = 0.0;
            if (!ChannelText::parseDecimal(value, &mhz)) {
                fail(c, QStringLiteral("'%1' is not a frequency").arg(r[c]));
            } else if (mhz > model.maxFrequency() || mhz < model.minFrequency()) {
                fail(c, QStringLiteral("%1 MHz is outside the model's range %2 to %3 MHz")
                            .arg(value)
                            .arg(model.minFrequency())
                            .arg(model.maxFrequency()));
            } else if (ChannelText::formatFrequency(ChannelText::snapFrequency(mhz)) !=
                           ChannelText::formatFrequency(mhz) ||
                       std::abs(mhz * 100000.0 - std::round(mhz * 100000.0)) > 1e-6) {
                fail(c, QStringLiteral("%1 MHz is not on the 5 kHz or 6.25 kHz channel raster")
                            .arg(value));
            }
        }
        for (int c : {3, 4}) {
            const QString tone = r[c].trimmed();
            if (tone.isEmpty() || tone.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0)
                continue;
            if (ChannelText::normalizeTone(tone) != tone)
                fail(c, QStringLiteral("'%1' is not a tone (67.0 or D023N, D023I)").arg(r[c]));
        }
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
    if (!errors->isEmpty())
        return false;

    data->clearChannels();
    for (const Row &row : rows) {
        Channel channel;
        channel.setRx(ChannelText::formatFrequency(row.fields[1].trimmed().toDouble()));
        double tx = 0.0;
        const QString txText = row.fields[2].trimmed();
        if (!txText.isEmpty() && ChannelText::parseDecimal(txText, &tx))
            channel.setTx(ChannelText::formatFrequency(tx));
        for (int c : {3, 4}) {
            QString tone = row.fields[c].trimmed();
            if (tone.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0)
                tone.clear();
            channel.setText(c == 3 ? Field::DecodeTone : Field::EncodeTone, tone);
        }
        for (int c = 5; c <= 9; ++c) {
            const Field field = ListFields[c - 5];
            const QStringList &items = itemsOf(field);
            for (int i = 0; i < items.size(); ++i) {
                if (items[i].compare(row.fields[c].trimmed(), Qt::CaseInsensitive) == 0)
                    channel.setListValue(field, i);
            }
        }
        data->setChannel(row.channel, channel);
    }
    return true;
}
