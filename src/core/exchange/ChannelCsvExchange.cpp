#include "core/exchange/ChannelCsvDetail.h"

#include "core/image/RadioData.h"
#include "core/values/RadioModel.h"

#include <QHash>

#include <cmath>

using Field = Channel::Field;
using Kind = ChannelCsv::Note::Kind;

namespace ChannelCsv {

namespace detail {

bool isExchangeHeader(const QStringList &header)
{
    QStringList keys;
    for (const QString &title : header)
        keys << keyOf(title);
    return keys.contains(QLatin1String("location")) && keys.contains(QLatin1String("frequency"));
}

void readExchangeRows(const QList<CsvRecord> &records, const QStringList &header,
                      const RadioModel &model, BandEdges band, bool renumber, QList<Row> *rows,
                      bool *zeroBased)
{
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
        const int n = r.fields.value(locationColumn).trimmed().toInt(&ok);
        if (ok)
            lowest = std::min(lowest.value_or(n), n);
    }
    *zeroBased = lowest == 0;
    const int offset = *zeroBased ? 1 : 0;
    QHash<int, int> seen;
    for (const CsvRecord &r : records) {
        auto cell = [&](const char *name) {
            const int c = at.value(QString::fromLatin1(name).toCaseFolded(), -1);
            return c >= 0 ? r.fields.value(c).trimmed() : QString();
        };
        auto title = [&](const char *name) {
            return header.value(at.value(QString::fromLatin1(name).toCaseFolded(), -1),
                                QString::fromLatin1(name));
        };
        Row row;
        row.line = r.line;
        row.name = cell("name");
        row.comment = cell("comment");
        // A row skipped for its Location is still read, so that its values can be shown.
        bool noChannel = false;
        if (!renumber) {
            bool ok = false;
            const int n = cell("location").toInt(&ok) + offset;
            if (!ok || n < 1 || n > count) {
                noChannel = true;
                row.notes.append({Kind::NoChannel, title("Location"), cell("location"),
                                  channelRange(count, *zeroBased)});
            } else if (seen.contains(n)) {
                row.status = Row::Status::Refused;
                row.notes.append({Kind::Duplicate, title("Location"), QString::number(n),
                                  QString::number(seen[n])});
                rows->append(row);
                continue;
            } else {
                seen.insert(n, row.line);
                row.channel = n;
            }
        }
        auto finish = [&](Row::Status status) {
            row.status = noChannel ? Row::Status::Skipped : status;
            rows->append(row);
        };
        if (cell("frequency").isEmpty()) {
            finish(Row::Status::Empty);
            continue;
        }

        QList<Note> &notes = row.notes;
        qsizetype tagged = 0;
        auto tag = [&](Field f) {
            for (; tagged < notes.size(); ++tagged)
                notes[tagged].field = f;
        };
        bool refused = false;
        const std::optional<Frequency> read = readFrequencyValue(cell("frequency"));
        std::optional<Frequency> rx;
        if (!read)
            notes.append({Kind::NotFrequency, title("Frequency"), cell("frequency"), QString()});
        else
            rx = checkFrequency(title("Frequency"), cell("frequency"), *read, model, band, &notes);
        refused = !rx;
        tag(Field::Rx);
        Channel channel = Channel::withDefaults(rx.value_or(Frequency()));
        channel.setScanAdd(true);

        // TX from the duplex and the offset.
        const QString duplex = cell("duplex").toLower();
        std::optional<Frequency> txOffset = Frequency();
        if (!cell("offset").isEmpty())
            txOffset = Frequency::parse(numberText(cell("offset")));
        // An offset of nothing at all is written 0.000000.
        if (!txOffset && !numberText(cell("offset")).isEmpty()) {
            double zero = 1.0;
            if (readNumber(cell("offset"), &zero) && zero == 0.0)
                txOffset = Frequency();
        }
        if (!txOffset) {
            notes.append({Kind::NotFrequency, title("Offset"), cell("offset"), QString()});
            refused = true;
        } else if (duplex.isEmpty()) {
            channel.setTx(channel.rx());
        } else if (duplex == QLatin1String("off")) {
            channel.setTx(Frequency());
            notes.append({Kind::ReceiveOnly, title("Duplex"), cell("duplex"), QString()});
        } else if (duplex == QLatin1String("split") && cell("offset").isEmpty()) {
            notes.append({Kind::NoTxFrequency, title("Offset"), QString(), QString()});
            refused = true;
        } else if (duplex == QLatin1String("+") || duplex == QLatin1String("-") ||
                   duplex == QLatin1String("split")) {
            const Frequency base = read.value_or(Frequency());
            const Frequency tx = duplex == QLatin1String("split") ? *txOffset
                                 : duplex == QLatin1String("+")   ? base + *txOffset
                                                                  : base - *txOffset;
            // With + and - the TX frequency is computed: the note names it so.
            const QString txTitle = duplex == QLatin1String("split")
                                        ? title("Offset")
                                        : QStringLiteral("TX (%1 %2 %3)")
                                              .arg(title("Frequency"), duplex, title("Offset"));
            const std::optional<Frequency> checked =
                checkFrequency(txTitle, tx.toString(), tx, model, band, &notes);
            refused = refused || !checked;
            channel.setTx(checked.value_or(Frequency()));
        } else {
            notes.append({Kind::NotDuplex, title("Duplex"), cell("duplex"), QString()});
            refused = true;
        }
        tag(Field::Tx);

        // Tones: the mode says which columns hold the TX (encode) and RX (decode) tones.
        const QString polarity = cell("dtcspolarity").toUpper();
        auto dcs = [&](const char *codeColumn, int polarityIndex, Tone *tone) {
            const QString code = cell(codeColumn);
            const QChar p = polarity.size() == 2 ? polarity[polarityIndex] : QChar(u'N');
            const QString text = u'D' + code.rightJustified(3, u'0') + (p == u'R' ? u'I' : u'N');
            const std::optional<Tone> found = readTone(text);
            *tone = found.value_or(Tone());
            if (!found || (p != u'N' && p != u'R')) {
                *tone = Tone();
                refused = true;
                // The code as the list writes it, told once however many tones use it.
                const QString written = u'D' + code.rightJustified(3, u'0') + p;
                const bool told = std::any_of(notes.begin(), notes.end(), [&](const Note &note) {
                    return note.kind == Kind::NotTone && note.from == written;
                });
                if (!told)
                    notes.append({Kind::NotTone, title(codeColumn), written, QString()});
            }
        };
        auto ctcss = [&](const char *column, Tone *tone) {
            *tone = readTone(cell(column)).value_or(Tone());
            if (tone->kind() != Tone::Kind::Ctcss) {
                notes.append({Kind::NotTone, title(column), cell(column), QString()});
                refused = true;
                *tone = Tone();
            }
        };
        Tone encode, decode;
        const QString mode = cell("tone");

        const QString modeKey = mode.toLower();
        if (modeKey.isEmpty()) {
        } else if (modeKey == QLatin1String("tone")) {
            ctcss("rtonefreq", &encode);
            tag(Field::EncodeTone);
        } else if (modeKey == QLatin1String("tsql")) {
            ctcss("ctonefreq", &encode);
            decode = encode;
            tag(Field::DecodeTone);
        } else if (modeKey == QLatin1String("dtcs")) {
            dcs("dtcscode", 0, &encode);
            tag(Field::EncodeTone);
            dcs("dtcscode", 1, &decode);
            tag(Field::DecodeTone);
        } else if (modeKey == QLatin1String("cross")) {
            const QString cross = cell("crossmode");
            const qsizetype arrow = cross.indexOf(QLatin1String("->"));
            const QString tx = arrow < 0 ? QString() : cross.left(arrow).toLower();
            const QString rxMode = arrow < 0 ? QString() : cross.mid(arrow + 2).toLower();
            const bool known =
                arrow >= 0 &&
                (tx.isEmpty() || tx == QLatin1String("tone") || tx == QLatin1String("dtcs")) &&
                (rxMode.isEmpty() || rxMode == QLatin1String("tone") ||
                 rxMode == QLatin1String("dtcs"));
            if (!known) {
                notes.append({Kind::Unsupported, title("CrossMode"), cross,
                              QStringLiteral("Tone->Tone / Tone->DTCS / DTCS->Tone / DTCS->DTCS / "
                                             "Tone-> / DTCS-> / ->Tone / ->DTCS")});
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
            notes.append({Kind::Unsupported, title("Tone"), mode,
                          QStringLiteral("Tone / TSQL / DTCS / Cross")});
            refused = true;
        }
        tag(Field::DecodeTone);
        channel.setDecodeTone(decode);
        channel.setEncodeTone(channel.tx().isNull() ? Tone() : encode);

        const QString fmMode = cell("mode").toUpper();
        if (fmMode == QLatin1String("NFM"))
            channel.setBandwidth(Channel::Bandwidth::Narrow);
        else if (fmMode.isEmpty() || fmMode == QLatin1String("FM"))
            channel.setBandwidth(Channel::Bandwidth::Wide);
        else {
            notes.append(
                {Kind::Unsupported, title("Mode"), cell("mode"), QStringLiteral("FM / NFM")});
            refused = true;
        }
        tag(Field::Bandwidth);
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
        QString watts = power.toUpper();
        if (watts.endsWith(u'W'))
            watts.chop(1);
        double w = 0.0;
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
        // A row shorter than the header takes each default it lacks, and says so.
        const struct
        {
            const char *column;
            Field field;
            QString taken;
        } defaults[] = {{"duplex", Field::Tx, QStringLiteral("simplex")},
                        {"tone", Field::EncodeTone, QStringLiteral("no tone")},
                        {"mode", Field::Bandwidth, QStringLiteral("FM")},
                        {"power", Field::Power, QStringLiteral("High")},
                        {"skip", Field::ScanAdd, QStringLiteral("scanned")}};
        for (const auto &d : defaults) {
            const int column = at.value(QString::fromLatin1(d.column).toCaseFolded(), -1);
            if (column >= 0 && column >= r.fields.size()) {
                notes.append({Kind::Defaulted, title(d.column), QString(), d.taken});
                notes.last().field = d.field;
            }
        }
        row.values = channel;
        finish(refused ? Row::Status::Refused : Row::Status::Stored);
    }
}

QStringList exchangeFields(int number, const Channel &c)
{
    auto sixDecimals = [](qint64 hz) {
        return QStringLiteral("%1.%2").arg(hz / 1000000).arg(hz % 1000000, 6, 10, QLatin1Char('0'));
    };
    QString duplex, offset = sixDecimals(0);
    if (c.tx().isNull()) {
        duplex = QStringLiteral("off");
    } else {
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

} // namespace detail

QString channelRange(int count, bool zeroBased)
{
    const int first = zeroBased ? 0 : 1;
    return QStringLiteral("%1-%2").arg(first).arg(first + count - 1);
}

QStringList exchangeHeader()
{
    return QStringLiteral("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,"
                          "DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,"
                          "Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE")
        .split(u',');
}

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

} // namespace ChannelCsv
