#pragma once

#include "core/fleet/StationLog.h"
#include "core/image/DataFile.h"
#include "core/plans/ServiceCheck.h"
#include "gui/dialogs/ReportPreview.h"
#include "gui/fleet/DifferencesDialog.h"

#include <QMainWindow>
#include <QPixmap>

#include <functional>

class AppConfig;
class ChannelEditor;
class Document;
class DocumentHistory;
class LocalizedTexts;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class ReadRadioDialog;
class HelpLauncher;
class ClockTimer;
class QtTranslation;
class QToolBar;
class RadioData;
class RadioModel;
class ReportTables;
struct ProblemWords;

// The main window: menus, toolbar, model and band strip, status bar and the
// channel window. It owns the open document and runs every command of the
// menus and the toolbar.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(AppConfig *config, QWidget *parent = nullptr);
    ~MainWindow() override;

    Document *document() const { return m_document; }
    DocumentHistory *history() const { return m_history; }
    ChannelEditor *channelEditor() const { return m_channelEditor; }
    QString statusText(int panel) const;
    // What Print and Print Preview print.
    ReportTables reportTables() const;

    // Replaces the document by a data file; false, with a message, when refused.
    bool openFile(const QString &path);
    // Replaces the channel list by a CSV file's, after the dealer saw and
    // applied the preview; false when refused or cancelled.
    bool importChannels(const QString &path);
    // The differences between the document and a data file; false when it cannot be read.
    bool compareWith(const QString &path);
    // Writes the used channels as CSV: the grid's columns or the exchange layout.
    bool exportChannels(const QString &path, bool exchangeLayout);
    // Saves to the document's file, asking for a path when there is none (the
    // dialog proposes `proposed`); false when not saved.
    bool save(const QString &proposed = QString());
    void refreshStatus();

    // A data file to open once the start is done (a path or a file: URL).
    void openAfterStart(const QString &path);

    // Opens the user's guide (tests choose its viewer).
    HelpLauncher *helpLauncher() const { return m_help; }

