#pragma once

// Turning the wheels of an OptionPicker as a hand does: mouse-wheel notches
// at a column's place, drags, taps on a neighbour and keys into the focused
// column. Other test folders include it through its relative path.

#include "ui/OptionPicker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>

namespace WheelInput {

inline QWidget *column(OptionPicker *picker, int index)
{
    return picker ? picker->columnWidget(index) : nullptr;
}

// Lets a wheel that slides to its row come to rest.
inline void rest(OptionPicker *picker)
{
    QElapsedTimer clock;
    clock.start();
    do {
        QTest::qWait(10);
    } while (picker && picker->isTurning() && clock.elapsed() < 2000);
}

// Notches of the mouse wheel over the column's middle, in one spin:
// positive turns towards the later rows (the wheel rolled towards the user).
inline void spin(OptionPicker *picker, int index, int notches)
{
    QWidget *target = column(picker, index);
    if (!target)
        return;
    QWidget *top = target->window();
    const QPoint inTop = target->mapTo(top, target->rect().center());
    // Sent to what lies at that place of the window, as the system does.
    // (A wheel never shown in a window takes the event itself.)
    QWidget *under = top->childAt(inTop);
    if (!under)
        under = target;
    const QPoint local = under->mapFrom(top, inTop);
    for (int n = 0; n < qAbs(notches); ++n) {
        QWheelEvent event(QPointF(local), QPointF(under->mapToGlobal(local)), QPoint(),
                          QPoint(0, notches > 0 ? -120 : 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(under, &event);
    }
}

// A spin, and the wheel left to stop.
inline void turn(OptionPicker *picker, int index, int notches)
{
    spin(picker, index, notches);
    rest(picker);
}

// As many notches as bring the column to the row.
inline void turnTo(OptionPicker *picker, int index, int row)
{
    if (picker)
        turn(picker, index, row - picker->selectedRow(index));
}

// A press on the column's middle, a move of dy points in small steps and a
// release there.
inline void drag(OptionPicker *picker, int index, int dy)
{
    QPointer<QWidget> target = column(picker, index);
    if (!target)
        return;
    const QPoint from = target->rect().center();
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, from);
    const int steps = qMax(1, qAbs(dy) / 5);
    for (int s = 1; s <= steps && target; ++s)
        QTest::mouseMove(target, from + QPoint(0, dy * s / steps));
    if (target)
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, dy));
    rest(picker);
}

// A tap on the row that many rows below (negative: above) the band.
inline void tap(OptionPicker *picker, int index, int rowsFromBand)
{
    QWidget *target = column(picker, index);
    if (!target)
        return;
    const QPoint at = target->rect().center() + QPoint(0, rowsFromBand * picker->rowHeight());
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
    rest(picker);
}

// Keys into the column the user focused with a click on its band.
inline void keys(OptionPicker *picker, int index, const QList<Qt::Key> &pressed)
{
    QWidget *target = column(picker, index);
    if (!target)
        return;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
    for (Qt::Key key : pressed) {
        QWidget *focused = QApplication::focusWidget();
        if (!focused)
            focused = target->window()->focusWidget();
        if (focused)
            QTest::keyClick(focused, key);
    }
    rest(picker);
}

}  // namespace WheelInput
