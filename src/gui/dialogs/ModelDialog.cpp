#include "gui/dialogs/ModelDialog.h"
#include "ui_ModelDialog.h"

#include "core/settings/AppConfig.h"
#include "core/values/ModelCatalogue.h"
#include "gui/text/Localizer.h"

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
    : QDialog(parent), m_modelName(modelName), m_band(band), m_config(config)
{
    Ui::ModelDialog form;
    form.setupUi(this);
    m_okButton = form.btnOk;
    m_cancelButton = form.btnCancel;
    m_modelBox = form.cbCopmut;
    m_bandBox = form.cbPd;
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(m_modelBox, &QComboBox::currentIndexChanged, this, &ModelDialog::modelChosen);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

ModelDialog::~ModelDialog() = default;

QString ModelDialog::modelName() const
{
    return m_modelBox->currentText();
}

QString ModelDialog::bandLabel() const
{
    return m_bandBox->currentText();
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
        const QSignalBlocker blocker(m_modelBox);
        m_modelBox->clear();
        m_modelBox->addItems(ModelCatalogue::names());
        selectTextOrFirst(m_modelBox, m_modelName);
    }
    modelChosen();
    selectTextOrFirst(m_bandBox, m_band);
    setResult(QDialog::Rejected);
}

void ModelDialog::modelChosen()
{
    m_bandBox->clear();
    const RadioModel *model = ModelCatalogue::findByName(m_modelBox->currentText());
    if (!model)
        return;
    m_bandBox->addItems(model->bands());
    selectTextOrFirst(m_bandBox, model->defaultBand());
}
