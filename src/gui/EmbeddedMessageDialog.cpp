#include "gui/EmbeddedMessageDialog.h"
#include "ui_EmbeddedMessageDialog.h"

#include "core/EmbeddedMessages.h"
#include "core/Program.h"
#include "core/SharedState.h"
#include "gui/CharFilterValidator.h"
#include "gui/Localizer.h"

#include <QShowEvent>

EmbeddedMessageDialog::EmbeddedMessageDialog(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::EmbeddedMessageDialog>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    CharFilterValidator::forMessage(ui->edEMA)->attach(ui->edEMA);
    CharFilterValidator::forMessage(ui->edEMB)->attach(ui->edEMB);
    connect(ui->btnOk, &QPushButton::clicked, this, &EmbeddedMessageDialog::btnOkClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

EmbeddedMessageDialog::~EmbeddedMessageDialog() = default;

void EmbeddedMessageDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ApplyLanguage(this, true);
    ui->edEMA->setText(EnMsg().MessageA);
    ui->edEMB->setText(EnMsg().MessageB);
}

void EmbeddedMessageDialog::btnOkClick()
{
    // Only the messages change; they alone do not make the document modified.
    EnMsg().MessageA = ui->edEMA->text();
    EnMsg().MessageB = ui->edEMB->text();
    accept();
}
