/*
 * The base class lays itself out first on a resize; its text field geometry is then replaced.
 */
#include "WorkCycleReplyToolBar.h"

#include "ui/Button.h"
#include "UIKit/QVRTextView.h"

WorkCycleReplyToolBar *WorkCycleReplyToolBar::newToolBar()
{
    return new WorkCycleReplyToolBar();
}

WorkCycleReplyToolBar::WorkCycleReplyToolBar(QWidget *parent) : WeiboToolBar(parent)
{
    setObjectName(QStringLiteral("WorkCycleReplyToolBar"));
    atButton()->hide();
}

void WorkCycleReplyToolBar::resizeEvent(QResizeEvent *event)
{
    WeiboToolBar::resizeEvent(event);
    atButton()->hide();
    // At 320 by 50 the field is 251 by 38.
    internalTextView()->setGeometry(5, 6, qMax(0, width() - 5 - 64), height() - 12);
}
