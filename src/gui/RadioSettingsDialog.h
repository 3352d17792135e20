#pragma once

#include <QDialog>

#include <QMap>

#include <memory>

namespace Ui {
class RadioSettingsDialog;
}
class ReportTables;
class RadioSettings;

// Function Setting: the radio-wide settings, edited in one dialog.
class RadioSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RadioSettingsDialog(QWidget *parent = nullptr);
    ~RadioSettingsDialog() override;

    // Localises the dialog when a language file is active and shows the settings.
    void LoadFromData(const RadioSettings &fun);
    void StoreToData(RadioSettings &fun) const;
    // Appends the function settings section to the report: each setting's
    // caption and the value the dialog shows.
    void FillReport(ReportTables &report);
    // The caption of each setting, by the setting's key ("Squelch", "SideKey" ...).
    QMap<QString, QString> settingNames();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void chVoxFunClick();
    void btnOkClick();

    std::unique_ptr<Ui::RadioSettingsDialog> ui;
    // A side key value the list has no item for (4 or 5), kept unless the user picks another.
    int m_extraSideKey = -1;
};
