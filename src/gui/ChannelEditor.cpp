/*
 * Shows the channel table in a grid and edits it in place. Frequencies are typed into the cells
 * and come back through foreTextSet to gvDataSetForeText, which limits and snaps them. Tones and
 * list values are edited in combo boxes laid over the current cell, which write through
 * ComBoxSetData. m_editRow and m_editColumn name the cell these boxes belong to; m_fillingEditor
 * and the shared Relocalising flag tell changes made by code from the user's. On the first show
 * the texts are localised, then handed to the table, and then the grid is laid out.
 */
#include "gui/ChannelEditor.h"

#include "gui/ChannelFields.h"
#include "gui/ChannelGridView.h"
#include "gui/ChannelTableModel.h"
#include "gui/CharFilterValidator.h"
#include "gui/FrequencyDelegate.h"
#include "gui/TonePickerDialog.h"
#include "core/Program.h"
#include "core/SharedState.h"
#include "gui/Localizer.h"
#include "gui/MessageBox.h"
#include "core/MessageCatalog.h"
#include "core/ChannelTable.h"
#include "core/ChannelText.h"
#include "core/Tones.h"
#include "core/ReportTables.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QVBoxLayout>

using CT = ChannelTable;

namespace {

// Read by position in three groups of ten: titles at 0 to 9, column widths at 10 to 19, alignment
// codes at 20 to 29. A new column needs one entry in each group, and the fixed offsets in InitGrid
// and the 10 in RefreshLanguage must change with it.
const char *const ColumnDefinitions[] = {"Channel No.",
                                         "RX Frequency",
                                         "TX Frequency",
                                         "QT/DQT Dec",
                                         "QT/DQT Enc",
                                         "TX Power",
                                         "W/N",
                                         "Scan Add",
                                         "Beat Shift",
                                         "Busy Lockout",
                                         "80",
                                         "90",
                                         "90",
                                         "80",
                                         "80",
                                         "70",
                                         "70",
                                         "70",
                                         "70",
                                         "80",
                                         "2",
                                         "3",
                                         "3",
                                         "3",
                                         "3",
                                         "2",
                                         "2",
                                         "2",
                                         "2",
                                         "2"};

constexpr int RowHeight = 20;

// The tag given to makeEditor separates the two tone boxes, whose text is the value, from the
// plain lists, whose item index is stored too.
bool isToneEditor(const QComboBox *combo)
{
    return ComponentTag(combo) == -3;
}

} // namespace

