/*
 * Adds company id hand-over, clean-up of popped screens and a left-edge back swipe to the
 * navigation stack. The swipe is read from an event filter on the whole application, since mouse
 * events go to whichever child widget lies under the pointer. A press arms the tracking, moves are
 * measured against its start, and a long enough sideways drag calls
 * gestureRecognizerShouldBegin(), which runs the visible screen's back action.
 */
#include "BaseNavViewController.h"

#include "PelmoImage.h"
#include "UIViewControllerPelmo.h"

#include "ui/EventTarget.h"
#include "ui/NavigationBar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QtMath>

BaseNavViewController::BaseNavViewController(ViewController *rootViewController, QWidget *parent)
    : NavigationController(rootViewController, parent)
{
    qApp->installEventFilter(this);
}

BaseNavViewController::~BaseNavViewController()
{
    qApp->removeEventFilter(this);
}

void BaseNavViewController::viewDidLoad()
{
    NavigationController::viewDidLoad();
    QFont font;
    font.setPixelSize(19);
    font.setBold(true);
    navigationBar()->setTitleTextAttributes(font, Qt::white);
    navigationBar()->setBackgroundImage(QPixmap::fromImage(PelmoImage::imageNamed(QStringLiteral("top_bg.png"))));
}

void BaseNavViewController::pushViewController(ViewController *screen, bool animated)
{
    const QList<ViewController *> stack = viewControllers();
    if (screen && !stack.isEmpty()) {
        // The id is set before the base class pushes, so the screen already holds it when the push
        // begins. "57" is handed on; "0", an empty id or text that is no whole number is not, and
        // the new screen keeps its own.
        const QString coId = UIViewControllerPelmo::coId(stack.last());
        if (!coId.isEmpty() && coId.toLongLong() != 0)
            UIViewControllerPelmo::setCoId(screen, coId);
    }
    NavigationController::pushViewController(screen, animated);
}

ViewController *BaseNavViewController::popViewController(bool animated)
{
    ViewController *popped = NavigationController::popViewController(animated);
    // Clearing waits until the base class has taken the screen off the stack, and is skipped when
    // nothing was popped.
    if (popped)
        UIViewControllerPelmo::clear(popped);
    return popped;
}

QList<ViewController *> BaseNavViewController::popToViewController(ViewController *screen, bool animated)
{
    const QList<ViewController *> popped = NavigationController::popToViewController(screen, animated);
    for (ViewController *each : popped)
        UIViewControllerPelmo::clear(each);
    return popped;
}

QList<ViewController *> BaseNavViewController::popToRootViewController(bool animated)
{
    const QList<ViewController *> popped = NavigationController::popToRootViewController(animated);
    for (ViewController *each : popped)
        UIViewControllerPelmo::clear(each);
    return popped;
}

void BaseNavViewController::presentViewController(ViewController *screen, bool animated, Completion completion)
{
    if (screen) {
        screen->clearFocus();
        const QString coId = UIViewControllerPelmo::coId(this);
        if (!coId.isEmpty() && coId.toLongLong() != 0)
            UIViewControllerPelmo::setCoId(screen, coId);
    }
    NavigationController::presentViewController(screen, animated, std::move(completion));
}

bool BaseNavViewController::gestureRecognizerShouldBegin()
{
    if (m_gestureEnabled && viewControllers().size() > 1) {
        if (ViewController *visible = visibleViewController())
            visible->backAction();
    }
    return false;
}

bool BaseNavViewController::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    QWidget *widget = EventTarget::widget(watched);
    // The filter sees the mouse events of every window, so those outside this container's own
    // widget tree are passed over, as is everything while the container is hidden.
    if (!widget || !isVisible() || (widget != this && !isAncestorOf(widget)))
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    // Positions are mapped into this container, so that a drag crossing several child widgets is
    // measured in one coordinate system.
    const QPoint local = mapFromGlobal(mouse->globalPosition().toPoint());
    switch (type) {
    case QEvent::MouseButtonPress: {
        const int barBottom = isNavigationBarHidden() ? 0 : navigationBar()->geometry().bottom();
        // Each press sets the state anew. Qt may offer one press again to parent widgets, which
        // only repeats the same values.
        m_tracking = mouse->button() == Qt::LeftButton && local.x() <= kEdgeWidth && local.y() > barBottom;
        m_fired = false;
        m_start = local;
        break;
    }
    case QEvent::MouseMove: {
        if (!m_tracking || m_fired)
            break;
        const int dx = local.x() - m_start.x();
        const int dy = qAbs(local.y() - m_start.y());
        // From a start at (5, 200), a move to (45, 215) gives dx 40 and dy 15, and 40 > 30 fires.
        // At (45, 220) dy is 20, and 40 > 40 fails, so the drag goes on being watched.
        if (dx >= kSwipeDistance && dx > 2 * dy) {
            // Set before the call, so that moves arriving while the back action runs cannot start
            // it again.
            m_fired = true;
            gestureRecognizerShouldBegin();
            // Only the move that fires is withheld from its widget; all other events pass through.
            return true;
        }
        break;
    }
    // Only a release gets here, because other event types were turned away at the top.
    default:
        m_tracking = false;
        break;
    }
    return false;
}
