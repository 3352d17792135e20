#include "core/exchange/ChannelCsv.h"

#include "core/exchange/CsvRecords.h"
#include "core/image/RadioData.h"
#include "core/values/ChannelChoice.h"
#include "core/values/RadioModel.h"

#include <QHash>

// The strict reading the command line does by default: one fixed English
// layout, every value exactly as the grid would keep it, all or nothing.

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

} // namespace

bool ChannelCsv::readStrict(const QString &csv, RadioData *data, QStringList *errors,
                            QStringList *warnings)
{
    QString text = csv;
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
    QList<Row> rows;
    QHash<int, int> seen;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const int line = int(i) + 2;
        const QStringList &r = records[i].fields;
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
            const std::optional<Frequency> frequency = Frequency::parse(value);
            if (!frequency) {
                fail(c, QStringLiteral("'%1' is not a frequency").arg(r[c]));
            } else if (*frequency > model.maxFrequency() || *frequency < model.minFrequency()) {
                fail(c, QStringLiteral("%1 MHz is outside the range of %2, %3 to %4 MHz")
                            .arg(value, model.displayName(), model.minFrequency().shortText(),
                                 model.maxFrequency().shortText()));
            } else if (!frequency->isOnRaster()) {
                fail(c, QStringLiteral("%1 MHz is not on the 5 kHz or 6.25 kHz channel raster")
                            .arg(value));
            } else if ((*frequency < band.low || *frequency > band.high) && warnings) {
                warnings->append(QStringLiteral("line %1, column %2 (%3): %4 MHz is outside the "
                                                "band %5")
                                     .arg(line)
                                     .arg(c + 1)
                                     .arg(ColumnTitles.value(c), value, data->band().trimmed()));
            }
        }
        for (int c : {3, 4}) {
            const QString tone = r[c].trimmed();
            if (tone.isEmpty() || tone.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0)
                continue;
            // A tone as the grid keeps it: one it would not change when typed.
            const std::optional<Tone> read = Tone::parse(tone);
            if (!read || !read->isValid() || Tone::fromTyped(tone) != *read)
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
        // Every value was checked above.
        Channel channel;
        channel.setRx(Frequency::parse(row.fields[1]).value_or(Frequency()));
        channel.setTx(Frequency::parse(row.fields[2]).value_or(Frequency()));
        for (int c : {3, 4}) {
            QString tone = row.fields[c].trimmed();
            if (tone.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0)
                tone.clear();
            channel.setTone(c == 3 ? Field::DecodeTone : Field::EncodeTone,
                            Tone::parse(tone).value_or(Tone()));
        }
        for (int c = 5; c <= 9; ++c) {
            const Field field = ListFields[c - 5];
            const QStringList &items = itemsOf(field);
            for (int i = 0; i < items.size(); ++i) {
                if (items[i].compare(row.fields[c].trimmed(), Qt::CaseInsensitive) == 0)
                    ChannelChoice::setPosition(&channel, field, i);
            }
        }
        data->setChannel(row.channel, channel);
    }
    return true;
}
