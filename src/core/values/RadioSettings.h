#pragma once

#include <QString>

#include <array>

// The radio-wide function settings; the radio stores each as its low byte.
class RadioSettings
{
public:
    enum class Setting
    {
        BatterySave,
        BeepTone,
        Squelch,
        SideKey,
        TxTimeout,
        Vox,
        VoxInhibitOnReceive,
        VoxLevel,
        VoiceLanguage,
        Scan,
        VoicePrompt,
        HighVoltInhibitTx,
        LowVoltInhibitTx,
        InceptAlarm,
        FmRadio,
    };
    static constexpr int SettingCount = 15;

    struct Range
    {
        int low;
        int high;
    };

    // The defaults of a new document.
    RadioSettings();

    int value(Setting setting) const { return m_values[size_t(setting)]; }
    void setValue(Setting setting, int value) { m_values[size_t(setting)] = value; }

    // The key of a setting, such as "Squelch", in JSON and in problem lists.
    static QString key(Setting setting);
    // The values the radio accepts.
    static Range range(Setting setting);
    static Setting settingAt(int index) { return Setting(index); }

    // Every setting forced into what the radio accepts: the two-state settings
    // keep their lowest bit, the others outside their range take a fixed value.
    RadioSettings validated() const;
    bool isValid() const;

    bool operator==(const RadioSettings &other) const = default;

private:
    std::array<int, SettingCount> m_values{};
};
