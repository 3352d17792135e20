/*
 * Keeps the history of programmed radios and the counters for their numbers in an SQL database,
 * SQLite or PostgreSQL, chosen by the address. open() connects and creates the tables; later
 * writes go through connect(), which reopens a closed connection but creates no tables. add()
 * queues an entry and flush() writes the queue from its front, so entries survive a failed write
 * in memory and keep their order. The reading methods use the connection as it stands, so open()
 * has to come first.
 */
#include "core/records/RecordStore.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>

namespace {

const QString SqlitePrefix = QStringLiteral("sqlite:");

// Qt keeps its connections under names shared by the whole process, and adding a name twice
// replaces the first connection. The counter gives each store its own; relaxed order is enough, as
// only distinct values matter.
QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("veltrax-records-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString failure(const QString &what, const QSqlError &error)
{
    const QString text = error.text().trimmed();
    // Leaves out the colon when the driver gives no text of its own.
    return text.isEmpty() ? what : QStringLiteral("%1: %2").arg(what, text);
}

// The columns of a row of history, in the order the statements name them.
const QStringList &columns()
{
    // The order is a contract: entryOf() reads by these positions and insert() binds its values in
    // the same order. A new column has to be added in all three places and in the CREATE TABLE
    // statement.
    static const QStringList names{
        QStringLiteral("at_utc"),        QStringLiteral("utc_offset"),    QStringLiteral("bench"),
        QStringLiteral("port"),          QStringLiteral("model"),         QStringLiteral("band"),
        QStringLiteral("message_b"),     QStringLiteral("message_a"),     QStringLiteral("job"),
        QStringLiteral("plan_name"),     QStringLiteral("plan_checksum"), QStringLiteral("result"),
        QStringLiteral("reason"),        QStringLiteral("verified"),      QStringLiteral("seconds"),
        QStringLiteral("image_written"), QStringLiteral("image_read")};
    return names;
}

QString utcText(const QDateTime &time)
{
    // Whole seconds in UTC, such as "2026-12-12T13:30:05Z"; milliseconds are dropped. The sender's
    // offset is stored apart, so the local time can be rebuilt.
    return time.toUTC().toString(Qt::ISODate);
}

QDateTime timeOf(const QString &utc, int offsetSeconds)
{
    QDateTime time = QDateTime::fromString(utc, Qt::ISODate);
    // Declares the digits to be UTC without shifting them, which matters for a text without the
    // final "Z", read by Qt as local time. With an offset of 3600, 13:30:05 UTC then comes back as
    // 14:30:05 +01:00.
    time.setTimeSpec(Qt::UTC);
    return time.toOffsetFromUtc(offsetSeconds);
}

// Expects a row selected in the order of columns(). SQL NULL reads as an empty text, zero or an
// empty byte array, so images left out of a query come back empty.
RecordStore::Entry entryOf(const QSqlQuery &query)
{
    RecordStore::Entry e;
    e.time = timeOf(query.value(0).toString(), query.value(1).toInt());
    e.bench = query.value(2).toString();
    e.port = query.value(3).toString();
    e.model = query.value(4).toString();
    e.band = query.value(5).toString();
    e.messageB = query.value(6).toString();
    e.messageA = query.value(7).toString();
    e.job = query.value(8).toString();
    e.planName = query.value(9).toString();
    e.planChecksum = query.value(10).toString();
    e.result = query.value(11).toString();
    e.reason = query.value(12).toString();
    e.verified = query.value(13).toInt() != 0;
    e.seconds = query.value(14).toDouble();
    e.written = query.value(15).toByteArray();
    e.held = query.value(16).toByteArray();
    return e;
}

} // namespace

// Only sets the address and the connection's name; no file or server is touched until connect().
RecordStore::RecordStore(const QString &url)
    : m_url(url.isEmpty() ? defaultUrl() : url), m_connection(nextConnectionName())
{}

RecordStore::~RecordStore()
{
    if (QSqlDatabase::contains(m_connection)) {
        // The temporary handle is gone at the end of this statement, before removeDatabase(),
        // which needs the connection to have no users left. The false keeps Qt from opening the
        // connection just to close it.
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

QString RecordStore::defaultUrl()
{
    return SqlitePrefix + QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Veltrax/records.sqlite");
}

// Messages that name the address take it from here, so a password written into a server address is
// not shown. An SQLite path has none and is returned whole.
QString RecordStore::displayUrl() const
{
    if (m_url.startsWith(SqlitePrefix))
        return m_url;
    return QUrl(m_url).toDisplayString(QUrl::RemovePassword);
}

bool RecordStore::isOpen() const
{
    // Asks contains() first, because the connection is registered only at the first connect(). The
    // false asks for its state without opening it.
    return QSqlDatabase::contains(m_connection) &&
           QSqlDatabase::database(m_connection, false).isOpen();
}

// Registers the connection once and opens it whenever it is closed, so it can be called before
// each piece of work. The error pointer is written without a test and must not be null; open() and
// flush() pass a string of their own.
bool RecordStore::connect(QString *error)
{
    if (isOpen())
        return true;
    // Skipped when only a reopening is needed: Qt still holds the driver, address and user under
    // the connection's name.
    if (!QSqlDatabase::contains(m_connection)) {
        if (m_url.startsWith(SqlitePrefix)) {
            const QString path = m_url.mid(SqlitePrefix.size());
            if (path.isEmpty()) {
                *error = QStringLiteral("sqlite: names no file");
                return false;
            }
            // SQLite creates a missing file but not its folder.
            QDir().mkpath(QFileInfo(path).absolutePath());
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
            db.setDatabaseName(path);
        } else {
            const QUrl url(m_url);
            if (url.scheme() != QLatin1String("postgresql") &&
                url.scheme() != QLatin1String("postgres")) {
                *error = QStringLiteral("%1 is no records address: give sqlite:PATH or "
                                        "postgresql://USER@HOST:PORT/DB")
                             .arg(displayUrl());
                return false;
            }
            // Set together with the driver; the statements that differ between the two databases
            // are chosen by it from here on.
            m_postgres = true;
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connection);
            // libpq's own password file and environment give the password.
            const QString socketFolder = QUrlQuery(url).queryItemValue(QStringLiteral("host"));
            db.setHostName(socketFolder.isEmpty() ? url.host() : socketFolder);
            // QUrl reports -1 when the address has no port; the driver then uses its default.
            if (url.port() > 0)
                db.setPort(url.port());
            db.setUserName(url.userName());
            if (!url.password().isEmpty())
                db.setPassword(url.password());
            // The path of the address begins with a slash, so "/records" names the database
            // "records".
            db.setDatabaseName(url.path().mid(1));
        }
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // addDatabase() does not report a missing driver itself; it leaves an invalid connection,
    // which is noticed here.
    if (!db.isValid()) {
        *error = QStringLiteral("the database driver for %1 is not installed").arg(displayUrl());
        return false;
    }
    if (!db.open()) {
        *error =
            failure(QStringLiteral("cannot open the records %1").arg(displayUrl()), db.lastError());
        return false;
    }
    if (!m_postgres) {
        QSqlQuery query(db);
        // Several benches' processes on one machine read while one writes.
        query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        // In milliseconds: a locked file is tried for up to five seconds before the statement
        // fails. The setting belongs to the connection, not to the file, so it is made again after
        // each reopening.
        query.exec(QStringLiteral("PRAGMA busy_timeout=5000"));
    }
    return true;
}

// Does nothing and succeeds while isOff() is true. The error pointer may be null, since the reason
// is collected in a local string first.
bool RecordStore::open(QString *error)
{
    if (isOff())
        return true;
    QString why;
    if (!connect(&why) || !createOrMigrate(&why)) {
        if (error)
            *error = why;
        return false;
    }
    return true;
}

bool RecordStore::createOrMigrate(QString *error)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    // The version table stands for the whole schema: when it is there, the other tables are taken
    // to be there too.
    if (!db.tables().contains(QStringLiteral("schema_version"))) {
        // The types that differ between the databases are put into one shared statement. The id
        // grows with each insert, and the queries use it as the order of events.
        const QString id = m_postgres ? QStringLiteral("id BIGSERIAL PRIMARY KEY")
                                      : QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT");
        const QString blob = m_postgres ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
        const QStringList statements{
            QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"),
            QStringLiteral("CREATE TABLE history (%1, at_utc TEXT NOT NULL, utc_offset INTEGER "
                           "NOT NULL, bench TEXT, port TEXT, model TEXT, band TEXT, message_b "
                           "TEXT, message_a TEXT, job TEXT, plan_name TEXT, plan_checksum TEXT, "
                           "result TEXT NOT NULL, reason TEXT, verified INTEGER NOT NULL, "
                           "seconds DOUBLE PRECISION, image_written %2, image_read %2)")
                .arg(id, blob),
            QStringLiteral("CREATE INDEX history_number ON history (message_b, id)"),
            QStringLiteral("CREATE INDEX history_job ON history (job)"),
            QStringLiteral("CREATE TABLE counters (template TEXT PRIMARY KEY, next_number "
                           "BIGINT NOT NULL)"),
            QStringLiteral("CREATE TABLE free_numbers (template TEXT NOT NULL, number BIGINT NOT "
                           "NULL, PRIMARY KEY (template, number))"),
            QStringLiteral("INSERT INTO schema_version (version) VALUES (%1)").arg(SchemaVersion),
        };
        // Tables, indexes and version row are made in one transaction, which both databases
        // support for CREATE statements. A failure halfway leaves no version table behind, so the
        // next open() starts afresh.
        if (!db.transaction()) {
            *error = failure(QStringLiteral("cannot create the records"), db.lastError());
            return false;
        }
        for (const QString &statement : statements) {
            if (!query.exec(statement)) {
                *error = failure(QStringLiteral("cannot create the records"), query.lastError());
                db.rollback();
                return false;
            }
        }
        if (!db.commit()) {
            *error = failure(QStringLiteral("cannot create the records"), db.lastError());
            return false;
        }
        return true;
    }
    if (!query.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")) || !query.next()) {
        *error = failure(QStringLiteral("cannot read the records' version"), query.lastError());
        return false;
    }
    const int version = query.value(0).toInt();
    // Refused before anything is written, so an older program does not put rows into a layout it
    // does not know.
    if (version > SchemaVersion) {
        *error = QStringLiteral("the records %1 are of a newer version (%2) than this program "
                                "knows (%3); they are left as they are: update the program")
                     .arg(displayUrl())
                     .arg(version)
                     .arg(SchemaVersion);
        return false;
    }
    return true;
}

// Writes one row and expects an open connection. The error pointer must not be null.
bool RecordStore::insert(const Entry &entry, QString *error)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QStringList places;
    // One "?" for each column, so the statement grows with columns(); the list of values below has
    // to be extended by hand.
    for (qsizetype i = 0; i < columns().size(); ++i)
        places << QStringLiteral("?");
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("INSERT INTO history (%1) VALUES (%2)")
                           .arg(columns().join(u','), places.join(u',')))) {
        *error = failure(QStringLiteral("cannot write the records"), query.lastError());
        return false;
    }
    // An empty image is stored as NULL, through a typed null value that still tells the driver it
    // is binary data. It reads back as an empty array, the same as before.
    const QVariant written = entry.written.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>())
                                                     : QVariant(entry.written);
    const QVariant held =
        entry.held.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(entry.held);
    const QVariantList values{utcText(entry.time),
                              entry.time.offsetFromUtc(),
                              entry.bench,
                              entry.port,
                              entry.model,
                              entry.band,
                              entry.messageB,
                              entry.messageA,
                              entry.job,
                              entry.planName,
                              entry.planChecksum,
                              entry.result,
                              entry.reason,
                              entry.verified ? 1 : 0,
                              entry.seconds,
                              written,
                              held};
    for (const QVariant &value : values)
        query.addBindValue(value);
    // Each radio's row in one transaction: a process killed mid-radio leaves none half-written.
    if (!db.transaction() || !query.exec() || !db.commit()) {
        *error = failure(QStringLiteral("cannot write the records %1").arg(displayUrl()),
                         query.lastError().isValid() ? query.lastError() : db.lastError());
        db.rollback();
        // A lost connection is opened again on the next try.
        db.close();
        return false;
    }
    return true;
}

