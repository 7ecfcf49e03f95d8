#pragma once

// The approval module (the hub's approvalModule): keeps the conversation
// list's one "审批" entry (shared by all companies of the member) and puts
// the member's own new approvals into the approval notification list.
//
// Called from the main thread (the form) and from the receive queue (the
// approval handler); the database stack serialises the writes.

#include <QString>
#include <memory>

class ApprovalData;
class PelmoMsgGroupData;

class ApprovalModule {
public:
    static constexpr quint64 kListType = 12;  // the "审批" entry of the conversation list
    static inline const QString kPublishedText = QStringLiteral("我发起了申请");

    ApprovalModule();
    ~ApprovalModule();

    // The "审批" entry shows the text and time (made when missing).
    void updatePelmoMsgGroup(const QString &text, const QString &lastTime);
    // A new approval of the member's own gets a row ("我发起了申请")
    // unless it has one, and the entry says so.
    void approvalHavePublish(const std::shared_ptr<ApprovalData> &approval);

    // The login member's "审批" entry, live when in use; null when none.
    static std::shared_ptr<PelmoMsgGroupData> talkListEntry();
};
