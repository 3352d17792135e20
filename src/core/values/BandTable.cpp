#include "core/values/BandTable.h"

#include <QList>

namespace {

struct Band
{
    int lowMHz;
    int highMHz;
    quint8 code;

    // 12 characters, blanks included: " 27 -  72MHz".
    QString label() const { return QStringLiteral("%1 - %2MHz").arg(lowMHz, 3).arg(highMHz, 3); }
    BandEdges edges() const
    {
        return {Frequency::fromHz(lowMHz * 1000000LL), Frequency::fromHz(highMHz * 1000000LL)};
    }
};

const Band Bands[] = {
    {27, 72, 253},   {136, 150, 241}, {136, 174, 242}, {150, 174, 240}, {216, 223, 243},
    {350, 370, 250}, {350, 390, 251}, {370, 390, 252}, {400, 420, 248}, {400, 470, 247},
    {440, 480, 249}, {450, 470, 244}, {450, 490, 245}, {470, 650, 246},
};

} // namespace

QStringList BandTable::labels()
{
    QStringList list;
    for (const Band &band : Bands)
        list.append(band.label());
    return list;
}

quint8 BandTable::codeOf(const QString &label)
{
    for (const Band &band : Bands) {
        if (label == band.label())
            return band.code;
    }
    return Bands[0].code;
}

QString BandTable::labelOf(quint8 code)
{
    for (const Band &band : Bands) {
        if (band.code == code)
            return band.label();
    }
    return Bands[0].label();
}

BandEdges BandTable::edges(const QString &label)
{
    for (const Band &band : Bands) {
        if (label == band.label())
            return band.edges();
    }
    const qsizetype dash = label.indexOf(u'-');
    const qsizetype mhz = label.indexOf(QLatin1String("MHz"), dash < 0 ? 0 : dash);
    const QString lowText = dash < 0 ? label : label.left(dash);
    const QString highText =
        dash < 0 ? QString() : label.mid(dash + 1, mhz < 0 ? -1 : mhz - dash - 1);
    return {Frequency::fromMHz(lowText.trimmed().toDouble()),
            Frequency::fromMHz(highText.trimmed().toDouble())};
}
