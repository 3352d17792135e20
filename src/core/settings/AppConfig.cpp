/*
 * Keeps the program's settings and works out where its files lie. The folder rule in
 * isSelfContained decides both the data folder and which SysInfo.Ini is read or written. load
 * takes the port, language, help prefix and picture from that file, then reads the language file
 * into the message catalog; save later puts three of those keys back. load must come before save,
 * because save acts on the status load left behind. Region, inventory address and last radio go
 * through Preferences instead, which saves each change at once.
 */
#include "core/settings/AppConfig.h"

#include "core/link/SerialPorts.h"
#include "core/records/RecordStore.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace {

const QString Section = QStringLiteral("SysInfo");

// A decimal integer with an optional sign, or nothing.
std::optional<int> toInt(const QString &text)
{
    // toInt reports failure through ok, so empty or non-numeric text gives nullopt and the caller
    // picks its own default instead of taking 0 for a real value.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Entry number `index` of a "|"-separated list; empty when out of range.
QString pickEntry(QString list, int index)
{
    // Each pass cuts one entry off the front. With "Chinese|English" and index 1, the first pass
    // takes "Chinese" and leaves "English"; the second finds no bar, takes "English" and empties
    // the list. A further pass would yield an empty entry, and a negative index never enters the
    // loop.
    QString entry;
    for (int i = 0; i <= index; ++i) {
        const qsizetype bar = list.indexOf(u'|');
        if (bar >= 0) {
            entry = list.left(bar);
            list.remove(0, bar + 1);
        } else {
            entry = list;
            list.clear();
        }
    }
    return entry;
}

} // namespace

AppConfig::AppConfig(const QString &appDir) : m_appDir(appDir)
{
    // Only the path is set here; the file itself is not read until load, so until then the
    // messages are the built-in ones.
    m_languageFilePath = languageFilePath(m_languageName);
}

// The data folder of an installation by the file system's rules: ../share/veltrax.
static QString installedDataDir(const QString &appDir)
{
    // appDir must end in a separator for the join to work: "/usr/bin/" becomes
    // "/usr/share/veltrax/". cleanPath drops a trailing slash, so one is added for callers that
    // append file names directly.
    return QDir::cleanPath(appDir + QStringLiteral("../share/veltrax")) + u'/';
}

bool AppConfig::isSelfContained() const
{
    // One language file beside the program is enough. The disk is asked on each call, so the
    // answer follows files that appear or vanish while the program runs.
    return QFileInfo::exists(m_appDir + QStringLiteral("English.Ini")) ||
           QFileInfo::exists(m_appDir + QStringLiteral("Chinese.Ini")) ||
           !QFileInfo(installedDataDir(m_appDir)).isDir();
}

QString AppConfig::dataDir() const
{
    return isSelfContained() ? m_appDir : installedDataDir(m_appDir);
}

QString AppConfig::settingsPath() const
{
    const QString beside = m_appDir + QStringLiteral("SysInfo.Ini");
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/Veltrax/SysInfo.Ini");
    // An installed program never looks beside itself, even if a SysInfo.Ini lies there.
    if (!isSelfContained())
        return user;
    const QFileInfo folder(m_appDir);
    const QFileInfo file(beside);
    if (folder.isWritable() && (!file.exists() || file.isWritable()))
        return beside;
    // In a read-only folder the user's copy wins once it exists; until then the file beside the
    // program supplies the values.
    return QFileInfo::exists(user) ? user : beside;
}

QString AppConfig::settingsWritePath() const
{
    const QString beside = m_appDir + QStringLiteral("SysInfo.Ini");
    const QFileInfo folder(m_appDir);
    const QFileInfo file(beside);
    // This can differ from settingsPath: in a read-only folder without a user copy, the file
    // beside the program is read but the user's copy is written, and the next start reads that
    // copy.
    if (isSelfContained() && folder.isWritable() && (!file.exists() || file.isWritable()))
        return beside;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Veltrax/SysInfo.Ini");
}

bool AppConfig::settingsWereRead() const
{
    return m_settingsStatus == IniFile::LoadStatus::Loaded ||
           m_settingsStatus == IniFile::LoadStatus::Missing;
}

void AppConfig::load(const QString &systemLocale)
{
    m_systemLocale = systemLocale;
    const IniFile ini(settingsPath());
    m_settingsStatus = ini.loadStatus();
    m_portName = ini.value(Section, QStringLiteral("Com"), QStringLiteral("Com1"));
    m_portSaved = ini.contains(Section, QStringLiteral("Com"));
    const QString language =
        ini.value(Section, QStringLiteral("DefaultLanguage"), QStringLiteral("0"));
    m_helpPrefix =
        ini.value(Section, QStringLiteral("Help"), QString::fromLatin1(DefaultHelpPrefix));
    // Text that is not a number counts as position 0, the first language of the list.
    m_languageIndex = toInt(language).value_or(0);
    const std::optional<int> picture =
        toInt(ini.value(Section, QStringLiteral("PicID"), QStringLiteral("0")));
    // The file counts pictures from 0, the program from 1: "2" becomes 3, and a missing or
    // unreadable number gives 1. save subtracts the 1 again.
    m_pictureId = picture ? *picture + 1 : 1;
    const QString list =
        ini.value(Section, QStringLiteral("Language"), QStringLiteral("Chinese|English"));
    if (!ini.contains(Section, QStringLiteral("DefaultLanguage"))) {
        // No language chosen yet (a first run): the desktop's, Chinese for zh*, else English.
        const QString wanted = systemLocale.startsWith(QLatin1String("zh"), Qt::CaseInsensitive)
                                   ? QStringLiteral("Chinese")
                                   : QStringLiteral("English");
        // With the default list, an "en_US" locale finds "English" at 1. If the list lacks the
        // wanted name, the index stays 0. The position found here is stored by save, so later
        // starts no longer ask the locale.
        const qsizetype index = list.split(u'|').indexOf(wanted);
        if (index >= 0)
            m_languageIndex = int(index);
    }
    m_languageName = pickEntry(list, m_languageIndex);
    loadLanguageFile(languageFilePath(m_languageName));
}