ChannelEditor::ChannelEditor(ChannelTable *table, QWidget *parent) : QWidget(parent), m_table(table)
{
    setObjectName(QStringLiteral("fChInfo"));
    setWindowTitle(QStringLiteral("Channel Information"));
    resize(870, 521);

    gvData = new ChannelGridView(this);
    gvData->setObjectName(QStringLiteral("gvData"));
    SetComponentTag(gvData, -2);
    m_model = new ChannelTableModel(m_table, this);
    gvData->setModel(m_model);
    gvData->verticalHeader()->hide();
    gvData->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    gvData->verticalHeader()->setDefaultSectionSize(RowHeight);
    gvData->horizontalHeader()->setSectionsMovable(false);
    gvData->setSelectionMode(QAbstractItemView::SingleSelection);
    gvData->setSelectionBehavior(QAbstractItemView::SelectItems);
    gvData->setContextMenuPolicy(Qt::NoContextMenu);
    gvData->setWordWrap(false);
    gvData->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::DoubleClicked);
    auto *frequencyDelegate = new FrequencyDelegate(this);
    // View columns count from 0 and table columns from 1, hence the - 1.
    gvData->setItemDelegateForColumn(CT::ColRx - 1, frequencyDelegate);
    gvData->setItemDelegateForColumn(CT::ColTx - 1, frequencyDelegate);
    gvData->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gvData);

    const QStringList tones = ToneList();
    cbQT = makeEditor("cbQT", tones, true, -3);
    cbDQT = makeEditor("cbDQT", tones, true, -3);
    cbfsgl = makeEditor("cbfsgl", {QStringLiteral("Low"), QStringLiteral("High")}, false, 0);
    cbkz = makeEditor("cbkz", {QStringLiteral("Wide"), QStringLiteral("Narrow")}, false, 0);
    cbHave = makeEditor("cbHave", {QStringLiteral("Yes"), QStringLiteral("No")}, false, 0);

    lNone = new QLabel(QStringLiteral("None"), this);
    lNone->setObjectName(QStringLiteral("lNone"));
    // Holds the None text in use, taken from the tone list; never localised on its own.
    lNone->setProperty("staticText", true);
    lNone->hide();

    // Never shown. As a child of the window it is within reach of LocalizeForm, and
    // RefreshLanguage reads the titles back from it.
    BColText = new QListWidget(this);
    BColText->setObjectName(QStringLiteral("BColText"));
    for (const char *item : ColumnDefinitions)
        BColText->addItem(QString::fromLatin1(item));
    BColText->hide();

    // currentChanged covers moves by key and mouse; pressed is needed too, because a click on the
    // cell that is already current changes nothing.
    connect(gvData->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { gvDataSelectCell(current); });
    connect(gvData, &QAbstractItemView::pressed, this,
            [this](const QModelIndex &index) { gvDataMouseDown(index); });
    connect(m_table, &ChannelTable::foreTextSet, this, &ChannelEditor::gvDataSetForeText);
    // An editor is placed once and does not follow its cell, so scrolling or resizing a column has
    // to hide it.
    connect(gvData->verticalScrollBar(), &QScrollBar::valueChanged, this, &ChannelEditor::hideEditors);
    connect(gvData->horizontalScrollBar(), &QScrollBar::valueChanged, this, &ChannelEditor::hideEditors);
    connect(gvData->horizontalHeader(), &QHeaderView::sectionResized, this, &ChannelEditor::hideEditors);
}

ChannelEditor::~ChannelEditor()
{
    // An editor still open commits while the window is taken apart; this
    // window must not hear of it any more.
    disconnect(m_table, nullptr, this, nullptr);
}

// The viewport is the parent for two reasons: visualRect gives its coordinates, and eventFilter
// knows the editors by it. An editable box needs the filter on its line edit as well, where the
// double-clicks land.
QComboBox *ChannelEditor::makeEditor(const char *name, const QStringList &items, bool editable, int tag)
{
    auto *combo = new QComboBox(gvData->viewport());
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(editable);
    combo->addItems(items);
    combo->setMaxVisibleItems(16);
    if (tag != 0)
        SetComponentTag(combo, tag);
    if (editable) {
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        ChannelFields::AttachToneFilter(combo);
        combo->lineEdit()->installEventFilter(this);
    }
    combo->installEventFilter(this);
    combo->hide();
    // Connected last, so that filling the list above writes nothing to the table.
    connect(combo, &QComboBox::currentTextChanged, this, [this, combo] { ComBoxSetData(combo); });
    return combo;
}

QString ChannelEditor::noneText() const
{
    return lNone->text();
}

void ChannelEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show sets up texts and columns; showing the window again keeps the column
    // widths as they are.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void ChannelEditor::FormShow()
{
    ApplyLanguage(this, true);
    // Comes after ApplyLanguage, so that item 0 is already in the language in use, and before
    // syncItemTexts, which passes lNone's text on.
    lNone->setText(cbQT->itemText(0));
    syncItemTexts();
    InitGrid();
}

// The texts go over in item order, because the table keeps the item index as a cell's back value:
// in the power list 0 is "Low" and 1 is "High" before localisation.
void ChannelEditor::syncItemTexts()
{
    ChannelTable::ItemTexts items;
    items.none = lNone->text();
    auto texts = [](QComboBox *combo) {
        QStringList l;
        for (int i = 0; i < combo->count(); ++i)
            l.append(combo->itemText(i));
        return l;
    };
    items.power = texts(cbfsgl);
    items.bandwidth = texts(cbkz);
    items.yesNo = texts(cbHave);
    m_table->setItemTexts(items);
}

