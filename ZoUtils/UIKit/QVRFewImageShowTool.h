#pragma once

// Opens a few images full-screen: the tapped thumbnail flies to the middle
// over a darkening layer, the image viewer takes over, and when it closes
// the picture flies back to the thumbnail it belongs to (or fades out in
// the middle when that thumbnail is not known).
//
// Options the init callback fills:
//   "QVRFewImageViews"        QVariantList of ImageView* (QObject*), one per image
//   "QVRFewImageURLs"         QVariantList of big-image addresses (or pictures)
//   "QVRFewImageSmallURLs"    QStringList of small-image addresses (without views)
//   "QVRFewOriginalImageView" the tapped ImageView* (with small addresses too:
//                             the picture flies from it and back to it)
//   "QVRCurrentSmallURL"      the tapped small address
// The complete callback gets a QVariantMap {"url": big address or null,
// "viewer": the viewer (QObject*)} once the viewer has closed.

#include "Foundation/QVRBaseTool.h"
#include "QVRLookImageViewController.h"

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QVariantList>

class ImageView;

class QVRFewImageShowTool : public QVRBaseTool {
public:
    static constexpr int kFlightMs = 300;

    // Its fly layer and a viewer not yet shown lie on the window, not on the
    // screen that held the tool: they go with the tool.
    ~QVRFewImageShowTool() override;

    void operate(QObject *viewController, InitCallback initCallback, CompleteCallback completeCallback) override;
    void operate(QObject *viewController, InitCallback initCallback, CompleteCallback completeCallback,
                 const QStringList &handleNames, QVRLookImageViewController::ActionCallback callback);

    // Fly-in from the view; `complete` gets the fly layer when it lands.
    void showBigImage(const QImage &image, ImageView *fromView, std::function<void(QWidget *layer)> complete);
    void showBigImageWithUrl(const QVariant &url, ImageView *fromView, std::function<void(QWidget *layer)> complete);
    // Fly-back to the view (null: fade out in the middle).
    void goBackToView(ImageView *view, const QImage &image, const QSizeF &size);
    void goBackToView(ImageView *view, const QVariant &url, const QSizeF &size);
    void goBackToView(ImageView *view, const QVariant &url);
    // The image's frame fitted and centred in the rectangle.
    static QRectF centerFrame(const QRectF &rect, const QSizeF &size);
    // A picture from the loader's memory store, else its files; null when neither.
    static QImage lookUpImage(const QVariant &url);

    QVRLookImageViewController *imageListController() const { return m_imageListController; }
    QWidget *backView() const { return m_backView; }
    ImageView *flyingImageView() const { return m_imageView; }

private:
    void showViews(const QList<ImageView *> &views, const QVariantList &urls, ImageView *tapped);
    void showSmallUrls(const QStringList &smallUrls, const QVariantList &urls, const QString &smallUrl,
                       ImageView *tapped);
    void present(QVRLookImageViewController *viewer, QWidget *layer);
    QWidget *callingView() const;
    void endFlight();

    QPointer<QVRLookImageViewController> m_imageListController;
    QVRLookImageViewController::ActionCallback m_callback;
    QStringList m_names;
    QPointer<QWidget> m_backView;
    QPointer<ImageView> m_imageView;
    QImage m_image;
};
