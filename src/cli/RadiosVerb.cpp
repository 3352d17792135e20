/*
 * Serves the radio inventory from the command line: it lists the radios, prints the history of
 * one, writes an earlier image back into one, or fills the inventory from station logs and backup
 * copies. Verbs::radios() looks at the word after the verb's name and passes the other arguments
 * to showRadio(), restoreRadio() or importLogs(), or else prints the list itself. Each path checks
 * its usage before it opens the RecordStore. The two printing paths gather their text in one byte
 * array and hand it to printOut(); a restore also records its own write in the store it read from.
 */
#include "cli/CliSession.h"
#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/fleet/StationLog.h"
#include "core/image/DataFile.h"
#include "core/image/RadioData.h"
#include "core/records/BackupStore.h"
#include "core/records/RecordStore.h"
#include "core/settings/AppConfig.h"
#include "core/values/RadioModel.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// The plan a file holds, by the checksum the log and the inventory name it with.
bool planChecksumOf(const QString &path, QString *checksum)
{
    RadioData plan;
    // The checksum is taken over the decoded plan, not over the file's bytes. On failure the
    // caller's string is left as it was, and the status of openData() is dropped; the callers
    // answer with a file error.
    if (Cli::openData(path, &plan, nullptr, false) != Cli::Success)
        return false;
    *checksum = StationLog::planChecksum(plan);
    return true;
}

int printOut(const QByteArray &bytes)
{
    // The test groups as (empty or written) ? success : error. A text list with no radios gives no
    // bytes, so nothing is written and that counts as success.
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
    // No value means that the inventory could not be read; an empty list means that it was read
    // and has no such radio. The two get different messages but the same exit status.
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
        // QJsonObject keeps its keys sorted, so 'band' comes out first whatever the order here.
        // The images themselves are not printed: image_written and image_read only say whether
        // each is there.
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
            // Seven fields parted by tabs; the bench name takes the place of the port when there
            // is one. A reason is joined to the last field, so a result R with the reason 'no
            // answer' ends the line as 'R: no answer'.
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

// The time --at names: ISO 8601 with or without its offset (local time then).
std::optional<QDateTime> timeOption(const QString &text)
{
    // Another form is tried only when this one gives an invalid time; '2026-12-01T09:00' passes at
    // once.
    QDateTime time = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    if (!time.isValid())
        time = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!time.isValid())
        time = QDateTime(QDate::fromString(text.trimmed(), Qt::ISODate), QTime(23, 59, 59));
    // No value tells the caller that no form fitted, so that it can refuse the option and not
    // restore for a wrong time.
    return time.isValid() ? std::optional<QDateTime>(time) : std::nullopt;
}

// What can be checked without the radio comes first: the number, the time, the history and the
// image. The port is picked and the session made only after the image has decoded, so a refusal at
// one of these steps leaves the radio untouched.
int restoreRadio(const QStringList &args, AppConfig *config)
{
    Cli::Verb verb(
        QStringLiteral("Writes into a radio what it held at an earlier time, from the "
                       "inventory: the last image kept before --at, else the one before its "
                       "last programming. The radio keeps its number."),
        args,
        Cli::sessionOptions()
            << Cli::option("at", "the time, such as 2026-12-01T09:00 or 2026-12-01 09:00", "TIME")
            << Cli::option("verify", "read the radio back and compare every block written")
            << Cli::recordsOption(),
        {{QStringLiteral("NUMBER"), QStringLiteral("the radio's number (message B)")}});
    if (verb.done())
        return verb.status();
    if (verb.positional().size() != 1) {
        Cli::err(QStringLiteral("give the radio's number, as radios lists it"));
        return Cli::Usage;
    }
    const QString number = verb.positional().constFirst();
    std::optional<QDateTime> at;
    // The assignment inside the test fills 'at' and checks it in one go. Without --at it stays
    // empty, and imageToRestore() is then given no time to go by.
    if (verb.isSet("at") && !(at = timeOption(verb.value("at")))) {
        Cli::err(QStringLiteral("--at: %1 is no time; give one such as 2026-12-01T09:00")
                     .arg(verb.value("at")));
        return Cli::Usage;
    }
    // Unlike a plain read, a restore cannot go on without the inventory, since the image to write
    // comes from it.
    const std::unique_ptr<RecordStore> store = Cli::openRecords(verb, *config);
    if (!store)
        return Cli::FileError;
    QString why;
    const std::optional<QList<RecordStore::Entry>> history = store->history(number, &why);
    if (!history) {
        Cli::err(QStringLiteral("records: %1").arg(why));
        return Cli::FileError;
    }
    // The choice is made from the history already fetched. No value means that no image fits, and
    // then the message depends on whether a time was asked for.
    const std::optional<RecordStore::Restore> restore = RecordStore::imageToRestore(*history, at);
    if (!restore) {
        Cli::err(at ? QStringLiteral("no image of radio %1 was kept before %2; nothing was "
                                     "written")
                          .arg(number, StationLog::timeText(*at))
                    : QStringLiteral("no earlier image of radio %1 was kept; nothing was written")
                          .arg(number));
        return Cli::FileError;
    }
    const QDateTime heldSince = restore->since;
    // The store holds the image in its encoded form; the session needs the RadioData decoded from
    // it.
    const DataFile::Loaded loaded = DataFile::decode(restore->image);
    if (loaded.status != DataFile::Loaded::Status::Loaded) {
        Cli::err(QStringLiteral("the image of radio %1 of %2 in the records is no data file; "
                                "nothing was written")
                     .arg(number, StationLog::timeText(heldSince)));
        return Cli::FileError;
    }
    const QString port = Cli::sessionPort(verb, *config);
    if (port.isEmpty())
        return Cli::PortError;
    CliSession writing(CliSession::Task::Write, port, false, config->links());
    if (!Cli::configureSession(verb, writing, config))
        return verb.status();
    writing.setDataToWrite(loaded.data);
    writing.setVerify(verb.isSet("verify"));
    Cli::note(QStringLiteral("radio %1: writing what it held at %2")
                  .arg(number, StationLog::timeText(heldSince)));
    const int status = writing.run();
    // Called before the status is looked at, so a write that failed is handed to the inventory as
    // well.
    const int recorded = Cli::recordRadio(*store, writing, QString(), &loaded.data);
    if (status != Cli::Success) {
        Cli::err(writing.failure());
        return status;
    }
    Cli::note(verb.isSet("verify") ? QStringLiteral("restored and verified")
                                   : QStringLiteral("restored"));
    // The radio is already restored at this point, but a failure to record that still shows in the
    // exit status. When both fail, the status of the write is the one returned, above.
    return recorded;
}

