#include "gui/channels/ChannelEditor.h"

#include "core/files/AppConfig.h"
#include "core/image/Document.h"
#include "core/values/ChannelText.h"
#include "core/values/Tones.h"
#include "gui/channels/ChannelFields.h"
#include "gui/channels/ChannelGridView.h"
#include "gui/channels/ChannelTableModel.h"
#include "gui/channels/FrequencyDelegate.h"
#include "gui/channels/TonePickerDialog.h"
#include "gui/main/DocumentHistory.h"
#include "gui/text/LocalizedTexts.h"
#include "gui/text/Localizer.h"
#include "gui/text/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QVBoxLayout>

using Field = Channel::Field;
using Message = MessageCatalog::Message;

namespace {

// Titles, then widths in pixels, then alignment codes (1 left, 2 centre, 3 right).
const QStringList ColumnDefinitions = {QStringLiteral("Channel No."),
                                       QStringLiteral("RX Frequency"),
                                       QStringLiteral("TX Frequency"),
                                       QStringLiteral("QT/DQT Dec"),
                                       QStringLiteral("QT/DQT Enc"),
                                       QStringLiteral("TX Power"),
                                       QStringLiteral("W/N"),
                                       QStringLiteral("Scan Add"),
                                       QStringLiteral("Beat Shift"),
                                       QStringLiteral("Busy Lockout"),
                                       QStringLiteral("80"),
                                       QStringLiteral("90"),
                                       QStringLiteral("90"),
                                       QStringLiteral("80"),
                                       QStringLiteral("80"),
                                       QStringLiteral("70"),
                                       QStringLiteral("70"),
                                       QStringLiteral("70"),
                                       QStringLiteral("70"),
                                       QStringLiteral("80"),
                                       QStringLiteral("2"),
                                       QStringLiteral("3"),
                                       QStringLiteral("3"),
                                       QStringLiteral("3"),
                                       QStringLiteral("3"),
                                       QStringLiteral("2"),
                                       QStringLiteral("2"),
                                       QStringLiteral("2"),
                                       QStringLiteral("2"),
                                       QStringLiteral("2")};

constexpr int RowHeight = 20;

bool isToneEditor(const QComboBox *combo)
{
    return Localizer::tag(combo) == Localizer::FirstItemOnly;
}

QStringList itemsOf(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

} // namespace

ChannelEditor::ChannelEditor(DocumentHistory *history, const AppConfig *config, QWidget *parent)
    : QWidget(parent), m_history(history), m_document(history->document()), m_config(config)
{
    setObjectName(QStringLiteral("fChInfo"));
    setWindowTitle(QStringLiteral("Channel Information"));
    resize(870, 521);

    m_grid = new ChannelGridView(this);
    m_grid->setObjectName(QStringLiteral("gvData"));
    Localizer::setTag(m_grid, Localizer::NeverLocalised);
    m_model = new ChannelTableModel(m_document, this);
    m_grid->setModel(m_model);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(RowHeight);
    m_grid->horizontalHeader()->setSectionsMovable(false);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->setWordWrap(false);
    m_grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::DoubleClicked);
    auto *frequencyDelegate = new FrequencyDelegate(this);
    m_grid->setItemDelegateForColumn(int(Field::Rx), frequencyDelegate);
    m_grid->setItemDelegateForColumn(int(Field::Tx), frequencyDelegate);
    m_grid->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    const QStringList tones = Tones::toneList();
    m_decodeToneBox = makeEditor("cbQT", tones, true, Localizer::FirstItemOnly);
    m_encodeToneBox = makeEditor("cbDQT", tones, true, Localizer::FirstItemOnly);
    m_powerBox = makeEditor("cbfsgl", {QStringLiteral("Low"), QStringLiteral("High")}, false, 0);
    m_bandwidthBox =
        makeEditor("cbkz", {QStringLiteral("Wide"), QStringLiteral("Narrow")}, false, 0);
    m_yesNoBox = makeEditor("cbHave", {QStringLiteral("Yes"), QStringLiteral("No")}, false, 0);
    m_columns = new LocalizedTexts(QStringLiteral("BColText"), ColumnDefinitions, this);

    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { selectCell(current); });
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ChannelEditor::selectionChanged);
    connect(m_grid, &QWidget::customContextMenuRequested, this, &ChannelEditor::showContextMenu);
    connect(m_grid, &QAbstractItemView::pressed, this,
            [this](const QModelIndex &index) { cellPressed(index); });
    connect(m_model, &ChannelTableModel::frequencyEntered, this, &ChannelEditor::commitFrequency);
    connect(m_document, &Document::dataReplaced, this, [this] {
        hideEditors();
        fitRowsToWindow();
    });
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ChannelEditor::hideEditors);
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &ChannelEditor::hideEditors);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this,
            &ChannelEditor::hideEditors);
}

