#include "gui/fleet/CloneStationDialog.h"
#include "ui_CloneStationDialog.h"

#include "core/files/FileAccess.h"
#include "core/link/SessionNotice.h"
#include "core/records/RecordStore.h"
#include "core/report/JobReport.h"
#include "core/settings/AppConfig.h"
#include "core/settings/Preferences.h"
#include "gui/dialogs/ReportPreview.h"
#include "gui/dialogs/ScreenFit.h"
#include "gui/fleet/PortTile.h"
#include "gui/text/FileDialogs.h"
#include "gui/text/LocalizedTexts.h"
#include "gui/text/Localizer.h"
#include "gui/text/MessageBox.h"
#include "gui/text/ZoomSteps.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableWidget>

using Message = MessageCatalog::Message;
using Activity = CloneStation::Activity;
using Result = RadioOutcome::Result;
using Reason = RadioOutcome::Reason;

namespace {

enum LogColumn
{
    TimeColumn,
    PortColumn,
    BenchColumn,
    ModelColumn,
    ResultColumn,
    ReasonColumn,
    VerifiedColumn,
    SecondsColumn,
    MessageBColumn,
    BackupColumn,
    LogColumnCount,
};

// The window's own sentences, by their place in the list StationText.
enum Sentence
{
    CloseWhileWriting,
    EmptyPlan,
    LogRefused,
    LogFailed,
    BenchPlaceholder,
    AddPortPrompt,
    NoDevice,
    LogLine,
    StampRefused,
    PortAdded,
    WriteAgain,
    JobReportRefused,
    LogNotHeader,
    LogNotRow,
    LogOpenQuote,
    LogTooLarge,
    SameCable,
    NoRadioPort,
    StopNowQuestion,
    PlanNotAtHand,
    LogIsThePlan,
    LogNotRegular,
    LogIsDataFile,
    LogOtherFirstLine,
    LogReadOnly,
    NextFree,
    RecordsFailed,
    RecordsRefused,
};

// Radios written per hour over the last ten written, or the last 15 minutes
// when fewer were written in that time; falls as the bench sits idle.
QString perHour(const QList<StationLog::Record> &records, const QDateTime &now)
{
    QList<QDateTime> recent;
    for (auto it = records.crbegin(); it != records.crend() && recent.size() < 10; ++it) {
        if (it->outcome.result == RadioOutcome::Result::Completed &&
            it->time.secsTo(now) <= 15 * 60)
            recent.append(it->time);
    }
    if (recent.isEmpty())
        return QStringLiteral("-");
    const qint64 seconds = std::max<qint64>(60, recent.last().secsTo(now));
    return QString::number(double(recent.size()) * 3600.0 / double(seconds), 'f', 0);
}

QString preferenceKey(const char *name, const QString &port = QString())
{
    return QStringLiteral("Station/") + QLatin1String(name) +
           (port.isEmpty() ? QString() : QStringLiteral(".") + port);
}

} // namespace