// Logs go first and backup copies second, because the second pass needs the full set of copy names
// that the log rows leave in 'named'. Entries are added one by one, and nothing here takes back
// those of earlier logs when a later one fails; a second run then finds them present.
int importLogs(const QStringList &args, AppConfig *config)
{
    Cli::Verb verb(
        QStringLiteral("Fills the inventory from station logs kept so far, with the "
                       "copy each row's Backup names from the backup folder, and with "
                       "--backups from every copy kept of a radio read; a row "
                       "imported before is not added again."),
        args,
        {Cli::option("job", "the job the logs' radios were for", "TEXT"),
         Cli::option("backups", "add each copy in the backup folder that no log names, as "
                                "a read of the radio it was kept of"),
         Cli::recordsOption()},
        {{QStringLiteral("LOG.csv"), QStringLiteral("station logs, one or more")}});
    if (verb.done())
        return verb.status();
    // With --backups alone the log loop has nothing to go through and only the copies are added.
    if (verb.positional().isEmpty() && !verb.isSet("backups")) {
        Cli::err(QStringLiteral("give one station log or more, or --backups"));
        return Cli::Usage;
    }
    const std::unique_ptr<RecordStore> store = Cli::openRecords(verb, *config);
    if (!store)
        return Cli::FileError;
    const QDir backups(config->backupFolder());
    int added = 0;
    int present = 0;
    QSet<QString> named; // the copies the logs' rows name
    // Gives false only when the store fails, not when the entry was there before: a known entry is
    // counted and the import goes on. On false both callers end the import.
    auto add = [&](const RecordStore::Entry &entry) {
        bool isNew = false;
        QString why;
        if (!store->addOnce(entry, &isNew, &why)) {
            Cli::err(QStringLiteral("records: %1").arg(why));
            return false;
        }
        // Both branches name a variable, so the conditional picks the counter to raise. Three new
        // rows leave added at 3 and present at 0; the same three in a second run leave 0 and 3.
        ++(isNew ? added : present);
        return true;
    };
    for (const QString &path : verb.positional()) {
        QByteArray bytes;
        if (const int status = Cli::readInput(path, 256LL * 1024 * 1024, &bytes);
            status != Cli::Success)
            return status;
        QList<StationLog::Row> rows;
        QString why;
        // The whole log is parsed before its first row is added, so a log that does not parse adds
        // no rows at all.
        if (!StationLog::parse(bytes, &rows, &why)) {
            Cli::err(QStringLiteral("%1: %2; nothing of it was imported").arg(path, why));
            return Cli::FileError;
        }
        for (const StationLog::Row &row : std::as_const(rows)) {
            RecordStore::Entry entry;
            entry.time = row.time;
            entry.bench = row.bench;
            entry.port = row.port;
            entry.model = row.model;
            entry.messageB = row.messageB;
            entry.job = verb.value("job");
            entry.planName = row.plan;
            entry.planChecksum = row.checksum;
            entry.result = row.result;
            entry.reason = row.reason;
            entry.verified = row.verified;
            entry.seconds = row.seconds;
            // Band and message A are taken only from the copy, so they stay empty for a row that
            // names none. A copy that does not load does not keep its row out; the row is then
            // added without an image.
            if (!row.backup.isEmpty()) {
                // Noted before the load, so the second pass leaves this file out whether or not it
                // could be read here.
                named.insert(row.backup);
                const DataFile::Loaded held = DataFile::load(backups.filePath(row.backup));
                if (held.status == DataFile::Loaded::Status::Loaded) {
                    // The image is encoded anew with the row's time, not taken over byte for byte
                    // from the file.
                    DataFile::encode(held.data, row.time, &entry.held);
                    entry.band = held.data.band();
                    entry.messageA = held.data.messages().messageA();
                }
            }
            if (!add(entry))
                return Cli::FileError;
        }
    }
    // A copy no log names was kept by a read (the windows', or the command
    // line's before it wrote): the radio as it was read then.
    const QList<BackupStore::Entry> copies =
        verb.isSet("backups") ? BackupStore(backups.path()).list() : QList<BackupStore::Entry>();
    // Without --backups the list is empty and this loop does nothing.
    for (const BackupStore::Entry &copy : copies) {
        // Rows name a copy by its file name inside the backup folder, so the path is cut down to
        // that before it is compared: a copy at /b/x.dat is passed over when some row named x.dat.
        const QString name = QFileInfo(copy.path).fileName();
        const DataFile::Loaded held = DataFile::load(copy.path);
        // A copy that does not load is passed over without a message, and the other copies are
        // still added.
        if (named.contains(name) || held.status != DataFile::Loaded::Status::Loaded)
            continue;
        RecordStore::Entry entry;
        entry.time = copy.when;
        // A station's copy is labelled with its port first.
        entry.port = copy.label.section(QStringLiteral(", "), 0, 0);
        // There is no log row to draw on, so the model, the band and both messages come from the
        // image. Message B is the radio's number, so it decides under which radio the copy is
        // filed.
        entry.model = held.data.model().code();
        entry.band = held.data.band();
        entry.messageA = held.data.messages().messageA();
        entry.messageB = held.data.messages().messageB();
        entry.job = verb.value("job");
        // A copy carries no result of its own; the entry gets the same word that stands for a
        // completed run.
        entry.result = RadioOutcome::resultWord(RadioOutcome::Result::Completed);
        DataFile::encode(held.data, copy.when, &entry.held);
        if (!add(entry))
            return Cli::FileError;
    }
    // The counts take in the copies of the second pass as well as the rows of the logs.
    Cli::note(QStringLiteral("%1 rows imported into %2; %3 were there already")
                  .arg(added)
                  .arg(store->displayUrl())
                  .arg(present));
    return Cli::Success;
}

} // namespace

