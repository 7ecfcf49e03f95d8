#pragma once

// Told when a transition begins and ends; places each carried view (its
// geometry, in the key window's coordinates) where it belongs on the new
// screen. The move is animated from where the view was.

#include <QVariant>

class QWidget;

class QVRBetweenControllerViewsAnimationDelegate {
public:
    virtual ~QVRBetweenControllerViewsAnimationDelegate() = default;
    virtual void betweenControllerViewsAnimationDidBegin(QWidget *view, const QVariant &object,
                                                         const QVariant &objectContainer) = 0;
    virtual void betweenControllerViewsAnimationWillBegin() {}
    virtual void betweenControllerViewsAnimationDidEnd() {}
};
