/*
 * Holds a window's texts under the object name that keys them, a caption being a list of one.
 */
#include "gui/text/LocalizedTexts.h"

LocalizedTexts::LocalizedTexts(const QString &name, const QString &caption, QObject *parent)
    : QObject(parent), m_items{caption}
{
    setObjectName(name);
}

LocalizedTexts::LocalizedTexts(const QString &name, const QStringList &items, QObject *parent)
    : QObject(parent), m_items(items), m_isList(true)
{
    setObjectName(name);
}

// An index outside the list is ignored.
void LocalizedTexts::setItem(int index, const QString &text)
{
    if (index >= 0 && index < m_items.size())
        m_items[index] = text;
}
