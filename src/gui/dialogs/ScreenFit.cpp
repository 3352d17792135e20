#include "gui/dialogs/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

void ScreenFit::resize(QWidget *window, int width, int height)
{
    // Room for the window frame and a panel, which the available geometry
    // does not always leave out.
    constexpr int FrameRoom = 40;
    const QWidget *anchor = window->parentWidget() ? window->parentWidget()->window() : window;
    const QScreen *screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect free = screen->availableGeometry();
        width = std::min(width, free.width() - FrameRoom);
        height = std::min(height, free.height() - FrameRoom);
    }
    window->resize(std::max(width, window->minimumSizeHint().width()),
                   std::max(height, window->minimumSizeHint().height()));
}
