#include "gui/dialogs/LanguageDialog.h"
#include "ui_LanguageDialog.h"

#include "core/settings/AppConfig.h"
#include "gui/text/Localizer.h"

#include <QShowEvent>

LanguageDialog::LanguageDialog(const AppConfig *config, QWidget *parent)
    : QDialog(parent), m_config(config), m_index(config->languageIndex()),
      m_name(config->languageName())
{
    Ui::LanguageDialog form;
    form.setupUi(this);
    m_okButton = form.btnOk;
    m_cancelButton = form.btnCancel;
    m_languageBox = form.cbLanguage;
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(m_okButton, &QPushButton::clicked, this, &LanguageDialog::okClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

LanguageDialog::~LanguageDialog() = default;

void LanguageDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    const QStringList names = m_config->languageDisplayNames();
    m_fileNames = m_config->languageFileNames();
    m_languageBox->clear();
    m_languageBox->addItems(names);
    Localizer::localize(this, m_config->languageFile(), false);
    const int current = m_config->languageIndex();
    m_languageBox->setCurrentIndex(current >= 0 && current < names.size() ? current : -1);
    m_changed = false;
}

void LanguageDialog::okClicked()
{
    // Nothing is selected, or the lists disagree: nothing changes.
    const int selected = m_languageBox->currentIndex();
    if (selected >= 0 && selected != m_config->languageIndex() && selected < m_fileNames.size()) {
        m_changed = true;
        m_index = selected;
        m_name = m_fileNames[selected];
    }
    accept();
}
