/*
 * Commands from the user end in this window, which closes any open cell editor, runs a dialog and
 * passes the accepted result on. Channel, settings, message and model edits go through the
 * history, whose stack in turn drives the Undo and Redo actions; the document's own signals
 * refresh the title, the status panels and Save. Set-up comes in two parts: the constructor builds
 * and connects the widgets, and the first show event fills the document, applies the language and
 * opens the channel window. The port check waits until the window has been painted or a short
 * timer has run out.
 */
#include "gui/main/MainWindow.h"

#include "core/image/Document.h"
#include "core/image/DocumentCheck.h"
#include "core/link/Clock.h"
#include "core/link/SerialPorts.h"
#include "core/plans/ChannelPlans.h"
#include "core/plans/ServiceCheck.h"
#include "core/records/BackupStore.h"
#include "core/records/RecordStore.h"
#include "core/report/ReportBuilder.h"
#include "core/settings/AppConfig.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"
#include "gui/channels/BatchEditDialog.h"
#include "gui/channels/ChannelDialog.h"
#include "gui/channels/ChannelEditor.h"
#include "gui/channels/ChannelListTexts.h"
#include "gui/channels/ChannelTableModel.h"
#include "gui/dialogs/AboutDialog.h"
#include "gui/dialogs/BackupsDialog.h"
#include "gui/dialogs/EmbeddedMessageDialog.h"
#include "gui/dialogs/LanguageDialog.h"
#include "gui/dialogs/ModelDialog.h"
#include "gui/dialogs/RadioSettingsDialog.h"
#include "gui/dialogs/ReportPreview.h"
#include "gui/main/DocumentHistory.h"
#include "gui/main/HelpLauncher.h"
#include "gui/records/RadiosDialog.h"
#include "gui/records/RecordsDialog.h"
#include "gui/text/LocalizedTexts.h"
#include "gui/text/Localizer.h"
#include "gui/text/MessageBox.h"
#include "gui/text/QtTranslation.h"
#include "gui/text/ZoomSteps.h"
#include "gui/transfer/PortDialog.h"
#include "gui/transfer/TestFrequencyDialog.h"
#include "gui/transfer/TransferDialog.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

using Message = MessageCatalog::Message;

// The pictures live in the GUI library, a static library: register them before use.
static void initResources()
{
    // The macro declares a function of the global namespace, which is why this wrapper stands
    // outside the unnamed namespace below.
    Q_INIT_RESOURCE(resources);
}

namespace {

// The first character of the system's format that is not a letter, or the fallback.
QChar systemSeparator(const QString &format, QChar fallback)
{
    // A format of "dd.MM.yyyy" gives '.', and "M/d/yy" gives '/'. Spaces are passed over like
    // letters, and a format with nothing else in it leaves the fallback.
    for (const QChar c : format) {
        if (!c.isLetter() && !c.isSpace())
            return c;
    }
    return fallback;
}

// Hours, minutes and seconds are shown in 24-hour form, with only the separator taken from the
// system. With '.' the pattern becomes "HH.mm.ss", so five past two in the afternoon reads
// 14.05.00.
QString clockText(const QTime &time)
{
    const QChar separator =
        systemSeparator(QLocale::system().timeFormat(QLocale::ShortFormat), u':');
    return time.toString(QStringLiteral("HH%1mm%1ss").arg(separator));
}

} // namespace

