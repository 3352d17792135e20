#include "core/values/RadioSettings.h"

namespace {

struct Definition
{
    const char *key;
    int defaultValue;
    int low;
    int high;
    int fallback; // what validation puts in place of a value out of range; -1 keeps bit 0
};

// In the order of RadioSettings::Setting.
const Definition Definitions[] = {
    {"BatterySave", 1, 0, 1, -1},
    {"BeepTone", 1, 0, 1, -1},
    {"Squelch", 5, 0, 9, 5},
    {"SideKey", 1, 0, 5, 0},
    {"TxTimeout", 6, 0, 10, 6},
    {"Vox", 0, 0, 1, -1},
    {"VoxInhibitOnReceive", 0, 0, 1, -1},
    {"VoxLevel", 4, 0, 4, 4},
    {"VoiceLanguage", 1, 0, 1, -1},
    {"Scan", 0, 0, 1, -1},
    {"VoicePrompt", 1, 0, 1, -1},
    {"HighVoltInhibitTx", 1, 0, 1, -1},
    {"LowVoltInhibitTx", 1, 0, 1, -1},
    {"InceptAlarm", 0, 0, 1, -1},
    {"FmRadio", 1, 0, 1, -1},
};
static_assert(std::size(Definitions) == RadioSettings::SettingCount);

} // namespace

RadioSettings::RadioSettings()
{
    for (size_t i = 0; i < m_values.size(); ++i)
        m_values[i] = Definitions[i].defaultValue;
}

QString RadioSettings::key(Setting setting)
{
    return QString::fromLatin1(Definitions[size_t(setting)].key);
}

RadioSettings::Range RadioSettings::range(Setting setting)
{
    const Definition &d = Definitions[size_t(setting)];
    return {d.low, d.high};
}

RadioSettings RadioSettings::validated() const
{
    RadioSettings valid = *this;
    for (size_t i = 0; i < m_values.size(); ++i) {
        const Definition &d = Definitions[i];
        int &v = valid.m_values[i];
        if (d.fallback < 0)
            v &= 1;
        else if (v < d.low || v > d.high)
            v = d.fallback;
    }
    return valid;
}

bool RadioSettings::isValid() const
{
    for (size_t i = 0; i < m_values.size(); ++i) {
        if (m_values[i] < Definitions[i].low || m_values[i] > Definitions[i].high)
            return false;
    }
    return true;
}
