#pragma once

// Where a finger would land: the widgets on the window a user could touch
// (shown, enabled, not covered at their centre, of a kind that answers a
// tap), in the widget tree's order so that a seeded pick replays, and what a
// tap changed, for the list of taps after which nothing happened.

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>

class QWidget;
class Window;

namespace MonkeyAim {

// The touchable widgets on `top` (a window) inside `within` (null: all of
// it), none of them inside one of `excluded`.
QList<QWidget *> touchables(QWidget *top, QWidget *within = nullptr, const QList<QWidget *> &excluded = {});

// The point of `top` to tap on `widget`: its centre, or for a widget drawing
// several parts (a tab bar, an index bar, segments, a picker) the point
// (u, v) of it, fractions of its size.
QPointF pointIn(QWidget *widget, QWidget *top, double u, double v);

// A button, a cell or a bar item: a tap on it should do something.
bool isPressable(QWidget *widget);
// A text field or text view.
bool isField(QWidget *widget);

// "Button \"保存\"", "TableViewCell \"李娜\"" for the report.
QString describe(QWidget *widget);

// What the user sees, reduced to what a tap may change.
struct Look {
    QString layers;     // screens, alerts, sheets, pop-ups
    int requests = 0;   // requests the gateway answered
    QString own;        // the tapped widget's state
    size_t shown = 0;   // texts, rows and scroll positions of the window
    QPointer<QWidget> focus;
    bool targetGone = false;

    bool operator==(const Look &other) const;
};
Look look(Window *window, const QString &layers, int requests, QWidget *target);

}  // namespace MonkeyAim
