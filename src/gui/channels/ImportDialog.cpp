/*
 * Previews a channel import row by row and lets the dealer change how the list is read before it
 * is applied. The table, the summary and import() all draw on m_import, so they agree as long as
 * the table and the summary are refreshed after it changes. A ticked option or row goes through
 * reread, which asks the reader for a new import and then runs fillTable and showSummary. Apply
 * and Cancel just close the dialog with their result; what was chosen is read from import() and
 * mode().
 */
#include "gui/channels/ImportDialog.h"

#include "core/settings/AppConfig.h"
#include "core/values/ChannelChoice.h"
#include "gui/channels/ChannelListTexts.h"
#include "gui/dialogs/ScreenFit.h"
#include "gui/text/LocalizedTexts.h"
#include "gui/text/Localizer.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

using Field = Channel::Field;
using Status = ChannelCsv::Row::Status;

namespace {

// The preview's own columns around the channel's fields.
// The notes come before the values, so that a small screen shows why a row
// is refused or skipped without scrolling.
enum Column
{
    LineColumn,
    ChannelColumn,
    StatusColumn,
    NotesColumn,
    FirstFieldColumn, // RX Frequency to Busy Lockout follow
    // The fields from 1 to FieldCount - 1 take FieldCount - 1 columns, so the name follows
    // directly after the last of them. A field added to Channel moves the name and the comment
    // along by itself.
    NameColumn = FirstFieldColumn + Channel::FieldCount - 1,
    CommentColumn,
    ColumnCount,
};

// The notes' column is this wide at most, and wraps what is longer.
constexpr int NotesWidth = 320;

// Field 1 gives FirstFieldColumn, field 2 the column after it. A field of value 0 would land on
// NotesColumn, so callers leave out Field::Number before they ask.
int columnOf(Field field)
{
    return FirstFieldColumn + int(field) - 1;
}

const QColor ChangedColour(255, 240, 170);
const QColor RefusedColour(255, 205, 205);
const QColor RefusedValueColour(240, 128, 128);
const QColor SkippedColour(225, 225, 225);

} // namespace

// Returns a copy of the note for display; the note in m_import keeps the column name the list
// used.
ChannelCsv::Note ImportDialog::inWindowWords(const ChannelCsv::Note &note) const
{
    // A column the list names as the grid does, in either language, is
    // named in the window's; another program's own column keeps its name.
    ChannelCsv::Note shown = note;
    const int field = int(note.field);
    // A note without a field of its own, or with a field the window has no title for, goes back
    // unchanged. The size check also keeps the index into m_words.titles below within range.
    if (note.field == Field::Number || field >= m_words.titles.size())
        return shown;
    for (const ChannelCsv::Vocabulary &words :
         {ChannelCsv::Vocabulary::english(), ChannelCsv::Vocabulary::chinese()}) {
        // The name is compared with the title of the note's own field alone, whatever its case. A
        // column named like some other field's title is therefore not renamed.
        if (field < words.titles.size() &&
            note.column.compare(words.titles[field], Qt::CaseInsensitive) == 0) {
            shown.column = m_words.titles[field];
            break;
        }
    }
    return shown;
}

