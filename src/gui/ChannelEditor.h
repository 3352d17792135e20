#pragma once

#include "core/Channel.h"

#include <QWidget>

class AppConfig;
class ChannelGridView;
class ChannelTableModel;
class Document;
class LocalizedTexts;
class QComboBox;
class QModelIndex;

// The Channel Information window: the document's channels in a grid. RX and
// TX are typed into the cells; tones and list values are chosen in editors
// that appear over the selected cell; a double-click on a tone editor opens
// the tone picker.
class ChannelEditor : public QWidget
{
    Q_OBJECT

public:
    ChannelEditor(Document *document, const AppConfig *config, QWidget *parent = nullptr);
    ~ChannelEditor() override;

    ChannelGridView *grid() const { return gvData; }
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
    void pickTone(QComboBox *combo);

    Document *m_document = nullptr;
    const AppConfig *m_config = nullptr;
    ChannelTableModel *m_model = nullptr;
    bool m_shown = false;
    bool m_fillingEditor = false;
    bool m_relocalising = false;
    int m_editChannel = 0;
    Channel::Field m_editField = Channel::Field::Number;

    ChannelGridView *gvData = nullptr;
    QComboBox *cbQT = nullptr;
    QComboBox *cbDQT = nullptr;
    QComboBox *cbfsgl = nullptr;
    QComboBox *cbkz = nullptr;
    QComboBox *cbHave = nullptr;
    // Column titles, widths and alignment codes: three groups of ten.
    LocalizedTexts *m_columns = nullptr;
};
