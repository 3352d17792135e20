#include "gui/MainWindow.h"

#include "core/DataFile.h"
#include "core/DocumentCheck.h"
#include "core/DocumentSnapshot.h"
#include "core/Program.h"
#include "core/SysInfo.h"
#include "core/SharedState.h"
#include "gui/ChannelGridView.h"
#include "gui/BatchEditDialog.h"
#include "gui/ChannelDialog.h"
#include "gui/ChannelEditor.h"
#include "core/IniFile.h"
#include "gui/Localizer.h"
#include "gui/MessageBox.h"
#include "core/MessageCatalog.h"
#include "gui/AboutDialog.h"
#include "gui/LanguageDialog.h"
#include "core/SerialPorts.h"
#include "gui/PortDialog.h"
#include "gui/TestFrequencyDialog.h"
#include "gui/TransferDialog.h"
#include "core/Catalogue.h"
#include "core/ChannelTable.h"
#include "core/ModelCatalogue.h"
#include "core/TextGrid.h"
#include "gui/ModelDialog.h"
#include "gui/ReportPreview.h"
#include "core/ReportTables.h"
#include "core/RadioSettings.h"
#include "gui/RadioSettingsDialog.h"
#include "gui/EmbeddedMessageDialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// The pictures live in the GUI library, a static library: register them before use.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace {

QString &helpViewer()
{
    static QString program;
    return program;
}

// The first character of the system's format that is not a letter, or the fallback.
QChar systemSeparator(const QString &format, QChar fallback)
{
    for (const QChar c : format) {
        if (!c.isLetter() && !c.isSpace())
            return c;
    }
    return fallback;
}

struct ToolDef
{
    const char *name;
    const char *hint;
    const char *icon;
    int tag;
};

const ToolDef Tools[] = {
    {"tbNew", "New", "new", 1},
    {"tbOpen", "Open", "open", 2},
    {"tbSave", "Save", "save", 3},
    {nullptr, nullptr, nullptr, 0},
    {"ToolButton3", "Channel Edit", "edit", 10},
    {nullptr, nullptr, nullptr, 0},
    {"tbPrint", "Print", "print", 7},
    {nullptr, nullptr, nullptr, 0},
    {"tbRead", "Read", "read", 20},
    {nullptr, nullptr, nullptr, 0},
    {"tbWrite", "Write", "write", 21},
    {nullptr, nullptr, nullptr, 0},
    {"tbHelp", "Help", "help", 34},
};

} // namespace

void MainWindow::SetHelpViewer(const QString &program)
{
    helpViewer() = program;
}

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    initResources();
    setObjectName(QStringLiteral("fMainFrm"));
    setWindowTitle(All().ProductName);
    setWindowIcon(QIcon(QStringLiteral(":/images/veltrax.png")));

    ImBack.load(QStringLiteral(":/images/background.png"));

    createMenus();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createToolBar();
    layout->addWidget(pBar);
    createStrip();
    layout->addWidget(lMode->parentWidget());
    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(QBrush(ImBack));
    layout->addWidget(m_mdi, 1);
    setCentralWidget(central);
    createStatusBar();

    lCom = new QLabel(QStringLiteral("Port: "), this);
    lCom->setObjectName(QStringLiteral("lCom"));
    lCom->hide();
    cbCom = new QComboBox(this);
    cbCom->setObjectName(QStringLiteral("cbCom"));
    SetComponentTag(cbCom, -2);
    cbCom->hide();
    auto *cbFreq = new QComboBox(this);
    cbFreq->setObjectName(QStringLiteral("cbFreq"));
    SetComponentTag(cbFreq, -2);
    cbFreq->hide();
    auto *button1 = new QPushButton(QStringLiteral("Save Lang"), this);
    button1->setObjectName(QStringLiteral("Button1"));
    button1->hide();

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, &MainWindow::TimerTimer);
    Timer->start();

    m_helpViewer = new QProcess(this);
}

MainWindow::~MainWindow()
{
    // A help viewer still open goes with the program.
    if (m_helpViewer->state() != QProcess::NotRunning) {
        m_helpViewer->kill();
        m_helpViewer->waitForFinished(1000);
    }
}

