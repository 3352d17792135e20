#include "gui/fleet/CloneStationDialog.h"

#include "core/files/AppConfig.h"
#include "core/files/FileAccess.h"
#include "gui/text/LocalizedTexts.h"
#include "gui/text/Localizer.h"
#include "gui/text/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

using Message = MessageCatalog::Message;
using PortState = CloneStation::PortState;

namespace {

enum LogColumn
{
    TimeColumn,
    PortColumn,
    ModelColumn,
    ResultColumn,
    VerifiedColumn,
    SecondsColumn,
    LogColumnCount,
};

// The large state of a port: neutral, green for done, red for failed.
void paintState(QLabel *label, PortState state)
{
    const char *style = "background: palette(base); color: palette(text);";
    if (state == PortState::Done)
        style = "background: #2e7d32; color: white;";
    else if (state == PortState::Failed)
        style = "background: #c62828; color: white;";
    label->setStyleSheet(QString::fromLatin1(style) +
                         QStringLiteral(" padding: 8px; border-radius: 4px;"));
}

} // namespace

CloneStationDialog::CloneStationDialog(const RadioData &plan, const QString &planName,
                                       const QList<SerialPorts::Port> &ports,
                                       const AppConfig *config, QWidget *parent)
    : QDialog(parent), m_plan(plan), m_planLabel(StationLog::planLabel(planName, plan)),
      m_config(config)
{
    setObjectName(QStringLiteral("fCloneStation"));
    setWindowTitle(QStringLiteral("Clone Station"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(820, 620);

    auto *layout = new QVBoxLayout(this);
    auto *planRow = new QHBoxLayout;
    auto *planCaption = new QLabel(QStringLiteral("Plan:"), this);
    planCaption->setObjectName(QStringLiteral("lPlan"));
    auto *planText = new QLabel(m_planLabel, this);
    planText->setObjectName(QStringLiteral("stPlan"));
    planText->setProperty("staticText", true);
    planText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    planRow->addWidget(planCaption);
    planRow->addWidget(planText, 1);
    layout->addLayout(planRow);

    auto *top = new QHBoxLayout;
    auto *portBox = new QGroupBox(QStringLiteral("Ports"), this);
    portBox->setObjectName(QStringLiteral("gbPorts"));
    auto *portLayout = new QVBoxLayout(portBox);
    for (const SerialPorts::Port &port : ports) {
        auto *check = new QCheckBox(port.label(), portBox);
        check->setObjectName(QStringLiteral("port:") + port.name);
        check->setProperty("staticText", true);
        check->setProperty("port", port.name);
        check->setProperty("available", port.isAvailable());
        check->setEnabled(port.isAvailable());
        portLayout->addWidget(check);
        m_portChecks.append(check);
        connect(check, &QCheckBox::toggled, this, &CloneStationDialog::updateButtons);
    }
    if (ports.isEmpty()) {
        auto *none = new QLabel(QStringLiteral("No serial port was found."), portBox);
        none->setObjectName(QStringLiteral("lNoPorts"));
        portLayout->addWidget(none);
    }
    portLayout->addStretch();
    top->addWidget(portBox, 1);

    auto *right = new QVBoxLayout;
    m_verifyCheck = new QCheckBox(QStringLiteral("&Verify each radio"), this);
    m_verifyCheck->setObjectName(QStringLiteral("cbVerify"));
    m_forceCheck = new QCheckBox(QStringLiteral("&Force (radios of another model)"), this);
    m_forceCheck->setObjectName(QStringLiteral("cbForce"));
    m_startButton = new QPushButton(QStringLiteral("&Start"), this);
    m_startButton->setObjectName(QStringLiteral("btnStart"));
    m_stopButton = new QPushButton(QStringLiteral("S&top"), this);
    m_stopButton->setObjectName(QStringLiteral("btnStop"));
    m_saveLogButton = new QPushButton(QStringLiteral("Save &Log..."), this);
    m_saveLogButton->setObjectName(QStringLiteral("btnSaveLog"));
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton *button : {m_startButton, m_stopButton, m_saveLogButton, close})
        button->setAutoDefault(false);
    right->addWidget(m_verifyCheck);
    right->addWidget(m_forceCheck);
    right->addSpacing(8);
    right->addWidget(m_startButton);
    right->addWidget(m_stopButton);
    right->addWidget(m_saveLogButton);
    right->addStretch();
    right->addWidget(close);
    top->addLayout(right);
    layout->addLayout(top);

    m_stateLayout = new QVBoxLayout;
    layout->addLayout(m_stateLayout);
    m_counters = new QLabel(this);
    m_counters->setObjectName(QStringLiteral("stCounters"));
    m_counters->setProperty("staticText", true);
    QFont counterFont = m_counters->font();
    counterFont.setBold(true);
    m_counters->setFont(counterFont);
    layout->addWidget(m_counters);

    m_logTable = new QTableWidget(0, LogColumnCount, this);
    m_logTable->setObjectName(QStringLiteral("gvLog"));
    m_logTable->setHorizontalHeaderLabels({QStringLiteral("Time"), QStringLiteral("Port"),
                                           QStringLiteral("Model"), QStringLiteral("Result"),
                                           QStringLiteral("Verified"), QStringLiteral("Seconds")});
    m_logTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_logTable->verticalHeader()->hide();
    m_logTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_logTable->horizontalHeader()->setSectionResizeMode(ResultColumn, QHeaderView::Stretch);
    layout->addWidget(m_logTable, 1);

    m_stateTexts = new LocalizedTexts(
        QStringLiteral("StateText"),
        QStringList{QStringLiteral("Waiting for a radio"), QStringLiteral("Writing %1 %"),
                    QStringLiteral("Verifying %1 %"), QStringLiteral("Done: %1"),
                    QStringLiteral("Failed: %1"), QStringLiteral("Waiting for the radio to go"),
                    QStringLiteral("Stopped"), QStringLiteral("Not started")},
        this);
    m_resultTexts = new LocalizedTexts(
        QStringLiteral("ResultText"),
        QStringList{QStringLiteral("completed"), QStringLiteral("no answer"),
                    QStringLiteral("broken answer"), QStringLiteral("line error"),
                    QStringLiteral("unknown model"),
                    QStringLiteral("model refused (another number of channels)"),
                    QStringLiteral("another model (Force writes it)"),
                    QStringLiteral("port unavailable"), QStringLiteral("port vanished"),
                    QStringLiteral("verify failed"), QStringLiteral("stopped")},
        this);
    m_verifiedTexts =
        new LocalizedTexts(QStringLiteral("VerifiedText"),
                           QStringList{QStringLiteral("yes"), QStringLiteral("no")}, this);
    m_counterText = new LocalizedTexts(
        QStringLiteral("CounterText"),
        QStringLiteral("Radios done: %1    Failed: %2    Radios per hour: %3"), this);
    m_logFilter =
        new LocalizedTexts(QStringLiteral("LogFilter"), QStringLiteral("Log files (*.csv)"), this);

    connect(m_startButton, &QPushButton::clicked, this, &CloneStationDialog::start);
    connect(m_stopButton, &QPushButton::clicked, this, &CloneStationDialog::stop);
    connect(m_saveLogButton, &QPushButton::clicked, this, &CloneStationDialog::chooseLogFile);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    updateButtons();
}

CloneStationDialog::~CloneStationDialog() = default;

void CloneStationDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    Localizer::localize(this, m_config->languageFile(), true);
    updateCounters();
}