ImportDialog::ImportDialog(const QString &path, const ChannelCsv::Import &import,
                           const ChannelCsv::Vocabulary &words, const AppConfig *config,
                           QWidget *parent)
    : QDialog(parent), m_import(import), m_words(words), m_config(config)
{
    setObjectName(QStringLiteral("fImport"));
    setWindowTitle(QStringLiteral("Import Channels"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_layouts = new LocalizedTexts(
        QStringLiteral("LayoutText"),
        QStringList{QStringLiteral("Channel list"), QStringLiteral("Other programmers' layout")},
        this);
    // fillTable takes these by position: 0 line, 1 channel, 2 status, 3 name, 4 comment, 5 notes.
    // That is not the order of the Column enum, where the notes come before the values.
    m_columns = new LocalizedTexts(QStringLiteral("ColText"),
                                   QStringList{QStringLiteral("Line"), QStringLiteral("Channel"),
                                               QStringLiteral("Status"), QStringLiteral("Name"),
                                               QStringLiteral("Comment"), QStringLiteral("Notes")},
                                   this);
    // fillTable uses the number of the row's status as the index here, so the order must be that
    // of ChannelCsv::Row::Status.
    m_statuses =
        new LocalizedTexts(QStringLiteral("StatusText"),
                           QStringList{QStringLiteral("Stored"), QStringLiteral("Empty"),
                                       QStringLiteral("Refused"), QStringLiteral("Skipped")},
                           this);
    m_summaryFormat = new LocalizedTexts(
        QStringLiteral("SummaryText"),
        QStringLiteral("Channels to store: %1; rows refused: %2; rows skipped: %3. Every "
                       "channel the list does not fill will be empty."),
        this);
    // showSummary chooses among these by position: 0 when no note tells the reason, 1 for
    // Locations that are no channels, 2 for values outside the radio's range.
    m_nothingTexts = new LocalizedTexts(
        QStringLiteral("NothingText"),
        QStringList{QStringLiteral("No row can be stored, so Apply is off."),
                    QStringLiteral("No row can be stored: their Locations are none of this "
                                   "radio's channels. Tick \u201cPlace the rows in order from "
                                   "channel 1\u201d to store them."),
                    QStringLiteral("No row can be stored: their frequencies are outside the "
                                   "radio's range. Is the list for the other model?")},
        this);
    m_keepSummaryFormat = new LocalizedTexts(
        QStringLiteral("SummaryKeepText"),
        QStringLiteral("Channels to store: %1; rows refused: %2; rows skipped: %3. Only the "
                       "channels in the list change; every other channel, and the channel of a "
                       "refused row, stays as it is."),
        this);

    auto *layout = new QVBoxLayout(this);
    auto *fileRow = new QHBoxLayout;
    auto *fileCaption = new QLabel(QStringLiteral("File:"), this);
    fileCaption->setObjectName(QStringLiteral("lFile"));
    m_file = new QLabel(this);
    m_file->setObjectName(QStringLiteral("stFile"));
    m_file->setProperty("staticText", true);
    m_file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fileRow->addWidget(fileCaption);
    fileRow->addWidget(m_file, 1);
    layout->addLayout(fileRow);

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("gvRows"));
    m_table->setAccessibleName(QStringLiteral("Channels to import"));
    Localizer::setTag(m_table, Localizer::NeverLocalised);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A note is read whole in its column, wrapped, never behind a horizontal scroll.
    m_table->setWordWrap(true);
    m_table->setTextElideMode(Qt::ElideNone);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_table, 1);

    auto *placing = new QHBoxLayout;
    m_renumber = new QCheckBox(QStringLiteral("&Place the rows in order from channel 1"), this);
    m_renumber->setObjectName(QStringLiteral("chRenumber"));
    m_takeFitting = new QCheckBox(QStringLiteral("S&kip the rows outside the radio's range"), this);
    m_takeFitting->setObjectName(QStringLiteral("chTakeFitting"));
    m_skipUnsupported = new QCheckBox(
        QStringLiteral("Leave out rows of &values this radio has no place for"), this);
    m_skipUnsupported->setObjectName(QStringLiteral("chSkipUnsupported"));
    placing->addWidget(m_renumber);
    placing->addWidget(m_takeFitting);
    placing->addWidget(m_skipUnsupported);
    placing->addStretch();
    layout->addLayout(placing);
    // Without a reader there is nothing to place again.
    for (QCheckBox *box : {m_renumber, m_takeFitting, m_skipUnsupported}) {
        box->setEnabled(false);
        connect(box, &QCheckBox::toggled, this, &ImportDialog::reread);
    }
    // Unticking a row leaves it out.
    connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // fillTable changes items too, and each change would come back here and start another
        // reading; m_filling stops that. In the other columns there is no tick to follow.
        if (m_filling || item->column() != LineColumn || !m_reader)
            return;
        // Removing first keeps a row in the list at most once, however often its item changes. The
        // numbers are row indexes in m_import.rows, not line numbers of the file, so they keep
        // their meaning only while a new reading returns the same rows in the same order.
        m_leftOut.removeAll(item->row());
        if (item->checkState() == Qt::Unchecked)
            m_leftOut.append(item->row());
        // This must stay the last step: fillTable puts new items in the table, and the one passed
        // in here is deleted with the old ones.
        reread();
    });

    auto *modes = new QHBoxLayout;
    m_onlyListed = new QRadioButton(QStringLiteral("&Only the channels in the file"), this);
    m_onlyListed->setObjectName(QStringLiteral("rOnlyListed"));
    // Checked before its toggled signal is connected further down, as showSummary needs the
    // summary label and the Apply button, which do not exist yet.
    m_onlyListed->setChecked(true);
    m_replaceAll = new QRadioButton(QStringLiteral("&Replace the whole channel list"), this);
    m_replaceAll->setObjectName(QStringLiteral("rReplaceAll"));
    modes->addWidget(m_onlyListed);
    modes->addWidget(m_replaceAll);
    modes->addStretch();
    layout->addLayout(modes);

    m_notices = new QLabel(this);
    m_notices->setObjectName(QStringLiteral("stNotices"));
    m_notices->setProperty("staticText", true);
    m_notices->setWordWrap(true);
    m_notices->hide();
    layout->addWidget(m_notices);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("stSummary"));
    m_summary->setProperty("staticText", true);
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_apply = new QPushButton(QStringLiteral("&Apply"), this);
    m_apply->setObjectName(QStringLiteral("btnApply"));
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(m_apply);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_apply, &QPushButton::clicked, this, &QDialog::accept);
    // The two radio buttons exclude each other, so a change of either one toggles this one as
    // well, and a single connection keeps the summary in step with mode().
    connect(m_onlyListed, &QRadioButton::toggled, this, &ImportDialog::showSummary);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Localizing comes before the file line, the table and the summary are filled, because these
    // copy their words out of the LocalizedTexts once and would otherwise show the words from
    // before it.
    Localizer::localize(this, m_config->languageFile(), true);
    m_file->setText(QDir::toNativeSeparators(path) + QStringLiteral("  (") +
                    m_layouts->item(m_import.layout == ChannelCsv::Layout::Exchange ? 1 : 0) +
                    QStringLiteral(", ") + m_import.encoding + u')');
    fillTable();
    showSummary();
    // Enter then cancels, unless the focus is on Apply, so that a stray key does not accept the
    // import.
    m_cancel->setDefault(true);
    ScreenFit::resize(this, 1240, 560);
}

