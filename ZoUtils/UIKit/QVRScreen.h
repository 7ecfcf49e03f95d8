#pragma once

// The "screen" the kit's layouts refer to: the key window of the
// application (phone-sized), or the phone size when there is none yet.

#include <QRect>

class QWidget;

class QVRScreen {
public:
    static QWidget *keyWindow();
    static int width();
    static int height();
    static QRect bounds() { return QRect(0, 0, width(), height()); }
};
