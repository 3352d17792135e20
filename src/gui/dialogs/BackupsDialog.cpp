#include "gui/dialogs/BackupsDialog.h"

#include "core/settings/AppConfig.h"
#include "gui/dialogs/ScreenFit.h"
#include "gui/text/Localizer.h"
#include "gui/text/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using Message = MessageCatalog::Message;

namespace {

enum Column
{
    DateColumn,
    ModelColumn,
    BandColumn,
    UsedColumn,
    LabelColumn,
    ColumnCount,
};

} // namespace

BackupsDialog::BackupsDialog(const QString &folder, const AppConfig *config, QWidget *parent)
    : QDialog(parent), m_store(folder), m_entries(m_store.list()), m_config(config)
{
    setObjectName(QStringLiteral("fBackups"));
    setWindowTitle(QStringLiteral("Backups"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *layout = new QVBoxLayout(this);
    auto *kept = new QLabel(QStringLiteral("A copy of every read is kept here; the newest %1 "
                                           "copies stay, older ones are removed:"),
                            this);
    kept->setObjectName(QStringLiteral("lKept"));
    kept->setWordWrap(true);
    layout->addWidget(kept);
    auto *where = new QLabel(QDir::toNativeSeparators(folder), this);
    where->setObjectName(QStringLiteral("stFolder"));
    where->setProperty("staticText", true);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(where);

    auto *filterRow = new QHBoxLayout;
    auto *filterCaption = new QLabel(QStringLiteral("&Filter:"), this);
    filterCaption->setObjectName(QStringLiteral("lFilter"));
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("eFilter"));
    filterCaption->setBuddy(m_filter);
    filterRow->addWidget(filterCaption);
    filterRow->addWidget(m_filter, 1);
    layout->addLayout(filterRow);

    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName(QStringLiteral("gvCopies"));
    m_table->setAccessibleName(QStringLiteral("Kept copies"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Model"),
                                        QStringLiteral("Band"), QStringLiteral("Used Channels"),
                                        QStringLiteral("Label")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    layout->addWidget(m_table, 1);

    auto *labelRow = new QHBoxLayout;
    auto *labelCaption = new QLabel(QStringLiteral("La&bel:"), this);
    labelCaption->setObjectName(QStringLiteral("lLabel"));
    m_label = new QLineEdit(this);
    m_label->setObjectName(QStringLiteral("eLabel"));
    m_label->setMaxLength(200);
    labelCaption->setBuddy(m_label);
    m_setLabel = new QPushButton(QStringLiteral("Set &Label"), this);
    m_setLabel->setObjectName(QStringLiteral("btnLabel"));
    m_setLabel->setAutoDefault(false);
    labelRow->addWidget(labelCaption);
    labelRow->addWidget(m_label, 1);
    labelRow->addWidget(m_setLabel);
    layout->addLayout(labelRow);

    auto *buttons = new QHBoxLayout;
    m_open = new QPushButton(QStringLiteral("&Open"), this);
    m_open->setObjectName(QStringLiteral("btnOpen"));
    auto *show = new QPushButton(QStringLiteral("&Show in Folder"), this);
    show->setObjectName(QStringLiteral("btnShow"));
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    // Enter in the filter or the label box is for that box: no button is the
    // default, and Enter on a copy in the list opens it.
    for (QPushButton *button : {m_open, show, close})
        button->setAutoDefault(false);
    buttons->addWidget(m_open);
    buttons->addWidget(show);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(m_open, &QPushButton::clicked, this, &BackupsDialog::openChosen);
    connect(m_table, &QTableWidget::activated, this, &BackupsDialog::openChosen);
    connect(m_table, &QTableWidget::currentCellChanged, this, &BackupsDialog::showCurrentLabel);
    connect(m_filter, &QLineEdit::textChanged, this, &BackupsDialog::applyFilter);
    connect(m_setLabel, &QPushButton::clicked, this, &BackupsDialog::storeLabel);
    connect(m_label, &QLineEdit::returnPressed, this, &BackupsDialog::storeLabel);
    connect(show, &QPushButton::clicked, this, &BackupsDialog::showFolder);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    Localizer::localize(this, m_config->languageFile(), true);
    kept->setText(kept->text().arg(BackupStore::MaxCopies));
    fillTable();
    ScreenFit::resize(this, 720, 460);
}

void BackupsDialog::fillTable()
{
    m_table->setRowCount(int(m_entries.size()));
    for (int r = 0; r < m_entries.size(); ++r) {
        const BackupStore::Entry &e = m_entries[r];
        const QString model = e.modelName.isEmpty() ? e.modelCode : e.modelName;
        const QStringList cells{
            e.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), model, e.band,
            e.modelName.isEmpty() ? QString() : QString::number(e.usedChannels), e.label};
        for (int c = 0; c < cells.size(); ++c)
            m_table->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);
    if (!m_entries.isEmpty())
        m_table->selectRow(0);
    applyFilter();
}

void BackupsDialog::applyFilter()
{
    // Every word typed must appear somewhere in the row: its date, model, band or label.
    const QStringList words = m_filter->text().split(u' ', Qt::SkipEmptyParts);
    int firstShown = -1;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        QString row;
        for (int c = 0; c < ColumnCount; ++c)
            row += m_table->item(r, c)->text() + u' ';
        const bool shown = std::all_of(words.begin(), words.end(), [&row](const QString &word) {
            return row.contains(word, Qt::CaseInsensitive);
        });
        m_table->setRowHidden(r, !shown);
        if (shown && firstShown < 0)
            firstShown = r;
    }
    const int current = m_table->currentRow();
    if (current < 0 || m_table->isRowHidden(current)) {
        if (firstShown >= 0)
            m_table->selectRow(firstShown);
        else
            m_table->setCurrentCell(-1, -1);
    }
    showCurrentLabel();
}

const BackupStore::Entry *BackupsDialog::currentEntry() const
{
    const int row = m_table->currentRow();
    if (row < 0 || row >= m_entries.size() || m_table->isRowHidden(row))
        return nullptr;
    return &m_entries[row];
}

void BackupsDialog::showCurrentLabel()
{
    const BackupStore::Entry *entry = currentEntry();
    m_label->setText(entry ? entry->label : QString());
    m_label->setEnabled(entry);
    m_setLabel->setEnabled(entry);
    m_open->setEnabled(entry);
}

void BackupsDialog::storeLabel()
{
    const int row = m_table->currentRow();
    if (!currentEntry())
        return;
    QString error;
    if (!BackupStore::setLabel(m_entries[row].path, m_label->text(), &error)) {
        MessageBox::show(m_config->message(Message::Confirmation),
                         QDir::toNativeSeparators(m_entries[row].path) + u'\n' + error,
                         BoxKind::Info);
        return;
    }
    m_entries[row].label = BackupStore::label(m_entries[row].path);
    m_table->item(row, LabelColumn)->setText(m_entries[row].label);
    m_label->setText(m_entries[row].label);
    applyFilter();
}

void BackupsDialog::openChosen()
{
    const BackupStore::Entry *entry = currentEntry();
    if (!entry)
        return;
    m_chosen = entry->path;
    accept();
}

void BackupsDialog::showFolder()
{
    const QString folder = m_store.folder();
    QDir().mkpath(folder);
    // The viewer runs on its own; when it cannot show the folder, the dealer
    // is told where it is, once, without the viewer's own complaints.
    auto *viewer = new QProcess(qApp);
    viewer->setStandardOutputFile(QProcess::nullDevice());
    viewer->setStandardErrorFile(QProcess::nullDevice());
    const QString program = m_folderViewer.isEmpty() ? QStringLiteral("xdg-open") : m_folderViewer;
    auto tell = [config = m_config, folder] {
        MessageBox::showPath(config->message(Message::Confirmation),
                             config->message(Message::NoFolderViewer), folder,
                             config->message(Message::CopyPathButton));
    };
    connect(viewer, &QProcess::errorOccurred, viewer, [viewer, tell](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        tell();
        viewer->deleteLater();
    });
    connect(viewer, &QProcess::finished, viewer,
            [viewer, tell](int code, QProcess::ExitStatus status) {
                if (status != QProcess::NormalExit || code != 0)
                    tell();
                viewer->deleteLater();
            });
    viewer->start(program, {folder});
}