ChannelEditor::~ChannelEditor()
{
    // An editor still open commits while the window is taken apart; this
    // window must not hear of it any more.
    disconnect(m_model, nullptr, this, nullptr);
}

QComboBox *ChannelEditor::makeEditor(const char *name, const QStringList &items, bool editable,
                                     int tag)
{
    auto *combo = new QComboBox(m_grid->viewport());
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(editable);
    combo->addItems(items);
    combo->setMaxVisibleItems(16);
    if (tag != 0)
        Localizer::setTag(combo, tag);
    if (editable) {
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        ChannelFields::attachToneFilter(combo);
        combo->lineEdit()->installEventFilter(this);
    }
    combo->installEventFilter(this);
    combo->hide();
    connect(combo, &QComboBox::currentTextChanged, this, [this, combo] { editorChanged(combo); });
    return combo;
}

QString ChannelEditor::noneText() const
{
    return m_decodeToneBox->itemText(0);
}

void ChannelEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        Localizer::localize(this, m_config->languageFile(), true);
        applyTexts(true);
        fitRowsToWindow();
    }
}

void ChannelEditor::applyTexts(bool resizeWindow)
{
    ChannelTableModel::Texts texts;
    const int columns = int(m_columns->items().size()) / 3;
    int sum = 0;
    for (int c = 0; c < columns && c < Channel::FieldCount; ++c) {
        texts.titles.append(m_columns->item(c));
        texts.alignment.append(m_columns->item(20 + c).toInt());
        if (resizeWindow) {
            const int width = m_columns->item(10 + c).toInt();
            m_grid->setColumnWidth(c, width);
            sum += width;
        }
    }
    texts.none = noneText();
    texts.power = itemsOf(m_powerBox);
    texts.bandwidth = itemsOf(m_bandwidthBox);
    texts.yesNo = itemsOf(m_yesNoBox);
    m_model->setTexts(texts);
    if (resizeWindow) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->resize(sum + 30, sub->height());
        else
            resize(sum + 30, height());
    }
}

void ChannelEditor::fitRowsToWindow()
{
    const int channels = m_document->channelCount();
    QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!frame)
        frame = this;
    if (30 * channels < frame->height())
        frame->resize(frame->width(), 30 * channels);
}

void ChannelEditor::relocalize()
{
    m_relocalising = true;
    hideEditors();
    Localizer::localize(this, m_config->languageFile(), true);
    applyTexts(false);
    m_relocalising = false;
}

void ChannelEditor::closeEditors()
{
    m_grid->commitPendingEdit();
    commitTypedTone(m_decodeToneBox);
    commitTypedTone(m_encodeToneBox);
    hideEditors();
}

int ChannelEditor::currentChannel() const
{
    const QModelIndex index = m_grid->currentIndex();
    return index.isValid() ? ChannelTableModel::channelOf(index) : 1;
}

QComboBox *ChannelEditor::visibleEditor() const
{
    for (QComboBox *combo :
         {m_decodeToneBox, m_encodeToneBox, m_powerBox, m_bandwidthBox, m_yesNoBox}) {
        if (combo->isVisible())
            return combo;
    }
    return nullptr;
}

void ChannelEditor::hideEditors()
{
    // Hiding the focused editor would hand the focus on as Tab does, which moves
    // the grid's current cell; give it to the grid first.
    QWidget *focus = QApplication::focusWidget();
    for (QComboBox *combo :
         {m_powerBox, m_encodeToneBox, m_decodeToneBox, m_yesNoBox, m_bandwidthBox}) {
        if (focus && (focus == combo || combo->isAncestorOf(focus)))
            m_grid->setFocus();
        combo->hide();
    }
}

void ChannelEditor::selectCell(const QModelIndex &current)
{
    if (!current.isValid())
        return;
    m_editChannel = ChannelTableModel::channelOf(current);
    m_editField = ChannelTableModel::fieldOf(current);
    showCellEditor();
}

void ChannelEditor::cellPressed(const QModelIndex &index)
{
    const Field field = ChannelTableModel::fieldOf(index);
    if (field == Field::Rx || field == Field::Tx) {
        if (m_model->flags(index) & Qt::ItemIsEditable)
            m_grid->edit(index);
        return;
    }
    m_editChannel = ChannelTableModel::channelOf(index);
    m_editField = field;
    showCellEditor();
}

