#pragma once

#include <QDialog>

class AppConfig;
class LocalizedTexts;
class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;
class QTimer;

// Program > Radios...: the inventory, a radio a row by its number with its
// model, band, job, plan and last programming, filtered as the dealer
// types and sorted by any column; below, the history of the radio chosen.
// It follows what other benches add: read again every 5 seconds.
class RadiosDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RadiosDialog(const AppConfig *config, QWidget *parent = nullptr);

    // Reads the inventory again; false, said in the window, when it cannot.
    bool refresh();
    QTableView *radioTable() const { return m_radios; }
    QTableView *historyTable() const { return m_history; }
    QLineEdit *filterEdit() const { return m_filter; }
    // What the status line under the list says.
    QString statusText() const;
    // Writes the radios shown as a CSV file; false with why.
    bool exportCsv(const QString &path, QString *error) const;

private:
    void showHistory();
    void chooseExport();

    const AppConfig *m_config;
    QStandardItemModel *m_radioModel;
    QStandardItemModel *m_historyModel;
    QSortFilterProxyModel *m_shown;
    QTableView *m_radios;
    QTableView *m_history;
    QLineEdit *m_filter;
    QLabel *m_status;
    QTimer *m_refresh;
    LocalizedTexts *m_columns;
    LocalizedTexts *m_historyColumns;
    LocalizedTexts *m_words;
};