// Does not read the list again: the import given to the constructor stays until the dealer changes
// a choice. An empty reader switches the options off again.
void ImportDialog::setReader(Reader reader)
{
    m_reader = std::move(reader);
    for (QCheckBox *box : {m_renumber, m_takeFitting, m_skipUnsupported})
        box->setEnabled(bool(m_reader));
    // The line cells get their check boxes only while a reader is set, so the table has to be
    // built anew.
    fillTable();
}

// Each reading starts from all current choices rather than from the last result, so unticking an
// option brings back what it had taken away.
void ImportDialog::reread()
{
    if (!m_reader)
        return;
    ChannelCsv::ReadOptions options;
    options.renumber = m_renumber->isChecked();
    options.takeFitting = m_takeFitting->isChecked();
    options.skipUnsupported = m_skipUnsupported->isChecked();
    options.leftOut = m_leftOut;
    m_import = m_reader(options);
    // Kept over the refill so that the dealer stays near the row just ticked or unticked. If the
    // new content is shorter, the scroll bar limits the value to its range.
    const int scrolled = m_table->verticalScrollBar() ? m_table->verticalScrollBar()->value() : 0;
    fillTable();
    m_table->verticalScrollBar()->setValue(scrolled);
    showSummary();
}

void ImportDialog::showSummary()
{
    // A list that stores no channel would only empty the document: Apply is
    // off, and the summary says why and what would store the rows.
    const bool any = m_import.storedRows() > 0;
    m_apply->setEnabled(any);
    QString text = summary();
    if (!any) {
        // These count notes, not rows: one row with two values out of range adds 2 to outside.
        int numbered = 0;
        int outside = 0;
        for (const ChannelCsv::Row &row : m_import.rows) {
            for (const ChannelCsv::Note &note : row.notes) {
                numbered += note.kind == ChannelCsv::Note::Kind::NoChannel ? 1 : 0;
                outside += note.kind == ChannelCsv::Note::Kind::OutsideModel ||
                                   note.kind == ChannelCsv::Note::Kind::NotFitting
                               ? 1
                               : 0;
            }
        }
        // The more frequent cause is named, and a tie goes to the numbering. With 3 numbered and 2
        // outside the text is item 1, with 2 and 5 it is item 2, with 2 and 2 item 1, and with
        // none of either item 0.
        const QString why = m_nothingTexts->item(numbered > 0 && numbered >= outside ? 1
                                                 : outside > 0                       ? 2
                                                                                     : 0);
        text += u'\n' + why;
        m_apply->setToolTip(why);
    } else {
        m_apply->setToolTip(QString());
    }
    m_summary->setText(text);
}

