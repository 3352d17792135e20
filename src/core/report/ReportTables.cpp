/*
 * Keeps a report's header and rows, with texts cut to field widths. Rows are either stored by
 * append() or made on request by a generator; m_generatedCount tells which, -1 meaning stored and
 * zero or more meaning generated. recordCount(), record() and records() hide the difference from
 * whoever draws the report.
 */
#include "core/report/ReportTables.h"

namespace {

// Characters the system's code page stores in two bytes.
int charWidth(QChar c)
{
    return c.unicode() < 0x80 ? 1 : 2;
}

} // namespace

QString cutToWidth(const QString &text, int width)
{
    // A text that fills the width exactly is kept whole. With width 3, "ab" and a Chinese
    // character count 1, 2, 4, so "ab" is returned.
    int used = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        used += charWidth(text[i]);
        if (used > width)
            return text.left(i);
    }
    return text;
}

void ReportTables::clear()
{
    m_records.clear();
    // Back to stored rows; 0 would mean a generated report without rows.
    m_generatedCount = -1;
    m_generate = {};
    m_header = {};
}

namespace {

ReportRecord cut(const ReportRecord &r)
{
    return {r.section,
            cutToWidth(r.sectionName, 20),
            cutToWidth(r.aField, 100),
            cutToWidth(r.aValue, 100),
            cutToWidth(r.bField, 100),
            cutToWidth(r.bValue, 100),
            r.block};
}

} // namespace

// The generator runs later, at each record() call, so whatever it refers to must still exist then.
// Rows appended while a generated count is set are not returned.
void ReportTables::setGenerated(qsizetype count, Generator make)
{
    m_records.clear();
    m_generatedCount = count;
    m_generate = std::move(make);
}

qsizetype ReportTables::recordCount() const
{
    return m_generatedCount >= 0 ? m_generatedCount : m_records.size();
}

ReportRecord ReportTables::record(qsizetype index) const
{
    // Stored rows were already cut by append(); generated ones are cut here. The index is not
    // checked.
    return m_generatedCount >= 0 ? cut(m_generate(index)) : m_records[index];
}

QList<ReportRecord> ReportTables::records() const
{
    if (m_generatedCount < 0)
        return m_records;
    QList<ReportRecord> all;
    all.reserve(m_generatedCount);
    for (qsizetype i = 0; i < m_generatedCount; ++i)
        all.append(record(i));
    return all;
}

void ReportTables::setHeader(const ReportHeader &h)
{
    m_header = {cutToWidth(h.title, 20),   cutToWidth(h.aField, 100), cutToWidth(h.aValue, 100),
                cutToWidth(h.bField, 100), cutToWidth(h.bValue, 100), cutToWidth(h.cField, 30),
                cutToWidth(h.cValue, 30)};
}

void ReportTables::append(const ReportRecord &r)
{
    m_records.append(cut(r));
}

bool ReportTables::operator==(const ReportTables &other) const
{
    auto sameHeader = [](const ReportHeader &a, const ReportHeader &b) {
        return a.title == b.title && a.aField == b.aField && a.aValue == b.aValue &&
               a.bField == b.bField && a.bValue == b.bValue && a.cField == b.cField &&
               a.cValue == b.cValue;
    };
    auto sameRecord = [](const ReportRecord &a, const ReportRecord &b) {
        return a.section == b.section && a.sectionName == b.sectionName && a.aField == b.aField &&
               a.aValue == b.aValue && a.bField == b.bField && a.bValue == b.bValue &&
               a.block == b.block;
    };
    const QList<ReportRecord> mine = records();
    const QList<ReportRecord> theirs = other.records();
    // Rows are compared as made, so a stored and a generated report with the same rows are equal.
    // Different row counts give false.
    return sameHeader(m_header, other.m_header) &&
           std::equal(mine.begin(), mine.end(), theirs.begin(), theirs.end(), sameRecord);
}
