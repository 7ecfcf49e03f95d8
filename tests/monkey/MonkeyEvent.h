#pragma once

// One input of the random-input run: what kind, where (fractions of the
// target window, so the same event lands alike at every width), for how
// long, and which key or text.

#include <QPointF>
#include <QString>

struct MonkeyEvent {
    // Aim: a tap on the touchable widget at fraction from.x() of the list of
    // them, at point `to` of it when it draws several parts; AimHold the
    // same finger held (a row's menu). Entry: the start of a stretch, from
    // root `index` (0 the work bench, 1 the "+" menu, 2 the "me" tab, 3 the
    // contacts tab, 4 the rows of the messages tab) through its entry at
    // fraction from.x().
    enum class Kind { Tap, Hold, Drag, Flick, Back, Swipe, Tab, Key, Text, Rotate, Pause, Aim, AimHold, Entry };
    static constexpr int kEntryRoots = 5;

    Kind kind = Kind::Tap;
    QPointF from;
    QPointF to;
    int durationMs = 0;
    int key = 0;
    QString text;
    int index = 0;  // the tab, or the width for a rotation

    // One line for the failure report: "tap (0.41,0.77)".
    QString describe() const;
};
