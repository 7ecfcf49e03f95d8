#pragma once

// Pictures of the file screens (our own SVGs in resources/).

#include <QImage>
#include <QString>

class FileScreenImages {
public:
    static QImage image(const QString &name);
};
