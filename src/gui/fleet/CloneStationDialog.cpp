#include "gui/fleet/CloneStationDialog.h"
#include "ui_CloneStationDialog.h"

#include "gui/fleet/CloneStationParts.h"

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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableWidget>

using Message = MessageCatalog::Message;
using namespace CloneStationParts;
using Activity = CloneStation::Activity;
using Result = RadioOutcome::Result;
using Reason = RadioOutcome::Reason;

CloneStationDialog::CloneStationDialog(const RadioData &plan, const QString &planPath,
                                       AppConfig *config, QWidget *parent)
    : QDialog(parent), m_plan(plan), m_planPath(planPath), m_config(config),
      m_portWatch(config->links().clock()), m_rateWatch(config->links().clock())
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

    createTexts();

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
    // Cables plugged in and pulled appear and go within two seconds.
    connect(&m_portWatch, &ClockTimer::timeout, this, [this] {
        refreshPorts();
        m_portWatch.start(PortWatchMs);
    });
    connect(&m_rateWatch, &ClockTimer::timeout, this, [this] {
        updateCounters();
        m_rateWatch.start(RateWatchMs);
    });
    m_portWatch.start(PortWatchMs);
    m_rateWatch.start(RateWatchMs);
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