void ChannelEditor::showCellEditor()
{
    hideEditors();
    const Channel channel = m_document->channel(m_editChannel);
    if (!channel.isUsed())
        return;
    QComboBox *editor = nullptr;
    switch (m_editField) {
    case Field::DecodeTone:
        editor = m_decodeToneBox;
        break;
    case Field::EncodeTone:
        // No encode tone without a TX frequency.
        editor = channel.tx().isNull() ? nullptr : m_encodeToneBox;
        break;
    case Field::Power:
        editor = m_powerBox;
        break;
    case Field::Bandwidth:
        editor = m_bandwidthBox;
        break;
    case Field::ScanAdd:
    case Field::BeatShift:
    case Field::BusyLockout:
        editor = m_yesNoBox;
        break;
    default:
        return;
    }
    if (!editor)
        return;

    // Filling the editor from the cell is no edit; what follows until it closes is one step.
    ++m_editorSession;
    m_fillingEditor = true;
    if (isToneEditor(editor)) {
        const Tone tone = channel.tone(m_editField);
        m_toneAtStart = tone;
        editor->setEditText(tone.isNone() ? noneText() : tone.toString());
    } else {
        const int index = channel.listItem(m_editField);
        editor->setCurrentIndex(index >= 0 && index < editor->count() ? index : 0);
    }
    m_fillingEditor = false;

    editor->setGeometry(m_grid->visualRect(m_model->indexOf(m_editChannel, m_editField)));
    editor->show();
    editor->raise();
    editor->setFocus();
    // Typing replaces what the cell holds.
    if (editor->lineEdit())
        editor->lineEdit()->selectAll();
}

void ChannelEditor::commitFrequency(int number, Field field, const QString &typed)
{
    Channel channel = m_document->channel(number);
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        // Deleting RX deletes the channel; deleting TX leaves the rest as it is.
        if (field == Field::Rx)
            channel = Channel();
        else
            channel.setTx(Frequency());
        storeCell(number, field, channel, 0);
        return;
    }
    const MessageCatalog &messages = m_config->messages();
    const BandEdges band = m_document->data().bandEdges();
    bool shown = false;
    const std::optional<Frequency> parsed = Frequency::parse(text);
    Frequency frequency = parsed.value_or(Frequency::fromMHz(band.high));
    if (!parsed) {
        MessageBox::show(messages.text(Message::Caution), messages.text(Message::OutRange),
                         BoxKind::Info);
        shown = true;
    }
    const QList<ChannelText::FrequencyWarning> warnings =
        ChannelText::limitFrequency(&frequency, m_document->model(), band);
    if (!shown && !warnings.isEmpty()) {
        MessageBox::show(messages.text(Message::Caution),
                         messages.text(warnings.first() == ChannelText::FrequencyWarning::ErrRange
                                           ? Message::ErrRange
                                           : Message::OutRange),
                         BoxKind::Info);
    }
    frequency = frequency.snapped();
    // RX typed into an empty row makes a new channel with the defaults.
    if (field == Field::Rx && !channel.isUsed())
        channel = Channel::withDefaults(frequency);
    else
        channel.setFrequency(field, frequency);
    storeCell(number, field, channel, 0);
}

void ChannelEditor::storeCell(int number, Field field, const Channel &channel, int mergeKey)
{
    m_history->setChannel(number, channel, {Message::UndoCell, {QString::number(number)}, field},
                          mergeKey);
}

void ChannelEditor::editorChanged(QComboBox *combo)
{
    if (m_relocalising || m_fillingEditor)
        return;
    if (m_editChannel < 1 || m_editChannel > m_document->channelCount())
        return;
    // An editor writes only into the cells it edits.
    const Field field = m_editField;
    const bool fits =
        (combo == m_decodeToneBox && field == Field::DecodeTone) ||
        (combo == m_encodeToneBox && field == Field::EncodeTone) ||
        (combo == m_powerBox && field == Field::Power) ||
        (combo == m_bandwidthBox && field == Field::Bandwidth) ||
        (combo == m_yesNoBox && field >= Field::ScanAdd && field <= Field::BusyLockout);
    Channel channel = m_document->channel(m_editChannel);
    if (!fits || !channel.isUsed())
        return;
    if (isToneEditor(combo)) {
        // Only a whole tone the radio can hold is stored while it is typed,
        // one that the editor's coercion would leave as it is: "8" on its
        // way to "88.5" is no 30.0, "D75" on its way to "D754I" no D777N. An
        // emptied cell is no tone.
        const QString text = combo->currentText().trimmed();
        Tone tone;
        if (!text.isEmpty() && text != noneText()) {
            const std::optional<Tone> whole = Tone::parse(text);
            if (!whole || Tone::fromTyped(text) != *whole)
                return;
            tone = *whole;
        }
        if (channel.tone(field) == tone)
            return;
        channel.setTone(field, tone);
    } else {
        if (combo->currentIndex() < 0)
            return;
        channel.setListItem(field, combo->currentIndex());
    }
    storeCell(m_editChannel, field, channel, m_editorSession);
}

