/*
 * Fills one page with a picture and handles its tap and long press. A load tries the given value
 * as a picture, then the memory and disk stores, and only then the network, with the small picture
 * under a progress view meanwhile. Progress and completion carry the load generation, so answers
 * to an earlier load are dropped. A long press opens a sheet, and the title of the chosen button
 * decides in actionSheetClicked() between saving the image on a background queue and calling the
 * caller's callback.
 */
#include "QVRImageScroller.h"

#include "DialogUtil.h"
#include "Image/NSImageUtil.h"
#include "Image/QVRImageDownloader.h"
#include "Image/QVRPhotoAlbum.h"
#include "QVREventBlockActionSheet.h"
#include "QVRPercentProgressView.h"
#include "SettingColor.h"
#include "foundation/Dispatch.h"
#include "ui/ActionSheet.h"
#include "ui/ProgressHUD.h"

#include <QPointer>
#include <QVariantAnimation>

namespace {

// Serves both as the button's label and as the value actionSheetClicked() compares against, so the
// two have to stay the same string.
const QString kSaveTitle = QStringLiteral("保存到手机");

QImage cachedPicture(const QString &key, bool diskToo)
{
    auto cache = QVRImageDownloader::shareDownLoader().fileCache();
    if (!cache || key.isEmpty())
        return {};
    // The memory store may hold a decoded image or still encoded bytes. Bytes that do not decode
    // fall through to the disk copy, if the caller allows the disk.
    const QVariant object = cache->memoryCachedObject(key);
    if (object.metaType() == QMetaType::fromType<QImage>() && !object.value<QImage>().isNull())
        return object.value<QImage>();
    if (object.metaType() == QMetaType::fromType<QByteArray>()) {
        const QImage decoded = NSImageUtil::imageWithData(object.toByteArray(), NSImageUtil::scaleForAddress(key));
        if (!decoded.isNull())
            return decoded;
    }
    if (!diskToo)
        return {};
    return NSImageUtil::imageWithData(cache->diskCachedObject(key), NSImageUtil::scaleForAddress(key));
}

} // namespace

QVRImageScroller::QVRImageScroller(const QRect &frame, QWidget *parent) : QVRZoomImageView(frame, parent) {}

QVRImageScroller::QVRImageScroller(QWidget *parent) : QVRZoomImageView(parent) {}

QVRImageScroller::QVRImageScroller(const QImage &image, const QRect &frame, QWidget *parent)
    : QVRZoomImageView(frame, parent)
{
    setImage(image);
}

void QVRImageScroller::showPicture(const QImage &image)
{
    imageView()->setImage(image);
    setImageFrameAndContentSize();
    imageView()->setEnabled(true);
    m_longPressEnabled = true;
}

void QVRImageScroller::setImage(const QImage &image)
{
    showPicture(image);
}

void QVRImageScroller::setImageWithURL(const QVariant &url)
{
    setImageWithURL(url, QImage());
}

void QVRImageScroller::setImageWithURL(const QVariant &url, const QString &smallUrl)
{
    setImageWithURL(url, cachedPicture(smallUrl, false));
}

void QVRImageScroller::removeIndicator()
{
    if (m_indicator)
        m_indicator->deleteLater();
    // Cleared at once, although the widget itself goes later, so that a late progress report finds
    // no indicator to update.
    m_indicator = nullptr;
}

