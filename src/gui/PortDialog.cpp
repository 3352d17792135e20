/*
 * Lets the user choose a serial port from a list or type one. Showing the dialog rebuilds the list
 * from the configuration, with ports that cannot be opened greyed out and labelled with the
 * reason. Ok turns the visible text back into a port name and stores it in the configuration,
 * while Cancel leaves the configuration alone.
 */
#include "gui/PortDialog.h"
#include "ui_PortDialog.h"

#include "core/AppConfig.h"
#include "core/SerialPorts.h"
#include "gui/Localizer.h"

#include <QShowEvent>
#include <QStandardItemModel>

using Message = MessageCatalog::Message;

PortDialog::PortDialog(AppConfig *config, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::PortDialog>()), m_config(config)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // A port the system does not list (a device path) can be typed.
    ui->cbCom->setEditable(true);
    // Without this, pressing Enter in the edit field would add the typed text to the list as an
    // item without port data.
    ui->cbCom->setInsertPolicy(QComboBox::NoInsert);
    ui->cbCom->setMinimumContentsLength(32);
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
    QList<SerialPorts::Port> ports = m_config->ports();
    const QString configured = m_config->portName();
    // A configured device path is its listed port, shown once; another one is kept as it is.
    qsizetype current = SerialPorts::indexOf(ports, configured);
    if (current < 0 && SerialPorts::isConfiguredDevicePath(configured)) {
        ports.append({configured, QString(), PortFailure::None, QString()});
        current = ports.size() - 1;
    }
    ui->cbCom->clear();
    // A combo box's default model is a QStandardItemModel, which allows single entries to be
    // disabled.
    auto *items = qobject_cast<QStandardItemModel *>(ui->cbCom->model());
    for (const SerialPorts::Port &port : std::as_const(ports)) {
        QString label = port.label();
        if (!port.isAvailable()) {
            const Message why = port.failure == PortFailure::Permission ? Message::PortNoPermission
                                                                        : Message::PortInUse;
            label += QStringLiteral(" (%1)").arg(m_config->message(why));
        }
        ui->cbCom->addItem(label, port.name);
        QStandardItem *item = items->item(ui->cbCom->count() - 1);
        item->setEnabled(port.isAvailable());
        if (!port.isAvailable())
            item->setToolTip(port.systemReason);
    }
    // Only an unmatched configuration moves to the first available port; a configured port that is
    // listed stays selected even when disabled.
    if (current < 0) {
        for (qsizetype i = 0; i < ports.size() && current < 0; ++i)
            current = ports[i].isAvailable() ? i : -1;
    }
    // Index -1 clears the edit field, so the configured text has to be put back afterwards.
    ui->cbCom->setCurrentIndex(int(current));
    if (current < 0)
        ui->cbCom->setEditText(configured);
}

// A label can carry a suffix such as the failure reason, so a listed text is mapped to the bare
// name in its item data. Other text counts as typed and is trimmed.
QString PortDialog::portOf(const QString &text) const
{
    const int shown = ui->cbCom->findText(text);
    if (shown >= 0)
        return ui->cbCom->itemData(shown).toString();
    return text.trimmed();
}

// An empty text keeps the stored port, yet the dialog still closes as accepted.
void PortDialog::okClicked()
{
    const QString port = portOf(ui->cbCom->currentText());
    if (!port.isEmpty())
        m_config->setPortName(port);
    accept();
}
