#include "gui/fleet/CloneStationDialog.h"

#include "gui/fleet/CloneStationParts.h"

#include "core/settings/AppConfig.h"
#include "core/settings/Preferences.h"
#include "gui/fleet/PortTile.h"
#include "gui/text/LocalizedTexts.h"
#include "gui/text/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>

// The ports of Clone Station: a tile for every cable the system lists or the
// dealer added, kept in step as cables come and go.

using Message = MessageCatalog::Message;
using namespace CloneStationParts;

QString CloneStationDialog::portProblem(const SerialPorts::Port &port) const
{
    if (port.isAvailable())
        return QString();
    SessionNotice notice;
    notice.port = port.name;
    notice.portFailure = port.failure;
    notice.systemReason = port.systemReason;
    notice.brltty = SerialPorts::brlttyMayHaveTaken(port.name, port.failure);
    return portCause(notice, PortWords::of(m_config->messages()));
}

QString CloneStationDialog::cableKey(const QString &port)
{
    // The id's own name: no slashes in a preference key.
    return SerialPorts::cableId(port).section(u'/', -1);
}

QStringList CloneStationDialog::rememberedCables() const
{
    return m_config->preferences()
        .value(qPrintable(preferenceKey("Ports")))
        .split(u'|', Qt::SkipEmptyParts);
}

void CloneStationDialog::refreshPorts()
{
    QList<SerialPorts::Port> ports = m_config->ports();
    QStringList names;
    for (const SerialPorts::Port &port : std::as_const(ports))
        names.append(port.name);
    // Ports named by their path: added here, or the simulated radio SysInfo.Ini names.
    QStringList paths = m_addedPorts;
    if (SerialPorts::isConfiguredDevicePath(m_config->portName()) &&
        !paths.contains(m_config->portName()))
        paths.append(m_config->portName());
    for (const QString &path : std::as_const(paths)) {
        if (names.contains(path) || !QFileInfo::exists(path))
            continue;
        SerialPorts::Port port;
        port.name = path;
        ports.append(port);
        names.append(path);
    }
    const bool running = isRunning();
    QStringList runningPorts;
    if (m_station) {
        for (const CloneStation::Port &port : m_station->settings().ports)
            runningPorts.append(port.name);
    }
    bool changed = false;
    // Cables pulled go, but never while the station runs: tiles keep their
    // places under the dealer's hand (a port it works on says it is gone).
    for (const QString &name : QStringList(m_order)) {
        if (names.contains(name) || running)
            continue;
        delete m_tiles.take(name);
        m_order.removeAll(name);
        changed = true;
    }
    Preferences &preferences = m_config->preferences();
    for (const SerialPorts::Port &port : std::as_const(ports)) {
        PortTile *tile = m_tiles.value(port.name);
        const bool held = running && runningPorts.contains(port.name);
        if (tile) {
            // A port this station holds is busy to the system: its state is the station's.
            if (!held) {
                tile->setPort(port, portProblem(port));
                if (!tile->isTicked() || !running)
                    tile->show(tile->resultText(), tile->reasonText(), portProblem(port),
                               tile->colour());
            }
            continue;
        }
        tile = new PortTile(port, m_tileArea);
        tile->setZoom(m_zoom);
        tile->setBenchPlaceholder(message(BenchPlaceholder));
        // A cable is ticked and named again by its own id, never a pseudo-terminal
        // or a USB port without one that happens to take a name used before.
        const QString cable = cableKey(port.name);
        if (!cable.isEmpty()) {
            tile->setBenchName(preferences.value(qPrintable(preferenceKey("Bench", cable))));
            tile->setTicked(rememberedCables().contains(cable));
        }
        tile->show(QString(), QString(), portProblem(port), PortTile::Colour::Neutral);
        connect(tile, &PortTile::tickedChanged, this, [this] {
            updateButtons();
            rememberSettings();
        });
        connect(tile, &PortTile::benchNameEdited, this, &CloneStationDialog::rememberSettings);
        // A port added by its path can be taken off again from its tile.
        if (m_addedPorts.contains(port.name)) {
            tile->setContextMenuPolicy(Qt::ActionsContextMenu);
            auto *remove = new QAction(
                m_removePortButton->text().remove(u'&').remove(QStringLiteral("...")), tile);
            remove->setObjectName(QStringLiteral("actionRemovePort"));
            connect(remove, &QAction::triggered, this,
                    [this, name = port.name] { removePort(name); });
            tile->addAction(remove);
        }
        m_tiles.insert(port.name, tile);
        m_order.append(port.name);
        changed = true;
    }
    if (changed) {
        arrangeTiles();
        updateButtons();
    }
}

