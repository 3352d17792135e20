/*
 * Builds the controls around the channel window and keeps their captions and enabled states in
 * step with the document. The menus and the tool bar have separate actions connected to the same
 * slots, with m_saveActions joining the Save actions of both. The grid commands are kept in
 * m_channelActions by position, so createMenus and updateChannelActions must agree on their order.
 * The update methods rely on the actions being built first. The Window menu's commands work on
 * whatever subwindows the MDI area holds at that moment.
 */
#include "gui/main/MainWindow.h"

#include "core/image/Document.h"
#include "core/settings/AppConfig.h"
#include "gui/channels/ChannelEditor.h"
#include "gui/main/DocumentHistory.h"
#include "gui/text/LocalizedTexts.h"
#include "gui/text/Localizer.h"

#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

// The main window's menus, tool bar, strip and status bar, and the
// commands of the Window menu.

using Message = MessageCatalog::Message;

// Creates and places the action but connects nothing; that is left to the caller. The window is
// its parent and deletes it, whatever menu it sits in. The object name is the handle by which code
// other than this finds the action, so it must not change with the caption.
QAction *MainWindow::addAction(QMenu *menu, const char *name, const char *caption,
                               const QKeySequence &shortcut)
{
    auto *action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    menu->addAction(action);
    return action;
}

// Walks the menu's and the tool bar's Save together so that the two cannot disagree. An untitled
// document keeps Save enabled even when it is unmodified.
void MainWindow::updateSaveActions()
{
    // Saving an unchanged file would only rewrite it; a list never saved can always be.
    const bool worthSaving = m_document->isModified() || m_document->fileName().isEmpty();
    for (QAction *action : std::as_const(m_saveActions))
        action->setEnabled(worthSaving);
}

