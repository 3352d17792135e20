#include "core/values/BandTable.h"

#include <QList>

namespace {

struct Band
{
    const char *label;
    quint8 code;
};

// Labels are 12 characters, blanks included.
const Band Bands[] = {
    {" 27 -  72MHz", 253}, {"136 - 150MHz", 241}, {"136 - 174MHz", 242}, {"150 - 174MHz", 240},
    {"216 - 223MHz", 243}, {"350 - 370MHz", 250}, {"350 - 390MHz", 251}, {"370 - 390MHz", 252},
    {"400 - 420MHz", 248}, {"400 - 470MHz", 247}, {"440 - 480MHz", 249}, {"450 - 470MHz", 244},
    {"450 - 490MHz", 245}, {"470 - 650MHz", 246},
};

} // namespace

QStringList BandTable::labels()
{
    QStringList list;
    for (const Band &band : Bands)
        list.append(QString::fromLatin1(band.label));
    return list;
}

quint8 BandTable::codeOf(const QString &label)
{
    for (const Band &band : Bands) {
        if (label == QLatin1String(band.label))
            return band.code;
    }
    return Bands[0].code;
}

QString BandTable::labelOf(quint8 code)
{
    for (const Band &band : Bands) {
        if (band.code == code)
            return QString::fromLatin1(band.label);
    }
    return QString::fromLatin1(Bands[0].label);
}

BandEdges BandTable::edges(const QString &label)
{
    const qsizetype dash = label.indexOf(u'-');
    const qsizetype mhz = label.indexOf(QLatin1String("MHz"), dash < 0 ? 0 : dash);
    const QString lowText = dash < 0 ? label : label.left(dash);
    const QString highText =
        dash < 0 ? QString() : label.mid(dash + 1, mhz < 0 ? -1 : mhz - dash - 1);
    return {lowText.trimmed().toDouble(), highText.trimmed().toDouble()};
}
