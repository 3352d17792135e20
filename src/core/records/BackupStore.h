#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class Clock;
class RadioData;

// Copies of what radios held, kept after every completed read as data files
// in the user's data folder, named by date, time and model
// ("2026-12-12_143005_5520.dat"). A copy can carry a label (the customer,
// the radio), kept beside it in a text file of the same name ending in
// ".label". Labelled copies are kept for good (a station's copies are
// labelled, and its log names them); of the copies without a label the
// newest MaxCopies are kept.
class BackupStore
{
public:
    static constexpr int MaxCopies = 200;

    struct Entry
    {
        QString path;
        QDateTime when;
        QString modelCode;
        QString modelName; // empty when the copy cannot be read
        QString band;
        int usedChannels = 0;
        QString label;
    };

    // The folder is made when the first copy is kept.
    explicit BackupStore(const QString &folder);

    QString folder() const { return m_folder; }

    // Keeps a copy of the data, saved atomically and never over another
    // copy; the oldest unlabelled copies beyond MaxCopies go, and pruned
    // tells how many. The copy's path, or an empty text with the reason in error.
    QString keep(const RadioData &data, const QDateTime &when, QString *error = nullptr,
                 int *pruned = nullptr);

    struct Kept
    {
        QString path; // empty when no copy could be kept
        QString error;
        int pruned = 0; // older copies that went
    };
    // The way every front end keeps what a radio held: stamped with the
    // clock's time and, when one is given, labelled before older copies are pruned.
    Kept keep(const RadioData &data, const Clock &clock, const QString &label = QString());
    // How many copies the folder holds.
    qsizetype count() const { return copyNames().size(); }

    // The copies, newest first.
    QList<Entry> list() const;

    // A copy's label; empty when it has none.
    static QString label(const QString &copyPath);
    // Labels a copy (an empty label removes it); false with the reason.
    static bool setLabel(const QString &copyPath, const QString &label, QString *error = nullptr);

private:
    QString store(const RadioData &data, const QDateTime &when, QString *error);
    int prune() const;
    QStringList copyNames() const;

    QString m_folder;
};
