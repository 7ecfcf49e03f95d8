/*
 * Decodes an album photo on a background queue, at no more than the screen's resolution, and
 * passes the result to the main thread. m_asset ties the two halves together: it is set before the
 * read is queued and compared again on arrival, so a slow read of an earlier photo cannot replace
 * a later one.
 */
#include "QVRMutiImageReView.h"

#include "foundation/Dispatch.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPointer>
#include <QScreen>

QVRMutiImageReView::QVRMutiImageReView(const QRect &frame, QWidget *parent) : QVRZoomImageView(frame, parent) {}

void QVRMutiImageReView::configuration(const QString &asset)
{
    m_asset = asset;
    QSize screen(1080, 1920);
    if (QScreen *primary = QGuiApplication::primaryScreen())
        screen = primary->size() * primary->devicePixelRatio();
    QPointer<QVRMutiImageReView> weak = this;
    DispatchQueue::globalQueue()->async([weak, asset, screen] {
        // The full-screen version: at most the screen's pixels.
        QImageReader reader(asset);
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        // A 4000x3000 photo on a 1080x1920 screen is read at 1080x810. A smaller one is not
        // enlarged, and one whose size the reader cannot tell is read unscaled.
        if (size.isValid() && (size.width() > screen.width() || size.height() > screen.height()))
            reader.setScaledSize(size.scaled(screen, Qt::KeepAspectRatio));
        const QImage image = reader.read();
        dispatchMainAsync([weak, asset, image] {
            if (!weak || weak->m_asset != asset)
                return;
            weak->setMax(false);
            weak->imageView()->setImage(image);
            weak->setImageFrameAndContentSize();
            emit weak->imageShown(asset);
        });
    });
}
