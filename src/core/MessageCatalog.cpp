/*
 * Keeps one text for each message, indexed by the number of its enumerator. The constructor puts
 * in the built-in texts, so lookups work before a language file is loaded, and load then replaces
 * the whole set. Entries ties an enumerator to its key by position alone.
 */
#include "core/MessageCatalog.h"

#include "core/IniFile.h"

namespace {

struct Entry
{
    const char *key;
    const char *builtIn; // UTF-8
};

// In the order of MessageCatalog::Message.
const Entry Entries[] = {
    {"Confirmation", "提示"},
    {"ExitProgram", "确定要退出系统？"},
    {"SaveProgram", "是否保存数据？"},
    {"Channel", "信道"},
    {"Info", "信息"},
    {"OutRange", "频率超出范围！"},
    {"Caution", "注意"},
    {"FChBigT", "起始频道应小于结束频道！"},
    {"Close", "已关闭"},
    {"Open", "已启动"},
    {"ComError", "检查所有连接及通信端口设置！"},
    {"ModError", "机型错误，是否强写？"},
    {"ClearData", "是否清空数据？"},
    {"Modforce", "是否强制改写？"},
    {"ErrRange", "频率出错！"},
    {"ReadOk", "读取完成！"},
    {"WriteOk", "写入完成！"},
    {"LPortError", "无法打开端口！"},
    {"BadFile", "不是有效的数据文件！"},
    {"NotRead", "未读取此文件（大于 1 MB 或不是普通文件），使用默认设置："},
    {"PartWritten", "对讲机只写入了一部分数据！请重新写入以恢复。"},
    {"NotWritten", "对讲机不接受以下数值，未写入任何数据："},
    {"BadValues", "此文件含有对讲机不接受的数值："},
};
// Catches a missing or extra row, but not two rows in the wrong order, which would swap their
// texts.
static_assert(std::size(Entries) == MessageCatalog::MessageCount);

} // namespace

MessageCatalog::MessageCatalog()
{
    for (int i = 0; i < MessageCount; ++i)
        m_texts[size_t(i)] = QString::fromUtf8(Entries[i].builtIn);
}

void MessageCatalog::load(const IniFile &languageFile)
{
    // Every slot is written again, so no text of a previously loaded language remains.
    for (int i = 0; i < MessageCount; ++i) {
        m_texts[size_t(i)] =
            languageFile.value(QStringLiteral("Language"), QString::fromLatin1(Entries[i].key),
                               QString::fromUtf8(Entries[i].builtIn));
    }
}

QString MessageCatalog::key(Message message)
{
    // The enumerators have no explicit values and count from 0, so they serve as indices.
    return QString::fromLatin1(Entries[size_t(message)].key);
}

QString MessageCatalog::builtIn(Message message)
{
    return QString::fromUtf8(Entries[size_t(message)].builtIn);
}

QList<MessageCatalog::Message> MessageCatalog::all()
{
    QList<Message> list;
    for (int i = 0; i < MessageCount; ++i)
        list.append(Message(i));
    return list;
}
