/*
 * Shows the radios of the inventory in a table that can be filtered and sorted, with the history
 * of the chosen radio below it. A timer and a button reload the radios; choosing a row loads its
 * history, and the entries kept from that are what a restore works on. A restore decodes the
 * image, stores data and note in members and accepts the dialog, after which the caller fetches
 * both. The CSV export and the job report start from the same table: the export writes the rows as
 * shown, the report gathers the stored rows of the chosen radio's job.
 */
#include "gui/records/RadiosDialog.h"

#include "core/files/FileAccess.h"
#include "core/fleet/StationLog.h"
#include "core/image/DataFile.h"
#include "core/records/RecordStore.h"
#include "core/report/JobReport.h"
#include "core/settings/AppConfig.h"
#include "core/settings/Preferences.h"
#include "gui/dialogs/ReportPreview.h"
#include "gui/dialogs/ScreenFit.h"
#include "gui/text/FileDialogs.h"
#include "gui/text/LocalizedTexts.h"
#include "gui/text/Localizer.h"
#include "gui/text/MessageBox.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// How often the list follows what other benches add.
constexpr int RefreshMs = 5000;

// Both tables are read-only and choose one whole row at a time, which the rest of the dialog
// relies on when it takes a single current row. The row height follows the font: a font 16 pixels
// high gives rows of 24.
QTableView *makeTable(const char *name, QAbstractItemModel *model, QWidget *parent)
{
    auto *table = new QTableView(parent);
    table->setObjectName(QString::fromLatin1(name));
    Localizer::setTag(table, Localizer::NeverLocalised);
    table->setModel(model);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setWordWrap(false);
    return table;
}

} // namespace

// The window's sentences, by their place in the list RadiosText.
enum Sentence
{
    RadiosIn,
    ExportCaption,
    CsvFilter,
    NoImageAt,
    NoEarlierImage,
    ImageNoDataFile,
    RestoreReady,
    NoJob,
    NoJobRows,
    PlansNotKept,
};

