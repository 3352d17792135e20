#include "core/fleet/StationLog.h"

#include "core/files/FileAccess.h"
#include "core/image/DataFile.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace {

// A CSV field, quoted where it holds a separator, a quote or a line end.
QString field(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

constexpr qint64 MaxLogSize = 64 * 1024 * 1024;

} // namespace

QString StationLog::header()
{
    return QStringLiteral("Time,Port,Model,Result,Verified,Seconds,Plan");
}

QString StationLog::row(const Record &record, const QString &plan)
{
    const QString result =
        record.result == RadioJob::Result::Completed
            ? RadioJob::resultKey(record.result)
            : RadioJob::resultKey(record.result) +
                  (record.reason.isEmpty() ? QString() : QStringLiteral(": ") + record.reason);
    return QStringList{field(record.time.toString(Qt::ISODate)),
                       field(record.port),
                       field(record.modelCode),
                       field(result),
                       record.verified ? QStringLiteral("yes") : QStringLiteral("no"),
                       QString::number(record.seconds, 'f', 1),
                       field(plan)}
        .join(u',');
}

QString StationLog::planLabel(const QString &fileName, const RadioData &plan)
{
    QByteArray bytes;
    // A fixed save date: the checksum is the plan's, not the moment it was saved.
    DataFile::encode(plan, QDateTime(QDate(2000, 1, 1), QTime(0, 0)), &bytes);
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    const QString name =
        fileName.isEmpty() ? QStringLiteral("untitled") : QFileInfo(fileName).fileName();
    return QStringLiteral("%1 (sha256 %2)").arg(name, QString::fromLatin1(digest.toHex().left(16)));
}

bool StationLog::canAppend(const QString &path, QString *error)
{
    if (QFileInfo::exists(path)) {
        QByteArray bytes;
        const FileAccess::ReadStatus status =
            FileAccess::readRegularFile(path, MaxLogSize, &bytes, error);
        if (status != FileAccess::ReadStatus::Read) {
            if (error && error->isEmpty())
                *error = QStringLiteral("not a log file this program can append to");
            return false;
        }
    }
    return FileAccess::canWrite(path, error);
}

bool StationLog::append(const QString &path, const QList<Record> &records, const QString &plan,
                        QString *error)
{
    QByteArray bytes;
    if (QFileInfo::exists(path) && FileAccess::readRegularFile(path, MaxLogSize, &bytes, error) !=
                                       FileAccess::ReadStatus::Read) {
        if (error && error->isEmpty())
            *error = QStringLiteral("not a log file this program can append to");
        return false;
    }
    if (bytes.isEmpty())
        bytes = header().toUtf8() + '\n';
    else if (!bytes.endsWith('\n'))
        bytes += '\n';
    for (const Record &record : records)
        bytes += row(record, plan).toUtf8() + '\n';
    return FileAccess::writeFile(path, bytes, error);
}
