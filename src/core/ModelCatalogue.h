#pragma once

#include "core/RadioModel.h"

#include <memory>
#include <vector>

// The model table, in catalogue order. Entries are never removed.
class ModelCatalogue
{
public:
    RadioModel *Add(std::unique_ptr<RadioModel> entry);
    qint32 Count() const { return qint32(m_entries.size()); }
    // The entry at a 0-based index, or none.
    const RadioModel *Items(qint32 index) const;
    const RadioModel *FindByCode(const QString &code) const;
    const RadioModel *FindByName(const QString &name) const;
    void GetNames(QStringList *names) const;

private:
    std::vector<std::unique_ptr<RadioModel>> m_entries;
};