QAction *MainWindow::addCommand(QMenu *menu, const char *name, const char *caption, int tag,
                               const QKeySequence &shortcut)
{
    auto *action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    SetComponentTag(action, tag);
    menu->addAction(action);
    if (tag > 0)
        connect(action, &QAction::triggered, this, [this, tag] { DispatchCommand(tag); });
    return action;
}

void MainWindow::createMenus()
{
    auto menu = [this](const char *name, const char *title) {
        QMenu *m = menuBar()->addMenu(QString::fromUtf8(title));
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    auto hiddenSeparator = [](QMenu *m) { m->addSeparator()->setVisible(false); };

    QMenu *nFile = menu("nFile", "&File");
    addCommand(nFile, "N1", "&New", 1, QKeySequence(QStringLiteral("Ctrl+N")));
    addCommand(nFile, "O1", "&Open", 2, QKeySequence(QStringLiteral("Ctrl+O")));
    addCommand(nFile, "S2", "&Save", 3, QKeySequence(QStringLiteral("Ctrl+S")));
    addCommand(nFile, "A1", "Save &As", 4, QKeySequence(QStringLiteral("Ctrl+A")));
    nFile->addSeparator();
    addCommand(nFile, "P2", "&Print", 7, QKeySequence(QStringLiteral("Ctrl+P")));
    addCommand(nFile, "V2", "Print Pre&view", 8, QKeySequence(QStringLiteral("Ctrl+V")));
    nFile->addSeparator();
    QAction *nExit = addCommand(nFile, "nExit", "&Exit", 0, QKeySequence(QStringLiteral("Ctrl+X")));
    connect(nExit, &QAction::triggered, this, &QWidget::close);

    QMenu *nEdit = menu("nEdit", "&Edit");
    addCommand(nEdit, "E1", "&Channel Edit", 10, QKeySequence(Qt::Key_F11));
    addCommand(nEdit, "E2", "&Batch Channel Edit", 36, QKeySequence(Qt::Key_F10));
    nEdit->addSeparator();
    addCommand(nEdit, "E12", "Function &Setting", 37);
    hiddenSeparator(nEdit);
    addCommand(nEdit, "E10", "&Test Frequency", 18)->setVisible(false);
    addCommand(nEdit, "E11", "Embedded &Message", 19)->setVisible(false);

    QMenu *nProgram = menu("nProgram", "&Program");
    addCommand(nProgram, "R1", "&Read From Radio", 20, QKeySequence(QStringLiteral("Ctrl+R")));
    addCommand(nProgram, "W2", "&Write To Radio", 21, QKeySequence(QStringLiteral("Ctrl+W")));
    nProgram->addSeparator();
    T1 = addCommand(nProgram, "T1", "&Test Online", 22);
    T1->setVisible(false);

    QMenu *nSetup = menu("nSetup", "&Setup");
    addCommand(nSetup, "N4", "&Model Information", 9);
    nSetup->addSeparator();
    addCommand(nSetup, "C2", "&Communication Port", 24);
    addCommand(nSetup, "nLanguage", "Language File Setup", 25);

    QMenu *nView = menu("nView", "&View");
    addCommand(nView, "T4", "Tree &View", 0)->setVisible(false);
    hiddenSeparator(nView);
    nCool = addCommand(nView, "nCool", "&Toolbar", 0);
    nCool->setCheckable(true);
    nCool->setChecked(true);
    connect(nCool, &QAction::triggered, this, [this](bool on) { pBar->setVisible(on); });
    nBar = addCommand(nView, "nBar", "&Status bar", 0);
    nBar->setCheckable(true);
    nBar->setChecked(true);
    connect(nBar, &QAction::triggered, this, [this](bool on) { statusBar()->setVisible(on); });

    QMenu *nWindow = menu("nWindow", "&Window");
    addCommand(nWindow, "nC", "&Cascade", 29);
    addCommand(nWindow, "nH", "Tile Windows &Horizontally", 30);
    addCommand(nWindow, "nV", "Tile Windows &Vertically", 31);
    addCommand(nWindow, "npl", "&Arrange Icons", 32);
    nWindow->addSeparator();
    addCommand(nWindow, "nCloseAll", "Close All &Windows", 33);
    nWindow->menuAction()->setVisible(false);

    QMenu *nHelp = menu("nHelp", "&Help");
    addCommand(nHelp, "nHelpTopics", "&Help Topics", 34);
    nHelp->addSeparator();
    addCommand(nHelp, "nAbout", "About...", 35);
}

void MainWindow::createToolBar()
{
    pBar = new QWidget(this);
    pBar->setObjectName(QStringLiteral("pBar"));
    auto *layout = new QHBoxLayout(pBar);
    layout->setContentsMargins(2, 0, 2, 0);
    tbar = new QToolBar(pBar);
    tbar->setObjectName(QStringLiteral("tbar"));
    tbar->setIconSize(QSize(16, 16));
    tbar->setMovable(false);
    tbar->setFloatable(false);
    layout->addWidget(tbar);
    layout->addStretch();
    for (const ToolDef &def : Tools) {
        if (!def.name) {
            tbar->addSeparator();
            continue;
        }
        auto *button = new QToolButton(tbar);
        button->setObjectName(QString::fromLatin1(def.name));
        button->setText(QString::fromLatin1(def.hint));
        button->setToolTip(QString::fromLatin1(def.hint));
        button->setIcon(QIcon(QStringLiteral(":/images/%1.png").arg(QLatin1String(def.icon))));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
        button->setFixedWidth(25);
        SetComponentTag(button, def.tag);
        const int tag = def.tag;
        connect(button, &QToolButton::clicked, this, [this, tag] { DispatchCommand(tag); });
        tbar->addWidget(button);
    }
}

void MainWindow::createStrip()
{
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("pModel"));
    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(8, 3, 8, 3);
    auto label = [strip](const char *name, const char *text, bool isStatic) {
        auto *l = new QLabel(QString::fromUtf8(text), strip);
        l->setObjectName(QString::fromLatin1(name));
        // Static texts show data and are never localised.
        if (isStatic) {
            l->setProperty("staticText", true);
            l->setFrameShape(QFrame::StyledPanel);
            l->setMinimumWidth(120);
        }
        return l;
    };
    lMode = label("lMode", "Model Type: ", false);
    stModel = label("stModel", "", true);
    Label4 = label("Label4", "Frequency: ", false);
    stFreq = label("stFreq", "", true);
    layout->addWidget(lMode);
    layout->addWidget(stModel);
    layout->addSpacing(24);
    layout->addWidget(Label4);
    layout->addWidget(stFreq);
    layout->addStretch();
}

