/*
 * Fits an image into the view and scales it from there, with double click, Ctrl and wheel, or
 * setZoomScale() changing the scale. getSizeForImageView() works out the size at scale 1,
 * setImageFrameAndContentSize() stores it in m_fittedSize, and layoutZoomed() multiplies it by
 * m_zoomScale to size the content and centre the picture. A double tap stores a corner in m_region
 * before zooming, and the end of that zoom scrolls there and clears it.
 */
#include "QVRZoomImageView.h"

#include "ui/PressHold.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

QVRZoomImageView::QVRZoomImageView(const QRect &frame, QWidget *parent) : ScrollView(parent)
{
    // The geometry comes first because setUp() takes the picture and content sizes from size().
    setGeometry(frame);
    setUp();
}

QVRZoomImageView::QVRZoomImageView(QWidget *parent) : ScrollView(parent)
{
    setUp();
}

void QVRZoomImageView::setUp()
{
    setShowsScrollIndicators(false);
    setStyleSheet(QStringLiteral("background: transparent;"));
    m_imageView = new ImageView(contentView());
    m_imageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_imageView->setGeometry(QRect(QPoint(0, 0), size()));
    setContentSize(size());
    m_tapTimer = new QTimer(this);
    m_tapTimer->setSingleShot(true);
    m_tapTimer->setInterval(QApplication::doubleClickInterval());
    connect(m_tapTimer, &QTimer::timeout, this, [this] { singleTap(m_pressPoint); });
    m_hold = new PressHold([this] { longPress(m_pressPoint); }, this);
}

QSizeF QVRZoomImageView::getSizeForImageView() const
{
    const QImage image = m_imageView->image();
    if (image.isNull())
        return {};
    // Sizes are in points: an image 600 pixels wide with a ratio of 2 counts as 300.
    const qreal dpr = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
    const float w = static_cast<float>(image.width() / dpr);
    const float h = static_cast<float>(image.height() / dpr);
    float F = static_cast<float>(width());
    float G = static_cast<float>(height());
    if (!m_showing) {
        F -= 30;
        G -= 30;
    }
    // Keeps both divisions below from dividing by zero; a view without usable width gets the
    // unfitted size.
    if (w <= 0 || F <= 0)
        return QSizeF(w, h);
    // Comparing proportions picks the side that limits the fit. In a 400x300 box (b = 0.75), an
    // 800x400 picture has a = 0.5 and becomes 400x200; a 300x600 one has a = 2 and becomes
    // 150x300.
    const float a = h / w;
    const float b = G / F;
    if (w > F && a < b)
        return QSizeF(F, a * F);
    if (h > G && a >= b)
        return QSizeF(G / a, G);
    return QSizeF(w, h);
}

void QVRZoomImageView::syncScrollRanges()
{
    // The scroll bars learn a new content size only once the view is laid
    // out; offsets set before that must not be clamped to a stale range.
    horizontalScrollBar()->setRange(0, std::max(0, contentSize().width() - width()));
    verticalScrollBar()->setRange(0, std::max(0, contentSize().height() - height()));
}

void QVRZoomImageView::layoutZoomed()
{
    const QSizeF zoomed = m_fittedSize * m_zoomScale;
    // The content is at least as large as the view, so corner offsets computed from it are not
    // negative, and rounding up keeps the last partial pixel reachable.
    const QSize content(std::max(width(), qCeil(zoomed.width())), std::max(height(), qCeil(zoomed.height())));
    setContentSize(content);
    syncScrollRanges();
    scrollViewDidZoom();
}

void QVRZoomImageView::setImageFrameAndContentSize()
{
    m_fittedSize = getSizeForImageView();
    m_zoomScale = 1.0f;
    setContentSize(size());
    syncScrollRanges();
    const qreal ox = width() > contentSize().width() ? (width() - contentSize().width()) / 2.0 : 0;
    const qreal oy = height() > contentSize().height() ? (height() - contentSize().height()) / 2.0 : 0;
    const QPointF centre(ox + contentSize().width() / 2.0, oy + contentSize().height() / 2.0);
    QRectF frame(QPointF(0, 0), m_fittedSize);
    frame.moveCenter(centre);
    m_imageView->setGeometry(frame.toRect());
}

void QVRZoomImageView::scrollViewDidZoom()
{
    const QSizeF zoomed = m_fittedSize * m_zoomScale;
    const QSize content = contentSize();
    // The picture stays in the middle of the content while it is smaller than the view.
    QRectF frame(QPointF(0, 0), zoomed);
    // A 400x200 picture in 400x300 content lands at y = 50; at scale 2 the content is 800x400 and
    // the picture starts at 0.
    frame.moveCenter(QPointF(content.width() / 2.0, content.height() / 2.0));
    m_imageView->setGeometry(frame.toRect());
}

