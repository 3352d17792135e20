#pragma once

class QWidget;

// Windows open at the size they were laid out for, but never larger than
// the screen they open on leaves free: a dealer's 1024x768 laptop included.
namespace ScreenFit {

void resize(QWidget *window, int width, int height);

// For a window that took its size after it was placed: centres it again
// over its parent's window, and moves it as little as needed to lie on the
// screen. A window larger than the screen keeps its top left corner on it.
void keepOnScreen(QWidget *window);

} // namespace ScreenFit
