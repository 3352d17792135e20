#pragma once

#include "core/records/BackupStore.h"

#include <QDialog>

class AppConfig;
class QLineEdit;
class QPushButton;
class QTableWidget;

// Backups: the copies kept after every read, newest first, each with the
// label a dealer gave it (the customer, the radio) and a filter over them.
// Open hands the chosen copy to the caller; Show in Folder opens the folder
// in the file manager, or names it where no file manager can.
class BackupsDialog : public QDialog
{
    Q_OBJECT

public:
    BackupsDialog(const QString &folder, const AppConfig *config, QWidget *parent = nullptr);

    // The copy chosen with Open; empty otherwise.
    QString chosenPath() const { return m_chosen; }
    // The program that shows a folder (tests replace it); empty for the desktop's file manager.
    void setFolderViewer(const QString &program) { m_folderViewer = program; }

private:
    void fillTable();
    void applyFilter();
    void showCurrentLabel();
    void storeLabel();
    void openChosen();
    void showFolder();
    // The copy of the current row, or none.
    const BackupStore::Entry *currentEntry() const;

    BackupStore m_store;
    QList<BackupStore::Entry> m_entries;
    const AppConfig *m_config = nullptr;
    QLineEdit *m_filter = nullptr;
    QTableWidget *m_table = nullptr;
    QLineEdit *m_label = nullptr;
    QPushButton *m_setLabel = nullptr;
    QPushButton *m_open = nullptr;
    QString m_chosen;
    QString m_folderViewer;
};
