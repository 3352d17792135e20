/*
 * Carries out the commands on whole channels: copy, cut, paste, delete and move, with the
 * selection and context menu they work from. They take their targets from selectedChannels(),
 * which falls back to the current channel. Those that change several channels edit a copy of the
 * full channel list and give it to the history in one call, so one undo takes back the whole
 * command. Open editors are closed first, so that a value still being typed is committed before
 * the channels are read.
 */
#include "gui/channels/ChannelEditor.h"

#include "core/image/Document.h"
#include "core/settings/AppConfig.h"
#include "gui/channels/ChannelGridView.h"
#include "gui/channels/ChannelListTexts.h"
#include "gui/channels/ChannelTableModel.h"
#include "gui/main/DocumentHistory.h"
#include "gui/text/MessageBox.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>

// The channel window's commands on whole channels: select, copy, cut,
// paste, delete, move, and the context menu that offers them.

using Field = Channel::Field;
using Message = MessageCatalog::Message;

// Selects from the first to the last column, because selectedChannels() counts a row only when it
// is selected across its whole width.
void ChannelEditor::selectChannels(int first, int last)
{
    const QItemSelection rows(m_model->indexOf(first, Field::Number),
                              m_model->indexOf(last, Field::BusyLockout));
    // The current cell moves without touching the selection; the next call then replaces the
    // selection in one go.
    m_grid->selectionModel()->setCurrentIndex(m_model->indexOf(first, Field::Number),
                                              QItemSelectionModel::NoUpdate);
    m_grid->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
}

ChannelCsv::Vocabulary ChannelEditor::vocabulary() const
{
    // Copying writes with these words and pasting reads with them, so both sides follow the
    // language shown in the grid.
    const ChannelTableModel::Texts &texts = m_model->texts();
    return {texts.titles, texts.none, texts.power, texts.bandwidth, texts.yesNo};
}

bool ChannelEditor::canMoveUp() const
{
    // The list is ascending, so its first entry decides for all: with channels 1 and 5 selected,
    // neither can move up.
    return selectedChannels().constFirst() > 1;
}

bool ChannelEditor::canMoveDown() const
{
    return selectedChannels().constLast() < m_document->channelCount();
}

void ChannelEditor::copyChannels()
{
    closeEditors();
    QList<std::pair<int, Channel>> channels;
    for (int number : selectedChannels())
        channels.append({number, m_document->channel(number)});
    QGuiApplication::clipboard()->setText(ChannelCsv::writeTabbed(channels, vocabulary()));
}

// Without whole rows selected this cuts the entire current channel, whereas deleteChannels() then
// clears just the current cell. The editors are already closed by copyChannels().
void ChannelEditor::cutChannels()
{
    copyChannels();
    clearSelectedChannels(Message::UndoCutOne, Message::UndoCut);
}

void ChannelEditor::deleteChannels()
{
    closeEditors();
    if (hasWholeChannelsSelected())
        clearSelectedChannels(Message::UndoDeleteOne, Message::UndoDelete);
    else
        clearCurrentCell();
}

// Needed beside selectedChannels(), whose fallback to the current channel hides whether any row is
// really selected whole.
bool ChannelEditor::hasWholeChannelsSelected() const
{
    const QItemSelectionModel *selection = m_grid->selectionModel();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (selection->isRowSelected(row, QModelIndex()))
            return true;
    }
    return false;
}

void ChannelEditor::clearCurrentCell()
{
    const QModelIndex index = m_grid->currentIndex();
    if (!index.isValid())
        return;
    const int number = ChannelTableModel::channelOf(index);
    const Field field = ChannelTableModel::fieldOf(index);
    Channel channel = m_document->channel(number);
    // An empty channel has nothing to clear, and leaving here keeps a step without effect out of
    // the history.
    if (!channel.isUsed())
        return;
    switch (field) {
    case Field::Rx:
    case Field::Tx:
        // As an emptied cell: RX empty deletes the channel, TX empty leaves it receive only.
        commitFrequency(number, field, QString());
        break;
    case Field::DecodeTone:
    case Field::EncodeTone:
        channel.setTone(field, Tone());
        storeCell(number, field, channel, 0);
        break;
    default:
        // A list cell always holds one of its items; the number cell is no value.
        break;
    }
}

// Channel numbers start at 1 and the list at 0, so channel 5 is entry 4. A default Channel stands
// for an empty one.
void ChannelEditor::clearSelectedChannels(Message one, Message many)
{
    QList<Channel> channels = m_document->data().channels();
    const QList<int> selected = selectedChannels();
    for (int number : selected)
        channels[number - 1] = Channel();
    m_history->setChannels(channels, StepName::onChannels(one, many, selected));
}

