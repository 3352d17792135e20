#pragma once

#include <QObject>
#include <QString>

// The widgets of the .ui forms keep the language files' keys as their object
// names ("cbQT", "Label4"): the Localizer and the language files look them up
// by those. The code reaches them through members whose names say what they
// are, bound once after the form is set up.
template <typename Widget> Widget *widgetByKey(const QObject *form, const char *key)
{
    Widget *widget = form->findChild<Widget *>(QString::fromLatin1(key));
    Q_ASSERT_X(widget, "widgetByKey", key);
    return widget;
}
