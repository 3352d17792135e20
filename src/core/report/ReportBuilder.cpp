/*
 * Turns a radio's data into the rows of a printed report: a header, the function settings, the
 * used channels and, when given, the lines of a channel card. Captions and list items are looked
 * up in the language file by window section and key, with an English text passed along as the
 * fallback, while some shared words come from the message catalog. Rows print in the order they
 * are appended, so the order of calls here is the layout of the report.
 */
#include "core/report/ReportBuilder.h"

#include "core/files/IniFile.h"
#include "core/image/RadioData.h"
#include "core/text/MessageCatalog.h"
#include "core/values/ChannelChoice.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"

namespace {

using Setting = RadioSettings::Setting;
using Field = Channel::Field;
using Message = MessageCatalog::Message;

// A window's text in the language file, or the text the window has built in.
class WindowTexts
{
public:
    // Keeps a reference to the file, not a copy, so the file must outlive this object. Here each
    // instance is a local of a function that was handed the file.
    WindowTexts(const IniFile &file, const char *section)
        : m_file(file), m_section(QString::fromLatin1(section))
    {}

    QString caption(const char *component, const char *builtIn) const
    {
        return text(QString::fromLatin1(component) + QStringLiteral(".Caption"), builtIn);
    }
    QString item(const char *list, int index, const char *builtIn) const
    {
        // List items are keyed by list name and index: item("cbkz", 1, "Narrow") looks up "cbkz.1"
        // and falls back to "Narrow".
        return text(QString::fromLatin1(list) + u'.' + QString::number(index), builtIn);
    }

private:
    QString text(const QString &key, const char *builtIn) const
    {
        return m_file.value(m_section, key, QString::fromUtf8(builtIn));
    }