CloneStationDialog::CloneStationDialog(const RadioData &plan, const QString &planPath,
                                       AppConfig *config, QWidget *parent)
    : QDialog(parent), m_plan(plan), m_planPath(planPath), m_config(config)
{
    Ui::CloneStationDialog form;
    form.setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_verifyCheck = form.cbVerify;
    m_forceCheck = form.cbForce;
    m_keepMessagesCheck = form.chKeepMessages;
    m_keepCopiesCheck = form.chKeepCopies;
    m_stampEdit = form.edStamp;
    m_firstNumber = form.seFirst;
    m_jobEdit = form.edJob;
    m_dealerEdit = form.edDealer;
    m_logText = form.stLog;
    m_tileScroll = form.tileScroll;
    m_tileArea = form.tileArea;
    m_tileGrid = form.tileGrid;
    m_noPorts = form.lNoPorts;
    m_addPortButton = form.btnAddPort;
    m_removePortButton = form.btnRemovePort;
    m_startButton = form.btnStart;
    m_stopButton = form.btnStop;
    m_stopNowButton = form.btnStopNow;
    m_saveLogButton = form.btnSaveLog;
    m_jobReportButton = form.btnJobReport;
    m_closeButton = form.btnClose;
    m_counters = form.stCounters;
    m_logTable = form.gvLog;

    const QFileInfo planFile(planPath);
    m_logPath = planFile.dir().filePath(planFile.completeBaseName() + QStringLiteral(".log.csv"));
    form.stPlan->setText(StationLog::planLabel(planPath, plan));

    m_logTable->setColumnCount(LogColumnCount);
    m_logTable->setHorizontalHeaderLabels({QStringLiteral("Time"), QStringLiteral("Port"),
                                           QStringLiteral("Bench"), QStringLiteral("Model"),
                                           QStringLiteral("Result"), QStringLiteral("Reason"),
                                           QStringLiteral("Verified"), QStringLiteral("Seconds"),
                                           QStringLiteral("Message B"), QStringLiteral("Backup")});
    // Rows as high as their text, so that a small screen shows five of them under 16 tiles.
    m_logTable->verticalHeader()->setDefaultSectionSize(m_logTable->fontMetrics().height() + 6);
    m_logTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_logTable->horizontalHeader()->setSectionResizeMode(ReasonColumn, QHeaderView::Stretch);

    m_activityTexts = new LocalizedTexts(
        QStringLiteral("ActivityText"),
        QStringList{
            QStringLiteral("Stopped"), QStringLiteral("Port unavailable: %1"),
            QStringLiteral("Waiting for a radio"), QStringLiteral("Reading what the radio holds"),
            QStringLiteral("Copying what the radio held %1 %"), QStringLiteral("Writing %1 %"),
            QStringLiteral("Verifying %1 %"), QStringLiteral("Waiting for the radio to go"),
            QStringLiteral("Waiting: the log must take the last row first")},
        this);
    m_resultTexts = new LocalizedTexts(
        QStringLiteral("ResultText"),
        QStringList{QStringLiteral("Done: %1"), QStringLiteral("Already holds this plan"),
                    QStringLiteral("Failed"), QStringLiteral("Stopped"),
                    QStringLiteral("Partly programmed")},
        this);
    QStringList reasonPatterns;
    for (const Reason reason : RadioOutcome::Reasons)
        reasonPatterns << RadioOutcome::reasonPattern(reason);
    m_reasonTexts = new LocalizedTexts(QStringLiteral("ReasonText"), reasonPatterns, this);
    QStringList resultWords;
    for (const RadioOutcome::Result result : RadioOutcome::Results)
        resultWords << RadioOutcome::resultWord(result);
    m_resultWords = new LocalizedTexts(QStringLiteral("ResultWord"), resultWords, this);
    m_verifiedTexts =
        new LocalizedTexts(QStringLiteral("VerifiedText"),
                           QStringList{QStringLiteral("yes"), QStringLiteral("no")}, this);
    m_counterText = new LocalizedTexts(
        QStringLiteral("CounterText"),
        QStringLiteral(
            "Written: %1    Held the plan already: %2    Failed: %3    Written per hour: %4"),
        this);
    m_logFilter =
        new LocalizedTexts(QStringLiteral("LogFilter"), QStringLiteral("Log files (*.csv)"), this);
    m_messages = new LocalizedTexts(
        QStringLiteral("StationText"),
        QStringList{
            QStringLiteral("Radios being written: %1. Stop them now and close? Each must be "
                           "written again."),
            QStringLiteral("The plan holds no used channel: every radio would be left without "
                           "channels. Write it anyway?"),
            QStringLiteral("%1 cannot be the log (%2). The log goes to %3 instead."),
            QStringLiteral("The log %1 cannot be written (%2). The row is kept, and no radio is "
                           "taken until it is written."),
            QStringLiteral("Bench name"),
            QStringLiteral("The port's path (a link in /dev/serial/by-id, a pseudo-terminal):"),
            QStringLiteral("There is no device %1."),
            QStringLiteral("Log: %1"),
            QStringLiteral("The stamp cannot be used: %1"),
            QStringLiteral("Add Port"),
            QStringLiteral("Write it again: %1"),
            QStringLiteral("%1 cannot be printed: %2"),
            QStringLiteral("line %1 is not a station log's header: %2"),
            QStringLiteral("line %1 is not a station log's row: %2"),
            QStringLiteral("the file ends inside a quoted field"),
            QStringLiteral("it is too large for a station log"),
            QStringLiteral("%1 and %2 are one cable (%3). Tick it once."),
            QStringLiteral("%1 cannot be a radio's port: %2"),
            QStringLiteral("Stop now? Radios being written: %1. Each is cut off and must be "
                           "written again."),
            QStringLiteral("The log names plans that are not beside it, or that changed after "
                           "the job: %1. Their channels are not printed."),
            QStringLiteral("this is the plan itself, not a log"),
            QStringLiteral("not a regular file"),
            QStringLiteral("this is a data file, not a log"),
            QStringLiteral("its first line is not this log's header: %1"),
            QStringLiteral("the file is read-only"),
            QStringLiteral("next free"),
            QStringLiteral("The inventory %1 cannot be written (%2). The row is kept, and no "
                           "radio is taken until it is written."),
            QStringLiteral("The inventory %1 cannot be opened (%2). No radio is taken; choose "
                           "another under Setup > Records..., or \"off\" to keep none.")},
        this);

    Preferences &preferences = m_config->preferences();
    // The station reads back every radio it leaves on its cable: a radio that
    // did not keep what it was sent is a failed write, never a new radio.
    m_verifyCheck->setChecked(true);
    m_verifyCheck->setToolTip(
        QStringLiteral("The station reads every radio back before it logs it."));
    m_verifyCheck->setProperty("localizedHint", true);
    m_forceCheck->setChecked(preferences.flag(qPrintable(preferenceKey("Force"))));
    m_jobEdit->setText(preferences.value(qPrintable(preferenceKey("Job"))));
    m_dealerEdit->setText(preferences.value(qPrintable(preferenceKey("Dealer"))));
    m_keepMessagesCheck->setChecked(preferences.flag(qPrintable(preferenceKey("KeepMessages"))));
    m_keepCopiesCheck->setChecked(preferences.flag(qPrintable(preferenceKey("KeepCopies"))));
    m_stampEdit->setText(preferences.value(qPrintable(preferenceKey("Stamp"))));
    m_firstNumber->setValue(
        preferences.value(qPrintable(preferenceKey("NextNumber")), QStringLiteral("-1")).toInt());
    m_addedPorts =
        preferences.value(qPrintable(preferenceKey("AddedPorts"))).split(u'|', Qt::SkipEmptyParts);

    // Ctrl+= and Ctrl+- size the tiles as they size the grid, and the size is kept.
    m_zoom = ZoomSteps::clamped(preferences.value(Preferences::Zoom).toInt());
    for (PortTile *tile : std::as_const(m_tiles))
        tile->setZoom(m_zoom);
    const std::pair<const char *, std::function<int(int)>> zooms[] = {
        {"Ctrl+=", ZoomSteps::larger},
        {"Ctrl+-", ZoomSteps::smaller},
        {"Ctrl+0", [](int) { return ZoomSteps::Normal; }}};
    for (const auto &[keys, step] : zooms) {
        auto *shortcut = new QShortcut(QKeySequence(QString::fromLatin1(keys)), this);
        connect(shortcut, &QShortcut::activated, this,
                [this, step] { setTilesZoom(step(m_zoom)); });
    }
    connect(m_addPortButton, &QPushButton::clicked, this, &CloneStationDialog::askForPort);
    connect(m_removePortButton, &QPushButton::clicked, this, &CloneStationDialog::showRemoveMenu);
    connect(m_startButton, &QPushButton::clicked, this, &CloneStationDialog::start);
    connect(m_stopButton, &QPushButton::clicked, this, &CloneStationDialog::stopAfterRadios);
    connect(m_stopNowButton, &QPushButton::clicked, this, &CloneStationDialog::stopNow);
    connect(m_saveLogButton, &QPushButton::clicked, this, &CloneStationDialog::chooseLogFile);
    connect(m_jobReportButton, &QPushButton::clicked, this, &CloneStationDialog::showJobReport);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(&m_portWatch, &QTimer::timeout, this, &CloneStationDialog::refreshPorts);
    connect(&m_rateWatch, &QTimer::timeout, this, &CloneStationDialog::updateCounters);
    // Cables plugged in and pulled appear and go within two seconds.
    m_portWatch.start(2000);
    m_rateWatch.start(10000);
    refreshPorts();
    updateButtons();
    ScreenFit::resize(this, 1000, 760);
}

