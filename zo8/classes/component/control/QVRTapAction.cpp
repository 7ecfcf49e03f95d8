/*
 * Turns a press and release on a widget into a call, using an event filter that is a child of that
 * widget.
 */
#include "QVRTapAction.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {
class TapFilter : public QObject {
public:
    TapFilter(QWidget *view, std::function<void()> action) : QObject(view), m_view(view), m_action(std::move(action))
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressed = true;
            return true;
        }
        if (event->type() != QEvent::MouseButtonRelease || !m_pressed)
            return false;
        // Cleared before the action runs, so one press gives at most one call.
        m_pressed = false;
        // Qt sends the release to the pressed widget even when the pointer has left it, hence the
        // test; such a release is swallowed without running the action.
        if (m_view->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()) && m_action)
            m_action();
        return true;
    }

private:
    QWidget *m_view;
    std::function<void()> m_action;
    bool m_pressed = false;
};
}  // namespace

void QVRTapAction::add(QWidget *view, std::function<void()> action)
{
    if (view)
        new TapFilter(view, std::move(action));
}
