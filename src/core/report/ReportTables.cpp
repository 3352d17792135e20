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
    m_header = {};
}

void ReportTables::setHeader(const ReportHeader &h)
{
    m_header = {cutToWidth(h.title, 20),   cutToWidth(h.aField, 100), cutToWidth(h.aValue, 100),
                cutToWidth(h.bField, 100), cutToWidth(h.bValue, 100), cutToWidth(h.cField, 30),
                cutToWidth(h.cValue, 30)};
}

void ReportTables::append(const ReportRecord &r)
{
    m_records.append({r.section, cutToWidth(r.sectionName, 20), cutToWidth(r.aField, 100),
                      cutToWidth(r.aValue, 100), cutToWidth(r.bField, 100),
                      cutToWidth(r.bValue, 100), r.block});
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
    return sameHeader(m_header, other.m_header) &&
           std::equal(m_records.begin(), m_records.end(), other.m_records.begin(),
                      other.m_records.end(), sameRecord);
}
