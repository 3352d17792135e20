/*
 * Shows a document's channels in a grid and turns edits in its cells into steps of the edit
 * history. What the cell editors deliver comes back as signals of the table model:
 * commitFrequency() takes RX and TX, storeChoice() takes tones and list values. Both change a copy
 * of the channel and pass it to storeCell(), so the document is only read here. Texts, widths and
 * alignments go the other way, from the localised lists through applyTexts() to the model and the
 * editors, first when the window is shown for the first time.
 */
#include "gui/channels/ChannelEditor.h"

#include "core/image/Document.h"
#include "core/settings/AppConfig.h"
#include "core/values/ChannelChoice.h"
#include "core/values/ChannelText.h"
#include "core/values/Tones.h"
#include "gui/channels/ChannelChoiceDelegate.h"
#include "gui/channels/ChannelGridView.h"
#include "gui/channels/ChannelListTexts.h"
#include "gui/channels/ChannelTableModel.h"
#include "gui/channels/FrequencyDelegate.h"
#include "gui/channels/TonePickerDialog.h"
#include "gui/main/DocumentHistory.h"
#include "gui/text/LocalizedTexts.h"
#include "gui/text/Localizer.h"
#include "gui/text/MessageBox.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTimer>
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

// In pixels at 100 % zoom; setZoom() scales it.
constexpr int RowHeight = 20;

} // namespace

