#pragma once

// The work circle's reply bar: the shared reply bar without its @ button,
// the text field taking its room. Used by the feed, the post detail and
// the CRM record screens.

#include "Profession/Share/WeiboToolBar.h"

class TableView;

class WorkCycleReplyToolBar : public WeiboToolBar {
    Q_OBJECT
public:
    static WorkCycleReplyToolBar *newToolBar();
    explicit WorkCycleReplyToolBar(QWidget *parent = nullptr);

    // Scrolls the table so that the answered row (content coordinates)
    // ends above the bar, as far as the content allows. Called before the
    // bar shows: the screens put the bar away when their list scrolls.
    static void keepAbove(TableView *table, const QRect &row);

protected:
    void resizeEvent(QResizeEvent *event) override;
};
