#pragma once

#include "core/values/Frequency.h"

#include <QString>
#include <QStringList>

// The edges of a band.
struct BandEdges
{
    Frequency low;
    Frequency high;

    bool contains(Frequency frequency) const { return frequency >= low && frequency <= high; }
    // "450 - 470 MHz", as a note names the band.
    QString text() const
    {
        return QStringLiteral("%1 - %2 MHz").arg(low.shortText(), high.shortText());
    }
};

// The bands the radios are built for, each with its edges, the one-byte code
// the radio stores in its identity block and its label, made from the edges
// (" 27 -  72MHz": whole MHz, three places each). Entry 0 belongs to no model
// and is the fallback of both lookups.
namespace BandTable {

QStringList labels();
// The code of the first entry with exactly this label, else the code of entry 0 (253).
quint8 codeOf(const QString &label);
// The label of the first entry with this code, else the label of entry 0.
QString labelOf(quint8 code);
// The edges of the band with this label; a label of no band is read as its
// numbers, before the first "-" and between it and "MHz".
BandEdges edges(const QString &label);

} // namespace BandTable
