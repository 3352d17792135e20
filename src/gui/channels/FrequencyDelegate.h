#pragma once

#include <QStyledItemDelegate>

class ChannelTableModel;

// The text editor of the RX and TX cells: only digits and the point get in,
// typed or pasted, and the whole text is selected when it opens. While an
// RX text is empty, the model shows the row as leaving it empty will leave it.
class FrequencyDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit FrequencyDelegate(ChannelTableModel *model, QObject *parent = nullptr)
        : QStyledItemDelegate(parent), m_model(model)
    {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;

    // The cell as painted: a cell that breaks a rule shows the sign before its value.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    ChannelTableModel *m_model = nullptr;
};