void ChannelEditor::InitGrid()
{
    // 30 entries give 10 columns. c counts from 1, so for c = 2 the entries 1, 11 and 21 are read:
    // "RX Frequency", width 90 and alignment code 3.
    const int columns = BColText->count() / 3;
    QStringList titles;
    QList<int> alignment;
    int sum = 0;
    for (int c = 1; c < columns + 1 && c < CT::ColumnCount; ++c) {
        titles.append(BColText->item(c - 1)->text());
        const int width = BColText->item(9 + c)->text().toInt();
        gvData->setColumnWidth(c - 1, width);
        alignment.append(BColText->item(19 + c)->text().toInt());
        sum += width;
    }
    m_table->setHeaders(titles);
    m_model->setAlignmentCodes(alignment);
    // The ten widths defined above add up to 780, which makes the window 810 wide. Inside an MDI
    // area the subwindow is the frame, so that one is resized.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->resize(sum + 30, sub->height());
    else
        resize(sum + 30, height());
    ResetRows();
}

void ChannelEditor::ResetRows()
{
    hideEditors();
    const int channels = All().ChannelCount;
    // Compared before the table gets the new count; afterwards there would be no difference to
    // see.
    const bool rebuild = m_table->channelCount() != channels;
    m_table->ResetRows(channels);
    if (rebuild) {
        QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
        if (!frame)
            frame = this;
        // Only ever lowers the frame, at 30 per channel: with 10 channels a frame of 521 becomes
        // 300, while with 200 channels it stays as it is.
        if (30 * channels < frame->height())
            frame->resize(frame->width(), 30 * channels);
    }
}

void ChannelEditor::RefreshLanguage()
{
    // Localising changes the texts in the combo boxes, and each change reaches ComBoxSetData; the
    // flag keeps those out of the table.
    All().Relocalising = true;
    hideEditors();
    // Taken before lNone gets its new text, because RetextRows is given the old one.
    const QString oldNone = lNone->text();
    LocalizeForm(this, All().LanguageName, true);
    QStringList titles;
    // Only the titles are read again; column widths and alignments stay as they are.
    for (int c = 0; c < 10 && c < BColText->count(); ++c)
        titles.append(BColText->item(c)->text());
    m_table->setHeaders(titles);
    lNone->setText(cbQT->itemText(0));
    syncItemTexts();
    m_table->RetextRows(oldNone);
    All().Relocalising = false;
}

void ChannelEditor::LoadFromStaging(const TextGrid &staging)
{
    ResetRows();
    All().Modified = true;
    m_table->LoadFromStaging(staging);
}

void ChannelEditor::CloseEditors()
{
    // Only a text being typed in a cell is still pending. The combo boxes write at each change, so
    // hiding them loses nothing.
    gvData->commitPendingEdit();
    hideEditors();
}

void ChannelEditor::FillReport(ReportTables &report) const
{
    FillChannelReport(*m_table, Lang().Channel + Lang().Info, report);
}

int ChannelEditor::currentChannel() const
{
    const QModelIndex index = gvData->currentIndex();
    return index.isValid() ? index.row() + 1 : 1;
}