void MainWindow::createMenus()
{
    auto menu = [this](const char *name, const char *title) {
        QMenu *created = menuBar()->addMenu(QString::fromUtf8(title));
        created->setObjectName(QString::fromLatin1(name));
        return created;
    };
    // Adds the separator that goes with entries hidden below it, so no stray line shows in the
    // menu.
    auto hiddenSeparator = [](QMenu *target) { target->addSeparator()->setVisible(false); };
    // The usual way to add an entry: action, shortcut and connection in one step. The slot is a
    // deduced member pointer, which lets a QWidget slot such as close be passed as well as those
    // of MainWindow.
    auto command = [this](QMenu *target, const char *name, const char *caption, auto slot,
                          const QKeySequence &shortcut = QKeySequence()) {
        QAction *action = addAction(target, name, caption, shortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    using Key = QKeySequence;

    QMenu *file = menu("nFile", "&File");
    command(file, "N1", "&New", &MainWindow::newDocument, Key(QStringLiteral("Ctrl+N")));
    command(file, "nNewPlan", "New From Channel P&lan...", &MainWindow::newFromChannelPlan);
    command(file, "O1", "&Open", &MainWindow::openDocument, Key(QStringLiteral("Ctrl+O")));
    m_saveActions.append(
        command(file, "S2", "&Save", &MainWindow::saveDocument, Key(QStringLiteral("Ctrl+S"))));
    command(file, "A1", "Save &As", &MainWindow::saveDocumentAs, Key(QStringLiteral("Ctrl+A")));
    file->addSeparator();
    command(file, "nImport", "&Import Channels...", &MainWindow::importChannelList);
    command(file, "nExport", "E&xport Channels...", &MainWindow::exportChannelList);
    command(file, "nCompare", "&Compare With...", &MainWindow::compareWithFile);
    file->addSeparator();
    command(file, "P2", "&Print", &MainWindow::printReport, Key(QStringLiteral("Ctrl+P")));
    command(file, "V2", "Print Pre&view", &MainWindow::previewReport,
            Key(QStringLiteral("Ctrl+V")));
    file->addSeparator();
    // Goes through close and not through quitting the application, so closeEvent gets its say
    // before the window goes.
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
    // Channel commands go through runGridCommand, not straight to the editor, so that a pending
    // cell edit is finished first. The connected lambda outlives this method and therefore copies
    // slot, while the outer one may capture by reference because it is called only here.
    auto gridCommand = [&](const char *name, const char *caption, void (ChannelEditor::*slot)(),
                           const QList<QKeySequence> &keys) {
        QAction *action = addAction(edit, name, caption);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, [this, slot] { runGridCommand(slot); });
        // The place in this list is fixed by the order of the calls below: cut 0, copy 1, paste 2,
        // delete 3, move up 4, move down 5. updateChannelActions counts on it, so a new command
        // inserted between them would shift the indices there.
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
    // Hidden but connected like the others, so the slot still has its action although the menu
    // does not show it.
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
    // Kept because verifyRadio takes the action's caption, without its ampersand, as the wording
    // for the read dialog.
    m_verifyRadio = command(program, "nVerifyRadio", "&Verify Radio", &MainWindow::verifyRadio);
    command(program, "nCloneStation", "&Clone Station...", &MainWindow::openCloneStation);
    program->addSeparator();
    command(program, "nBackups", "&Backups...", &MainWindow::showBackups);
    command(program, "nRadios", "Ra&dios...", &MainWindow::showRadios);

    QMenu *setup = menu("nSetup", "&Setup");
    command(setup, "N4", "&Model Information", &MainWindow::chooseModel);
    setup->addSeparator();
    command(setup, "C2", "&Communication Port", &MainWindow::choosePort);
    command(setup, "nLanguage", "Language File Setup", &MainWindow::chooseLanguage);
    command(setup, "nRecords", "R&ecords...", &MainWindow::chooseRecords);
    // Whose rules the service check applies, one region ticked.
    QMenu *regions = setup->addMenu(QStringLiteral("Service Rules &Region"));
    regions->setObjectName(QStringLiteral("nRegion"));
    // An action group is exclusive unless told otherwise, so ticking one region clears the one
    // before it.
    auto *regionGroup = new QActionGroup(this);
    const std::pair<const char *, const char *> regionCaptions[] = {
        {"nRegionUs", "&United States"},
        {"nRegionEu", "&Europe (CEPT)"},
        {"nRegionUk", "United &Kingdom"},
        {"nRegionCn", "&China"},
        {"nRegionAu", "&Australia/New Zealand"}};
    // The index doubles as the enum value: entry 0 is ServiceCheck::Region(0), entry 4 is
    // ServiceCheck::Region(4). The captions must therefore stand in the order of the enum, or a
    // tick would apply another region's rules.
    for (int i = 0; i < int(std::size(regionCaptions)); ++i) {
        QAction *action = addAction(regions, regionCaptions[i].first, regionCaptions[i].second);
        action->setCheckable(true);
        action->setActionGroup(regionGroup);
        // Ticks the configured region at the start. This does not call chooseRegion, because
        // setChecked emits toggled and not triggered.
        action->setChecked(m_config->region() == ServiceCheck::Region(i));
        connect(action, &QAction::triggered, this,
                [this, i] { chooseRegion(ServiceCheck::Region(i)); });
    }

    QMenu *view = menu("nView", "&View");
    addAction(view, "T4", "Tree &View")->setVisible(false);
    hiddenSeparator(view);
    QAction *toolbar = addAction(view, "nCool", "&Toolbar");
    toolbar->setCheckable(true);
    toolbar->setChecked(true);
    // The panel around the tool bar is hidden, not the bar alone, so its layout leaves no empty
    // row behind.
    connect(toolbar, &QAction::triggered, this,
            [this](bool on) { m_toolBarPanel->setVisible(on); });
    // The grid larger or smaller for eyes that need it; the size is kept.
    view->addSeparator();
    command(view, "nZoomIn", "Zoom &In", &MainWindow::zoomIn, Key(QStringLiteral("Ctrl+=")));
    command(view, "nZoomOut", "Zoom &Out", &MainWindow::zoomOut, Key(QStringLiteral("Ctrl+-")));
    command(view, "nZoomReset", "&Actual Size", &MainWindow::zoomReset,
            Key(QStringLiteral("Ctrl+0")));
    view->addSeparator();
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
    // Takes the whole menu out of the menu bar through the action that stands for it. Its entries
    // remain built and connected.
    window->menuAction()->setVisible(false);

    QMenu *help = menu("nHelp", "&Help");
    command(help, "nHelpTopics", "&Help Topics", &MainWindow::showHelp);
    help->addSeparator();
    command(help, "nAbout", "About...", &MainWindow::showAbout);
}

// Lays the bar in a plain panel instead of handing it to QMainWindow's own tool bar areas. The
// stretch after it keeps the buttons at the left edge. The buttons come from the table below, in
// its order.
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

    // One row for each button; a row with a null name stands for a separator.
    struct Tool
    {
        const char *name; // the button's name in the language file
        const char *hint;
        const char *icon;
        void (MainWindow::*slot)();
    };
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
        // Found by its slot, so that updateSaveActions can enable and disable this button along
        // with the menu entry.
        if (tool.slot == &MainWindow::saveDocument)
            m_saveActions.append(action);
        m_toolBar->addAction(action);
        // The bar creates the button when the action is added, so it can be looked up and styled
        // only after addAction.
        auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(action));
        button->setObjectName(QString::fromLatin1(tool.name));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
        button->setFixedWidth(25);
    }
}

