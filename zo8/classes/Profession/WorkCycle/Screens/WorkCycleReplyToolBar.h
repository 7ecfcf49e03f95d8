#pragma once

// The work circle's reply bar: the shared reply bar without its @ button,
// the text field taking its room. Used by the feed, the post detail and
// the CRM record screens.

#include "Profession/Share/WeiboToolBar.h"

class WorkCycleReplyToolBar : public WeiboToolBar {
    Q_OBJECT
public:
    static WorkCycleReplyToolBar *newToolBar();
    explicit WorkCycleReplyToolBar(QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;
};
