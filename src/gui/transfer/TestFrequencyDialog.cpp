/*
 * Lets the user edit the test frequencies in a grid of one row per slot, with the slot number,
 * receive and transmit in its columns. Showing the dialog fills the grid from the pairs given to
 * the constructor. A cell edit goes from the delegate to enterFrequency, which checks the text and
 * writes the cell itself. From then on the grid holds the current values, and frequencies() parses
 * them back out. An accepted frequency sets a flag that makes done() show a reminder before the
 * dialog closes.
 */
#include "gui/transfer/TestFrequencyDialog.h"
#include "gui/channels/ChannelListTexts.h"

#include "core/settings/AppConfig.h"
#include "core/values/ChannelText.h"
#include "gui/channels/CharFilterValidator.h"
#include "gui/text/LocalizedTexts.h"
#include "gui/text/Localizer.h"
#include "gui/text/MessageBox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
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

    // The model argument is unused: enterFrequency writes the cell, so a refused text leaves the
    // old value in place. The flag is mutable because this method is const.
    void setModelData(QWidget *editor, QAbstractItemModel *,
                      const QModelIndex &index) const override
    {
        // A message takes the focus and commits the same text again: check it once.
        if (m_checking)
            return;
        m_checking = true;
        QTableWidgetItem *cell = m_dialog->grid()->item(index.row(), index.column());
        // The cast holds because createEditor makes nothing but QLineEdit.
        m_dialog->enterFrequency(cell, static_cast<QLineEdit *>(editor)->text());
        m_checking = false;
    }

private:
    TestFrequencyDialog *m_dialog;
    mutable bool m_checking = false;
};

} // namespace

using Message = MessageCatalog::Message;

// The model is kept by reference and the configuration by pointer, so both must outlive the
// dialog. The frequencies are copied.
TestFrequencyDialog::TestFrequencyDialog(const TestFrequencies &frequencies,
                                         const RadioModel &model, BandEdges band,
                                         const AppConfig *config, QWidget *parent)
    : QDialog(parent), m_frequencies(frequencies), m_model(model), m_band(band), m_config(config)
{
    setObjectName(QStringLiteral("fTestFrequency"));
    setWindowTitle(QStringLiteral("Test Frequency"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) |
                   Qt::WindowMinimizeButtonHint);

    m_grid = new QTableWidget(TestFrequencies::SlotCount, 3, this);
    m_grid->setObjectName(QStringLiteral("gvData"));
    m_grid->setAccessibleName(QStringLiteral("Test frequencies"));
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->setContextMenuPolicy(Qt::NoContextMenu);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setItemDelegate(new NumberCellDelegate(this));
    const char *headings[] = {"信道", "接收[MHz]", "发射[MHz]"};
    const int widths[] = {60, 100, 100};
    for (int c = 0; c < 3; ++c) {
        m_grid->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(headings[c])));
        m_grid->setColumnWidth(c, widths[c]);
    }
    for (int slot = 0; slot < TestFrequencies::SlotCount; ++slot) {
        auto *number = new QTableWidgetItem(QString::number(slot + 1));
        // Enabled alone: the slot number can be neither selected nor edited, though the delegate
        // serves the whole grid.
        number->setFlags(Qt::ItemIsEnabled);
        number->setTextAlignment(Qt::AlignCenter);
        number->setBackground(QApplication::palette().color(QPalette::Button));
        m_grid->setItem(slot, 0, number);
        for (int c = 1; c < 3; ++c) {
            auto *cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Each cell gets its item here, since showEvent and frequencies() use the items
            // without a null check. The grid owns them.
            m_grid->setItem(slot, c, cell);
        }
    }
    // The columns take 60 + 100 + 100 = 260 pixels, and 24 more make 284. The height is ten rows
    // of 22, so 220, and the remaining slots are reached by scrolling or by enlarging the window.
    m_grid->setMinimumSize(60 + 200 + 24, 22 * 10);

    m_reminder = new LocalizedTexts(
        QStringLiteral("Label1"),
        QStringLiteral(
            "Test Frequency mismatch.#10#13Execute read data from radio or write to radio."),
        this);
    m_notNumber = new LocalizedTexts(QStringLiteral("lNotNumber"),
                                     QStringLiteral("The text is not a valid number."), this);

    auto *okButton = new QPushButton(QStringLiteral("&Ok"), this);
    okButton->setObjectName(QStringLiteral("btnOk"));
    auto *cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("btnCancel"));
    // Buttons in a dialog are auto-default unless told otherwise, and Enter pressed in the grid
    // could then close the dialog.
    for (QPushButton *button : {okButton, cancelButton})
        button->setAutoDefault(false);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
    resize(320, 460);
}

void TestFrequencyDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Without this, restoring the minimised window would overwrite the user's edits with the
    // original pairs.
    if (event->spontaneous())
        return;
    Localizer::localize(this, m_config->languageFile(), true);
    // Slots count from 1 and grid rows from 0, so slot 16 is row 15. A null frequency is shown as
    // an empty cell.
    for (int slot = 1; slot <= TestFrequencies::SlotCount; ++slot) {
        for (const auto &[column, frequency] :
             {std::pair{1, m_frequencies.rx(slot)}, std::pair{2, m_frequencies.tx(slot)}})
            m_grid->item(slot - 1, column)
                ->setText(frequency.isNull() ? QString() : frequency.toString());
    }
    // The fill above writes the cells directly and is no edit, so each opening starts without a
    // reminder due.
    m_edited = false;
}

// Returns true when the cell was written, whether with a frequency or emptied. A missing cell or a
// text that gives no frequency returns false and changes nothing.
bool TestFrequencyDialog::enterFrequency(QTableWidgetItem *cell, const QString &text)
{
    if (!cell)
        return false;
    if (text.trimmed().isEmpty()) {
        // An emptied slot stays empty; it is no edit.
        cell->setText(QString());
        return true;
    }
    const MessageCatalog &messages = m_config->messages();
    const ChannelText::TypedFrequency typed = ChannelText::checkTyped(text, m_model, m_band);
    if (!typed.frequency) {
        MessageBox::show(messages.text(Message::Caution), m_notNumber->text(), BoxKind::Info);
        return false;
    }
    // Warnings only inform: each is shown in its own box, and the frequency is stored all the
    // same.
    for (ChannelText::FrequencyWarning warning : typed.warnings)
        MessageBox::show(messages.text(Message::Caution),
                         ChannelListTexts::describe(*m_config, warning), BoxKind::Info);
    // The cell gets the formatted frequency rather than the typed text, the same form showEvent
    // writes.
    cell->setText(typed.frequency->toString());
    m_edited = true;
    return true;
}

// Reads the grid, not m_frequencies, which keeps the pairs the dialog was given. The grid is
// filled on showing, so before the first show its cells are empty. A text that does not parse
// yields a default Frequency.
TestFrequencies TestFrequencyDialog::frequencies() const
{
    TestFrequencies frequencies;
    for (int slot = 1; slot <= TestFrequencies::SlotCount; ++slot) {
        // The cells hold only what enterFrequency wrote: a frequency, or nothing.
        frequencies.setRx(
            slot, Frequency::parse(m_grid->item(slot - 1, 1)->text()).value_or(Frequency()));
        frequencies.setTx(
            slot, Frequency::parse(m_grid->item(slot - 1, 2)->text()).value_or(Frequency()));
    }
    return frequencies;
}

// Ok, Cancel and closing the window all end here, so the reminder appears after an edit even when
// the dialog is cancelled. It comes before the base call, while the dialog is still open beneath
// it.
void TestFrequencyDialog::done(int result)
{
    if (m_edited)
        MessageBox::show(m_config->message(Message::Confirmation), m_reminder->text(),
                         BoxKind::Info);
    QDialog::done(result);
}