ChannelEditor::ChannelEditor(DocumentHistory *history, const AppConfig *config, QWidget *parent)
    : QWidget(parent), m_history(history), m_document(history->document()), m_config(config)
{
    setObjectName(QStringLiteral("fChInfo"));
    setWindowTitle(QStringLiteral("Channel Information"));
    resize(870, 521);

    // Grid, model, delegates and texts are children of this window or get it as their parent, so
    // Qt's ownership deletes them with it.
    m_grid = new ChannelGridView(this);
    m_grid->setObjectName(QStringLiteral("gvData"));
    m_grid->setAccessibleName(QStringLiteral("Channels"));
    // Kept before any zoom touches the grid: setZoom() scales from this font, so a 10 point font
    // taken to 150 % and then to 80 % ends at 8 points, not at 12.
    m_gridFont = m_grid->font();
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
    // Tones and list values are chosen in an editor that opens over the
    // current cell; frequencies are typed once the cell is pressed or typed into.
    m_grid->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::AnyKeyPressed |
                            QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    // A column's index is the integer value of its Field, here and wherever a cell is turned into
    // a channel field.
    auto *frequencyDelegate = new FrequencyDelegate(m_model, this);
    m_grid->setItemDelegateForColumn(int(Field::Rx), frequencyDelegate);
    m_grid->setItemDelegateForColumn(int(Field::Tx), frequencyDelegate);
    m_choices = new ChannelChoiceDelegate(this);
    // The picker runs modally and the value of exec() is not looked at, so closing it without a
    // choice can show only in what result() returns.
    m_choices->setTonePicker([this] {
        TonePickerDialog picker(m_config, this);
        picker.exec();
        return picker.result();
    });
    QList<int> choiceColumns;
    // All columns from the decode tone to the last field share one delegate; only the number, RX
    // and TX columns lie before it.
    for (int f = int(Field::DecodeTone); f < Channel::FieldCount; ++f) {
        m_grid->setItemDelegateForColumn(f, m_choices);
        choiceColumns.append(f);
    }
    m_grid->setColumnsEditedWhenCurrent(choiceColumns);
    m_grid->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    // The editors' items as the language file names them; the editors
    // themselves exist only while a cell is edited.
    const ChannelChoiceDelegate::Items items;
    // A default Items object supplies the wording these lists start with; applyTexts() later hands
    // their current wording back to the delegate.
    m_decodeNoneText =
        new LocalizedTexts(QStringLiteral("cbQT"), QStringList{items.decodeNone}, this);
    m_encodeNoneText =
        new LocalizedTexts(QStringLiteral("cbDQT"), QStringList{items.encodeNone}, this);
    m_powerTexts = new LocalizedTexts(QStringLiteral("cbfsgl"), items.power, this);
    m_bandwidthTexts = new LocalizedTexts(QStringLiteral("cbkz"), items.bandwidth, this);
    m_yesNoTexts = new LocalizedTexts(QStringLiteral("cbHave"), items.yesNo, this);
    m_emptyText = new LocalizedTexts(QStringLiteral("EmptyCell"), QStringLiteral("empty"), this);
    // One flat list in three groups of ten: for column 1, item 1 is the title "RX Frequency", item
    // 11 the width 90 and item 21 the alignment code 3.
    m_columns = new LocalizedTexts(QStringLiteral("BColText"), ColumnDefinitions, this);

    // The view gets its selection model from setModel(), so this connection has to come after it;
    // a model set later would bring a new selection model without the connection.
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ChannelEditor::selectionChanged);
    connect(m_grid, &QWidget::customContextMenuRequested, this, &ChannelEditor::showContextMenu);
    connect(m_grid, &QAbstractItemView::pressed, this,
            [this](const QModelIndex &index) { cellPressed(index); });
    // The value arrives here as entered; storing it is left to these slots, so that it passes the
    // channel rules and the history.
    connect(m_model, &ChannelTableModel::frequencyEntered, this, &ChannelEditor::commitFrequency);
    connect(m_model, &ChannelTableModel::choiceEntered, this, &ChannelEditor::storeChoice);
    // A typed text that names no tone is never stored as another: said, and
    // the editor is back on its cell with the text as typed.
    connect(m_choices, &ChannelChoiceDelegate::toneRefused, this,
            [this](const QModelIndex &index, const QString &text, bool editorStays) {
                // The message box takes the focus, which can make the open editor offer the same
                // text again; the flag keeps that second refusal from opening another box on top
                // of the first.
                if (m_refusingTone)
                    return;
                m_refusingTone = true;
                MessageBox::show(m_config->message(Message::Confirmation),
                                 m_config->message(Message::ToneRefused).arg(text), BoxKind::Info);
                m_refusingTone = false;
                // The cell may be used only after a return to the event loop, when a plain index
                // could be stale; a persistent one turns invalid if its row goes away.
                const QPersistentModelIndex cell(index);
                auto focusEditor = [this] {
                    if (QComboBox *editor = m_choices->openEditor()) {
                        editor->setFocus();
                        if (editor->lineEdit())
                            editor->lineEdit()->selectAll();
                    }
                };
                // The message box takes the focus, which may close the editor
                // as a click elsewhere does: then it opens again.
                if (editorStays && m_choices->openEditor()) {
                    focusEditor();
                    return;
                }
                // The editor closes as the click moves on: it opens again once it has.
                QTimer::singleShot(0, this, [this, cell, text, focusEditor] {
                    if (!cell.isValid())
                        return;
                    // Set before the cell becomes current, because that step may already open the
                    // editor that is to show the text.
                    m_choices->setPendingText(text);
                    // A tone cell opens its editor as it becomes current.
                    m_grid->setCurrentIndex(cell);
                    // If the cell was current all along, setCurrentIndex() changes nothing and
                    // opens no editor, so it is opened by hand.
                    if (!m_choices->openEditor())
                        m_grid->edit(cell);
                    focusEditor();
                });
            });
    // An editor open on a channel changed under it (Undo) shows what it holds now.
    connect(m_model, &QAbstractItemModel::dataChanged, m_choices,
            &ChannelChoiceDelegate::refreshOpenEditor);
    // A pending edit belongs to the data just replaced, so it is dropped rather than committed
    // into the new channels. The channel count may differ too, hence the new fit.
    connect(m_document, &Document::dataReplaced, this, [this] {
        m_grid->discardPendingEdit();
        fitRowsToWindow();
    });
}