void MainWindow::createStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("MainBar"));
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
    return panel >= 0 && panel < 5 ? m_panels[panel]->text() : QString();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void MainWindow::FormShow()
{
    SharedState &all = All();
    T1->setVisible(all.TestOnlineVisible);
    SelectModel(MacList().Items(0));
    all.BandLabel = all.CurrentModel ? all.CurrentModel->DefaultBand : QString();

    QStringList ports;
    ListSerialPorts(&ports);
    if (IsConfiguredDevicePath(all.PortName) && !ports.contains(all.PortName))
        ports.append(all.PortName);
    cbCom->clear();
    cbCom->addItems(ports);
    if (PortNamesAreCaseInsensitive())
        all.PortName = all.PortName.toUpper();
    const int match = ports.indexOf(all.PortName);
    if (match >= 0) {
        cbCom->setCurrentIndex(match);
    } else if (!ports.isEmpty()) {
        cbCom->setCurrentIndex(0);
        all.PortName = ports.front();
    }

    ParseBandLabel();
    FileName.clear();
    ApplyLanguage(this, true);
    setWindowTitle(all.ProductName);
    lCom->hide();
    lMode->show();
    RefreshStatus();
    ShowChannelWindow();
    all.Modified = false;
    noteUnreadFiles(true);
}

void MainWindow::noteUnreadFiles(bool withSettings)
{
    const SharedState &all = All();
    QStringList unread;
    auto check = [&](int status, const QString &path) {
        const auto s = IniFile::LoadStatus(status);
        if (s != IniFile::LoadStatus::Loaded && s != IniFile::LoadStatus::Missing)
            unread.append(QDir::toNativeSeparators(path));
    };
    if (withSettings)
        check(all.SysInfoStatus, SysInfoPath());
    check(all.LanguageFileStatus, LanguageFilePath(all.LanguageName));
    if (!unread.isEmpty())
        MsgBox(Lang().Confirmation, Lang().NotRead + u'\n' + unread.join(u'\n'), MsgInfo);
}

