#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/fleet/StationLog.h"
#include "core/image/RadioData.h"
#include "core/records/RecordStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The plan a file holds, by the checksum the log and the inventory name it with.
bool planChecksumOf(const QString &path, QString *checksum)
{
    RadioData plan;
    if (Cli::openData(path, &plan, nullptr, false) != Cli::Success)
        return false;
    *checksum = StationLog::planChecksum(plan);
    return true;
}

int printOut(const QByteArray &bytes)
{
    return bytes.isEmpty() || Cli::writeStandardOutput(bytes) ? Cli::Success : Cli::FileError;
}

int showRadio(const QStringList &args, AppConfig *config)
{
    Cli::Verb verb(
        QStringLiteral("Prints one radio's history from the inventory, newest first: "
                       "when, where, the job, the plan, how it ended."),
        args, {Cli::option("json", "print the history as one JSON object"), Cli::recordsOption()},
        {{QStringLiteral("NUMBER"), QStringLiteral("the radio's number (message B)")}});
    if (verb.done())
        return verb.status();
    if (verb.positional().size() != 1) {
        Cli::err(QStringLiteral("give the radio's number, as radios lists it"));
        return Cli::Usage;
    }
    const QString number = verb.positional().constFirst();
    const std::unique_ptr<RecordStore> store = Cli::openRecords(verb, *config);
    if (!store)
        return Cli::FileError;
    QString why;
    const std::optional<QList<RecordStore::Entry>> history = store->history(number, &why);
    if (!history) {
        Cli::err(QStringLiteral("records: %1").arg(why));
        return Cli::FileError;
    }
    if (history->isEmpty()) {
        Cli::err(
            QStringLiteral("no radio %1 in the inventory %2").arg(number, store->displayUrl()));
        return Cli::FileError;
    }
    QByteArray out;
    if (verb.isSet("json")) {
        QJsonArray rows;
        for (const RecordStore::Entry &e : *history) {
            rows.append(QJsonObject{{QStringLiteral("time"), StationLog::timeText(e.time)},
                                    {QStringLiteral("bench"), e.bench},
                                    {QStringLiteral("port"), e.port},
                                    {QStringLiteral("model"), e.model},
                                    {QStringLiteral("band"), e.band},
                                    {QStringLiteral("message_a"), e.messageA},
                                    {QStringLiteral("job"), e.job},
                                    {QStringLiteral("plan"), e.planName},
                                    {QStringLiteral("plan_checksum"), e.planChecksum},
                                    {QStringLiteral("result"), e.result},
                                    {QStringLiteral("reason"), e.reason},
                                    {QStringLiteral("verified"), e.verified},
                                    {QStringLiteral("seconds"), e.seconds},
                                    {QStringLiteral("image_written"), !e.written.isEmpty()},
                                    {QStringLiteral("image_read"), !e.held.isEmpty()}});
        }
        out = QJsonDocument(QJsonObject{{QStringLiteral("format"), 1},
                                        {QStringLiteral("number"), number},
                                        {QStringLiteral("history"), rows}})
                  .toJson(QJsonDocument::Indented);
    } else {
        for (const RecordStore::Entry &e : *history) {
            QString line = QStringList{StationLog::timeText(e.time),
                                       e.bench.isEmpty() ? e.port : e.bench,
                                       e.model,
                                       e.band,
                                       e.job,
                                       e.planName,
                                       e.result}
                               .join(u'\t');
            if (!e.reason.isEmpty())
                line += QStringLiteral(": ") + e.reason;
            out += line.toUtf8() + '\n';
        }
    }
    return printOut(out);
}

} // namespace

int Verbs::radios(const QStringList &args, AppConfig *config)
{
    // The verb's name comes first, as a program's name does.
    if (args.value(1) == QLatin1String("show"))
        return showRadio(QStringList{args.value(0)} + args.mid(2), config);
    Cli::Verb verb(
        QStringLiteral("Lists the radios of the inventory, one line each: its number (message "
                       "B), model, band, job, plan and checksum, when it was last programmed "
                       "and how that ended. 'radios show NUMBER' prints one radio's history."),
        args,
        {Cli::option("job", "only the radios of this job", "TEXT"),
         Cli::option("plan", "only the radios whose last plan is this data file's", "FILE.dat"),
         Cli::option("not-plan",
                     "only the radios whose last plan is not this one: the radios to call "
                     "back after a plan change",
                     "FILE.dat"),
         Cli::option("json", "print the radios as one JSON object"), Cli::recordsOption()});
    if (verb.done())
        return verb.status();
    if (!verb.positional().isEmpty()) {
        Cli::err(QStringLiteral("radios takes no file; 'radios show NUMBER' shows one radio"));
        return Cli::Usage;
    }
    RecordStore::Filter filter;
    filter.job = verb.value("job");
    if (verb.isSet("plan") && !planChecksumOf(verb.value("plan"), &filter.planChecksum))
        return Cli::FileError;
    if (verb.isSet("not-plan") && !planChecksumOf(verb.value("not-plan"), &filter.notPlanChecksum))
        return Cli::FileError;
    const std::unique_ptr<RecordStore> store = Cli::openRecords(verb, *config);
    if (!store)
        return Cli::FileError;
    QString why;
    const std::optional<QList<RecordStore::Radio>> radios = store->radios(filter, &why);
    if (!radios) {
        Cli::err(QStringLiteral("records: %1").arg(why));
        return Cli::FileError;
    }
    QByteArray out;
    if (verb.isSet("json")) {
        QJsonArray list;
        for (const RecordStore::Radio &r : *radios) {
            list.append(QJsonObject{{QStringLiteral("number"), r.number},
                                    {QStringLiteral("model"), r.model},
                                    {QStringLiteral("band"), r.band},
                                    {QStringLiteral("job"), r.job},
                                    {QStringLiteral("plan"), r.planName},
                                    {QStringLiteral("plan_checksum"), r.planChecksum},
                                    {QStringLiteral("last_time"), StationLog::timeText(r.lastTime)},
                                    {QStringLiteral("last_result"), r.lastResult}});
        }
        out = QJsonDocument(QJsonObject{{QStringLiteral("format"), 1},
                                        {QStringLiteral("records"), store->displayUrl()},
                                        {QStringLiteral("radios"), list}})
                  .toJson(QJsonDocument::Indented);
    } else {
        for (const RecordStore::Radio &r : *radios) {
            out += QStringList{r.number,
                               r.model,
                               r.band,
                               r.job,
                               QStringLiteral("%1 (sha256 %2)").arg(r.planName, r.planChecksum),
                               StationLog::timeText(r.lastTime),
                               r.lastResult}
                       .join(u'\t')
                       .toUtf8() +
                   '\n';
        }
    }
    Cli::note(QStringLiteral("%1 radios in %2").arg(radios->size()).arg(store->displayUrl()));
    return printOut(out);
}
