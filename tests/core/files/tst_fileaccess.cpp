#include "support/TestSupport.h"

#include "core/files/FileAccess.h"
#include "core/files/IniFile.h"
#include "core/image/DataFile.h"
#include "core/records/BackupStore.h"

#include <QFile>
#include <QtTest>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A writer of the program's files: saves something at the path, false with the reason.
using Writer = std::function<bool(const QString &path, QString *error)>;

} // namespace

Q_DECLARE_METATYPE(Writer)

class TestFileAccess : public QObject
{
    Q_OBJECT

private slots:
    void replacesWholeAndKeepsTheFileItself();
    void fullDiskLeavesTheOldFile_data();
    void fullDiskLeavesTheOldFile();
    void fullDiskKeepsNoBackupCopy();
    void sameFileThroughLinks();
};

void TestFileAccess::replacesWholeAndKeepsTheFileItself()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("plan.dat"));
    const QString link = dir.filePath(QStringLiteral("link.dat"));
    put(target, QByteArray(4000, 'x'));
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    QVERIFY(QFile::link(target, link));

    QString error;
    QVERIFY2(FileAccess::writeFile(link, "short", &error), qPrintable(error));
    // The link still points at the file, which holds exactly the new bytes and its old mode.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(contents(target), QByteArray("short"));
    struct stat info
    {
    };
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, 0640u);
    QCOMPARE(folderEntries(dir.path()), QStringList({"link.dat", "plan.dat"}));

    // A folder or a FIFO is not a file to replace.
    QVERIFY(!FileAccess::writeFile(dir.path(), "x", &error));
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(!FileAccess::writeFile(fifo, "x", &error));
    QVERIFY(!error.isEmpty());
}

void TestFileAccess::fullDiskLeavesTheOldFile_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::newRow("bytes") << Writer([](const QString &path, QString *error) {
        return FileAccess::writeFile(path, QByteArray(5000, 'n'), error);
    });
    QTest::newRow("data file") << Writer([](const QString &path, QString *error) {
        return DataFile::save(path, sampleData(), error);
    });
    QTest::newRow("ini file") << Writer([](const QString &path, QString *error) {
        IniFile ini;
        ini.setValue(QStringLiteral("SysInfo"), QStringLiteral("Com"), QString(600, u'c'));
        return ini.save(path, error);
    });
    QTest::newRow("settings at exit") << Writer([](const QString &path, QString *error) {
        AppConfig config(QFileInfo(path).absolutePath() + u'/');
        config.load();
        config.setPortName(QString(600, u'p'));
        // The settings file of the program's folder is the one under test.
        return QFileInfo(config.settingsWritePath()) == QFileInfo(path) && config.save(error);
    });
}

void TestFileAccess::fullDiskLeavesTheOldFile()
{
    QFETCH(Writer, writer);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SysInfo.Ini"));
    const QByteArray old = "[SysInfo]\r\nCom=ttyUSB0\r\nDefaultLanguage=1\r\nUnknownKey=kept\r\n";
    put(path, old);
    QString error;
    {
        // Room for a few hundred bytes: the disk fills up in the middle of the save.
        FileSizeLimit full(300);
        QVERIFY(!writer(path, &error));
    }
    QVERIFY(!error.isEmpty());
    QCOMPARE(contents(path), old);
    QCOMPARE(folderEntries(dir.path()), QStringList{"SysInfo.Ini"});
}

void TestFileAccess::fullDiskKeepsNoBackupCopy()
{
    QTemporaryDir dir;
    BackupStore store(dir.filePath(QStringLiteral("backups")));
    QString error;
    {
        FileSizeLimit full(100);
        QVERIFY(store.keep(sampleData(), QDateTime::currentDateTime(), &error).isEmpty());
    }
    QVERIFY(!error.isEmpty());
    QVERIFY(folderEntries(store.folder()).isEmpty());
}

void TestFileAccess::sameFileThroughLinks()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plan.dat"));
    const QString other = dir.filePath(QStringLiteral("other.dat"));
    put(file, "a");
    put(other, "a");
    QVERIFY(QFile::link(file, dir.filePath(QStringLiteral("soft.dat"))));
    QCOMPARE(::link(QFile::encodeName(file).constData(),
                    QFile::encodeName(dir.filePath(QStringLiteral("hard.dat"))).constData()),
             0);
    QVERIFY(FileAccess::isSameFile(file, file));
    QVERIFY(FileAccess::isSameFile(file, dir.filePath(QStringLiteral("./soft.dat"))));
    QVERIFY(FileAccess::isSameFile(dir.filePath(QStringLiteral("hard.dat")), file));
    QVERIFY(!FileAccess::isSameFile(file, other));
    QVERIFY(!FileAccess::isSameFile(file, dir.filePath(QStringLiteral("missing.dat"))));
}

QTEST_GUILESS_MAIN(TestFileAccess)
#include "tst_fileaccess.moc"
