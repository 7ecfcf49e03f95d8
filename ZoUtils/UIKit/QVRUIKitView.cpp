/*
 * Draws a widget into an image and links a widget to its view controller. The link lives in a
 * small named child object of the widget, which the getter and the setter both find through
 * holderOf().
 */
#include "QVRUIKitView.h"

#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace {

const char kHolderName[] = "qvr_viewControllerHolder";

// Attached to the view as a child, so it goes with the view.
class ViewControllerHolder : public QObject {
public:
    explicit ViewControllerHolder(QWidget *view) : QObject(view) { setObjectName(QLatin1String(kHolderName)); }
    QPointer<QObject> viewController;
};

ViewControllerHolder *holderOf(const QWidget *view)
{
    const auto children = view->findChildren<QObject *>(QLatin1String(kHolderName), Qt::FindDirectChildrenOnly);
    // The class has no Q_OBJECT macro, so the search goes by object name and dynamic_cast confirms
    // the type.
    for (QObject *child : children) {
        if (auto *holder = dynamic_cast<ViewControllerHolder *>(child))
            return holder;
    }
    return nullptr;
}

}  // namespace

QImage QVRUIKitView::contentImage(QWidget *view)
{
    if (!view || view->size().isEmpty())
        return QImage();
    const qreal scale = view->devicePixelRatioF();
    // The image is sized in device pixels and then given the ratio, so drawing still uses the
    // view's units: 100 by 50 at ratio 2 makes 200 by 100 pixels. New image memory is
    // uninitialised, hence the fill; with the window background left out, unpainted areas stay
    // transparent.
    QImage image(view->size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    view->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QObject *QVRUIKitView::viewController(const QWidget *view)
{
    if (!view)
        return nullptr;
    const ViewControllerHolder *holder = holderOf(view);
    return holder ? holder->viewController.data() : nullptr;
}

void QVRUIKitView::setViewController(QWidget *view, QObject *viewController)
{
    if (!view)
        return;
    // An existing holder is reused, so a view has at most one. The controller is not owned: the
    // link reads as null once it is destroyed, and passing null clears it.
    ViewControllerHolder *holder = holderOf(view);
    if (!holder)
        holder = new ViewControllerHolder(view);
    holder->viewController = viewController;
}
