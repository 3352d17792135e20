#pragma once

#include "core/exchange/ChannelCsv.h"

#include <QDialog>

class AppConfig;
class LocalizedTexts;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

// Import Channels: the rows of a channel list as they will be stored, every
// change and every refused value marked, before anything changes. The dealer
// chooses whether only the channels in the list change (the default) or the
// list replaces the whole channel list; Cancel leaves everything alone.
class ImportDialog : public QDialog
{
    Q_OBJECT

public:
    // words: the grid's column titles and list texts in the window's language.
    ImportDialog(const QString &path, const ChannelCsv::Import &import,
                 const ChannelCsv::Vocabulary &words, const AppConfig *config,
                 QWidget *parent = nullptr);

    QTableWidget *rowTable() const { return m_table; }
    QPushButton *applyButton() const { return m_apply; }
    QString summary() const;
    ChannelCsv::ApplyMode mode() const;
    // What the dealer should know of the list as a whole, above the summary.
    void setNotices(const QStringList &notices);
    QString notices() const;
    // The list becomes the whole channel list (it is for another model).
    void requireWholeList();

private:
    ChannelCsv::Note inWindowWords(const ChannelCsv::Note &note) const;
    void fillTable();

    ChannelCsv::Import m_import;
    ChannelCsv::Vocabulary m_words;
    const AppConfig *m_config = nullptr;
    QLabel *m_file = nullptr;
    QLabel *m_summary = nullptr;
    QLabel *m_notices = nullptr;
    QTableWidget *m_table = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_cancel = nullptr;
    QRadioButton *m_onlyListed = nullptr;
    QRadioButton *m_replaceAll = nullptr;
    LocalizedTexts *m_layouts = nullptr;
    LocalizedTexts *m_columns = nullptr;
    LocalizedTexts *m_statuses = nullptr;
    LocalizedTexts *m_summaryFormat = nullptr;
    LocalizedTexts *m_keepSummaryFormat = nullptr;
};
