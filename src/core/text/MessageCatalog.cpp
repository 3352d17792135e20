/*
 * Supplies the program's message texts by number. One table pairs each message's language file key
 * with its built-in Chinese text, and a Message value serves as the index into both that table and
 * the array of current texts. The constructor fills the array from the table, and load refills it
 * from a language file, so text can be called at any time. Nothing ties a table row to its
 * enumerator except position: a message added or moved in the enum needs the same change in the
 * table, and a new one also raises MessageCount.
 */
#include "core/text/MessageCatalog.h"

#include "core/files/IniFile.h"

namespace {

// One row of the table. It holds plain pointers to string literals, which live as long as the
// program, so rows need no cleanup; the QString copies are made when a row is used.
struct Entry
{
    // The name in the language file, which may differ from the enumerator: ExitQuestion is stored
    // as "ExitProgram" and SettingOff as "Close". Renaming a key makes existing language files
    // lose that text and show the built-in one.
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
    {"UndoCell", "编辑信道%2的%1"},
    {"UndoChannel", "编辑信道%1"},
    {"UndoBatch", "批量填写信道%1-%2"},
    {"UndoSettings", "修改功能设置"},
    {"UndoMessages", "修改嵌入信息"},
    {"UndoModel", "更改机型为%1"},
    {"UndoPaste", "粘贴信道%1"},
    {"UndoCut", "剪切信道%1"},
    {"UndoDelete", "删除信道%1"},
    {"UndoMoveUp", "上移信道%1"},
    {"UndoMoveDown", "下移信道%1"},
    {"UndoImport", "从%1导入信道"},
    {"PasteNoRoom", "从信道%2起放不下%1个信道，未粘贴任何数据。"},
    {"PasteRefused", "以下数值无法保存，未粘贴任何数据："},
    {"PasteChanged", "已粘贴，以下数值有改动："},
    {"PasteNothing", "剪贴板中没有信道。"},
    {"ImportFailed", "无法将此文件作为信道列表读取："},
    {"ListTooLarge", "文件大于 1 MB，不是信道列表"},
    {"ListNotText", "不是文本，不是信道列表"},
    {"ListEmpty", "没有内容"},
    {"ListOpenQuote", "文本在引号内结束"},
    {"ListNoRxColumn",
     "没有名为“接收频率”(RX Frequency)的列，也没有 Location、Frequency 和 Duplex 列"},
    {"NoteSnapped", "%1：%2 已调整到信道步进：%3"},
    {"NoteToneRead", "%1：“%2”读作 %3"},
    {"NoteOutsideBand", "%1：%2 MHz 超出频段 %3"},
    {"NoteNotFrequency", "%1：“%2”不是频率"},
    {"NoteOutsideModel", "%1：%2 MHz 超出 %3 的频率范围"},
    {"NoteNotTone", "%1：“%2”不是亚音"},
    {"NoteNotItem", "%1：“%2”不是 %3 之一"},
    {"NoteUnsupported", "%1 %2：此对讲机只能存 %3"},
    {"NoteDuplicate", "%1：信道%2已在第%3行"},
    {"NoteNoChannel", "%1：“%2”不在此对讲机可用的编号（%3）之内，此行跳过"},
    {"NoteNoRoom", "没有剩余信道，此行跳过"},
    {"BackupFailed", "本次读取的备份无法保存到 %1："},
    {"PortInUse", "被其他程序占用"},
    {"PortNoPermission", "没有权限"},
    {"PortDialout", "请把用户加入 dialout 组（sudo adduser $USER dialout），然后注销并重新登录。"},
    {"BatchOutsideModel", "以下频率超出机型的频率范围，信道没有改变："},
    {"BatchOutsideBand", "以下频率超出当前频段。仍然填写这些信道吗？"},
    {"UndoRead", "从对讲机读取"},
    {"UndoPasteOne", "粘贴信道%1"},
    {"UndoCutOne", "剪切信道%1"},
    {"UndoDeleteOne", "删除信道%1"},
    {"UndoMoveUpOne", "上移信道%1"},
    {"UndoMoveDownOne", "下移信道%1"},
    {"UndoBatchOne", "批量填写信道%1"},
    {"NoteReceiveOnly", "%1：没有发射频率，仅接收"},
    {"PasteWarnings", "已粘贴，请注意以下数值："},
    {"ExportNoFlags",
     "其他写频软件的格式没有拍频和繁忙锁定，这两项设置没有导出。设置了这两项的信道：%1"},
    {"NoFolderViewer", "没有文件管理器可以打开此文件夹。备份保存在："},
    {"PortMissing", "端口 %1 不存在；写频线插好了吗？"},
    {"PortBusy", "端口 %1 被其他程序占用；请关闭该程序后重试"},
    {"PortDenied", "没有打开端口 %1 的权限"},
    {"PortVanished", "端口 %1 在通信过程中消失了；写频线被拔出了吗？"},
    {"PortBrltty", "已安装盲文显示守护程序 brltty：CH340/CH341 写频线(USB 标识 "
                   "1a86:7523)一插入就被它占用。如需继续使用盲文显示器，请让 brltty 的 udev "
                   "规则不再占用该标识：sudo sh -c "
                   "\"sed '/1a86/s/^/#/' /usr/lib/udev/rules.d/85-brltty.rules > "
                   "/etc/udev/rules.d/85-brltty.rules\"，然后执行 sudo udevadm control "
                   "--reload-rules，再重新插入写频线。不使用盲文显示器时，也可以卸载 brltty(sudo "
                   "apt remove brltty)"},
    {"NoteDefaulted", "%1：未给出，使用 %3"},
    {"NoteNotPower",
     "%1：“%2”：此对讲机只有低、高两档功率，也可写瓦数（2 W 及以下为低，以上为高）"},
    {"NoteNotDuplex", "%1：“%2”不是收发差值方式（空、+、-、split 或 off）"},
    {"NoteNoTx", "%1：split 方式缺少发射频率"},
    {"ListZeroBased", "列表的 Location 从 0 开始：位置 0 读作信道 1，依此类推。"},
    {"ListNamesNotKept", "此对讲机不能保存名称和备注，未保存的数量：%1"},
    {"ListModelChosen", "列表中的频率只适合 %1：按 %1、频段 %2 读取。"},
    {"ListNoModel", "列表中的频率不适合任何一个机型，按 %1 读取。"},
    {"YesButton", "是(&Y)"},
    {"NoButton", "否(&N)"},
    {"CancelButton", "取消"},
    {"CopyPathButton", "复制路径(&P)"},
    {"DataNoModelHeader", "该文件不是本程序的数据文件：开头不是“P”和机型代码。"},
    {"DataWrongSize", "该文件不是本程序的数据文件：%1 字节，应为 %2 字节。"},
    {"DataTooLarge", "该文件不是本程序的数据文件：比任何数据文件都大。"},
    {"NoteNotFitting", "%1：%2 MHz 超出 %3 的频率范围，此行跳过"},
    {"ServiceNarrowOnly", "信道%1：%2 MHz 属于 %3，该业务只允许窄带"},
    {"ServiceReceiveOnly", "信道%1：%2 MHz 属于 %3，该业务只允许接收，而此信道在该频率发射"},
    {"ServiceBreaksRules", "以下信道不符合其频率所属业务的规定："},
    {"WriteAnyway", "仍然写入吗？"},
    {"ServiceNoaaWeather", "NOAA 气象广播"},
    {"WouldReplaceRecord", "%1 是数据文件或写频工位日志，会被替换。请选择其他文件。"},
    {"BackupsPruned", "已从 %3 删除 %1 份较旧的备份；保留最新的 %2 份，加了标签的备份一律保留。"},
    {"ToneRefused", "“%1”不是对讲机可用的亚音。请输入 30.0 到 290.0 之间的 CTCSS 亚音（如 "
                    "67.0），或 DCS 码（如 D023、023 或 D023I）。Esc 恢复原值。"},
    {"NoteUnsupportedSkipped", "%1 %2：此对讲机只能存 %3，此行跳过"},
    {"NoHelpViewer", "没有程序可以打开使用说明。说明文件在："},
    {"ServiceRegionRules", "%1规定：%2"},
    {"ServicePowerLimit", "信道%1：%2 MHz 属于 %3，功率限值 %4：高功率超出限值"},
    {"ServiceWideNeedsLicence",
     "信道%1：%2 MHz：FRS 只允许窄带；宽带需要 GMRS 执照（47 CFR 95.1773）"},
    {"ServiceRepeaterInput", "信道%1：%2 MHz 是 GMRS 中继输入频率：在此发射需要 GMRS 执照"},
    {"ServiceDscOnly", "信道%1：%2 MHz 是海事 70 信道，仅用于数字选择性呼叫（DSC）：不可通话"},
    {"ServiceCoastStation", "信道%1：%2 MHz 是海岸电台的频率：船舶不在此发射"},
    {"ServiceNarrowRequired", "信道%1：%2 MHz 是商用频率，自 2013 年起要求窄带（12.5 kHz）"},
    {"RegionNames", "美国|欧洲（CEPT）|英国|中国|澳大利亚/新西兰"},
    {"ServiceMarineVhf", "海事甚高频"},
    {"ServiceBusinessRadio", "商用无线电"},
    {"ServiceChinaPublic", "公众对讲机频段"},
    {"ServiceEmergencyOnly",
     "信道%1：%2 MHz 是 UHF CB 5 或 35 信道，留作紧急呼叫：只在紧急情况下发射"},
    {"ServiceDataOnly", "信道%1：%2 MHz 是 UHF CB 22 或 23 信道，用于遥测和遥控：不可通话"},
    {"ServiceDuplexOnly",
     "信道%1：%2 MHz 是 %3 中继输入频率：只能经中继发射（接收频率低 750 kHz），不可单工"},
    {"ServiceMarineNarrow",
     "信道%1：%2 MHz 是海事信道，船舶使用 25 kHz：窄带合法，但其他电台听到的声音较弱"},
    {"ServiceUhfCb", "UHF CB"},
    {"ServiceFreenet", "Freenet（德国）"},
    {"CertifiedOnly", "仅限经该业务认证的对讲机合法使用；本机的低功率档可能超过该业务的功率限值。"},
    {"BandChange", "对讲机的频段是 %1；此方案的频段是 %2。仍然写入吗？"},
    {"PlanBandOfRadio", "%1：采用最近读取的对讲机的频段 %2"},
    {"PlanBandOwn", "%1：采用方案自身的频段 %2"},
    {"ChannelCard", "信道卡"},
    {"RecordsFailed", "无法把这台对讲机的记录加入台账 %1："},
};
// Stops the build when a row is added or dropped without changing MessageCount, which the loops
// below and the size of m_texts rely on. It compares the counts alone: two rows swapped still
// compile and would show each other's texts, and a new enumerator without a row is not noticed
// here.
static_assert(std::size(Entries) == MessageCatalog::MessageCount);

} // namespace

