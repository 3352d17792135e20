#pragma once

#include "core/exchange/ChannelCsv.h"

#include <QDialog>

#include <functional>

class AppConfig;
class LocalizedTexts;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

// Import Channels: every row of a channel list as it will be stored, every
// change and every refused value marked, before anything changes. The dealer
// unticks rows to leave them out, may place the rows in order from channel 1
// whatever their numbers, and may skip the rows outside the radio's range;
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

    // Reads the list again as the dealer places it; without one the rows stay as given.
    using Reader = std::function<ChannelCsv::Import(const ChannelCsv::ReadOptions &)>;
    void setReader(Reader reader);
    // The list as it will be applied.
    const ChannelCsv::Import &import() const { return m_import; }

    QTableWidget *rowTable() const { return m_table; }
    QCheckBox *renumberBox() const { return m_renumber; }
    QCheckBox *takeFittingBox() const { return m_takeFitting; }
    QPushButton *applyButton() const { return m_apply; }
    QString summary() const;
    // The summary and Apply: off, with why, when no row can be stored.
    void showSummary();
    ChannelCsv::ApplyMode mode() const;
    // What the dealer should know of the list as a whole, above the summary.
    void setNotices(const QStringList &notices);
    QString notices() const;
    // The list becomes the whole channel list (it is for another model).
    void requireWholeList();

private:
    ChannelCsv::Note inWindowWords(const ChannelCsv::Note &note) const;
    void fillTable();
    // Reads the list with the dealer's choices and shows it again.
    void reread();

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
    QCheckBox *m_renumber = nullptr;
    QCheckBox *m_takeFitting = nullptr;
    QCheckBox *m_skipUnsupported = nullptr;
    LocalizedTexts *m_nothingTexts = nullptr;
    Reader m_reader;
    QList<int> m_leftOut;
    bool m_filling = false;
    LocalizedTexts *m_layouts = nullptr;
    LocalizedTexts *m_columns = nullptr;
    LocalizedTexts *m_statuses = nullptr;
    LocalizedTexts *m_summaryFormat = nullptr;
    LocalizedTexts *m_keepSummaryFormat = nullptr;
};
