#include "gui/channels/ChannelChoiceDelegate.h"

#include "core/values/Channel.h"
#include "core/values/Tones.h"
#include "gui/channels/BrokenRuleMark.h"
#include "gui/channels/ChannelFields.h"
#include "gui/channels/ChannelTableModel.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

using Field = Channel::Field;

namespace {

bool isToneEditor(const QComboBox *editor)
{
    return editor->isEditable();
}

QString editorName(Field field)
{
    switch (field) {
    case Field::DecodeTone:
        return QStringLiteral("cbQT");
    case Field::EncodeTone:
        return QStringLiteral("cbDQT");
    case Field::Power:
        return QStringLiteral("cbfsgl");
    case Field::Bandwidth:
        return QStringLiteral("cbkz");
    default:
        return QStringLiteral("cbHave");
    }
}

} // namespace

ChannelChoiceDelegate::ChannelChoiceDelegate(QObject *parent) : QStyledItemDelegate(parent)
{}

QWidget *ChannelChoiceDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                             const QModelIndex &index) const
{
    // The view hands this const delegate its editors; what they change goes
    // back through the delegate's own slots.
    auto *self = const_cast<ChannelChoiceDelegate *>(this);
    const Field field = ChannelTableModel::fieldOf(index);
    auto *editor = new QComboBox(parent);
    editor->setObjectName(editorName(field));
    editor->setMaxVisibleItems(16);
    if (Channel::isToneField(field)) {
        QStringList tones = Tones::toneList();
        tones[0] = field == Field::DecodeTone ? m_items.decodeNone : m_items.encodeNone;
        editor->addItems(tones);
        editor->setEditable(true);
        editor->setInsertPolicy(QComboBox::NoInsert);
        editor->setCompleter(nullptr);
        ChannelFields::attachToneFilter(editor);
        // Keys and double-clicks sent to the text itself are seen here too.
        editor->lineEdit()->installEventFilter(self);
        connect(editor, &QComboBox::currentTextChanged, self,
                [self, editor] { self->editorChanged(editor); });
    } else {
        editor->addItems(field == Field::Power       ? m_items.power
                         : field == Field::Bandwidth ? m_items.bandwidth
                                                     : m_items.yesNo);
        connect(editor, &QComboBox::currentIndexChanged, self,
                [self, editor] { self->editorChanged(editor); });
    }
    m_editor = editor;
    m_index = index;
    if (!m_pendingText.isEmpty() && m_pendingSession >= 0 && Channel::isToneField(field)) {
        // The refused tone's editor again: the same edit, the same start.
        m_session = m_pendingSession;
        m_valueAtStart = m_pendingStart;
    } else {
        ++m_session;
        m_valueAtStart = index.data(ChannelTableModel::ChoiceRole);
    }
    m_pendingSession = -1;
    return editor;
}

void ChannelChoiceDelegate::setEditorData(QWidget *widget, const QModelIndex &index) const
{
    auto *editor = static_cast<QComboBox *>(widget);
    if (!m_pendingText.isEmpty() && isToneEditor(editor)) {
        // A refused tone back in its editor, to be put right.
        m_filling = true;
        editor->setEditText(std::exchange(m_pendingText, QString()));
        m_filling = false;
        editor->setProperty("filled", true);
        return;
    }
    const QVariant value = index.data(ChannelTableModel::ChoiceRole);
    const bool filled = editor->property("filled").toBool();
    if (filled && valueOf(editor, true) == value)
        return;
    showValue(editor, value);
    editor->setProperty("filled", true);
    // Typing replaces what the cell holds.
    if (editor->lineEdit())
        editor->lineEdit()->selectAll();
}

void ChannelChoiceDelegate::setModelData(QWidget *widget, QAbstractItemModel *model,
                                         const QModelIndex &index) const
{
    auto *editor = static_cast<QComboBox *>(widget);
    const QVariant value = valueOf(editor, m_typing);
    if (!value.isValid()) {
        // Left with a text that names no tone: nothing is stored, and it is said.
        if (!m_typing && isToneEditor(editor)) {
            m_pendingSession = m_session;
            m_pendingStart = m_valueAtStart;
            emit toneRefused(index, editor->currentText().trimmed(), false);
        }
        return;
    }
    // A finished tone is shown as it is stored.
    if (!m_typing && isToneEditor(editor))
        showValue(editor, value);
    if (index.data(ChannelTableModel::ChoiceRole) != value)
        model->setData(index, value, Qt::EditRole);
}

void ChannelChoiceDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (editor == m_editor) {
        m_editor = nullptr;
        m_index = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void ChannelChoiceDelegate::refreshOpenEditor()
{
    if (!m_editor || !m_index.isValid())
        return;
    // The channel may have lost what the editor edits (RX or TX deleted).
    if (!(m_index.flags() & Qt::ItemIsEditable)) {
        emit closeEditor(m_editor, NoHint);
        return;
    }
    setEditorData(m_editor, m_index);
}

void ChannelChoiceDelegate::editorChanged(QComboBox *editor)
{
    if (m_filling || editor != m_editor)
        return;
    m_typing = true;
    emit commitData(editor);
    m_typing = false;
}

bool ChannelChoiceDelegate::refuses(QComboBox *editor) const
{
    if (!isToneEditor(editor) || valueOf(editor, false).isValid())
        return false;
    emit toneRefused(m_index, editor->currentText().trimmed(), true);
    return true;
}

void ChannelChoiceDelegate::finishEditing(QComboBox *editor)
{
    // A text that names no tone keeps the editor open, with the reason.
    if (refuses(editor))
        return;
    emit commitData(editor);
    emit closeEditor(editor, NoHint);
}

void ChannelChoiceDelegate::cancelEditing(QComboBox *editor)
{
    // Stored in the same edit session, the old value cancels the edit out.
    showValue(editor, m_valueAtStart);
    emit commitData(editor);
    emit closeEditor(editor, NoHint);
}

void ChannelChoiceDelegate::pickTone(QComboBox *editor)
{
    if (!m_pickTone)
        return;
    m_picking = true;
    const QString picked = m_pickTone();
    m_picking = false;
    if (picked.isEmpty() || editor != m_editor)
        return;
    m_filling = true;
    editor->setEditText(picked);
    m_filling = false;
    emit commitData(editor);
}

QVariant ChannelChoiceDelegate::valueOf(const QComboBox *editor, bool whileTyping) const
{
    if (!isToneEditor(editor))
        return editor->currentIndex() < 0 ? QVariant() : QVariant(editor->currentIndex());
    const QString text = editor->currentText().trimmed();
    if (text.isEmpty() || text == editor->itemText(0))
        return QString();
    if (!whileTyping) {
        const std::optional<Tone> tone = Tone::read(text);
        return tone ? QVariant(tone->toString()) : QVariant();
    }
    // While typing, only a whole tone the radio holds, and one the typed-tone
    // rules leave as it is: "8" on its way to "88.5" is no 30.0, "D75" on its
    // way to "D754I" no D777N.
    const std::optional<Tone> whole = Tone::parse(text);
    if (!whole || Tone::fromTyped(text) != *whole)
        return {};
    return whole->toString();
}

void ChannelChoiceDelegate::showValue(QComboBox *editor, const QVariant &value) const
{
    m_filling = true;
    if (isToneEditor(editor)) {
        const QString tone = value.toString();
        editor->setEditText(tone.isEmpty() ? editor->itemText(0) : tone);
    } else {
        const int item = value.toInt();
        editor->setCurrentIndex(item >= 0 && item < editor->count() ? item : 0);
    }
    m_filling = false;
}

bool ChannelChoiceDelegate::eventFilter(QObject *watched, QEvent *event)
{
    auto *editor = qobject_cast<QComboBox *>(watched);
    const bool text = !editor;
    if (text && watched->parent())
        editor = qobject_cast<QComboBox *>(watched->parent());
    if (!editor || editor != m_editor)
        return text ? false : QStyledItemDelegate::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // A tone being typed has its own undo; with nothing to undo there,
        // Undo and Redo go to the document.
        auto *key = static_cast<QKeyEvent *>(event);
        const bool undoKey = key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
                             key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::Key_Y);
        if (undoKey && editor->lineEdit() && !editor->lineEdit()->isUndoAvailable() &&
            !editor->lineEdit()->isRedoAvailable())
            return true;
        // Alt+Down and Alt+Up open the editor's list, as in any box: while an
        // editor is open they are not Move Down and Move Up.
        if (key->keyCombination() == QKeyCombination(Qt::ALT | Qt::Key_Down) ||
            key->keyCombination() == QKeyCombination(Qt::ALT | Qt::Key_Up)) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            finishEditing(editor);
            return true;
        }
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && refuses(editor))
            return true;
        if (key == Qt::Key_Escape) {
            cancelEditing(editor);
            return true;
        }
        break;
    }
    case QEvent::FocusOut:
        // The tone picker takes the focus while the editor waits for its tone.
        if (m_picking)
            return true;
        break;
    case QEvent::MouseButtonDblClick:
        if (isToneEditor(editor)) {
            pickTone(editor);
            return true;
        }
        break;
    default:
        break;
    }
    return text ? false : QStyledItemDelegate::eventFilter(watched, event);
}

void ChannelChoiceDelegate::initStyleOption(QStyleOptionViewItem *option,
                                            const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    markBrokenRule(option, index);
}
