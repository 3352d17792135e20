#pragma once

#include "core/image/RadioData.h"
#include "core/settings/AppConfig.h"

#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

// A program folder of its own for a test: a fresh temporary folder stands
// for the folder of the executable, with the settings and language files a
// test writes there, and the configuration read from it.
class ProgramFixture
{
public:
    ProgramFixture();

    QString dir() const { return m_dir.path() + u'/'; }
    QString path(const QString &name) const { return dir() + name; }
    void writeFile(const QString &name, const QByteArray &content) const;
    QByteArray readFile(const QString &name) const;
    // Reads SysInfo.Ini and the language file again, as a start of the program does.
    void reload();

    AppConfig *config() { return m_config.get(); }
    // Where the program keeps copies of what it read: a folder of the fixture.
    QString backupFolder() const { return dir() + QStringLiteral("backups"); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<AppConfig> m_config;
};

// A disk that fills up, for as long as it lives: files of this process can
// grow to at most `bytes` bytes, and a write beyond that fails with EFBIG
// instead of ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // Sets the same limit in a child process (for QProcess::setChildProcessModifier).
    static void applyInChild(qint64 bytes);

private:
    qint64 m_previous = -1;
};

// Runs the event loop until `done` holds or the time is up; whether it holds.
// It looks every millisecond and handles events in between, never sleeping
// the thread as QTRY_VERIFY does, so a conversation on a real line runs at
// the line's pace. For real devices only: in memory, move a VirtualClock.
bool waitUntil(const std::function<bool()> &done, int timeoutMs = 20000);

// The names in a folder, hidden ones too: what a failed save must not leave behind.
QStringList folderEntries(const QString &folder);

// An empty document of a model in a band (the model's default band when none is given).
RadioData emptyData(const QString &code, const QString &band = QString());

// A document worth moving: channels with every kind of tone and flag within
// the model's range, two messages and settings away from their defaults.
RadioData sampleData(const QString &code = QStringLiteral("5520"), const QString &band = QString());

// A frequency and a tone from their texts ("462.56250", "D023N"); the test stops on a typo.
Frequency frequencyOf(const QString &mhz);
Tone toneOf(const QString &text);
// A frequency as the grid shows it: empty for none.
QString frequencyText(Frequency frequency);

// How QCOMPARE shows these values when they differ.
char *toString(const Frequency &frequency);
char *toString(const Tone &tone);
char *toString(const Channel &channel);
