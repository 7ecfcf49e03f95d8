/*
 * Turns a list of width and height rules into fixed sizes on one widget. The constructor and an
 * event filter on the widget both lead to apply, which works through the rules in list order.
 * Removing the rules also takes the filter off, so later resizes do nothing.
 */
#include "QVRAdaptiveImageConstraints.h"

#include <QEvent>
#include <QWidget>
#include <cmath>

QVRAdaptiveImageConstraints::QVRAdaptiveImageConstraints(QWidget *view, const QList<QVRLayoutConstraint> &constraints)
    : QObject(view), m_view(view), m_constraints(constraints)
{
    view->installEventFilter(this);
    apply();
}

QVRAdaptiveImageConstraints::~QVRAdaptiveImageConstraints() = default;

void QVRAdaptiveImageConstraints::removeFromView()
{
    m_view->removeEventFilter(this);
    m_view->setMinimumSize(0, 0);
    m_view->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_constraints.clear();
}

void QVRAdaptiveImageConstraints::apply()
{
    // setFixedWidth and setFixedHeight can send a resize event straight back through eventFilter;
    // the flag stops that from recursing.
    if (m_applying)
        return;
    m_applying = true;
    for (const QVRLayoutConstraint &c : m_constraints) {
        // Stays 0 when the rule relates to neither side, so the constant alone decides.
        double related = 0;
        if (c.relatedAttribute == QVRLayoutConstraint::Attribute::Width)
            related = m_view->width();
        else if (c.relatedAttribute == QVRLayoutConstraint::Attribute::Height)
            related = m_view->height();
        // With multiplier 0.5, constant 10 and a width of 200 this gives 110; a negative result
        // becomes 0.
        const int value = std::max(0, int(std::lround(c.multiplier * related + c.constant)));
        if (c.attribute == QVRLayoutConstraint::Attribute::Width)
            m_view->setFixedWidth(value);
        else if (c.attribute == QVRLayoutConstraint::Attribute::Height)
            m_view->setFixedHeight(value);
    }
    m_view->updateGeometry();
    m_applying = false;
}

bool QVRAdaptiveImageConstraints::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::Resize)
        apply();
    return QObject::eventFilter(watched, event);
}
