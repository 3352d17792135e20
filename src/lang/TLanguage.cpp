/*
 * Fills the program's shared message texts from a language file and lists the languages to choose
 * from. The table in entries() ties each key to a member of TLanguage and a built-in text, and
 * LoadLanguage() walks it to set the object behind Lang(). ListLanguages() reads a different file,
 * the one at SysInfoPath().
 */
#include "TLanguage.h"

#include "IniFile.h"
#include "app/Program.h"
#include "app/SysInfo.h"
#include "app/TALL.h"

// A new message needs a row here; LoadLanguage() does not reach a member without one. The list is
// built on the first call and shared afterwards.
const QList<TLanguage::Entry> &TLanguage::entries()
{
    static const QList<Entry> list = {
        {"Confirmation", &TLanguage::Confirmation, "提示"},
        {"ExitProgram", &TLanguage::ExitProgram, "确定要退出系统？"},
        {"SaveProgram", &TLanguage::SaveProgram, "是否保存数据？"},
        {"Channel", &TLanguage::Channel, "信道"},
        {"Info", &TLanguage::Info, "信息"},
        {"OutRange", &TLanguage::OutRange, "频率超出范围！"},
        {"Caution", &TLanguage::Caution, "注意"},
        {"FChBigT", &TLanguage::FChBigT, "起始频道应小于结束频道！"},
        {"Close", &TLanguage::Close, "已关闭"},
        {"Open", &TLanguage::Open, "已启动"},
        {"ComError", &TLanguage::ComError, "检查所有连接及通信端口设置！"},
        {"ModError", &TLanguage::ModError, "机型错误，是否强写？"},
        {"ClearData", &TLanguage::ClearData, "是否清空数据？"},
        {"Modforce", &TLanguage::Modforce, "是否强制改写？"},
        {"ErrRange", &TLanguage::ErrRange, "频率出错！"},
        {"ReadOk", &TLanguage::ReadOk, "读取完成！"},
        {"WriteOk", &TLanguage::WriteOk, "写入完成！"},
        {"LPortError", &TLanguage::LPortError, "无法打开端口！"},
        {"BadFile", &TLanguage::BadFile, "不是有效的数据文件！"},
        {"NotRead", &TLanguage::NotRead,
         "未读取此文件（大于 1 MB 或不是普通文件），使用默认设置："},
        {"PartWritten", &TLanguage::PartWritten, "对讲机只写入了一部分数据！请重新写入以恢复。"},
        {"NotWritten", &TLanguage::NotWritten, "对讲机不接受以下数值，未写入任何数据："},
        {"BadValues", &TLanguage::BadValues, "此文件含有对讲机不接受的数值："},
    };
    return list;
}

QString LanguageFilePath(const QString &languageName)
{
    // No separator is added, so AppDir has to end with one.
    return All().AppDir + languageName + QStringLiteral(".Ini");
}

void LoadLanguage(const QString &languageName)
{
    const IniFile ini(LanguageFilePath(languageName));
    All().LanguageFileStatus = int(ini.loadStatus());
    TLanguage &lang = Lang();
    for (const TLanguage::Entry &e : TLanguage::entries()) {
        // The built-in text stands in for a missing key, so each load sets every listed member and
        // nothing of the previous language remains.
        lang.*(e.field) = ini.value(QStringLiteral("Language"), QString::fromLatin1(e.key),
                                    QString::fromUtf8(e.builtIn));
    }
}

void ListLanguages(QStringList *displayNames, QStringList *fileNames)
{
    const IniFile ini(SysInfoPath());
    const QString section = QStringLiteral("SysInfo");
    const QString files =
        ini.value(section, QStringLiteral("Language"), QStringLiteral("Chinese|English"));
    // The key is the current language's own name, so the names can be given in that language. They
    // pair with the files by position, and nothing here makes both lists equally long.
    const QString names = ini.value(section, All().LanguageName, QString::fromUtf8("中文|英文"));
    // Appends rather than replaces, so the caller passes empty lists; either pointer may be null.
    if (fileNames)
        fileNames->append(files.split(u'|'));
    if (displayNames)
        displayNames->append(names.split(u'|'));
}
