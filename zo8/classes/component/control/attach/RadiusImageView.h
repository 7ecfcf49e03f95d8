#pragma once

// Rounded-corner avatars in image views. Rounded copies live in the shared
// file cache under "<address>__round" (the default avatar under
// "people_default__round"), stored as PNG so the corners stay clear. A view
// remembers the address it was given last (its update key) and never shows
// a late picture of an earlier address. Rounding runs on the global queue;
// callbacks arrive on the main thread.

#include <QImage>
#include <QString>
#include <functional>

class ImageView;

class RadiusImageView {
public:
    static inline const QString kDefaultRoundKey = QStringLiteral("people_default__round");

    using ImageCallback = std::function<void(const QImage &image, bool finished, const QString &key)>;
    // Fetches the picture of an address into memory only; answers with a
    // null picture on failure. Replaceable for tests.
    using Loader = std::function<void(const QString &address, std::function<void(const QImage &)> done)>;

    static QString updateKey(const ImageView *view);
    static void setUpdateKey(ImageView *view, const QString &key);

    // Cached pictures only; never loads.
    static QImage roundImage(const QString &address);
    static QImage commonImage(const QString &address);
    static QString roundKey(const QString &address);

    // Up to three answers: at once, then on the main queue (see the source).
    static void roundImage(const QString &address, ImageCallback callback, const QString &updateKey);
    static void setRoundedImage(ImageView *view, const QString &address, std::function<void()> complete = {});

    // Radius width / 10, all four corners.
    static QImage rounded(const QImage &image);

    static void setLoader(Loader loader);
    static Loader loader();
};

// A copy turned by degrees on a canvas of the same pixel size.
QImage imageRotatedByDegrees(const QImage &image, double degrees);
