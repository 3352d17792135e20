#include "gui/dialogs/RadioSettingsDialog.h"
#include "ui_RadioSettingsDialog.h"

#include "core/settings/AppConfig.h"
#include "gui/text/Localizer.h"

#include <QShowEvent>

using Setting = RadioSettings::Setting;
using Message = MessageCatalog::Message;

RadioSettingsDialog::RadioSettingsDialog(const RadioSettings &settings, const AppConfig *config,
                                         QWidget *parent)
    : QDialog(parent), m_settings(settings), m_config(config)
{
    Ui::RadioSettingsDialog form;
    form.setupUi(this);
    m_okButton = form.btnOk;
    m_cancelButton = form.btnCancel;
    m_squelchLabel = form.Label1;
    m_sideKeyLabel = form.Label2;
    m_txTimeoutLabel = form.Label3;
    m_voicePromptLabel = form.Label4;
    m_scanLabel = form.Label5;
    m_inceptAlarmLabel = form.Label6;
    m_fmRadioLabel = form.Label7;
    m_voxLevelLabel = form.Label8;
    m_voiceLanguageLabel = form.Label10;
    m_batterySaveCheck = form.cbBattSave;
    m_beepToneCheck = form.cbBeepTone;
    m_sideKeyBox = form.cbMonikey;
    m_squelchBox = form.cbSQvelch;
    m_txTimeoutBox = form.cbTxTimeout;
    m_voiceLanguageBox = form.cbVoice;
    m_lowVoltInhibitCheck = form.cbVolLow;
    m_highVoltInhibitCheck = form.cbVolhigh;
    m_voxCheck = form.chVoxFun;
    m_voxInhibitCheck = form.chVoxInhibit;
    m_inceptAlarmBox = form.cxAlt;
    m_fmRadioBox = form.cxFM;
    m_scanBox = form.cxScan;
    m_voicePromptBox = form.cxWaveof;
    m_voxPanel = form.pVox;
    m_voxLevelBox = form.seVoxLevel;
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(m_voxCheck, &QCheckBox::clicked, this, &RadioSettingsDialog::voxToggled);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

RadioSettingsDialog::~RadioSettingsDialog() = default;

void RadioSettingsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        showSettings();
}

void RadioSettingsDialog::showSettings()
{
    Localizer::localize(this, m_config->languageFile(), true);

    // Show what the radio would accept: values a file may carry outside the
    // ranges appear as the value that Ok would store.
    const RadioSettings shown = m_settings.validated();

    if (m_extraSideKey >= 0) {
        m_sideKeyBox->removeItem(m_sideKeyBox->count() - 1);
        m_extraSideKey = -1;
    }
    if (shown.value(Setting::SideKey) >= m_sideKeyBox->count()) {
        m_extraSideKey = shown.value(Setting::SideKey);
        m_sideKeyBox->addItem(QString::number(m_extraSideKey));
    }

    m_batterySaveCheck->setChecked(shown.value(Setting::BatterySave) == 1);
    m_beepToneCheck->setChecked(shown.value(Setting::BeepTone) == 1);
    m_highVoltInhibitCheck->setChecked(shown.value(Setting::HighVoltInhibitTx) == 1);
    m_lowVoltInhibitCheck->setChecked(shown.value(Setting::LowVoltInhibitTx) == 1);
    m_voxCheck->setChecked(shown.value(Setting::Vox) == 1);
    m_voxInhibitCheck->setChecked(shown.value(Setting::VoxInhibitOnReceive) == 1);
    m_squelchBox->setCurrentIndex(shown.value(Setting::Squelch));
    m_sideKeyBox->setCurrentIndex(m_extraSideKey >= 0 ? m_sideKeyBox->count() - 1
                                                      : shown.value(Setting::SideKey));
    m_txTimeoutBox->setCurrentIndex(shown.value(Setting::TxTimeout));
    m_scanBox->setCurrentIndex(shown.value(Setting::Scan));
    m_voicePromptBox->setCurrentIndex(shown.value(Setting::VoicePrompt));
    m_voiceLanguageBox->setCurrentIndex(shown.value(Setting::VoiceLanguage));
    m_inceptAlarmBox->setCurrentIndex(shown.value(Setting::InceptAlarm));
    m_fmRadioBox->setCurrentIndex(shown.value(Setting::FmRadio));
    m_voxLevelBox->setValue(shown.value(Setting::VoxLevel) + 1);
    voxToggled();
}

RadioSettings RadioSettingsDialog::settings() const
{
    RadioSettings settings = m_settings;
    auto flag = [](const QCheckBox *box) { return box->isChecked() ? 1 : 0; };
    settings.setValue(Setting::BatterySave, flag(m_batterySaveCheck));
    settings.setValue(Setting::BeepTone, flag(m_beepToneCheck));
    settings.setValue(Setting::HighVoltInhibitTx, flag(m_highVoltInhibitCheck));
    settings.setValue(Setting::LowVoltInhibitTx, flag(m_lowVoltInhibitCheck));
    settings.setValue(Setting::Vox, flag(m_voxCheck));
    settings.setValue(Setting::VoxInhibitOnReceive, flag(m_voxInhibitCheck));
    settings.setValue(Setting::Squelch, m_squelchBox->currentIndex());
    const bool extraChosen =
        m_extraSideKey >= 0 && m_sideKeyBox->currentIndex() == m_sideKeyBox->count() - 1;
    settings.setValue(Setting::SideKey,
                      extraChosen ? m_extraSideKey : m_sideKeyBox->currentIndex());
    settings.setValue(Setting::TxTimeout, m_txTimeoutBox->currentIndex());
    settings.setValue(Setting::Scan, m_scanBox->currentIndex());
    settings.setValue(Setting::VoicePrompt, m_voicePromptBox->currentIndex());
    settings.setValue(Setting::VoiceLanguage, m_voiceLanguageBox->currentIndex());
    settings.setValue(Setting::InceptAlarm, m_inceptAlarmBox->currentIndex());
    settings.setValue(Setting::FmRadio, m_fmRadioBox->currentIndex());
    settings.setValue(Setting::VoxLevel, m_voxLevelBox->value() - 1);
    return settings;
}

void RadioSettingsDialog::voxToggled()
{
    m_voxPanel->setEnabled(m_voxCheck->isChecked());
}

QMap<QString, QString> RadioSettingsDialog::settingNames()
{
    Localizer::localize(this, m_config->languageFile(), true);
    auto key = [](Setting s) { return RadioSettings::key(s); };
    return {{key(Setting::BatterySave), m_batterySaveCheck->text()},
            {key(Setting::BeepTone), m_beepToneCheck->text()},
            {key(Setting::HighVoltInhibitTx), m_highVoltInhibitCheck->text()},
            {key(Setting::LowVoltInhibitTx), m_lowVoltInhibitCheck->text()},
            {key(Setting::Squelch), m_squelchLabel->text()},
            {key(Setting::SideKey), m_sideKeyLabel->text()},
            {key(Setting::TxTimeout), m_txTimeoutLabel->text()},
            {key(Setting::Scan), m_scanLabel->text()},
            {key(Setting::VoicePrompt), m_voicePromptLabel->text()},
            {key(Setting::VoiceLanguage), m_voiceLanguageLabel->text()},
            {key(Setting::InceptAlarm), m_inceptAlarmLabel->text()},
            {key(Setting::FmRadio), m_fmRadioLabel->text()},
            {key(Setting::Vox), m_voxCheck->text()},
            {key(Setting::VoxLevel), m_voxLevelLabel->text()},
            {key(Setting::VoxInhibitOnReceive), m_voxInhibitCheck->text()}};
}
