#include "gui/LanguageDialog.h"
#include "ui_LanguageDialog.h"

#include "gui/Localizer.h"
#include "core/MessageCatalog.h"
#include "core/Program.h"
#include "core/SharedState.h"

#include <QShowEvent>

LanguageDialog::LanguageDialog(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::LanguageDialog>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->Language->hide();
    connect(ui->btnOk, &QPushButton::clicked, this, &LanguageDialog::btnOkClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

LanguageDialog::~LanguageDialog() = default;

void LanguageDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ui->cbLanguage->clear();
    ui->Language->clear();
    QStringList names, files;
    ListLanguages(&names, &files);
    ui->cbLanguage->addItems(names);
    ui->Language->addItems(files);
    ApplyLanguage(this, false);
    ui->cbLanguage->setCurrentIndex(All().LanguageIndex < names.size() ? All().LanguageIndex : -1);
    Changed = false;
}

void LanguageDialog::btnOkClick()
{
    // Nothing is selected, or the lists disagree: nothing changes.
    const int selected = ui->cbLanguage->currentIndex();
    if (selected >= 0 && selected != All().LanguageIndex && selected < ui->Language->count()) {
        Changed = true;
        All().LanguageName = ui->Language->item(selected)->text();
        All().LanguageIndex = selected;
    }
    accept();
}
