/*
 * All setImageWithURL overloads end in the one that takes options, which records the address,
 * tries the memory cache and otherwise hands the load to a background queue. The values kept per
 * view live in a child object that stateOf finds or makes. The recorded address ties the steps
 * together: placeholder and result compare it with their own key just before they touch the view,
 * so a reused view ignores late pictures. Cancelling clears both the address and the stored load.
 */
#include "CacheImageView.h"

#include "Foundation/NSStrUtil.h"
#include "Image/NSImageUtil.h"
#include "Image/QVRImageDownloader.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QUrl>

namespace {

// The values attached to one image view; lives as its child.
class ImageViewCacheState : public QObject {
public:
    explicit ImageViewCacheState(QObject *parent) : QObject(parent)
    {
        setObjectName(QStringLiteral("QVRImageViewCacheState"));
    }
    QVariant currentURL;
    // Set only after the loader has returned and the main thread has picked it up, so right after
    // setImageWithURL this is still the earlier load or null. It is not cleared when a load ends.
    QVRImageLoadOperationPtr currentLoad;
    // True from the start of fadeIn until its animation finishes; a result from another source
    // then leaves out its own update().
    bool inAnimation = false;
};

// Searches the view's direct children on each call. The getters pass create = false so that
// reading adds no child; a null view gives null in both modes. A new state belongs to the view and
// is destroyed with it.
ImageViewCacheState *stateOf(ImageView *view, bool create = true)
{
    if (!view)
        return nullptr;
    const auto children = view->children();
    for (QObject *child : children) {
        // The class has no Q_OBJECT of its own, so qobject_cast could not tell it from other
        // children.
        if (auto *state = dynamic_cast<ImageViewCacheState *>(child))
            return state;
    }
    return create ? new ImageViewCacheState(view) : nullptr;
}

QImage memoryPicture(const QString &key)
{
    auto cache = QVRImageDownloader::shareDownLoader().fileCache();
    if (!cache)
        return {};
    const QVariant object = cache->memoryCachedObject(key);
    if (object.metaType() == QMetaType::fromType<QImage>())
        return object.value<QImage>();
    if (object.metaType() == QMetaType::fromType<QByteArray>())
        return NSImageUtil::imageWithData(object.toByteArray(), NSImageUtil::scaleForAddress(key));
    return {};
}

void fadeIn(ImageView *view)
{
    auto *effect = new QGraphicsOpacityEffect(view);
    // Transparent before it is attached, so the new picture is not painted at full strength first.
    effect->setOpacity(0.0);
    view->setGraphicsEffect(effect);
    CacheImageView::setInAnimation(view, true);
    auto *animation = new QPropertyAnimation(effect, "opacity", view);
    animation->setDuration(CacheImageView::kFadeDurationMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::InQuad);
    QPointer<ImageView> weak = view;
    QObject::connect(animation, &QPropertyAnimation::finished, view, [weak] {
        if (!weak)
            return;
        // Removing the effect also deletes it, so it must stay until the animation that drives it
        // has finished.
        weak->setGraphicsEffect(nullptr);
        weak->update();
        CacheImageView::setInAnimation(weak, false);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

void CacheImageView::setImageWithURL(ImageView *view, const QVariant &url)
{
    setImageWithURL(view, url, QImage(), QVRImageCacheDefault, QVRImageCompleteBlock());
}

void CacheImageView::setImageWithURL(ImageView *view, const QVariant &url, const QImage &placeholder)
{
    setImageWithURL(view, url, placeholder, QVRImageCacheDefault, QVRImageCompleteBlock());
}

void CacheImageView::setImageWithURL(ImageView *view, const QVariant &url, const QImage &placeholder, int cacheType)
{
    setImageWithURL(view, url, placeholder, cacheType, QVRImageCompleteBlock());
}

void CacheImageView::setImageWithURL(ImageView *view, const QVariant &url, QVRImageCompleteBlock completed)
{
    setImageWithURL(view, url, QImage(), QVRImageCacheDefault, std::move(completed));
}

void CacheImageView::setImageWithURL(ImageView *view, const QVariant &url, const QImage &placeholder,
                                     QVRImageCompleteBlock completed)
{
    setImageWithURL(view, url, placeholder, QVRImageCacheDefault, std::move(completed));
}

void CacheImageView::setImageWithURL(ImageView *view, const QVariant &url, const QImage &placeholder, int cacheType,
                                     QVRImageCompleteBlock completed)
{
    // Leaves picture, address and running load as they were. A variant that holds an empty string
    // is not itself null and passes.
    if (!url.isValid() || url.isNull())
        return;
    setImageWithURL(view, url, placeholder, cacheType, std::move(completed), true);
}

void CacheImageView::setImageWithURL(ImageView *view, const QVariant &url, const QImage &placeholder, int cacheType,
                                     QVRImageCompleteBlock completed, bool animation)
{
    setImageWithURL(view, url, placeholder, cacheType, 0, std::move(completed), animation);
}

void CacheImageView::setImageWithURL(ImageView *view, const QVariant &url, const QImage &placeholder, int cacheType,
                                     int options, QVRImageCompleteBlock completed, bool animation)
{
    if (!view)
        return;
    // Comes before the cache lookup and the load because later steps compare against it; even on a
    // memory hit it makes an older pending load miss.
    setCurrentURL(view, url);
    const QString key = absoluteString(url);
    if (NSStrUtil::notEmptyOrNull(key)) {
        const QImage cached = memoryPicture(key);
        if (!cached.isNull()) {
            if (QVRImageDownloader::logEnabled())
                Log::debug(QStringLiteral("从内存加载,%1").arg(key));
            view->setImage(cached);
            // On a memory hit the completion runs before this call returns, and it gets no data
            // bytes.
            if (completed)
                completed(cached, {}, {}, true, QVRImageFromNone, QString());
            return;
        }
    }

    QPointer<ImageView> weak = view;
    auto complete = [weak, completed, animation](const QImage &image, const QByteArray &data,
                                                 const QVRImageError &error, bool finished, int imageFrom,
                                                 const QString &urlKey) {
        if (!weak)
            return;
        // The lambda captures by reference, so it relies on this call returning only after the
        // body has run. The view is checked again inside, as it may be destroyed while waiting for
        // the main thread; without a view the completion is not called.
        dispatchMainSync([&] {
            if (!weak)
                return;
            // A picture is set only if the address still matches and the view does not already
            // show that very image, which the equal cacheKey tells. The fade is for network
            // pictures with animation on.
            if (!image.isNull() && absoluteString(currentURL(weak)) == urlKey
                && weak->image().cacheKey() != image.cacheKey()) {
                weak->setImage(image);
                if (!animation)
                    weak->update();
                else if (imageFrom == QVRImageFromNetwork)
                    fadeIn(weak);
                else if (!inAnimation(weak))
                    weak->update();
            }
            // Runs even when the picture was not shown, for example after an error or when the
            // view has moved on to another address.
            if (completed)
                completed(image, data, error, finished, imageFrom, urlKey);
        });
    };
    // The loader is given this to call, on whichever thread it runs, so it moves to the main
    // thread when needed and compares the address only there.
    auto showPlaceholder = [weak, placeholder, key] {
        auto show = [weak, placeholder, key] {
            // The view may show something else by now (a reused cell).
            if (weak && absoluteString(currentURL(weak)) == key)
                weak->setImage(placeholder);
        };
        if (isMainThread())
            show();
        else
            dispatchMainAsync(show);
    };
    DispatchQueue::globalQueue()->async([weak, url, cacheType, options, complete, showPlaceholder] {
        QVRImageLoadOperationPtr op = QVRImageDownloader::shareDownLoader().downloadImageWithURL(
            url, QVRImageProgressBlock(), complete, cacheType, options, showPlaceholder);
        // The operation is stored on the main thread, where the view's state is read and written.
        // If the view is gone, stateOf gives null and nothing is stored.
        dispatchMainAsync([weak, op] {
            if (auto *state = stateOf(weak))
                state->currentLoad = op;
        });
    });
}

QVariant CacheImageView::currentURL(ImageView *view)
{
    auto *state = stateOf(view, false);
    return state ? state->currentURL : QVariant();
}

void CacheImageView::setCurrentURL(ImageView *view, const QVariant &url)
{
    if (auto *state = stateOf(view))
        state->currentURL = url;
}

bool CacheImageView::inAnimation(ImageView *view)
{
    auto *state = stateOf(view, false);
    return state && state->inAnimation;
}

void CacheImageView::setInAnimation(ImageView *view, bool inAnimation)
{
    if (auto *state = stateOf(view))
        state->inAnimation = inAnimation;
}

QVRImageLoadOperationPtr CacheImageView::currentImageLoad(ImageView *view)
{
    auto *state = stateOf(view, false);
    return state ? state->currentLoad : nullptr;
}

// Uses the loader's own key function, so the result can be compared with the key the loader
// reports back.
QString CacheImageView::absoluteString(const QVariant &url)
{
    return QVRImageDownloader::keyForURL(url);
}

void CacheImageView::cancelCurrentImageLoad(ImageView *view)
{
    auto *state = stateOf(view, false);
    if (!state)
        return;
    // Both values are cleared before cancel() runs, so callbacks it triggers at once find neither
    // the old address nor the old load.
    state->currentURL = QVariant();
    if (QVRImageLoadOperationPtr op = std::exchange(state->currentLoad, nullptr))
        op->cancel();
}
