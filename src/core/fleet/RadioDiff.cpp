#include "core/fleet/RadioDiff.h"

#include "core/image/RadioData.h"

#include <algorithm>

using Field = Channel::Field;

namespace {

struct FieldInfo
{
    Field field;
    const char *key;
    const char *name;
};

// The channel fields in the grid's order, with their JSON keys and column titles.
const FieldInfo ChannelFields[] = {
    {Field::Rx, "rx", "RX Frequency"},
    {Field::Tx, "tx", "TX Frequency"},
    {Field::DecodeTone, "decodeTone", "QT/DQT Dec"},
    {Field::EncodeTone, "encodeTone", "QT/DQT Enc"},
    {Field::Power, "power", "TX Power"},
    {Field::Bandwidth, "bandwidth", "W/N"},
    {Field::ScanAdd, "scanAdd", "Scan Add"},
    {Field::BeatShift, "beatShift", "Beat Shift"},
    {Field::BusyLockout, "busyLockout", "Busy Lockout"},
};

QString channelValue(const Channel &channel, Field field)
{
    switch (field) {
    case Field::Number:
        return QString();
    case Field::Rx:
        return channel.isUsed() ? channel.rx().toString() : QStringLiteral("unused");
    case Field::Tx:
        return channel.tx().isNull() ? QStringLiteral("none") : channel.tx().toString();
    case Field::DecodeTone:
    case Field::EncodeTone: {
        const Tone tone = channel.tone(field);
        return tone.isNone() ? QStringLiteral("None") : tone.toString();
    }
    case Field::Power:
        return channel.power() == Channel::Power::High ? QStringLiteral("High")
                                                       : QStringLiteral("Low");
    case Field::Bandwidth:
        return channel.bandwidth() == Channel::Bandwidth::Narrow ? QStringLiteral("Narrow")
                                                                 : QStringLiteral("Wide");
    case Field::ScanAdd:
        return channel.scanAdd() ? QStringLiteral("Yes") : QStringLiteral("No");
    case Field::BeatShift:
        return channel.beatShift() ? QStringLiteral("Yes") : QStringLiteral("No");
    case Field::BusyLockout:
        return channel.busyLockout() ? QStringLiteral("Yes") : QStringLiteral("No");
    }
    return QString();
}

} // namespace

QList<RadioDiff::Difference> RadioDiff::compare(const RadioData &first, const RadioData &second)
{
    QList<Difference> list;
    auto texts = [](Area area, const QString &a, const QString &b, QChar message = QChar()) {
        Difference d;
        d.area = area;
        d.firstText = a;
        d.secondText = b;
        d.message = message;
        return d;
    };
    if (first.modelCode() != second.modelCode())
        list.append(texts(Area::Model, first.modelCode(), second.modelCode()));
    if (first.band().trimmed() != second.band().trimmed())
        list.append(texts(Area::Band, first.band().trimmed(), second.band().trimmed()));

    const int channels = std::max(first.channelCount(), second.channelCount());
    for (int n = 1; n <= channels; ++n) {
        const Channel a = n <= first.channelCount() ? first.channel(n) : Channel();
        const Channel b = n <= second.channelCount() ? second.channel(n) : Channel();
        if (a == b)
            continue;
        Difference d;
        d.area = Area::Channel;
        d.channel = n;
        d.firstChannel = a;
        d.secondChannel = b;
        // An unused channel is one difference, not nine.
        if (!a.isUsed() || !b.isUsed()) {
            list.append(d);
            continue;
        }
        for (const FieldInfo &info : ChannelFields) {
            if (channelValue(a, info.field) != channelValue(b, info.field)) {
                d.field = info.field;
                list.append(d);
            }
        }
    }

    for (int i = 0; i < RadioSettings::SettingCount; ++i) {
        const RadioSettings::Setting setting = RadioSettings::settingAt(i);
        Difference d;
        d.area = Area::Setting;
        d.setting = setting;
        d.firstValue = first.settings().value(setting);
        d.secondValue = second.settings().value(setting);
        if (d.firstValue != d.secondValue)
            list.append(d);
    }

    const EmbeddedMessages a = first.messages();
    const EmbeddedMessages b = second.messages();
    if (a.messageA() != b.messageA())
        list.append(texts(Area::Message, a.messageA(), b.messageA(), u'A'));
    if (a.messageB() != b.messageB())
        list.append(texts(Area::Message, a.messageB(), b.messageB(), u'B'));
    return list;
}

QString RadioDiff::key(const Difference &difference)
{
    switch (difference.area) {
    case Area::Model:
        return QStringLiteral("model");
    case Area::Band:
        return QStringLiteral("band");
    case Area::Setting:
        return RadioSettings::key(difference.setting);
    case Area::Message:
        return QString(difference.message);
    case Area::Channel:
        break;
    }
    for (const FieldInfo &info : ChannelFields) {
        if (difference.field == info.field)
            return QString::fromLatin1(info.key);
    }
    return QString();
}

QString RadioDiff::fieldName(const Difference &difference)
{
    switch (difference.area) {
    case Area::Model:
    case Area::Band:
    case Area::Setting:
        return key(difference);
    case Area::Message:
        return QStringLiteral("message ") + difference.message;
    case Area::Channel:
        break;
    }
    for (const FieldInfo &info : ChannelFields) {
        if (difference.field == info.field)
            return QString::fromLatin1(info.name);
    }
    return key(difference);
}

QString RadioDiff::valueText(const Difference &difference, bool second)
{
    switch (difference.area) {
    case Area::Channel:
        return channelValue(second ? difference.secondChannel : difference.firstChannel,
                            difference.field);
    case Area::Setting:
        return QString::number(second ? difference.secondValue : difference.firstValue);
    default:
        return second ? difference.secondText : difference.firstText;
    }
}

QString RadioDiff::describe(const Difference &difference)
{
    const QString where =
        difference.area == Area::Channel
            ? QStringLiteral("channel %1, %2").arg(difference.channel).arg(fieldName(difference))
            : fieldName(difference);
    // A message is quoted, and what would break the line or the quotes is escaped.
    auto quoted = [&difference](const QString &value) {
        if (difference.area != Area::Message)
            return value;
        QString text;
        for (const QChar c : value) {
            if (c == u'"' || c == u'\\')
                text += u'\\' + QString(c);
            else if (c == u'\n')
                text += QStringLiteral("\\n");
            else if (c == u'\r')
                text += QStringLiteral("\\r");
            else if (c == u'\t')
                text += QStringLiteral("\\t");
            else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                text += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                text += c;
        }
        return u'"' + text + u'"';
    };
    return QStringLiteral("%1: %2 -> %3")
        .arg(where, quoted(valueText(difference, false)), quoted(valueText(difference, true)));
}