MainWindow::MainWindow(AppConfig *config, QWidget *parent)
    : QMainWindow(parent), m_config(config), m_document(new Document(this)),
      m_history(new DocumentHistory(m_document, this)), m_qtTranslation(new QtTranslation(this))
{
    initResources();
    setObjectName(QStringLiteral("fMainFrm"));
    setWindowTitle(ModelCatalogue::productName());
    setWindowIcon(QIcon(QStringLiteral(":/images/veltrax.png")));
    m_background.load(QStringLiteral(":/images/background.png"));
    // The region taken from the desktop on the first run stays until the
    // dealer chooses another.
    if (m_config->preferences().value(Preferences::Region).isEmpty())
        m_config->setRegion(m_config->region());

    createMenus();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createToolBar();
    layout->addWidget(m_toolBarPanel);
    createStrip();
    layout->addWidget(m_modelCaption->parentWidget());
    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(QBrush(m_background));
    layout->addWidget(m_mdi, 1);
    setCentralWidget(central);
    createStatusBar();

    m_portCaption = new LocalizedTexts(QStringLiteral("lCom"), QStringLiteral("Port: "), this);
    m_undoCaption = new LocalizedTexts(QStringLiteral("nUndo"), QStringLiteral("&Undo"), this);
    m_redoCaption = new LocalizedTexts(QStringLiteral("nRedo"), QStringLiteral("&Redo"), this);
    m_exportFilters = new LocalizedTexts(
        QStringLiteral("ExportFilter"),
        QStringList{QStringLiteral("Channel list (*.csv)"),
                    QStringLiteral("Channel list for other programmers (*.csv)")},
        this);
    m_dataFilter =
        new LocalizedTexts(QStringLiteral("DataFilter"), QStringLiteral("Data File (*.dat)"), this);
    m_pdfExport =
        new LocalizedTexts(QStringLiteral("PdfExport"), QStringLiteral("Export to PDF"), this);
    m_savePlanFirst = new LocalizedTexts(
        QStringLiteral("SavePlanFirst"),
        QStringLiteral("The plan must be saved first: the station's log names its file, and "
                       "the radios get what the file holds. Save it now?"),
        this);
    m_importFilter =
        new LocalizedTexts(QStringLiteral("ImportFilter"),
                           QStringLiteral("Channel lists (*.csv *.txt);;All files (*)"), this);

    // Steps are said in the language in use, the field of a cell by its column's title.
    m_history->setStepNamer([this](const StepName &name) {
        // The field's title goes in front, so it fills the lowest marker and the other arguments
        // move up by one. With the arguments {"5"} and a field titled "Name", "Name" replaces %1
        // and "5" replaces %2.
        QStringList arguments = name.arguments;
        if (name.field && m_channelEditor)
            arguments.prepend(
                m_channelEditor->tableModel()->texts().titles.value(int(*name.field)));
        QString text = m_config->message(name.message);
        for (const QString &argument : std::as_const(arguments))
            text = text.arg(argument);
        return text;
    });
    connect(m_history, &DocumentHistory::stepsRenamed, this, &MainWindow::updateUndoTexts);
    QUndoStack *stack = m_history->stack();
    // Both actions must exist by now. The stack reports changes of state, not the state it starts
    // in, so the two are also switched off by hand below.
    connect(stack, &QUndoStack::canUndoChanged, m_undo, &QAction::setEnabled);
    connect(stack, &QUndoStack::canRedoChanged, m_redo, &QAction::setEnabled);
    connect(stack, &QUndoStack::undoTextChanged, this, &MainWindow::updateUndoTexts);
    connect(stack, &QUndoStack::redoTextChanged, this, &MainWindow::updateUndoTexts);
    m_undo->setEnabled(false);
    m_redo->setEnabled(false);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &MainWindow::updateChannelActions);
    // An undone model change brings back another model and band.
    connect(m_document, &Document::dataReplaced, this, &MainWindow::refreshStatus);

    Clock &clock = m_config->links().clock();
    m_statusClockTimer = new ClockTimer(clock, this);
    // Each tick starts the next one after the clock has been written, so the wait is counted from
    // the end of the update.
    connect(m_statusClockTimer, &ClockTimer::timeout, this, [this] {
        updateClock();
        m_statusClockTimer->start(1000);
    });
    m_statusClockTimer->start(1000);
    m_portCheckTimer = new ClockTimer(clock, this);
    connect(m_portCheckTimer, &ClockTimer::timeout, this, &MainWindow::checkPort);

    m_help = new HelpLauncher(m_config, this);
    connect(m_help, &HelpLauncher::nothingOpened, this, [this](const QString &path) {
        MessageBox::showPath(m_config->message(Message::Confirmation),
                             m_config->message(Message::NoHelpViewer), path,
                             m_config->message(Message::CopyPathButton));
    });
    connect(m_document, &Document::fileNameChanged, this, &MainWindow::refreshStatus);
    // Save has something to do only while there are changes to keep.
    connect(m_document, &Document::modifiedChanged, this, &MainWindow::updateSaveActions);
    connect(m_document, &Document::fileNameChanged, this, &MainWindow::updateSaveActions);
    // The signals above tell of later changes; this call sets the actions for the document as it
    // is now.
    updateSaveActions();
}

