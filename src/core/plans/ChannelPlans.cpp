#include "core/plans/ChannelPlans.h"

#include "core/exchange/ChannelCsv.h"
#include "core/files/IniFile.h"
#include "core/values/BandTable.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"

#include <QFile>
#include <QRegularExpression>

namespace ChannelPlans {

namespace {

const QString Folder = QStringLiteral(":/plans/");

QByteArray resource(const QString &name)
{
    QFile file(Folder + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<Plan> readIndex()
{
    const QByteArray bytes = resource(QStringLiteral("plans.ini"));
    IniFile index;
    index.parse(bytes);
    QList<Plan> plans;
    static const QRegularExpression section(QStringLiteral("^\\[([^\\]]+)\\]\\s*$"));
    for (const QByteArray &line : bytes.split('\n')) {
        const QRegularExpressionMatch match = section.match(QString::fromUtf8(line).trimmed());
        if (!match.hasMatch())
            continue;
        const QString id = match.captured(1);
        auto value = [&index, &id](const char *key) {
            return index.value(id, QString::fromLatin1(key));
        };
        plans.append({id, value("Name"), value("Name.zh"), value("Model"), value("Description"),
                      value("Description.zh"), value("Source"), value("File"), value("Region"),
                      value("Band"), value("Card").split(u'|', Qt::SkipEmptyParts),
                      value("Card.zh").split(u'|', Qt::SkipEmptyParts)});
    }
    return plans;
}

bool holds(const QString &band, const RadioData &data)
{
    const BandEdges edges = BandTable::edges(band);
    for (int n = 1; n <= data.channelCount(); ++n) {
        const Channel c = data.channel(n);
        for (const Frequency &f : {c.rx(), c.tx()}) {
            if (!f.isNull() && !edges.contains(f))
                return false;
        }
    }
    return true;
}

// The plan's own band, else the model's default band when it holds every
// channel, else the model's first band that does.
QString bandHolding(const Plan &plan, const RadioModel &model, const RadioData &data)
{
    if (!plan.band.isEmpty() && model.bands().contains(plan.band) && holds(plan.band, data))
        return plan.band;
    if (holds(model.defaultBand(), data))
        return model.defaultBand();
    for (const QString &band : model.bands()) {
        if (holds(band, data))
            return band;
    }
    return model.defaultBand();
}

std::optional<RadioData> channelsOf(const Plan &plan, QString *why)
{
    const RadioModel *model = ModelCatalogue::findByCode(plan.modelCode);
    if (!model) {
        if (why)
            *why = QStringLiteral("%1: no model %2").arg(plan.id, plan.modelCode);
        return std::nullopt;
    }
    // A band outside which a channel lies only warns: the band comes after.
    const QString csv = QString::fromUtf8(resource(plan.file));
    RadioData data(*model, model->defaultBand());
    QStringList errors;
    if (!ChannelCsv::readStrict(csv, &data, &errors)) {
        if (why)
            *why = QStringLiteral("%1: %2").arg(plan.id, errors.join(QStringLiteral("; ")));
        return std::nullopt;
    }
    return data;
}

} // namespace

const QList<Plan> &all()
{
    static const QList<Plan> plans = readIndex();
    return plans;
}

const Plan *find(const QString &idOrName)
{
    for (const Plan &plan : all()) {
        if (plan.id.compare(idOrName, Qt::CaseInsensitive) == 0 ||
            plan.name.compare(idOrName, Qt::CaseInsensitive) == 0)
            return &plan;
    }
    return nullptr;
}

std::optional<RadioData> load(const Plan &plan, QString *why, const QString &preferredBand)
{
    std::optional<RadioData> data = channelsOf(plan, why);
    if (!data)
        return data;
    const RadioModel &model = data->model();
    if (!preferredBand.isEmpty() && model.bands().contains(preferredBand) &&
        holds(preferredBand, *data))
        data->setBand(preferredBand);
    else
        data->setBand(bandHolding(plan, model, *data));
    return data;
}

QStringList fittingBands(const Plan &plan)
{
    QStringList bands;
    const std::optional<RadioData> data = channelsOf(plan, nullptr);
    if (!data)
        return bands;
    for (const QString &band : data->model().bands()) {
        if (holds(band, *data))
            bands << band.trimmed();
    }
    return bands;
}

QStringList card(const Plan &plan, const RadioData &data, bool chinese)
{
    QStringList lines;
    const std::optional<RadioData> planned = channelsOf(plan, nullptr);
    if (!planned || planned->model().code() != data.model().code())
        return lines;
    const QStringList &names =
        chinese && !plan.chineseCard.isEmpty() ? plan.chineseCard : plan.card;
    for (int n = 1; n <= data.channelCount() && n <= names.size(); ++n) {
        const Channel held = data.channel(n);
        const Channel meant = planned->channel(n);
        if (held.isUsed() && meant.isUsed() && held.rx() == meant.rx() && held.tx() == meant.tx())
            lines << QStringLiteral("%1 = %2").arg(n).arg(names[n - 1]);
    }
    return lines;
}

} // namespace ChannelPlans
