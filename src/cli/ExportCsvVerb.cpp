/*
 * Reads a data file and writes its channels as CSV in one of two layouts, to a file or to standard
 * output. The arguments are checked before the data file is opened, and the warning about values
 * the exchange layout cannot hold comes only after the text was saved.
 */
#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/exchange/ChannelCsv.h"
#include "core/image/RadioData.h"

int Verbs::exportCsv(const QStringList &args, AppConfig *)
{
    Cli::Verb verb(
        QStringLiteral("Writes the channels of a data file as CSV."), args,
        {Cli::option("output", "CSV file; standard output when left out or -", "FILE.csv"),
         Cli::option("layout",
                     "grid: the channel grid's columns (the default); exchange: "
                     "Location, Frequency, Duplex ... as multi-radio programmers "
                     "exchange channel lists",
                     "LAYOUT")},
        {{QStringLiteral("FILE.dat"), QStringLiteral("data file; - for standard input")}});
    const QString path = verb.single();
    if (verb.done())
        return verb.status();
    const QString layout = verb.isSet("layout") ? verb.value("layout") : QStringLiteral("grid");
    if (layout != QLatin1String("grid") && layout != QLatin1String("exchange")) {
        Cli::err(QStringLiteral("--layout: '%1' is neither grid nor exchange").arg(layout));
        return Cli::Usage;
    }
    // Checked before anything is read or written, so that an output naming the input or a record
    // is refused while that file is still whole.
    if (verb.isSet("output") && (Cli::outputIsAnInput(verb.value("output"), {path}) ||
                                 Cli::outputIsARecord(verb.value("output"))))
        return Cli::Usage;
    RadioData data;
    if (const int status = Cli::openData(path, &data); status != Cli::Success)
        return status;
    const bool exchange = layout == QLatin1String("exchange");
    const int status = Cli::saveText(verb.value("output"),
                                     ChannelCsv::write(data, exchange ? ChannelCsv::Layout::Exchange
                                                                      : ChannelCsv::Layout::Grid));
    // The grid layout needs no warning, and after a failed save none is due.
    if (status != Cli::Success || !exchange)
        return status;
    // For channels 3 and 7 the warning ends in "3, 7". It leaves the status at success, since the
    // CSV was written.
    if (const QList<int> lost = ChannelCsv::lostInExchange(data); !lost.isEmpty()) {
        QStringList numbers;
        for (int n : lost)
            numbers << QString::number(n);
        Cli::warn(QStringLiteral("the exchange layout has no Beat Shift and no Busy "
                                 "Lockout; channels that had them set: %1")
                      .arg(numbers.join(QStringLiteral(", "))));
    }
    return status;
}
