#pragma once

// An image reference of display models: source 0 names a server image key
// (loaded by address with "&th=<size code>"), 1 an image resource of the
// application.

#include <QString>

struct PelmoImageStruct {
    int source = 0;
    QString image;

    static PelmoImageStruct imageStruct(int source, const QString &image) { return PelmoImageStruct{source, image}; }
};