// The order of construction matters: the models exist before the tables, the tables before their
// selection model is connected, and the word lists before the first refresh reads them.
RadiosDialog::RadiosDialog(AppConfig *config, QWidget *parent)
    : QDialog(parent), m_config(config), m_radioModel(new QStandardItemModel(this)),
      m_historyModel(new QStandardItemModel(this)), m_shown(new QSortFilterProxyModel(this)),
      m_refresh(new QTimer(this))
{
    setObjectName(QStringLiteral("fRadios"));
    setWindowTitle(QStringLiteral("Radios"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The column order is relied on elsewhere: refresh fills the cells in this order, the number
    // is read from column 0 and the job from column 3. Moving a column means changing those places
    // too.
    m_columns = new LocalizedTexts(
        QStringLiteral("RadioColText"),
        QStringList{QStringLiteral("Number"), QStringLiteral("Model"), QStringLiteral("Band"),
                    QStringLiteral("Job"), QStringLiteral("Plan"),
                    QStringLiteral("Last programmed"), QStringLiteral("Last result")},
        this);
    m_historyColumns = new LocalizedTexts(
        QStringLiteral("HistoryColText"),
        QStringList{QStringLiteral("Time"), QStringLiteral("Bench"), QStringLiteral("Job"),
                    QStringLiteral("Plan"), QStringLiteral("Result"), QStringLiteral("Reason")},
        this);
    // Each sentence is fetched by its Sentence value, so list and enum must keep the same order:
    // NoImageAt is 3 and picks the fourth text. A new sentence needs its entry at the same place
    // in both.
    m_words = new LocalizedTexts(
        QStringLiteral("RadiosText"),
        QStringList{QStringLiteral("%1 radios in %2"), QStringLiteral("Export Radios"),
                    QStringLiteral("CSV files (*.csv)"),
                    QStringLiteral("No image of radio %1 as it was at %2 was "
                                   "kept: nothing can be written back."),
                    QStringLiteral("No earlier image of radio %1 was kept: "
                                   "nothing can be written back."),
                    QStringLiteral("The image of radio %1 of %2 in the "
                                   "inventory is no data file: nothing can "
                                   "be written back."),
                    QStringLiteral("Radio %1 as it was at %2. Write To Radio "
                                   "puts it back into the radio."),
                    QStringLiteral("Radio %1 belongs to no job."),
                    QStringLiteral("The inventory holds no row of the job "
                                   "\"%1\"."),
                    QStringLiteral("The plans of the job are not kept in the "
                                   "inventory: %1. Their channels are not "
                                   "printed.")},
        this);

    auto *layout = new QVBoxLayout(this);
    auto *filterRow = new QHBoxLayout;
    auto *filterCaption = new QLabel(QStringLiteral("&Filter:"), this);
    filterCaption->setObjectName(QStringLiteral("lFilter"));
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("eFilter"));
    filterCaption->setBuddy(m_filter);
    filterRow->addWidget(filterCaption);
    filterRow->addWidget(m_filter, 1);
    layout->addLayout(filterRow);

    auto *radiosCaption = new QLabel(QStringLiteral("&Radios:"), this);
    radiosCaption->setObjectName(QStringLiteral("lRadios"));
    layout->addWidget(radiosCaption);
    // The table shows the proxy, not the radio model, so its row numbers are those after filtering
    // and sorting. Cells of a chosen row must be read through m_shown; the same row number in
    // m_radioModel may be another radio.
    m_shown->setSourceModel(m_radioModel);
    m_shown->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_shown->setFilterKeyColumn(-1); // every column
    m_shown->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_radios = makeTable("gvRadios", m_shown, this);
    m_radios->setSortingEnabled(true);
    m_radios->sortByColumn(0, Qt::AscendingOrder);
    radiosCaption->setBuddy(m_radios);
    layout->addWidget(m_radios, 3);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("stStatus"));
    m_status->setProperty("staticText", true);
    layout->addWidget(m_status);

    auto *historyCaption = new QLabel(QStringLiteral("&History of the radio:"), this);
    historyCaption->setObjectName(QStringLiteral("lHistory"));
    layout->addWidget(historyCaption);
    m_history = makeTable("gvHistory", m_historyModel, this);
    historyCaption->setBuddy(m_history);
    layout->addWidget(m_history, 2);

    auto *buttons = new QHBoxLayout;
    m_restoreButton = new QPushButton(QStringLiteral("Res&tore To Radio..."), this);
    m_restoreButton->setObjectName(QStringLiteral("btnRestore"));
    m_reportButton = new QPushButton(QStringLiteral("Print &Job Report..."), this);
    m_reportButton->setObjectName(QStringLiteral("btnJobReport"));
    auto *exportButton = new QPushButton(QStringLiteral("&Export CSV..."), this);
    exportButton->setObjectName(QStringLiteral("btnExport"));
    auto *refreshButton = new QPushButton(QStringLiteral("Refre&sh"), this);
    refreshButton->setObjectName(QStringLiteral("btnRefresh"));
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setDefault(true);
    buttons->addWidget(m_restoreButton);
    buttons->addWidget(m_reportButton);
    buttons->addWidget(exportButton);
    buttons->addWidget(refreshButton);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    // The typed text is matched literally, not as a pattern: a dot finds a dot, and an emptied
    // field brings back all rows.
    connect(m_filter, &QLineEdit::textChanged, m_shown,
            &QSortFilterProxyModel::setFilterFixedString);
    // The selection model belongs to the table from the moment makeTable set its model. Setting
    // another model later would replace it and leave this connection on the old one.
    connect(m_radios->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &RadiosDialog::showHistory);
    connect(m_restoreButton, &QPushButton::clicked, this, &RadiosDialog::chooseRestore);
    connect(m_reportButton, &QPushButton::clicked, this, &RadiosDialog::previewJobReport);
    connect(exportButton, &QPushButton::clicked, this, &RadiosDialog::chooseExport);
    connect(refreshButton, &QPushButton::clicked, this, &RadiosDialog::refresh);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_refresh, &QTimer::timeout, this, &RadiosDialog::refresh);

    // Localising comes before the first refresh, because refresh copies its column headings and
    // the status sentence from the word lists. The buttons are set afterwards, as an inventory
    // just loaded has no chosen row yet.
    Localizer::localize(this, m_config->languageFile(), true);
    refresh();
    updateButtons();
    m_refresh->start(RefreshMs);
    ScreenFit::resize(this, 900, 640);
}