void MainWindow::RefreshStatus()
{
    const SharedState &all = All();
    const QLocale locale = QLocale::system();
    const QChar dateSep = systemSeparator(locale.dateFormat(QLocale::ShortFormat), u'/');
    const QChar timeSep = systemSeparator(locale.timeFormat(QLocale::ShortFormat), u':');
    const QDateTime now = QDateTime::currentDateTime();
    m_panels[0]->clear();
    m_panels[1]->setText(now.date().toString(QStringLiteral("yyyy%1MM%1dd").arg(dateSep)));
    m_panels[2]->setText(now.time().toString(QStringLiteral("HH%1mm%1ss").arg(timeSep)));
    m_panels[4]->clear();
    stModel->setText(all.ModelName);
    stFreq->setText(all.BandLabel);
    m_panels[3]->setText(lCom->text() + all.PortName);
    setWindowTitle(FileName.isEmpty() ? all.ProductName
                                      : all.ProductName + QStringLiteral(" [") + FileName + u']');
}

void MainWindow::TimerTimer()
{
    const QChar timeSep = systemSeparator(QLocale::system().timeFormat(QLocale::ShortFormat), u':');
    m_panels[2]->setText(QTime::currentTime().toString(QStringLiteral("HH%1mm%1ss").arg(timeSep)));
}

void MainWindow::ShowChannelWindow()
{
    if (!m_chInfo) {
        m_chInfo = new ChannelEditor(&Channels());
        m_chInfoWindow = m_mdi->addSubWindow(m_chInfo);
        m_chInfoWindow->setObjectName(QStringLiteral("chInfoWindow"));
        m_chInfoWindow->setWindowTitle(m_chInfo->windowTitle());
        m_chInfoWindow->installEventFilter(this);
        m_chInfoWindow->resize(m_chInfo->size());
    }
    m_chInfoWindow->showNormal();
    m_chInfoWindow->setWindowTitle(m_chInfo->windowTitle());
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Closing the channel window only minimises it: the table lives for the whole run.
    if (watched == m_chInfoWindow && event->type() == QEvent::Close) {
        event->ignore();
        m_chInfoWindow->showMinimized();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool MainWindow::FormCloseQuery()
{
    const MessageCatalog &lang = Lang();
    if (MsgBox(lang.Confirmation, lang.ExitProgram, MsgYesNo) == MsgNo)
        return false;
    if (All().Modified && MsgBox(lang.Confirmation, lang.SaveProgram, MsgYesNo) == MsgYes)
        SaveData();
    return true;
}

void MainWindow::FormClose()
{
    QString error;
    if (!SaveSysInfo(&error)) {
        MsgBox(Lang().Confirmation,
               QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(SysInfoWritePath()), error),
               MsgInfo);
    }
}

void MainWindow::DispatchCommand(int tag)
{
    if (m_chInfo)
        m_chInfo->CloseEditors();
    switch (tag) {
    case 1:
        New();
        break;
    case 2:
        Open();
        break;
    case 3:
        SaveCommand(false);
        break;
    case 4:
        SaveCommand(true);
        break;
    case 7:
        PrintReport(false);
        break;
    case 8:
        PrintReport(true);
        break;
    case 9:
        ChooseModel();
        break;
    case 10:
        EditChannel();
        break;
    case 18:
        EditTestFrequencies();
        break;
    case 19:
        EditEmbeddedMessage();
        break;
    case 20:
        ReadFromRadio();
        break;
    case 21:
        WriteToRadio();
        break;
    case 24:
        ChoosePort();
        break;
    case 25:
        ChangeLanguage();
        break;
    case 29:
        m_mdi->cascadeSubWindows();
        break;
    case 30:
        tileWindows(Qt::Horizontal);
        break;
    case 31:
        tileWindows(Qt::Vertical);
        break;
    case 32:
        arrangeIcons();
        break;
    case 33:
        closeAllWindows();
        break;
    case 34:
        ShowHelp();
        break;
    case 35:
        ShowAbout();
        break;
    case 36:
        BatchEdit();
        break;
    case 37:
        EditFunctions();
        break;
    default:
        break;
    }
}

void MainWindow::ChooseModel()
{
    ModelDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const MessageCatalog &lang = Lang();
    if (All().Modified && MsgBox(lang.Confirmation, lang.ClearData, MsgYesNo) == MsgNo)
        return;
    SelectModel(MacList().FindByName(dialog.modelName()));
    All().BandLabel = dialog.bandLabel();
    ParseBandLabel();
    ResetFunctionData();
    New();
}

void MainWindow::ChoosePort()
{
    PortDialog dialog(this);
    dialog.exec();
    RefreshStatus();
}

void MainWindow::ShowHelp()
{
    // One viewer at a time: while the one started last is running, nothing more opens.
    if (m_helpViewer->state() != QProcess::NotRunning)
        return;
    const SharedState &all = All();
    const QString path =
        all.AppDir + all.HelpPrefix + u'_' + all.LanguageName + QStringLiteral(".chm");
    if (!helpViewer().isEmpty()) {
        m_helpViewer->start(helpViewer(), {path});
        return;
    }
#ifdef Q_OS_WIN
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
#else
    m_helpViewer->start(QStringLiteral("xdg-open"), {path});
#endif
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
        w->showNormal();
        if (orientation == Qt::Horizontal)
            w->setGeometry(0, i * area.height() / n, area.width(), area.height() / n);
        else
            w->setGeometry(i * area.width() / n, 0, area.width() / n, area.height());
    }
}