void QVRImageScroller::setImageWithURL(const QVariant &url, const QImage &smallImage)
{
    removeIndicator();
    // A reused page must not take the answer of its previous picture.
    const quint64 generation = ++m_loadGeneration;
    // The generation is already raised here, so a download still running for the previous picture
    // cannot replace the one shown now.
    if (url.metaType() == QMetaType::fromType<QImage>()) {
        showPicture(url.value<QImage>());
        return;
    }
    const QString key = QVRImageDownloader::keyForURL(url);
    setUrl(key);
    const QImage cached = cachedPicture(key, true);
    if (!cached.isNull()) {
        showPicture(cached);
        return;
    }

    imageView()->setImage(smallImage);
    setImageFrameAndContentSize();
    imageView()->setEnabled(false);
    // While only the small picture is up, longPress() opens no sheet, so a hold cannot save the
    // small one as if it were the full one. This stays so after a failed download.
    m_longPressEnabled = false;
    auto *indicator = new QVRPercentProgressView(imageView()->width(), imageView()->height(), imageView());
    indicator->move(0, 0);
    indicator->show();
    m_indicator = indicator;

    QPointer<QVRImageScroller> weak = this;
    // Reports are ignored once the page is gone, holds another load or has lost its indicator. The
    // cast keeps the division from being an integer one: 50 of 200 bytes gives 0.25, not 0.
    auto progress = [weak, key, generation](qint64 received, qint64 expected, const QString &urlKey) {
        if (!weak || urlKey != key || generation != weak->m_loadGeneration || !weak->m_indicator)
            return;
        // Nothing known before the head (-1) or without a length (0): 0%.
        const float fraction = expected > 0 && received > 0 ? static_cast<float>(received) / expected : 0.0f;
        weak->m_indicator->setProgress(fraction);
    };
    auto complete = [weak, key, generation](const QImage &image, const QByteArray &, const QVRImageError &,
                                            bool finished, int imageFrom, const QString &urlKey) {
        // Widgets may be touched on the main thread only, so the answer is handled there. The
        // checks run after the hop, not before it, so that a load begun in between is noticed too.
        dispatchMainAsync([weak, key, generation, image, finished, imageFrom, urlKey] {
            if (!weak || urlKey != key || generation != weak->m_loadGeneration)
                return;
            weak->removeIndicator();
            if (!finished || image.isNull()) {
                DialogUtil::sharedInstance()->showDlgTextOnly(weak, QStringLiteral("无法加载图片"));
                return;
            }
            // A picture that a cache delivered after all appears at its final size, without the
            // growing animation.
            if (imageFrom != QVRImageFromNetwork) {
                weak->showPicture(image);
                return;
            }
            // The fitted frame grows from the small picture's over 0.3 s.
            const QRect from = weak->imageView()->geometry();
            // The old frame has to be read before this line, because fitting the new picture
            // changes the geometry. The fitted frame is then read as the end value, and the
            // animation runs between the two.
            weak->imageView()->setImage(image);
            weak->setImageFrameAndContentSize();
            const QRect to = weak->imageView()->geometry();
            auto *animation = new QVariantAnimation(weak);
            animation->setDuration(300);
            animation->setEasingCurve(QEasingCurve::OutQuad);
            animation->setStartValue(from);
            animation->setEndValue(to);
            QPointer<ImageView> view = weak->imageView();
            QObject::connect(animation, &QVariantAnimation::valueChanged, weak, [view](const QVariant &value) {
                if (view)
                    view->setGeometry(value.toRect());
            });
            // The animation sets the geometry directly, so the fit is run once more when it ends,
            // and the long press that was turned off for the load is allowed again.
            QObject::connect(animation, &QVariantAnimation::finished, weak, [weak] {
                if (!weak)
                    return;
                weak->setImageFrameAndContentSize();
                weak->imageView()->setEnabled(true);
                weak->m_longPressEnabled = true;
            });
            animation->start(QAbstractAnimation::DeleteWhenStopped);
        });
    };
    QVRImageDownloader::shareDownLoader().downloadImageWithURL(key, progress, complete, QVRImageCacheDefault);
}

// A page has one target: a second call replaces the first target and its action.
void QVRImageScroller::addTarget(QObject *target, TapAction action)
{
    m_target = target;
    m_action = std::move(action);
}

void QVRImageScroller::tapOnce()
{
    if (m_target && m_action)
        m_action(imageView());
}

void QVRImageScroller::singleTap(const QPointF &location)
{
    Q_UNUSED(location)
    tapOnce();
}

// Two separate switches have to be on: the first follows the loading state of the picture, the
// second is the caller's choice and survives a change of picture.
void QVRImageScroller::longPress(const QPointF &location)
{
    Q_UNUSED(location)
    if (m_longPressEnabled && m_longPressAllowed)
        longPressAction();
}

void QVRImageScroller::longPressAction()
{
    // Without names of the caller's the sheet offers saving alone. With names it shows just those,
    // so saving is offered only if the save title is among them.
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"));
    if (m_names.isEmpty())
        sheet->addButton(kSaveTitle);
    else
        for (const QString &name : std::as_const(m_names))
            sheet->addButton(name);
    QPointer<QVRImageScroller> weak = this;
    QVREventBlockActionSheet::showInViewTinted(sheet, window(), SettingColor::colorWithIntegerValue(0x383838, 1),
                                               SettingColor::colorWithIntegerValue(0x00B089, 1),
                                               [weak](int, const QString &title) {
                                                   if (weak)
                                                       weak->actionSheetClicked(title);
                                               });
}

// Without a long callback no button does anything, saving included. A name of the caller's that
// equals the save title saves the picture and does not reach the callback.
void QVRImageScroller::actionSheetClicked(const QString &title)
{
    if (!m_longCallback)
        return;
    if (title != kSaveTitle) {
        m_longCallback(url(), title);
        return;
    }
    ProgressHUD *hud = ProgressHUD::showHUDAddedTo(this, true);
    hud->setLabelText(QStringLiteral("保存中..."));
    // The image is taken while still on the main thread, since the view must not be read from the
    // background queue. QImage shares its pixels, so this copy is cheap.
    const QImage image = imageView()->image();
    QPointer<QVRImageScroller> weak = this;
    DispatchQueue::globalQueue()->async([weak, image] {
        // A null result from the album means that the save failed. If the page is gone by the time
        // the save ends, the outcome is simply not reported.
        const bool ok = !QVRPhotoAlbum::saveImage(image).isNull();
        dispatchMainAsync([weak, ok] {
            if (weak)
                weak->didFinishSaving(ok);
        });
    });
}

void QVRImageScroller::didFinishSaving(bool ok)
{
    ProgressHUD::hideAllHUDsForView(this, true);
    DialogUtil::sharedInstance()->showDlgTextOnly(this, ok ? QStringLiteral("图片保存成功")
                                                           : QStringLiteral("图片保存失败"));
    emit imageSaved(ok);
}
