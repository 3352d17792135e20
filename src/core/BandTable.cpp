/*
 * Keeps the bands in the order they were added and searches them from the front, in either
 * direction.
 */
#include "core/BandTable.h"

void BandTable::Add(const QString &label, quint8 code)
{
    // Duplicates are accepted; the earliest entry wins a lookup.
    m_entries.append({label, code});
}

quint8 BandTable::CodeOf(const QString &label) const
{
    for (const Entry &e : m_entries) {
        if (e.label == label)
            return e.code;
    }
    // A miss looks like a match on entry 0; only an empty table gives 0.
    return m_entries.isEmpty() ? 0 : m_entries.front().code;
}

QString BandTable::LabelOf(quint8 code) const
{
    for (const Entry &e : m_entries) {
        if (e.code == code)
            return e.label;
    }
    return m_entries.isEmpty() ? QString() : m_entries.front().label;
}

QStringList BandTable::Labels() const
{
    QStringList labels;
    for (const Entry &e : m_entries)
        labels.append(e.label);
    return labels;
}
