/*
 * Edits a copy of the radio-wide settings through check boxes, lists and a spin box. Showing the
 * dialog localises it and fills the widgets from a validated copy of m_settings; settings() later
 * builds a new object from the widgets. The two directions mirror each other, so a setting added
 * to one needs the same mapping in the other. m_settings itself is not changed by the user's
 * edits, and showing the dialog again therefore starts from the constructor's values.
 */
#include "gui/RadioSettingsDialog.h"
#include "ui_RadioSettingsDialog.h"

#include "core/AppConfig.h"
#include "gui/Localizer.h"

#include <QShowEvent>

using Setting = RadioSettings::Setting;
using Message = MessageCatalog::Message;

RadioSettingsDialog::RadioSettingsDialog(const RadioSettings &settings, const AppConfig *config,
                                         QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::RadioSettingsDialog>()), m_settings(settings),
      m_config(config)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // clicked fires for user action only, not for setChecked, which is why showSettings calls
    // voxToggled itself.
    connect(ui->chVoxFun, &QCheckBox::clicked, this, &RadioSettingsDialog::voxToggled);
    connect(ui->btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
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
    const RadioSettings s = m_settings.validated();

    // Drops the item added by an earlier show, so that repeated shows do not pile up extras. This
    // has to happen before the count is compared below, or the old extra would pass for a regular
    // item.
    if (m_extraSideKey >= 0) {
        ui->cbMonikey->removeItem(ui->cbMonikey->count() - 1);
        m_extraSideKey = -1;
    }
    // With four regular items (values 0 to 3), a value of 5 adds an item "5" at index 4. The real
    // value is remembered because the index no longer equals it.
    if (s.value(Setting::SideKey) >= ui->cbMonikey->count()) {
        m_extraSideKey = s.value(Setting::SideKey);
        ui->cbMonikey->addItem(QString::number(m_extraSideKey));
    }

    ui->cbBattSave->setChecked(s.value(Setting::BatterySave) == 1);
    ui->cbBeepTone->setChecked(s.value(Setting::BeepTone) == 1);
    ui->cbVolhigh->setChecked(s.value(Setting::HighVoltInhibitTx) == 1);
    ui->cbVolLow->setChecked(s.value(Setting::LowVoltInhibitTx) == 1);
    ui->chVoxFun->setChecked(s.value(Setting::Vox) == 1);
    ui->chVoxInhibit->setChecked(s.value(Setting::VoxInhibitOnReceive) == 1);
    // For the lists, the item index is the stored value. Reordering items in the form would change
    // the meaning of saved settings.
    ui->cbSQvelch->setCurrentIndex(s.value(Setting::Squelch));
    ui->cbMonikey->setCurrentIndex(m_extraSideKey >= 0 ? ui->cbMonikey->count() - 1
                                                       : s.value(Setting::SideKey));
    ui->cbTxTimeout->setCurrentIndex(s.value(Setting::TxTimeout));
    ui->cxScan->setCurrentIndex(s.value(Setting::Scan));
    ui->cxWaveof->setCurrentIndex(s.value(Setting::VoicePrompt));
    ui->cbVoice->setCurrentIndex(s.value(Setting::VoiceLanguage));
    ui->cxAlt->setCurrentIndex(s.value(Setting::InceptAlarm));
    ui->cxFM->setCurrentIndex(s.value(Setting::FmRadio));
    // The spin box counts from one while the setting counts from zero: a stored 0 shows as 1, and
    // settings() subtracts the one again.
    ui->seVoxLevel->setValue(s.value(Setting::VoxLevel) + 1);
    voxToggled();
}

// Starts from m_settings so that anything without a widget here is carried over. The widgets are
// filled only when the dialog is shown, so before that the result reflects the form's initial
// state.
RadioSettings RadioSettingsDialog::settings() const
{
    RadioSettings s = m_settings;
    auto flag = [](const QCheckBox *box) { return box->isChecked() ? 1 : 0; };
    s.setValue(Setting::BatterySave, flag(ui->cbBattSave));
    s.setValue(Setting::BeepTone, flag(ui->cbBeepTone));
    s.setValue(Setting::HighVoltInhibitTx, flag(ui->cbVolhigh));
    s.setValue(Setting::LowVoltInhibitTx, flag(ui->cbVolLow));
    s.setValue(Setting::Vox, flag(ui->chVoxFun));
    s.setValue(Setting::VoxInhibitOnReceive, flag(ui->chVoxInhibit));
    s.setValue(Setting::Squelch, ui->cbSQvelch->currentIndex());
    // The extra item, if present, is the last one. In the example of value 5 at index 4, storing
    // the index would turn the side key into 4.
    const bool extraChosen =
        m_extraSideKey >= 0 && ui->cbMonikey->currentIndex() == ui->cbMonikey->count() - 1;
    s.setValue(Setting::SideKey, extraChosen ? m_extraSideKey : ui->cbMonikey->currentIndex());
    s.setValue(Setting::TxTimeout, ui->cbTxTimeout->currentIndex());
    s.setValue(Setting::Scan, ui->cxScan->currentIndex());
    s.setValue(Setting::VoicePrompt, ui->cxWaveof->currentIndex());
    s.setValue(Setting::VoiceLanguage, ui->cbVoice->currentIndex());
    s.setValue(Setting::InceptAlarm, ui->cxAlt->currentIndex());
    s.setValue(Setting::FmRadio, ui->cxFM->currentIndex());
    s.setValue(Setting::VoxLevel, ui->seVoxLevel->value() - 1);
    return s;
}

// Enabling affects the panel only: settings() reads the VOX level and inhibit flag whether or not
// VOX is on.
void RadioSettingsDialog::voxToggled()
{
    ui->pVox->setEnabled(ui->chVoxFun->isChecked());
}

// Localises first because the captions are taken from the widgets; this makes the call usable
// before the dialog was ever shown. List settings take their caption from a separate label, check
// boxes from their own text.
QMap<QString, QString> RadioSettingsDialog::settingNames()
{
    Localizer::localize(this, m_config->languageFile(), true);
    auto key = [](Setting s) { return RadioSettings::key(s); };
    return {{key(Setting::BatterySave), ui->cbBattSave->text()},
            {key(Setting::BeepTone), ui->cbBeepTone->text()},
            {key(Setting::HighVoltInhibitTx), ui->cbVolhigh->text()},
            {key(Setting::LowVoltInhibitTx), ui->cbVolLow->text()},
            {key(Setting::Squelch), ui->Label1->text()},
            {key(Setting::SideKey), ui->Label2->text()},
            {key(Setting::TxTimeout), ui->Label3->text()},
            {key(Setting::Scan), ui->Label5->text()},
            {key(Setting::VoicePrompt), ui->Label4->text()},
            {key(Setting::VoiceLanguage), ui->Label10->text()},
            {key(Setting::InceptAlarm), ui->Label6->text()},
            {key(Setting::FmRadio), ui->Label7->text()},
            {key(Setting::Vox), ui->chVoxFun->text()},
            {key(Setting::VoxLevel), ui->Label8->text()},
            {key(Setting::VoxInhibitOnReceive), ui->chVoxInhibit->text()}};
}
