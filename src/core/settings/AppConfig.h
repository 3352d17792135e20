#pragma once

#include "core/files/IniFile.h"
#include "core/link/RadioLinks.h"
#include "core/link/SerialPorts.h"
#include "core/plans/ServiceCheck.h"
#include "core/settings/Preferences.h"
#include "core/text/MessageCatalog.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>

// The program-wide settings, created once in main and handed to whoever needs
// them: the serial port, the language with its file and message texts, the
// help prefix, and SysInfo.Ini where they are kept. SysInfo.Ini lives beside
// the program; where that folder is not writable (an installation), the user's
// own copy in the configuration folder is read when it exists and written at exit.
class AppConfig
{
public:
    // The help file prefix when SysInfo.Ini names none.
    static constexpr const char *DefaultHelpPrefix = "VX";

    // appDir is the program's folder, with its trailing separator.
    explicit AppConfig(const QString &appDir);

    // Reads SysInfo.Ini, then the language file it names. When SysInfo.Ini
    // names no language (a first run), the system's locale chooses: Chinese
    // for zh*, English otherwise.
    void load(const QString &systemLocale = QLocale::system().name());
    // Writes "Com", "DefaultLanguage" and "PicID", keeping every other byte of the
    // file; a file that was not read at start is left alone.
    bool save(QString *error = nullptr) const;

    QString appDir() const { return m_appDir; }
    // Whether the program runs from a folder of its own (a build tree, a copied
    // folder): it holds the language files, or there is no ../share/veltrax
    // beside it. Its SysInfo.Ini then sits beside it; installed by the file
    // system's rules, the program never writes into its own folder.
    bool isSelfContained() const;
    // Where the language files and the help are: the program's folder when it
    // holds them, else ../share/veltrax beside the program's bin folder.
    QString dataDir() const;
    QString settingsPath() const;
    QString settingsWritePath() const;
    IniFile::LoadStatus settingsStatus() const { return m_settingsStatus; }
    // Read at start, or did not exist: only then is it written at exit.
    bool settingsWereRead() const;

    QString portName() const { return m_portName; }
    // Whether SysInfo.Ini names a port: one the dealer chose, not the default.
    bool portWasSaved() const { return m_portSaved; }
    void setPortName(const QString &name) { m_portName = name; }

    // The language's position in the list of SysInfo.Ini, and its file's base name.
    int languageIndex() const { return m_languageIndex; }
    QString languageName() const { return m_languageName; }
    // Another language: its file is read and its messages apply at once.
    void setLanguage(int index, const QString &name);
    // A language file given by its path (the command line's --language).
    void useLanguageFile(const QString &path);
    QString languageFilePath(const QString &name) const;
    // The user's guide: the compiled help file, and the HTML pages it is compiled from.
    QString helpFilePath() const;
    QString helpPagePath() const;
    QString languageFilePath() const { return m_languageFilePath; }
    const IniFile &languageFile() const { return m_languageFile; }
    IniFile::LoadStatus languageFileStatus() const { return m_languageFile.loadStatus(); }
    const MessageCatalog &messages() const { return m_messages; }
    // The locale the language file names (key Locale of section Language,
    // such as "zh_CN" or "en"); zh_CN when it names none, as the built-in texts are Chinese.
    QString languageLocale() const;
    QString message(MessageCatalog::Message message) const { return m_messages.text(message); }

    // The languages SysInfo.Ini lists now: their display names in the current
    // language and their file names.
    QStringList languageDisplayNames() const;
    QStringList languageFileNames() const;

    // Where copies of what radios held are kept: the user's data folder +
    // "/backups", unless another folder was set (tests).
    QString backupFolder() const;
    void setBackupFolder(const QString &folder) { m_backupFolder = folder; }

    // The preferences of the user's own settings file.
    const Preferences &preferences() const { return m_preferences; }
    Preferences &preferences() { return m_preferences; }
    // Another preferences file (tests).
    void setPreferencesPath(const QString &path) { m_preferences = Preferences(path); }

    // Whose rules the service check applies: as chosen in the windows
    // (Preferences.ini), else the desktop's locale's region, remembered on
    // the first run.
    ServiceCheck::Region region() const;
    bool setRegion(ServiceCheck::Region region, QString *error = nullptr);

    // Where the inventory of radios is kept: as set in the windows or
    // Preferences.ini, else the SQLite file in the user's data folder.
    QString recordsUrl() const;

    // The band of the radio read last, when it was of this model; empty otherwise.
    QString lastReadBand(const QString &modelCode) const;
    void rememberReadRadio(const QString &modelCode, const QString &band);

    // How long the radio sessions' waits are: 1 is the radio's real pace, 0 no
    // waits at all (tests against a simulated radio, which needs none).
    double sessionWaitScale() const { return m_sessionWaitScale; }
    void setSessionWaitScale(double scale) { m_sessionWaitScale = scale; }

    // How the windows reach radios: the serial ports on the system clock
    // unless another way was set (tests: simulated radios on a clock they move).
    RadioLinks &links() const { return m_links ? *m_links : RadioLinks::serial(); }
    void setLinks(RadioLinks *links) { m_links = links; }

    QString helpPrefix() const { return m_helpPrefix; }
    int pictureId() const { return m_pictureId; }

    // The serial ports the system lists, with what it knows of them and
    // whether each can be opened now; tests give a fixed list.
    using PortLister = std::function<QList<SerialPorts::Port>()>;
    void setPortLister(PortLister lister) { m_portLister = std::move(lister); }
    // Tests that need no more than the names of ports that can be opened.
    void setPortNames(const QStringList &names);
    QList<SerialPorts::Port> ports() const;
    // The names of the ports that can be opened now.
    QStringList availablePorts() const;

private:
    void loadLanguageFile(const QString &path);

    QString m_appDir;
    IniFile::LoadStatus m_settingsStatus = IniFile::LoadStatus::Missing;
    QString m_portName = QStringLiteral("Com1");
    bool m_portSaved = false;
    int m_languageIndex = 0;
    QString m_languageName = QStringLiteral("Chinese");
    QString m_languageFilePath;
    IniFile m_languageFile;
    MessageCatalog m_messages;
    QString m_backupFolder;
    Preferences m_preferences;
    QString m_systemLocale = QLocale::system().name();
    double m_sessionWaitScale = 1.0;
    QString m_helpPrefix = QString::fromLatin1(DefaultHelpPrefix);
    int m_pictureId = 1;
    PortLister m_portLister;
    RadioLinks *m_links = nullptr;
};