// Everything that can fail is checked before the list is changed, so a refused paste leaves both
// the document and the history as they were.
void ChannelEditor::pasteChannels()
{
    closeEditors();
    const QString caution = m_config->message(Message::Caution);
    const ChannelCsv::Import import =
        ChannelCsv::readText(QGuiApplication::clipboard()->text(), m_document->model(),
                             m_document->data().bandEdges(), {vocabulary()});
    // Text that was read but holds no rows gets the plain message; a failed read adds its reason
    // on a second line.
    if (!import.ok() || import.rows.isEmpty()) {
        QString text = m_config->message(Message::PasteNothing);
        if (!import.ok())
            text += u'\n' + ChannelListTexts::describe(*m_config, import.failure);
        MessageBox::show(caution, text, BoxKind::Info);
        return;
    }
    const int first = selectedChannels().constFirst();
    const int count = int(import.rows.size());
    // The last channel needed is first + count - 1: three rows pasted from channel 15 reach 17,
    // which is refused in a document of 16.
    if (first + count - 1 > m_document->channelCount()) {
        MessageBox::show(caution,
                         m_config->message(Message::PasteNoRoom)
                             .arg(QString::number(count), QString::number(first)),
                         BoxKind::Info);
        return;
    }
    QStringList refused, changed, warnings;
    // Each note lands in one list, with refusal tested first. A skipped row counts as refused, so
    // a single one stops the whole paste.
    for (const ChannelCsv::Row &row : import.rows) {
        for (const ChannelCsv::Note &note : row.notes) {
            const QString line = ChannelListTexts::describe(*m_config, note);
            (note.refuses() || note.skips() ? refused
             : note.warns()                 ? warnings
                                            : changed)
                .append(line);
        }
    }
    if (!refused.isEmpty()) {
        MessageBox::show(caution,
                         m_config->message(Message::PasteRefused) + u'\n' + refused.join(u'\n'),
                         BoxKind::Info);
        return;
    }
    QList<Channel> channels = m_document->data().channels();
    for (int i = 0; i < count; ++i) {
        const ChannelCsv::Row &row = import.rows[i];
        // A row that is not marked as stored empties its channel instead of leaving the old
        // contents there.
        channels[first + i - 1] =
            row.status == ChannelCsv::Row::Status::Stored ? row.values : Channel();
    }
    QList<int> pasted;
    for (int i = 0; i < count; ++i)
        pasted.append(first + i);
    m_history->setChannels(channels,
                           StepName::onChannels(Message::UndoPasteOne, Message::UndoPaste, pasted));
    // The pasted block becomes the selection, so a following command acts on what has just
    // arrived.
    selectChannels(first, first + count - 1);
    // What was changed on the way in, then what was kept but deserves a look.
    QStringList summary;
    if (!changed.isEmpty())
        summary << m_config->message(Message::PasteChanged) << changed;
    if (!warnings.isEmpty())
        summary << m_config->message(Message::PasteWarnings) << warnings;
    if (!summary.isEmpty())
        MessageBox::show(caution, summary.join(u'\n'), BoxKind::Info);
}

void ChannelEditor::moveChannelsUp()
{
    moveChannels(-1);
}

void ChannelEditor::moveChannelsDown()
{
    moveChannels(1);
}

void ChannelEditor::moveChannels(int direction)
{
    closeEditors();
    // Checked again here, after the editors have closed, since a swap past either end would index
    // outside the list.
    if (direction < 0 ? !canMoveUp() : !canMoveDown())
        return;
    QList<int> selected = selectedChannels();
    // One row tells for all: if any row is selected whole, the first entry is such a row;
    // otherwise it is the current channel, whose row is not.
    const bool wholeRows =
        m_grid->selectionModel()->isRowSelected(selected.constFirst() - 1, QModelIndex());
    QList<Channel> channels = m_document->data().channels();
    // The channel nearest the neighbour moves first, so that a block moves as one.
    if (direction > 0)
        std::reverse(selected.begin(), selected.end());
    for (int number : std::as_const(selected))
        channels.swapItemsAt(number - 1, number - 1 + direction);
    m_history->setChannels(
        channels,
        direction < 0
            ? StepName::onChannels(Message::UndoMoveUpOne, Message::UndoMoveUp, selected)
            : StepName::onChannels(Message::UndoMoveDownOne, Message::UndoMoveDown, selected));
    // The selection moves with the channels.
    QItemSelection moved;
    for (int number : std::as_const(selected))
        moved.select(m_model->indexOf(number + direction, Field::Number),
                     m_model->indexOf(number + direction, Field::BusyLockout));
    const QModelIndex current = m_grid->currentIndex();
    // The current cell keeps its column. With whole rows it moves without changing the selection,
    // which is replaced below; otherwise the moved cell itself becomes the selection.
    m_grid->selectionModel()->setCurrentIndex(
        m_model->index(current.row() + direction, current.column()),
        wholeRows ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
    if (wholeRows)
        m_grid->selectionModel()->select(moved, QItemSelectionModel::ClearAndSelect);
}

void ChannelEditor::showContextMenu(const QPoint &position)
{
    const QModelIndex index = m_grid->indexAt(position);
    // A click within the selected channels keeps the selection, so the menu acts on all of them; a
    // click elsewhere selects the clicked row first.
    if (index.isValid() && !selectedChannels().contains(ChannelTableModel::channelOf(index)))
        selectChannels(ChannelTableModel::channelOf(index), ChannelTableModel::channelOf(index));
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("gridMenu"));
    for (QAction *action : std::as_const(m_contextActions)) {
        // A null entry in the list marks a separator.
        if (action)
            menu.addAction(action);
        else
            menu.addSeparator();
    }
    // Sent before the menu opens, so that listeners can bring the state of the commands up to date
    // with the selection.
    emit selectionChanged();
    menu.exec(m_grid->viewport()->mapToGlobal(position));
}
