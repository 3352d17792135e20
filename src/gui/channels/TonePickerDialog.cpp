/*
 * Offers the tones of Tones::pickerList in three grids, one shown at a time, and takes the text of
 * a double-clicked cell as the result. The constructor builds the grids empty; showEvent fills
 * them, clears the last result and fixes the dialog's size. The numbers 0, 1 and 2 stand for
 * CTCSS, DCS-N and DCS-I throughout: as the radio buttons' tags, in grid() and as positions of the
 * list captions. Index and number cells are there to be read, and a double click on them is
 * ignored.
 */
#include "gui/channels/TonePickerDialog.h"

#include "gui/dialogs/ScreenFit.h"

#include "core/settings/AppConfig.h"
#include "core/values/Tones.h"
#include "gui/text/LocalizedTexts.h"
#include "gui/text/Localizer.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Selectable columns carry this role on their cells.
constexpr int SelectableRole = Qt::UserRole + 1;

// The scroll bars are off and the rows have a fixed height, so a grid shows all its cells only
// after fitGrid has given it their full size.
QTableWidget *makeGrid(QWidget *parent, const char *name, int columns, int rows, int rowHeight)
{
    auto *grid = new QTableWidget(rows, columns, parent);
    grid->setObjectName(QString::fromLatin1(name));
    Localizer::setTag(grid, Localizer::NeverLocalised);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setContextMenuPolicy(Qt::NoContextMenu);
    grid->setShowGrid(true);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return grid;
}

// Columns at least as wide as the layout asks and wide enough for their texts;
// the grid exactly as large as its cells.
void fitGrid(QTableWidget *grid, const QList<int> &minimumWidths)
{
    grid->resizeColumnsToContents();
    // The frame is counted on both sides; without it the last column and row would be cut off.
    int width = 2 * grid->frameWidth();
    for (int c = 0; c < grid->columnCount(); ++c) {
        // A minimum of 43 gives at least 49, and a text that needs 60 gets 60. A column beyond the
        // end of the list counts as minimum 0.
        grid->setColumnWidth(c, std::max(grid->columnWidth(c), minimumWidths.value(c) + 6));
        width += grid->columnWidth(c);
    }
    int height = 2 * grid->frameWidth();
    for (int r = 0; r < grid->rowCount(); ++r)
        height += grid->rowHeight(r);
    grid->setFixedSize(width, height);
}

// Replaces whatever item the cell had, so the grids can be filled again at each opening. The
// selectable flag goes on the item itself, where gridDoubleClick looks for it.
void setCell(QTableWidget *grid, int row, int column, const QString &text, const QColor &colour,
             bool bold, bool selectable)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setBackground(colour);
    item->setForeground(Qt::black);
    item->setData(SelectableRole, selectable);
    if (bold) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }
    grid->setItem(row, column, item);
}

} // namespace