CloneStationDialog::~CloneStationDialog()
{
    // Radios in the middle hear the end byte before the window goes; it hears no more of them.
    if (m_station) {
        m_station->disconnect(this);
        m_station.reset();
    }
}

QString CloneStationDialog::message(int index) const
{
    return m_messages->item(index);
}

QString CloneStationDialog::logRefusalText(StationLogFile::Refusal refusal,
                                           const QString &systemText,
                                           const QString &firstLine) const
{
    using Refusal = StationLogFile::Refusal;
    switch (refusal) {
    case Refusal::ThePlan:
        return message(LogIsThePlan);
    case Refusal::NotRegular:
        return message(LogNotRegular);
    case Refusal::DataFile:
        return message(LogIsDataFile);
    case Refusal::OtherFirstLine:
        return message(LogOtherFirstLine).arg(firstLine);
    case Refusal::ReadOnly:
        return message(LogReadOnly);
    case Refusal::None:
    case Refusal::System:
        break;
    }
    return systemText;
}

void CloneStationDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    Localizer::localize(this, m_config->languageFile(), true);
    m_firstNumber->setSpecialValueText(message(NextFree));
    for (PortTile *tile : std::as_const(m_tiles))
        tile->setBenchPlaceholder(message(BenchPlaceholder));
    m_logText->setText(message(LogLine).arg(QDir::toNativeSeparators(m_logPath)));
    for (const QString &port : std::as_const(m_order)) {
        if (m_station) {
            for (const CloneStation::PortStatus &status : m_station->statuses())
                showStatus(status);
        } else {
            PortTile *tile = m_tiles.value(port);
            tile->show(QString(), QString(), portProblem(tile->port()), PortTile::Colour::Neutral);
        }
    }
    updateCounters();
}