void MainWindow::createStrip()
{
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("pModel"));
    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(8, 3, 8, 3);
    // Makes both kinds of label: captions that are translated, and framed fields whose text is
    // data. The object name of a caption ties it to its text in the language file, so it has to
    // stay as it is.
    auto label = [strip](const char *name, const char *text, bool showsData) {
        auto *created = new QLabel(QString::fromUtf8(text), strip);
        created->setObjectName(QString::fromLatin1(name));
        // Labels that show data are never localised.
        if (showsData) {
            created->setProperty("staticText", true);
            created->setFrameShape(QFrame::StyledPanel);
            created->setMinimumWidth(120);
        }
        return created;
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
    // One width in pixels for each of the five panels; the count must match the size of m_panels
    // and the loop below.
    const int widths[5] = {50, 80, 120, 180, 200};
    for (int i = 0; i < 5; ++i) {
        m_panels[i] = new QLabel(bar);
        m_panels[i]->setFixedWidth(widths[i]);
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        bar->addWidget(m_panels[i]);
    }
}

// Joins the translated prefix and the name of the step. With nothing to undo the stack gives an
// empty text, and the caption is then the prefix alone, without a trailing space.
void MainWindow::updateUndoTexts()
{
    auto caption = [](const LocalizedTexts *prefix, const QString &step) {
        return step.isEmpty() ? prefix->text() : prefix->text() + u' ' + step;
    };
    m_undo->setText(caption(m_undoCaption, m_history->stack()->undoText()));
    m_redo->setText(caption(m_redoCaption, m_history->stack()->redoText()));
}

void MainWindow::updateChannelActions()
{
    // May be called before the channel window exists or the menus are filled; indexing the list
    // then would run past its end.
    if (!m_channelEditor || m_channelActions.size() < 6)
        return;
    // Paste depends on the clipboard holding any text at all. Whether that text makes channels is
    // not examined here.
    const bool clipboardHasText = !QGuiApplication::clipboard()->text().isEmpty();
    m_channelActions[2]->setEnabled(clipboardHasText);
    m_channelActions[4]->setEnabled(m_channelEditor->canMoveUp());
    m_channelActions[5]->setEnabled(m_channelEditor->canMoveDown());
}

void MainWindow::tileWindows(Qt::Orientation orientation)
{
    const QList<QMdiSubWindow *> windows = m_mdi->subWindowList();
    if (windows.isEmpty())
        return;
    // The viewport is the area inside the frame and any scroll bars, which is the room the windows
    // really have.
    const QSize area = m_mdi->viewport()->size();
    const int count = int(windows.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow *window = windows[i];
        // A minimized or maximized window has to return to its normal state first, or the geometry
        // set next would not show as a tile.
        window->showNormal();
        // Horizontal stacks full-width rows and Vertical sets full-height columns side by side.
        // Multiplying before dividing spreads the rounding: three windows in a height of 500 start
        // at 0, 166 and 333, each 166 high, which leaves one pixel at the bottom. Dividing first
        // would start the last one at 332.
        if (orientation == Qt::Horizontal)
            window->setGeometry(0, i * area.height() / count, area.width(), area.height() / count);
        else
            window->setGeometry(i * area.width() / count, 0, area.width() / count, area.height());
    }
}

// Lines the minimized windows up from the left along the bottom edge; others stay where they are.
// Two icons 160 wide land at 0 and 160. The row does not wrap, so many icons can run beyond the
// right edge.
void MainWindow::arrangeIcons()
{
    int left = 0;
    for (QMdiSubWindow *window : m_mdi->subWindowList()) {
        if (!window->isMinimized())
            continue;
        window->move(left, m_mdi->viewport()->height() - window->height());
        left += window->width();
    }
}

void MainWindow::closeAllWindows()
{
    // A copy of the list is walked, so a window that leaves the area while closing does not upset
    // the loop. Going backwards closes the window created last first.
    const QList<QMdiSubWindow *> windows = m_mdi->subWindowList();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        (*it)->close();
}
