#pragma once

// Input as a hand gives it, through the shown window: presses, moves and
// releases at points of a widget (delivered to whatever lies there), and
// wheel turns at a point. Other test folders include it by relative path.

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

namespace HandInput {

// The widget's window and the point in it: QTest's widget overloads hand
// the event to that very widget, where a hand reaches whatever lies there.
inline QWindow *windowOf(QWidget *widget)
{
    return widget->window()->windowHandle();
}

inline QPoint inWindow(QWidget *widget, QPoint at)
{
    return widget->mapTo(widget->window(), at);
}

inline void press(QWidget *widget, QPoint at)
{
    QTest::mousePress(windowOf(widget), Qt::LeftButton, Qt::NoModifier, inWindow(widget, at));
}

inline void moveTo(QWidget *widget, QPoint at)
{
    QTest::mouseMove(windowOf(widget), inWindow(widget, at));
}

inline void release(QWidget *widget, QPoint at)
{
    QTest::mouseRelease(windowOf(widget), Qt::LeftButton, Qt::NoModifier, inWindow(widget, at));
}

inline void tap(QWidget *widget, QPoint at)
{
    press(widget, at);
    release(widget, at);
}

// Presses at from and moves to to in even steps, pausing between them (a
// slow finger); lets go at the end unless asked to hold on.
inline void drag(QWidget *widget, QPoint from, QPoint to, int steps = 6, int pauseMs = 0, bool letGo = true)
{
    press(widget, from);
    for (int step = 1; step <= steps; ++step) {
        if (pauseMs > 0)
            QTest::qWait(pauseMs);
        moveTo(widget, from + (to - from) * step / steps);
    }
    if (letGo)
        release(widget, to);
}

// A wheel turn at a point of the widget: 120 is one notch, negative turns
// towards the user (down the page). The widget under the point gets it and
// passes it up as Qt does.
inline void wheel(QWidget *widget, QPoint at, int angleY, int angleX = 0)
{
    QWidget *window = widget->window();
    const QPoint inWindow = widget->mapTo(window, at);
    QWidget *target = window->childAt(inWindow);
    if (!target)
        target = window;
    const QPoint local = target->mapFrom(window, inWindow);
    QWheelEvent event(QPointF(local), QPointF(target->mapToGlobal(local)), QPoint(), QPoint(angleX, angleY),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Only a wheel event from the device climbs to the parents.
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(target, &event);
}

// The part of a widget the user sees, in the coordinates of another widget.
inline QRect seenIn(const QWidget *widget, const QWidget *other)
{
    const QRect seen = widget->visibleRegion().boundingRect();
    if (seen.isEmpty() || !widget->isVisible())
        return {};
    return QRect(widget->mapTo(other->window(), seen.topLeft()), seen.size())
        .translated(-other->mapTo(other->window(), QPoint(0, 0)));
}

}  // namespace HandInput
