/*
 * Gives the function settings their defaults and brings values from outside back into range. The
 * free functions do this on the shared objects from Program.
 */
#include "core/RadioSettings.h"

#include "core/EmbeddedMessages.h"
#include "core/Program.h"

void RadioSettings::SetDefaults()
{
    BatterySave = 1;
    BeepTone = 1;
    Squelch = 5;
    SideKey = 1;
    TxTimeout = 6;
    Vox = 0;
    VoxInhibitOnReceive = 0;
    VoxLevel = 4;
    VoiceLanguage = 1;
    Scan = 0;
    VoicePrompt = 1;
    HighVoltInhibitTx = 1;
    LowVoltInhibitTx = 1;
    InceptAlarm = 0;
    FmRadio = 1;
}

namespace {

qint32 inRangeOr(qint32 value, qint32 low, qint32 high, qint32 fallback)
{
    return value >= low && value <= high ? value : fallback;
}

} // namespace

void RadioSettings::Validate()
{
    // Only the lowest bit is kept, so 255 from a blank block becomes 1 and 2 becomes 0.
    for (qint32 *flag :
         {&BatterySave, &BeepTone, &Vox, &VoxInhibitOnReceive, &VoiceLanguage, &Scan, &VoicePrompt,
          &HighVoltInhibitTx, &LowVoltInhibitTx, &InceptAlarm, &FmRadio})
        *flag &= 1;
    // A value out of range takes the fallback, not the nearest limit: a Squelch of 12 becomes 5,
    // not 9.
    Squelch = inRangeOr(Squelch, 0, 9, 5);
    SideKey = inRangeOr(SideKey, 0, 5, 0);
    TxTimeout = inRangeOr(TxTimeout, 0, 10, 6);
    VoxLevel = inRangeOr(VoxLevel, 0, 4, 4);
}

void ResetFunctionData()
{
    Fun().SetDefaults();
    EnMsg().Clear();
}

void ValidateFunctionData()
{
    Fun().Validate();
}
