#pragma once

#include "core/RadioSettings.h"

#include <QDialog>
#include <QMap>

#include <memory>

namespace Ui {
class RadioSettingsDialog;
}
class AppConfig;

// Function Setting: the radio-wide settings, edited in one dialog on a copy
// that the caller takes back on Ok.
class RadioSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    RadioSettingsDialog(const RadioSettings &settings, const AppConfig *config,
                        QWidget *parent = nullptr);
    ~RadioSettingsDialog() override;

    // The settings as the dialog shows them.
    RadioSettings settings() const;
    // The caption of each setting, by the setting's key ("Squelch", "SideKey" ...).
    QMap<QString, QString> settingNames();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Localises the dialog and shows the settings as the radio would accept them.
    void showSettings();
    void voxToggled();

    std::unique_ptr<Ui::RadioSettingsDialog> ui;
    RadioSettings m_settings;
    const AppConfig *m_config = nullptr;
    // A side key value the list has no item for (4 or 5), kept unless the user picks another.
    int m_extraSideKey = -1;
};
