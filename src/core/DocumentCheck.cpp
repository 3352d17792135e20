/*
 * Checks the shared document state and the channel table against the limits of the current model
 * and against fixed ranges, changing nothing. CheckDocument does not stop at the first finding but
 * lists them as problems, each with the value found and a text of what is accepted.
 * DescribeProblem then turns one problem into one line, using labels supplied by the caller.
 */
#include "core/DocumentCheck.h"

#include "core/Program.h"
#include "core/SharedState.h"
#include "core/ChannelTable.h"
#include "core/ChannelText.h"
#include "core/ModelCatalogue.h"
#include "core/EmbeddedMessages.h"
#include "core/RadioSettings.h"

namespace {

using Field = DocumentProblem::Field;

QString mhz(double value)
{
    return QString::number(value, 'f', 1);
}

// An empty text passes; DEL (0x7F) and letters with accents do not.
bool isPrintableAscii(const QString &text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() <= 0x7E; });
}

} // namespace

// Takes a tone as valid when normalising leaves it unchanged, so a text that would be corrected,
// by clamping for example, counts as invalid.
bool IsValidToneText(const QString &tone)
{
    return tone.isEmpty() || NormalizeTone(tone) == tone;
}

// Problems come in a fixed order: model, band, channels by number, settings, messages. Without a
// current model there are no limits to compare with, so band and channels are skipped while
// settings and messages are still checked. Problems outside the channels carry channel number 0.
QList<DocumentProblem> CheckDocument(const ChannelTable &table)
{
    QList<DocumentProblem> problems;
    const SharedState &all = All();
    const RadioModel *model = all.CurrentModel;
    // Shown as the accepted values only when no model is selected; otherwise the code of the
    // current model is the one accepted.
    QStringList codes;
    for (int i = 0; i < MacList().Count(); ++i)
        codes.append(MacList().Items(i)->Code);
    if (!model || all.ModelCode != model->Code) {
        problems.append({Field::Model,
                         0,
                         {},
                         all.ModelCode,
                         model ? model->Code : codes.join(QStringLiteral(", "))});
    }
    // The label is compared as stored, with any surrounding spaces, and trimmed only for display.
    if (model && !model->Bands.contains(all.BandLabel)) {
        problems.append(
            {Field::Band, 0, {}, all.BandLabel.trimmed(), model->Bands.join(QStringLiteral(", "))});
    }

    if (model) {
        const QString range =
            QStringLiteral("%1 – %2 MHz").arg(mhz(model->MinFrequency), mhz(model->MaxFrequency));
        const QString none = table.itemTexts().none;
        for (int n = 1; n <= table.channelCount(); ++n) {
            const int row = ChannelTable::rowOfChannel(n);
            if (!table.isUsed(row))
                continue;
            const std::pair<Field, int> frequencies[] = {{Field::Rx, ChannelTable::ColRx},
                                                         {Field::Tx, ChannelTable::ColTx}};
            for (const auto &[field, column] : frequencies) {
                const QString text = table.fore(row, column).trimmed();
                // An empty TX is accepted, while an empty RX goes on to the parser and is reported
                // there.
                if (field == Field::Tx && text.isEmpty())
                    continue;
                double value = 0.0;
                // Both limits are inclusive, and the value is compared only once parsing has
                // succeeded.
                if (!ParseDecimal(text, &value) || value < model->MinFrequency ||
                    value > model->MaxFrequency)
                    problems.append({field, n, {}, text, range});
            }
            const std::pair<Field, int> tones[] = {{Field::Decode, ChannelTable::ColDecode},
                                                   {Field::Encode, ChannelTable::ColEncode}};
            for (const auto &[field, column] : tones) {
                const QString tone = table.fore(row, column);
                // The table's own word for no tone has to be let through first, since it is not a
                // tone text.
                if (tone != none && !IsValidToneText(tone))
                    problems.append({field,
                                     n,
                                     {},
                                     tone,
                                     none + QStringLiteral(", 30.0 – 290.0 Hz, D000N – D777I")});
            }
        }
    }

    const RadioSettings &f = Fun();
    struct Range
    {
        const char *key;
        qint32 value;
        qint32 low;
        qint32 high;
    };
    // Low and high are both allowed values. The key goes into the problem, and DescribeProblem
    // looks up its label by it, so it must match the keys used in the caller's words.
    const Range settings[] = {{"BatterySave", f.BatterySave, 0, 1},
                              {"BeepTone", f.BeepTone, 0, 1},
                              {"Squelch", f.Squelch, 0, 9},
                              {"SideKey", f.SideKey, 0, 5},
                              {"TxTimeout", f.TxTimeout, 0, 10},
                              {"Vox", f.Vox, 0, 1},
                              {"VoxInhibitOnReceive", f.VoxInhibitOnReceive, 0, 1},
                              {"VoxLevel", f.VoxLevel, 0, 4},
                              {"VoiceLanguage", f.VoiceLanguage, 0, 1},
                              {"Scan", f.Scan, 0, 1},
                              {"VoicePrompt", f.VoicePrompt, 0, 1},
                              {"HighVoltInhibitTx", f.HighVoltInhibitTx, 0, 1},
                              {"LowVoltInhibitTx", f.LowVoltInhibitTx, 0, 1},
                              {"InceptAlarm", f.InceptAlarm, 0, 1},
                              {"FmRadio", f.FmRadio, 0, 1}};
    for (const Range &r : settings) {
        if (r.value < r.low || r.value > r.high)
            problems.append({Field::Setting, 0, QString::fromLatin1(r.key),
                             QString::number(r.value),
                             QStringLiteral("%1 – %2").arg(r.low).arg(r.high)});
    }

    const std::pair<Field, QString> messages[] = {{Field::MessageA, EnMsg().MessageA},
                                                  {Field::MessageB, EnMsg().MessageB}};
    for (const auto &[field, text] : messages) {
        if (text.size() > EmbeddedMessages::MaxLength || !isPrintableAscii(text))
            problems.append(
                {field, 0, {}, text, QStringLiteral("≤ %1, ASCII").arg(EmbeddedMessages::MaxLength)});
    }
    return problems;
}

