#include "FileScreenImages.h"

#include "Core/Screens/PelmoImage.h"

QImage FileScreenImages::image(const QString &name)
{
    // The library is static: its resources register only when asked.
    static const bool done = [] {
        Q_INIT_RESOURCE(file_screens);
        return true;
    }();
    Q_UNUSED(done)
    return PelmoImage::imageNamed(name);
}
