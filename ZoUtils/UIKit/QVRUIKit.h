#pragma once

// The UI kit's own pictures and data files: the resource bundle
// "QVRUIKitResource" compiled into the library, and image look-ups by name
// with a small memory cache. The application's own images (its main bundle,
// Qt resources at the root ":/") win over the kit's, so the application can
// replace any kit picture by shipping one of the same name.

#include <QImage>
#include <QString>

class QVRUIKit {
public:
    // The folder of the resource bundle (a Qt resource path); empty when the
    // bundle is missing.
    static QString bundle();
    // The path of a file of the bundle; empty when there is none.
    static QString pathForResource(const QString &name, const QString &type);
    // The application's image of that name (with or without ".png"), else
    // the kit's (cached, at most 40 entries); null when there is none.
    static QImage imageNamed(const QString &name);
    // The application's own image of that name only.
    static QImage mainBundleImageNamed(const QString &name);
    // Entries in the kit's image cache (for tests of the cache).
    static int cachedImageCount();
};
