#pragma once

#include <QComboBox>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QVariant>

#include <functional>

// The editors of the grid's tone and list cells: a combo box over the cell,
// named as the language files know it (cbQT, cbDQT, cbfsgl, cbkz, cbHave).
// A list value is stored as soon as it is chosen, a typed tone as soon as it
// is a whole tone the radio holds, while the editor stays open; everything one
// editor changes carries the same edit session, so the history keeps it as one
// step. On Enter, Tab or leaving the cell a typed tone is stored only when
// it names one tone the radio holds (Tone::read): anything else is refused,
// never made into another tone, and the editor stays (or opens again) with
// the text as typed. Esc gives the cell back what it held when the editor
// opened.
class ChannelChoiceDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The editors' shown items, in the window's language.
    struct Items
    {
        QString decodeNone = QStringLiteral("None");
        QString encodeNone = QStringLiteral("None");
        QStringList power{QStringLiteral("Low"), QStringLiteral("High")};
        QStringList bandwidth{QStringLiteral("Wide"), QStringLiteral("Narrow")};
        QStringList yesNo{QStringLiteral("Yes"), QStringLiteral("No")};
    };
    // Asks the dealer for a tone; returns its text, or empty when none was chosen.
    using TonePicker = std::function<QString()>;

    explicit ChannelChoiceDelegate(QObject *parent = nullptr);

    void setItems(const Items &items) { m_items = items; }
    // Offered on a double-click in a tone editor.
    void setTonePicker(TonePicker picker) { m_pickTone = std::move(picker); }
    // The editor open now, or none.
    QComboBox *openEditor() const { return m_editor; }
    // Numbers the editors opened: the changes of one editor share its number.
    int editSession() const { return m_session; }
    // Shows the cell's value again in the open editor after the channel
    // changed under it, as on Undo; text still being typed towards the same
    // value stays as it is.
    void refreshOpenEditor();
    // The next editor opened shows this text instead of the cell's value:
    // a refused tone, given back to be put right.
    void setPendingText(const QString &text) { m_pendingText = text; }

    // The cell as painted: a cell that breaks a rule shows the sign before its value.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

signals:
    // A finished tone names no tone the radio holds: nothing was stored. The
    // editor stays open (Enter, Tab) or is about to close (a click elsewhere).
    void toneRefused(const QModelIndex &index, const QString &text, bool editorStays) const;

public:
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The editor changed by the dealer: stored when it is a whole value.
    void editorChanged(QComboBox *editor);
    // Enter: stores the value as typed-tone rules make it, and closes.
    void finishEditing(QComboBox *editor);
    // Esc: the value from when the editor opened, and closes.
    void cancelEditing(QComboBox *editor);
    void pickTone(QComboBox *editor);
    // The value an editor shows: a tone's text ("" for none) or a list
    // position; invalid while a tone is not whole, or finished but no tone.
    QVariant valueOf(const QComboBox *editor, bool whileTyping) const;
    // A finished tone editor whose text names no tone: said, and true.
    bool refuses(QComboBox *editor) const;
    void showValue(QComboBox *editor, const QVariant &value) const;

    Items m_items;
    TonePicker m_pickTone;
    mutable QPointer<QComboBox> m_editor;
    mutable QPersistentModelIndex m_index;
    mutable QVariant m_valueAtStart;
    mutable int m_session = 0;
    mutable bool m_filling = false;
    mutable QString m_pendingText;
    // The refused editor's session and first value, taken on by the editor
    // that opens again with its text: one step, and Esc gives back the start.
    mutable int m_pendingSession = -1;
    mutable QVariant m_pendingStart;
    bool m_typing = false;
    bool m_picking = false;
};
