#pragma once

#include "core/records/BackupStore.h"
#include "support/TestSupport.h"

// A program folder for running the command line: the user's data folder,
// where reads keep their copies, and settings folder are the fixture's own.
class CliFixture : public ProgramFixture
{
public:
    CliFixture();

    // The copies the program kept, newest first.
    QList<BackupStore::Entry> backups() const;
    // The sample data of a model and band saved under the name; returns its path.
    QString saveSample(const QString &code, const QString &band, const QString &name) const;
};
