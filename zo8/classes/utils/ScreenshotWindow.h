#pragma once

// An image of the window, or of a part of it, as it is drawn now.

#include <QImage>
#include <QRect>

class QWidget;

class ScreenshotWindow {
public:
    static QImage screenshot(QWidget *window);
    // The rectangle in window co-ordinates; its top-left lands at the
    // image's origin. The image is in points at the window's scale.
    static QImage screenshotWithRect(QWidget *window, const QRect &rect);
};
