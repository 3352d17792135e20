#pragma once

#include <QString>
#include <QStringList>

// The edges of a band in MHz.
struct BandEdges
{
    double low = 0.0;
    double high = 0.0;
};

// Band labels and the one-byte band codes the radio stores in its identity
// block. Entry 0, " 27 -  72MHz", belongs to no model and is the fallback of
// both lookups.
namespace BandTable {

QStringList labels();
// The code of the first entry with exactly this label, else the code of entry 0 (253).
quint8 codeOf(const QString &label);
// The label of the first entry with this code, else the label of entry 0.
QString labelOf(quint8 code);
// The numbers before the first "-" and between it and "MHz": " 27 -  72MHz" gives 27 and 72.
BandEdges edges(const QString &label);

} // namespace BandTable
