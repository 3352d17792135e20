/*
 * Builds one instance of each dialog in a fixed list without showing it, filled from the current
 * document and the configuration where its constructor asks for them. Each goes into the returned
 * vector with a flag for its combo boxes.
 */
#include "gui/main/ProgramDialogs.h"

#include "core/image/Document.h"
#include "core/settings/AppConfig.h"
#include "core/values/RadioModel.h"
#include "gui/channels/BatchEditDialog.h"
#include "gui/channels/ChannelDialog.h"
#include "gui/channels/ImportDialog.h"
#include "gui/channels/TonePickerDialog.h"
#include "gui/dialogs/AboutDialog.h"
#include "gui/dialogs/BackupsDialog.h"
#include "gui/dialogs/ChannelPlanDialog.h"
#include "gui/dialogs/EmbeddedMessageDialog.h"
#include "gui/dialogs/LanguageDialog.h"
#include "gui/dialogs/ModelDialog.h"
#include "gui/dialogs/RadioSettingsDialog.h"
#include "gui/fleet/CloneStationDialog.h"
#include "gui/fleet/DifferencesDialog.h"
#include "gui/main/DocumentHistory.h"
#include "gui/records/RadiosDialog.h"
#include "gui/records/RecordsDialog.h"
#include "gui/transfer/PortDialog.h"
#include "gui/transfer/TestFrequencyDialog.h"
#include "gui/transfer/TransferDialog.h"

std::vector<ProgramDialog> createProgramDialogs(DocumentHistory *history, AppConfig *config)
{
    const Document *document = history->document();
    std::vector<ProgramDialog> dialogs;
    // Wraps the raw pointer at once, so the vector's entry owns the dialog and destroys it; no
    // parent is passed to the dialogs below that could own them as well.
    auto add = [&](QWidget *window, bool combos) {
        dialogs.push_back({std::unique_ptr<QWidget>(window), combos});
    };
    const RadioData &data = document->data();
    add(new ChannelDialog(history, config), true);
    add(new BatchEditDialog(history, config), true);
    add(new TonePickerDialog(config), false);
    add(new RadioSettingsDialog(data.settings(), config), true);
    add(new EmbeddedMessageDialog(data.messages(), config), true);
    add(new PortDialog(config), true);
    add(new ReadRadioDialog(config), false);
    add(new WriteRadioDialog(data, config), false);
    add(new TestFrequencyDialog(document->testFrequencies(), data.model(), data.bandEdges(),
                                config),
        true);
    add(new ModelDialog(data.model().displayName(), data.band(), config), false);
    add(new LanguageDialog(config), false);
    add(new AboutDialog(config), false);
    // An empty name and an empty import are enough to construct the window without a file.
    add(new ImportDialog(QString(), ChannelCsv::Import(), ChannelCsv::Vocabulary::english(),
                         config),
        false);
    add(new BackupsDialog(config->backupFolder(), config), false);
    add(new ChannelPlanDialog(config), false);
    add(new CloneStationDialog(data, QString(), config), false);
    add(new DifferencesDialog({}, DifferencesDialog::Other::File, QString(), config), false);
    // This constructor already reads the inventory and starts its refresh timer, so the record
    // store is opened here even though the window is not shown.
    add(new RadiosDialog(config), false);
    add(new RecordsDialog(config), false);
    return dialogs;
}
