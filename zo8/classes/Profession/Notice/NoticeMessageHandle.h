#pragma once

// Incoming notices (module type 9): a 404 announces a published notice. Its
// list copy and message copy are stored and the notice conversation shows
// it; the message is filed under category 12 with the notice's category as
// belongId and refresh bit 1. Every other type is refused.
//
// Content that is no JSON object is taken and acknowledged without storing
// anything, and the notice conversation stays as it was (log line).

#include "Profession/Message/PelmoBaseMessageHandle.h"

class NoticeMessageHandle : public PelmoBaseMessageHandle {
public:
    static constexpr int kModuleType = 9;
    static constexpr int kRefreshBit = 1;

    NoticeMessageHandle() : PelmoBaseMessageHandle(kModuleType) {}

    bool handle(const Message &message) override;
    // A pulled group of notices is stored in one transaction with the
    // engine's received rows.
    bool respondsToGroupHandle() const override { return true; }
    bool groupHandleWithRows(const Messages &group, PelmoGroupRows &rows) override;
    void receiveNoticeMsg(const Message &message);
};
