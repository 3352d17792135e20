#pragma once

#include <QObject>
#include <QStringList>

// Texts a window takes from the language file without a widget of their own:
// a caption (key NAME.Caption) or a list of items (keys NAME.0, NAME.1 ...),
// found by the object name as the language file knows it.
class LocalizedTexts : public QObject
{
    Q_OBJECT

public:
    // A caption.
    LocalizedTexts(const QString &name, const QString &caption, QObject *parent);
    // A list of items.
    LocalizedTexts(const QString &name, const QStringList &items, QObject *parent);

    bool isList() const { return m_isList; }
    QString text() const { return m_items.value(0); }
    void setText(const QString &text) { m_items = QStringList{text}; }
    QStringList items() const { return m_items; }
    QString item(int index) const { return m_items.value(index); }
    void setItem(int index, const QString &text);

private:
    QStringList m_items;
    bool m_isList = false;
};
