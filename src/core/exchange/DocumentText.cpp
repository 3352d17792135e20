#include "core/exchange/DocumentText.h"

#include "core/image/RadioData.h"
#include "core/values/ChannelChoice.h"
#include "core/values/ChannelText.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using Field = Channel::Field;

namespace {

// The five list fields, in column order, and their JSON keys.
const Field ListFields[] = {Field::Power, Field::Bandwidth, Field::ScanAdd, Field::BeatShift,
                            Field::BusyLockout};
const char *const ListKeys[] = {"power", "bandwidth", "scanAdd", "beatShift", "busyLockout"};

// Format 2: power and bandwidth by name, the three flags as true or false.
QJsonValue namedValue(const Channel &c, Field field)
{
    switch (field) {
    case Field::Power:
        return c.power() == Channel::Power::High ? QStringLiteral("High") : QStringLiteral("Low");
    case Field::Bandwidth:
        return c.bandwidth() == Channel::Bandwidth::Narrow ? QStringLiteral("Narrow")
                                                           : QStringLiteral("Wide");
    case Field::ScanAdd:
        return c.scanAdd();
    case Field::BeatShift:
        return c.beatShift();
    default:
        return c.busyLockout();
    }
}

// False when the value is none of those format 2 allows for the field.
bool setNamedValue(Channel *c, Field field, const QJsonValue &value)
{
    const QString text = value.toString();
    switch (field) {
    case Field::Power:
        if (text != QLatin1String("Low") && text != QLatin1String("High"))
            return false;
        c->setPower(text == QLatin1String("High") ? Channel::Power::High : Channel::Power::Low);
        return true;
    case Field::Bandwidth:
        if (text != QLatin1String("Wide") && text != QLatin1String("Narrow"))
            return false;
        c->setBandwidth(text == QLatin1String("Narrow") ? Channel::Bandwidth::Narrow
                                                        : Channel::Bandwidth::Wide);
        return true;
    default:
        if (!value.isBool())
            return false;
        if (field == Field::ScanAdd)
            c->setScanAdd(value.toBool());
        else if (field == Field::BeatShift)
            c->setBeatShift(value.toBool());
        else
            c->setBusyLockout(value.toBool());
        return true;
    }
}

} // namespace

QString DocumentText::toJson(const RadioData &data, const QString &savedAt)
{
    QJsonObject document;
    document.insert(QStringLiteral("format"), Format);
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
            channel.insert(QStringLiteral("tx"), c.tx().isNull() ? QString() : c.tx().toString());
            channel.insert(QStringLiteral("decode"), c.decodeTone().toString());
            channel.insert(QStringLiteral("encode"), c.encodeTone().toString());
            for (int i = 0; i < 5; ++i)
                channel.insert(QLatin1String(ListKeys[i]), namedValue(c, ListFields[i]));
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

bool DocumentText::fromJson(const QByteArray &json, RadioData *data, QString *savedAt,
                            QString *error)
{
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
    const QJsonObject root = document.object();
    const int format = root.value(QStringLiteral("format")).toInt(1);
    if (format < 1 || format > Format)
        return fail(QStringLiteral("\"format\": %1 is not a format this program reads (1 to %2)")
                        .arg(root.value(QStringLiteral("format")).toVariant().toString())
                        .arg(Format));
    const QString code = root.value(QStringLiteral("model")).toString();
    const RadioModel *model = ModelCatalogue::findByCode(code);
    if (!model)
        return fail(QStringLiteral("\"model\": '%1' is not a model code (5520 or 5510)").arg(code));
    const QJsonValue band = root.value(QStringLiteral("band"));
    if (!band.isString())
        return fail(QStringLiteral("\"band\" is missing"));
    RadioData result(*model, band.toString());
    result.setModelCode(code);

    const QJsonArray channels = root.value(QStringLiteral("channels")).toArray();
    if (channels.size() != model->channelCount())
        return fail(
            QStringLiteral("\"channels\" must list all %1 channels").arg(model->channelCount()));
    for (qsizetype i = 0; i < channels.size(); ++i) {
        const QJsonObject c = channels[i].toObject();
        const int n = c.value(QStringLiteral("channel")).toInt();
        if (n != int(i) + 1)
            return fail(QStringLiteral("channel %1 is not in its place").arg(i + 1));
        if (!c.value(QStringLiteral("used")).toBool())
            continue;
        Channel channel;
        for (const char *key : {"rx", "tx", "decode", "encode"}) {
            if (!c.value(QLatin1String(key)).isString())
                return fail(
                    QStringLiteral("channel %1: \"%2\" is missing").arg(n).arg(QLatin1String(key)));
        }
        const QString rx = c.value(QStringLiteral("rx")).toString();
        const QString tx = c.value(QStringLiteral("tx")).toString();
        if (rx.isEmpty())
            return fail(QStringLiteral("channel %1 is used but has no \"rx\"").arg(n));
        const std::optional<Frequency> rxFrequency = Frequency::parse(rx);
        const std::optional<Frequency> txFrequency =
            tx.isEmpty() ? std::optional<Frequency>(Frequency()) : Frequency::parse(tx);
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
            channel.setTone(key[0] == 'd' ? Channel::Field::DecodeTone : Channel::Field::EncodeTone,
                            *tone);
        }
        for (int k = 0; k < 5; ++k) {
            const QJsonValue value = c.value(QLatin1String(ListKeys[k]));
            const QString key = QLatin1String(ListKeys[k]);
            if (format == 1) {
                // Format 1: the item's position, Low 0 and High 1 ... Yes 0 and No 1.
                if (!value.isDouble() || (value.toInt() != 0 && value.toInt() != 1))
                    return fail(
                        QStringLiteral("channel %1: \"%2\" must be 0 or 1").arg(n).arg(key));
                ChannelChoice::setPosition(&channel, ListFields[k], value.toInt());
            } else if (!setNamedValue(&channel, ListFields[k], value)) {
                const QString allowed =
                    ListFields[k] == Field::Power       ? QStringLiteral("\"Low\" or \"High\"")
                    : ListFields[k] == Field::Bandwidth ? QStringLiteral("\"Wide\" or \"Narrow\"")
                                                        : QStringLiteral("true or false");
                return fail(
                    QStringLiteral("channel %1: \"%2\" must be %3").arg(n).arg(key, allowed));
            }
        }
        result.setChannel(n, channel);
    }

    const QJsonObject settings = root.value(QStringLiteral("settings")).toObject();
    RadioSettings values;
    for (int i = 0; i < RadioSettings::SettingCount; ++i) {
        const RadioSettings::Setting setting = RadioSettings::settingAt(i);
        const QJsonValue value = settings.value(RadioSettings::key(setting));
        if (!value.isDouble())
            return fail(
                QStringLiteral("\"settings\": \"%1\" is missing").arg(RadioSettings::key(setting)));
        values.setValue(setting, value.toInt());
    }
    result.setSettings(values);
    const QJsonObject messages = root.value(QStringLiteral("messages")).toObject();
    EmbeddedMessages texts;
    texts.setMessageA(messages.value(QStringLiteral("A")).toString());
    texts.setMessageB(messages.value(QStringLiteral("B")).toString());
    result.setMessages(texts);
    *data = result;
    if (savedAt)
        *savedAt = root.value(QStringLiteral("saved")).toString();
    return true;
}
