/*
 * Ties a widget's size to the proportions of the picture in its "image" property. An observer on
 * that property runs applyMode(), which reads the picture's size and swaps the old set of rules
 * for a new one. The set hangs on the widget as a direct child, which is how later calls find it.
 */
#include "QVRUIKitImageView.h"

#include "Foundation/QVRKVOObject.h"
#include "QVRAdaptiveImageConstraints.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace {

QSize imageSizeOf(const QWidget *view)
{
    const QVariant image = view->property("image");
    if (image.typeId() == QMetaType::QImage)
        return image.value<QImage>().size();
    if (image.typeId() == QMetaType::QPixmap) {
        const QPixmap pixmap = image.value<QPixmap>();
        // A pixmap is measured in layout units, so 200 by 100 pixels at a device pixel ratio of 2
        // count as 100 by 50. A QImage is taken at its pixel size.
        return (pixmap.deviceIndependentSize()).toSize();
    }
    return QSize();
}

QVRAdaptiveImageConstraints *constraintsOf(const QWidget *view)
{
    return view->findChild<QVRAdaptiveImageConstraints *>(QString(), Qt::FindDirectChildrenOnly);
}

void applyMode(QWidget *view, unsigned mode)
{
    const QSize size = imageSizeOf(view);
    // Also keeps the ratios below from dividing by zero.
    if (size.isEmpty())
        return;  // no image: keep the last rules
    // The old set goes at once, before the mode is looked at, so constraintsOf() cannot find it in
    // place of the new one. An unknown mode therefore ends with no rules.
    if (QVRAdaptiveImageConstraints *old = constraintsOf(view)) {
        old->removeFromView();
        delete old;
    }
    using A = QVRLayoutConstraint::Attribute;
    QList<QVRLayoutConstraint> rules;
    const double w = size.width();
    const double h = size.height();
    switch (mode) {
    case 1:
        // For a picture of 200 by 100 the factor is 0.5, so a view 320 wide becomes 160 high.
        rules.append({A::Height, A::Width, h / w, 0});
        break;
    case 2:
        rules.append({A::Width, A::Height, w / h, 0});
        break;
    case 3:
        rules.append({A::Height, A::None, 0, h});
        rules.append({A::Width, A::None, 0, w});
        break;
    default:
        return;
    }
    new QVRAdaptiveImageConstraints(view, rules);
}

}  // namespace

void QVRUIKitImageView::autoLayoutAdaptiveImage(QWidget *imageView, unsigned mode)
{
    if (!imageView)
        return;
    // A weak pointer, so a callback that comes after the view is gone does nothing.
    QPointer<QWidget> weakView(imageView);
    QVRKVOObject::addObservePropertForKeyPath(imageView, QStringLiteral("image"), [weakView, mode](bool) {
        if (QWidget *view = weakView.data())
            applyMode(view, mode);
    });
}

QList<QVRLayoutConstraint> QVRUIKitImageView::currentConstraints(const QWidget *imageView)
{
    const QVRAdaptiveImageConstraints *c = imageView ? constraintsOf(imageView) : nullptr;
    return c ? c->constraints() : QList<QVRLayoutConstraint>();
}
