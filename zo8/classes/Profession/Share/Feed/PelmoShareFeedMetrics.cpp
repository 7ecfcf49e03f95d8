/*
 * Gives the feed cells scaled fonts, widths and pictures, so measuring and drawing start from the
 * same numbers. Fonts are cached for the whole process behind a mutex, widths are worked out on
 * each call, and the feed's pictures come from a resource loaded on first use.
 */
#include "PelmoShareFeedMetrics.h"

#include "Image/CacheImageView.h"
#include "Profession/Chat/Cells/ChatCellImages.h"
#include "Profession/Public/PublicImages.h"
#include "UIKit/QVRScreen.h"
#include "utils/ChosenFontScale.h"

#include "ui/ImageView.h"
#include "ui/UIStyle.h"

#include <QHash>
#include <QMutex>

double PelmoShareFeedMetrics::fontSize()
{
    return double(ChosenFontScale::size());
}

QFont PelmoShareFeedMetrics::font(double designed)
{
    return font(designed, fontSize());
}

QFont PelmoShareFeedMetrics::font(double designed, double chosen)
{
    // Row heights ask for the same few fonts again and again, on the main
    // thread and on the threads that measure a feed's new page.
    static QMutex mutex;
    static QHash<double, QFont> fonts;
    // Designed 14 at a chosen 20 gives 17.5, which is also the cache key.
    const double size = designed * chosen / 16.0;
    // Held until the font is copied out, since another thread's insert could invalidate the
    // iterator.
    QMutexLocker lock(&mutex);
    auto it = fonts.constFind(size);
    if (it == fonts.constEnd())
        it = fonts.insert(size, UIStyle::font(size));
    return *it;
}

double PelmoShareFeedMetrics::width(double designed)
{
    return designed + extra();
}

double PelmoShareFeedMetrics::width(double designed, int rowWidth)
{
    // A row 375 wide turns 300 into 355.
    return rowWidth > 0 ? designed + (rowWidth - 320) : width(designed);
}

int PelmoShareFeedMetrics::extra()
{
    return QVRScreen::width() - 320;
}

// Resources of a static library are pulled in by hand (outside any
// namespace).
static void loadFeedImages()
{
    // A static local is initialised once, even with several threads.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(feed);
        return true;
    }();
    (void)loaded;
}

QImage PelmoShareFeedImages::image(const QString &name)
{
    loadFeedImages();
    return QImage(QStringLiteral(":/feed/") + name + QStringLiteral(".svg"));
}

QImage PelmoShareFeedImages::people()
{
    return publicImage(QStringLiteral("people"));
}

QImage PelmoShareFeedImages::defaultLinks()
{
    return ChatCellImages::image(QStringLiteral("default_links"));
}

void PelmoShareFeedImages::showLinkImage(ImageView *view, const QString &address)
{
    if (address.isEmpty()) {
        // An earlier load could otherwise finish later and replace the placeholder.
        CacheImageView::cancelCurrentImageLoad(view);
        view->setImage(defaultLinks());
    } else {
        CacheImageView::setImageWithURL(view, address, defaultLinks());
    }
}
