#pragma once

// An image view that keeps its size to the aspect ratio of its image.
// Works on any widget with a property "image" (QImage or QPixmap) that has a
// change signal.

#include "QVRLayoutConstraint.h"

#include <QList>

class QWidget;

class QVRUIKitImageView {
public:
    // Mode 1: the height follows the width; 2: the width follows the height;
    // 3: the image's own size; anything else: no rule. Applied now and again
    // each time the image changes to a non-null image; a null image keeps
    // the last rules. The observation does not keep the view alive.
    static void autoLayoutAdaptiveImage(QWidget *imageView, unsigned mode);
    // The rules installed last.
    static QList<QVRLayoutConstraint> currentConstraints(const QWidget *imageView);
};