MainWindow::~MainWindow() = default;

QString MainWindow::statusText(int panel) const
{
    // Valid panels are 0 to 4; any other number gives an empty string.
    return panel >= 0 && panel < 5 ? m_panels[panel]->text() : QString();
}

// A window gets a show event each time it is shown again. The flag keeps later ones from running
// the set-up, which would replace the open document with an empty one.
void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        setUpOnFirstShow();
    }
}

void MainWindow::setUpOnFirstShow()
{
    // The run begins with an empty document of the default model in its default band, and with no
    // file name.
    const RadioModel &model = ModelCatalogue::defaultModel();
    m_document->setData(RadioData(model, model.defaultBand()));
    m_document->setFileName(QString());
    // checkPort() compares names exactly, so "com3" has to become "COM3" before it can match a
    // listed port.
    if (SerialPorts::namesAreCaseInsensitive())
        m_config->setPortName(m_config->portName().toUpper());
    // Qt's own texts, the window's texts and the message box buttons take the language before any
    // box can appear below.
    m_qtTranslation->apply(m_config->languageLocale());
    Localizer::localize(this, m_config->languageFile(), true);
    nameMessageButtons();
    setWindowTitle(ModelCatalogue::productName());
    refreshStatus();
    showChannelWindow();
    updateUndoTexts();
    // This comes after the document is filled, so the empty document counts as saved and there is
    // no step that undoes the filling.
    m_history->startFresh(true);
    // Listing the ports means opening each: done once the window is on the screen.
    m_mdi->viewport()->installEventFilter(this);
    // The timer is the second way to checkPort(), for a window that is not painted soon; whichever
    // comes first does the work.
    m_portCheckTimer->start(200);
    noteUnreadFiles(true);
    // A file named on the command line or by the desktop opens as File > Open opens it.
    if (!m_startFile.isEmpty())
        QTimer::singleShot(0, this, [this] { openFile(m_startFile); });
}

void MainWindow::openAfterStart(const QString &path)
{
    const QUrl url(path);
    m_startFile = url.isLocalFile() ? url.toLocalFile() : QFileInfo(path).absoluteFilePath();
}

void MainWindow::checkPort()
{
    // Both the timer and the first paint lead here, and the flag lets just one of them list the
    // ports.
    if (m_portChecked)
        return;
    m_portChecked = true;
    QStringList ports = m_config->availablePorts();
    const QString configured = m_config->portName();
    // A device path the user configured is added to the list even when it was not found there, so
    // the fallback below does not replace it.
    if (SerialPorts::isConfiguredDevicePath(configured) && !ports.contains(configured))
        ports.append(configured);
    // With COM7 configured and COM1 and COM3 listed, the port becomes COM1. When no port is
    // listed, the configured name stays.
    if (!ports.contains(configured) && !ports.isEmpty())
        m_config->setPortName(ports.front());
    refreshStatus();
}

