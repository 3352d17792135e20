#include "core/image/DocumentCheck.h"

#include "core/image/RadioData.h"
#include "core/values/ChannelText.h"
#include "core/values/ModelCatalogue.h"

namespace {

using Field = DocumentProblem::Field;

// A model limit with one decimal: "300.0".
QString mhz(Frequency limit)
{
    return QStringLiteral("%1.%2").arg(limit.hz() / 1000000).arg(limit.hz() / 100000 % 10);
}

bool isPrintableAscii(const QString &text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() <= 0x7E; });
}

} // namespace

QList<DocumentProblem> DocumentCheck::check(const RadioData &data, const QString &noneText)
{
    QList<DocumentProblem> problems;
    const RadioModel &model = data.model();
    if (data.modelCode() != model.code())
        problems.append({Field::Model, 0, {}, data.modelCode(), model.code()});
    if (!model.bands().contains(data.band()))
        problems.append(
            {Field::Band, 0, {}, data.band().trimmed(), model.bands().join(QStringLiteral(", "))});

    const QString range = modelRange(model);
    for (int n = 1; n <= data.channelCount(); ++n) {
        const Channel channel = data.channel(n);
        if (!channel.isUsed())
            continue;
        const std::pair<Field, Frequency> frequencies[] = {{Field::Rx, channel.rx()},
                                                           {Field::Tx, channel.tx()}};
        for (const auto &[field, frequency] : frequencies) {
            if (field == Field::Tx && frequency.isNull())
                continue;
            if (frequency < model.minFrequency() || frequency > model.maxFrequency())
                problems.append({field, n, {}, frequency.toString(), range});
        }
        const std::pair<Field, Tone> tones[] = {{Field::Decode, channel.decodeTone()},
                                                {Field::Encode, channel.encodeTone()}};
        for (const auto &[field, tone] : tones) {
            if (!tone.isValid())
                problems.append({field,
                                 n,
                                 {},
                                 tone.toString(),
                                 noneText + QStringLiteral(", 30.0 – 290.0 Hz, D000N – D777I")});
        }
    }

    const RadioSettings settings = data.settings();
    for (int i = 0; i < RadioSettings::SettingCount; ++i) {
        const RadioSettings::Setting setting = RadioSettings::settingAt(i);
        const RadioSettings::Range r = RadioSettings::range(setting);
        const int value = settings.value(setting);
        if (value < r.low || value > r.high)
            problems.append({Field::Setting, 0, RadioSettings::key(setting), QString::number(value),
                             QStringLiteral("%1 – %2").arg(r.low).arg(r.high)});
    }

    const std::pair<Field, QString> messages[] = {{Field::MessageA, data.messages().messageA()},
                                                  {Field::MessageB, data.messages().messageB()}};
    for (const auto &[field, text] : messages) {
        if (text.size() > EmbeddedMessages::MaxLength || !isPrintableAscii(text))
            problems.append({field,
                             0,
                             {},
                             text,
                             QStringLiteral("≤ %1, ASCII").arg(EmbeddedMessages::MaxLength)});
    }
    return problems;
}

QString DocumentCheck::modelRange(const RadioModel &model)
{
    return QStringLiteral("%1 – %2 MHz").arg(mhz(model.minFrequency()), mhz(model.maxFrequency()));
}

QString DocumentCheck::describe(const DocumentProblem &p, const ProblemWords &words)
{
    QString where;
    switch (p.field) {
    case Field::Model:
        where = words.model;
        break;
    case Field::Band:
        where = words.band;
        break;
    case Field::Setting:
        where = words.settings.value(p.setting, p.setting);
        break;
    case Field::MessageA:
    case Field::MessageB:
        where = words.fields.value(p.field);
        break;
    default:
        where = words.channel + QString::number(p.channel) + QStringLiteral(", ") +
                words.fields.value(p.field);
        break;
    }
    where = where.trimmed();
    if (where.endsWith(u':') || where.endsWith(u'：'))
        where.chop(1);
    QString value = p.value;
    // Control characters would break the line; show them as codes.
    for (qsizetype i = value.size() - 1; i >= 0; --i) {
        if (value[i].unicode() < 0x20)
            value.replace(
                i, 1,
                QStringLiteral("\\x%1").arg(int(value[i].unicode()), 2, 16, QLatin1Char('0')));
    }
    return QStringLiteral("%1: \"%2\" (%3)").arg(where, value, p.accepted);
}