// Formats the counts of the current import for the chosen mode, so the text differs between the
// two modes although the numbers are the same.
QString ImportDialog::summary() const
{
    int skipped = 0;
    for (const ChannelCsv::Row &row : m_import.rows)
        skipped += row.status == Status::Skipped ? 1 : 0;
    const LocalizedTexts *format =
        mode() == ChannelCsv::ApplyMode::OnlyListed ? m_keepSummaryFormat : m_summaryFormat;
    // All three numbers go in with one call, which replaces %1 to %3 in a single pass.
    return format->text().arg(QString::number(m_import.storedRows()),
                              QString::number(m_import.refusedRows()), QString::number(skipped));
}

// An empty list hides the label, so that it takes no room above the summary.
void ImportDialog::setNotices(const QStringList &notices)
{
    m_notices->setText(notices.join(u'\n'));
    m_notices->setVisible(!notices.isEmpty());
}

QString ImportDialog::notices() const
{
    return m_notices->text();
}

// Call it when the list cannot be merged with the present channels. The choice is moved to the
// other button before this one is disabled, and a disabled button cannot be clicked back.
void ImportDialog::requireWholeList()
{
    m_replaceAll->setChecked(true);
    m_onlyListed->setEnabled(false);
    // Needed when the whole list was already chosen: then nothing toggles and the connected call
    // does not come.
    showSummary();
}

ChannelCsv::ApplyMode ImportDialog::mode() const
{
    return m_replaceAll->isChecked() ? ChannelCsv::ApplyMode::ReplaceAll
                                     : ChannelCsv::ApplyMode::OnlyListed;
}

