#pragma once

#include "core/files/IniFile.h"

#include <QString>

// The program's preferences beyond the three keys of SysInfo.Ini (the last
// folder a file came from, the paper, the write window's options), in the
// user's own settings file. Each change is saved at once, through the same
// checked save as every file of the program; a file that cannot be read or
// written leaves the defaults in force and spoils nothing.
class Preferences
{
public:
    // Keys, each a section and a name in the file.
    static constexpr const char *LastFolder = "Files/LastFolder";
    static constexpr const char *Paper = "Print/Paper";
    // Whose rules the service check applies: us, eu, uk, cn or au.
    static constexpr const char *Region = "Rules/Region";
    static constexpr const char *KeepCopyBeforeWrite = "Write/KeepCopyFirst";
    // The model code and band of the radio read last, by the windows or the command line.
    static constexpr const char *LastRadioModel = "Radio/LastModel";
    static constexpr const char *LastRadioBand = "Radio/LastBand";
    // The inventory's address: sqlite:PATH or postgresql://USER@HOST:PORT/DB.
    static constexpr const char *RecordsUrl = "Records/Url";
    // The grid's and the tiles' size in percent (Ctrl+= and Ctrl+-); 100 by default.
    static constexpr const char *Zoom = "View/Zoom";

    // The user's settings file, unless tests name another.
    explicit Preferences(const QString &path = defaultPath());
    static QString defaultPath();

    QString path() const { return m_path; }
    QString value(const char *key, const QString &fallback = QString()) const;
    bool flag(const char *key, bool fallback = false) const;
    // Sets and saves; false with the reason when the file could not be written.
    bool setValue(const char *key, const QString &value, QString *error = nullptr);
    bool setFlag(const char *key, bool on, QString *error = nullptr);

private:
    QString m_path;
    IniFile m_file;
};
