#pragma once

#include "core/image/RadioData.h"

#include <QList>
#include <QString>

#include <optional>

// The channel plans shipped with the program: whole channel lists for the
// services dealers program most (PMR446, FRS, MURS, marine, weather, business
// itinerant), each for one model, with the band that holds it.
namespace ChannelPlans {

struct Plan
{
    QString id;          // "pmr446": what the command line takes
    QString name;        // "PMR446"
    QString chineseName; // "NOAA 气象广播"
    QString modelCode;
    QString description;        // English
    QString chineseDescription; // 中文
    QString source;             // the published table it follows
    QString file;               // the channel list in the resources
    QString region;             // whose rules it keeps: us, eu ...
    QString band;     // its own band; empty: the model's default, or the first that holds it
    QStringList card; // what each radio channel is in the service ("FRS 8"), by channel
    QStringList chineseCard;
};

// Every plan, in the order the index lists them.
const QList<Plan> &all();
// A plan by its id or its name, case ignored; none when there is no such plan.
const Plan *find(const QString &idOrName);
// The plan's channels as a new document's data, with the model's default
// settings, in the band asked for when it holds every channel, else in the
// plan's own. Empty when the list cannot be read (why says so), which a
// shipped plan never is.
std::optional<RadioData> load(const Plan &plan, QString *why = nullptr,
                              const QString &preferredBand = QString());
// The bands of the plan's model that hold every channel of the plan.
QStringList fittingBands(const Plan &plan);

// The channel card of data made from the plan: "1 = FRS 8" for each channel
// that still holds the plan's frequencies (an edited channel is left out).
QStringList card(const Plan &plan, const RadioData &data, bool chinese);

} // namespace ChannelPlans
