/*
 * Edits the shared receive and transmit test frequencies in a table. Showing the dialog copies
 * them from TestFre() into the cells, and only Ok copies the cells back. In between, each
 * committed edit travels from the delegate to gvDataSetForeText, which parses, limits and formats
 * the text before the cell takes it. An accepted number sets Edited, which makes done show a
 * reminder when the dialog closes.
 */
#include "gui/TestFrequencyDialog.h"

#include "core/TestFrequencies.h"
#include "core/Program.h"
#include "core/SharedState.h"
#include "gui/CharFilterValidator.h"
#include "gui/Localizer.h"
#include "gui/MessageBox.h"
#include "core/MessageCatalog.h"
#include "core/ChannelText.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The number cells: only digits and the point get in, and the dialog checks
// each new text before it is stored.
class NumberCellDelegate : public QStyledItemDelegate
{
public:
    explicit NumberCellDelegate(TestFrequencyDialog *dialog)
        : QStyledItemDelegate(dialog), m_dialog(dialog)
    {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        CharFilterValidator::forFrequency(editor)->attach(editor);
        return editor;
    }

    // Leaves the model argument unused: gvDataSetForeText writes the cell itself, or leaves the
    // old text when the new one is no number.
    void setModelData(QWidget *editor, QAbstractItemModel *,
                      const QModelIndex &index) const override
    {
        // A message takes the focus and commits the same text again: check it once.
        if (m_checking)
            return;
        m_checking = true;
        QTableWidgetItem *cell = m_dialog->grid()->item(index.row(), index.column());
        m_dialog->gvDataSetForeText(cell, static_cast<QLineEdit *>(editor)->text());
        m_checking = false;
    }

private:
    TestFrequencyDialog *m_dialog;
    // Mutable because setModelData is const but has to mark that a check is running.
    mutable bool m_checking = false;
};

} // namespace

TestFrequencyDialog::TestFrequencyDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fTestFrequency"));
    setWindowTitle(QStringLiteral("Test Frequency"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) |
                   Qt::WindowMinimizeButtonHint);

    gvData = new QTableWidget(TestFrequencies::SlotCount, 3, this);
    gvData->setObjectName(QStringLiteral("gvData"));
    gvData->verticalHeader()->hide();
    gvData->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    gvData->verticalHeader()->setDefaultSectionSize(22);
    gvData->setContextMenuPolicy(Qt::NoContextMenu);
    gvData->setSelectionMode(QAbstractItemView::SingleSelection);
    // A table does not own its delegate; the delegate's parent, this dialog, deletes it.
    gvData->setItemDelegate(new NumberCellDelegate(this));
    const char *headings[] = {"信道", "接收[MHz]", "发射[MHz]"};
    const int widths[] = {60, 100, 100};
    for (int c = 0; c < 3; ++c) {
        gvData->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(headings[c])));
        gvData->setColumnWidth(c, widths[c]);
    }
    // Fills every cell once, so later code can use item(slot, column) without a null check. Row 0
    // is labelled 1; column 1 holds receive and column 2 transmit.
    for (int slot = 0; slot < TestFrequencies::SlotCount; ++slot) {
        auto *number = new QTableWidgetItem(QString::number(slot + 1));
        // Enabled alone leaves out the selectable and editable flags, so slot numbers cannot be
        // changed.
        number->setFlags(Qt::ItemIsEnabled);
        number->setTextAlignment(Qt::AlignCenter);
        number->setBackground(QApplication::palette().color(QPalette::Button));
        gvData->setItem(slot, 0, number);
        for (int c = 1; c < 3; ++c) {
            auto *cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            gvData->setItem(slot, c, cell);
        }
    }
    // The width is the three columns (60 + 200) plus 24 pixels; the height is ten rows of 22.
    gvData->setMinimumSize(60 + 200 + 24, 22 * 10);

    // Label1 and lNotNumber stay hidden and serve as holders for message texts, read when done or
    // gvDataSetForeText needs them.
    Label1 = new QLabel(
        QStringLiteral(
            "Test Frequency mismatch.#10#13Execute read data from radio or write to radio."),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->hide();
    lNotNumber = new QLabel(QStringLiteral("The text is not a valid number."), this);
    lNotNumber->setObjectName(QStringLiteral("lNotNumber"));
    lNotNumber->hide();

    auto *btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    auto *btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Buttons in a dialog are auto-default otherwise, and Enter meant for a table cell could press
    // one.
    for (QPushButton *button : {btnOk, btnCancel})
        button->setAutoDefault(false);
    connect(btnOk, &QPushButton::clicked, this, &TestFrequencyDialog::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gvData);
    layout->addLayout(buttons);
    resize(320, 460);
}

void TestFrequencyDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ApplyLanguage(this, true);
    // Reloading on each show discards cell texts left from a cancelled round. Setting the items
    // directly bypasses the delegate, so nothing is checked and no message appears here.
    const TestFrequencies &fre = TestFre();
    for (int slot = 0; slot < TestFrequencies::SlotCount; ++slot) {
        gvData->item(slot, 1)->setText(fre.RxTest[size_t(slot)]);
        gvData->item(slot, 2)->setText(fre.TxTest[size_t(slot)]);
    }
    // Starts each opening without a reminder pending from the previous one.
    Edited = false;
}

// Returns true when the cell was updated, which includes emptying it. Blank text is handled before
// parsing, since it would otherwise count as an invalid number.
bool TestFrequencyDialog::gvDataSetForeText(QTableWidgetItem *cell, const QString &text)
{
    if (!cell)
        return false;
    if (text.trimmed().isEmpty()) {
        // An emptied slot stays empty; it is no edit.
        cell->setText(QString());
        return true;
    }
    double v = 0.0;
    if (!ParseDecimal(text, &v)) {
        MsgBox(Lang().Caution, lNotNumber->text(), MsgInfo);
        return false;
    }
    const MessageCatalog &lang = Lang();
    // LimitFrequency gets v by pointer and may change it, so the value stored below is the one it
    // leaves behind. Each warning opens its own box, but none of them rejects the entry.
    for (FrequencyWarning warning : LimitFrequency(&v))
        MsgBox(lang.Caution, warning == FrequencyWarning::ErrRange ? lang.ErrRange : lang.OutRange,
               MsgInfo);
    // The cell shows the formatted value, which can differ from what was typed.
    cell->setText(FormatFrequency(v));
    Edited = true;
    return true;
}

// Copies all slots, changed or not; an empty cell is stored as an empty text.
void TestFrequencyDialog::btnOkClick()
{
    TestFrequencies &fre = TestFre();
    for (int slot = 0; slot < TestFrequencies::SlotCount; ++slot) {
        fre.RxTest[size_t(slot)] = gvData->item(slot, 1)->text();
        fre.TxTest[size_t(slot)] = gvData->item(slot, 2)->text();
    }
    accept();
}

// Accept and reject both end here, so the reminder follows Cancel as well as Ok. It appears before
// the base call, while the dialog is still open.
void TestFrequencyDialog::done(int result)
{
    if (Edited)
        MsgBox(Lang().Confirmation, Label1->text(), MsgInfo);
    QDialog::done(result);
}
