#include "core/files/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

#ifdef Q_OS_UNIX
QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Closes a descriptor once; a failed close can be the first news of a failed write.
bool closeChecked(int *fd, QString *error)
{
    const int result = ::close(*fd);
    *fd = -1;
    if (result != 0 && errno != EINTR) {
        setError(error, systemReason(errno));
        return false;
    }
    return true;
}

// The file a path names, through a symbolic link; the path itself when it names nothing yet.
QString resolvedTarget(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            return target;
        // A link to a file that does not exist yet: the file is made where it points.
        return QFileInfo(info.absoluteDir(), info.symLinkTarget()).absoluteFilePath();
    }
    return info.absoluteFilePath();
}

// A new file beside the target that nobody else has, created with the
// permissions the user's umask allows, or the old file's when there is one.
int createSibling(const QString &target, QString *siblingPath, QString *error)
{
    const QFileInfo info(target);
    struct stat old
    {
    };
    const bool hasOld = ::stat(QFile::encodeName(target).constData(), &old) == 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate =
            info.absolutePath() + QStringLiteral("/.") + info.fileName() +
            QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16,
                                          QLatin1Char('0'));
        const int fd = ::open(QFile::encodeName(candidate).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (hasOld)
                ::fchmod(fd, old.st_mode & 07777);
            *siblingPath = candidate;
            return fd;
        }
        if (errno != EEXIST) {
            setError(error, systemReason(errno));
            return -1;
        }
    }
    setError(error, QStringLiteral("No temporary file could be made beside it"));
    return -1;
}

// Makes a rename in a folder last: without it, a crash can leave the old name pointing nowhere.
void syncFolder(const QString &folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Some file systems cannot sync a folder; the file itself is on the disk already.
    ::fsync(fd);
    ::close(fd);
}
#endif

} // namespace

bool FileAccess::writeAll(int fd, const QByteArray &bytes, QString *error)
{
#ifdef Q_OS_UNIX
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            setError(error, systemReason(errno));
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
#else
    Q_UNUSED(fd);
    Q_UNUSED(bytes);
    setError(error, QStringLiteral("Not supported"));
    return false;
#endif
}

namespace {

// The new file beside the old one, as a device: each write goes out whole
// through short writes and interruptions, and the first refusal is kept.
class SiblingDevice : public QIODevice
{
public:
    explicit SiblingDevice(int fd) : m_fd(fd) {}
    QString failure() const { return m_failure; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (!m_failure.isEmpty())
            return -1;
        QString why;
        if (!FileAccess::writeAll(m_fd, QByteArray::fromRawData(data, size), &why)) {
            m_failure = why.isEmpty() ? QStringLiteral("Not written") : why;
            return -1;
        }
        return size;
    }

private:
    int m_fd;
    QString m_failure;
};

} // namespace

bool FileAccess::writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    return writeFile(
        path, [&bytes](QIODevice *device) { return device->write(bytes) == bytes.size(); }, error);
}

bool FileAccess::writeFile(const QString &path, const std::function<bool(QIODevice *)> &write,
                           QString *error)
{
    if (isSpecialFile(path) || QFileInfo(path).isDir()) {
        setError(error, QStringLiteral("Not a regular file"));
        return false;
    }
#ifdef Q_OS_UNIX
    const QString target = resolvedTarget(path);
    QString sibling;
    int fd = createSibling(target, &sibling, error);
    if (fd < 0)
        return false;
    const QByteArray siblingName = QFile::encodeName(sibling);
    bool ok = false;
    {
        // Every write reaches the file system at once, whole, and the first one refused is kept.
        SiblingDevice file(fd);
        file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        ok = write(&file) && file.failure().isEmpty();
        if (!ok)
            setError(error,
                     file.failure().isEmpty() ? QStringLiteral("Not written") : file.failure());
    }
    if (ok && ::fsync(fd) != 0) {
        setError(error, systemReason(errno));
        ok = false;
    }
    if (!closeChecked(&fd, ok ? error : nullptr))
        ok = false;
    if (ok && ::rename(siblingName.constData(), QFile::encodeName(target).constData()) != 0) {
        setError(error, systemReason(errno));
        ok = false;
    }
    if (!ok) {
        ::unlink(siblingName.constData());
        return false;
    }
    syncFolder(QFileInfo(target).absolutePath());
    return true;
#else
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !write(&file) ||
        !file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
#endif
}

bool FileAccess::isSameFile(const QString &a, const QString &b)
{
#ifdef Q_OS_UNIX
    struct stat first
    {
    }, second{};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
#else
    const QString first = QFileInfo(a).canonicalFilePath();
    return !first.isEmpty() && first == QFileInfo(b).canonicalFilePath();
#endif
}

bool FileAccess::isSpecialFile(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat info
    {
    };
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
    if (file.error() != QFile::NoError) {
        setError(error, file.errorString());
        bytes->clear();
        return ReadStatus::Unreadable;
    }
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
#ifdef Q_OS_UNIX
    // The same new file beside the old one that a save makes, made and removed.
    QString sibling;
    int fd = createSibling(resolvedTarget(path), &sibling, error);
    if (fd < 0)
        return false;
    closeChecked(&fd, nullptr);
    ::unlink(QFile::encodeName(sibling).constData());
    return true;
#else
    QSaveFile probe(path);
    if (!probe.open(QIODevice::WriteOnly)) {
        setError(error, probe.errorString());
        return false;
    }
    probe.cancelWriting();
    return true;
#endif
}