public slots:
    void newDocument();
    // A new untitled document from a channel plan that comes with the program.
    void newFromChannelPlan();
    void openDocument();
    void saveDocument();
    void saveDocumentAs();
    void printReport();
    void previewReport();
    void editChannel();
    void batchEdit();
    void editSettings();
    void editTestFrequencies();
    void editMessages();
    void importChannelList();
    void exportChannelList();
    void undo();
    void redo();
    void readFromRadio();
    void writeToRadio();
    void showBackups();
    void showRadios();
    // The differences between the document and a data file the dealer picks.
    void compareWithFile();
    // Reads the radio into a copy and shows how it differs from the document.
    void showDifferences(const QList<RadioDiff::Difference> &found, DifferencesDialog::Other other,
                         const QString &otherName);
    void verifyRadio();
    // Clone Station: the document into radio after radio.
    void openCloneStation();
    void chooseModel();
    void choosePort();
    void chooseLanguage();
    // The service check applies this region's rules from now on, remembered.
    void chooseRegion(ServiceCheck::Region region);
    void chooseRecords();
    void zoomIn();
    void zoomOut();
    void zoomReset();
    void setZoom(int percent);
    // The message boxes' buttons in the language of the windows.
    void nameMessageButtons();
    void showHelp();
    void showAbout();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *addAction(QMenu *menu, const char *name, const char *caption,
                       const QKeySequence &shortcut = QKeySequence());
    void createMenus();
    void createToolBar();
    void createStrip();
    void createStatusBar();

    // The start: model and band, language, the channel window, an unmodified document.
    void setUpOnFirstShow();
    // Replaces a configured port that is gone by the first one listed; runs once painted.
    void checkPort();
    void updateClock();
    void showChannelWindow();
    // A pending cell edit counts before any command.
    void finishCellEdit();
    // A clipboard or move command of the channel window, after the pending cell edit.
    void runGridCommand(void (ChannelEditor::*command)());
    // Asks to save a modified document; false when the dealer said Yes and
    // the save did not happen (its dialog cancelled, or it failed): the
    // command that asked must then stop.
    bool offerToSave();
    // Why a file is no data file, in the window's language.
    QString whyNoDataFile(const DataFile::Loaded &loaded) const;
    // An empty document of a model in a band, with no file name.
    void startNewDocument(const RadioModel &model, const QString &band);
    bool confirmClose();
    void saveSettingsAtExit();
    ReportPreview::Options printOptions() const;
    void keepPrintOptions(const ReportPreview::Options &before,
                          const ReportPreview::Options &after);
    // Where a file dialog starts: the open file's folder, else the last one a file came from.
    QString startFolder() const;
    void rememberFolder(const QString &path);
    // A file name for an export: the open file's name, or the model's, with the suffix.
    QString proposedName(const QString &suffix) const;
    // Tells the dealer what the radio would not accept; false when all is well.
    bool reportProblems(const QString &heading);
    // Channels that break the rules of their service: listed, and Yes (not
    // the default) writes all the same. True when there are none or on Yes.
    bool acceptServiceWarnings();
    // Once a document: the service of its channels allows only radios certified for it.
    void noticeCertifiedOnly();
    // Adds a radio read or written here to the inventory; a row it cannot take is said.
    void recordInInventory(const StationLog::Record &record, const RadioData *plan);
    // A radio read (Read From Radio, Verify Radio) has its row, with what it held.
    void recordRead(const ReadRadioDialog &dialog);
    ProblemWords problemWords();
    // Says once which settings or language file could not be read.
    void noteUnreadFiles(bool withSettings);
    // Keeps a copy of what a read brought; says once in a run when that fails.
    void keepBackup(const RadioData &radioData);
    // The undo and redo commands show what they undo and redo.
    void updateUndoTexts();
    // Commands on selected channels: enabled as the selection and the clipboard allow.
    void updateChannelActions();
    // Save follows the modified mark, as the title does.
    void updateSaveActions();
    void tileWindows(Qt::Orientation orientation);
    void arrangeIcons();
    void closeAllWindows();

    AppConfig *m_config = nullptr;
    Document *m_document = nullptr;
    DocumentHistory *m_history = nullptr;
    QtTranslation *m_qtTranslation = nullptr;
    bool m_shown = false;
    bool m_backupFailureTold = false;
    QAction *m_undo = nullptr;
    QAction *m_verifyRadio = nullptr;
    QAction *m_redo = nullptr;
    LocalizedTexts *m_undoCaption = nullptr;
    LocalizedTexts *m_redoCaption = nullptr;
    LocalizedTexts *m_exportFilters = nullptr;
    LocalizedTexts *m_importFilter = nullptr;
    LocalizedTexts *m_dataFilter = nullptr;
    LocalizedTexts *m_pdfExport = nullptr;
    LocalizedTexts *m_savePlanFirst = nullptr;
    QList<QAction *> m_saveActions;    // the menu's and the tool bar's
    QList<QAction *> m_channelActions; // cut, copy, paste, delete, move up, move down
    bool m_portChecked = false;

    QString m_startFile;
    QPixmap m_background;
    QMdiArea *m_mdi = nullptr;
    QMdiSubWindow *m_channelWindow = nullptr;
    ChannelEditor *m_channelEditor = nullptr;
    QWidget *m_toolBarPanel = nullptr;
    QToolBar *m_toolBar = nullptr;
    QLabel *m_modelCaption = nullptr;
    QLabel *m_modelText = nullptr;
    QLabel *m_bandCaption = nullptr;
    QLabel *m_bandText = nullptr;
    LocalizedTexts *m_portCaption = nullptr;
    QLabel *m_panels[5] = {};
    // The status bar's clock and the first look at the port, on the links' clock.
    ClockTimer *m_statusClockTimer = nullptr;
    ClockTimer *m_portCheckTimer = nullptr;
    HelpLauncher *m_help = nullptr;
};
