/*
 * Owns the radio models and hands out plain pointers to them. Each model is a separate heap
 * object, so these pointers stay valid while the vector grows.
 */
#include "core/ModelCatalogue.h"

// The returned pointer is not const, so the caller can go on filling in the entry.
RadioModel *ModelCatalogue::Add(std::unique_ptr<RadioModel> entry)
{
    m_entries.push_back(std::move(entry));
    return m_entries.back().get();
}

const RadioModel *ModelCatalogue::Items(qint32 index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_entries[size_t(index)].get();
}

// The comparison is exact and case-sensitive; among duplicates the earliest entry wins.
const RadioModel *ModelCatalogue::FindByCode(const QString &code) const
{
    for (const auto &entry : m_entries) {
        if (entry->Code == code)
            return entry.get();
    }
    return nullptr;
}

const RadioModel *ModelCatalogue::FindByName(const QString &name) const
{
    for (const auto &entry : m_entries) {
        if (entry->DisplayName == name)
            return entry.get();
    }
    return nullptr;
}

void ModelCatalogue::GetNames(QStringList *names) const
{
    if (!names)
        return;
    names->clear();
    for (const auto &entry : m_entries)
        names->append(entry->DisplayName);
}
