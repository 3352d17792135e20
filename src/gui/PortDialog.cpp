#include "gui/PortDialog.h"
#include "ui_PortDialog.h"

#include "core/AppConfig.h"
#include "core/SerialPorts.h"
#include "gui/Localizer.h"

#include <QShowEvent>

PortDialog::PortDialog(AppConfig *config, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::PortDialog>()), m_config(config)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(ui->btnOk, &QPushButton::clicked, this, &PortDialog::okClicked);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

PortDialog::~PortDialog() = default;

void PortDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        listPorts();
}

void PortDialog::listPorts()
{
    Localizer::localize(this, m_config->languageFile(), true);
    QStringList ports = m_config->availablePorts();
    const QString configured = m_config->portName();
    if (SerialPorts::isConfiguredDevicePath(configured) && !ports.contains(configured))
        ports.append(configured);
    ui->cbCom->clear();
    ui->cbCom->addItems(ports);
    const int match = ports.indexOf(configured);
    ui->cbCom->setCurrentIndex(match >= 0 ? match : (ports.isEmpty() ? -1 : 0));
}

void PortDialog::okClicked()
{
    m_config->setPortName(ui->cbCom->currentText());
    accept();
}
