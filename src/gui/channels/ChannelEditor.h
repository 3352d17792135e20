#pragma once

#include "core/text/MessageCatalog.h"
#include "core/values/Channel.h"

#include <QWidget>

class AppConfig;
class ChannelGridView;
class ChannelTableModel;
class Document;
class DocumentHistory;
class LocalizedTexts;
class QAction;
class QComboBox;
class QModelIndex;

namespace ChannelCsv {
struct Vocabulary;
}

// The Channel Information window: the document's channels in a grid. RX and
// TX are typed into the cells; tones and list values are chosen in editors
// that appear over the selected cell; a double-click on a tone editor opens
// the tone picker. Whole channels are selected by their numbers (Shift and
// Ctrl extend the selection) for the clipboard and for moving. Every change
// goes into the document's edit history.
class ChannelEditor : public QWidget
{
    Q_OBJECT

public:
    ChannelEditor(DocumentHistory *history, const AppConfig *config, QWidget *parent = nullptr);
    ~ChannelEditor() override;

    ChannelGridView *grid() const { return m_grid; }
    ChannelTableModel *tableModel() const { return m_model; }
    // How "no tone" is shown in the window's language.
    QString noneText() const;

    // Takes the texts of the language now in use.
    void relocalize();
    // Commits a pending cell edit and hides the list editors.
    void closeEditors();
    // The channel number of the grid's current row, 1 when there is none.
    int currentChannel() const;
    // The editor shown over the edit cell, or none.
    QComboBox *visibleEditor() const;

    // The channels whose rows are selected whole, in order; else the current channel.
    QList<int> selectedChannels() const;
    // Selects the channels first to last as whole rows.
    void selectChannels(int first, int last);
    // The grid's words, for the clipboard.
    ChannelCsv::Vocabulary vocabulary() const;
    // The commands of the grid's context menu.
    void setContextActions(const QList<QAction *> &actions) { m_contextActions = actions; }

    bool canMoveUp() const;
    bool canMoveDown() const;
    // The clipboard: tab-separated text with a header line.
    void copyChannels();
    void cutChannels();
    // Pastes from the first selected channel on: all rows or, with a message, none.
    void pasteChannels();
    // Empties the channels selected whole through their numbers; without such
    // a selection, clears the current cell as emptying it by hand would.
    void deleteChannels();
    // Swaps the selected channels with their neighbours.
    void moveChannelsUp();
    void moveChannelsDown();

signals:
    // The selected channels changed: commands that act on them may change state.
    void selectionChanged();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *makeEditor(const char *name, const QStringList &items, bool editable, int tag);
    // Hands the localised titles, widths, alignments and list texts to the grid.
    void applyTexts(bool resizeWindow);
    void fitRowsToWindow();

    void selectCell(const QModelIndex &current);
    void cellPressed(const QModelIndex &index);
    // Checks a frequency typed into a cell, warns, snaps it to the raster and stores it.
    void commitFrequency(int channel, Channel::Field field, const QString &text);
    void showCellEditor();
    void hideEditors();
    void editorChanged(QComboBox *combo);
    // A tone typed but not yet whole: stored on Enter or on leaving the
    // editor, as the editor makes it a tone; Esc puts back what the cell had.
    void commitTypedTone(QComboBox *combo);
    void restoreTone(QComboBox *combo);
    void pickTone(QComboBox *combo);
    // Stores a channel edited in a cell as one step of the history.
    void storeCell(int number, Channel::Field field, const Channel &channel, int mergeKey);
    void moveChannels(int direction);
    bool hasWholeChannelsSelected() const;
    void clearCurrentCell();
    // Empties the selected channels as one step named by one of the messages.
    void clearSelectedChannels(MessageCatalog::Message one, MessageCatalog::Message many);
    void showContextMenu(const QPoint &position);

    DocumentHistory *m_history = nullptr;
    Document *m_document = nullptr;
    QList<QAction *> m_contextActions;
    // Changes made while one cell editor stays open are one step.
    int m_editorSession = 0;
    const AppConfig *m_config = nullptr;
    ChannelTableModel *m_model = nullptr;
    bool m_shown = false;
    bool m_fillingEditor = false;
    bool m_relocalising = false;
    int m_editChannel = 0;
    Channel::Field m_editField = Channel::Field::Number;
    // The tone the cell held when its editor opened.
    Tone m_toneAtStart;

    ChannelGridView *m_grid = nullptr;
    QComboBox *m_decodeToneBox = nullptr;
    QComboBox *m_encodeToneBox = nullptr;
    QComboBox *m_powerBox = nullptr;
    QComboBox *m_bandwidthBox = nullptr;
    QComboBox *m_yesNoBox = nullptr;
    // Column titles, widths and alignment codes: three groups of ten.
    LocalizedTexts *m_columns = nullptr;
};
