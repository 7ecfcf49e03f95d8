#include "PublicImages.h"

// Resources of a static library must be pulled in by hand (outside any
// namespace).
static void loadPublicImages()
{
    static const bool loaded = [] {
        Q_INIT_RESOURCE(public);
        return true;
    }();
    (void)loaded;
}

QImage publicImage(const QString &name)
{
    loadPublicImages();
    return QImage(QStringLiteral(":/public/") + name + QStringLiteral(".svg"));
}
