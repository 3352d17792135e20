#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The inventory of every radio read or written, kept in a database: one row
// of history for each radio a station, write, read or window programmed or
// read, with the images it was given and held. SQLite in the user's data
// folder by default; PostgreSQL when benches share one inventory. Every
// statement binds its values, so a job named with quotes or SQL is text.
class RecordStore
{
public:
    // The schema this program creates and understands.
    static constexpr int SchemaVersion = 1;

    struct Entry
    {
        QDateTime time; // when the radio was taken; kept in UTC with its offset
        QString bench;
        QString port;
        QString model;
        QString band;
        QString messageB; // the radio's number
        QString messageA;
        QString job;
        QString planName;
        QString planChecksum;
        QString result; // the station log's words: "completed", "failed" ...
        QString reason;
        bool verified = false;
        double seconds = 0;
        QByteArray written; // the data file written into the radio; empty when nothing was
        QByteArray held;    // the data file of what the radio held first, when it was read

        bool operator==(const Entry &other) const = default;
    };

    // A radio as its last row says it is.
    struct Radio
    {
        QString number;
        QString model;
        QString band;
        QString job;
        QString planName;
        QString planChecksum;
        QDateTime lastTime;
        QString lastResult;
    };

    // An image to write back into a radio, and since when the radio held it.
    struct Restore
    {
        QByteArray image;
        QDateTime since;
    };
    // What the radio held after a row: what it was given when it took it,
    // else what was read of it; empty when neither was kept.
    static QByteArray imageAfter(const Entry &entry);
    // From a radio's rows, newest first: the image it held at `at` (the last
    // kept at or before it), or without a time the one it held before its
    // last programming; none when no such image was kept.
    static std::optional<Restore> imageToRestore(const QList<Entry> &history,
                                                 const std::optional<QDateTime> &at);

    struct Filter
    {
        QString job;             // empty: every job
        QString planChecksum;    // the radios whose last plan is this one
        QString notPlanChecksum; // the radios whose last plan is another
    };

    // "sqlite:PATH" or "postgresql://USER@HOST:PORT/DB" (a "host" query item
    // names a socket folder); empty: the default store; "off": none, the
    // dealer's choice, where every row is taken and nothing kept.
    explicit RecordStore(const QString &url = QString());
    ~RecordStore();
    RecordStore(const RecordStore &) = delete;
    RecordStore &operator=(const RecordStore &) = delete;

    // sqlite:~/.local/share/Veltrax/records.sqlite, in the XDG data folder.
    static QString defaultUrl();
    // The address without a password, as it may be printed or logged.
    QString displayUrl() const;

    // Connects, and creates or brings up to date the schema; false with why.
    // A schema newer than this program's is refused, never altered.
    bool open(QString *error);
    bool isOpen() const;
    bool isOff() const { return m_url == QLatin1String("off"); }

    // Adds one radio's row in one transaction; false with why when the store
    // cannot take it, and the row is kept for flush().
    bool add(const Entry &entry, QString *error);
    // Adds the row unless one of the same time, port, number, plan and
    // result is there already (a log imported twice); added says which.
    bool addOnce(const Entry &entry, bool *added, QString *error);
    // Writes the rows kept; true when none are left.
    bool flush(QString *error);
    qsizetype pendingCount() const { return m_pending.size(); }

    // The next number of a stamp template that no bench sharing the store
    // has given out: the smallest one given back, else the template's
    // counter, which starts at `first`. Taken in a transaction that locks
    // the counter, so two stations never get the same number.
    std::optional<qint64> takeNumber(const QString &stamp, qint64 first, QString *error);
    // A number taken for a radio that did not complete: the next radio gets it.
    bool giveBackNumber(const QString &stamp, qint64 number, QString *error);
    // Whether the number was given out for the template and is held by a
    // radio that completed: below the counter and not given back. A radio
    // that comes back stamped with it keeps it.
    std::optional<bool> isNumberGivenOut(const QString &stamp, qint64 number, QString *error);

    // The radios with a number, as their last rows say, by number.
    std::optional<QList<Radio>> radios(const Filter &filter, QString *error) const;
    // Every row of a job, oldest first, images left out.
    std::optional<QList<Entry>> jobRows(const QString &job, QString *error) const;
    // A radio's rows, newest first.
    std::optional<QList<Entry>> history(const QString &number, QString *error) const;

private:
    bool connect(QString *error);
    bool createOrMigrate(QString *error);
    bool insert(const Entry &entry, QString *error);
    // The rows the condition (with one value bound) picks, in the columns named.
    std::optional<QList<Entry>> entries(const QStringList &names, const QString &where,
                                        const QString &value, QString *error) const;

    QString m_url;
    QString m_connection;
    bool m_postgres = false;
    QList<Entry> m_pending;
};