void MainWindow::arrangeIcons()
{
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
    const QList<QMdiSubWindow *> windows = m_mdi->subWindowList();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        (*it)->close();
}

void MainWindow::New()
{
    const MessageCatalog &lang = Lang();
    if (All().Modified && MsgBox(lang.Confirmation, lang.SaveProgram, MsgYesNo) == MsgYes)
        SaveData();
    NewData();
}

void MainWindow::NewData()
{
    ResetFunctionData();
    m_chInfo->ResetRows();
    FileName.clear();
    RefreshStatus();
    All().Modified = false;
}
namespace {

// The data file dialogs: Qt's own, so that they look and behave alike everywhere.
QString chooseDataFile(QWidget *parent, bool save, const QString &current)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(save ? QStringLiteral("sdSave") : QStringLiteral("odOpen"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QStringLiteral("Data File (*.dat)"));
    dialog.setDefaultSuffix(QStringLiteral("dat"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!current.isEmpty())
        dialog.selectFile(current);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

void MainWindow::Open()
{
    const MessageCatalog &lang = Lang();
    if (All().Modified && MsgBox(lang.Confirmation, lang.SaveProgram, MsgYesNo) == MsgYes)
        SaveData();
    const QString path = chooseDataFile(this, false, QString());
    if (!path.isEmpty())
        OpenFile(path);
}

bool MainWindow::OpenFile(const QString &path)
{
    QString error;
    switch (LoadDataFile(path, Channels(), &error)) {
    case DataFile::LoadResult::Loaded:
        FileName = path;
        RefreshStatus();
        reportProblems(Lang().BadValues);
        return true;
    case DataFile::LoadResult::ModelUnknown:
        FileName.clear();
        MsgBox(Lang().Confirmation, Lang().ModError, MsgInfo);
        RefreshStatus();
        return false;
    case DataFile::LoadResult::NotDataFile:
        MsgBox(Lang().Confirmation,
               Lang().BadFile + u'\n' + QDir::toNativeSeparators(path) + u'\n' + error, MsgInfo);
        return false;
    }
    return false;
}

bool MainWindow::SaveData()
{
    if (FileName.isEmpty()) {
        const QString path = chooseDataFile(this, true, QString());
        if (path.isEmpty())
            return false;
        FileName = path;
    }
    QString error;
    if (!SaveDataFile(FileName, Channels(), &error)) {
        MsgBox(Lang().Confirmation, QDir::toNativeSeparators(FileName) + u'\n' + error, MsgInfo);
        return false;
    }
    return true;
}

void MainWindow::SaveCommand(bool saveAs)
{
    if (saveAs)
        FileName.clear();
    SaveData();
    RefreshStatus();
}
void MainWindow::EditChannel()
{
    ChannelDialog dialog(&Channels(), this);
    dialog.setStartChannel(m_chInfo->currentChannel());
    dialog.setChannelLimit(Channels().channelCount());
    dialog.exec();
}

void MainWindow::BatchEdit()
{
    BatchEditDialog dialog(&Channels(), this);
    dialog.setChannelLimit(Channels().channelCount());
    dialog.exec();
}

void MainWindow::EditFunctions()
{
    RadioSettingsDialog dialog(this);
    dialog.exec();
}

void MainWindow::EditEmbeddedMessage()
{
    EmbeddedMessageDialog dialog(this);
    dialog.exec();
}

void MainWindow::EditTestFrequencies()
{
    TestFrequencyDialog dialog(this);
    dialog.exec();
}
void MainWindow::ReadFromRadio()
{
    // A read that does not complete leaves the document as it was: the radio's
    // model, band, settings and messages decoded so far are put back.
    const DocumentSnapshot before = DocumentSnapshot::take();
    ReadRadioDialog dialog(this);
    dialog.exec();
    if (!dialog.ReadDone()) {
        before.restore();
        return;
    }
    m_chInfo->LoadFromStaging(Staging());
    FileName.clear();
    RefreshStatus();
}

ProblemWords MainWindow::problemWords()
{
    ProblemWords words;
    words.model = lMode->text();
    words.band = Label4->text();
    words.channel = Lang().Channel;
    using Field = DocumentProblem::Field;
    const ChannelTable &table = Channels();
    words.fields[Field::Rx] = table.fore(ChannelTable::HeaderRow, ChannelTable::ColRx);
    words.fields[Field::Tx] = table.fore(ChannelTable::HeaderRow, ChannelTable::ColTx);
    words.fields[Field::Decode] = table.fore(ChannelTable::HeaderRow, ChannelTable::ColDecode);
    words.fields[Field::Encode] = table.fore(ChannelTable::HeaderRow, ChannelTable::ColEncode);
    const IniFile language(LanguageFilePath(All().LanguageName));
    const QString section = QStringLiteral("fEmbeddedMessage");
    words.fields[Field::MessageA] =
        language.value(section, QStringLiteral("Label1.Caption"), QStringLiteral("Message A"));
    words.fields[Field::MessageB] =
        language.value(section, QStringLiteral("Label2.Caption"), QStringLiteral("Message B"));
    RadioSettingsDialog settings(this);
    words.settings = settings.settingNames();
    return words;
}

bool MainWindow::reportProblems(const QString &heading)
{
    const QList<DocumentProblem> problems = CheckDocument(Channels());
    if (problems.isEmpty())
        return false;
    const ProblemWords words = problemWords();
    QStringList lines{heading};
    for (const DocumentProblem &problem : problems)
        lines.append(DescribeProblem(problem, words));
    MsgBox(Lang().Caution, lines.join(u'\n'), MsgInfo);
    return true;
}

void MainWindow::WriteToRadio()
{
    // What the radio would not accept is never sent to it.
    if (reportProblems(Lang().NotWritten))
        return;
    WriteRadioDialog dialog(this);
    dialog.exec();
}

void MainWindow::ChangeLanguage()
{
    LanguageDialog dialog(this);
    dialog.exec();
    if (!dialog.Changed)
        return;
    const QString language = All().LanguageName;
    LoadLanguage(language);
    noteUnreadFiles(false);
    LocalizeForm(this, language, true);
    RefreshStatus();
    m_chInfo->RefreshLanguage();
    m_chInfoWindow->setWindowTitle(m_chInfo->windowTitle());
}
void MainWindow::FillReportTables()
{
    ReportTables &report = Report();
    report.clear();
    report.setHeader({All().ProductName,
                      lMode->text(),
                      All().ModelName,
                      {},
                      {},
                      Label4->text(),
                      stFreq->text()});
    AddFunctionRecords(report);
    m_chInfo->FillReport(report);
}

void MainWindow::PrintReport(bool preview)
{
    FillReportTables();
    const ReportTables &report = Report();
    if (preview)
        ReportPreview::preview(this, report);
    else
        ReportPreview::print(this, report);
}

void MainWindow::AddFunctionRecords(ReportTables &report)
{
    RadioSettingsDialog settings(this);
    settings.FillReport(report);
}
void MainWindow::ShowAbout()
{
    AboutDialog dialog(this);
    dialog.exec();
}
