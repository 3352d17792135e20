#include "cli/Verb.h"

#include "core/files/FileAccess.h"
#include "core/fleet/StationLog.h"
#include "core/image/DataFile.h"
#include "core/image/DocumentCheck.h"
#include "core/records/BackupStore.h"
#include "core/settings/AppConfig.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstdio>

// Files and the standard streams as every verb reads and writes them: "-"
// is standard input or output, a data file is checked as the windows check
// it, and an output never replaces an input or a record.

bool Cli::outputIsAnInput(const QString &output, const QStringList &inputs)
{
    if (isStandardStream(output))
        return false;
    for (const QString &input : inputs) {
        if (isStandardStream(input) || !FileAccess::isSameFile(output, input))
            continue;
        err(QStringLiteral("--output %1 is %2, which this verb reads: it would be replaced by "
                           "what is made of it; give another file")
                .arg(output, input));
        err(QStringLiteral("nothing was written"));
        return true;
    }
    return false;
}

bool Cli::outputIsARecord(const QString &output)
{
    if (isStandardStream(output))
        return false;
    QString what;
    switch (StationLogFile::recordAt(output)) {
    case StationLogFile::Record::None:
        return false;
    case StationLogFile::Record::DataFile:
        what = QStringLiteral("a data file");
        break;
    case StationLogFile::Record::StationLog:
        what = QStringLiteral("a station log");
        break;
    }
    err(QStringLiteral("--output %1 is %2: it would be replaced; give another file")
            .arg(output, what));
    err(QStringLiteral("nothing was written"));
    return true;
}

bool Cli::isStandardStream(const QString &path)
{
    return path == QLatin1String("-");
}

int Cli::readInput(const QString &path, qint64 maxBytes, QByteArray *bytes)
{
    if (isStandardStream(path)) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly)) {
            err(QStringLiteral("standard input cannot be read"));
            return FileError;
        }
        *bytes = in.read(maxBytes + 1);
        if (in.error() != QFileDevice::NoError) {
            err(QStringLiteral("standard input: %1").arg(in.errorString()));
            return FileError;
        }
        if (bytes->size() > maxBytes) {
            err(QStringLiteral("standard input: more than %1 bytes").arg(maxBytes));
            return FileError;
        }
        return Success;
    }
    QString why;
    switch (FileAccess::readRegularFile(path, maxBytes, bytes, &why)) {
    case FileAccess::ReadStatus::Read:
        return Success;
    case FileAccess::ReadStatus::TooLarge:
        err(QStringLiteral("%1: larger than %2 bytes").arg(path).arg(maxBytes));
        return FileError;
    default:
        err(QStringLiteral("%1: %2").arg(path, why));
        return FileError;
    }
}

int Cli::writeOutput(const QString &path, const QByteArray &bytes)
{
    if (isStandardStream(path))
        return writeStandardOutput(bytes) ? Success : FileError;
    QString why;
    if (!FileAccess::writeFile(path, bytes, &why)) {
        err(QStringLiteral("%1: %2").arg(path, why));
        return FileError;
    }
    return Success;
}

bool Cli::checkWritable(const QString &path)
{
    QString why;
    if (isStandardStream(path) || FileAccess::canWrite(path, &why))
        return true;
    err(QStringLiteral("%1: cannot be written: %2").arg(path, why));
    return false;
}

int Cli::openData(const QString &path, RadioData *data, QString *savedAt, bool noteProblems)
{
    DataFile::Loaded loaded;
    if (isStandardStream(path)) {
        QByteArray bytes;
        if (const int status = readInput(path, DataFile::MaxFileSize, &bytes); status != Success)
            return status;
        loaded = DataFile::decode(bytes);
    } else {
        loaded = DataFile::load(path);
    }
    switch (loaded.status) {
    case DataFile::Loaded::Status::Loaded:
        *data = loaded.data;
        if (savedAt)
            *savedAt = loaded.savedAt;
        if (noteProblems) {
            for (const QString &line : problems(loaded.data))
                warn(QStringLiteral("%1: the radio would not accept %2").arg(path, line));
        }
        return Success;
    case DataFile::Loaded::Status::ModelUnknown:
        err(QStringLiteral("%1: the file names a radio model this program does not know")
                .arg(path));
        return FileError;
    case DataFile::Loaded::Status::NotDataFile:
        break;
    }
    err(QStringLiteral("%1: %2").arg(path, loaded.error));
    return FileError;
}

int Cli::saveData(const QString &path, const RadioData &data, const QDateTime &saved)
{
    QString error;
    if (isStandardStream(path)) {
        QByteArray bytes;
        if (!DataFile::encode(data, saved.isValid() ? saved : QDateTime::currentDateTime(), &bytes,
                              &error)) {
            err(QStringLiteral("standard output: %1").arg(error));
            return FileError;
        }
        return writeOutput(path, bytes);
    }
    if (!DataFile::save(path, data, &error, saved)) {
        err(QStringLiteral("%1: %2").arg(path, error));
        return FileError;
    }
    return Success;
}

void Cli::keepBackup(const AppConfig &config, const RadioData &data)
{
    BackupStore store(config.backupFolder());
    const BackupStore::Kept kept = store.keep(data, config.links().clock());
    if (kept.path.isEmpty())
        warn(QStringLiteral("no backup copy of this read could be kept in %1: %2")
                 .arg(QDir::toNativeSeparators(store.folder()), kept.error));
    if (kept.pruned > 0)
        note(QStringLiteral("%1 older backup copies were removed from %2; the newest %3 are "
                            "kept, and every labelled copy")
                 .arg(kept.pruned)
                 .arg(QDir::toNativeSeparators(store.folder()))
                 .arg(BackupStore::MaxCopies));
}

int Cli::saveText(const QString &path, const QString &text)
{
    return writeOutput(path.isEmpty() ? QStringLiteral("-") : path, text.toUtf8());
}
