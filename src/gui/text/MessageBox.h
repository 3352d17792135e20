#pragma once

#include "core/text/BoxKind.h"

#include <QString>

#include <functional>

// The program's one message box: a modal box of a kind, titled with a
// caption, answered with the button pressed.
namespace MessageBox {

BoxAnswer show(const QString &caption, const QString &text, BoxKind kind);
// A question whose text follows what it asks about while it is open (the
// radios still being written): the text is asked for again a few times a second.
BoxAnswer ask(const QString &caption, const std::function<QString()> &text, BoxKind kind);
// An information box about a file or folder, its path on the last line, with
// a button that puts the path on the clipboard. Handlers see an Info box.
void showPath(const QString &caption, const QString &text, const QString &path,
              const QString &copyButton);

// The buttons' texts in the language the windows show; Qt's own until set.
struct ButtonTexts
{
    QString yes;
    QString no;
    QString cancel;
};
void setButtonTexts(const ButtonTexts &texts);
ButtonTexts buttonTexts();

// Tests answer message boxes here instead of a real modal box; an empty
// handler restores the real one.
using Handler = std::function<BoxAnswer(const QString &caption, const QString &text, BoxKind kind)>;
void setHandler(Handler handler);

} // namespace MessageBox
