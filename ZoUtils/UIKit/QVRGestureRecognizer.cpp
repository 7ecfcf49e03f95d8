/*
 * Watches a view's mouse events through an event filter and emits recognized() for a left click
 * released inside the view, or for a double click when two or more taps are required.
 */
#include "QVRGestureRecognizer.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

QVRGestureRecognizer::QVRGestureRecognizer(QWidget *view, int numberOfTapsRequired)
    : QObject(view)
    , m_view(view)
    , m_taps(qMax(1, numberOfTapsRequired))
{
    if (view)
        view->installEventFilter(this);
}

void QVRGestureRecognizer::recognize()
{
    if (m_enabled)
        emit recognized();
}

bool QVRGestureRecognizer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && m_enabled) {
        if (m_taps == 1 && event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton && m_view->rect().contains(mouse->position().toPoint()))
                emit recognized();
        } else if (m_taps >= 2 && event->type() == QEvent::MouseButtonDblClick) {
            emit recognized();
        }
    }
    // The event is passed on, not swallowed, so the view still gets the click itself.
    return QObject::eventFilter(watched, event);
}