// Gives the form: place, colon, quoted value, accepted values in brackets.
QString DescribeProblem(const DocumentProblem &p, const ProblemWords &words)
{
    QString where;
    switch (p.field) {
    case Field::Model:
        where = words.model;
        break;
    case Field::Band:
        where = words.band;
        break;
    // A setting without a label is shown under its key.
    case Field::Setting:
        where = words.settings.value(p.setting, p.setting);
        break;
    case Field::MessageA:
    case Field::MessageB:
        where = words.fields.value(p.field);
        break;
    // The remaining fields belong to a channel. The number is joined directly to the channel
    // label, so any space between them must be part of the label.
    default:
        where = words.channel + QString::number(p.channel) + QStringLiteral(", ") +
                words.fields.value(p.field);
        break;
    }
    where = where.trimmed();
    // Labels may end in a colon of their own, and the line adds one.
    if (where.endsWith(u':'))
        where.chop(1);
    QString value = p.value;
    // Control characters would break the line; show them as codes.
    for (qsizetype i = value.size() - 1; i >= 0; --i) {
        // Going from the end keeps the indexes still to be visited valid, although one character
        // grows to four: a tab becomes \x09.
        if (value[i].unicode() < 0x20)
            value.replace(
                i, 1,
                QStringLiteral("\\x%1").arg(int(value[i].unicode()), 2, 16, QLatin1Char('0')));
    }
    // One call with three arguments fills the places in a single pass, so a "%1" inside the value
    // is left as it is.
    return QStringLiteral("%1: \"%2\" (%3)").arg(where, value, p.accepted);
}
