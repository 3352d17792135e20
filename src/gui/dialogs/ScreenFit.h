#pragma once

class QWidget;

// Windows open at the size they were laid out for, but never larger than
// the screen they open on leaves free: a dealer's 1024x768 laptop included.
namespace ScreenFit {

void resize(QWidget *window, int width, int height);

} // namespace ScreenFit