void CloneStationDialog::arrangeTiles()
{
    for (PortTile *tile : std::as_const(m_tiles))
        m_tileGrid->removeWidget(tile);
    const int columns = m_order.size() <= 4 ? std::max<int>(1, int(m_order.size())) : 4;
    for (qsizetype i = 0; i < m_order.size(); ++i)
        m_tileGrid->addWidget(m_tiles.value(m_order[i]), int(i) / columns, int(i) % columns);
    for (int column = 0; column < 4; ++column)
        m_tileGrid->setColumnStretch(column, column < columns ? 1 : 0);
    m_noPorts->setVisible(m_order.isEmpty());
    // The tiles take the rows they need, four at most before they scroll; the log takes the rest.
    const int rows = std::min(4, int(m_order.size() + columns - 1) / columns);
    const int tileHeight = m_order.isEmpty() ? 0 : m_tiles.value(m_order.first())->minimumHeight();
    m_tileScroll->setFixedHeight(std::max(rows, 1) * (tileHeight + m_tileGrid->spacing()) + 2);
    orderTabs();
}

void CloneStationDialog::orderTabs()
{
    // Tab follows the window: the options, each tile's tick and bench in the
    // tiles' order, the buttons beside them, then the counters and the log.
    QList<QWidget *> chain{m_dealerEdit};
    for (const QString &port : std::as_const(m_order))
        chain += m_tiles.value(port)->focusChain();
    chain += {m_addPortButton, m_removePortButton, m_startButton, m_stopButton, m_stopNowButton,
              m_saveLogButton, m_jobReportButton,  m_closeButton, m_counters,   m_logTable};
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}

bool CloneStationDialog::addPort(const QString &path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return false;
    if (!QFileInfo::exists(trimmed)) {
        MessageBox::show(m_config->message(Message::Confirmation),
                         message(NoDevice).arg(QDir::toNativeSeparators(trimmed)), BoxKind::Info);
        return false;
    }
    if (const QString why = SerialPorts::refusal(trimmed); !why.isEmpty()) {
        MessageBox::show(m_config->message(Message::Confirmation),
                         message(NoRadioPort).arg(trimmed, why), BoxKind::Info);
        return false;
    }
    if (!m_addedPorts.contains(trimmed))
        m_addedPorts.append(trimmed);
    m_config->preferences().setValue(qPrintable(preferenceKey("AddedPorts")),
                                     m_addedPorts.join(u'|'));
    refreshPorts();
    if (PortTile *tile = m_tiles.value(trimmed))
        tile->setTicked(true);
    return true;
}

void CloneStationDialog::removePort(const QString &path)
{
    if (isRunning() || !m_addedPorts.removeAll(path))
        return;
    m_config->preferences().setValue(qPrintable(preferenceKey("AddedPorts")),
                                     m_addedPorts.join(u'|'));
    if (PortTile *tile = m_tiles.take(path)) {
        delete tile;
        m_order.removeAll(path);
        arrangeTiles();
    }
    updateButtons();
}

void CloneStationDialog::showRemoveMenu()
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnRemovePort"));
    for (const QString &path : std::as_const(m_addedPorts))
        menu.addAction(QDir::toNativeSeparators(path), this, [this, path] { removePort(path); });
    menu.exec(m_removePortButton->mapToGlobal(QPoint(0, m_removePortButton->height())));
}

void CloneStationDialog::askForPort()
{
    QInputDialog input(this);
    input.setObjectName(QStringLiteral("idAddPort"));
    input.setWindowTitle(message(PortAdded));
    input.setLabelText(message(AddPortPrompt));
    input.setTextValue(QStringLiteral("/dev/serial/by-id/"));
    if (input.exec() == QDialog::Accepted)
        addPort(input.textValue());
}

void CloneStationDialog::setTilesZoom(int percent)
{
    m_zoom = percent;
    for (PortTile *tile : std::as_const(m_tiles))
        tile->setZoom(percent);
    m_config->preferences().setValue(Preferences::Zoom, QString::number(percent));
}
