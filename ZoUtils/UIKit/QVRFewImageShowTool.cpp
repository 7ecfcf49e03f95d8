/*
 * Opens a picture viewer by flying a thumbnail's picture to the middle of the window over a
 * darkening layer, and flies it back when the viewer is dismissed. operate() reads the options and
 * picks showViews() or showSmallUrls(); both make the viewer first and hand it to present() when
 * the flight lands. The layer and the flying view are kept for the way back, until endFlight()
 * drops them. The callbacks hold weak pointers, because the tool, the viewer or a thumbnail may go
 * first, and the tool itself must be owned by a shared_ptr.
 */
#include "QVRFewImageShowTool.h"

#include "Image/NSImageUtil.h"
#include "Image/QVRImageDownloader.h"
#include "QVRUIKit.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QApplication>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QVariantAnimation>

namespace {

void setLayerColour(QWidget *layer, const QColor &colour)
{
    // A plain widget paints its palette's window colour only with this flag on.
    layer->setAutoFillBackground(true);
    QPalette palette = layer->palette();
    palette.setColor(QPalette::Window, colour);
    layer->setPalette(palette);
}

// Animates the layer's darkness and the flying view's frame together.
void fly(QWidget *layer, ImageView *imageView, const QRect &to, int fromAlpha, int toAlpha, QEasingCurve curve,
         std::function<void()> done)
{
    // The group is a child of the layer and goes with it; done is bound to the layer as well, so
    // it does not run once the layer is gone.
    auto *group = new QParallelAnimationGroup(layer);
    // No start value is set, so the flight begins at the view's present geometry. Callers must
    // place the view before they call fly().
    auto *frame = new QPropertyAnimation(imageView, "geometry");
    frame->setDuration(QVRFewImageShowTool::kFlightMs);
    frame->setEndValue(to);
    frame->setEasingCurve(curve);
    group->addAnimation(frame);
    auto *shade = new QVariantAnimation;
    shade->setDuration(QVRFewImageShowTool::kFlightMs);
    shade->setStartValue(fromAlpha);
    shade->setEndValue(toAlpha);
    shade->setEasingCurve(curve);
    QObject::connect(shade, &QVariantAnimation::valueChanged, layer,
                     [layer](const QVariant &alpha) { setLayerColour(layer, QColor(0, 0, 0, alpha.toInt())); });
    group->addAnimation(shade);
    QObject::connect(group, &QAbstractAnimation::finished, layer, std::move(done));
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

// Pixels become points here: 600 x 400 pixels at a ratio of 2 give 300 x 200.
QSizeF pointSize(const QImage &image)
{
    const qreal dpr = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
    return QSizeF(image.width() / dpr, image.height() / dpr);
}

} // namespace

QVRFewImageShowTool::~QVRFewImageShowTool()
{
    // A screen left while its picture flies drops the tool: the layer
    // would cover the window for good, taking every tap.
    if (m_backView)
        m_backView->deleteLater();
    // One that never came up has no parent to go with.
    if (m_imageListController && !m_imageListController->parentWidget())
        m_imageListController->deleteLater();
}

// Shrinks the size to fit, keeping its proportions, and never enlarges it. The result is relative
// to the rectangle's own top left corner.
QRectF QVRFewImageShowTool::centerFrame(const QRectF &rect, const QSizeF &size)
{
    const float W = static_cast<float>(rect.width());
    const float H = static_cast<float>(rect.height());
    const float w = static_cast<float>(size.width());
    const float h = static_cast<float>(size.height());
    // The ratio is 0 for a size without width, which avoids dividing by zero and skips the
    // shrinking by height.
    const float r = w > 0 ? h / w : 0.0f;
    float width = w;
    float height = h;
    // Limited by width: 800 x 600 in 400 x 800 has r = 0.75, below 2, and becomes 400 x 300 at (0,
    // 250). Limited by height: 500 x 2000 has r = 4 and becomes 200 x 800 at (100, 0).
    if (W > 0 && W < w && r < H / W) {
        width = W;
        height = W * r;
    } else if (W > 0 && r > 0 && H < h && r >= H / W) {
        width = H / r;
        height = H;
    }
    return QRectF((W - width) / 2, (H - height) / 2, width, height);
}

QImage QVRFewImageShowTool::lookUpImage(const QVariant &url)
{
    // An image passed in place of an address is used as it is, without the cache.
    if (url.metaType() == QMetaType::fromType<QImage>())
        return url.value<QImage>();
    const QString key = QVRImageDownloader::keyForURL(url);
    auto cache = QVRImageDownloader::shareDownLoader().fileCache();
    if (key.isEmpty() || !cache)
        return {};
    // Memory is asked before disk, and may hold either a decoded image or the raw bytes.
    const QVariant object = cache->memoryCachedObject(key);
    if (object.metaType() == QMetaType::fromType<QImage>())
        return object.value<QImage>();
    if (object.metaType() == QMetaType::fromType<QByteArray>()) {
        // Bytes that do not decode are no end to the search: the copy on disk is tried next.
        const QImage decoded = NSImageUtil::imageWithData(object.toByteArray(), NSImageUtil::scaleForAddress(key));
        if (!decoded.isNull())
            return decoded;
    }
    return NSImageUtil::imageWithData(cache->diskCachedObject(key), NSImageUtil::scaleForAddress(key));
}

QWidget *QVRFewImageShowTool::callingView() const
{
    // Null when the caller is not a widget; present() then falls back on the key window.
    return qobject_cast<QWidget *>(viewController());
}

void QVRFewImageShowTool::operate(QObject *viewController, InitCallback initCallback,
                                  CompleteCallback completeCallback)
{
    operate(viewController, std::move(initCallback), std::move(completeCallback), {}, {});
}

void QVRFewImageShowTool::operate(QObject *viewController, InitCallback initCallback,
                                  CompleteCallback completeCallback, const QStringList &handleNames,
                                  QVRLookImageViewController::ActionCallback callback)
{
    // Kept on the tool because the viewer receives them only when the flight has landed.
    m_callback = std::move(callback);
    m_names = handleNames;
    // initCallback is passed without a move, as it is still called below to fill the options.
    QVRBaseTool::operate(viewController, initCallback, std::move(completeCallback));
    if (!initCallback)
        return;
    QVariantMap options;
    initCallback(options);
    QList<ImageView *> views;
    for (const QVariant &value : options.value(QStringLiteral("QVRFewImageViews")).toList()) {
        if (auto *view = qobject_cast<ImageView *>(value.value<QObject *>()))
            views.append(view);
    }
    // Views and URLs are matched by position, so the two lists must be in the same order.
    const QVariantList urls = options.value(QStringLiteral("QVRFewImageURLs")).toList();
    // Thumbnail views take precedence; the small addresses are read only when there are none.
    if (!views.isEmpty()) {
        showViews(views, urls, qobject_cast<ImageView *>(options.value(QStringLiteral("QVRFewOriginalImageView")).value<QObject *>()));
        return;
    }
    const QStringList smallUrls = options.value(QStringLiteral("QVRFewImageSmallURLs")).toStringList();
    if (!smallUrls.isEmpty())
        showSmallUrls(smallUrls, urls, options.value(QStringLiteral("QVRCurrentSmallURL")).toString(),
                      qobject_cast<ImageView *>(options.value(QStringLiteral("QVRFewOriginalImageView")).value<QObject *>()));
}

void QVRFewImageShowTool::present(QVRLookImageViewController *viewer, QWidget *layer)
{
    // The layer is hidden and not deleted, since goBackToView() uses it again for the return
    // flight.
    if (layer)
        layer->hide();
    // A caller that is no ViewController, or has no navigation controller, skips all handling of
    // the bar.
    auto *screen = qobject_cast<ViewController *>(viewController());
    if (NavigationController *navigation = screen ? screen->navigationController() : nullptr) {
        // Covered while the picture flew in (a screen pushed over it): the
        // picture does not open over the screen on top, nor hide its bar.
        if (navigation->topViewController() != screen) {
            endFlight();
            viewer->deleteLater();
            return;
        }
        navigation->setNavigationBarHidden(true, false);
        // The bar stays away only while the picture's screen is on top: a
        // screen leaving the stack takes its open picture along, and the
        // screens shown after it keep their bar.
        QPointer<ViewController> owner(screen);
        // The viewer is the context object, so this connection ends when the viewer is deleted.
        QObject::connect(navigation, &NavigationController::stackChanged, viewer, [navigation, owner] {
            navigation->setNavigationBarHidden(owner && navigation->topViewController() == owner, false);
        });
    }
    // A table view is replaced by its window, so that the viewer becomes a child of the window and
    // not of the table.
    QWidget *host = callingView();
    if (qobject_cast<TableView *>(host) || !host)
        host = host ? host->window() : Window::keyWindow();
    if (!host)
        return;
    viewer->setParent(host);
    viewer->loadViewIfNeeded();
    viewer->setGeometry(QRect(QPoint(0, 0), host->size()));
    // setParent() hides a widget, so the viewer has to be shown again explicitly.
    viewer->show();
    viewer->raise();
}

void QVRFewImageShowTool::showViews(const QList<ImageView *> &views, const QVariantList &urls, ImageView *tapped)
{
    // The list holds no null views, so a null tapped view gives -1 and its width is not asked for
    // below.
    const int index = views.indexOf(tapped);
    // A thumbnail without width opens nothing (and makes no viewer).
    if (index < 0 || index >= urls.size() || tapped->width() == 0)
        return;
    QList<QImage> smallImages;
    for (ImageView *view : views) {
        // A thumbnail that has no image yet gets a placeholder instead of being left out, so the
        // positions still match those of the URLs.
        const QImage shown = view->image();
        smallImages.append(shown.isNull() ? QVRUIKit::imageNamed(QStringLiteral("img_loading_for_talk.png")) : shown);
    }
    // Made without a parent before the flight starts; until present() gives it one, the tool's
    // destructor is what frees it.
    auto *viewer = new QVRLookImageViewController;
    m_imageListController = viewer;
    // A strong pointer in the viewer's callback would keep the tool alive for as long as the
    // viewer.
    std::weak_ptr<QVRBaseTool> weakTool = shared_from_this();
    QPointer<QVRLookImageViewController> weakViewer = viewer;
    // Thumbnails may be deleted while the viewer is open. Their entry then reads null, and the
    // picture fades out in the middle.
    const QList<QPointer<ImageView>> guarded(views.begin(), views.end());
    showBigImageWithUrl(urls.at(index), tapped, [weakTool, weakViewer, smallImages, urls, index](QWidget *layer) {
        auto self = std::static_pointer_cast<QVRFewImageShowTool>(weakTool.lock());
        if (!self || !weakViewer)
            return;
        // The viewer gets its content before present(), which loads its view.
        weakViewer->setSmallImages(smallImages);
        weakViewer->bigUrls = urls;
        weakViewer->names = self->m_names;
        weakViewer->currentIndex = static_cast<quint64>(index);
        weakViewer->callback = self->m_callback;
        self->present(weakViewer, layer);
    });
    viewer->dismissCallback = [weakTool, weakViewer, guarded, urls](quint64 at, ImageView *last) {
        auto self = std::static_pointer_cast<QVRFewImageShowTool>(weakTool.lock());
        if (!self || !weakViewer)
            return;
        auto *screen = qobject_cast<ViewController *>(self->viewController());
        if (screen && screen->navigationController())
            screen->navigationController()->setNavigationBarHidden(false, false);
        // The size of the picture as last seen in the viewer, from which the return flight starts.
        const QSizeF lastSize = last ? QSizeF(last->size()) : QSizeF();
        weakViewer->hide();
        weakViewer->deleteLater();
        // value() tolerates a position beyond the list: the URL is then empty and the view null,
        // where at() would fail.
        const QVariant url = urls.value(static_cast<int>(at));
        self->goBackToView(guarded.value(static_cast<int>(at)), url, lastSize);
        // The viewer is still valid in this call because deleteLater() waits for the event loop,
        // but the receiver must not keep the pointer.
        if (auto complete = self->completeCallback())
            complete(QVariantMap{{QStringLiteral("url"), url},
                                 {QStringLiteral("viewer"), QVariant::fromValue<QObject *>(weakViewer.data())}});
    };
}

void QVRFewImageShowTool::showSmallUrls(const QStringList &smallUrls, const QVariantList &urls,
                                        const QString &smallUrl, ImageView *tapped)
{
    // The first match counts: with the addresses a, b, a, tapping the last one opens position 0.
    const int index = smallUrls.indexOf(smallUrl);
    // Unlike in showViews(), the tapped view may be null here.
    if (index < 0 || index >= urls.size() || (tapped && tapped->width() == 0))
        return;
    auto *viewer = new QVRLookImageViewController;
    m_imageListController = viewer;
    viewer->smallUrls = smallUrls;
    std::weak_ptr<QVRBaseTool> weakTool = shared_from_this();
    QPointer<QVRLookImageViewController> weakViewer = viewer;
    auto open = [weakTool, weakViewer, urls, index](QWidget *layer) {
        auto self = std::static_pointer_cast<QVRFewImageShowTool>(weakTool.lock());
        if (!self || !weakViewer)
            return;
        weakViewer->bigUrls = urls;
        weakViewer->names = self->m_names;
        weakViewer->currentIndex = static_cast<quint64>(index);
        weakViewer->callback = self->m_callback;
        self->present(weakViewer, layer);
    };
    // Without a thumbnail the opening is queued, so it runs after dismissCallback has been set
    // below. There is no layer then, and goBackToView() makes one on the way out.
    if (tapped)
        showBigImageWithUrl(urls.at(index), tapped, open);
    else
        // No thumbnail view is known: the picture opens from the middle.
        QMetaObject::invokeMethod(qApp, [open] { open(nullptr); }, Qt::QueuedConnection);
    // Guarded because the thumbnail can go while the viewer is open.
    QPointer<ImageView> guardedTapped = tapped;
    viewer->dismissCallback = [weakTool, weakViewer, urls, index, guardedTapped](quint64 at, ImageView *last) {
        auto self = std::static_pointer_cast<QVRFewImageShowTool>(weakTool.lock());
        if (!self || !weakViewer)
            return;
        auto *screen = qobject_cast<ViewController *>(self->viewController());
        if (screen && screen->navigationController())
            screen->navigationController()->setNavigationBarHidden(false, false);
        const QSizeF lastSize = last ? QSizeF(last->size()) : QSizeF();
        weakViewer->hide();
        weakViewer->deleteLater();
        // Back to the tapped thumbnail only from the picture it opened;
        // any other picture fades out in the middle.
        if (static_cast<int>(at) == index && guardedTapped)
            self->goBackToView(guardedTapped, urls.value(index), lastSize);
        else
            self->goBackToView(nullptr, urls.value(static_cast<int>(at)), lastSize);
        if (auto complete = self->completeCallback())
            complete(QVariantMap{{QStringLiteral("url"), QVariant()},
                                 {QStringLiteral("viewer"), QVariant::fromValue<QObject *>(weakViewer.data())}});
    };
}

void QVRFewImageShowTool::showBigImageWithUrl(const QVariant &url, ImageView *fromView,
                                              std::function<void(QWidget *layer)> complete)
{
    showBigImage(lookUpImage(url), fromView, std::move(complete));
}

void QVRFewImageShowTool::showBigImage(const QImage &image, ImageView *fromView,
                                       std::function<void(QWidget *layer)> complete)
{
    // Returns without calling complete, so callers check the width before they make a viewer.
    if (!fromView || fromView->width() == 0)
        return;
    QWidget *window = fromView->window();
    // The layer covers the whole window from its origin, so window coordinates serve for its
    // children as well.
    auto *layer = new QWidget(window);
    layer->setGeometry(QRect(QPoint(0, 0), window->size()));
    setLayerColour(layer, Qt::transparent);
    layer->show();
    layer->raise();
    m_backView = layer;
    // A picture that is not in the cache flies as the thumbnail's own image.
    m_image = image.isNull() ? fromView->image() : image;
    auto *flying = new ImageView(m_image, layer);
    flying->setContentMode(ImageView::ContentMode::AspectFill);
    // The copy is placed exactly over the thumbnail, which is hidden next, so the picture seems to
    // lift off the page. This is also the start that fly() relies on.
    flying->setGeometry(QRect(fromView->mapTo(window, QPoint(0, 0)), fromView->size()));
    flying->show();
    m_imageView = flying;
    fromView->hide();
    const QRect to = centerFrame(QRectF(layer->rect()), pointSize(m_image)).toRect();
    QPointer<ImageView> tapped = fromView;
    QPointer<QWidget> weakLayer = layer;
    QPointer<ImageView> weakFlying = flying;
    fly(layer, flying, to, 0, 255, QEasingCurve::OutQuad, [complete, tapped, weakLayer, weakFlying] {
        if (tapped)
            tapped->show();
        // Hidden only; the same view carries the picture back later.
        if (weakFlying)
            weakFlying->hide();
        // The layer is fully black at this point and covers the window until present() hides it.
        if (complete && weakLayer)
            complete(weakLayer);
    });
}

void QVRFewImageShowTool::endFlight()
{
    // The flying view is a child of the layer and is deleted with it.
    if (m_backView)
        m_backView->deleteLater();
    // Cleared at once, since the deletion comes later and a new flight must not pick up a layer
    // about to go.
    m_backView = nullptr;
    m_imageView = nullptr;
    m_image = QImage();
}

void QVRFewImageShowTool::goBackToView(ImageView *view, const QImage &image, const QSizeF &size)
{
    // Without a view: the window of the fly-in's layer, else the key window.
    QWidget *window = view ? view->window() : m_backView ? m_backView->window() : Window::keyWindow();
    if (!window)
        window = QApplication::activeWindow();
    if (!window)
        return;
    // Absent when the viewer opened without a flight; the layer and the flying view are then made
    // here.
    if (!m_backView) {
        auto *layer = new QWidget(window);
        layer->setGeometry(QRect(QPoint(0, 0), window->size()));
        m_backView = layer;
    }
    if (!m_imageView) {
        m_imageView = new ImageView(m_backView);
        m_imageView->setContentMode(ImageView::ContentMode::AspectFill);
    }
    QWidget *layer = m_backView;
    ImageView *flying = m_imageView;
    // Other widgets may have come up above the layer since the fly-in.
    layer->raise();
    if (!view) {
        // Fade out in the middle.
        flying->setImage(image);
        // An image missing from the cache has size 0 x 0, so the frame is empty and only the
        // darkness is seen to fade.
        flying->setGeometry(centerFrame(QRectF(layer->rect()), pointSize(image)).toRect());
        layer->show();
        flying->show();
        auto *fade = new QVariantAnimation(layer);
        fade->setDuration(kFlightMs);
        fade->setStartValue(255);
        fade->setEndValue(0);
        fade->setEasingCurve(QEasingCurve::InQuad);
        QObject::connect(fade, &QVariantAnimation::valueChanged, layer,
                         [layer](const QVariant &alpha) { setLayerColour(layer, QColor(0, 0, 0, alpha.toInt())); });
        // The fade may outlast the tool, so its end must not rely on the tool being there.
        std::weak_ptr<QVRBaseTool> weakTool = shared_from_this();
        QObject::connect(fade, &QVariantAnimation::finished, layer, [weakTool] {
            if (auto self = std::static_pointer_cast<QVRFewImageShowTool>(weakTool.lock()))
                self->endFlight();
        });
        fade->start(QAbstractAnimation::DeleteWhenStopped);
        return;
    }
    // A thumbnail without width is no target to fly to, so the flight ends at once.
    if ((!image.isNull() && image.width() == 0) || view->width() == 0) {
        endFlight();
        return;
    }
    const QRect target(view->mapTo(window, QPoint(0, 0)), view->size());
    layer->show();
    flying->show();
    view->hide();
    QRect start;
    // Without an image the thumbnail's own picture stays on its place and only the darkness fades.
    if (image.isNull()) {
        start = target;
        flying->setImage(view->image());
    } else if (size.width() <= 0 || size.height() <= 0) {
        // With no usable size from the viewer, the flight starts from the fitted frame, the same
        // one the fly-in ends on.
        start = centerFrame(QRectF(layer->rect()), pointSize(image)).toRect();
        flying->setImage(image);
    } else {
        // The last seen size is centred on the layer: 300 x 200 on 400 x 800 starts at (50, 300).
        QRectF centred(QPointF(0, 0), size);
        centred.moveCenter(QRectF(layer->rect()).center());
        start = centred.toRect();
        flying->setImage(image);
    }
    // Must come before fly(), which starts from the present geometry.
    flying->setGeometry(start);
    QPointer<ImageView> weakView = view;
    std::weak_ptr<QVRBaseTool> weakTool = shared_from_this();
    fly(layer, flying, target, 255, 0, QEasingCurve::InQuad, [weakView, weakTool] {
        // The thumbnail returns before the layer is dropped, so its place is not seen empty.
        if (weakView)
            weakView->show();
        if (auto self = std::static_pointer_cast<QVRFewImageShowTool>(weakTool.lock()))
            self->endFlight();
    });
}

void QVRFewImageShowTool::goBackToView(ImageView *view, const QVariant &url, const QSizeF &size)
{
    goBackToView(view, lookUpImage(url), size);
}

void QVRFewImageShowTool::goBackToView(ImageView *view, const QVariant &url)
{
    const QImage image = lookUpImage(url);
    // The image's full size is passed, not fitted to the window: 600 x 400 points on a 400 x 800
    // layer start at x = -100 and shrink from beyond the edges.
    goBackToView(view, image, image.isNull() ? QSizeF() : pointSize(image));
}
