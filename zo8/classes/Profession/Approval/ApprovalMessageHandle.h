#pragma once

// Incoming approval messages (module type 21): a new approval waiting for
// the member's decision (1807), a reply (1821), an approver's decision
// (1822) and a nudge (1823). Each updates the approval's row of the
// notification list and the "审批" entry, and stamps the message with its
// category and approval so that it is counted on that row. Every other type
// is refused.
//
// Runs on the receive engine's queue. Rows are the login member's, found by
// his id, the approval and the message's company. A new approval of a
// company the member does not belong to is taken but stores nothing. A
// pulled group of one type is written in one transaction (ApprovalBatch).

#include "Profession/Message/PelmoBaseMessageHandle.h"

#include <QString>
#include <functional>
#include <memory>

class ApprovalModule;

class ApprovalMessageHandle : public PelmoBaseMessageHandle {
public:
    static constexpr int kModuleType = 21;
    static constexpr int kRefreshBit = 1;
    // Message categories.
    static constexpr int kPublishCategory = 25;
    static constexpr int kReplyCategory = 26;
    static constexpr int kDealCategory = 27;
    static constexpr int kShakeCategory = 28;
    static inline const QString kListUpdateNotification = QStringLiteral("ApprovalListUpteNotification");

    ApprovalMessageHandle() : PelmoBaseMessageHandle(kModuleType) {}

    bool handle(const Message &message) override;
    // A pulled group is stored in one transaction with the engine's
    // received rows (ApprovalBatch).
    bool respondsToGroupHandle() const override { return true; }
    bool groupHandleWithRows(const Messages &group, PelmoGroupRows &rows) override;

    void receiveApprovalPublish(const Message &message);
    void receiveApprovalReply(const Message &message);
    void receiveApprovalDeal(const Message &message);
    void receiveApprovalShake(const Message &message, const std::function<void(bool)> &complete);

private:
    static std::shared_ptr<ApprovalModule> module();
};
