/*
 * Lets the user pick a radio model and one of that model's bands. Each time the application shows
 * the dialog, both lists are rebuilt and the constructor's model and band are selected again.
 * After that, modelChosen rebuilds the bands whenever the model changes. The caller reads
 * modelName and bandLabel, which return what the two boxes currently show.
 */
#include "gui/ModelDialog.h"
#include "ui_ModelDialog.h"

#include "core/AppConfig.h"
#include "core/ModelCatalogue.h"
#include "gui/Localizer.h"

#include <QShowEvent>

namespace {

// Selects the item with exactly this text, or item 0 when there is none.
void selectTextOrFirst(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

} // namespace

ModelDialog::ModelDialog(const QString &modelName, const QString &band, const AppConfig *config,
                         QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::ModelDialog>()), m_modelName(modelName),
      m_band(band), m_config(config)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(ui->cbCopmut, &QComboBox::currentIndexChanged, this, &ModelDialog::modelChosen);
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
        fillLists();
}

void ModelDialog::fillLists()
{
    Localizer::localize(this, m_config->languageFile(), false);
    {
        // Keeps clear and addItems from firking off modelChosen on a half-built list; it is called
        // once by hand below.
        const QSignalBlocker blocker(ui->cbCopmut);
        ui->cbCopmut->clear();
        ui->cbCopmut->addItems(ModelCatalogue::names());
        selectTextOrFirst(ui->cbCopmut, m_modelName);
    }
    modelChosen();
    // Must follow modelChosen, which empties the band list and selects the model's default. If
    // m_band is not among the new bands, item 0 is selected instead of that default.
    selectTextOrFirst(ui->cbPd, m_band);
    setResult(QDialog::Rejected);
}

void ModelDialog::modelChosen()
{
    ui->cbPd->clear();
    const RadioModel *model = ModelCatalogue::findByName(ui->cbCopmut->currentText());
    if (!model)
        return;
    ui->cbPd->addItems(model->bands());
    selectTextOrFirst(ui->cbPd, model->defaultBand());
}
