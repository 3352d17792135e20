#pragma once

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
    using QTableView::QTableView;

    void commitPendingEdit()
    {
        if (QWidget *editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }

protected:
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
        // A cell: the one under the pointer, whatever rectangle a drag spans.
        const QModelIndex index = indexAt(m_pointer);
        if (index.isValid())
            selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        m_pointer = event->position().toPoint();
        QTableView::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        m_pointer = event->position().toPoint();
        QTableView::mouseMoveEvent(event);
    }

private:
    QPoint m_pointer;
};