// The QWidget base deletes the child widgets after this class's own members are gone, so a commit
// arriving then would run storeChoice() or commitFrequency() on a half-destroyed object.
ChannelEditor::~ChannelEditor()
{
    // An editor still open commits while the window is taken apart; this
    // window must not hear of it any more.
    disconnect(m_model, nullptr, this, nullptr);
}

// The grid and the clipboard vocabulary use the decode list's wording for both tone columns; the
// encode wording goes only to the editor's items.
QString ChannelEditor::noneText() const
{
    return m_decodeNoneText->item(0);
}

void ChannelEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first showing sets texts and sizes; hiding and showing the window again keeps the
    // size and column widths the user gave it.
    if (!m_shown) {
        m_shown = true;
        // Localising comes before applyTexts(), which copies the wording on to the model and the
        // editors and would otherwise pass on the old one.
        Localizer::localize(this, m_config->languageFile(), true);
        applyTexts(true);
        fitRowsToWindow();
    }
}

// Whole pixels, with the fraction dropped: a width of 90 at 75 % gives 6750 / 100 = 67. A text
// that is no number counts as 0.
int ChannelEditor::zoomedColumnWidth(int column) const
{
    // The language file's width at this size: taken from there each time,
    // so that zooming in and out again lands where it started.
    return m_columns->item(10 + column).toInt() * m_zoom / 100;
}

void ChannelEditor::setZoom(int percent)
{
    // Set first, since zoomedColumnWidth() reads it for the columns below.
    m_zoom = percent;
    QFont font = m_gridFont;
    font.setPointSizeF(m_gridFont.pointSizeF() * percent / 100.0);
    m_grid->setFont(font);
    m_grid->horizontalHeader()->setFont(font);
    // The scaled height gives way when the font needs more: at 150 % the row is 30 pixels, but a
    // font 28 pixels high makes it 32.
    m_grid->verticalHeader()->setDefaultSectionSize(
        std::max(RowHeight * percent / 100, QFontMetrics(font).height() + 4));
    // A third of the list is the number of columns it describes; the smaller count wins, so a
    // longer list does not address columns the grid lacks.
    const int columns = std::min<int>(int(m_columns->items().size()) / 3, Channel::FieldCount);
    for (int c = 0; c < columns; ++c)
        m_grid->setColumnWidth(c, zoomedColumnWidth(c));
}

// With resizeWindow false only wording and alignment change, which is what a change of language
// needs: column widths and window size stay as they are.
void ChannelEditor::applyTexts(bool resizeWindow)
{
    ChannelTableModel::Texts texts;
    const int columns = int(m_columns->items().size()) / 3;
    int sum = 0;
    for (int c = 0; c < columns && c < Channel::FieldCount; ++c) {
        texts.titles.append(m_columns->item(c));
        texts.alignment.append(m_columns->item(20 + c).toInt());
        if (resizeWindow) {
            const int width = zoomedColumnWidth(c);
            m_grid->setColumnWidth(c, width);
            sum += width;
        }
    }
    texts.none = noneText();
    texts.empty = m_emptyText->text();
    texts.power = m_powerTexts->items();
    texts.bandwidth = m_bandwidthTexts->items();
    texts.yesNo = m_yesNoTexts->items();
    texts.service = ChannelListTexts::serviceTexts(*m_config);
    texts.region = m_config->region();
    // The model keeps this copy, and vocabulary() reads it back for the clipboard, so grid and
    // clipboard use the same words.
    m_model->setTexts(texts);
    m_choices->setItems(
        {noneText(), m_encodeNoneText->item(0), texts.power, texts.bandwidth, texts.yesNo});
    // Inside an MDI area the subwindow frame determines the size of this widget, so the frame is
    // resized; standing alone, the window resizes itself.
    if (resizeWindow) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->resize(sum + 30, sub->height());
        else
            resize(sum + 30, height());
    }
}

// Only ever makes the window lower: with 16 channels the limit is 480, so a frame 521 high shrinks
// to 480, while with 100 channels the limit is 3000 and the frame stays as it is.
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
    // An open editor shows the old language's items: it closes first.
    closeEditors();
    Localizer::localize(this, m_config->languageFile(), true);
    applyTexts(false);
}