void MainWindow::noteUnreadFiles(bool withSettings)
{
    QStringList unread;
    // A missing file is a normal case and is passed over; the box names files that are there but
    // could not be loaded.
    auto check = [&](IniFile::LoadStatus status, const QString &path) {
        if (status != IniFile::LoadStatus::Loaded && status != IniFile::LoadStatus::Missing)
            unread.append(QDir::toNativeSeparators(path));
    };
    // The settings are checked at the first show alone. A change of language passes false, so the
    // same complaint does not come back.
    if (withSettings)
        check(m_config->settingsStatus(), m_config->settingsPath());
    check(m_config->languageFileStatus(), m_config->languageFilePath());
    if (!unread.isEmpty())
        MessageBox::show(m_config->message(Message::Confirmation),
                         m_config->message(Message::NotRead) + u'\n' + unread.join(u'\n'),
                         BoxKind::Info);
}

// Everything is read anew from the document, the settings and the clock, so callers may use this
// after any change without saying what changed. Panel 1 holds the date, 2 the time and 3 the port,
// while 0 and 4 are left blank. The title shows the file name in brackets once there is one.
void MainWindow::refreshStatus()
{
    const QLocale locale = QLocale::system();
    const QChar dateSeparator = systemSeparator(locale.dateFormat(QLocale::ShortFormat), u'/');
    m_panels[0]->clear();
    m_panels[1]->setText(
        QDate::currentDate().toString(QStringLiteral("yyyy%1MM%1dd").arg(dateSeparator)));
    m_panels[2]->setText(clockText(m_config->links().clock().currentDateTime().time()));
    m_panels[4]->clear();
    m_modelText->setText(m_document->model().displayName());
    m_bandText->setText(m_document->data().band());
    m_panels[3]->setText(m_portCaption->text() + m_config->portName());
    const QString product = ModelCatalogue::productName();
    const QString file = m_document->fileName();
    setWindowTitle(file.isEmpty() ? product : product + QStringLiteral(" [") + file + u']');
}

// The timer's tick rewrites the time alone; the date and the other panels wait for
// refreshStatus().
void MainWindow::updateClock()
{
    m_panels[2]->setText(clockText(m_config->links().clock().currentDateTime().time()));
}

