/*
 * Runs the main window: commands end an open cell edit, ask what must be asked, and then change
 * the document, mostly through the history so that the change can be undone. The constructor
 * builds the widgets and connections, while the first show loads the default model, the language
 * and the channel window. Signals from the document and the undo stack flow back to keep the
 * title, Save, Undo and Redo in step. New and Open start a fresh history, whereas a read, a model
 * change and an import are steps in the current one.
 */
#include "gui/MainWindow.h"

#include "core/AppConfig.h"
#include "core/BackupStore.h"
#include "core/ChannelCsv.h"
#include "core/DataFile.h"
#include "core/Document.h"
#include "core/DocumentCheck.h"
#include "core/FileAccess.h"
#include "core/ModelCatalogue.h"
#include "core/RadioModel.h"
#include "core/ReportBuilder.h"
#include "core/SerialPorts.h"
#include "gui/AboutDialog.h"
#include "gui/BackupsDialog.h"
#include "gui/BatchEditDialog.h"
#include "gui/ChannelDialog.h"
#include "gui/ChannelEditor.h"
#include "gui/ChannelListTexts.h"
#include "gui/ChannelTableModel.h"
#include "gui/DocumentHistory.h"
#include "gui/EmbeddedMessageDialog.h"
#include "gui/ImportDialog.h"
#include "gui/LanguageDialog.h"
#include "gui/LocalizedTexts.h"
#include "gui/Localizer.h"
#include "gui/MessageBox.h"
#include "gui/ModelDialog.h"
#include "gui/PortDialog.h"
#include "gui/QtTranslation.h"
#include "gui/RadioSettingsDialog.h"
#include "gui/ReportPreview.h"
#include "gui/TestFrequencyDialog.h"
#include "gui/TransferDialog.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>

using Message = MessageCatalog::Message;

// The pictures live in the GUI library, a static library: register them before use.
static void initResources()
{
    // This macro cannot be used inside a namespace, which is why the function stands outside the
    // unnamed one below. Without the call the linker may leave the pictures out, and paths
    // starting with :/images would find nothing.
    Q_INIT_RESOURCE(resources);
}