// Builds the table from m_import and m_leftOut alone, so it can be called again after either
// changes. It leaves the summary and the Apply button as they are; callers that changed the import
// call showSummary too.
void ImportDialog::fillTable()
{
    m_filling = true;
    QStringList titles(ColumnCount);
    titles[LineColumn] = m_columns->item(0);
    titles[ChannelColumn] = m_columns->item(1);
    titles[StatusColumn] = m_columns->item(2);
    // Starts at 1 because Field::Number has its own column. A title missing from the vocabulary
    // gives an empty heading.
    for (int f = 1; f < Channel::FieldCount; ++f)
        titles[columnOf(Field(f))] = m_words.titles.value(f);
    titles[NameColumn] = m_columns->item(3);
    titles[CommentColumn] = m_columns->item(4);
    titles[NotesColumn] = m_columns->item(5);
    m_table->setColumnCount(ColumnCount);
    m_table->setHorizontalHeaderLabels(titles);
    m_table->setRowCount(int(m_import.rows.size()));

    for (int r = 0; r < m_import.rows.size(); ++r) {
        const ChannelCsv::Row &row = m_import.rows[r];
        // The table owns the new item and deletes the one it replaces, so colours, tooltips and
        // check states of an earlier filling do not linger.
        auto set = [&](int column, const QString &text) {
            auto *item = new QTableWidgetItem(text);
            m_table->setItem(r, column, item);
            return item;
        };
        QTableWidgetItem *line = set(LineColumn, QString::number(row.line));
        if (m_reader) {
            // A row the reading skipped is unticked too, and only the option
            // that skipped it brings it back: its note says which.
            const bool skipped = row.status == Status::Skipped && !m_leftOut.contains(r);
            // A row the dealer left out stays checkable, whatever status the reading gave it, so
            // that it can be ticked again. A row skipped for another reason loses its check flag,
            // since ticking it would change nothing in m_leftOut.
            line->setCheckState(m_leftOut.contains(r) || skipped ? Qt::Unchecked : Qt::Checked);
            if (skipped)
                line->setFlags(line->flags() & ~Qt::ItemIsUserCheckable);
        }
        set(ChannelColumn, row.channel > 0 ? QString::number(row.channel) : QString());
        set(StatusColumn, m_statuses->item(int(row.status)));
        // A skipped row shows what it holds too, so that the dealer can choose rows.
        if (row.status == Status::Stored || row.status == Status::Refused ||
            (row.status == Status::Skipped && row.values.isUsed())) {
            // A row of another status, or a skipped one without values, gets no value cells here;
            // the loop over the columns below adds blank ones.
            const Channel &c = row.values;
            for (Field f : {Field::Rx, Field::Tx})
                set(columnOf(f), c.frequency(f).isNull() ? QString() : c.frequency(f).toString());
            for (Field f : {Field::DecodeTone, Field::EncodeTone})
                set(columnOf(f), c.tone(f).isNone() ? m_words.none : c.tone(f).toString());
            // These fields are choices from a list: the position of the channel's value is turned
            // into the grid's own word for it.
            for (Field f : {Field::Power, Field::Bandwidth, Field::ScanAdd, Field::BeatShift,
                            Field::BusyLockout})
                set(columnOf(f), m_words.listText(f, ChannelChoice::position(c, f)));
        }
        set(NameColumn, row.name);
        set(CommentColumn, row.comment);
        QStringList notes;
        for (const ChannelCsv::Note &note : row.notes)
            notes << ChannelListTexts::describe(*m_config, inWindowWords(note));
        // One note a line: each reads whole, the column wraps what is longer.
        set(NotesColumn, notes.join(u'\n'))->setToolTip(notes.join(u'\n'));

        // Refused and skipped rows in their colours; each changed or refused value marked.
        const QColor rowColour = row.status == Status::Refused   ? RefusedColour
                                 : row.status == Status::Skipped ? SkippedColour
                                                                 : QColor();
        // Fills the gaps with blank items, so that the colour runs across the whole row and the
        // loop over the notes finds an item in each column it looks up.
        for (int c = 0; c < ColumnCount; ++c) {
            QTableWidgetItem *item = m_table->item(r, c);
            if (!item)
                item = set(c, QString());
            // A light colour carries dark text, whatever the desktop's palette.
            if (rowColour.isValid()) {
                item->setBackground(rowColour);
                item->setForeground(Qt::black);
            }
        }
        // Runs after the row colour so that a marked value stands out from it. If two notes
        // concern the same field, the later one decides the colour and the tooltip.
        for (const ChannelCsv::Note &note : row.notes) {
            // Such a note belongs to no value column and is shown in the Notes column alone.
            if (note.field == Field::Number)
                continue;
            QTableWidgetItem *item = m_table->item(r, columnOf(note.field));
            item->setBackground(note.refuses() ? RefusedValueColour : ChangedColour);
            item->setForeground(Qt::black);
            // A refused value may have left the cell blank; the note's own text then shows what
            // was refused. A cell that already has text keeps it.
            if (note.refuses() && item->text().isEmpty())
                item->setText(note.from);
            item->setToolTip(ChannelListTexts::describe(*m_config, note));
            item->setData(Qt::UserRole, int(note.kind));
        }
    }
    // Names and comments come only with the other programmers' lists.
    const bool named =
        std::any_of(m_import.rows.begin(), m_import.rows.end(), [](const ChannelCsv::Row &row) {
            return !row.name.isEmpty() || !row.comment.isEmpty();
        });
    // One row with a name or a comment is enough to show both columns.
    m_table->setColumnHidden(NameColumn, !named);
    m_table->setColumnHidden(CommentColumn, !named);
    // The widths are measured first and the notes capped afterwards: a width of 500 becomes 320,
    // one of 180 stays 180.
    m_table->resizeColumnsToContents();
    // The notes wrap in the width they have; the values may scroll.
    m_table->setColumnWidth(NotesColumn, std::min(NotesWidth, m_table->columnWidth(NotesColumn)));
    // Comes after the widths are settled, because the height of a wrapped note depends on the
    // width of its column.
    m_table->resizeRowsToContents();
    // Cleared at the very end, when no more items change; from here on a change in the line column
    // counts as the dealer's.
    m_filling = false;
}
