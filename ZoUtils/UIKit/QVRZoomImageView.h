#pragma once

// A scroll view showing one image fitted into its frame, zoomable by double
// tap (and by the wheel with Ctrl, the desktop's pinch). A picture smaller
// than the box is never enlarged by the fitting; a page that is not the one
// on screen ("showing" off) fits into a box 30 points smaller each way.

#include "ui/ImageView.h"
#include "ui/ScrollView.h"

#include <QPointF>
#include <QString>

class PressHold;
class QTimer;

class QVRZoomImageView : public ScrollView {
    Q_OBJECT
public:
    static constexpr float kMinimumZoomScale = 0.1f;
    static constexpr float kMaximumZoomScale = 10.0f;
    // The double-tap scale when the fitted picture has the frame's own proportions.
    static constexpr float kEqualRatioZoomScale = 2.5f;

    explicit QVRZoomImageView(const QRect &frame, QWidget *parent = nullptr);
    explicit QVRZoomImageView(QWidget *parent = nullptr);

    ImageView *imageView() const { return m_imageView; }
    QString url() const { return m_url; }
    void setUrl(const QString &url) { m_url = url; }
    int region() const { return m_region; }
    bool max() const { return m_max; }
    void setMax(bool max) { m_max = max; }
    bool showing() const { return m_showing; }
    void setShowing(bool showing) { m_showing = showing; }
    float zoomScale() const { return m_zoomScale; }
    void setZoomScale(float scale, bool animated = false);

    // The double-tap zoom at a point of the view (its visible area).
    void imageTapTwoAction(const QPointF &location);
    void setImageFrameAndContentSize();
    QSizeF getSizeForImageView() const;
    // 1 top left, 2 bottom left, 3 top right, 4 bottom right, 5 elsewhere,
    // for a point of the view's own visible area.
    int getLocationRegion(const QPointF &point) const;
    // Back to zoom 1 and re-fitted for the given showing state.
    void reset(bool showing);

    void scrollViewDidZoom();
    void scrollViewDidEndZooming(float scale);

    // The frame the double tap fills: the top-level window's size.
    QSizeF applicationFrameSize() const;

protected:
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // A tap that was not the first of a double tap.
    virtual void singleTap(const QPointF &location) { Q_UNUSED(location) }
    virtual void longPress(const QPointF &location) { Q_UNUSED(location) }

private:
    void setUp();
    void layoutZoomed();
    void syncScrollRanges();

    ImageView *m_imageView = nullptr;
    QString m_url;
    int m_region = 0;
    bool m_max = false;
    bool m_showing = true;
    float m_zoomScale = 1.0f;
    QSizeF m_fittedSize;
    QTimer *m_tapTimer = nullptr;
    // A swipe that turns the page or a drag that scrolls is no hold.
    PressHold *m_hold = nullptr;
    QPointF m_pressPoint;
};
