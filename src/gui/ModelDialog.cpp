#include "gui/ModelDialog.h"
#include "ui_ModelDialog.h"

#include "core/ModelCatalogue.h"
#include "core/Program.h"
#include "core/SharedState.h"
#include "gui/Localizer.h"

#include <QShowEvent>

ModelDialog::ModelDialog(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::ModelDialog>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(ui->cbCopmut, &QComboBox::currentIndexChanged, this, &ModelDialog::cbCopmutChange);
    connect(ui->btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

ModelDialog::~ModelDialog() = default;

QString ModelDialog::modelName() const
{
    return ui->cbCopmut->currentText();
}

QString ModelDialog::bandLabel() const
{
    return ui->cbPd->currentText();
}

void ModelDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

namespace {

// Selects the item with exactly this text, or item 0 when there is none.
void selectTextOrFirst(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

} // namespace

void ModelDialog::FormShow()
{
    ApplyLanguage(this, false);
    QStringList names;
    MacList().GetNames(&names);
    {
        const QSignalBlocker blocker(ui->cbCopmut);
        ui->cbCopmut->clear();
        ui->cbCopmut->addItems(names);
        selectTextOrFirst(ui->cbCopmut, All().ModelName);
    }
    cbCopmutChange();
    selectTextOrFirst(ui->cbPd, All().BandLabel);
    setResult(QDialog::Rejected);
}

void ModelDialog::cbCopmutChange()
{
    ui->cbPd->clear();
    const RadioModel *model = MacList().FindByName(ui->cbCopmut->currentText());
    if (!model)
        return;
    ui->cbPd->addItems(model->Bands);
    selectTextOrFirst(ui->cbPd, model->DefaultBand);
}
