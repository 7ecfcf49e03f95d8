#pragma once

// View extras: a picture of the view, and the screen that owns it.

#include <QImage>

class QObject;
class QWidget;

class QVRUIKitView {
public:
    // The view's current appearance at the screen's scale, with a
    // transparent background where the view draws nothing.
    static QImage contentImage(QWidget *view);
    // The screen last given to setViewController, or null (also once that
    // screen is gone: the view does not keep its screen alive).
    static QObject *viewController(const QWidget *view);
    static void setViewController(QWidget *view, QObject *viewController);
};