void QVRZoomImageView::setZoomScale(float scale, bool animated)
{
    Q_UNUSED(animated)
    m_zoomScale = std::clamp(scale, kMinimumZoomScale, kMaximumZoomScale);
    layoutZoomed();
    scrollViewDidEndZooming(m_zoomScale);
}

QSizeF QVRZoomImageView::applicationFrameSize() const
{
    const QWidget *top = window();
    return top ? QSizeF(top->size()) : QSizeF(size());
}

void QVRZoomImageView::imageTapTwoAction(const QPointF &location)
{
    const QSizeF s = getSizeForImageView();
    if (s.isEmpty())
        return;
    // The larger ratio makes the picture cover the window: 400x200 in a 400x800 window gives 1 and
    // 4, so the target is 4. setZoomScale() still limits it to kMaximumZoomScale.
    const QSizeF frame = applicationFrameSize();
    const float rw = static_cast<float>(frame.width() / s.width());
    const float rh = static_cast<float>(frame.height() / s.height());
    float target;
    if (rw < rh)
        target = rh;
    else if (rw > rh)
        target = rw;
    else  // equal ratios: never 0, and always a visible enlargement
        target = std::max(kEqualRatioZoomScale, rw);
    // m_max records the double tap, not the scale: zooming with the wheel leaves it unchanged.
    if (m_max) {
        setZoomScale(1.0f, true);
        setImageFrameAndContentSize();
        m_max = false;
        return;
    }
    // Must be set before setZoomScale(), which reads and clears it in scrollViewDidEndZooming().
    m_region = getLocationRegion(location);
    m_max = true;
    setZoomScale(target, true);
}

int QVRZoomImageView::getLocationRegion(const QPointF &point) const
{
    const float W = static_cast<float>(width());
    const float H = static_cast<float>(height());
    const float x = static_cast<float>(point.x());
    const float y = static_cast<float>(point.y());
    // Corners are a sixth of each side: in a 600x600 view, x = 99 with y = 501 is region 2, while
    // x = 100 is already 5.
    if (x < W / 6)
        return y < H / 6 ? 1 : (y > 5 * H / 6 ? 2 : 5);
    if (x > 5 * W / 6)
        return y < H / 6 ? 3 : (y > 5 * H / 6 ? 4 : 5);
    return 5;
}

void QVRZoomImageView::scrollViewDidEndZooming(float scale)
{
    Q_UNUSED(scale)
    const int W = width();
    const int H = height();
    const QSize content = contentSize();
    switch (m_region) {
    case 1:
        setContentOffset(QPoint(0, 0), true);
        break;
    case 2:
        setContentOffset(QPoint(0, content.height() - H), true);
        break;
    case 3:
        setContentOffset(QPoint(content.width() - W, 0), true);
        break;
    case 4:
        setContentOffset(QPoint(content.width() - W, content.height() - H), true);
        break;
    default:
        break;
    }
    // Cleared so that a later setZoomScale() does not jump to an old corner.
    m_region = 0;
}

void QVRZoomImageView::reset(bool showing)
{
    setZoomScale(1.0f, true);
    // Set before the fitting below, which reads it to choose the box.
    m_showing = showing;
    setImageFrameAndContentSize();
    m_max = false;
}

void QVRZoomImageView::resizeEvent(QResizeEvent *event)
{
    ScrollView::resizeEvent(event);
    // Only scale 1 fits the picture anew; any other scale keeps the stored fitted size and adapts
    // the content and centring.
    if (m_zoomScale == 1.0f)
        setImageFrameAndContentSize();
    else
        layoutZoomed();
}

bool QVRZoomImageView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonDblClick: {
        m_tapTimer->stop();
        m_hold->stop();
        imageTapTwoAction(static_cast<QMouseEvent *>(event)->position());
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Kept for the tap and hold callbacks, which run later and report this point.
        m_pressPoint = mouse->position();
        if (mouse->button() == Qt::LeftButton)
            m_hold->start(mouse->globalPosition().toPoint());
        break;
    }
    case QEvent::MouseButtonRelease: {
        m_hold->stop();
        const bool still =
            (static_cast<QMouseEvent *>(event)->position() - m_pressPoint).manhattanLength() <= PressHold::kSlop;
        // A hold that has already fired does not also count as a tap.
        if (still && !m_hold->fired())
            m_tapTimer->start();  // a single tap once no second tap follows
        break;
    }
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            const float step = wheel->angleDelta().y() > 0 ? 1.25f : 0.8f;
            // Bypasses setZoomScale(), so no corner scroll follows. The two steps cancel out: 2
            // goes to 2.5 and back to 2.
            m_zoomScale = std::clamp(m_zoomScale * step, kMinimumZoomScale, kMaximumZoomScale);
            layoutZoomed();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return ScrollView::viewportEvent(event);
}
