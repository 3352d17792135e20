/*
 * Lists the serial ports each time the dialog opens and stores the chosen one in the configuration
 * on Ok. A row shows a label and carries the port name as its data, so the text in the edit line
 * can be turned back into a name; text that matches no row is taken as a typed port. Cancel leaves
 * the configuration alone.
 */
#include "gui/transfer/PortDialog.h"
#include "ui_PortDialog.h"

#include "core/link/SerialPorts.h"
#include "core/settings/AppConfig.h"
#include "gui/text/Localizer.h"

#include <QShowEvent>
#include <QStandardItemModel>

using Message = MessageCatalog::Message;

PortDialog::PortDialog(AppConfig *config, QWidget *parent) : QDialog(parent), m_config(config)
{
    // The form can be local: the widgets belong to the dialog, and only the pointers are kept.
    Ui::PortDialog form;
    form.setupUi(this);
    m_okButton = form.btnOk;
    m_cancelButton = form.btnCancel;
    m_portBox = form.cbCom;
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // A port the system does not list (a device path) can be typed.
    m_portBox->setEditable(true);
    // Otherwise Enter would add the typed text as a row, one without a port name as its data.
    m_portBox->setInsertPolicy(QComboBox::NoInsert);
    m_portBox->setMinimumContentsLength(32);
    connect(m_okButton, &QPushButton::clicked, this, &PortDialog::okClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

PortDialog::~PortDialog() = default;

void PortDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore from minimised; listing
    // again would wipe a choice not yet confirmed.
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
    m_portBox->clear();
    auto *items = qobject_cast<QStandardItemModel *>(m_portBox->model());
    for (const SerialPorts::Port &port : std::as_const(ports)) {
        QString label = port.label();
        if (!port.isAvailable()) {
            const Message why = port.failure == PortFailure::Permission ? Message::PortNoPermission
                                                                        : Message::PortInUse;
            label += QStringLiteral(" (%1)").arg(m_config->message(why));
        }
        m_portBox->addItem(label, port.name);
        QStandardItem *item = items->item(m_portBox->count() - 1);
        item->setEnabled(port.isAvailable());
        if (!port.isAvailable())
            item->setToolTip(port.systemReason);
    }
    if (current < 0) {
        // Nothing matched the configured port, so the first available one is taken; current stays
        // -1 when there is none.
        for (qsizetype i = 0; i < ports.size() && current < 0; ++i)
            current = ports[i].isAvailable() ? i : -1;
    }
    // Rows were added in the order of ports, so the index fits both. With -1 no row is selected
    // and the edit line shows the configured name.
    m_portBox->setCurrentIndex(int(current));
    if (current < 0)
        m_portBox->setEditText(configured);
}

QString PortDialog::portOf(const QString &text) const
{
    // The whole label must match, including a reason added in brackets.
    const int shown = m_portBox->findText(text);
    if (shown >= 0)
        return m_portBox->itemData(shown).toString();
    return text.trimmed();
}

void PortDialog::okClicked()
{
    const QString port = portOf(m_portBox->currentText());
    // An empty text keeps the port configured before, and the dialog still closes as accepted.
    if (!port.isEmpty())
        m_config->setPortName(port);
    accept();
}
