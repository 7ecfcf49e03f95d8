#pragma once

// Keeps a view's size to the rules it holds: applied now and again after
// each resize. A child of the view, so it goes with it.

#include "QVRLayoutConstraint.h"

#include <QList>
#include <QObject>

class QWidget;

class QVRAdaptiveImageConstraints : public QObject {
    Q_OBJECT
public:
    QVRAdaptiveImageConstraints(QWidget *view, const QList<QVRLayoutConstraint> &constraints);
    ~QVRAdaptiveImageConstraints() override;

    QList<QVRLayoutConstraint> constraints() const { return m_constraints; }
    void apply();
    // Takes the rules off the view (its size is free again).
    void removeFromView();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_view;
    QList<QVRLayoutConstraint> m_constraints;
    bool m_applying = false;
};