void MainWindow::showChannelWindow()
{
    // The editor and its window are made on the first call; later calls just restore the window
    // and its title.
    if (!m_channelEditor) {
        m_channelEditor = new ChannelEditor(m_history, m_config);
        // A preference that is empty or not a number turns into 0 here, so the value goes through
        // clamped() before the grid gets it.
        m_channelEditor->setZoom(
            ZoomSteps::clamped(m_config->preferences().value(Preferences::Zoom).toInt()));
        QList<QAction *> menu{m_undo, m_redo, nullptr};
        // m_channelActions must already hold at least six actions: the first four form one group,
        // the fifth and sixth another.
        menu += m_channelActions.mid(0, 4);
        menu << nullptr << m_channelActions[4] << m_channelActions[5];
        m_channelEditor->setContextActions(menu);
        connect(m_channelEditor, &ChannelEditor::selectionChanged, this,
                &MainWindow::updateChannelActions);
        m_channelWindow = m_mdi->addSubWindow(m_channelEditor);
        m_channelWindow->setObjectName(QStringLiteral("chInfoWindow"));
        // The window menu's keys (Close is Ctrl+W on this desktop) would make the main
        // menu's shortcuts ambiguous while the grid has the focus.
        if (QMenu *system = m_channelWindow->systemMenu()) {
            for (QAction *action : system->actions())
                action->setShortcuts({});
        }
        // This filter is what lets eventFilter() catch the window's close event.
        m_channelWindow->installEventFilter(this);
        m_channelWindow->resize(m_channelEditor->size());
    }
    m_channelWindow->showNormal();
    m_channelWindow->setWindowTitle(m_channelEditor->windowTitle());
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Closing the channel window only minimises it: the grid lives for the whole run.
    if (watched == m_channelWindow && event->type() == QEvent::Close) {
        // Returning true keeps the event from the subwindow, which would otherwise close.
        event->ignore();
        m_channelWindow->showMinimized();
        return true;
    }
    // The first paint shows that the window is on the screen. The filter is taken off so later
    // paints cost nothing extra, and the check is queued so that this paint can finish before the
    // ports are opened.
    if (m_mdi && watched == m_mdi->viewport() && event->type() == QEvent::Paint && !m_portChecked) {
        m_mdi->viewport()->removeEventFilter(this);
        QTimer::singleShot(0, this, &MainWindow::checkPort);
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // An open cell editor is closed first, so the questions that follow are asked about a document
    // no longer being edited.
    finishCellEdit();
    if (!confirmClose()) {
        event->ignore();
        return;
    }
    // Settings are written once the user has agreed to leave, so a cancelled exit writes nothing
    // here.
    saveSettingsAtExit();
    event->accept();
}

// Two questions can stop the exit: whether to leave at all, and then what to do with unsaved
// changes. A No to the first skips the second.
bool MainWindow::confirmClose()
{
    if (MessageBox::show(m_config->message(Message::Confirmation),
                         m_config->message(Message::ExitQuestion), BoxKind::YesNo) == BoxAnswer::No)
        return false;
    return offerToSave();
}

void MainWindow::saveSettingsAtExit()
{
    QString error;
    // A failed save is told with the path and the reason, but does not hold up the exit.
    if (!m_config->save(&error)) {
        MessageBox::show(m_config->message(Message::Confirmation),
                         QStringLiteral("%1\n%2").arg(
                             QDir::toNativeSeparators(m_config->settingsWritePath()), error),
                         BoxKind::Info);
    }
}

// This is safe to call before the channel window exists, when there is no editor to close.
void MainWindow::finishCellEdit()
{
    if (m_channelEditor)
        m_channelEditor->closeEditors();
}

// Grid commands share this path: the cell editor is closed before the command works on the grid,
// and the channel actions are brought up to date after it.
void MainWindow::runGridCommand(void (ChannelEditor::*command)())
{
    if (!m_channelEditor)
        return;
    finishCellEdit();
    (m_channelEditor->*command)();
    updateChannelActions();
}

ReportTables MainWindow::reportTables() const
{
    // The plan stays null when the document names none or the name is not found, and the report
    // then gets an empty card.
    const ChannelPlans::Plan *plan =
        m_document->plan().isEmpty() ? nullptr : ChannelPlans::find(m_document->plan());
    // The test is on the start of the locale's name, so "zh_CN" and "zh_TW" both count as Chinese.
    const bool chinese = m_config->languageLocale().startsWith(QLatin1String("zh"));
    return ReportBuilder::build(m_document->data(), m_config->languageFile(), m_config->messages(),
                                plan ? ChannelPlans::card(*plan, m_document->data(), chinese)
                                     : QStringList());
}

// These are the values the print and preview dialogs start from; keepPrintOptions() later compares
// its result with them.
ReportPreview::Options MainWindow::printOptions() const
{
    ReportPreview::Options options;
    options.paper = ReportPreview::paperOf(m_config->preferences().value(Preferences::Paper));
    options.caption = m_config->message(Message::Confirmation);
    options.exportTip = m_pdfExport->text();
    options.refusedRecord = m_config->message(Message::WouldReplaceRecord);
    options.folder = startFolder();
    options.fileName = proposedName(QStringLiteral("pdf"));
    return options;
}

void MainWindow::keepPrintOptions(const ReportPreview::Options &before,
                                  const ReportPreview::Options &after)
{
    // The paper chosen stays for the next run; so does a folder a PDF went to.
    m_config->preferences().setValue(Preferences::Paper, ReportPreview::paperText(after.paper));
    // The folder is compared with the one offered, so a report that left it alone does not touch
    // the remembered one. The file name is joined on because rememberFolder() is given the path of
    // a file.
    if (after.folder != before.folder)
        rememberFolder(after.folder + QStringLiteral("/") + after.fileName);
}

void MainWindow::printReport()
{
    finishCellEdit();
    // The first copy stays as it was, because the dialog writes the user's choices into the
    // second.
    const ReportPreview::Options before = printOptions();
    ReportPreview::Options options = before;
    // Choices are kept when print() reports success, while previewReport() keeps them after every
    // preview.
    if (ReportPreview::print(this, reportTables(), &options))
        keepPrintOptions(before, options);
}

void MainWindow::previewReport()
{
    finishCellEdit();
    const ReportPreview::Options before = printOptions();
    ReportPreview::Options options = before;
    ReportPreview::preview(this, reportTables(), &options);
    keepPrintOptions(before, options);
}

// The dialog works on the history itself, so there is no result to apply after exec(). The start
// channel is read from the grid, which means the channel window must exist by now.
void MainWindow::editChannel()
{
    finishCellEdit();
    ChannelDialog dialog(m_history, m_config, this);
    dialog.setStartChannel(m_channelEditor->currentChannel());
    dialog.setChannelLimit(m_document->channelCount());
    dialog.exec();
}

void MainWindow::batchEdit()
{
    // As with the single-channel dialog, changes reach the document through the history handed
    // over here. The channel limit is taken from the document at each opening, since a model
    // change can alter it.
    finishCellEdit();
    BatchEditDialog dialog(m_history, m_config, this);
    dialog.setChannelLimit(m_document->channelCount());
    dialog.setProblemWords(problemWords());
    dialog.exec();
}

void MainWindow::editSettings()
{
    finishCellEdit();
    // The dialog starts from the present settings and hands back a whole new set, which becomes
    // one undo step if accepted. Cancelling leaves the document and the stack alone.
    RadioSettingsDialog dialog(m_document->data().settings(), m_config, this);
    if (dialog.exec() == QDialog::Accepted)
        m_history->setSettings(dialog.settings(), {Message::UndoSettings, {}, {}});
}

void MainWindow::editTestFrequencies()
{
    finishCellEdit();
    TestFrequencyDialog dialog(m_document->testFrequencies(), m_document->model(),
                               m_document->data().bandEdges(), m_config, this);
    // Test frequencies are set on the document directly, so accepting them adds no step to the
    // undo stack.
    if (dialog.exec() == QDialog::Accepted)
        m_document->setTestFrequencies(dialog.frequencies());
}

void MainWindow::editMessages()
{
    finishCellEdit();
    EmbeddedMessageDialog dialog(m_document->data().messages(), m_config, this);
    // The step's name needs neither arguments nor a field, so both are left empty.
    if (dialog.exec() == QDialog::Accepted)
        m_history->setMessages(dialog.messages(), {Message::UndoMessages, {}, {}});
}

void MainWindow::zoomIn()
{
    setZoom(ZoomSteps::larger(m_channelEditor->zoom()));
}

void MainWindow::zoomOut()
{
    setZoom(ZoomSteps::smaller(m_channelEditor->zoom()));
}

void MainWindow::zoomReset()
{
    setZoom(ZoomSteps::Normal);
}

// The zoom commands all end here, so the grid and the stored preference stay the same;
// showChannelWindow() reads that preference when it builds the grid.
void MainWindow::setZoom(int percent)
{
    m_channelEditor->setZoom(percent);
    m_config->preferences().setValue(Preferences::Zoom, QString::number(percent));
}

void MainWindow::chooseRecords()
{
    finishCellEdit();
    RecordsDialog dialog(m_config, this);
    dialog.exec();
}

void MainWindow::showBackups()
{
    finishCellEdit();
    BackupsDialog dialog(m_config->backupFolder(), m_config, this);
    if (dialog.exec() != QDialog::Accepted || dialog.chosenPath().isEmpty())
        return;
    // The save question comes after a copy was chosen and before it is opened, since opening
    // replaces the document. Cancelling the list therefore asks nothing.
    if (!offerToSave())
        return;
    // A copy opens as a new document, so that Save asks where and the copy stays as it was kept.
    if (openFile(dialog.chosenPath())) {
        m_document->setFileName(QString());
        refreshStatus();
    }
}

// The editor is closed before the stack moves, so the step is not undone beneath a cell that is
// still open.
void MainWindow::undo()
{
    finishCellEdit();
    m_history->stack()->undo();
}

void MainWindow::redo()
{
    finishCellEdit();
    m_history->stack()->redo();
}

void MainWindow::chooseModel()
{
    finishCellEdit();
    ModelDialog dialog(m_document->model().displayName(), m_document->data().band(), m_config,
                       this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // An unmodified document is not asked about, as there is nothing in it to lose.
    if (m_document->isModified() && MessageBox::show(m_config->message(Message::Confirmation),
                                                     m_config->message(Message::ClearDataQuestion),
                                                     BoxKind::YesNo) == BoxAnswer::No)
        return;
    // The dialog gives the model by name; a name the catalogue does not know leaves the document
    // as it is.
    const RadioModel *model = ModelCatalogue::findByName(dialog.modelName());
    if (!model)
        return;
    // The save question is about the document as it stands, before the model changes.
    if (!offerToSave())
        return;
    // The new data comes with an empty file name, so saving it does not go to the old model's
    // file. Undo brings back the old data and its name together.
    m_history->replaceData(RadioData(*model, dialog.bandLabel()), QString(),
                           {Message::UndoModel, {model->displayName()}, {}});
    refreshStatus();
}

void MainWindow::choosePort()
{
    finishCellEdit();
    PortDialog dialog(m_config, this);
    dialog.exec();
    // The status is read again whether or not the dialog was accepted; with no change it shows the
    // same port.
    refreshStatus();
}

// The texts are set for message boxes as a whole, in the order Yes, No, Cancel, and have to be set
// again after each change of language.
void MainWindow::nameMessageButtons()
{
    MessageBox::setButtonTexts({m_config->message(Message::YesButton),
                                m_config->message(Message::NoButton),
                                m_config->message(Message::CancelButton)});
}

void MainWindow::chooseLanguage()
{
    finishCellEdit();
    LanguageDialog dialog(m_config, this);
    dialog.exec();
    if (!dialog.isChanged())
        return;
    // This has to come first: the calls below ask the settings for the locale, the language file
    // and the messages.
    m_config->setLanguage(dialog.languageIndex(), dialog.languageName());
    m_qtTranslation->apply(m_config->languageLocale());
    Localizer::localize(this, m_config->languageFile(), true);
    nameMessageButtons();
    refreshStatus();
    m_channelEditor->relocalize();
    // Step names take a cell's field from the grid's column titles, so the grid must be in the new
    // language before the steps are named again.
    m_history->renameSteps();
    m_channelWindow->setWindowTitle(m_channelEditor->windowTitle());
    noteUnreadFiles(false);
}

void MainWindow::chooseRegion(ServiceCheck::Region region)
{
    finishCellEdit();
    QString error;
    // A failure is told with its reason, and the grid is still brought up to date below from
    // whatever region is then in use.
    if (!m_config->setRegion(region, &error))
        MessageBox::show(m_config->message(Message::Caution), error, BoxKind::Info);
    m_channelEditor->relocalize();
}

void MainWindow::showHelp()
{
    finishCellEdit();
    // While a viewer process started earlier is still running, open() returns without starting
    // another. A failure comes back through nothingOpened(), which the constructor turns into a
    // box with the guide's path.
    m_help->open();
}

void MainWindow::showAbout()
{
    finishCellEdit();
    AboutDialog dialog(m_config, this);
    dialog.exec();
}
