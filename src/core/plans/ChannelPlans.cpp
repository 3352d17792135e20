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
                      value("Description.zh"), value("Source"), value("File"), value("Region")});
    }
    return plans;
}

// The model's default band when it holds every channel, else its first band that does.
QString bandHolding(const RadioModel &model, const RadioData &data)
{
    auto holds = [&data](const QString &label) {
        const BandEdges edges = BandTable::edges(label);
        for (int n = 1; n <= data.channelCount(); ++n) {
            const Channel c = data.channel(n);
            for (const Frequency &f : {c.rx(), c.tx()}) {
                if (!f.isNull() && !edges.contains(f))
                    return false;
            }
        }
        return true;
    };
    if (holds(model.defaultBand()))
        return model.defaultBand();
    for (const QString &band : model.bands()) {
        if (holds(band))
            return band;
    }
    return model.defaultBand();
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

std::optional<RadioData> load(const Plan &plan, QString *why)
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
    data.setBand(bandHolding(*model, data));
    return data;
}

} // namespace ChannelPlans
