/*
 * Loads and saves settings in the SysInfo section of an INI file, moving them to and from the
 * shared state. The file beside the program comes first; where that place is not writable, saving
 * goes to the user's configuration folder and loading takes that copy once it exists. AppDir must
 * be set before either, and LoadSysInfo must run before SaveSysInfo, which goes by the status it
 * stored.
 */
#include "core/SysInfo.h"

#include "core/Program.h"
#include "core/SharedState.h"
#include "core/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString Section = QStringLiteral("SysInfo");

// A decimal integer with an optional sign; anything else gives the fallback.
qint32 toIntOr(const QString &text, qint32 fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : fallback;
}

// Entry number `index` of a "|"-separated list; empty when out of range.
QString pickEntry(QString list, qint32 index)
{
    QString entry;
    // For "Chinese|English", index 0 gives Chinese, 1 English and 2 nothing, as the last entry
    // clears the list. A negative index skips the loop and gives nothing too.
    for (qint32 i = 0; i <= index; ++i) {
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

namespace {

QString SysInfoBesidePath()
{
    // AppDir has to end with a separator, since the name is appended directly.
    return All().AppDir + QStringLiteral("SysInfo.Ini");
}

QString SysInfoUserPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Veltrax/SysInfo.Ini");
}

bool SysInfoBesideWritable()
{
    const QFileInfo folder(All().AppDir);
    const QFileInfo file(SysInfoBesidePath());
    return folder.isWritable() && (!file.exists() || file.isWritable());
}

} // namespace

QString SysInfoPath()
{
    if (SysInfoBesideWritable())
        return SysInfoBesidePath();
    const QString user = SysInfoUserPath();
    return QFileInfo::exists(user) ? user : SysInfoBesidePath();
}

QString SysInfoWritePath()
{
    return SysInfoBesideWritable() ? SysInfoBesidePath() : SysInfoUserPath();
}

void LoadSysInfo()
{
    const IniFile ini(SysInfoPath());
    SharedState &all = All();
    all.SysInfoStatus = int(ini.loadStatus());
    all.PortName = ini.value(Section, QStringLiteral("Com"), QStringLiteral("Com1"));
    const QString language =
        ini.value(Section, QStringLiteral("DefaultLanguage"), QStringLiteral("0"));
    all.HelpPrefix =
        ini.value(Section, QStringLiteral("Help"), QString::fromLatin1(DefaultHelpPrefix));
    all.LanguageIndex = toIntOr(language, 0);
    const QString picture = ini.value(Section, QStringLiteral("PicID"), QStringLiteral("0"));
    bool pictureOk = false;
    const int pictureValue = picture.trimmed().toInt(&pictureOk, 10);
    // The file counts from zero, PictureId from one: "3" becomes 4, text that is no number becomes
    // 1, and saving subtracts the one again.
    all.PictureId = pictureOk ? pictureValue + 1 : 1;
    const QString list =
        ini.value(Section, QStringLiteral("Language"), QStringLiteral("Chinese|English"));
    all.LanguageName = pickEntry(list, all.LanguageIndex);
}

bool SysInfoWasRead()
{
    const auto status = IniFile::LoadStatus(All().SysInfoStatus);
    return status == IniFile::LoadStatus::Loaded || status == IniFile::LoadStatus::Missing;
}

bool SaveSysInfo(QString *errorString)
{
    const SharedState &all = All();
    // A file that was not read (too large, not a regular file) is left as it is.
    if (!SysInfoWasRead())
        return true;
    // The file may have changed since it was loaded, so its status is tested again.
    IniFile ini(SysInfoPath());
    if (ini.loadStatus() != IniFile::LoadStatus::Loaded &&
        ini.loadStatus() != IniFile::LoadStatus::Missing)
        return true;
    ini.setValue(Section, QStringLiteral("Com"), all.PortName);
    ini.setValue(Section, QStringLiteral("DefaultLanguage"), QString::number(all.LanguageIndex));
    ini.setValue(Section, QStringLiteral("PicID"), QString::number(all.PictureId - 1));
    // This can differ from the path just read: the first save from a read-only folder goes to the
    // user's folder, which mkpath creates if needed.
    const QString path = SysInfoWritePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return ini.save(path, errorString);
}
