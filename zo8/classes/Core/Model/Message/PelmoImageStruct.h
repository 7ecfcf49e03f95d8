#pragma once

// An image reference of display models: source 0 names a server image key
// (loaded by address with "&th=<size code>"), 1 an image resource of the
// application.

#include <QString>

class ImageView;

struct PelmoImageStruct {
    int source = 0;
    QString image;

    static PelmoImageStruct imageStruct(int source, const QString &image) { return PelmoImageStruct{source, image}; }
    // Shows the reference in the view: the resource, the avatar-sized
    // picture of the key, or "people.png" for an empty key.
    void showIn(ImageView *view) const;
};
