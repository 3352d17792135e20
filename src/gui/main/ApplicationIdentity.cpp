#include "gui/main/ApplicationIdentity.h"

#include <QGuiApplication>

void ApplicationIdentity::apply()
{
    QGuiApplication::setApplicationName(QStringLiteral("Veltrax"));
    QGuiApplication::setApplicationDisplayName(QString());
    QGuiApplication::setDesktopFileName(QStringLiteral("org.veltrax.veltrax"));
}