QComboBox *ChannelEditor::visibleEditor() const
{
    for (QComboBox *combo : {cbQT, cbDQT, cbfsgl, cbkz, cbHave}) {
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
    for (QComboBox *combo : {cbfsgl, cbDQT, cbQT, cbHave, cbkz}) {
        if (focus && (focus == combo || combo->isAncestorOf(focus)))
            gvData->setFocus();
        combo->hide();
    }
}

void ChannelEditor::gvDataSelectCell(const QModelIndex &current)
{
    if (!current.isValid())
        return;
    // Kept apart from the grid's current index, since ComBoxSetData and ComBoxDblClick write to
    // the cell remembered here.
    m_editRow = ChannelTableModel::tableRow(current);
    m_editColumn = ChannelTableModel::tableColumn(current);
    ShowCellEditor();
}

void ChannelEditor::gvDataMouseDown(const QModelIndex &index)
{
    const int row = ChannelTableModel::tableRow(index);
    const int column = ChannelTableModel::tableColumn(index);
    // RX can be typed in an unused row, as that is what creates a channel; TX only in a channel in
    // use. Other cells go on to ShowCellEditor.
    if (column == CT::ColRx || (column == CT::ColTx && m_table->isUsed(row))) {
        if (!m_table->isReadOnly(row, column))
            gvData->edit(index);
        return;
    }
    m_editRow = row;
    m_editColumn = column;
    ShowCellEditor();
}

void ChannelEditor::ShowCellEditor()
{
    hideEditors();
    const int row = m_editRow;
    if (!m_table->isUsed(row))
        return;
    QComboBox *editor = nullptr;
    switch (m_editColumn) {
    case CT::ColDecode:
        editor = cbQT;
        break;
    case CT::ColEncode:
        // An encode tone needs a TX frequency, so an empty TX cell gets no editor.
        editor = m_table->fore(row, CT::ColTx).isEmpty() ? nullptr : cbDQT;
        break;
    case CT::ColPower:
        editor = cbfsgl;
        break;
    case CT::ColBandwidth:
        editor = cbkz;
        break;
    case CT::ColScanAdd:
    case CT::ColBeatShift:
    case CT::ColBusyLockout:
        editor = cbHave;
        break;
    default:
        return;
    }
    if (!editor)
        return;

    // Filling the editor from the cell is no edit.
    m_fillingEditor = true;
    // A tone box takes the cell's text, a list the back value as its item index, which does not
    // depend on the language. With two items "1" selects the second; an empty text or "5" falls
    // back to the first.
    if (isToneEditor(editor)) {
        editor->setEditText(m_table->fore(row, m_editColumn));
    } else {
        bool ok = false;
        const int index = m_table->back(row, m_editColumn).toInt(&ok);
        editor->setCurrentIndex(ok && index >= 0 && index < editor->count() ? index : 0);
    }
    m_fillingEditor = false;

    // Table row 2 is view row 0 and table column 1 is view column 0, so table cell (5, 4) lies at
    // view cell (3, 3).
    const QModelIndex cell = m_model->index(row - 2, m_editColumn - 1);
    editor->setGeometry(gvData->visualRect(cell));
    editor->show();
    editor->raise();
    editor->setFocus();
    // Typing replaces what the cell holds.
    if (editor->lineEdit())
        editor->lineEdit()->selectAll();
}

void ChannelEditor::gvDataSetForeText(int row, int column)
{
    All().Modified = true;
    if (column != CT::ColRx && column != CT::ColTx)
        return;
    const QString text = m_table->fore(row, column).trimmed();
    if (text.isEmpty()) {
        // Deleting RX deletes the channel; deleting TX leaves the rest as it is.
        if (column == CT::ColRx)
            m_table->ClearChannel(row);
        return;
    }
    const MessageCatalog &lang = Lang();
    double v = 0.0;
    bool shown = false;
    // A text that is no number is replaced by the upper band limit after one message.
    if (!ParseDecimal(text, &v)) {
        v = All().BandHigh;
        MsgBox(lang.Caution, lang.OutRange, MsgInfo);
        shown = true;
    }
    const QList<FrequencyWarning> warnings = LimitFrequency(&v);
    // At most one box per edit: the first warning only, and none when the text was already
    // reported above.
    if (!shown && !warnings.isEmpty()) {
        MsgBox(lang.Caution,
               warnings.first() == FrequencyWarning::ErrRange ? lang.ErrRange : lang.OutRange,
               MsgInfo);
    }
    // setForeDirect must not raise foreTextSet, or this handler would call itself without end.
    m_table->setForeDirect(row, column, FormatFrequency(SnapFrequency(v)));
    // A first RX turns an unused row into a channel; a TX frequency alone does not.
    if (column == CT::ColRx && !m_table->hasUsedMarker(row))
        m_table->SetChannelUsed(row);
}

void ChannelEditor::ComBoxSetData(QComboBox *combo)
{
    if (All().Relocalising || m_fillingEditor)
        return;
    // The remembered row can be unset, or lie past the end once the table has become shorter.
    if (m_editRow < CT::FirstChannelRow || m_editRow >= m_table->rowCount())
        return;
    // An editor writes only into the cells it edits.
    const int column = m_editColumn;
    // Three columns share cbHave, so they are tested as a range; Scan Add to Busy Lockout must
    // keep adjoining column numbers.
    const bool fits = (combo == cbQT && column == CT::ColDecode) ||
                      (combo == cbDQT && column == CT::ColEncode) ||
                      (combo == cbfsgl && column == CT::ColPower) ||
                      (combo == cbkz && column == CT::ColBandwidth) ||
                      (combo == cbHave && column >= CT::ColScanAdd && column <= CT::ColBusyLockout);
    if (!fits || !m_table->isUsed(m_editRow))
        return;
    QString text = combo->currentText();
    if (isToneEditor(combo)) {
        // Runs at each keystroke. The cell gets the normalised tone while the box keeps the text
        // as typed, so typing is not disturbed. An empty box counts as None.
        text = text.isEmpty() || text == lNone->text() ? lNone->text() : NormalizeTone(text);
    } else {
        if (combo->currentIndex() < 0)
            return;
        // The index goes into the back value and the text into the cell, so ShowCellEditor can
        // find the item again in another language.
        m_table->setBack(m_editRow, column, QString::number(combo->currentIndex()));
    }
    m_table->setForeDirect(m_editRow, column, text);
    All().Modified = true;
}

void ChannelEditor::ComBoxDblClick(QComboBox *combo)
{
    TonePickerDialog picker(this);
    picker.exec();
    const QString result = picker.result();
    if (result.isEmpty())
        return;
    m_table->setForeDirect(m_editRow, m_editColumn, result);
    // A changed text also runs ComBoxSetData, which puts the tone into the cell once more in
    // normalised form.
    combo->setEditText(result);
}

bool ChannelEditor::eventFilter(QObject *watched, QEvent *event)
{
    // The grid itself: only what a frequency can hold starts or feeds an edit.
    if (watched == gvData && event->type() == QEvent::KeyPress) {
        // Digits and the point pass; other printable characters, such as "a" or a space, are
        // swallowed. Keys with no text or a control character, such as the arrows or Return, go on
        // to the grid.
        const QString text = static_cast<QKeyEvent *>(event)->text();
        for (const QChar c : text) {
            if (c.isPrint() && !c.isDigit() && c != u'.')
                return true;
        }
        return false;
    }

    // The event may come from the line edit inside a box, so its parent is tried too; the viewport
    // check then leaves only the grid's own editors.
    QComboBox *combo = qobject_cast<QComboBox *>(watched);
    if (!combo && watched->parent())
        combo = qobject_cast<QComboBox *>(watched->parent());
    if (!combo || combo->parentWidget() != gvData->viewport())
        return QWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The value is already in the table, so Return only closes the editor, and it is
            // swallowed to keep it from the grid.
            hideEditors();
            return true;
        }
        break;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        QWidget *focus = QApplication::focusWidget();
        const bool stillInside = focus && (focus == combo || combo->isAncestorOf(focus));
        // The box's own drop-down list takes the focus with the popup reason, and focus on its
        // line edit is still inside the box; hiding then would close an editor in use.
        if (reason != Qt::PopupFocusReason && !stillInside)
            combo->hide();
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (isToneEditor(combo)) {
            ComBoxDblClick(combo);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
