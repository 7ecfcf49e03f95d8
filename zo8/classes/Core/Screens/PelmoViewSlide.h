#pragma once

// The slide of the boards that take the keyboard's place: in from zero
// height at the bottom edge of a view, out by moving down. A new slide of
// the same board stops the one running; a stopped slide does not finish,
// so a board whose slide-out was cut short stays where it is.

#include <QRect>
#include <functional>

class QWidget;

class PelmoViewSlide {
public:
    static constexpr int kDurationMs = 250;

    // Adds the board to the view (when not there yet) at (0, view height,
    // width, 0) and slides it to the frame.
    static void slideIn(QWidget *board, QWidget *view, int width, const QRect &frame);
    // Slides the board down by the distance; when the slide finishes the
    // board leaves its view and the completion, if any, runs.
    static void slideOut(QWidget *board, int distance, std::function<void()> completion);
    static void stop(QWidget *board);
};