void ChannelEditor::commitTypedTone(QComboBox *combo)
{
    if (!combo->isVisible() || !isToneEditor(combo) || m_editChannel < 1 ||
        m_editChannel > m_document->channelCount())
        return;
    Channel channel = m_document->channel(m_editChannel);
    if (!channel.isUsed())
        return;
    const QString text = combo->currentText().trimmed();
    const Tone tone = text.isEmpty() || text == noneText() ? Tone() : Tone::fromTyped(text);
    m_fillingEditor = true;
    combo->setEditText(tone.isNone() ? noneText() : tone.toString());
    m_fillingEditor = false;
    if (channel.tone(m_editField) == tone)
        return;
    channel.setTone(m_editField, tone);
    storeCell(m_editChannel, m_editField, channel, m_editorSession);
}

void ChannelEditor::restoreTone(QComboBox *combo)
{
    if (m_editChannel < 1 || m_editChannel > m_document->channelCount())
        return;
    Channel channel = m_document->channel(m_editChannel);
    m_fillingEditor = true;
    combo->setEditText(m_toneAtStart.isNone() ? noneText() : m_toneAtStart.toString());
    m_fillingEditor = false;
    if (!channel.isUsed() || channel.tone(m_editField) == m_toneAtStart)
        return;
    // The same step as the edit: the two cancel out and leave no step behind.
    channel.setTone(m_editField, m_toneAtStart);
    storeCell(m_editChannel, m_editField, channel, m_editorSession);
}

void ChannelEditor::pickTone(QComboBox *combo)
{
    TonePickerDialog picker(m_config, this);
    picker.exec();
    const QString result = picker.result();
    if (result.isEmpty())
        return;
    Channel channel = m_document->channel(m_editChannel);
    channel.setTone(m_editField, Tone::fromTyped(result));
    storeCell(m_editChannel, m_editField, channel, m_editorSession);
    combo->setEditText(result);
}

bool ChannelEditor::eventFilter(QObject *watched, QEvent *event)
{
    // The grid itself: only what a frequency can hold starts or feeds an edit.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        for (const QChar c : text) {
            if (c.isPrint() && !c.isDigit() && c != u'.')
                return true;
        }
        return false;
    }

    QComboBox *combo = qobject_cast<QComboBox *>(watched);
    if (!combo && watched->parent())
        combo = qobject_cast<QComboBox *>(watched->parent());
    if (!combo || combo->parentWidget() != m_grid->viewport())
        return QWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // A tone being typed has its own undo; with nothing to undo there,
        // Undo and Redo go to the document.
        auto *key = static_cast<QKeyEvent *>(event);
        const bool undoKey = key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
                             key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::Key_Y);
        if (undoKey && combo->lineEdit() && !combo->lineEdit()->isUndoAvailable() &&
            !combo->lineEdit()->isRedoAvailable())
            return true;
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            commitTypedTone(combo);
            hideEditors();
            return true;
        }
        if (key == Qt::Key_Escape && isToneEditor(combo)) {
            restoreTone(combo);
            hideEditors();
            return true;
        }
        break;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        QWidget *focus = QApplication::focusWidget();
        const bool stillInside = focus && (focus == combo || combo->isAncestorOf(focus));
        if (reason != Qt::PopupFocusReason && !stillInside) {
            commitTypedTone(combo);
            combo->hide();
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (isToneEditor(combo)) {
            pickTone(combo);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

QList<int> ChannelEditor::selectedChannels() const
{
    QList<int> channels;
    const QItemSelectionModel *selection = m_grid->selectionModel();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (selection->isRowSelected(row, QModelIndex()))
            channels.append(row + 1);
    }
    if (channels.isEmpty())
        channels.append(currentChannel());
    return channels;
}
