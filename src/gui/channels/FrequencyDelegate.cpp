/*
 * Puts a line edit over a frequency cell and selects its text. For an RX cell the editor also
 * reports through the model's channelGoing number, 0 meaning none, which channel would be emptied
 * by the text as it stands.
 */
#include "gui/channels/FrequencyDelegate.h"

#include "gui/channels/BrokenRuleMark.h"
#include "gui/channels/ChannelTableModel.h"
#include "gui/channels/CharFilterValidator.h"

#include <QLineEdit>
#include <QPointer>

QWidget *FrequencyDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                         const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("frequencyEditor"));
    editor->setFrame(false);
    editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CharFilterValidator::forFrequency(editor)->attach(editor);
    if (m_model && ChannelTableModel::fieldOf(index) == Channel::Field::Rx) {
        const int channel = ChannelTableModel::channelOf(index);
        QPointer<ChannelTableModel> model = m_model;
        // Text of blanks trims to empty and names the channel; a typed digit sets 0 again. The
        // QPointer covers a model destroyed before the editor.
        connect(editor, &QLineEdit::textChanged, editor, [model, channel](const QString &text) {
            if (model)
                model->setChannelGoing(text.trimmed().isEmpty() ? channel : 0);
        });
        // A closed editor takes back its own mark alone: if another editor has meanwhile marked
        // its channel, that mark stays.
        connect(editor, &QObject::destroyed, m_model, [model, channel] {
            if (model && model->channelGoing() == channel)
                model->setChannelGoing(0);
        });
    }
    return editor;
}

void FrequencyDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = static_cast<QLineEdit *>(editor);
    line->setText(index.data(Qt::EditRole).toString());
    line->selectAll();
}

void FrequencyDelegate::initStyleOption(QStyleOptionViewItem *option,
                                        const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    markBrokenRule(option, index);
}
