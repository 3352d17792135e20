/*
 * Collects report rows as records whose texts are cut to their field widths, and turns the channel
 * grid into such rows. FillChannelReport takes headings and cells as the grid shows them and hands
 * each record to append, which does the cutting.
 */
#include "core/ReportTables.h"

#include "core/ChannelTable.h"

namespace {

// Characters the system's code page stores in two bytes.
int charWidth(QChar c)
{
    // A QChar is one UTF-16 unit, so a character made of a surrogate pair counts four.
    return c.unicode() < 0x80 ? 1 : 2;
}

} // namespace

QString CutToWidth(const QString &text, int width)
{
    int used = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        used += charWidth(text[i]);
        // A wide character that only half fits is left out: at width 5, three Chinese characters
        // are cut to two, which use 4.
        if (used > width)
            return text.left(i);
    }
    return text;
}

void ReportTables::clear()
{
    m_ado.clear();
    m_main.clear();
}

void ReportTables::setHeader(const ReportHeader &h)
{
    // The record is added, not replaced, so clear must run before the header of a new print run.
    m_main.append({CutToWidth(h.Title, 20), CutToWidth(h.AField, 100), CutToWidth(h.AValue, 100),
                   CutToWidth(h.BField, 100), CutToWidth(h.BValue, 100), CutToWidth(h.CField, 30),
                   CutToWidth(h.CValue, 30)});
}

void ReportTables::append(const ReportRecord &r)
{
    m_ado.append({r.TypeID, CutToWidth(r.TypeName, 20), CutToWidth(r.AField, 100),
                  CutToWidth(r.AValue, 100), CutToWidth(r.BField, 100), CutToWidth(r.BValue, 100)});
}

void FillChannelReport(const ChannelTable &table, const QString &typeName, ReportTables &report)
{
    constexpr qint32 ChannelSection = 8;
    using CT = ChannelTable;
    auto heading = [&](int column) { return table.fore(CT::HeaderRow, column); };
    // This record is appended even when no channel is in use.
    report.append({ChannelSection, typeName, {}, {}, {}, {}});
    for (int row = CT::FirstChannelRow; row < table.rowCount(); ++row) {
        // An empty RX cell marks an unused channel, whatever its other cells hold.
        if (table.fore(row, CT::ColRx).isEmpty())
            continue;
        auto cell = [&](int column) { return table.fore(row, column); };
        // Heading and number are joined in one field. Two channels in use give 13 records in
        // total: the blank one and two times six.
        report.append(
            {ChannelSection, typeName, heading(CT::ColNumber) + cell(CT::ColNumber), {}, {}, {}});
        report.append({ChannelSection, typeName, heading(CT::ColRx), cell(CT::ColRx),
                       heading(CT::ColTx), cell(CT::ColTx)});
        report.append({ChannelSection, typeName, heading(CT::ColDecode), cell(CT::ColDecode),
                       heading(CT::ColEncode), cell(CT::ColEncode)});
        report.append({ChannelSection, typeName, heading(CT::ColPower), cell(CT::ColPower),
                       heading(CT::ColBandwidth), cell(CT::ColBandwidth)});
        report.append({ChannelSection, typeName, heading(CT::ColScanAdd), cell(CT::ColScanAdd),
                       heading(CT::ColBeatShift), cell(CT::ColBeatShift)});
        report.append({ChannelSection,
                       typeName,
                       heading(CT::ColBusyLockout),
                       cell(CT::ColBusyLockout),
                       {},
                       {}});
    }
}