MessageCatalog::MessageCatalog()
{
    // Filling every slot here means that a catalog whose load was never called still has a text
    // for each message.
    for (int i = 0; i < MessageCount; ++i)
        m_texts[size_t(i)] = QString::fromUtf8(Entries[i].builtIn);
}

// Can be called again for another language. Each slot is written anew, so no text of the former
// language remains where the new file lacks a key.
void MessageCatalog::load(const IniFile &languageFile)
{
    for (int i = 0; i < MessageCount; ++i) {
        // The fallback is taken from the table, not from the present m_texts, for that reason:
        // after English, a file without "ReadOk" gives the built-in "读取完成！", not the English text.
        // Placeholders such as %1 are stored as they stand, for the caller to fill in, so a
        // translation has to keep those its message uses.
        m_texts[size_t(i)] =
            languageFile.value(QStringLiteral("Language"), QString::fromLatin1(Entries[i].key),
                               QString::fromUtf8(Entries[i].builtIn));
    }
}

// Works from the table alone, without a catalog object: Message::SettingOff has the value 8, and
// row 8 holds "Close". The argument must be a real enumerator, as the index is not checked.
QString MessageCatalog::key(Message message)
{
    return QString::fromLatin1(Entries[size_t(message)].key);
}

QString MessageCatalog::builtIn(Message message)
{
    // The literals are UTF-8, so they are decoded as such; fromLatin1, enough for the ASCII keys,
    // would garble the Chinese. The result does not depend on the language loaded.
    return QString::fromUtf8(Entries[size_t(message)].builtIn);
}

// Lets a caller walk through the messages, for example to compare a language file's keys with the
// table.
QList<MessageCatalog::Message> MessageCatalog::all()
{
    QList<Message> list;
    // The cast from a running number works because the enumerators are given no values of their
    // own and so count up from 0 without gaps. The list comes out in table order.
    for (int i = 0; i < MessageCount; ++i)
        list.append(Message(i));
    return list;
}