// Commands call this before they read the document, so that a value still being typed is part of
// what they act on.
void ChannelEditor::closeEditors()
{
    m_grid->commitPendingEdit();
}

int ChannelEditor::currentChannel() const
{
    const QModelIndex index = m_grid->currentIndex();
    return index.isValid() ? ChannelTableModel::channelOf(index) : 1;
}

QComboBox *ChannelEditor::visibleEditor() const
{
    return m_choices->openEditor();
}

// A press on a tone or list cell may already have opened its editor by making the cell current;
// indexWidget() finds that editor, and the cell is not edited twice.
void ChannelEditor::cellPressed(const QModelIndex &index)
{
    if ((m_model->flags(index) & Qt::ItemIsEditable) && !m_grid->indexWidget(index))
        m_grid->edit(index);
}

// Serves both a typed text and clearCurrentCell(), which passes an empty one. Blanks around the
// text do not count, so a cell of spaces is an emptied cell.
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
    const ChannelText::TypedFrequency checked =
        ChannelText::checkChannelFrequency(text, m_document->model(), band);
    // What is no frequency becomes the band's upper edge; one message says so.
    const Frequency frequency = checked.frequency.value_or(band.high.snapped());
    // At most one box appears: the out-of-range message if there was no usable frequency, else
    // only the first of the warnings. Neither stops the value from being stored.
    if (!checked.frequency)
        MessageBox::show(messages.text(Message::Caution),
                         messages.text(Message::FrequencyOutOfRange), BoxKind::Info);
    else if (!checked.warnings.isEmpty())
        MessageBox::show(messages.text(Message::Caution),
                         ChannelListTexts::describe(*m_config, checked.warnings.first()),
                         BoxKind::Info);
    // RX typed into an empty row makes a new channel with the defaults.
    if (field == Field::Rx && !channel.isUsed())
        channel = Channel::withDefaults(frequency);
    else
        channel.setFrequency(field, frequency);
    storeCell(number, field, channel, 0);
}

// The merge key ties together steps that belong to one opened editor; edits that stand alone pass
// 0.
void ChannelEditor::storeCell(int number, Field field, const Channel &channel, int mergeKey)
{
    m_history->setChannel(number, channel, {Message::UndoCell, {QString::number(number)}, field},
                          mergeKey);
}

void ChannelEditor::storeChoice(int number, Field field, const QVariant &value)
{
    Channel channel = m_document->channel(number);
    // A tone or list value cannot start a channel: on an empty row it is dropped, and only a
    // frequency brings the row into use.
    if (!channel.isUsed())
        return;
    // Tones travel as text, with an empty text meaning no tone; the other fields travel as the
    // position of the chosen item in its list, so they do not depend on the language.
    if (Channel::isToneField(field)) {
        const QString text = value.toString();
        channel.setTone(field, text.isEmpty() ? Tone() : Tone::fromTyped(text));
    } else {
        ChannelChoice::setPosition(&channel, field, value.toInt());
    }
    // Trying several items in one open editor gives the same session number each time, which lets
    // the history keep them as one step.
    storeCell(number, field, channel, m_choices->editSession());
}

bool ChannelEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Only what a frequency can hold starts or feeds an edit of a frequency cell.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        // The check looks at the current cell, so keys in tone and list columns pass through
        // untouched.
        const Field field = ChannelTableModel::fieldOf(m_grid->currentIndex());
        if (field != Field::Rx && field != Field::Tx)
            return false;
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Returning true swallows the key: "4" and "." go on to the grid, "a" does not. Enter,
        // arrows and Ctrl combinations carry no printable text and pass.
        for (const QChar c : text) {
            if (c.isPrint() && !c.isDigit() && c != u'.')
                return true;
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

// The result is in ascending order and never empty, and the callers that take its first or last
// entry rely on both. Rows count from 0, channels from 1.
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
