#pragma once

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>

// The channel grid: a table view that can commit the cell edit in progress
// before a command runs. The channel number column selects whole channels,
// with Shift and Ctrl extending the selection as in any list; every other
// cell is selected alone, as the cell editors expect.
class ChannelGridView : public QTableView
{
    Q_OBJECT

public:
    using QTableView::edit;
    using QTableView::QTableView;

    // Columns whose editor opens as soon as a cell becomes current; the
    // others open when pressed or typed into.
    void setColumnsEditedWhenCurrent(const QList<int> &columns) { m_editedWhenCurrent = columns; }

    void commitPendingEdit()
    {
        if (QWidget *editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }

    // Closes the cell editor in progress without storing what it holds.
    void discardPendingEdit()
    {
        if (QWidget *editor = indexWidget(currentIndex()))
            closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override
    {
        if (trigger == CurrentChanged && !m_editedWhenCurrent.contains(index.column()))
            return false;
        return QTableView::edit(index, trigger, event);
    }

    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override
    {
        if (!index.isValid())
            return QTableView::selectionCommand(index, event);
        if (index.column() == 0)
            return QTableView::selectionCommand(index, event) | QItemSelectionModel::Rows;
        return QItemSelectionModel::ClearAndSelect;
    }

    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override
    {
        if (command & QItemSelectionModel::Rows) {
            QTableView::setSelection(rect, command);
            return;
        }
        // A cell: the one under the pointer, whatever rectangle a drag spans;
        // moved to by a key, the new current cell.
        const QModelIndex index = m_mouseDown ? indexAt(m_pointer) : currentIndex();
        if (index.isValid())
            selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    }

    // The Menu key and Shift+F10 open the grid's menu at the current cell,
    // not where the pointer happens to rest.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::ContextMenu &&
            static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard &&
            currentIndex().isValid()) {
            openMenuAtCurrentCell();
            return true;
        }
        return QTableView::event(event);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier &&
            currentIndex().isValid()) {
            openMenuAtCurrentCell();
            return;
        }
        QTableView::keyPressEvent(event);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        m_pointer = event->position().toPoint();
        m_mouseDown = true;
        QTableView::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        m_mouseDown = false;
        QTableView::mouseReleaseEvent(event);
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        m_pointer = event->position().toPoint();
        QTableView::mouseMoveEvent(event);
    }

private:
    void openMenuAtCurrentCell()
    {
        scrollTo(currentIndex());
        emit customContextMenuRequested(visualRect(currentIndex()).center());
    }

    QPoint m_pointer;
    bool m_mouseDown = false;
    QList<int> m_editedWhenCurrent;
};
