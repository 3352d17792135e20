#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The report's header record, one for a print run. Texts are cut to their
// field widths (in single-byte characters) when stored.
struct ReportHeader
{
    QString title;  // 20
    QString aField; // 100
    QString aValue; // 100
    QString bField; // 100
    QString bValue; // 100
    QString cField; // 30
    QString cValue; // 30
};

// One printed row; the rows of one section share a section number
// (9 function settings, 8 channels) and name.
struct ReportRecord
{
    int section = 0;
    QString sectionName; // 20
    QString aField;      // 100
    QString aValue;      // 100
    QString bField;      // 100
    QString bValue;      // 100
    // Rows of one block (a channel's) share a non-zero number and print on one page.
    int block = 0;
};

// The two tables a print or preview is drawn from. The records are held,
// or made one at a time as they are drawn (a report of thousands of pages).
class ReportTables
{
public:
    static constexpr int SettingsSection = 9;
    static constexpr int ChannelSection = 8;
    static constexpr int CardSection = 7;
    // Makes the record at an index.
    using Generator = std::function<ReportRecord(qsizetype index)>;

    void clear();
    void setHeader(const ReportHeader &header);
    void append(const ReportRecord &record);
    // The records are made as they are asked for, count of them.
    void setGenerated(qsizetype count, Generator make);

    const ReportHeader &header() const { return m_header; }
    // The page header's date and time as the job report writes every time
    // ("2026-12-13", "09:14:02 +01:00"), not in the system's date format.
    void setIsoTime(bool iso) { m_isoTime = iso; }
    bool isoTime() const { return m_isoTime; }
    qsizetype recordCount() const;
    ReportRecord record(qsizetype index) const;
    // Every record, made at once.
    QList<ReportRecord> records() const;

    bool operator==(const ReportTables &other) const;

private:
    ReportHeader m_header;
    QList<ReportRecord> m_records;
    qsizetype m_generatedCount = -1;
    bool m_isoTime = false;
    Generator m_generate;
};

// Cuts a text to a field width counted in single-byte characters: a Chinese
// (or any wide) character counts two.
QString cutToWidth(const QString &text, int width);
