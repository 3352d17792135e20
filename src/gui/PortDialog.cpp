#include "gui/PortDialog.h"
#include "ui_PortDialog.h"

#include "core/SerialPorts.h"
#include "core/Program.h"
#include "core/SharedState.h"
#include "gui/Localizer.h"

#include <QShowEvent>

PortDialog::PortDialog(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::PortDialog>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(ui->btnOk, &QPushButton::clicked, this, &PortDialog::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

PortDialog::~PortDialog() = default;

void PortDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void PortDialog::FormShow()
{
    ApplyLanguage(this, true);
    QStringList ports;
    ListSerialPorts(&ports);
    if (IsConfiguredDevicePath(All().PortName) && !ports.contains(All().PortName))
        ports.append(All().PortName);
    ui->cbCom->clear();
    ui->cbCom->addItems(ports);
    const int match = ports.indexOf(All().PortName);
    ui->cbCom->setCurrentIndex(match >= 0 ? match : (ports.isEmpty() ? -1 : 0));
}

void PortDialog::btnOKClick()
{
    All().PortName = ui->cbCom->currentText();
    accept();
}
