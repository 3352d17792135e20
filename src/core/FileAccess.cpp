/*
 * Reads whole files up to a size limit and probes whether a path can be written, turning away
 * directories and special files such as pipes and devices. Both jobs test the kind of file before
 * opening it, since opening a pipe could block. Failures come back as a status or as false, with a
 * reason when the caller passes somewhere to put it.
 */
#include "core/FileAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

bool FileAccess::isSpecialFile(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat info
    {
    };
    // stat follows symbolic links, so a link to a device counts as special. A path that cannot be
    // examined counts as not special.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
#else
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
#endif
}

FileAccess::ReadStatus FileAccess::readRegularFile(const QString &path, qint64 maxBytes,
                                                   QByteArray *bytes, QString *error)
{
    bytes->clear();
    const QFileInfo info(path);
    if (!info.exists()) {
        setError(error, QStringLiteral("No such file"));
        return ReadStatus::Missing;
    }
    if (info.isDir() || isSpecialFile(path)) {
        setError(error, QStringLiteral("Not a regular file"));
        return ReadStatus::NotRegular;
    }
    if (info.size() > maxBytes) {
        setError(error, QStringLiteral("Larger than %1 bytes").arg(maxBytes));
        return ReadStatus::TooLarge;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, file.errorString());
        return ReadStatus::Unreadable;
    }
    // The file may have grown since it was looked at: read one byte past the limit to see.
    *bytes = file.read(maxBytes + 1);
    // A failed read may leave part of the data behind, so the buffer is emptied: it holds content
    // only when the status is Read.
    if (file.error() != QFile::NoError) {
        setError(error, file.errorString());
        bytes->clear();
        return ReadStatus::Unreadable;
    }
    // With a limit of 10, up to 11 bytes are asked for: 10 are accepted, 11 are refused.
    if (bytes->size() > maxBytes) {
        bytes->clear();
        setError(error, QStringLiteral("Larger than %1 bytes").arg(maxBytes));
        return ReadStatus::TooLarge;
    }
    return ReadStatus::Read;
}

bool FileAccess::canWrite(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (info.exists() && (info.isDir() || isSpecialFile(path))) {
        setError(error, QStringLiteral("Not a regular file"));
        return false;
    }
    // QSaveFile writes to a temporary file first, so the probe leaves the content of an existing
    // target alone.
    QSaveFile probe(path);
    if (!probe.open(QIODevice::WriteOnly)) {
        setError(error, probe.errorString());
        return false;
    }
    probe.cancelWriting();
    return true;
}