QString CloneStationDialog::portProblem(const SerialPorts::Port &port) const
{
    if (port.isAvailable())
        return QString();
    SessionNotice notice;
    notice.port = port.name;
    notice.portFailure = port.failure;
    notice.systemReason = port.systemReason;
    notice.brltty = SerialPorts::isUsbPort(port.name) && SerialPorts::brlttyInstalled() &&
                    port.failure == PortFailure::Missing;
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

void CloneStationDialog::rememberSettings()
{
    Preferences &preferences = m_config->preferences();
    // Cables not plugged in now keep their ticks.
    QStringList ticked = rememberedCables();
    for (const QString &port : std::as_const(m_order)) {
        PortTile *tile = m_tiles.value(port);
        const QString cable = cableKey(port);
        if (cable.isEmpty())
            continue;
        ticked.removeAll(cable);
        if (tile->isTicked())
            ticked.append(cable);
        preferences.setValue(qPrintable(preferenceKey("Bench", cable)), tile->benchName());
    }
    preferences.setValue(qPrintable(preferenceKey("Ports")), ticked.join(u'|'));
    preferences.setFlag(qPrintable(preferenceKey("Force")), m_forceCheck->isChecked());
    preferences.setFlag(qPrintable(preferenceKey("KeepMessages")),
                        m_keepMessagesCheck->isChecked());
    preferences.setFlag(qPrintable(preferenceKey("KeepCopies")), m_keepCopiesCheck->isChecked());
    preferences.setValue(qPrintable(preferenceKey("Stamp")), m_stampEdit->text());
    preferences.setValue(qPrintable(preferenceKey("Job")), m_jobEdit->text());
    preferences.setValue(qPrintable(preferenceKey("Dealer")), m_dealerEdit->text());
    preferences.setValue(qPrintable(preferenceKey("NextNumber")),
                         QString::number(m_firstNumber->value()));
}

void CloneStationDialog::setTilesZoom(int percent)
{
    m_zoom = percent;
    for (PortTile *tile : std::as_const(m_tiles))
        tile->setZoom(percent);
    m_config->preferences().setValue(Preferences::Zoom, QString::number(percent));
}

bool CloneStationDialog::isRunning() const
{
    return m_station && m_station->isRunning();
}

bool CloneStationDialog::mayClose()
{
    if (!isRunning())
        return true;
    // The question says how many radios are being written as that changes.
    if (m_station->radiosUnderWay() > 0 &&
        MessageBox::ask(
            m_config->message(Message::Confirmation),
            [this] {
                return message(CloseWhileWriting)
                    .arg(m_station && m_station->isRunning() ? m_station->radiosUnderWay() : 0);
            },
            BoxKind::YesNoDefaultNo) != BoxAnswer::Yes)
        return false;
    // Every session ends with the end byte now; the rows are in the log before the window goes.
    if (m_station)
        m_station->stop();
    return true;
}

void CloneStationDialog::closeEvent(QCloseEvent *event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    rememberSettings();
    QDialog::closeEvent(event);
}

void CloneStationDialog::reject()
{
    if (!mayClose())
        return;
    rememberSettings();
    QDialog::reject();
}

void CloneStationDialog::start()
{
    if (isRunning())
        return;
    CloneStation::Settings settings;
    for (const QString &port : std::as_const(m_order)) {
        PortTile *tile = m_tiles.value(port);
        if (tile->isTicked())
            settings.ports.append({port, tile->benchName()});
    }
    if (settings.ports.isEmpty())
        return;
    const QString confirmation = m_config->message(Message::Confirmation);
    // Two tiles on one cable (a by-id link and the device it points to) would wait for each other.
    QHash<QString, QString> cables;
    for (const CloneStation::Port &port : std::as_const(settings.ports)) {
        if (const QString why = SerialPorts::refusal(port.name); !why.isEmpty()) {
            MessageBox::show(confirmation, message(NoRadioPort).arg(port.name, why), BoxKind::Info);
            return;
        }
        const QString device = SerialPorts::deviceOf(port.name);
        if (cables.contains(device)) {
            MessageBox::show(confirmation,
                             message(SameCable).arg(cables.value(device), port.name, device),
                             BoxKind::Info);
            return;
        }
        cables.insert(device, port.name);
    }
    if (m_plan.usedChannels() == 0 && MessageBox::show(confirmation, message(EmptyPlan),
                                                       BoxKind::YesNoDefaultNo) != BoxAnswer::Yes)
        return;
    settings.stamp = MessageStamp(m_stampEdit->text().trimmed());
    settings.numbersFromRecords = m_firstNumber->value() < 0;
    settings.firstNumber = std::max(1, m_firstNumber->value());
    settings.jobName = m_jobEdit->text().trimmed();
    QString why;
    if (!settings.stamp.isEmpty() && !settings.stamp.check(settings.firstNumber, -1, &why)) {
        MessageBox::show(confirmation, message(StampRefused).arg(why), BoxKind::Info);
        return;
    }
    // The log is on disk, its header written, before any radio is touched.
    auto log = std::make_unique<StationLogFile>(m_logPath);
    QString firstLine;
    if (!log->open(m_planPath, &why, &firstLine)) {
        why = logRefusalText(log->refusal(), why, firstLine);
        const QString other = StationLogFile::numberedPath(m_logPath);
        MessageBox::show(
            confirmation,
            message(LogRefused)
                .arg(QDir::toNativeSeparators(m_logPath), why, QDir::toNativeSeparators(other)),
            BoxKind::Info);
        log = std::make_unique<StationLogFile>(other);
        if (!log->open(m_planPath, &why, &firstLine)) {
            why = logRefusalText(log->refusal(), why, firstLine);
            MessageBox::show(confirmation,
                             message(LogFailed).arg(QDir::toNativeSeparators(other), why),
                             BoxKind::Info);
            return;
        }
        m_logPath = other;
        m_logText->setText(message(LogLine).arg(QDir::toNativeSeparators(m_logPath)));
    }
    // Every radio has its row in the inventory as well as in the log.
    auto records = std::make_unique<RecordStore>(m_config->recordsUrl());
    if (!records->open(&why)) {
        MessageBox::show(confirmation, message(RecordsRefused).arg(records->displayUrl(), why),
                         BoxKind::Info);
        return;
    }
    settings.plan = m_plan;
    settings.planPath = m_planPath;
    settings.mode = CloneStation::Mode::Continuous;
    settings.job.verify = m_verifyCheck->isChecked();
    settings.job.force = m_forceCheck->isChecked();
    settings.job.keepMessages = m_keepMessagesCheck->isChecked();
    settings.keepCopies = m_keepCopiesCheck->isChecked();
    settings.backupFolder = m_config->backupFolder();
    settings.setWaitScale(m_config->sessionWaitScale());
    rememberSettings();

    if (m_station) {
        m_memory = m_station->memory();
        m_station->disconnect(this);
    }
    m_station = std::make_unique<CloneStation>(settings, m_config->links());
    m_station->setMemory(m_memory);
    m_station->setLog(std::move(log));
    m_station->setRecords(std::move(records));
    connect(m_station.get(), &CloneStation::portChanged, this, &CloneStationDialog::showStatus);
    connect(m_station.get(), &CloneStation::radioFinished, this, &CloneStationDialog::addRecord);
    connect(m_station.get(), &CloneStation::logFailed, this, &CloneStationDialog::logFailed);
    connect(m_station.get(), &CloneStation::finished, this, &CloneStationDialog::stationFinished);
    m_station->start();
    updateButtons();
}

void CloneStationDialog::stopAfterRadios()
{
    if (m_station)
        m_station->stopAfterRadios();
    updateButtons();
}

void CloneStationDialog::stopNow()
{
    if (!isRunning())
        return;
    if (m_station->radiosUnderWay() > 0 &&
        MessageBox::ask(
            m_config->message(Message::Confirmation),
            [this] {
                return message(StopNowQuestion)
                    .arg(m_station && m_station->isRunning() ? m_station->radiosUnderWay() : 0);
            },
            BoxKind::YesNoDefaultNo) != BoxAnswer::Yes)
        return;
    if (m_station)
        m_station->stop();
}

void CloneStationDialog::stationFinished()
{
    m_memory = m_station->memory();
    if (!m_station->settings().stamp.isEmpty() && !m_station->settings().numbersFromRecords) {
        m_firstNumber->setValue(
            int(std::min<qint64>(m_station->nextNumber(), m_firstNumber->maximum())));
        rememberSettings();
    }
    updateButtons();
}

QString CloneStationDialog::reasonText(const RadioOutcome &outcome) const
{
    QString text = m_reasonTexts->item(int(outcome.reason));
    for (const QString &argument : outcome.arguments)
        text = text.arg(argument);
    return text;
}

void CloneStationDialog::showStatus(const CloneStation::PortStatus &status)
{
    PortTile *tile = m_tiles.value(status.port);
    if (!tile)
        return;
    QString activity;
    switch (status.activity) {
    case Activity::PortUnavailable: {
        SerialPorts::Port port = tile->port();
        port.failure = status.portFailure;
        port.systemReason = status.portReason;
        activity = m_activityTexts->item(int(status.activity)).arg(portProblem(port));
        break;
    }
    case Activity::Copying:
    case Activity::Writing:
    case Activity::Verifying:
        activity = m_activityTexts->item(int(status.activity)).arg(status.percent);
        break;
    default:
        activity = m_activityTexts->item(int(status.activity));
        break;
    }
    // How the port's last radio ended stays until its next radio ends, across Stop and Start.
    QString result = tile->resultText();
    QString reason = tile->reasonText();
    PortTile::Colour colour = tile->colour();
    if (status.hasLastRadio) {
        const RadioOutcome &outcome = status.lastRadio.outcome;
        result = m_resultTexts->item(int(outcome.result));
        if (outcome.result == Result::Completed)
            result = result.arg(status.lastRadio.modelCode);
        reason = reasonText(outcome);
        if (outcome.result == Result::PartlyProgrammed)
            reason = message(WriteAgain).arg(reason);
        // The stamp goes under the large result, which a narrow tile would cut.
        if (!status.lastRadio.messageB.isEmpty())
            reason = status.lastRadio.messageB +
                     (reason.isEmpty() ? QString() : QStringLiteral(" \u2014 ") + reason);
        colour = !outcome.succeeded()             ? PortTile::Colour::Failed
                 : outcome.reason != Reason::None ? PortTile::Colour::Warning
                                                  : PortTile::Colour::Done;
    }
    tile->show(result, reason, activity, colour);
    tile->setEditable(!isRunning());
}

void CloneStationDialog::addRecord(const StationLog::Record &record)
{
    m_records.append(record);
    const int row = m_logTable->rowCount();
    m_logTable->insertRow(row);
    const RadioOutcome &outcome = record.outcome;
    const QString result = m_resultWords->item(int(outcome.result));
    const QStringList cells{record.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                            record.port,
                            record.bench,
                            record.modelCode,
                            result,
                            reasonText(outcome),
                            outcome.verified ? m_verifiedTexts->item(0) : m_verifiedTexts->item(1),
                            QString::number(double(outcome.milliseconds) / 1000.0, 'f', 1),
                            record.messageB,
                            record.backup};
    for (int column = 0; column < LogColumnCount; ++column)
        m_logTable->setItem(row, column, new QTableWidgetItem(cells[column]));
    m_logTable->scrollToBottom();
    if (!outcome.succeeded())
        QApplication::beep();
    updateCounters();
    updateButtons();
}

void CloneStationDialog::logFailed(const QString &path, const QString &why)
{
    QApplication::beep();
    const bool inventory =
        m_station && m_station->records() && path == m_station->records()->displayUrl();
    MessageBox::show(m_config->message(Message::Confirmation),
                     inventory ? message(RecordsFailed).arg(path, why)
                               : message(LogFailed).arg(QDir::toNativeSeparators(path), why),
                     BoxKind::Info);
}

void CloneStationDialog::updateCounters()
{
    // Written, found holding the plan and failed are counted apart: a radio
    // found on its cable holding the plan was programmed no more.
    int written = 0;
    int held = 0;
    for (const StationLog::Record &record : std::as_const(m_records)) {
        written += record.outcome.result == RadioOutcome::Result::Completed ? 1 : 0;
        held += record.outcome.result == RadioOutcome::Result::AlreadyHoldsPlan ? 1 : 0;
    }
    const int failed = int(m_records.size()) - written - held;
    m_counters->setText(m_counterText->text().arg(written).arg(held).arg(failed).arg(
        perHour(m_records, m_config->links().clock().currentDateTime())));
}

void CloneStationDialog::updateButtons()
{
    const bool running = isRunning();
    bool anyPort = false;
    for (PortTile *tile : std::as_const(m_tiles)) {
        anyPort = anyPort || tile->isTicked();
        tile->setEditable(!running);
    }
    m_startButton->setEnabled(!running && anyPort);
    m_stopButton->setEnabled(running && !m_station->isFinishing());
    m_stopNowButton->setEnabled(running);
    m_addPortButton->setEnabled(!running);
    m_removePortButton->setEnabled(!running && !m_addedPorts.isEmpty());
    m_verifyCheck->setEnabled(false);
    for (QWidget *option :
         {static_cast<QWidget *>(m_forceCheck), static_cast<QWidget *>(m_keepMessagesCheck),
          static_cast<QWidget *>(m_keepCopiesCheck), static_cast<QWidget *>(m_stampEdit),
          static_cast<QWidget *>(m_firstNumber), static_cast<QWidget *>(m_jobEdit),
          static_cast<QWidget *>(m_dealerEdit)})
        option->setEnabled(!running);
    m_saveLogButton->setEnabled(QFileInfo::exists(m_logPath));
    m_jobReportButton->setEnabled(QFileInfo::exists(m_logPath));
}

bool CloneStationDialog::saveLog(const QString &path)
{
    // The copy of the log replaces no data file and no other log.
    if (!FileAccess::isSameFile(path, m_logPath) &&
        StationLogFile::recordAt(path) != StationLogFile::Record::None) {
        MessageBox::show(
            m_config->message(Message::Confirmation),
            m_config->message(Message::WouldReplaceRecord).arg(QDir::toNativeSeparators(path)),
            BoxKind::Info);
        return false;
    }
    QByteArray bytes;
    QString why;
    if (FileAccess::readRegularFile(m_logPath, 64 * 1024 * 1024, &bytes, &why) ==
            FileAccess::ReadStatus::Read &&
        FileAccess::writeFile(path, bytes, &why))
        return true;
    MessageBox::show(m_config->message(Message::Confirmation),
                     QDir::toNativeSeparators(path) + u'\n' + why, BoxKind::Info);
    return false;
}

void CloneStationDialog::chooseLogFile()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("sdLog"));
    FileDialogs::prepare(dialog);
    dialog.setNameFilter(m_logFilter->text());
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Beside the plan, named for it and the day.
    const QFileInfo plan(m_planPath);
    dialog.setDirectory(plan.absolutePath());
    dialog.selectFile(
        QStringLiteral("%1-%2.log.csv")
            .arg(plan.completeBaseName(), QDate::currentDate().toString(Qt::ISODate)));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        saveLog(dialog.selectedFiles().constFirst());
}

