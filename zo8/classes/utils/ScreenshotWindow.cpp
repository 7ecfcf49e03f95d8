/*
 * Draws the widget through QWidget::grab; a null window or an empty rectangle gives a null image.
 */
#include "ScreenshotWindow.h"

#include <QWidget>

QImage ScreenshotWindow::screenshot(QWidget *window)
{
    return window ? screenshotWithRect(window, window->rect()) : QImage();
}

QImage ScreenshotWindow::screenshotWithRect(QWidget *window, const QRect &rect)
{
    if (!window || rect.isEmpty())
        return {};
    return window->grab(rect).toImage();
}
