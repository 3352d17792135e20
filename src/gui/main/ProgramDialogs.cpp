#include "gui/ProgramDialogs.h"

#include "core/AppConfig.h"
#include "core/Document.h"
#include "core/RadioModel.h"
#include "gui/AboutDialog.h"
#include "gui/BackupsDialog.h"
#include "gui/BatchEditDialog.h"
#include "gui/ChannelDialog.h"
#include "gui/CloneStationDialog.h"
#include "gui/DifferencesDialog.h"
#include "gui/DocumentHistory.h"
#include "gui/EmbeddedMessageDialog.h"
#include "gui/ImportDialog.h"
#include "gui/LanguageDialog.h"
#include "gui/ModelDialog.h"
#include "gui/PortDialog.h"
#include "gui/RadioSettingsDialog.h"
#include "gui/TestFrequencyDialog.h"
#include "gui/TonePickerDialog.h"
#include "gui/TransferDialog.h"

std::vector<ProgramDialog> createProgramDialogs(DocumentHistory *history, AppConfig *config)
{
    const Document *document = history->document();
    std::vector<ProgramDialog> dialogs;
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
    add(new ImportDialog(QString(), ChannelCsv::Import(), ChannelCsv::Vocabulary::english(),
                         config),
        false);
    add(new BackupsDialog(config->backupFolder(), config), false);
    add(new CloneStationDialog(data, QString(), {}, config), false);
    add(new DifferencesDialog({}, DifferencesDialog::Other::File, QString(), config), false);
    return dialogs;
}