void CloneStationDialog::closeEvent(QCloseEvent *event)
{
    // Radios in the middle of a write hear the end byte before the window goes.
    if (m_station) {
        m_station->stop();
        m_station.reset();
    }
    QDialog::closeEvent(event);
}

bool CloneStationDialog::isRunning() const
{
    return m_station && m_station->isRunning();
}

void CloneStationDialog::start()
{
    if (isRunning())
        return;
    CloneStation::Settings settings;
    for (QCheckBox *check : std::as_const(m_portChecks)) {
        if (check->isChecked() && check->property("available").toBool())
            settings.ports << check->property("port").toString();
    }
    if (settings.ports.isEmpty())
        return;
    settings.plan = m_plan;
    settings.mode = CloneStation::Mode::Continuous;
    settings.job.verify = m_verifyCheck->isChecked();
    settings.job.force = m_forceCheck->isChecked();
    settings.setPace(m_config->sessionWaitScale());

    // One large state per port ticked.
    qDeleteAll(m_stateLabels);
    m_stateLabels.clear();
    for (const QString &port : std::as_const(settings.ports)) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("state:") + port);
        QFont font = label->font();
        font.setPointSize(font.pointSize() * 2);
        font.setBold(true);
        label->setFont(font);
        m_stateLayout->addWidget(label);
        m_stateLabels.insert(port, label);
        showPortState(port, PortState::WaitingForRadio, 0, QString());
    }

    m_station = std::make_unique<CloneStation>(settings);
    connect(m_station.get(), &CloneStation::portStateChanged, this,
            &CloneStationDialog::showPortState);
    connect(m_station.get(), &CloneStation::radioFinished, this, &CloneStationDialog::addRecord);
    connect(m_station.get(), &CloneStation::finished, this, &CloneStationDialog::stationFinished);
    m_running.start();
    m_station->start();
    updateButtons();
}

