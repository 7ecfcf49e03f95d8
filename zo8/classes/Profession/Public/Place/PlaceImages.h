#pragma once

// The pictures of the place screens (pins, list marks, navigation callout).

#include <QPixmap>
#include <QString>

class PlaceImages {
public:
    // ":/place/<name>.svg" at twice the density; "@2x.png" names map to it.
    static QPixmap pixmap(const QString &name);
};
