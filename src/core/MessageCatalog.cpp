#include "core/MessageCatalog.h"

#include "core/IniFile.h"
#include "core/Program.h"
#include "core/SysInfo.h"
#include "core/SharedState.h"

const QList<MessageCatalog::Entry> &MessageCatalog::entries()
{
    static const QList<Entry> list = {
        {"Confirmation", &MessageCatalog::Confirmation, "提示"},
        {"ExitProgram", &MessageCatalog::ExitProgram, "确定要退出系统？"},
        {"SaveProgram", &MessageCatalog::SaveProgram, "是否保存数据？"},
        {"Channel", &MessageCatalog::Channel, "信道"},
        {"Info", &MessageCatalog::Info, "信息"},
        {"OutRange", &MessageCatalog::OutRange, "频率超出范围！"},
        {"Caution", &MessageCatalog::Caution, "注意"},
        {"FChBigT", &MessageCatalog::FChBigT, "起始频道应小于结束频道！"},
        {"Close", &MessageCatalog::Close, "已关闭"},
        {"Open", &MessageCatalog::Open, "已启动"},
        {"ComError", &MessageCatalog::ComError, "检查所有连接及通信端口设置！"},
        {"ModError", &MessageCatalog::ModError, "机型错误，是否强写？"},
        {"ClearData", &MessageCatalog::ClearData, "是否清空数据？"},
        {"Modforce", &MessageCatalog::Modforce, "是否强制改写？"},
        {"ErrRange", &MessageCatalog::ErrRange, "频率出错！"},
        {"ReadOk", &MessageCatalog::ReadOk, "读取完成！"},
        {"WriteOk", &MessageCatalog::WriteOk, "写入完成！"},
        {"LPortError", &MessageCatalog::LPortError, "无法打开端口！"},
        {"BadFile", &MessageCatalog::BadFile, "不是有效的数据文件！"},
        {"NotRead", &MessageCatalog::NotRead,
         "未读取此文件（大于 1 MB 或不是普通文件），使用默认设置："},
        {"PartWritten", &MessageCatalog::PartWritten, "对讲机只写入了一部分数据！请重新写入以恢复。"},
        {"NotWritten", &MessageCatalog::NotWritten, "对讲机不接受以下数值，未写入任何数据："},
        {"BadValues", &MessageCatalog::BadValues, "此文件含有对讲机不接受的数值："},
    };
    return list;
}

QString LanguageFilePath(const QString &languageName)
{
    return All().AppDir + languageName + QStringLiteral(".Ini");
}

void LoadLanguage(const QString &languageName)
{
    const IniFile ini(LanguageFilePath(languageName));
    All().LanguageFileStatus = int(ini.loadStatus());
    MessageCatalog &lang = Lang();
    for (const MessageCatalog::Entry &e : MessageCatalog::entries()) {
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
    const QString names = ini.value(section, All().LanguageName, QString::fromUtf8("中文|英文"));
    if (fileNames)
        fileNames->append(files.split(u'|'));
    if (displayNames)
        displayNames->append(names.split(u'|'));
}