TonePickerDialog::TonePickerDialog(const AppConfig *config, QWidget *parent)
    : QDialog(parent), m_config(config)
{
    setObjectName(QStringLiteral("fToneOption"));
    setWindowTitle(QStringLiteral("Channel Tone Option"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *layout = new QVBoxLayout(this);
    auto *selection = new QGroupBox(QStringLiteral("Channel Voice Selection"), this);
    selection->setObjectName(QStringLiteral("GroupBox1"));
    auto *selectionLayout = new QHBoxLayout(selection);
    m_ctcssRadio = new QRadioButton(QStringLiteral("CTCSS"), selection);
    m_ctcssRadio->setObjectName(QStringLiteral("rCTCSS"));
    m_dcsNormalRadio = new QRadioButton(QStringLiteral("DCS-N"), selection);
    m_dcsNormalRadio->setObjectName(QStringLiteral("rDCSN"));
    m_dcsInvertedRadio = new QRadioButton(QStringLiteral("DCS-I"), selection);
    m_dcsInvertedRadio->setObjectName(QStringLiteral("rDCSI"));
    int tag = 0;
    for (QRadioButton *radio : {m_ctcssRadio, m_dcsNormalRadio, m_dcsInvertedRadio}) {
        Localizer::setTag(radio, tag);
        selectionLayout->addWidget(radio);
        // The tag is captured by value, so each button keeps its own number although the variable
        // goes on counting. The clicked signal does not come from setChecked, which is why
        // showEvent calls showList itself.
        connect(radio, &QRadioButton::clicked, this, [this, tag] { showList(tag); });
        ++tag;
    }
    selectionLayout->addStretch();
    layout->addWidget(selection);

    m_listCaptions = new LocalizedTexts(
        QStringLiteral("lbSel"),
        {QStringLiteral("CTCSS"), QStringLiteral("DCS-N"), QStringLiteral("DCS-I")}, this);

    m_listBox = new QGroupBox(QStringLiteral(" Code List"), this);
    m_listBox->setObjectName(QStringLiteral("gbList"));
    auto *listLayout = new QVBoxLayout(m_listBox);
    // One grid shows at a time; the group is as large as the largest.
    m_pages = new QStackedWidget(m_listBox);
    listLayout->addWidget(m_pages);
    // The sizes match the loops in fillGrids: 15 columns are 5 groups of 3 with 9 rows, 45
    // entries; 16 columns are 8 groups of 2 with 11 rows, 88 entries.
    m_ctcssTable = makeGrid(m_pages, "gvCtcss", 15, 9, 24);
    m_dcsNormalTable = makeGrid(m_pages, "gvDcsN", 16, 11, 20);
    m_dcsInvertedTable = makeGrid(m_pages, "gvDcsI", 16, 11, 20);
    m_ctcssTable->setAccessibleName(QStringLiteral("CTCSS tones"));
    m_dcsNormalTable->setAccessibleName(QStringLiteral("DCS codes, normal"));
    m_dcsInvertedTable->setAccessibleName(QStringLiteral("DCS codes, inverted"));
    for (QTableWidget *grid : {m_ctcssTable, m_dcsNormalTable, m_dcsInvertedTable}) {
        m_pages->addWidget(grid);
        connect(grid, &QTableWidget::cellDoubleClicked, this,
                [this, grid] { gridDoubleClick(grid); });
    }
    layout->addWidget(m_listBox, 1);
}

QTableWidget *TonePickerDialog::grid(int tag) const
{
    // Any tag other than 0 and 1 gives the inverted grid.
    return tag == 0 ? m_ctcssTable : tag == 1 ? m_dcsNormalTable : m_dcsInvertedTable;
}

// Splits at the first two dashes: "a-b-c" gives a, b and c, and "a-b-c-d" leaves "c-d" as the
// last. With one dash the second part serves as middle and last alike, so "a-b" gives a, b and b.
void TonePickerDialog::splitEntry(const QString &entry, QString *first, QString *middle,
                                  QString *last)
{
    // The caller uses the same three strings for one entry after another, so an empty entry must
    // not keep the parts of the one before.
    first->clear();
    middle->clear();
    last->clear();
    if (entry.isEmpty())
        return;
    // Without a dash the index is -1, for which left() returns the whole text; the middle and the
    // last stay empty.
    const qsizetype dash = entry.indexOf(u'-');
    *first = entry.left(dash);
    const QString rest = dash < 0 ? QString() : entry.mid(dash + 1);
    const qsizetype second = rest.indexOf(u'-');
    if (second >= 0) {
        *middle = rest.left(second);
        *last = rest.mid(second + 1);
    } else {
        *middle = rest;
        *last = rest;
    }
}

void TonePickerDialog::fillGrids()
{
    const QColor indexColour(249, 141, 227);
    const QColor codeColour(225, 249, 112);
    const QColor numberColour(47, 231, 220);
    QString first, middle, last;

    // Painting is held back until the grid is filled and fitted, so that the steps between are not
    // seen.
    m_ctcssTable->setUpdatesEnabled(false);
    for (int g = 0; g < 5; ++g) {
        m_ctcssTable->setColumnWidth(3 * g, 32);
        m_ctcssTable->setColumnWidth(3 * g + 1, 43);
        m_ctcssTable->setColumnWidth(3 * g + 2, 32);
        for (int j = 0; j < 9; ++j) {
            // The list runs down the groups: group 2, row 3 is entry 21 and goes to columns 6 to
            // 8. Past the end of the list value() gives an empty string and the cells stay blank.
            splitEntry(Tones::pickerList().value(g * 9 + j), &first, &middle, &last);
            setCell(m_ctcssTable, j, 3 * g, first, indexColour, false, false);
            setCell(m_ctcssTable, j, 3 * g + 1, middle, Qt::white, true, true);
            setCell(m_ctcssTable, j, 3 * g + 2, last, codeColour, false, false);
        }
    }
    QList<int> ctcssWidths;
    for (int g = 0; g < 5; ++g)
        ctcssWidths << 32 << 43 << 32;
    fitGrid(m_ctcssTable, ctcssWidths);
    m_ctcssTable->setUpdatesEnabled(true);

    for (QTableWidget *grid : {m_dcsNormalTable, m_dcsInvertedTable})
        grid->setUpdatesEnabled(false);
    for (int g = 0; g < 8; ++g) {
        for (QTableWidget *grid : {m_dcsNormalTable, m_dcsInvertedTable}) {
            grid->setColumnWidth(2 * g, 25);
            grid->setColumnWidth(2 * g + 1, 43);
        }
        for (int j = 0; j < 11; ++j) {
            // The DCS codes follow the 45 CTCSS entries: group 1, row 0 is entry 56, and the last
            // place, group 7, row 10, is entry 132.
            splitEntry(Tones::pickerList().value(45 + g * 11 + j), &first, &middle, &last);
            // Without this a place with no code would show a lone N or I.
            const bool any = !middle.isEmpty();
            setCell(m_dcsNormalTable, j, 2 * g, first, numberColour, false, false);
            setCell(m_dcsInvertedTable, j, 2 * g, first, numberColour, false, false);
            // The same code goes into both grids with its own letter, "023" as "023N" here and
            // "023I" in the other, so the text taken on a double click tells the two apart.
            setCell(m_dcsNormalTable, j, 2 * g + 1, any ? middle + u'N' : QString(), Qt::white,
                    true, true);
            setCell(m_dcsInvertedTable, j, 2 * g + 1, any ? middle + u'I' : QString(), Qt::white,
                    true, true);
        }
    }
    QList<int> dcsWidths;
    for (int g = 0; g < 8; ++g)
        dcsWidths << 25 << 43;
    for (QTableWidget *grid : {m_dcsNormalTable, m_dcsInvertedTable}) {
        fitGrid(grid, dcsWidths);
        grid->setUpdatesEnabled(true);
    }
}

void TonePickerDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance when the window is restored
    // after being minimised. It must not reset the list the user is looking at.
    if (event->spontaneous())
        return;
    fillGrids();
    // A dialog that is opened again and cancelled must not return the tone of the time before.
    m_result.clear();
    Localizer::localize(this, m_config->languageFile(), false);
    m_ctcssRadio->setChecked(true);
    showList(0);
    // The grids have their final sizes since fillGrids, so the dialog can now take the size they
    // need and be fixed at it.
    adjustSize();
    setFixedSize(size());
    // It was placed at the size it had before its lists were filled.
    ScreenFit::keepOnScreen(this);
}

// The page follows the radio buttons and the title follows kind, so the matching button must be
// checked before the call. On a click that has already happened.
void TonePickerDialog::showList(int kind)
{
    m_listBox->setEnabled(false);
    m_pages->setCurrentWidget(m_dcsNormalRadio->isChecked()     ? m_dcsNormalTable
                              : m_dcsInvertedRadio->isChecked() ? m_dcsInvertedTable
                                                                : m_ctcssTable);
    // A number without a caption leaves the title as it was.
    if (kind >= 0 && kind < m_listCaptions->items().size())
        m_listBox->setTitle(m_listCaptions->item(kind));
    m_listBox->setEnabled(true);
}

void TonePickerDialog::gridDoubleClick(QTableWidget *grid)
{
    const QTableWidgetItem *item = grid->currentItem();
    if (!item || !item->data(SelectableRole).toBool())
        return;
    // Set before accept(), so that the result is there for whoever reacts to the closing.
    m_result = item->text();
    accept();
}
