#pragma once

// Supplies the views a transition carries and the objects they stand for.

#include <QVariant>

class QWidget;

class QVRBetweenControllerViewsAnimationDataSource {
public:
    virtual ~QVRBetweenControllerViewsAnimationDataSource() = default;
    virtual int betweenControllerViewsAnimationViewsCount() = 0;
    virtual QWidget *betweenControllerViewsAnimationViewAtIndex(int index) = 0;
    virtual QVariant betweenControllerViewsAnimationObjectAtIndex(int index) = 0;
    virtual QVariant betweenControllerViewsAnimationObjectContainer() = 0;
};
