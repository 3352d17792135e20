#include "support/TestSupport.h"
#include "support/VirtualClock.h"

#include "core/image/DataFile.h"
#include "core/records/BackupStore.h"
#include "core/values/RadioModel.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class TestBackupStore : public QObject
{
    Q_OBJECT

private slots:
    void keepsReadableCopiesNewestFirst();
    void neverOverwritesACopy();
    void keepsTheNewestTwoHundred();
    void labelGoesOnBeforeTheFolderIsPruned();
    void unwritableFolderIsReported();
};

void TestBackupStore::keepsReadableCopiesNewestFirst()
{
    QTemporaryDir dir;
    // A folder that does not exist yet is made.
    BackupStore store(dir.path() + QStringLiteral("/data/backups"));
    const QDateTime first(QDate(2026, 12, 12), QTime(14, 30, 5));
    const RadioData uhf = sampleData();
    const RadioData vhf = sampleData(QStringLiteral("5510"));
    QString error;
    const QString uhfPath = store.keep(uhf, first, &error);
    QVERIFY2(!uhfPath.isEmpty(), qPrintable(error));
    QCOMPARE(QFileInfo(uhfPath).fileName(), QStringLiteral("2026-12-12_143005_5520.dat"));
    QVERIFY(!store.keep(vhf, first.addSecs(60)).isEmpty());

    const DataFile::Loaded loaded = DataFile::load(uhfPath);
    QCOMPARE(loaded.status, DataFile::Loaded::Status::Loaded);
    QCOMPARE(loaded.data, uhf);

    const QList<BackupStore::Entry> entries = store.list();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].modelCode, QStringLiteral("5510"));
    QCOMPARE(entries[0].when, first.addSecs(60));
    QCOMPARE(entries[1].modelName, uhf.model().displayName());
    QCOMPARE(entries[1].band, uhf.band().trimmed());
    int used = 0;
    for (const Channel &c : uhf.channels())
        used += c.isUsed() ? 1 : 0;
    QCOMPARE(entries[1].usedChannels, used);
}

void TestBackupStore::neverOverwritesACopy()
{
    QTemporaryDir dir;
    BackupStore store(dir.path());
    const QDateTime when(QDate(2026, 12, 12), QTime(9, 0, 0));
    const QString a = store.keep(emptyData(QStringLiteral("5520")), when);
    const QString b = store.keep(sampleData(), when);
    QVERIFY(!a.isEmpty() && !b.isEmpty());
    QVERIFY(a != b);
    QCOMPARE(QFileInfo(b).fileName(), QStringLiteral("2026-12-12_090000_5520-2.dat"));
    QCOMPARE(DataFile::load(a).data, emptyData(QStringLiteral("5520")));
    // The second copy of a second lists as the newer one.
    QCOMPARE(store.list().constFirst().path, b);
}

void TestBackupStore::keepsTheNewestTwoHundred()
{
    QTemporaryDir dir;
    BackupStore store(dir.path());
    // A file of the dealer's own in the folder is none of the copies and stays.
    QFile own(dir.filePath(QStringLiteral("customer.dat")));
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.close();
    const QDateTime start(QDate(2026, 1, 1), QTime(0, 0, 0));
    const RadioData data = emptyData(QStringLiteral("5510"));
    QStringList kept;
    int pruned = 0;
    for (int i = 0; i < BackupStore::MaxCopies + 5; ++i) {
        int now = 0;
        kept << store.keep(data, start.addSecs(i * 3600), nullptr, &now);
        pruned += now;
        QVERIFY(!kept.constLast().isEmpty());
        // A labelled copy was kept on purpose (a station's, named in its log).
        if (i == 0 || i == 10)
            QVERIFY(BackupStore::setLabel(kept.constLast(), QStringLiteral("radio %1").arg(i)));
    }
    QCOMPARE(BackupStore::label(kept[0]), QStringLiteral("radio 0"));
    QCOMPARE(BackupStore::label(kept[10]), QStringLiteral("radio 10"));
    QVERIFY(!QFileInfo::exists(kept[1]));
    // The newest unlabelled copies are kept, and the pruning was told.
    QCOMPARE(pruned, 3);
    const QList<BackupStore::Entry> entries = store.list();
    QCOMPARE(entries.size(), BackupStore::MaxCopies + 2);
    QCOMPARE(store.count(), BackupStore::MaxCopies + 2);
    QCOMPARE(entries.constFirst().when, start.addSecs((BackupStore::MaxCopies + 4) * 3600));
    QCOMPARE(entries.constLast().when, start);
    QCOMPARE(entries[entries.size() - 2].when, start.addSecs(4 * 3600));
    QVERIFY(own.exists());
}

// A front end keeps a copy on its clock; a label given with it is on the
// copy before older ones are pruned, so even the oldest copy stays.
void TestBackupStore::labelGoesOnBeforeTheFolderIsPruned()
{
    QTemporaryDir dir;
    BackupStore store(dir.path());
    const RadioData data = emptyData(QStringLiteral("5520"));
    const QDateTime later(QDate(2027, 1, 1), QTime(0, 0, 0));
    for (int i = 0; i < BackupStore::MaxCopies; ++i)
        QVERIFY(!store.keep(data, later.addSecs(i * 60)).isEmpty());
    VirtualClock clock;
    const BackupStore::Kept labelled = store.keep(data, clock, QStringLiteral("Slot 1, UNIT 7"));
    QVERIFY2(!labelled.path.isEmpty(), qPrintable(labelled.error));
    QCOMPARE(labelled.pruned, 0);
    QCOMPARE(BackupStore::label(labelled.path), QStringLiteral("Slot 1, UNIT 7"));
    QVERIFY(QFileInfo(labelled.path)
                .fileName()
                .startsWith(clock.currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HHmmss"))));
    // The same without a label: the oldest unlabelled copy, and the one to go.
    clock.advance(1000);
    const BackupStore::Kept plain = store.keep(data, clock);
    QCOMPARE(plain.pruned, 1);
    QVERIFY(!QFileInfo::exists(plain.path));
    QVERIFY(QFileInfo::exists(labelled.path));
}

void TestBackupStore::unwritableFolderIsReported()
{
    // A file where the folder should be: no folder can be made there, not even by root.
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("backups")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const QString &folder : {blocker.fileName(), blocker.fileName() + QStringLiteral("/x")}) {
        BackupStore store(folder);
        QString error;
        QVERIFY(store.keep(emptyData(QStringLiteral("5520")), QDateTime::currentDateTime(), &error)
                    .isEmpty());
        QVERIFY(!error.isEmpty());
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("backups")});
}

QTEST_GUILESS_MAIN(TestBackupStore)
#include "tst_backupstore.moc"
