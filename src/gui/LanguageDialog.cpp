/*
 * Offers the configured languages in a combo box and records the choice without applying it.
 * showEvent() loads the display names and the matching file names, okClicked() turns the selected
 * position into an index and a name, and the caller applies them once the dialog has closed.
 */
#include "gui/LanguageDialog.h"
#include "ui_LanguageDialog.h"

#include "core/AppConfig.h"
#include "gui/Localizer.h"

#include <QShowEvent>

LanguageDialog::LanguageDialog(const AppConfig *config, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::LanguageDialog>()), m_config(config),
      m_index(config->languageIndex()), m_name(config->languageName())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(ui->btnOk, &QPushButton::clicked, this, &LanguageDialog::okClicked);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

LanguageDialog::~LanguageDialog() = default;

void LanguageDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window arrives here too, and must not reset the selection.
    if (event->spontaneous())
        return;
    const QStringList names = m_config->languageDisplayNames();
    m_fileNames = m_config->languageFileNames();
    ui->cbLanguage->clear();
    ui->cbLanguage->addItems(names);
    Localizer::localize(this, m_config->languageFile(), false);
    const int current = m_config->languageIndex();
    ui->cbLanguage->setCurrentIndex(current >= 0 && current < names.size() ? current : -1);
    m_changed = false;
}

void LanguageDialog::okClicked()
{
    // Nothing is selected, or the lists disagree: nothing changes.
    const int selected = ui->cbLanguage->currentIndex();
    // With three files and language 0 in use, picking position 2 records index 2 and the third
    // file name; picking 0 closes the dialog with no change recorded.
    if (selected >= 0 && selected != m_config->languageIndex() && selected < m_fileNames.size()) {
        m_changed = true;
        m_index = selected;
        m_name = m_fileNames[selected];
    }
    accept();
}
