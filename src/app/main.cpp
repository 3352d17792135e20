#include "core/AppConfig.h"
#include "gui/ApplicationIdentity.h"
#include "gui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ApplicationIdentity::apply();

    AppConfig config(QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + u'/'));
    config.load();

    MainWindow window(&config);
    // Maximised; a desktop without a window manager ignores the state, so size it too.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return QApplication::exec();
}