bool AppConfig::save(QString *error) const
{
    // A file that was not read (too large, not a regular file) is left as it is.
    if (!settingsWereRead())
        return true;
    // The file is read afresh so that keys other than the three below are carried along, also when
    // the result goes to a different path. Its status is checked again because the file may have
    // changed since load.
    IniFile ini(settingsPath());
    if (ini.loadStatus() != IniFile::LoadStatus::Loaded &&
        ini.loadStatus() != IniFile::LoadStatus::Missing)
        return true;
    ini.setValue(Section, QStringLiteral("Com"), m_portName);
    ini.setValue(Section, QStringLiteral("DefaultLanguage"), QString::number(m_languageIndex));
    ini.setValue(Section, QStringLiteral("PicID"), QString::number(m_pictureId - 1));
    const QString path = settingsWritePath();
    // The user's configuration folder may not exist before the first save.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return ini.save(path, error);
}

QString AppConfig::languageFilePath(const QString &name) const
{
    return dataDir() + name + QStringLiteral(".Ini");
}

QString AppConfig::helpFilePath() const
{
    // With prefix "VX" and language "English" the name is "VX_English.chm".
    return dataDir() + m_helpPrefix + u'_' + m_languageName + QStringLiteral(".chm");
}

QString AppConfig::helpPagePath() const
{
    return dataDir() + QStringLiteral("help/") + m_languageName + QStringLiteral("/index.html");
}

void AppConfig::loadLanguageFile(const QString &path)
{
    // The path is kept whatever the outcome of the read, so that it can be shown along with
    // languageFileStatus. The catalog is filled last, since it takes its texts from the file just
    // loaded.
    m_languageFilePath = path;
    m_languageFile.load(path);
    m_messages.load(m_languageFile);
}

void AppConfig::setLanguage(int index, const QString &name)
{
    m_languageIndex = index;
    m_languageName = name;
    loadLanguageFile(languageFilePath(name));
}

void AppConfig::useLanguageFile(const QString &path)
{
    // The base name runs up to the last dot, so "/tmp/English.Ini" gives "English". The index is
    // left alone, so save still writes the position chosen earlier.
    m_languageName = QFileInfo(path).completeBaseName();
    loadLanguageFile(path);
}

QStringList AppConfig::languageDisplayNames() const
{
    const IniFile ini(settingsPath());
    return ini.value(Section, m_languageName, QString::fromUtf8("中文|英文")).split(u'|');
}

QStringList AppConfig::languageFileNames() const
{
    // The file is read again on each call, so the list reflects its present content, not what load
    // saw.
    const IniFile ini(settingsPath());
    return ini.value(Section, QStringLiteral("Language"), QStringLiteral("Chinese|English"))
        .split(u'|');
}

void AppConfig::setPortNames(const QStringList &names)
{
    QList<SerialPorts::Port> ports;
    for (const QString &name : names)
        ports.append({name, QString(), PortFailure::None, QString()});
    // The list is captured by value, so the lister stays valid after this method returns and gives
    // the same ports on each call.
    m_portLister = [ports] { return ports; };
}

QList<SerialPorts::Port> AppConfig::ports() const
{
    return m_portLister ? m_portLister() : SerialPorts::list();
}

QStringList AppConfig::availablePorts() const
{
    QStringList names;
    // Ports are listed anew on each call, so a caller should not expect two calls to agree.
    for (const SerialPorts::Port &port : ports()) {
        if (port.isAvailable())
            names.append(port.name);
    }
    return names;
}

QString AppConfig::backupFolder() const
{
    if (!m_backupFolder.isEmpty())
        return m_backupFolder;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/backups");
}

QString AppConfig::languageLocale() const
{
    return m_languageFile
        .value(QStringLiteral("Language"), QStringLiteral("Locale"), QStringLiteral("zh_CN"))
        .trimmed();
}

ServiceCheck::Region AppConfig::region() const
{
    // A code that regionFromCode does not recognize falls through to the locale given to load.
    if (const auto chosen = ServiceCheck::regionFromCode(m_preferences.value(Preferences::Region)))
        return *chosen;
    return ServiceCheck::regionForLocale(m_systemLocale);
}

QString AppConfig::recordsUrl() const
{
    // Blanks alone count as no address, so the default applies.
    const QString url = m_preferences.value(Preferences::RecordsUrl).trimmed();
    return url.isEmpty() ? RecordStore::defaultUrl() : url;
}

QString AppConfig::lastReadBand(const QString &modelCode) const
{
    // One model and band pair is kept, so reading a radio of another model replaces the
    // suggestion.
    if (m_preferences.value(Preferences::LastRadioModel) != modelCode)
        return QString();
    return m_preferences.value(Preferences::LastRadioBand);
}

void AppConfig::rememberReadRadio(const QString &modelCode, const QString &band)
{
    // A preference that cannot be saved only loses the suggestion.
    m_preferences.setValue(Preferences::LastRadioModel, modelCode);
    m_preferences.setValue(Preferences::LastRadioBand, band);
}

bool AppConfig::setRegion(ServiceCheck::Region region, QString *error)
{
    return m_preferences.setValue(Preferences::Region, ServiceCheck::regionCode(region), error);
}