// Reloads the whole list. When the store cannot be opened or read, only the status line changes
// and the rows already on screen stay; the result tells the caller which of the two happened.
bool RadiosDialog::refresh()
{
    RecordStore store(m_config->recordsUrl());
    QString why;
    // The optional keeps failure apart from an inventory without radios: an empty list is a good
    // answer and shows a count of 0.
    std::optional<QList<RecordStore::Radio>> radios;
    if (store.open(&why))
        radios = store.radios({}, &why);
    if (!radios) {
        m_status->setText(
            m_config->message(MessageCatalog::Message::RecordsFailed).arg(store.displayUrl()) +
            u' ' + why);
        return false;
    }
    // The radio chosen stays chosen across a refresh.
    const QString chosen =
        m_radios->currentIndex().isValid()
            ? m_shown->data(m_shown->index(m_radios->currentIndex().row(), 0)).toString()
            : QString();
    // Clearing also removes the column headings, so they are set anew on each refresh.
    m_radioModel->clear();
    m_radioModel->setHorizontalHeaderLabels(m_columns->items());
    for (const RecordStore::Radio &radio : *radios) {
        QList<QStandardItem *> row;
        for (const QString &text :
             {radio.number, radio.model, radio.band, radio.job, radio.planName,
              JobReport::timeText(radio.lastTime),
              JobReport::resultText(m_config->languageFile(), radio.lastResult)})
            row.append(new QStandardItem(text));
        m_radioModel->appendRow(row);
    }
    m_radios->resizeColumnsToContents();
    m_status->setText(m_words->item(RadiosIn).arg(radios->size()).arg(store.displayUrl()));
    // Looks for the remembered number among the rows that pass the filter; if it is not there, no
    // row is chosen here. Setting the current index fires currentRowChanged, so the history of the
    // radio is read again as well.
    for (int r = 0; r < m_shown->rowCount(); ++r) {
        if (!chosen.isEmpty() && m_shown->index(r, 0).data().toString() == chosen)
            m_radios->setCurrentIndex(m_shown->index(r, 0));
    }
    return true;
}

QString RadiosDialog::statusText() const
{
    return m_status->text();
}

// Empty when no row is current, which the callers take as "no radio chosen".
QString RadiosDialog::chosenNumber() const
{
    const QModelIndex current = m_radios->currentIndex();
    return current.isValid() ? m_shown->index(current.row(), 0).data().toString() : QString();
}

void RadiosDialog::updateButtons()
{
    const bool chosen = !chosenNumber().isEmpty();
    m_restoreButton->setEnabled(chosen);
    m_reportButton->setEnabled(chosen);
}

void RadiosDialog::say(const QString &text) const
{
    MessageBox::show(m_config->message(MessageCatalog::Message::Confirmation), text, BoxKind::Info);
}

