/*
 * Moves views between screens in two phases that share m_view and m_subViews. prepareForAnimation
 * lifts the data source's views onto a layer over the key window and fades it in.
 * animateWithDuration then lets the delegate place each view, animates the way there and clears
 * the layer away. The second phase does nothing without a layer from the first.
 */
#include "QVRBetweenControllerViewsAnimation.h"

#include "QVRBetweenControllerViewsAnimationDataSource.h"
#include "QVRBetweenControllerViewsAnimationDelegate.h"
#include "QVRScreen.h"

#include <QGraphicsOpacityEffect>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QVariantAnimation>

namespace {

// Works only on a widget that fills its own background, as the layer does.
void setLayerColor(QWidget *layer, const QColor &color)
{
    QPalette palette = layer->palette();
    palette.setColor(QPalette::Window, color);
    layer->setPalette(palette);
}

} // namespace

QVRBetweenControllerViewsAnimation::QVRBetweenControllerViewsAnimation(QObject *parent)
    : QObject(parent)
{
}

QVRBetweenControllerViewsAnimation::~QVRBetweenControllerViewsAnimation() = default;

QList<QWidget *> QVRBetweenControllerViewsAnimation::subViews() const
{
    QList<QWidget *> views;
    for (const auto &view : m_subViews) {
        // The list holds weak pointers, so views destroyed in the meantime are left out.
        if (view)
            views.append(view);
    }
    return views;
}

// Both phases ask this again, since the delegate and data source are plain pointers that may have
// been reset to null between them.
bool QVRBetweenControllerViewsAnimation::ready() const
{
    return dataSource && delegate && dataSource->betweenControllerViewsAnimationViewsCount() > 0;
}

void QVRBetweenControllerViewsAnimation::prepareForAnimation(std::function<void()> block)
{
    if (!ready())
        return;
    QWidget *window = QVRScreen::keyWindow();
    if (!window)
        return;
    auto *layer = new QWidget(window);
    layer->setAutoFillBackground(true);
    setLayerColor(layer, Qt::black);
    layer->setGeometry(window->rect());
    auto *opacity = new QGraphicsOpacityEffect(layer);
    opacity->setOpacity(0.4);
    layer->setGraphicsEffect(opacity);
    layer->show();
    layer->raise();
    m_view = layer;

    QList<QPointer<QWidget>> carried;
    const int count = dataSource->betweenControllerViewsAnimationViewsCount();
    for (int i = 0; i < count; ++i) {
        QWidget *view = dataSource->betweenControllerViewsAnimationViewAtIndex(i);
        if (!view)
            continue;
        // Has to be worked out before setParent, while the old parent still defines the position.
        // A view at (10, 20) in a parent at (0, 50) of the window lands at (10, 70). The layer
        // covers the window from its origin, so window coordinates are valid in it unchanged.
        const QRect inWindow(view->parentWidget() ? view->parentWidget()->mapTo(window, view->pos()) : view->pos(),
                             view->size());
        view->setParent(layer);
        view->setGeometry(inWindow);
        // Needed because setParent hides the view.
        view->show();
        carried.append(view);
    }

    auto *fade = new QPropertyAnimation(opacity, "opacity", layer);
    fade->setDuration(400);
    fade->setStartValue(0.4);
    fade->setEndValue(1.0);
    // The block runs once the 400 ms fade is over, not when this method returns.
    connect(fade, &QPropertyAnimation::finished, this, [block] {
        if (block)
            block();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    m_subViews = carried;
}

void QVRBetweenControllerViewsAnimation::animateWithDuration(double seconds, std::function<void()> animation,
                                                             std::function<void()> complete)
{
    if (!ready() || !m_view)
        return;
    delegate->betweenControllerViewsAnimationWillBegin();
    // 0.35 seconds becomes 350 ms; a negative duration becomes 0.
    const int ms = qMax(0, qRound(seconds * 1000));
    auto *group = new QParallelAnimationGroup(this);
    const QVariant container = dataSource->betweenControllerViewsAnimationObjectContainer();
    for (int i = 0; i < m_subViews.size(); ++i) {
        QWidget *view = m_subViews.at(i);
        if (!view)
            continue;
        const QRect from = view->geometry();
        // The delegate sets the final geometry directly. It is read as the end value and the view
        // is put back at its start before control returns to the event loop, so the animation
        // covers the whole way.
        delegate->betweenControllerViewsAnimationDidBegin(view, dataSource->betweenControllerViewsAnimationObjectAtIndex(i),
                                                          container);
        const QRect to = view->geometry();
        view->setGeometry(from);
        auto *move = new QPropertyAnimation(view, "geometry", group);
        move->setDuration(ms);
        move->setStartValue(from);
        move->setEndValue(to);
        group->addAnimation(move);
    }
    QPointer<QWidget> layer = m_view;
    // Fades only the layer's background colour from opaque to clear. Lowering the opacity effect
    // instead would fade the carried views too, since they are the layer's children.
    auto *clear = new QVariantAnimation(group);
    clear->setDuration(ms);
    clear->setStartValue(QColor(0, 0, 0, 255));
    clear->setEndValue(QColor(0, 0, 0, 0));
    connect(clear, &QVariantAnimation::valueChanged, this, [layer](const QVariant &value) {
        if (layer)
            setLayerColor(layer, value.value<QColor>());
    });
    group->addAnimation(clear);
    if (animation)
        animation();
    connect(group, &QAbstractAnimation::finished, this, [this, layer, complete] {
        // Deletion waits for the event loop, so the delegate and the complete callback still find
        // the carried views alive. Those that are still children of the layer then go with it.
        if (layer)
            layer->deleteLater();
        // Cleared before the callbacks, so that either of them can prepare a new transition
        // without its state being wiped here.
        m_view = nullptr;
        m_subViews.clear();
        if (delegate)
            delegate->betweenControllerViewsAnimationDidEnd();
        if (complete)
            complete();
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}
