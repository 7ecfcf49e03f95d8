#pragma once

// Shows the picture of an address in an image view with one call: a picture
// held in memory at once, otherwise the placeholder while the shared image
// loader fetches it. A result is shown only while the view still stands for
// the same address; pictures from the network fade in over two seconds.
// Call on the main thread; results arrive there too. A pending load holds
// the view weakly.

#include "Image/QVRDownCallbacks.h"
#include "Image/QVRImageLoadOperationProtocol.h"
#include "ui/ImageView.h"

#include <QImage>
#include <QVariant>

class CacheImageView {
public:
    static constexpr int kFadeDurationMs = 2000;

    // A null address does nothing at all in these six.
    static void setImageWithURL(ImageView *view, const QVariant &url);
    static void setImageWithURL(ImageView *view, const QVariant &url, const QImage &placeholder);
    static void setImageWithURL(ImageView *view, const QVariant &url, const QImage &placeholder, int cacheType);
    static void setImageWithURL(ImageView *view, const QVariant &url, QVRImageCompleteBlock completed);
    static void setImageWithURL(ImageView *view, const QVariant &url, const QImage &placeholder,
                                QVRImageCompleteBlock completed);
    static void setImageWithURL(ImageView *view, const QVariant &url, const QImage &placeholder, int cacheType,
                                QVRImageCompleteBlock completed);
    // These two take any address: a null one clears the current address and
    // shows the placeholder.
    static void setImageWithURL(ImageView *view, const QVariant &url, const QImage &placeholder, int cacheType,
                                QVRImageCompleteBlock completed, bool animation);
    static void setImageWithURL(ImageView *view, const QVariant &url, const QImage &placeholder, int cacheType,
                                int options, QVRImageCompleteBlock completed, bool animation);

    static QVariant currentURL(ImageView *view);
    static void setCurrentURL(ImageView *view, const QVariant &url);
    static bool inAnimation(ImageView *view);
    static void setInAnimation(ImageView *view, bool inAnimation);
    // The load this view asked for last (null when none).
    static QVRImageLoadOperationPtr currentImageLoad(ImageView *view);

    // The text of an address object, the text itself, null otherwise.
    static QString absoluteString(const QVariant &url);
    // Forgets the address and cancels the current load: every caller waiting
    // for the same address is answered with nothing.
    static void cancelCurrentImageLoad(ImageView *view);
};
