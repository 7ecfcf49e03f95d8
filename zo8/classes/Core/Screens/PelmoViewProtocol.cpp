/*
 * Parents a panel to a view and animates its geometry up to the target frame.
 */
#include "PelmoViewProtocol.h"

#include <QPropertyAnimation>
#include <QWidget>

void PelmoViewProtocol::slideIn(QWidget *panel, QWidget *view, const QRect &frame, int width, int ms)
{
    panel->setParent(view);
    panel->setGeometry(0, view->height(), width, 0);
    panel->show();
    panel->raise();
    // Without a start value the slide begins at the geometry set above.
    auto *slide = new QPropertyAnimation(panel, "geometry", panel);
    slide->setDuration(ms);
    slide->setEndValue(frame);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}