// The entry is queued before the attempt to write, so false means "not written yet", not "lost":
// the next add() or flush() tries again.
bool RecordStore::add(const Entry &entry, QString *error)
{
    if (isOff())
        return true;
    m_pending.append(entry);
    return flush(error);
}

// Writes an entry unless a row with the same time, port, message_b, plan checksum and result
// exists; *added tells which happened. Unlike add() it does not queue, so after a failure the
// caller has to call again. Both pointers must be valid.
bool RecordStore::addOnce(const Entry &entry, bool *added, QString *error)
{
    *added = false;
    if (isOff())
        return true;
    QString why;
    if (!connect(&why)) {
        *error = why;
        return false;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // A text left out may be stored as NULL: compared as empty.
    query.prepare(QStringLiteral(
        "SELECT COUNT(*) FROM history WHERE at_utc = ? AND COALESCE(port, '') = ? AND "
        "COALESCE(message_b, '') = ? AND COALESCE(plan_checksum, '') = ? AND result = ?"));
    // The order must follow the question marks above. A null QString would be bound as SQL NULL,
    // and a comparison with NULL never holds, so it is bound as an empty text to match the
    // COALESCE. The time is compared in whole seconds, as stored.
    for (const QString &value :
         {utcText(entry.time), entry.port, entry.messageB, entry.planChecksum, entry.result})
        query.addBindValue(value.isNull() ? QStringLiteral("") : value);
    if (!query.exec() || !query.next()) {
        *error = failure(QStringLiteral("cannot read the records"), query.lastError());
        return false;
    }
    if (query.value(0).toInt() > 0)
        return true;
    // Ends the SELECT before insert() starts a transaction on the same connection.
    query.finish();
    if (!insert(entry, error))
        return false;
    *added = true;
    return true;
}

// Stops at the first entry that fails and leaves it at the front with the rest behind it, so rows
// reach the database in the order they were added. An empty queue succeeds without connecting.
bool RecordStore::flush(QString *error)
{
    QString why;
    while (!m_pending.isEmpty()) {
        if (!connect(&why) || !insert(m_pending.first(), &why)) {
            if (error)
                *error = why;
            return false;
        }
        // Only after insert() has committed; removed earlier, an entry would be lost when the
        // write fails.
        m_pending.removeFirst();
    }
    return true;
}

// Hands out the lowest number given back for the stamp, or else the next one of its counter. With
// first = 100, the first call returns 100 and sets the counter to 101; if 100 is given back, the
// next call returns 100 again and the counter stays at 101.
std::optional<qint64> RecordStore::takeNumber(const QString &stamp, qint64 first, QString *error)
{
    QString why;
    if (!connect(&why)) {
        *error = why;
        return std::nullopt;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    // The error is passed in as a value taken before the ROLLBACK, which reuses the same query and
    // would replace it.
    auto fail = [&](const QSqlError &sqlError) {
        *error = failure(
            QStringLiteral("cannot take a number from the records %1").arg(displayUrl()), sqlError);
        query.exec(QStringLiteral("ROLLBACK"));
        return std::nullopt;
    };
    // SQLite locks the whole file for writing at once; PostgreSQL the counter's row.
    if (!query.exec(m_postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE")))
        return fail(query.lastError());
    query.prepare(m_postgres ? QStringLiteral("INSERT INTO counters (template, next_number) "
                                              "VALUES (?, ?) ON CONFLICT DO NOTHING")
                             : QStringLiteral("INSERT OR IGNORE INTO counters (template, "
                                              "next_number) VALUES (?, ?)"));
    // Creates the counter when the stamp is new. An existing one is left alone, so first has no
    // effect after the first use of a stamp.
    query.addBindValue(stamp);
    query.addBindValue(first);
    if (!query.exec())
        return fail(query.lastError());
    // FOR UPDATE makes a second PostgreSQL client wait here until this transaction ends. Since the
    // counter row is locked even when a returned number is used, two clients cannot take the same
    // one. SQLite has its write lock from BEGIN IMMEDIATE.
    query.prepare(m_postgres
                      ? QStringLiteral("SELECT next_number FROM counters WHERE template = ? FOR "
                                       "UPDATE")
                      : QStringLiteral("SELECT next_number FROM counters WHERE template = ?"));
    query.addBindValue(stamp);
    if (!query.exec() || !query.next())
        return fail(query.lastError());
    const qint64 counter = query.value(0).toLongLong();
    query.finish();
    // MIN() gives one row even when nothing matches, holding NULL; a missing row is therefore a
    // real failure, and NULL means that no number is free.
    query.prepare(QStringLiteral("SELECT MIN(number) FROM free_numbers WHERE template = ?"));
    query.addBindValue(stamp);
    if (!query.exec() || !query.next())
        return fail(query.lastError());
    const QVariant freed = query.value(0);
    query.finish();
    qint64 number = 0;
    if (!freed.isNull()) {
        number = freed.toLongLong();
        // Taking the number off the list belongs to the same transaction: either it is handed out
        // and gone from the list, or neither.
        query.prepare(QStringLiteral("DELETE FROM free_numbers WHERE template = ? AND number = ?"));
        query.addBindValue(stamp);
        query.addBindValue(number);
    } else {
        number = counter;
        query.prepare(QStringLiteral("UPDATE counters SET next_number = ? WHERE template = ?"));
        query.addBindValue(counter + 1);
        query.addBindValue(stamp);
    }
    if (!query.exec())
        return fail(query.lastError());
    // The number is returned only after the commit, when the change is kept and other clients can
    // see it.
    if (!query.exec(QStringLiteral("COMMIT")))
        return fail(query.lastError());
    return number;
}

// Puts a number on the free list and leaves the counter as it is. Stamp and number are the table's
// primary key, so giving the same number back twice fails with an error.
bool RecordStore::giveBackNumber(const QString &stamp, qint64 number, QString *error)
{
    QString why;
    if (!connect(&why)) {
        *error = why;
        return false;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("INSERT INTO free_numbers (template, number) VALUES (?, ?)"));
    query.addBindValue(stamp);
    query.addBindValue(number);
    if (!query.exec()) {
        *error =
            failure(QStringLiteral("cannot give back number %1").arg(number), query.lastError());
        return false;
    }
    return true;
}

// The image the radio is taken to hold after the job: what was written if the job completed and
// wrote something, otherwise what it held before. Empty when the row has no such image.
QByteArray RecordStore::imageAfter(const Entry &entry)
{
    const bool took = entry.result == QLatin1String("completed");
    return took && !entry.written.isEmpty() ? entry.written : entry.held;
}

// Expects the newest entry first, as history() returns it. With a time, it takes the newest image
// not later than that time; without one, the image before the current one.
std::optional<RecordStore::Restore> RecordStore::imageToRestore(const QList<Entry> &history,
                                                                const std::optional<QDateTime> &at)
{
    bool skippedCurrent = false;
    for (const Entry &entry : history) {
        const QByteArray after = imageAfter(entry);
        if (after.isEmpty())
            continue;
        // exchange() returns the old flag and sets it: the first image found gives false and is
        // passed over as the current one, the second gives true and is returned. For images C, B,
        // A, newest first, that is B. Rows without an image do not count.
        if (at ? entry.time <= *at : std::exchange(skippedCurrent, true))
            return Restore{after, entry.time};
    }
    return std::nullopt;
}

std::optional<bool> RecordStore::isNumberGivenOut(const QString &stamp, qint64 number,
                                                  QString *error)
{
    QString why;
    if (!connect(&why)) {
        *error = why;
        return std::nullopt;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // Both answers come from one statement, so they describe the same moment even while another
    // client takes a number.
    query.prepare(
        QStringLiteral("SELECT (SELECT next_number FROM counters WHERE template = ?), "
                       "(SELECT COUNT(*) FROM free_numbers WHERE template = ? AND number = ?)"));
    query.addBindValue(stamp);
    query.addBindValue(stamp);
    query.addBindValue(number);
    if (!query.exec() || !query.next()) {
        *error = failure(QStringLiteral("cannot look up number %1").arg(number), query.lastError());
        return std::nullopt;
    }
    const QVariant counter = query.value(0);
    // With the counter at 101 and 100 on the free list, 99 counts as given out, while 100 and 101
    // do not. A stamp without a counter has given out nothing.
    return !counter.isNull() && number < counter.toLongLong() && query.value(1).toLongLong() == 0;
}

std::optional<QList<RecordStore::Radio>> RecordStore::radios(const Filter &filter,
                                                             QString *error) const
{
    if (isOff())
        return QList<Radio>();
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // Each radio's last row: PostgreSQL walks the (message_b, id) index once.
    const QString last =
        m_postgres ? QStringLiteral("SELECT DISTINCT ON (message_b) * FROM history WHERE "
                                    "message_b <> '' ORDER BY message_b, id DESC")
                   : QStringLiteral("SELECT h.* FROM history h JOIN (SELECT message_b, MAX(id) "
                                    "AS last FROM history WHERE message_b <> '' GROUP BY "
                                    "message_b) l ON h.id = l.last");
    // The filters act on each radio's last row, not on its whole history: a radio done in job A
    // and later in job B is found under B alone. "1 = 1" lets each filter simply add its AND.
    QString sql = QStringLiteral("SELECT h.message_b, h.model, h.band, h.job, h.plan_name, "
                                 "h.plan_checksum, h.at_utc, h.utc_offset, h.result FROM (%1) h "
                                 "WHERE 1 = 1")
                      .arg(last);
    QVariantList values;
    if (!filter.job.isEmpty()) {
        sql += QStringLiteral(" AND h.job = ?");
        values << filter.job;
    }
    if (!filter.planChecksum.isEmpty()) {
        sql += QStringLiteral(" AND h.plan_checksum = ?");
        values << filter.planChecksum;
    }
    if (!filter.notPlanChecksum.isEmpty()) {
        sql += QStringLiteral(" AND h.plan_checksum <> ?");
        values << filter.notPlanChecksum;
    }
    sql += QStringLiteral(" ORDER BY h.message_b");
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        *error = failure(QStringLiteral("cannot read the records"), query.lastError());
        return std::nullopt;
    }
    // The values were collected in the order in which their question marks were added, so binding
    // them in sequence matches them up.
    for (const QVariant &value : std::as_const(values))
        query.addBindValue(value);
    if (!query.exec()) {
        *error = failure(QStringLiteral("cannot read the records"), query.lastError());
        return std::nullopt;
    }
    QList<Radio> list;
    while (query.next()) {
        list.append(
            {query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
             query.value(3).toString(), query.value(4).toString(), query.value(5).toString(),
             timeOf(query.value(6).toString(), query.value(7).toInt()), query.value(8).toString()});
    }
    return list;
}

std::optional<QList<RecordStore::Entry>> RecordStore::jobRows(const QString &job,
                                                              QString *error) const
{
    // A copy, since columns() is shared. Replacing the two names keeps their positions, which
    // entryOf() depends on, and spares loading the images.
    QStringList names = columns();
    // The images are not needed for a report: NULL in their place.
    names.replaceInStrings(QStringLiteral("image_written"), QStringLiteral("NULL"));
    names.replaceInStrings(QStringLiteral("image_read"), QStringLiteral("NULL"));
    // Rows come in the order they were written, while history() turns that order round.
    return entries(names, QStringLiteral("job = ? ORDER BY id"), job, error);
}

std::optional<QList<RecordStore::Entry>> RecordStore::history(const QString &number,
                                                              QString *error) const
{
    // Newest first, the order imageToRestore() relies on.
    return entries(columns(), QStringLiteral("message_b = ? ORDER BY id DESC"), number, error);
}

// Shared by jobRows() and history(). The names and the condition go into the statement as SQL
// text, so they have to be fixed by the code; what the caller searches for is bound to the one
// question mark. No value means a failure, an empty list that nothing matched.
std::optional<QList<RecordStore::Entry>> RecordStore::entries(const QStringList &names,
                                                              const QString &where,
                                                              const QString &value,
                                                              QString *error) const
{
    if (isOff())
        return QList<Entry>();
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // The rows are read once from first to last, so the driver need not keep earlier ones, which
    // counts when they carry images.
    query.setForwardOnly(true);
    if (!query.prepare(
            QStringLiteral("SELECT %1 FROM history WHERE %2").arg(names.join(u','), where))) {
        *error = failure(QStringLiteral("cannot read the records"), query.lastError());
        return std::nullopt;
    }
    query.addBindValue(value);
    if (!query.exec()) {
        *error = failure(QStringLiteral("cannot read the records"), query.lastError());
        return std::nullopt;
    }
    QList<Entry> list;
    while (query.next())
        list.append(entryOf(query));
    return list;
}
