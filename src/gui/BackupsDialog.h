#pragma once

#include "core/BackupStore.h"

#include <QDialog>

class AppConfig;
class LocalizedTexts;
class QPushButton;
class QTableWidget;

// Backups: the copies kept after every read, newest first. Open hands the
// chosen copy to the caller; Show in Folder opens the folder in the file manager.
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
    void openChosen();
    void showFolder();

    BackupStore m_store;
    QList<BackupStore::Entry> m_entries;
    const AppConfig *m_config = nullptr;
    QTableWidget *m_table = nullptr;
    QPushButton *m_open = nullptr;
    QString m_chosen;
    QString m_folderViewer;
};
