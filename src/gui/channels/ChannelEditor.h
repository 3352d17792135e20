#pragma once

#include "core/text/MessageCatalog.h"
#include "core/values/Channel.h"

#include <QWidget>

class AppConfig;
class ChannelChoiceDelegate;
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
// that open over the selected cell; a double-click on a tone editor opens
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
    // The grid's text, rows and columns at this size, in percent.
    void setZoom(int percent);
    int zoom() const { return m_zoom; }
    // Commits a pending cell edit and closes its editor.
    void closeEditors();
    // The channel number of the grid's current row, 1 when there is none.
    int currentChannel() const;
    // The tone or list editor open over a cell, or none.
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
    // Hands the localised titles, widths, alignments and list texts to the grid.
    void applyTexts(bool resizeWindow);
    int zoomedColumnWidth(int column) const;
    void fitRowsToWindow();

    void cellPressed(const QModelIndex &index);
    // Stores a frequency typed into a cell as the channel rule makes it, and warns.
    void commitFrequency(int channel, Channel::Field field, const QString &text);
    // A tone or list value set in a cell's editor: one step per editor opened.
    void storeChoice(int channel, Channel::Field field, const QVariant &value);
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
    const AppConfig *m_config = nullptr;
    ChannelTableModel *m_model = nullptr;
    bool m_shown = false;

    ChannelGridView *m_grid = nullptr;
    ChannelChoiceDelegate *m_choices = nullptr;
    bool m_refusingTone = false;
    // The tone and list editors' items in the window's language.
    LocalizedTexts *m_decodeNoneText = nullptr;
    LocalizedTexts *m_encodeNoneText = nullptr;
    LocalizedTexts *m_powerTexts = nullptr;
    LocalizedTexts *m_bandwidthTexts = nullptr;
    LocalizedTexts *m_yesNoTexts = nullptr;
    LocalizedTexts *m_emptyText; // what a screen reader says for an empty cell
    int m_zoom = 100;
    QFont m_gridFont; // the grid's font at 100 %
    // Column titles, widths and alignment codes: three groups of ten.
    LocalizedTexts *m_columns = nullptr;
};
