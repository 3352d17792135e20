/*
 * Lists the backup copies of one folder and lets the user open one or show the folder. The
 * constructor reads the list once, and table row r stands for m_entries[r] as long as the dialog
 * lives, so the table must not be sorted on its own. openChosen() turns the current row into a
 * path and accepts; the caller reads chosenPath() afterwards, which stays empty when the dialog is
 * closed another way.
 */
#include "gui/BackupsDialog.h"

#include "core/AppConfig.h"
#include "gui/LocalizedTexts.h"
#include "gui/Localizer.h"

#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

// m_entries is read from m_store, which works because the header declares m_store first: members
// are initialised in the order of declaration. config is already used in this constructor and must
// not be null.
BackupsDialog::BackupsDialog(const QString &folder, const AppConfig *config, QWidget *parent)
    : QDialog(parent), m_store(folder), m_entries(m_store.list()), m_config(config)
{
    setObjectName(QStringLiteral("fBackups"));
    setWindowTitle(QStringLiteral("Backups"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(640, 420);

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

    m_table = new QTableWidget(int(m_entries.size()), 4, this);
    m_table->setObjectName(QStringLiteral("gvCopies"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Model"),
                                        QStringLiteral("Band"), QStringLiteral("Used Channels")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    layout->addWidget(m_table, 1);

    auto *buttons = new QHBoxLayout;
    m_open = new QPushButton(QStringLiteral("&Open"), this);
    m_open->setObjectName(QStringLiteral("btnOpen"));
    auto *show = new QPushButton(QStringLiteral("&Show in Folder"), this);
    show->setObjectName(QStringLiteral("btnShow"));
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(m_open);
    buttons->addWidget(show);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(m_open, &QPushButton::clicked, this, &BackupsDialog::openChosen);
    // The row and column of the signal are dropped; openChosen() reads the current row, which the
    // click has already set.
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &BackupsDialog::openChosen);
    connect(show, &QPushButton::clicked, this, &BackupsDialog::showFolder);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    Localizer::localize(this, m_config->languageFile(), true);
    // The number goes in after localising, because a translated text brings its own %1. Put in
    // earlier, it would be lost when the text is replaced.
    kept->setText(kept->text().arg(BackupStore::MaxCopies));

    for (int r = 0; r < m_entries.size(); ++r) {
        const BackupStore::Entry &e = m_entries[r];
        // An entry without a model name shows its model code instead, and its channel count stays
        // blank rather than showing a number.
        const QString model = e.modelName.isEmpty() ? e.modelCode : e.modelName;
        const QStringList cells{
            e.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), model, e.band,
            e.modelName.isEmpty() ? QString() : QString::number(e.usedChannels)};
        for (int c = 0; c < cells.size(); ++c)
            m_table->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Selecting a row also makes it the current one, so Open works at once on the first copy.
    // Without copies there is no current row and Open is disabled.
    if (!m_entries.isEmpty())
        m_table->selectRow(0);
    m_open->setEnabled(!m_entries.isEmpty());
}

void BackupsDialog::openChosen()
{
    const int row = m_table->currentRow();
    // currentRow() is -1 when the table has no current row.
    if (row < 0 || row >= m_entries.size())
        return;
    m_chosen = m_entries[row].path;
    accept();
}

void BackupsDialog::showFolder()
{
    // mkpath() creates the folder and its parents when they are missing and does nothing when they
    // exist, so there is a folder to show even before the first copy.
    QDir().mkpath(m_store.folder());
    // The viewer is started detached: the dialog does not wait for it and stays open.
    if (!m_folderViewer.isEmpty())
        QProcess::startDetached(m_folderViewer, {m_store.folder()});
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_store.folder()));
}