// Table and entries are emptied before anything can fail, so the history of the radio chosen
// before does not remain under a new one. Rows are then appended in the order of m_historyEntries,
// and chooseRestore depends on that match.
void RadiosDialog::showHistory()
{
    m_historyModel->clear();
    m_historyModel->setHorizontalHeaderLabels(m_historyColumns->items());
    m_historyEntries.clear();
    updateButtons();
    const QString number = chosenNumber();
    if (number.isEmpty())
        return;
    RecordStore store(m_config->recordsUrl());
    QString why;
    if (!store.open(&why))
        return;
    // A query that fails counts as an empty history here, and no message is shown.
    m_historyEntries = store.history(number, &why).value_or(QList<RecordStore::Entry>());
    for (const RecordStore::Entry &e : std::as_const(m_historyEntries)) {
        QList<QStandardItem *> row;
        for (const QString &text :
             {JobReport::timeText(e.time), e.bench.isEmpty() ? e.port : e.bench, e.job, e.planName,
              JobReport::resultText(m_config->languageFile(), e.result),
              JobReport::reasonText(m_config->languageFile(), e.reason)})
            row.append(new QStandardItem(text));
        m_historyModel->appendRow(row);
    }
    m_history->resizeColumnsToContents();
}

// Writes what the table shows: the rows left by the filter, in the current sort order, under the
// headings in the current language. With 40 radios of which 3 pass the filter, the file has 4
// lines. The text is UTF-8 with CRLF after every line, the last included.
bool RadiosDialog::exportCsv(const QString &path, QString *error) const
{
    QStringList lines;
    QStringList header;
    for (int c = 0; c < m_shown->columnCount(); ++c)
        header << StationLog::csvField(m_shown->headerData(c, Qt::Horizontal).toString());
    lines << header.join(u',');
    for (int r = 0; r < m_shown->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m_shown->columnCount(); ++c)
            cells << StationLog::csvField(m_shown->index(r, c).data().toString());
        lines << cells.join(u',');
    }
    return FileAccess::writeFile(path, lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n", error);
}