void CloneStationDialog::stop()
{
    if (m_station)
        m_station->stop();
}

void CloneStationDialog::stationFinished()
{
    updateButtons();
}

void CloneStationDialog::showPortState(const QString &port, PortState state, int percent,
                                       const QString &detail)
{
    QLabel *label = m_stateLabels.value(port);
    if (!label)
        return;
    QString text;
    switch (state) {
    case PortState::WaitingForRadio:
        text = m_stateTexts->item(0);
        break;
    case PortState::Writing:
        text = m_stateTexts->item(1).arg(percent);
        break;
    case PortState::Verifying:
        text = m_stateTexts->item(2).arg(percent);
        break;
    case PortState::Done:
        text = m_stateTexts->item(3).arg(detail);
        break;
    case PortState::Failed:
        text = m_stateTexts->item(4).arg(m_lastFailure.value(port, detail));
        break;
    case PortState::WaitingForRadioToLeave:
        // The last radio's result and colour stay until the next radio comes.
        label->setText(port + QStringLiteral(": ") + m_lastResults.value(port) + u'\n' +
                       m_stateTexts->item(5));
        return;
    case PortState::Stopped:
        text = m_stateTexts->item(6);
        break;
    }
    label->setText(port + QStringLiteral(": ") + text);
    if (state == PortState::Done || state == PortState::Failed)
        m_lastResults.insert(port, text);
    if (state != PortState::Stopped)
        paintState(label, state);
}

void CloneStationDialog::addRecord(const StationLog::Record &record)
{
    m_records.append(record);
    const int row = m_logTable->rowCount();
    m_logTable->insertRow(row);
    // The window's words; the reason in English stays in the saved log.
    const QString result = m_resultTexts->item(int(record.result));
    if (record.result != RadioJob::Result::Completed)
        m_lastFailure.insert(record.port, result);
    const QStringList cells{record.time.toString(Qt::ISODate),
                            record.port,
                            record.modelCode,
                            result,
                            record.verified ? m_verifiedTexts->item(0) : m_verifiedTexts->item(1),
                            QString::number(record.seconds, 'f', 1)};
    for (int column = 0; column < LogColumnCount; ++column)
        m_logTable->setItem(row, column, new QTableWidgetItem(cells[column]));
    m_logTable->scrollToBottom();
    if (record.result != RadioJob::Result::Completed)
        QApplication::beep();
    updateCounters();
    updateButtons();
}

void CloneStationDialog::updateCounters()
{
    const int done = m_station ? m_station->radiosDone() : 0;
    const int failed = m_station ? m_station->radiosFailed() : 0;
    const double hours = m_running.isValid() ? double(m_running.elapsed()) / 3600000.0 : 0.0;
    const QString perHour =
        hours > 0.0 && done > 0 ? QString::number(done / hours, 'f', 0) : QStringLiteral("-");
    m_counters->setText(m_counterText->text().arg(done).arg(failed).arg(perHour));
}

void CloneStationDialog::updateButtons()
{
    const bool running = isRunning();
    bool anyPort = false;
    for (QCheckBox *check : std::as_const(m_portChecks)) {
        const bool available = check->property("available").toBool();
        anyPort = anyPort || (check->isChecked() && available);
        check->setEnabled(!running && available);
    }
    m_startButton->setEnabled(!running && anyPort);
    m_stopButton->setEnabled(running);
    m_verifyCheck->setEnabled(!running);
    m_forceCheck->setEnabled(!running);
    m_saveLogButton->setEnabled(!m_records.isEmpty());
}

QString CloneStationDialog::logText() const
{
    QString text = StationLog::header() + u'\n';
    for (const StationLog::Record &record : m_records)
        text += StationLog::row(record, m_planLabel) + u'\n';
    return text;
}

bool CloneStationDialog::saveLog(const QString &path)
{
    QString why;
    if (FileAccess::writeFile(path, logText().toUtf8(), &why))
        return true;
    MessageBox::show(m_config->message(Message::Confirmation),
                     QDir::toNativeSeparators(path) + u'\n' + why, BoxKind::Info);
    return false;
}

void CloneStationDialog::chooseLogFile()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("sdLog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(m_logFilter->text());
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(QStringLiteral("station-log.csv"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        saveLog(dialog.selectedFiles().constFirst());
}
