#pragma once

// What a progress entry row asks of the screen that lists it. Every
// operation is optional: the defaults do nothing. The row never sends a
// request itself.

#include <memory>

class WorkProgressData;
class WorkTalkCell;

class WorkTalkCellDelegate {
public:
    using Progress = std::shared_ptr<WorkProgressData>;

    virtual ~WorkTalkCellDelegate() = default;

    // The user confirmed "删除进展".
    virtual void workTalkCellDeleteAction(WorkTalkCell *, const Progress &) {}
    // Declared for the screens; no row sends it.
    virtual void workTalkCellShareAction(WorkTalkCell *, const Progress &) {}
    // The reply button was tapped.
    virtual void workTalkCellReplyAction(WorkTalkCell *, const Progress &) {}
    // The user confirmed "再次发送" of a failed entry.
    virtual void workTalkCellFailedReplyAction(WorkTalkCell *, const Progress &) {}
};