void RadiosDialog::chooseExport()
{
    QFileDialog dialog(this, m_words->item(ExportCaption), QString(), m_words->item(CsvFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets this one: "fleet" is saved as "fleet.csv".
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(QStringLiteral("radios.csv"));
    FileDialogs::prepare(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString why;
    if (!exportCsv(dialog.selectedFiles().constFirst(), &why))
        MessageBox::show(m_config->message(MessageCatalog::Message::Caution), why, BoxKind::Info);
}

// Returns true only after an image was found and decoded and the dialog accepted. Each failure
// past the first test says why and leaves the dialog open, so another row can be tried.
bool RadiosDialog::chooseRestore()
{
    const QString number = chosenNumber();
    if (number.isEmpty())
        return false;
    // A history row chosen: what the radio held after it; none chosen: what
    // it held before its last programming.
    std::optional<RecordStore::Restore> restore;
    const QModelIndexList rows = m_history->selectionModel()->selectedRows();
    if (!rows.isEmpty()) {
        // The history table has no proxy and no sorting, so a row number there is directly the
        // index into m_historyEntries.
        const RecordStore::Entry &entry = m_historyEntries.at(rows.constFirst().row());
        const QByteArray image = RecordStore::imageAfter(entry);
        if (image.isEmpty()) {
            say(m_words->item(NoImageAt).arg(number, JobReport::timeText(entry.time)));
            return false;
        }
        restore = RecordStore::Restore{image, entry.time};
    } else if (!(restore = RecordStore::imageToRestore(m_historyEntries, std::nullopt))) {
        say(m_words->item(NoEarlierImage).arg(number));
        return false;
    }
    const QString since = JobReport::timeText(restore->since);
    const DataFile::Loaded loaded = DataFile::decode(restore->image);
    // The image is decoded before anything is stored, so restoreData and restoreNote are not
    // touched by bytes that are no data file.
    if (loaded.status != DataFile::Loaded::Status::Loaded) {
        say(m_words->item(ImageNoDataFile).arg(number, since));
        return false;
    }
    // Both members are set before accept, because the caller reads them as soon as exec returns
    // Accepted.
    m_restoreData = loaded.data;
    m_restoreNote = m_words->item(RestoreReady).arg(number, since);
    accept();
    return true;
}

// Builds the tables for the job of the chosen radio, covering all stored rows of that job and not
// just this radio's or those passing the filter. Without a result it has already told the user
// why, except when no row is chosen, where it returns silently.
std::optional<ReportTables> RadiosDialog::jobReport()
{
    const QModelIndex current = m_radios->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    const QString job = m_shown->index(current.row(), 3).data().toString();
    if (job.isEmpty()) {
        say(m_words->item(NoJob).arg(chosenNumber()));
        return std::nullopt;
    }
    RecordStore store(m_config->recordsUrl());
    QString why;
    std::optional<QList<RecordStore::Entry>> rows;
    if (store.open(&why))
        rows = store.jobRows(job, &why);
    if (!rows) {
        say(m_config->message(MessageCatalog::Message::RecordsFailed).arg(store.displayUrl()) +
            u'\n' + why);
        return std::nullopt;
    }
    if (rows->isEmpty()) {
        say(m_words->item(NoJobRows).arg(job));
        return std::nullopt;
    }
    // The report reads a station log from a device, so the rows are turned into log text and
    // offered through a buffer in memory. The buffer works on this byte array without owning it,
    // so log has to live until the reading is done.
    QByteArray log = StationLog::logOf(*rows);
    QBuffer buffer(&log);
    buffer.open(QIODevice::ReadOnly);
    JobReport::Input input;
    input.job = job;
    // The dealer's name as Clone Station last had it.
    input.dealer = m_config->preferences().value("Station/Dealer").trimmed();
    if (!JobReport::read(&buffer, store.displayUrl(), QString(), &input, &why)) {
        say(m_config->message(MessageCatalog::Message::RecordsFailed).arg(store.displayUrl()) +
            u'\n' + why);
        return std::nullopt;
    }
    // The inventory keeps what each radio was given, stamped with its own
    // number, not the plan file: the report says so rather than guess.
    if (!input.missingPlans.isEmpty())
        say(m_words->item(PlansNotKept).arg(input.missingPlans.join(QStringLiteral(", "))));
    return JobReport::build(input, m_config->languageFile());
}

// A missing result needs no message here, since jobReport has spoken where there was something to
// say.
void RadiosDialog::previewJobReport()
{
    const std::optional<ReportTables> tables = jobReport();
    if (!tables)
        return;
    Preferences &preferences = m_config->preferences();
    ReportPreview::Options options;
    options.paper = ReportPreview::paperOf(preferences.value(Preferences::Paper));
    options.caption = m_config->message(MessageCatalog::Message::Confirmation);
    // The button's caption serves as the tip without its shortcut mark and dots: "Print &Job
    // Report..." becomes "Print Job Report".
    options.exportTip = m_reportButton->text().remove(u'&').remove(QStringLiteral("..."));
    options.refusedRecord = m_config->message(MessageCatalog::Message::WouldReplaceRecord);
    options.folder = QDir::homePath();
    QString name = m_shown->index(m_radios->currentIndex().row(), 3).data().toString();
    // The job's words in the file's name, in any script; nothing a path would mind.
    name.replace(QRegularExpression(QStringLiteral("[^\\p{L}\\p{N}]+")), QStringLiteral("-"));
    // The replacement can leave a hyphen at either end, which is cut here: "(North) 7/8" first
    // becomes "-North-7-8", then "North-7-8". A name made only of signs ends up empty and is
    // replaced by "radios" below.
    while (name.startsWith(u'-'))
        name.remove(0, 1);
    while (name.endsWith(u'-'))
        name.chop(1);
    options.fileName = QStringLiteral("%1-%2-job.pdf")
                           .arg(name.isEmpty() ? QStringLiteral("radios") : name,
                                QDate::currentDate().toString(Qt::ISODate));
    ReportPreview::preview(this, *tables, &options);
    // The options went to the preview by pointer, so the paper may have been changed there; it is
    // stored after the preview for the next report.
    preferences.setValue(Preferences::Paper, ReportPreview::paperText(options.paper));
}
