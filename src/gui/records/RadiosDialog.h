#pragma once

#include "core/image/RadioData.h"
#include "core/records/RecordStore.h"
#include "core/report/ReportTables.h"

#include <QDialog>

class AppConfig;
class LocalizedTexts;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;
class QTimer;

// Program > Radios...: the inventory, a radio a row by its number with its
// model, band, job, plan and last programming, filtered as the dealer
// types and sorted by any column; below, the history of the radio chosen.
// It follows what other benches add: read again every 5 seconds. Restore
// To Radio... hands the main window what the radio held at the history row
// chosen (or before its last programming) to write; Print Job Report...
// prints the job of the radio chosen from its rows.
class RadiosDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RadiosDialog(AppConfig *config, QWidget *parent = nullptr);

    // Reads the inventory again; false, said in the window, when it cannot.
    bool refresh();
    QTableView *radioTable() const { return m_radios; }
    QTableView *historyTable() const { return m_history; }
    QLineEdit *filterEdit() const { return m_filter; }
    // What the status line under the list says.
    QString statusText() const;
    // Writes the radios shown as a CSV file; false with why.
    bool exportCsv(const QString &path, QString *error) const;

    // What the radio chosen held at the history row chosen, or without one
    // before its last programming; false, said in a message box, when no
    // such image was kept. On success the dialog is accepted.
    bool chooseRestore();
    // After chooseRestore(): the data to write back, and a line that says
    // whose and of when it is.
    const RadioData &restoreData() const { return m_restoreData; }
    QString restoreNote() const { return m_restoreNote; }
    // The job report of the radio chosen's job, from its rows; nullopt, said
    // in a message box, when the radio is in no job or the rows cannot be read.
    std::optional<ReportTables> jobReport();

private:
    void showHistory();
    void chooseExport();
    void previewJobReport();
    void updateButtons();
    QString chosenNumber() const;
    void say(const QString &text) const;

    AppConfig *m_config;
    QStandardItemModel *m_radioModel;
    QStandardItemModel *m_historyModel;
    QSortFilterProxyModel *m_shown;
    QTableView *m_radios;
    QTableView *m_history;
    QLineEdit *m_filter;
    QLabel *m_status;
    QPushButton *m_restoreButton;
    QPushButton *m_reportButton;
    QList<RecordStore::Entry> m_historyEntries; // the rows shown, newest first
    RadioData m_restoreData;
    QString m_restoreNote;
    QTimer *m_refresh;
    LocalizedTexts *m_columns;
    LocalizedTexts *m_historyColumns;
    LocalizedTexts *m_words;
};
