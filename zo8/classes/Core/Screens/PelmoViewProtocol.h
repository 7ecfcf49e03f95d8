#pragma once

// A screen whose view can be dropped over another screen as an overlay.

#include <QRect>
#include <functional>

class QWidget;

class PelmoViewProtocol {
public:
    using Animation = std::function<void()>;

    virtual ~PelmoViewProtocol() = default;
    // Without an animation: shown at once. With one: the callback runs as
    // the animation and the view takes its frame when it ends.
    virtual void showInView(QWidget *view, const QRect &frame, Animation animation) = 0;
    virtual void hide(Animation animation) = 0;

    // Puts the panel into the view just below its bottom edge, `width` wide,
    // and slides it up to the frame in `ms` milliseconds.
    static void slideIn(QWidget *panel, QWidget *view, const QRect &frame, int width, int ms = 250);
};
