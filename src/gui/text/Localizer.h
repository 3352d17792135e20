#pragma once

#include <QList>
#include <QString>

#include <utility>

class IniFile;
class QObject;
class QWidget;

// Applies a language file to a window. The window's object name is its
// section; each component is found by its object name, and its "tag" property
// says how to treat its items: NeverLocalised, FirstItemOnly, or all of them.
// Combo boxes are localised only when the window asks for it.
namespace Localizer {

// Items that are data (port names, digits) keep their texts.
constexpr int NeverLocalised = -2;
// Only item 0, the None or Off entry, comes from the language file.
constexpr int FirstItemOnly = -3;

void localize(QWidget *window, const IniFile &languageFile, bool localiseCombos);
// A caption as a screen reader says it: without its mnemonic and colon.
QString spokenCaption(const QString &caption);
// Lists and tables take their label's words as their accessible name.
void nameListsByLabels(QWidget *window);

// Every key a window's components would be localised by, with the text each
// shows now, in component order.
QList<std::pair<QString, QString>> localizableTexts(QWidget *window, bool localiseCombos);

// The tag of a component, 0 when it has none.
int tag(const QObject *component);
void setTag(QObject *component, int tag);

} // namespace Localizer