namespace {

// The first character of the system's format that is not a letter, or the fallback.
QChar systemSeparator(const QString &format, QChar fallback)
{
    // Letters stand for the fields of a format, so the first other character is taken as the
    // separator: "dd.MM.yyyy" gives a full stop. A format of letters and spaces alone, such as "d
    // MMM yyyy", gives the fallback.
    for (const QChar c : format) {
        if (!c.isLetter() && !c.isSpace())
            return c;
    }
    return fallback;
}

QString clockText()
{
    const QChar separator =
        systemSeparator(QLocale::system().timeFormat(QLocale::ShortFormat), u':');
    // The order of the fields is fixed and the separator alone follows the system. One arg() call
    // fills both %1 marks, so a full stop makes the format "HH.mm.ss".
    return QTime::currentTime().toString(QStringLiteral("HH%1mm%1ss").arg(separator));
}

// The data file dialogs: Qt's own, so that they look and behave alike everywhere.
QString chooseDataFile(QWidget *parent, bool save, const QString &filter, const QString &folder,
                       const QString &proposed)
{
    // An empty result means that the user cancelled, and callers then stop without a message.
    QFileDialog dialog(parent);
    dialog.setObjectName(save ? QStringLiteral("sdSave") : QStringLiteral("odOpen"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(filter);
    // Added to a name typed without a suffix: "list" is returned as "list.dat".
    dialog.setDefaultSuffix(QStringLiteral("dat"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDirectory(folder);
    if (!proposed.isEmpty())
        dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

MainWindow::MainWindow(AppConfig *config, QWidget *parent)
    : QMainWindow(parent), m_config(config), m_document(new Document(this)),
      m_history(new DocumentHistory(m_document, this)), m_qtTranslation(new QtTranslation(this))
{
    // Has to run before the icon and the background below are loaded from the resources.
    initResources();
    setObjectName(QStringLiteral("fMainFrm"));
    setWindowTitle(ModelCatalogue::productName());
    setWindowIcon(QIcon(QStringLiteral(":/images/veltrax.png")));
    m_background.load(QStringLiteral(":/images/background.png"));

    // The menus come first because the connections further down need m_undo and m_redo, and
    // because the Save entry goes into the list that updateSaveActions() walks.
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

    // These hold texts that are combined or passed on when needed: caption prefixes and file
    // dialog filters. They start in English. What was composed from them does not follow a
    // language change by itself, so refreshStatus() and updateUndoTexts() have to run again
    // afterwards.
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
    m_importFilter =
        new LocalizedTexts(QStringLiteral("ImportFilter"),
                           QStringLiteral("Channel lists (*.csv *.txt);;All files (*)"), this);

    // Steps are said in the language in use, the field of a cell by its column's title.
    m_history->setStepNamer([this](const StepName &name) {
        // The column title goes in front of the other arguments and so fills the lowest place mark
        // of the message; each further arg() call fills the next one. Title and message are looked
        // up at the time of the call, which lets the same step be named again after a language
        // change.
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
    connect(stack, &QUndoStack::canUndoChanged, m_undo, &QAction::setEnabled);
    connect(stack, &QUndoStack::canRedoChanged, m_redo, &QAction::setEnabled);
    connect(stack, &QUndoStack::undoTextChanged, this, &MainWindow::updateUndoTexts);
    connect(stack, &QUndoStack::redoTextChanged, this, &MainWindow::updateUndoTexts);
    // A stack that starts empty has no change to signal, so the disabled state is set by hand
    // here.
    m_undo->setEnabled(false);
    m_redo->setEnabled(false);
    // Text copied in another program can make Paste possible, so the clipboard is watched as well
    // as the grid.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &MainWindow::updateChannelActions);
    // An undone model change brings back another model and band.
    connect(m_document, &Document::dataReplaced, this, &MainWindow::refreshStatus);

    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &MainWindow::updateClock);
    m_clock->start();

    m_helpViewer = new QProcess(this);
    connect(m_document, &Document::fileNameChanged, this, &MainWindow::refreshStatus);
    // Save has something to do only while there are changes to keep.
    connect(m_document, &Document::modifiedChanged, this, &MainWindow::updateSaveActions);
    // Save depends on the file name as well as on the modified mark: clearing the name of an
    // unmodified document enables it, and modifiedChanged alone would not tell.
    connect(m_document, &Document::fileNameChanged, this, &MainWindow::updateSaveActions);
    updateSaveActions();
}

MainWindow::~MainWindow()
{
    // A help viewer still open goes with the program.
    if (m_helpViewer->state() != QProcess::NotRunning) {
        // kill() returns at once; the wait gives the process up to a second to end before its
        // QProcess is destroyed with the window.
        m_helpViewer->kill();
        m_helpViewer->waitForFinished(1000);
    }
}

QAction *MainWindow::addAction(QMenu *menu, const char *name, const char *caption,
                               const QKeySequence &shortcut)
{
    // The action belongs to the window, not to the menu it is listed in. Its object name is what
    // the language file's entries are matched by, so renaming it cuts the entry off from its
    // translation.
    auto *action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    menu->addAction(action);
    return action;
}

void MainWindow::updateSaveActions()
{
    // Saving an unchanged file would only rewrite it; a list never saved can always be.
    const bool worthSaving = m_document->isModified() || m_document->fileName().isEmpty();
    // The list holds the menu entry and the tool bar button. Save As is not in it and stays
    // enabled for an unchanged document.
    for (QAction *action : std::as_const(m_saveActions))
        action->setEnabled(worthSaving);
}

void MainWindow::createMenus()
{
    auto menu = [this](const char *name, const char *title) {
        QMenu *m = menuBar()->addMenu(QString::fromUtf8(title));
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    auto hiddenSeparator = [](QMenu *m) { m->addSeparator()->setVisible(false); };
    // The slot's type is left open so that close(), inherited from QWidget, fits beside the
    // window's own methods.
    auto command = [this](QMenu *m, const char *name, const char *caption, auto slot,
                          const QKeySequence &shortcut = QKeySequence()) {
        QAction *action = addAction(m, name, caption, shortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    using Key = QKeySequence;

    QMenu *file = menu("nFile", "&File");
    command(file, "N1", "&New", &MainWindow::newDocument, Key(QStringLiteral("Ctrl+N")));
    command(file, "O1", "&Open", &MainWindow::openDocument, Key(QStringLiteral("Ctrl+O")));
    m_saveActions.append(
        command(file, "S2", "&Save", &MainWindow::saveDocument, Key(QStringLiteral("Ctrl+S"))));
    command(file, "A1", "Save &As", &MainWindow::saveDocumentAs, Key(QStringLiteral("Ctrl+A")));
    file->addSeparator();
    command(file, "nImport", "&Import Channels...", &MainWindow::importChannelList);
    command(file, "nExport", "E&xport Channels...", &MainWindow::exportChannelList);
    file->addSeparator();
    command(file, "P2", "&Print", &MainWindow::printReport, Key(QStringLiteral("Ctrl+P")));
    command(file, "V2", "Print Pre&view", &MainWindow::previewReport,
            Key(QStringLiteral("Ctrl+V")));
    file->addSeparator();
    command(file, "nExit", "&Exit", &QWidget::close, Key(QStringLiteral("Ctrl+X")));

    QMenu *edit = menu("nEdit", "&Edit");
    // The old shortcuts keep their commands (Ctrl+X exits, Ctrl+V previews,
    // Ctrl+A saves as): the clipboard takes the other standard keys.
    m_undo = command(edit, "actionUndo", "&Undo", &MainWindow::undo);
    m_undo->setShortcuts({Key(QStringLiteral("Ctrl+Z"))});
    m_redo = command(edit, "actionRedo", "&Redo", &MainWindow::redo);
    m_redo->setShortcuts({Key(QStringLiteral("Ctrl+Y")), Key(QStringLiteral("Ctrl+Shift+Z"))});
    // Their captions are formed from nUndo and nRedo and the step they undo or redo.
    Localizer::setTag(m_undo, Localizer::NeverLocalised);
    Localizer::setTag(m_redo, Localizer::NeverLocalised);
    edit->addSeparator();
    // The order of these calls matters: each action is appended to m_channelActions, and
    // showChannelWindow() and updateChannelActions() pick them by position. Positions 0 to 3 are
    // Cut, Copy, Paste and Delete, 4 and 5 the two moves. A command inserted in between shifts
    // those numbers in both places.
    auto gridCommand = [&](const char *name, const char *caption, void (ChannelEditor::*slot)(),
                           const QList<QKeySequence> &keys) {
        QAction *action = addAction(edit, name, caption);
        action->setShortcuts(keys);
        // The editor does not exist yet at this point, so the action keeps a pointer to the method
        // and runGridCommand() finds the object when the command is used.
        connect(action, &QAction::triggered, this, [this, slot] { runGridCommand(slot); });
        m_channelActions.append(action);
        return action;
    };
    gridCommand("nCut", "Cu&t", &ChannelEditor::cutChannels, {Key(QStringLiteral("Shift+Del"))});
    gridCommand("nCopy", "C&opy", &ChannelEditor::copyChannels,
                {Key(QStringLiteral("Ctrl+C")), Key(QStringLiteral("Ctrl+Ins"))});
    gridCommand("nPaste", "&Paste", &ChannelEditor::pasteChannels,
                {Key(QStringLiteral("Shift+Ins"))});
    gridCommand("nDelete", "&Delete", &ChannelEditor::deleteChannels, {Key(Qt::Key_Delete)});
    edit->addSeparator();
    gridCommand("nMoveUp", "Mo&ve Up", &ChannelEditor::moveChannelsUp,
                {Key(QStringLiteral("Alt+Up"))});
    gridCommand("nMoveDown", "Move Do&wn", &ChannelEditor::moveChannelsDown,
                {Key(QStringLiteral("Alt+Down"))});
    edit->addSeparator();
    command(edit, "E1", "&Channel Edit", &MainWindow::editChannel, Key(Qt::Key_F11));
    command(edit, "E2", "&Batch Channel Edit", &MainWindow::batchEdit, Key(Qt::Key_F10));
    edit->addSeparator();
    command(edit, "E12", "Function &Setting", &MainWindow::editSettings);
    hiddenSeparator(edit);
    command(edit, "E10", "&Test Frequency", &MainWindow::editTestFrequencies)->setVisible(false);
    command(edit, "E11", "Embedded &Message", &MainWindow::editMessages)->setVisible(false);

    QMenu *program = menu("nProgram", "&Program");
    command(program, "R1", "&Read From Radio", &MainWindow::readFromRadio,
            Key(QStringLiteral("Ctrl+R")));
    command(program, "W2", "&Write To Radio", &MainWindow::writeToRadio,
            Key(QStringLiteral("Ctrl+W")));
    program->addSeparator();
    // Testing a radio on line has no function behind it; its entry stays hidden.
    addAction(program, "T1", "&Test Online")->setVisible(false);
    command(program, "nBackups", "&Backups...", &MainWindow::showBackups);

    QMenu *setup = menu("nSetup", "&Setup");
    command(setup, "N4", "&Model Information", &MainWindow::chooseModel);
    setup->addSeparator();
    command(setup, "C2", "&Communication Port", &MainWindow::choosePort);
    command(setup, "nLanguage", "Language File Setup", &MainWindow::chooseLanguage);

    QMenu *view = menu("nView", "&View");
    addAction(view, "T4", "Tree &View")->setVisible(false);
    hiddenSeparator(view);
    QAction *toolbar = addAction(view, "nCool", "&Toolbar");
    toolbar->setCheckable(true);
    toolbar->setChecked(true);
    connect(toolbar, &QAction::triggered, this,
            [this](bool on) { m_toolBarPanel->setVisible(on); });
    QAction *status = addAction(view, "nBar", "&Status bar");
    status->setCheckable(true);
    status->setChecked(true);
    connect(status, &QAction::triggered, this, [this](bool on) { statusBar()->setVisible(on); });

    QMenu *window = menu("nWindow", "&Window");
    connect(addAction(window, "nC", "&Cascade"), &QAction::triggered, this,
            [this] { m_mdi->cascadeSubWindows(); });
    connect(addAction(window, "nH", "Tile Windows &Horizontally"), &QAction::triggered, this,
            [this] { tileWindows(Qt::Horizontal); });
    connect(addAction(window, "nV", "Tile Windows &Vertically"), &QAction::triggered, this,
            [this] { tileWindows(Qt::Vertical); });
    connect(addAction(window, "npl", "&Arrange Icons"), &QAction::triggered, this,
            &MainWindow::arrangeIcons);
    window->addSeparator();
    connect(addAction(window, "nCloseAll", "Close All &Windows"), &QAction::triggered, this,
            &MainWindow::closeAllWindows);
    // A menu in a menu bar is taken out of it through its menu action; hiding the QMenu itself
    // would just close the popup.
    window->menuAction()->setVisible(false);

    QMenu *help = menu("nHelp", "&Help");
    command(help, "nHelpTopics", "&Help Topics", &MainWindow::showHelp);
    help->addSeparator();
    command(help, "nAbout", "About...", &MainWindow::showAbout);
}

void MainWindow::createToolBar()
{
    m_toolBarPanel = new QWidget(this);
    m_toolBarPanel->setObjectName(QStringLiteral("pBar"));
    auto *layout = new QHBoxLayout(m_toolBarPanel);
    layout->setContentsMargins(2, 0, 2, 0);
    m_toolBar = new QToolBar(m_toolBarPanel);
    m_toolBar->setObjectName(QStringLiteral("tbar"));
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    layout->addWidget(m_toolBar);
    layout->addStretch();

    struct Tool
    {
        const char *name; // the button's name in the language file
        const char *hint;
        const char *icon;
        void (MainWindow::*slot)();
    };
    // A row with a null name stands for a separator. The slots are those of the menu commands, so
    // a button does exactly what its menu entry does.
    const Tool tools[] = {
        {"tbNew", "New", "new", &MainWindow::newDocument},
        {"tbOpen", "Open", "open", &MainWindow::openDocument},
        {"tbSave", "Save", "save", &MainWindow::saveDocument},
        {nullptr, nullptr, nullptr, nullptr},
        {"ToolButton3", "Channel Edit", "edit", &MainWindow::editChannel},
        {nullptr, nullptr, nullptr, nullptr},
        {"tbPrint", "Print", "print", &MainWindow::printReport},
        {nullptr, nullptr, nullptr, nullptr},
        {"tbRead", "Read", "read", &MainWindow::readFromRadio},
        {nullptr, nullptr, nullptr, nullptr},
        {"tbWrite", "Write", "write", &MainWindow::writeToRadio},
        {nullptr, nullptr, nullptr, nullptr},
        {"tbHelp", "Help", "help", &MainWindow::showHelp},
    };
    for (const Tool &tool : tools) {
        if (!tool.name) {
            m_toolBar->addSeparator();
            continue;
        }
        // The button's own texts differ from the menu's, so it has an action of its own.
        auto *action =
            new QAction(QIcon(QStringLiteral(":/images/%1.png").arg(QLatin1String(tool.icon))),
                        QString::fromLatin1(tool.hint), this);
        action->setToolTip(QString::fromLatin1(tool.hint));
        connect(action, &QAction::triggered, this, tool.slot);
        // The Save button joins the menu entry here, so that both are enabled and disabled
        // together. The tool bar is built before the constructor's first updateSaveActions() call,
        // which therefore reaches both.
        if (tool.slot == &MainWindow::saveDocument)
            m_saveActions.append(action);
        m_toolBar->addAction(action);
        // The tool bar makes the button when the action is added, so it can be fetched only after
        // addAction(). The name from the table goes to the button and not to the action.
        auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(action));
        button->setObjectName(QString::fromLatin1(tool.name));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
        button->setFixedWidth(25);
    }
}

void MainWindow::createStrip()
{
    // No member keeps the strip itself: the constructor reaches it as the parent of m_modelCaption
    // when it fills the layout.
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("pModel"));
    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(8, 3, 8, 3);
    auto label = [strip](const char *name, const char *text, bool showsData) {
        auto *l = new QLabel(QString::fromUtf8(text), strip);
        l->setObjectName(QString::fromLatin1(name));
        // Labels that show data are never localised.
        if (showsData) {
            l->setProperty("staticText", true);
            l->setFrameShape(QFrame::StyledPanel);
            l->setMinimumWidth(120);
        }
        return l;
    };
    m_modelCaption = label("lMode", "Model Type: ", false);
    m_modelText = label("stModel", "", true);
    m_bandCaption = label("Label4", "Frequency: ", false);
    m_bandText = label("stFreq", "", true);
    layout->addWidget(m_modelCaption);
    layout->addWidget(m_modelText);
    layout->addSpacing(24);
    layout->addWidget(m_bandCaption);
    layout->addWidget(m_bandText);
    layout->addStretch();
}

void MainWindow::createStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("MainBar"));
    // The panels in order: 0 and 4 are kept empty, 1 shows the date, 2 the time and 3 the port.
    // refreshStatus() and updateClock() address them by these numbers.
    const int widths[5] = {50, 80, 120, 180, 200};
    for (int i = 0; i < 5; ++i) {
        m_panels[i] = new QLabel(bar);
        m_panels[i]->setFixedWidth(widths[i]);
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        bar->addWidget(m_panels[i]);
    }
}

QString MainWindow::statusText(int panel) const
{
    // A number outside 0 to 4 gives an empty text instead of reading beyond the array.
    return panel >= 0 && panel < 5 ? m_panels[panel]->text() : QString();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events come again whenever the window is hidden and shown, but the setup would replace
    // the document. The flag is set before the call, so that a show event raised during the setup
    // cannot start it a second time.
    if (!m_shown) {
        m_shown = true;
        setUpOnFirstShow();
    }
}

void MainWindow::setUpOnFirstShow()
{
    // The document gets its data before anything displays it, and the language is applied before
    // refreshStatus() and showChannelWindow(), which show texts formed from both.
    const RadioModel &model = ModelCatalogue::defaultModel();
    m_document->setData(RadioData(model, model.defaultBand()));
    m_document->setFileName(QString());
    // The list test in checkPort() is case sensitive. Where the system ignores case, upper case
    // lets a stored "com3" match a listed "COM3".
    if (SerialPorts::namesAreCaseInsensitive())
        m_config->setPortName(m_config->portName().toUpper());
    m_qtTranslation->apply(m_config->languageLocale());
    Localizer::localize(this, m_config->languageFile(), true);
    setWindowTitle(ModelCatalogue::productName());
    refreshStatus();
    showChannelWindow();
    updateUndoTexts();
    // Comes after the document has been filled, so that the setup leaves no step to undo and the
    // new document counts as saved.
    m_history->startFresh(true);
    // Listing the ports means opening each: done once the window is on the screen.
    m_mdi->viewport()->installEventFilter(this);
    // Two triggers lead to checkPort(): the first paint of the work area, caught in eventFilter(),
    // and this timer in case no paint has come after 200 ms. m_portChecked lets whichever comes
    // first do the work.
    QTimer::singleShot(200, this, &MainWindow::checkPort);
    noteUnreadFiles(true);
    // A file named on the command line or by the desktop opens as File > Open opens it.
    if (!m_startFile.isEmpty())
        QTimer::singleShot(0, this, [this] { openFile(m_startFile); });
}

void MainWindow::openAfterStart(const QString &path)
{
    // Desktops may pass a file URL, which is turned into a local path; anything else is read as a
    // path and made absolute against the current directory of this moment. The path is merely
    // stored, so the call has to come before the first show, which opens it.
    const QUrl url(path);
    m_startFile = url.isLocalFile() ? url.toLocalFile() : QFileInfo(path).absoluteFilePath();
}

void MainWindow::checkPort()
{
    if (m_portChecked)
        return;
    m_portChecked = true;
    QStringList ports = m_config->availablePorts();
    const QString configured = m_config->portName();
    // A device path that the user has configured counts as available even if the listing lacks it,
    // so that it is not replaced by the first listed port below.
    if (SerialPorts::isConfiguredDevicePath(configured) && !ports.contains(configured))
        ports.append(configured);
    // With COM1 and COM4 available and a configured COM3 that was not added above, COM1 is taken.
    // An empty list leaves the setting as it is, since there is nothing better to offer.
    if (!ports.contains(configured) && !ports.isEmpty())
        m_config->setPortName(ports.front());
    refreshStatus();
}

void MainWindow::noteUnreadFiles(bool withSettings)
{
    // A missing file is treated as normal, like a loaded one; what gets listed is a file with
    // another status. The paths are gathered first so that the user sees one message, not one for
    // each file. After a language change the settings are left out, because just the language file
    // is new then.
    QStringList unread;
    auto check = [&](IniFile::LoadStatus status, const QString &path) {
        if (status != IniFile::LoadStatus::Loaded && status != IniFile::LoadStatus::Missing)
            unread.append(QDir::toNativeSeparators(path));
    };
    if (withSettings)
        check(m_config->settingsStatus(), m_config->settingsPath());
    check(m_config->languageFileStatus(), m_config->languageFilePath());
    if (!unread.isEmpty())
        MessageBox::show(m_config->message(Message::Confirmation),
                         m_config->message(Message::NotRead) + u'\n' + unread.join(u'\n'),
                         BoxKind::Info);
}

void MainWindow::refreshStatus()
{
    // Rebuilds the panels, the strip and the title from the document and the configuration as they
    // are now. It takes no arguments and keeps no state, so calling it once too often does no
    // harm, while a change of port without it leaves the old name on the screen.
    const QLocale locale = QLocale::system();
    const QChar dateSeparator = systemSeparator(locale.dateFormat(QLocale::ShortFormat), u'/');
    m_panels[0]->clear();
    m_panels[1]->setText(
        QDate::currentDate().toString(QStringLiteral("yyyy%1MM%1dd").arg(dateSeparator)));
    m_panels[2]->setText(clockText());
    m_panels[4]->clear();
    m_modelText->setText(m_document->model().displayName());
    m_bandText->setText(m_document->data().band());
    m_panels[3]->setText(m_portCaption->text() + m_config->portName());
    const QString product = ModelCatalogue::productName();
    const QString file = m_document->fileName();
    setWindowTitle(file.isEmpty() ? product : product + QStringLiteral(" [") + file + u']');
}

void MainWindow::updateClock()
{
    m_panels[2]->setText(clockText());
}

void MainWindow::showChannelWindow()
{
    if (!m_channelEditor) {
        m_channelEditor = new ChannelEditor(m_history, m_config);
        // The context menu uses the very actions of the Edit menu, so their captions, shortcuts
        // and enabled state agree. The null entries set off the groups: undo and redo, positions 0
        // to 3, then the moves.
        QList<QAction *> menu{m_undo, m_redo, nullptr};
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
        // Lets eventFilter() catch the close event of this window.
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
        // Both steps are needed: ignore() tells the caller of close() that it was refused, and
        // returning true keeps the event from the sub-window's own handler. closeAllWindows()
        // therefore minimises this window too.
        event->ignore();
        m_channelWindow->showMinimized();
        return true;
    }
    if (m_mdi && watched == m_mdi->viewport() && event->type() == QEvent::Paint && !m_portChecked) {
        // One paint is enough, so the filter is taken off at once. The zero timer lets this paint
        // finish before checkPort() starts its slow work.
        m_mdi->viewport()->removeEventFilter(this);
        QTimer::singleShot(0, this, &MainWindow::checkPort);
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The cell edit is ended first, so that its outcome counts when confirmClose() looks at the
    // modified mark.
    finishCellEdit();
    if (!confirmClose()) {
        event->ignore();
        return;
    }
    // Reached once closing is certain. Settings that cannot be written bring a message but do not
    // keep the window open.
    saveSettingsAtExit();
    event->accept();
}

bool MainWindow::confirmClose()
{
    // Up to two questions follow each other: whether to exit and, for a modified document, whether
    // to save. No to the first keeps the window open; No to the second closes it without saving. A
    // save that is cancelled or fails also gives false and keeps the window open.
    if (MessageBox::show(m_config->message(Message::Confirmation),
                         m_config->message(Message::ExitProgram), BoxKind::YesNo) == BoxAnswer::No)
        return false;
    return offerToSave();
}

void MainWindow::saveSettingsAtExit()
{
    QString error;
    if (!m_config->save(&error)) {
        MessageBox::show(m_config->message(Message::Confirmation),
                         QStringLiteral("%1\n%2").arg(
                             QDir::toNativeSeparators(m_config->settingsWritePath()), error),
                         BoxKind::Info);
    }
}

void MainWindow::finishCellEdit()
{
    // The editor is made at the first show; before that there is no cell edit to finish.
    if (m_channelEditor)
        m_channelEditor->closeEditors();
}

void MainWindow::runGridCommand(void (ChannelEditor::*command)())
{
    if (!m_channelEditor)
        return;
    // Ended first, so that the command does not clear or move channels under an open cell editor.
    finishCellEdit();
    (m_channelEditor->*command)();
    // Moving or deleting can change whether a further move is possible, so the actions are checked
    // again even if no selection signal came.
    updateChannelActions();
}

bool MainWindow::offerToSave()
{
    // True means that the calling command may go on: nothing was modified, the user does not want
    // to save, or the save succeeded. False means that the command has to stop. An unmodified
    // document is not asked about, since the second half of the condition is then skipped.
    if (!m_document->isModified() ||
        MessageBox::show(m_config->message(Message::Confirmation),
                         m_config->message(Message::SaveProgram), BoxKind::YesNo) == BoxAnswer::No)
        return true;
    // Yes, then a cancelled or failed save: the edits are still the only copy.
    return save();
}

void MainWindow::startNewDocument(const RadioModel &model, const QString &band)
{
    m_document->setData(RadioData(model, band));
    m_document->setFileName(QString());
    refreshStatus();
    // Takes the document as it stands for the saved state, so data and file name have to be set
    // before. Earlier steps are gone afterwards, and Undo does not lead back into the previous
    // document.
    m_history->startFresh(true);
}

void MainWindow::newDocument()
{
    finishCellEdit();
    if (!offerToSave())
        return;
    // The new document keeps the model and band of the present one; changing those is the work of
    // chooseModel().
    startNewDocument(m_document->model(), m_document->data().band());
}

void MainWindow::openDocument()
{
    finishCellEdit();
    if (!offerToSave())
        return;
    const QString path = chooseDataFile(this, false, m_dataFilter->text(), startFolder(), {});
    if (path.isEmpty())
        return;
    // Stored before the file is loaded, so that even after a failed load the next dialog can start
    // in the folder the user went to.
    rememberFolder(path);
    openFile(path);
}

bool MainWindow::openFile(const QString &path)
{
    // The file is loaded into a value of its own, so one that cannot be read has not overwritten
    // the channels on the screen.
    const DataFile::Loaded loaded = DataFile::load(path);
    switch (loaded.status) {
    case DataFile::Loaded::Status::Loaded:
        m_document->setData(loaded.data);
        m_document->setFileDate(loaded.savedAt);
        m_document->setFileName(path);
        // Follows the data, the date and the name, because the history takes the document as it is
        // at this moment for saved.
        m_history->startFresh(true);
        refreshStatus();
        // Values the check objects to are reported but stay in the document, and the file counts
        // as opened. writeToRadio() runs the same check and refuses to send them.
        reportProblems(m_config->message(Message::BadValues));
        return true;
    case DataFile::Loaded::Status::ModelUnknown:
        m_document->setFileName(QString());
        MessageBox::show(m_config->message(Message::Confirmation),
                         m_config->message(Message::ModError), BoxKind::Info);
        refreshStatus();
        return false;
    case DataFile::Loaded::Status::NotDataFile:
        MessageBox::show(m_config->message(Message::Confirmation),
                         m_config->message(Message::BadFile) + u'\n' +
                             QDir::toNativeSeparators(path) + u'\n' + loaded.error,
                         BoxKind::Info);
        return false;
    }
    return false;
}

bool MainWindow::save(const QString &proposed)
{
    // A document with a name is written without asking, and the proposed path is then not looked
    // at. For an untitled one the proposal gives the folder and file name offered in the dialog;
    // without it the dialog starts in startFolder() with no name.
    if (m_document->fileName().isEmpty()) {
        const QString folder =
            proposed.isEmpty() ? startFolder() : QFileInfo(proposed).absolutePath();
        const QString path = chooseDataFile(this, true, m_dataFilter->text(), folder,
                                            QFileInfo(proposed).fileName());
        if (path.isEmpty())
            return false;
        rememberFolder(path);
        m_document->setFileName(path);
    }
    QString error;
    if (!DataFile::save(m_document->fileName(), m_document->data(), &error)) {
        MessageBox::show(m_config->message(Message::Confirmation),
                         QDir::toNativeSeparators(m_document->fileName()) + u'\n' + error,
                         BoxKind::Info);
        return false;
    }
    // The clean mark moves only after the write has succeeded. A failed write leaves the document
    // modified and returns false, which makes offerToSave() stop the command that would have
    // replaced it.
    m_history->markSaved();
    return true;
}

QString MainWindow::startFolder() const
{
    // The open file's folder, else where the dealer last took a file from, else home.
    if (!m_document->fileName().isEmpty())
        return QFileInfo(m_document->fileName()).absolutePath();
    // A remembered folder may be gone, for instance on a drive since removed; isDir() then fails
    // and the home folder is used.
    const QString last = m_config->preferences().value(Preferences::LastFolder);
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

void MainWindow::rememberFolder(const QString &path)
{
    m_config->preferences().setValue(Preferences::LastFolder, QFileInfo(path).absolutePath());
}

QString MainWindow::proposedName(const QString &suffix) const
{
    // An untitled document is named after its model with the brackets removed: "A (B)" gives "A
    // B.csv". With a file open, only the last suffix is dropped, so "list.old.dat" gives
    // "list.old.csv".
    const QString file = m_document->fileName();
    const QString base = file.isEmpty()
                             ? m_document->model().displayName().remove(u'(').remove(u')')
                             : QFileInfo(file).completeBaseName();
    return base + u'.' + suffix;
}

void MainWindow::saveDocument()
{
    finishCellEdit();
    save();
    refreshStatus();
}

void MainWindow::saveDocumentAs()
{
    finishCellEdit();
    const QString previous = m_document->fileName();
    // An empty name is what makes save() open its dialog; the previous path goes along as the
    // proposal.
    m_document->setFileName(QString());
    save(previous);
    refreshStatus();
}

ReportTables MainWindow::reportTables() const
{
    return ReportBuilder::build(m_document->data(), m_config->languageFile(), m_config->messages());
}

ReportPreview::Options MainWindow::printOptions() const
{
    // Built anew for each print or preview, so that folder and file name follow the document as it
    // is now. The paper is stored as text, which paperOf() reads here and paperText() writes in
    // keepPrintOptions().
    ReportPreview::Options options;
    options.paper = ReportPreview::paperOf(m_config->preferences().value(Preferences::Paper));
    options.caption = m_config->message(Message::Confirmation);
    options.exportTip = m_pdfExport->text();
    options.folder = startFolder();
    options.fileName = proposedName(QStringLiteral("pdf"));
    return options;
}

void MainWindow::keepPrintOptions(const ReportPreview::Options &before,
                                  const ReportPreview::Options &after)
{
    // The paper chosen stays for the next run; so does a folder a PDF went to.
    m_config->preferences().setValue(Preferences::Paper, ReportPreview::paperText(after.paper));
    // rememberFolder() cuts off the last part of the path it gets, so the file name is joined on
    // for it to remove; the bare folder would be stored as its parent.
    if (after.folder != before.folder)
        rememberFolder(after.folder + QStringLiteral("/") + after.fileName);
}

void MainWindow::printReport()
{
    finishCellEdit();
    // Two copies are needed: the print dialog changes the second, and the first shows afterwards
    // whether the folder was changed.
    const ReportPreview::Options before = printOptions();
    ReportPreview::Options options = before;
    if (ReportPreview::print(this, reportTables(), &options))
        keepPrintOptions(before, options);
}

void MainWindow::previewReport()
{
    finishCellEdit();
    const ReportPreview::Options before = printOptions();
    ReportPreview::Options options = before;
    ReportPreview::preview(this, reportTables(), &options);
    // Unlike after printReport(), the options are kept whatever came of the preview, because the
    // paper can be chosen there without printing.
    keepPrintOptions(before, options);
}

void MainWindow::editChannel()
{
    finishCellEdit();
    // The dialog gets the history itself, so its changes are made there while it is open and
    // nothing is left to take over after exec().
    ChannelDialog dialog(m_history, m_config, this);
    dialog.setStartChannel(m_channelEditor->currentChannel());
    dialog.setChannelLimit(m_document->channelCount());
    dialog.exec();
}

void MainWindow::batchEdit()
{
    finishCellEdit();
    BatchEditDialog dialog(m_history, m_config, this);
    dialog.setChannelLimit(m_document->channelCount());
    dialog.setProblemWords(problemWords());
    dialog.exec();
}

void MainWindow::editSettings()
{
    finishCellEdit();
    // This dialog works differently from the channel dialogs: it edits settings handed to it, and
    // they reach the history as one step if the user accepts. Cancel needs no undoing.
    RadioSettingsDialog dialog(m_document->data().settings(), m_config, this);
    // A step name is a message with its arguments and a cell field, the last two empty here. The
    // parts are kept instead of a finished text so that the step can be named again in another
    // language.
    if (dialog.exec() == QDialog::Accepted)
        m_history->setSettings(dialog.settings(), {Message::UndoSettings, {}, {}});
}

void MainWindow::editTestFrequencies()
{
    finishCellEdit();
    TestFrequencyDialog dialog(m_document->testFrequencies(), m_document->model(),
                               m_document->data().bandEdges(), m_config, this);
    if (dialog.exec() == QDialog::Accepted)
        m_document->setTestFrequencies(dialog.frequencies());
}

void MainWindow::editMessages()
{
    finishCellEdit();
    EmbeddedMessageDialog dialog(m_document->data().messages(), m_config, this);
    if (dialog.exec() == QDialog::Accepted)
        m_history->setMessages(dialog.messages(), {Message::UndoMessages, {}, {}});
}

void MainWindow::readFromRadio()
{
    finishCellEdit();
    // Edits not yet saved are offered for saving before the radio replaces them.
    if (!offerToSave())
        return;
    ReadRadioDialog dialog(m_config, this);
    dialog.exec();
    // A read that did not complete changes nothing.
    if (!dialog.readDone())
        return;
    // One step like any other: Undo brings back what was open before the read.
    m_history->replaceData(dialog.readData(), QString(), {Message::UndoRead, {}, {}});
    refreshStatus();
    // The backup holds what the radio sent. It comes last, when the data is already in the
    // document, so a failure here loses nothing.
    keepBackup(dialog.readData());
}

void MainWindow::writeToRadio()
{
    finishCellEdit();
    // What the radio would not accept is never sent to it.
    if (reportProblems(m_config->message(Message::NotWritten)))
        return;
    WriteRadioDialog dialog(m_document->data(), m_config, this);
    // The choice to keep a copy first goes into the dialog and is stored again once it closes,
    // whether or not anything was written, so that the next write starts with it.
    dialog.setKeepCopyFirst(m_config->preferences().flag(Preferences::KeepCopyBeforeWrite));
    dialog.exec();
    m_config->preferences().setFlag(Preferences::KeepCopyBeforeWrite, dialog.keepsCopyFirst());
}

void MainWindow::keepBackup(const RadioData &radioData)
{
    BackupStore store(m_config->backupFolder());
    QString error;
    // An empty result from keep() means failure, with the reason in error. The method ends here
    // after a success, and also after a failure if an earlier one in this run was already
    // reported.
    if (!store.keep(radioData, QDateTime::currentDateTime(), &error).isEmpty() ||
        m_backupFailureTold)
        return;
    // A copy that cannot be kept never spoils the read; the dealer hears of it once.
    m_backupFailureTold = true;
    MessageBox::show(
        m_config->message(Message::Caution),
        m_config->message(Message::BackupFailed).arg(QDir::toNativeSeparators(store.folder())) +
            u'\n' + error,
        BoxKind::Info);
}

void MainWindow::showBackups()
{
    finishCellEdit();
    BackupsDialog dialog(m_config->backupFolder(), m_config, this);
    if (dialog.exec() != QDialog::Accepted || dialog.chosenPath().isEmpty())
        return;
    // Asked after a backup has been chosen, so that looking through the list and cancelling brings
    // no save question.
    if (!offerToSave())
        return;
    // A copy opens as a new document, so that Save asks where and the copy stays as it was kept.
    if (openFile(dialog.chosenPath())) {
        // openFile() has set the backup's path as the file name, and clearing it protects the
        // backup from being overwritten. It also enables Save although nothing is modified,
        // because an untitled document can be saved at any time.
        m_document->setFileName(QString());
        refreshStatus();
    }
}

void MainWindow::undo()
{
    // An open editor is closed first, so that the step is not taken back underneath a cell edit in
    // progress.
    finishCellEdit();
    m_history->stack()->undo();
}

void MainWindow::redo()
{
    finishCellEdit();
    m_history->stack()->redo();
}

void MainWindow::updateUndoTexts()
{
    // The prefix "&Undo" and a step called "Paste" give "&Undo Paste". With nothing to undo the
    // step's text is empty and the prefix stands alone, without a trailing space.
    auto caption = [](const LocalizedTexts *prefix, const QString &step) {
        return step.isEmpty() ? prefix->text() : prefix->text() + u' ' + step;
    };
    m_undo->setText(caption(m_undoCaption, m_history->stack()->undoText()));
    m_redo->setText(caption(m_redoCaption, m_history->stack()->redoText()));
}

void MainWindow::updateChannelActions()
{
    // The positions used below need all six grid actions and an editor to ask. The clipboard
    // signal is connected in the constructor, so a call can come before the editor exists.
    if (!m_channelEditor || m_channelActions.size() < 6)
        return;
    // Paste is position 2, the moves are 4 and 5. The test is for text of any kind, not for text
    // that holds channels; Cut, Copy and Delete are left as they are.
    const bool clipboardHasText = !QGuiApplication::clipboard()->text().isEmpty();
    m_channelActions[2]->setEnabled(clipboardHasText);
    m_channelActions[4]->setEnabled(m_channelEditor->canMoveUp());
    m_channelActions[5]->setEnabled(m_channelEditor->canMoveDown());
}

void MainWindow::importChannelList()
{
    finishCellEdit();
    // chooseDataFile() is not used here because it sets the dat suffix and the object names of the
    // data file dialogs.
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("odImport"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(m_importFilter->text());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(startFolder());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    rememberFolder(dialog.selectedFiles().constFirst());
    importChannels(dialog.selectedFiles().constFirst());
}

bool MainWindow::importChannels(const QString &path)
{
    // The work goes in stages: read the bytes, pick a model, parse, show a preview, apply. The
    // document is not changed until the preview is accepted, so each early return leaves it as it
    // was.
    QByteArray bytes;
    QString why;
    const FileAccess::ReadStatus status =
        FileAccess::readRegularFile(path, ChannelCsv::MaxBytes, &bytes, &why);
    ChannelCsv::Import import;
    // The open document's model, unless the list's frequencies fit only another one.
    const RadioModel &current = m_document->model();
    // Models are compared by address from here on: as long as model points to current, the list is
    // meant for the open document, and the later tests rely on that.
    const RadioModel *model = &current;
    QString band = m_document->data().band();
    QStringList notices;
    if (status == FileAccess::ReadStatus::TooLarge) {
        import.failure = ChannelCsv::Failure::TooLarge;
    } else if (status == FileAccess::ReadStatus::Read) {
        const ChannelCsv::ModelFit fit = ChannelCsv::fitModels(bytes);
        // Three outcomes are possible. The current model fits and nothing is said; another one is
        // chosen, and model and band change with a notice; or none fits, chosen is null, and the
        // list is read for the current model with a notice saying so.
        const RadioModel *chosen = fit.choice(&current);
        if (chosen && chosen != &current) {
            model = chosen;
            band = ChannelCsv::bandFor(bytes, *chosen);
            notices << m_config->message(Message::ListModelChosen)
                           .arg(chosen->displayName(), band.trimmed());
        } else if (!chosen) {
            notices << m_config->message(Message::ListNoModel).arg(current.displayName());
        }
        import = ChannelCsv::read(bytes, *model, BandTable::edges(band),
                                  {m_channelEditor->vocabulary()});
        if (import.zeroBased)
            notices << m_config->message(Message::ListZeroBased);
        if (import.namesNotKept > 0)
            notices << m_config->message(Message::ListNamesNotKept)
                           .arg(QString::number(import.namesNotKept));
    }
    // For a file that was read or is too large, the wording comes from import.failure and replaces
    // why. Any other status keeps the reason given by readRegularFile(). The test below then
    // treats an empty text as success.
    if (status == FileAccess::ReadStatus::Read || status == FileAccess::ReadStatus::TooLarge)
        why = ChannelListTexts::describe(*m_config, import.failure);
    if (!why.isEmpty()) {
        MessageBox::show(m_config->message(Message::Caution),
                         m_config->message(Message::ImportFailed) + u'\n' +
                             QDir::toNativeSeparators(path) + u'\n' + why,
                         BoxKind::Info);
        return false;
    }
    ImportDialog preview(path, import, m_channelEditor->vocabulary(), m_config, this);
    preview.setNotices(notices);
    // Channels for another model cannot be mixed with those of the open document. The whole list
    // is required, and preview.mode() is not asked for in that case.
    if (model != &current)
        preview.requireWholeList();
    if (preview.exec() != QDialog::Accepted)
        return false;
    const StepName step{Message::UndoImport, {QFileInfo(path).fileName()}, {}};
    // For the same model the chosen mode decides how the list joins the present channels, and the
    // outcome goes to the history as one step. File name and settings stay.
    if (model == &current) {
        m_history->setChannels(import.apply(m_document->data().channels(), preview.mode()), step);
        return true;
    }
    // A list for the other model makes a document of that model, untitled, with the
    // settings and messages it had.
    RadioData next(*model, band);
    next.setSettings(m_document->data().settings());
    next.setMessages(m_document->data().messages());
    // The list is laid over blank channels, as many as the new model has, so nothing of the old
    // document's channels gets in.
    const QList<Channel> channels =
        import.apply(QList<Channel>(next.channelCount()), ChannelCsv::ApplyMode::ReplaceAll);
    // Channels are numbered from 1 but the list from 0: channel 1 takes channels[0], and the last
    // one takes channels[channelCount() - 1].
    for (int n = 1; n <= next.channelCount(); ++n)
        next.setChannel(n, channels[n - 1]);
    // The empty file name keeps Save from writing the other model's data over the old file. As it
    // is one step, Undo brings back the former document together with its name.
    m_history->replaceData(next, QString(), step);
    refreshStatus();
    return true;
}

void MainWindow::exportChannelList()
{
    finishCellEdit();
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("sdExport"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(m_exportFilters->items());
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(startFolder());
    dialog.selectFile(proposedName(QStringLiteral("csv")));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    rememberFolder(dialog.selectedFiles().constFirst());
    // Both layouts are written to csv files, so the chosen filter decides and not the suffix. It
    // is compared as text, which means that the two filters must read differently in every
    // language, or the grid layout could not be chosen.
    exportChannels(dialog.selectedFiles().constFirst(),
                   dialog.selectedNameFilter() == m_exportFilters->item(1));
}

bool MainWindow::exportChannels(const QString &path, bool exchangeLayout)
{
    // The grid's columns in English, as the command line writes and reads them.
    const QByteArray bytes =
        ChannelCsv::write(m_document->data(),
                          exchangeLayout ? ChannelCsv::Layout::Exchange : ChannelCsv::Layout::Grid)
            .toUtf8();
    QString error;
    if (FileAccess::writeFile(path, bytes, &error)) {
        // What that layout cannot carry is said once, so that a re-import surprises nobody.
        const QList<int> lost = ChannelCsv::lostInExchange(m_document->data());
        // This comes after the file has been written: it informs and does not ask, and the export
        // counts as successful either way.
        if (exchangeLayout && !lost.isEmpty())
            MessageBox::show(
                m_config->message(Message::Caution),
                m_config->message(Message::ExportNoFlags).arg(ChannelListTexts::channelSet(lost)),
                BoxKind::Info);
        return true;
    }
    MessageBox::show(m_config->message(Message::Confirmation),
                     QDir::toNativeSeparators(path) + u'\n' + error, BoxKind::Info);
    return false;
}

void MainWindow::chooseModel()
{
    finishCellEdit();
    ModelDialog dialog(m_document->model().displayName(), m_document->data().band(), m_config,
                       this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A modified document meets two questions: here whether its data may be cleared, and later in
    // offerToSave() whether to save it first. No here ends the command; No there goes on without
    // saving.
    if (m_document->isModified() &&
        MessageBox::show(m_config->message(Message::Confirmation),
                         m_config->message(Message::ClearData), BoxKind::YesNo) == BoxAnswer::No)
        return;
    // The dialog returns a name, and one the catalogue does not know gives null; the command then
    // ends with the document unchanged.
    const RadioModel *model = ModelCatalogue::findByName(dialog.modelName());
    if (!model)
        return;
    // The save question is about the document as it stands, before the model changes.
    if (!offerToSave())
        return;
    // Blank data for the new model replaces everything in one step and the document becomes
    // untitled, so that Save cannot overwrite the old model's file.
    m_history->replaceData(RadioData(*model, dialog.bandLabel()), QString(),
                           {Message::UndoModel, {model->displayName()}, {}});
    refreshStatus();
}

void MainWindow::choosePort()
{
    finishCellEdit();
    PortDialog dialog(m_config, this);
    dialog.exec();
    // The dialog's result is not asked for: whatever port the configuration holds by now is shown.
    refreshStatus();
}

void MainWindow::chooseLanguage()
{
    finishCellEdit();
    LanguageDialog dialog(m_config, this);
    dialog.exec();
    if (!dialog.isChanged())
        return;
    // The order matters. The configuration changes first, because the locale and the language file
    // are read from it. The window's texts follow, then refreshStatus(), which joins a translated
    // prefix with the port name. The editor comes before renameSteps(), since step names use its
    // column titles, and the sub-window takes its title from the editor last.
    m_config->setLanguage(dialog.languageIndex(), dialog.languageName());
    m_qtTranslation->apply(m_config->languageLocale());
    Localizer::localize(this, m_config->languageFile(), true);
    refreshStatus();
    m_channelEditor->relocalize();
    m_history->renameSteps();
    m_channelWindow->setWindowTitle(m_channelEditor->windowTitle());
    noteUnreadFiles(false);
}

void MainWindow::showHelp()
{
    finishCellEdit();
    // One viewer at a time: while the one started last is running, nothing more opens.
    if (m_helpViewer->state() != QProcess::NotRunning)
        return;
    const QString path = helpDocument();
    // A viewer program that has been set takes precedence over the system's own choice on every
    // platform.
    if (!m_helpViewerProgram.isEmpty()) {
        m_helpViewer->start(m_helpViewerProgram, {path});
        return;
    }
#ifdef Q_OS_WIN
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
#else
    m_helpViewer->start(QStringLiteral("xdg-open"), {path});
#endif
}

QString MainWindow::helpDocument() const
{
    // The compiled guide where something can show it, else the same guide as
    // HTML pages for the browser.
    const QString compiled = m_config->helpFilePath();
    const QString pages = m_config->helpPagePath();
    // When m_chmViewerAvailable is set, its answer stands in for asking the system, which may
    // start a process and wait for it.
    const bool viewer = m_chmViewerAvailable ? m_chmViewerAvailable() : hasChmViewer();
    if (QFileInfo::exists(compiled) && (viewer || !QFileInfo::exists(pages)))
        return compiled;
    // The pages are used when the compiled guide is missing or nothing can show it. If neither
    // file exists, the compiled path is returned all the same, so a returned path is no proof that
    // the file is there.
    return QFileInfo::exists(pages) ? pages : compiled;
}

bool MainWindow::hasChmViewer()
{
#ifdef Q_OS_WIN
    return true;
#else
    QProcess query;
    // xdg-mime prints the application registered for the type and prints nothing if there is none,
    // so the output is tested as well as the exit code. A tool that is not installed makes the
    // wait fail and counts as no viewer. The call can hold up the window for three seconds.
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("application/vnd.ms-htmlhelp")});
    if (!query.waitForFinished(3000))
        return false;
    return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
#endif
}

void MainWindow::showAbout()
{
    finishCellEdit();
    AboutDialog dialog(m_config, this);
    dialog.exec();
}

ProblemWords MainWindow::problemWords()
{
    // The words come from the captions and titles now on the screen, so that a report names a
    // field just as the user sees it. They are gathered anew for each report and thus follow a
    // language change.
    ProblemWords words;
    words.model = m_modelCaption->text();
    words.band = m_bandCaption->text();
    words.channel = m_config->message(Message::Channel);
    using Field = DocumentProblem::Field;
    const ChannelTableModel::Texts &texts = m_channelEditor->tableModel()->texts();
    words.fields[Field::Rx] = texts.titles.value(int(Channel::Field::Rx));
    words.fields[Field::Tx] = texts.titles.value(int(Channel::Field::Tx));
    words.fields[Field::Decode] = texts.titles.value(int(Channel::Field::DecodeTone));
    words.fields[Field::Encode] = texts.titles.value(int(Channel::Field::EncodeTone));
    const IniFile &language = m_config->languageFile();
    // The labels of the message dialog are read straight from its section of the language file,
    // with English as the fallback, so that the dialog itself need not be built.
    const QString section = QStringLiteral("fEmbeddedMessage");
    words.fields[Field::MessageA] =
        language.value(section, QStringLiteral("Label1.Caption"), QStringLiteral("Message A"));
    words.fields[Field::MessageB] =
        language.value(section, QStringLiteral("Label2.Caption"), QStringLiteral("Message B"));
    // This dialog is built but not shown; it serves to supply the names of its settings.
    RadioSettingsDialog settings(m_document->data().settings(), m_config, this);
    words.settings = settings.settingNames();
    return words;
}

bool MainWindow::reportProblems(const QString &heading)
{
    // Returns true if problems were found and shown, not if the check passed. writeToRadio() stops
    // on true, while openFile() ignores the result.
    const QList<DocumentProblem> problems =
        DocumentCheck::check(m_document->data(), m_channelEditor->noneText());
    if (problems.isEmpty())
        return false;
    // Fetched only once there is something to report, since problemWords() builds a whole settings
    // dialog.
    const ProblemWords words = problemWords();
    QStringList lines{heading};
    for (const DocumentProblem &problem : problems)
        lines.append(DocumentCheck::describe(problem, words));
    MessageBox::show(m_config->message(Message::Caution), lines.join(u'\n'), BoxKind::Info);
    return true;
}

void MainWindow::tileWindows(Qt::Orientation orientation)
{
    const QList<QMdiSubWindow *> windows = m_mdi->subWindowList();
    if (windows.isEmpty())
        return;
    const QSize area = m_mdi->viewport()->size();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *w = windows[i];
        // A minimised or maximised window is restored first, so that the geometry set below
        // applies to its normal state.
        w->showNormal();
        // Multiplying before dividing spreads the rounding: three windows in a height of 500 start
        // at 0, 166 and 333, each 166 high. Adding up rounded heights would start the third at 332
        // and leave the whole remainder at the bottom.
        if (orientation == Qt::Horizontal)
            w->setGeometry(0, i * area.height() / n, area.width(), area.height() / n);
        else
            w->setGeometry(i * area.width() / n, 0, area.width() / n, area.height());
    }
}

void MainWindow::arrangeIcons()
{
    // x grows by the width of each minimised window and skips the others, so two of width 160
    // stand at 0 and 160 along the bottom edge.
    int x = 0;
    for (QMdiSubWindow *w : m_mdi->subWindowList()) {
        if (!w->isMinimized())
            continue;
        w->move(x, m_mdi->viewport()->height() - w->height());
        x += w->width();
    }
}

void MainWindow::closeAllWindows()
{
    // The loop runs over a list fetched beforehand, because closing can change the area's own
    // list. It goes from the last window back to the first.
    const QList<QMdiSubWindow *> windows = m_mdi->subWindowList();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        (*it)->close();
}
