/*
 * Stores preferences as text under "section/name" keys in one ini file, read once at construction.
 * Lookups are answered from that copy in memory, and setValue, which setFlag also goes through,
 * changes the copy and writes the file in the same call.
 */
#include "core/settings/Preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Cuts at the first slash: "Files/LastFolder" gives "Files" and "LastFolder".
std::pair<QString, QString> split(const char *key)
{
    const QString text = QString::fromLatin1(key);
    const qsizetype slash = text.indexOf(u'/');
    return {text.left(slash), text.mid(slash + 1)};
}

} // namespace

Preferences::Preferences(const QString &path) : m_path(path)
{
    m_file.load(path);
}

QString Preferences::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Veltrax/Preferences.ini");
}

QString Preferences::value(const char *key, const QString &fallback) const
{
    const auto [section, name] = split(key);
    return m_file.value(section, name, fallback);
}

bool Preferences::flag(const char *key, bool fallback) const
{
    // An absent key reads as empty text, matches neither list and so gives the fallback, as does
    // any other unknown word.
    const QString text = value(key).trimmed();
    if (text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text == QLatin1String("0") ||
        text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return fallback;
}

bool Preferences::setValue(const char *key, const QString &value, QString *error)
{
    // A file that exists but was not read (too large, no regular file) is not replaced.
    const IniFile::LoadStatus status = m_file.loadStatus();
    if (status != IniFile::LoadStatus::Loaded && status != IniFile::LoadStatus::Missing) {
        if (error)
            *error = QStringLiteral("%1 was not read").arg(QDir::toNativeSeparators(m_path));
        return false;
    }
    const auto [section, name] = split(key);
    // An unchanged value costs no write. The contains check tells a stored value from an absent
    // key whose fallback happens to equal it.
    if (m_file.value(section, name) == value && m_file.contains(section, name))
        return true;
    m_file.setValue(section, name, value);
    // The folder may be missing on a first run.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    return m_file.save(m_path, error);
}

bool Preferences::setFlag(const char *key, bool on, QString *error)
{
    return setValue(key, on ? QStringLiteral("1") : QStringLiteral("0"), error);
}