    const IniFile &m_file;
    QString m_section;
};

// A setting shown as a choice from a list: its caption and the items' built-in texts.
struct ListSetting
{
    Setting setting;
    const char *label;
    const char *caption;
    const char *list;
    QList<const char *> items; // empty: the value's number; items past the list show numbers too
    // Set where only item 0 is a word and every higher value prints as a number, as with the
    // transmit time-out.
    bool onlyFirstLocalised = false;
};

void appendSettings(ReportTables &report, const RadioSettings &stored, const IniFile &file,
                    const MessageCatalog &messages)
{
    const WindowTexts w(file, "fBFunSet");
    // Every value printed below comes from the validated copy, not from the settings as stored.
    const RadioSettings settings = stored.validated();
    const QString section = w.caption("fBFunSet", "Function Setting");
    auto onOff = [&](Setting s) {
        // Only the value 1 prints as on; any other value prints as off.
        return messages.text(settings.value(s) == 1 ? Message::SettingOn : Message::SettingOff);
    };
    auto listText = [&](const ListSetting &l) {
        const int value = settings.value(l.setting);
        // This range check also guards the items[value] access below. Squelch has no items, so it
        // always prints its number. The time-out is counted in steps of 30: 0 prints the "Off"
        // item, 3 prints 90.
        if (value < 0 || value >= l.items.size() || (l.onlyFirstLocalised && value > 0))
            return QString::number(l.setting == Setting::TxTimeout ? 30 * value : value);
        return w.item(l.list, value, l.items[value]);
    };
    auto add = [&](const QString &field, const QString &value) {
        // The right-hand pair stays empty and the block number stays 0, so settings rows are not
        // tied together on a page.
        report.append({ReportTables::SettingsSection, section, field, value, {}, {}});
    };
    add(w.caption("cbBattSave", "Battery Save"), onOff(Setting::BatterySave));
    add(w.caption("cbBeepTone", "Clew Voice"), onOff(Setting::BeepTone));
    add(w.caption("cbVolhigh", "High Vol Inhibit Tx"), onOff(Setting::HighVoltInhibitTx));
    add(w.caption("cbVolLow", "Low Vol Inhibit Tx"), onOff(Setting::LowVoltInhibitTx));
    // The order of this array is the print order. The label keys do not follow it: Label5 comes
    // before Label4.
    const ListSetting lists[] = {
        {Setting::Squelch, "Label1", "Squelch level", "cbSQvelch", {}},
        {Setting::SideKey,
         "Label2",
         "Side Key",
         "cbMonikey",
         {"Off", "Monmome", "H/L Power", "Alarm"}},
        {Setting::TxTimeout, "Label3", "TX Time Out", "cbTxTimeout", {"Off"}, true},
        {Setting::Scan, "Label5", "Scan", "cxScan", {"Off", "On"}},
        {Setting::VoicePrompt, "Label4", "Voice", "cxWaveof", {"Off", "On"}},
        {Setting::VoiceLanguage,
         "Label10",
         "Voice Annunciation",
         "cbVoice",
         {"English", "Chinese"}},
        {Setting::InceptAlarm, "Label6", "Incept Alarm", "cxAlt", {"Off", "On"}},
        {Setting::FmRadio, "Label7", "FM", "cxFM", {"Interdict", "Turn on"}},
    };
    for (const ListSetting &l : lists)
        add(w.caption(l.label, l.caption), listText(l));
    add(w.caption("chVoxFun", "VOX Function"), onOff(Setting::Vox));
    // The level is stored from zero but shown from one, so a stored 0 prints as 1.
    add(w.caption("Label8", "VOX Gain Level"),
        QString::number(settings.value(Setting::VoxLevel) + 1));
    add(w.caption("chVoxInhibit", "VOX Inhibit OnReceive"), onOff(Setting::VoxInhibitOnReceive));
}

void appendChannels(ReportTables &report, const RadioData &data, const IniFile &file,
                    const MessageCatalog &messages)
{
    const WindowTexts w(file, "fChInfo");
    // Indexed by the number of the Channel::Field, which is also the index in the language file's
    // BColText list, so the order here must match that enum.
    const char *const titles[] = {"Channel No.", "RX Frequency", "TX Frequency", "QT/DQT Dec",
                                  "QT/DQT Enc",  "TX Power",     "W/N",          "Scan Add",
                                  "Beat Shift",  "Busy Lockout"};
    auto heading = [&](Field field) { return w.item("BColText", int(field), titles[int(field)]); };
    const QString none = w.item("cbQT", 0, "None");
    const QString power[] = {w.item("cbfsgl", 0, "Low"), w.item("cbfsgl", 1, "High")};
    const QString bandwidth[] = {w.item("cbkz", 0, "Wide"), w.item("cbkz", 1, "Narrow")};
    const QString yesNo[] = {w.item("cbHave", 0, "Yes"), w.item("cbHave", 1, "No")};
    // Gives the word for a two-way field. A position other than 0 or 1 gives an empty text and
    // keeps the arrays above from being read out of range. Fields other than power and bandwidth
    // use the yes/no pair, where position 0 is Yes.
    auto listText = [&](const Channel &c, Field field) {
        const int value = ChannelChoice::position(c, field);
        if (value < 0 || value > 1)
            return QString();
        return field == Field::Power       ? power[value]
               : field == Field::Bandwidth ? bandwidth[value]
                                           : yesNo[value];
    };
    auto tone = [&](const Tone &t) { return t.isNone() ? none : t.toString(); };
    auto frequency = [](Frequency f) { return f.isNull() ? QString() : f.toString(); };

    const QString section = messages.text(Message::Channel) + messages.text(Message::Info);
    // Captured by reference in add, so each row takes the number current when it is appended.
    int block = 0;
    auto add = [&](const QString &a, const QString &av, const QString &b, const QString &bv) {
        report.append({ReportTables::ChannelSection, section, a, av, b, bv, block});
    };
    // An empty row with block 0 opens the section, and is there even when no channel is in use.
    add({}, {}, {}, {});
    for (int n = 1; n <= data.channelCount(); ++n) {
        block = n;
        const Channel c = data.channel(n);
        // Unused channels are left out without renumbering: with only 1 and 3 in use, the blocks
        // are 1 and 3. Each used channel makes six rows that share its number.
        if (!c.isUsed())
            continue;
        // The number is joined to the caption in one field, as in "Channel No.5", and the value
        // stays empty.
        add(heading(Field::Number) + QString::number(n), {}, {}, {});
        add(heading(Field::Rx), frequency(c.rx()), heading(Field::Tx), frequency(c.tx()));
        add(heading(Field::DecodeTone), tone(c.decodeTone()), heading(Field::EncodeTone),
            tone(c.encodeTone()));
        add(heading(Field::Power), listText(c, Field::Power), heading(Field::Bandwidth),
            listText(c, Field::Bandwidth));
        add(heading(Field::ScanAdd), listText(c, Field::ScanAdd), heading(Field::BeatShift),
            listText(c, Field::BeatShift));
        add(heading(Field::BusyLockout), listText(c, Field::BusyLockout), {}, {});
    }
}

} // namespace

ReportTables ReportBuilder::build(const RadioData &data, const IniFile &languageFile,
                                  const MessageCatalog &messages, const QStringList &channelCard)
{
    ReportTables report;
    const WindowTexts main(languageFile, "fMainFrm");
    // Filled by position: the two empty texts are the middle field and its value, so the band
    // lands in the last pair, which is cut to 30 rather than 100.
    report.setHeader({ModelCatalogue::productName(),
                      main.caption("lMode", "Model Type: "),
                      data.model().displayName(),
                      {},
                      {},
                      main.caption("Label4", "Frequency: "),
                      data.band()});
    appendSettings(report, data.settings(), languageFile, messages);
    appendChannels(report, data, languageFile, messages);
    const QString cardSection = messages.text(Message::ChannelCard);
    // Each card line goes whole into the first field, and an empty card adds no section.
    for (const QString &line : channelCard)
        report.append({ReportTables::CardSection, cardSection, line, {}, {}, {}});
    return report;
}