// A subcommand counts only directly after the verb's name. Its word is dropped and the name kept
// in front: {radios, show, 1234} becomes {radios, 1234}. With no such word the arguments are
// parsed as they are, for the list.
int Verbs::radios(const QStringList &args, AppConfig *config)
{
    // The verb's name comes first, as a program's name does.
    if (args.value(1) == QLatin1String("show"))
        return showRadio(QStringList{args.value(0)} + args.mid(2), config);
    if (args.value(1) == QLatin1String("import"))
        return importLogs(QStringList{args.value(0)} + args.mid(2), config);
    if (args.value(1) == QLatin1String("restore"))
        return restoreRadio(QStringList{args.value(0)} + args.mid(2), config);
    Cli::Verb verb(
        QStringLiteral("Lists the radios of the inventory, one line each: its number (message "
                       "B), model, band, job, plan and checksum, when it was last programmed "
                       "and how that ended. 'radios show NUMBER' prints one radio's history; "
                       "'radios restore NUMBER --port PORT [--at TIME]' writes back what it "
                       "held; 'radios import LOG.csv...' fills the inventory from station logs."),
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
    // A misspelt subcommand ends here too: 'radios shwo 12' leaves words that are no options, and
    // is refused where it would otherwise list the whole inventory.
    if (!verb.positional().isEmpty()) {
        Cli::err(QStringLiteral("radios takes no file; 'radios show NUMBER' shows one radio"));
        return Cli::Usage;
    }
    RecordStore::Filter filter;
    filter.job = verb.value("job");
    // The file is opened only when its option was given, and before the inventory is, so a plan
    // that cannot be read ends the verb early. An option not given leaves its checksum in the
    // filter at the default.
    if (verb.isSet("plan") && !planChecksumOf(verb.value("plan"), &filter.planChecksum))
        return Cli::FileError;
    if (verb.isSet("not-plan") && !planChecksumOf(verb.value("not-plan"), &filter.notPlanChecksum))
        return Cli::FileError;
    const std::unique_ptr<RecordStore> store = Cli::openRecords(verb, *config);
    if (!store)
        return Cli::FileError;
    QString why;
    const std::optional<QList<RecordStore::Radio>> radios = store->radios(filter, &why);
    // Only a missing value is a failure. Unlike in showRadio(), an empty list is a good answer: no
    // rows are printed and the verb succeeds.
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
            // Plan name and checksum share one field, so a line has seven. Both go into a single
            // arg() call, so a %2 inside a plan's name is left as it is.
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
    // The count goes through note() and is not added to 'out', which keeps it from becoming part
    // of the rows or the JSON.
    Cli::note(QStringLiteral("%1 radios in %2").arg(radios->size()).arg(store->displayUrl()));
    return printOut(out);
}
