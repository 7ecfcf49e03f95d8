/*
 * Runs the area's action on a left-button release that ends inside it.
 */
#include "AttendTapArea.h"

#include <QMouseEvent>

void AttendTapArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
    QWidget::mouseReleaseEvent(event);
}
