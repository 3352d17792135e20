/*
 * Keeps copies of radio data as files in one folder, with no index beside them: the file name
 * alone carries the time and the model code, and a neighbouring text file carries the label.
 * keep() stores a copy, labels it if asked and then prunes, in that order, because pruning passes
 * over copies that have a label file. Listing, counting and pruning all start from copyNames(),
 * which accepts only names of the store's own pattern and sorts them oldest first.
 */
#include "core/records/BackupStore.h"

#include "core/files/FileAccess.h"
#include "core/image/DataFile.h"
#include "core/image/RadioData.h"
#include "core/link/Clock.h"
#include "core/values/RadioModel.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// "2026-12-12_143005_5520.dat", or with "-2" and so on before ".dat" when a copy
// of the same second exists.
const QRegularExpression &copyName()
{
    // Groups: 1 the date, 2 the time, 3 the model code, 4 the number of a further copy, empty for
    // the first. A file whose name does not fit is neither listed nor pruned, so store() and this
    // pattern have to change together.
    static const QRegularExpression name(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})_(\\d{6})_([A-Za-z0-9]+)(?:-(\\d+))?\\.dat$"));
    return name;
}

QString labelPath(const QString &copyPath)
{
    QString path = copyPath;
    // Relies on the path ending in ".dat"; the four characters are cut without a look at them.
    path.chop(4); // ".dat"
    return path + QStringLiteral(".label");
}

} // namespace

QString BackupStore::label(const QString &copyPath)
{
    QByteArray bytes;
    // A label is a line or two of text; anything larger is no label of ours.
    if (FileAccess::readRegularFile(labelPath(copyPath), 4096, &bytes) !=
        FileAccess::ReadStatus::Read)
        return QString();
    // Trimming takes off the line end that setLabel() writes.
    return QString::fromUtf8(bytes).trimmed();
}

bool BackupStore::setLabel(const QString &copyPath, const QString &label, QString *error)
{
    // Turns line breaks and runs of spaces into single spaces, so a label is one line. A label of
    // spaces alone becomes empty and removes the file.
    const QString text = label.simplified();
    if (text.isEmpty()) {
        const QString path = labelPath(copyPath);
        // Removing a label that does not exist is a success. Without its label file the copy
        // counts towards MaxCopies again at the next prune.
        if (!QFileInfo::exists(path) || QFile::remove(path))
            return true;
        if (error)
            *error = QStringLiteral("The label cannot be removed.");
        return false;
    }
    return FileAccess::writeFile(labelPath(copyPath), text.toUtf8() + '\n', error);
}

BackupStore::BackupStore(const QString &folder) : m_folder(folder)
{}

// When storing fails nothing is pruned and *pruned is left untouched, so older copies go only
// after a new one is in place.
QString BackupStore::keep(const RadioData &data, const QDateTime &when, QString *error, int *pruned)
{
    const QString path = store(data, when, error);
    if (path.isEmpty())
        return path;
    const int removed = prune();
    if (pruned)
        *pruned = removed;
    return path;
}

BackupStore::Kept BackupStore::keep(const RadioData &data, const Clock &clock, const QString &label)
{
    Kept kept;
    kept.path = store(data, clock.currentDateTime(), &kept.error);
    if (kept.path.isEmpty())
        return kept;
    // The label has to exist before prune() runs. With 200 unlabelled copies and a new labelled
    // one, nothing goes; pruned first, the new copy would be the 201st and push out the oldest.
    if (!label.isEmpty())
        setLabel(kept.path, label);
    kept.pruned = prune();
    return kept;
}

QString BackupStore::store(const RadioData &data, const QDateTime &when, QString *error)
{
    if (!QDir().mkpath(m_folder)) {
        if (error)
            *error = QStringLiteral("The folder cannot be created.");
        return QString();
    }
    const QString stem = when.toString(QStringLiteral("yyyy-MM-dd_HHmmss_")) + data.modelCode();
    // The name is taken by creating the file, so that two programs keeping a
    // copy in the same second never write over each other's.
    QString path;
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = m_folder + u'/' + stem +
                                  (n == 1 ? QString() : u'-' + QString::number(n)) +
                                  QStringLiteral(".dat");
        QFile reserve(candidate);
        // NewOnly makes the open fail when the file exists, so test and creation are one step. The
        // first copy of a second has no number, the next gets "-2", and the last name tried ends
        // in "-999".
        if (reserve.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            path = candidate;
            break;
        }
        // The open failed although no such file exists, so the name is not the problem, and trying
        // further numbers would not help.
        if (!reserve.exists()) {
            if (error)
                *error = reserve.errorString();
            return QString();
        }
    }
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("Too many copies of the same second.");
        return QString();
    }
    if (!DataFile::save(path, data, error)) {
        // Takes away the file that reserved the name; left there, it would be listed and counted
        // as a copy.
        QFile::remove(path);
        return QString();
    }
    return path;
}

QStringList BackupStore::copyNames() const
{
    QStringList names;
    const QStringList files =
        QDir(m_folder).entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        if (copyName().match(file).hasMatch())
            names.append(file);
    }
    // Oldest first: by date and time, then by the number that tells copies of one second apart.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const QRegularExpressionMatch ma = copyName().match(a), mb = copyName().match(b);
        const QString ka = ma.captured(1) + ma.captured(2);
        const QString kb = mb.captured(1) + mb.captured(2);
        // Both keys have a fixed width with the largest unit first, so comparing them as text
        // compares the times.
        if (ka != kb)
            return ka < kb;
        // Compared as numbers, so "-10" follows "-2". The first copy has no number, which reads as
        // 0 and sorts first.
        return ma.captured(4).toInt() < mb.captured(4).toInt();
    });
    return names;
}

int BackupStore::prune() const
{
    // A labelled copy was kept on purpose: only unlabelled ones count and go.
    QStringList unlabelled;
    for (const QString &name : copyNames()) {
        if (!QFileInfo::exists(labelPath(m_folder + u'/' + name)))
            unlabelled.append(name);
    }
    int removed = 0;
    // The names run oldest first, so this removes the front of the list: with 203 unlabelled
    // copies it takes indices 0, 1 and 2. A file that cannot be removed is not counted.
    for (qsizetype i = 0; i + MaxCopies < unlabelled.size(); ++i) {
        if (QFile::remove(m_folder + u'/' + unlabelled[i]))
            ++removed;
    }
    return removed;
}

QList<BackupStore::Entry> BackupStore::list() const
{
    QList<Entry> entries;
    const QStringList names = copyNames();
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        const QRegularExpressionMatch m = copyName().match(*it);
        Entry entry;
        entry.path = m_folder + u'/' + *it;
        // The two captured parts are joined without the underscore of the file name, hence the
        // format without one.
        entry.when = QDateTime::fromString(m.captured(1) + m.captured(2),
                                           QStringLiteral("yyyy-MM-ddHHmmss"));
        entry.modelCode = m.captured(3);
        entry.label = label(entry.path);
        // Reads the whole copy to learn its model, band and used channels. One that cannot be
        // loaded is still listed, with the path, time, model code and label.
        const DataFile::Loaded loaded = DataFile::load(entry.path);
        if (loaded.status == DataFile::Loaded::Status::Loaded) {
            entry.modelName = loaded.data.model().displayName();
            entry.band = loaded.data.band().trimmed();
            for (const Channel &channel : loaded.data.channels())
                entry.usedChannels += channel.isUsed() ? 1 : 0;
        }
        entries.append(entry);
    }
    return entries;
}
