/*
 * Creates the program's dialogs in a fixed order and returns them as owning pointers, each with
 * its combos flag; the channel and batch dialogs share the caller's table.
 */
#include "gui/ProgramDialogs.h"

#include "gui/AboutDialog.h"
#include "gui/LanguageDialog.h"
#include "gui/BatchEditDialog.h"
#include "gui/ChannelDialog.h"
#include "gui/TonePickerDialog.h"
#include "gui/PortDialog.h"
#include "gui/TestFrequencyDialog.h"
#include "gui/TransferDialog.h"
#include "gui/ModelDialog.h"
#include "gui/RadioSettingsDialog.h"
#include "gui/EmbeddedMessageDialog.h"

std::vector<ProgramDialog> CreateProgramDialogs(ChannelTable *table)
{
    std::vector<ProgramDialog> dialogs;
    // Takes ownership of the raw pointer. The dialogs below get no Qt parent, so the returned
    // vector alone decides when they are destroyed.
    auto add = [&](QWidget *window, bool combos) {
        dialogs.push_back({std::unique_ptr<QWidget>(window), combos});
    };
    add(new ChannelDialog(table), true);
    add(new BatchEditDialog(table), true);
    add(new TonePickerDialog, false);
    add(new RadioSettingsDialog, true);
    add(new EmbeddedMessageDialog, true);
    add(new PortDialog, true);
    add(new ReadRadioDialog, false);
    add(new WriteRadioDialog, false);
    add(new TestFrequencyDialog, true);
    add(new ModelDialog, false);
    add(new LanguageDialog, false);
    add(new AboutDialog, false);
    return dialogs;
}