void CloneStationDialog::showJobReport()
{
    JobReport::Input input;
    input.job = m_jobEdit->text().trimmed();
    input.dealer = m_dealerEdit->text().trimmed();
    QString why;
    StationLog::ParseProblem problem;
    if (!JobReport::read(m_logPath, &input, &why, &problem)) {
        // In the window's words; a file that cannot be read, in the system's.
        using Kind = StationLog::ParseProblem::Kind;
        switch (problem.kind) {
        case Kind::Header:
            why = message(LogNotHeader).arg(problem.line).arg(problem.text);
            break;
        case Kind::Row:
            why = message(LogNotRow).arg(problem.line).arg(problem.text);
            break;
        case Kind::OpenQuote:
            why = message(LogOpenQuote);
            break;
        case Kind::TooLarge:
            why = message(LogTooLarge);
            break;
        case Kind::None:
        case Kind::Unreadable:
            break;
        }
        MessageBox::show(m_config->message(Message::Confirmation),
                         message(JobReportRefused).arg(QDir::toNativeSeparators(m_logPath), why),
                         BoxKind::Info);
        return;
    }
    // The plan on screen is the one written, whatever became of its file.
    JobReport::addPlan(&input, m_plan);
    const QStringList unknown = input.missingPlans + input.changedPlans;
    if (!unknown.isEmpty())
        MessageBox::show(m_config->message(Message::Confirmation),
                         message(PlanNotAtHand).arg(unknown.join(QStringLiteral(", "))),
                         BoxKind::Info);
    rememberSettings();
    const ReportTables tables = JobReport::build(input, m_config->languageFile());
    Preferences &preferences = m_config->preferences();
    ReportPreview::Options options;
    options.paper = ReportPreview::paperOf(preferences.value(Preferences::Paper));
    options.caption = m_config->message(Message::Confirmation);
    options.exportTip = m_jobReportButton->text().remove(u'&');
    options.refusedRecord = m_config->message(Message::WouldReplaceRecord);
    const QFileInfo plan(m_planPath);
    options.folder = plan.absolutePath();
    options.fileName =
        QStringLiteral("%1-%2-job.pdf")
            .arg(plan.completeBaseName(), QDate::currentDate().toString(Qt::ISODate));
    ReportPreview::preview(this, tables, &options);
    preferences.setValue(Preferences::Paper, ReportPreview::paperText(options.paper));
}
