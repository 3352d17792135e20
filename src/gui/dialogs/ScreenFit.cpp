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

void ScreenFit::keepOnScreen(QWidget *window)
{
    const QWidget *parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    if (parent)
        frame.moveCenter(parent->frameGeometry().center());
    const QRect free = screen->availableGeometry();
    const int x = std::max(free.left(), std::min(frame.left(), free.right() + 1 - frame.width()));
    const int y = std::max(free.top(), std::min(frame.top(), free.bottom() + 1 - frame.height()));
    if (x != window->frameGeometry().left() || y != window->frameGeometry().top())
        window->move(x, y);
}
