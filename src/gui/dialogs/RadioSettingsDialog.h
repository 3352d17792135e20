#pragma once

#include "core/values/RadioSettings.h"

#include <QDialog>
#include <QMap>

class AppConfig;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;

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

    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QLabel *m_squelchLabel = nullptr;
    QLabel *m_sideKeyLabel = nullptr;
    QLabel *m_txTimeoutLabel = nullptr;
    QLabel *m_voicePromptLabel = nullptr;
    QLabel *m_scanLabel = nullptr;
    QLabel *m_inceptAlarmLabel = nullptr;
    QLabel *m_fmRadioLabel = nullptr;
    QLabel *m_voxLevelLabel = nullptr;
    QLabel *m_voiceLanguageLabel = nullptr;
    QCheckBox *m_batterySaveCheck = nullptr;
    QCheckBox *m_beepToneCheck = nullptr;
    QComboBox *m_sideKeyBox = nullptr;
    QComboBox *m_squelchBox = nullptr;
    QComboBox *m_txTimeoutBox = nullptr;
    QComboBox *m_voiceLanguageBox = nullptr;
    QCheckBox *m_lowVoltInhibitCheck = nullptr;
    QCheckBox *m_highVoltInhibitCheck = nullptr;
    QCheckBox *m_voxCheck = nullptr;
    QCheckBox *m_voxInhibitCheck = nullptr;
    QComboBox *m_inceptAlarmBox = nullptr;
    QComboBox *m_fmRadioBox = nullptr;
    QComboBox *m_scanBox = nullptr;
    QComboBox *m_voicePromptBox = nullptr;
    QWidget *m_voxPanel = nullptr;
    QSpinBox *m_voxLevelBox = nullptr;
    RadioSettings m_settings;
    const AppConfig *m_config = nullptr;
    // A side key value the list has no item for (4 or 5), kept unless the user picks another.
    int m_extraSideKey = -1;
};
