/*
 * Looks up the window afresh on each call: the key window, else the overlay's default host, else
 * the fixed phone size.
 */
#include "QVRScreen.h"

#include "ui/OverlayView.h"
#include "ui/Window.h"

QWidget *QVRScreen::keyWindow()
{
    if (Window *window = Window::keyWindow())
        return window;
    return OverlayView::defaultHost();
}

int QVRScreen::width()
{
    QWidget *window = keyWindow();
    return window ? window->width() : Window::kPhoneWidth;
}

int QVRScreen::height()
{
    QWidget *window = keyWindow();
    return window ? window->height() : Window::kPhoneHeight;
}
