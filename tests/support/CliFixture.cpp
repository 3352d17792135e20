/*
 * Points the XDG data and config folders into the fixture's own folder, which is why backups()
 * finds copies under data there.
 */
#include "support/CliFixture.h"

#include "core/image/DataFile.h"

#include <QFile>

CliFixture::CliFixture()
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
}

QList<BackupStore::Entry> CliFixture::backups() const
{
    return BackupStore(path(QStringLiteral("data/Veltrax/backups"))).list();
}

QString CliFixture::saveSample(const QString &code, const QString &band, const QString &name) const
{
    const QString file = path(name);
    // A sample that cannot be saved aborts the run.
    if (!DataFile::save(file, sampleData(code, band)))
        qFatal("cannot save the sample");
    return file;
}
