#pragma once

// Incoming discussion messages (module type 2): created, changed and
// deleted discussions, new and withdrawn messages, members who left or were
// removed, and join applications. Pulled messages (906) arrive as one group
// per pull and are stored in one transaction, with their local ids, their
// conversation entries and the engine's received rows.
//
// Runs on the receive engine's queue; the discussion notifications are
// posted on the main thread while the queue waits.

#include "Profession/Message/PelmoBaseMessageHandle.h"

#include <QString>

class DiscussMessageHandle : public PelmoBaseMessageHandle {
public:
    static constexpr int kModuleType = 2;
    static constexpr int kRefreshBit = 8;
    static constexpr int kQueryChunk = 400;  // ids bound in one duplicate query
    static inline const QString kWithdrawnText = QStringLiteral("撤回了一条消息");

    DiscussMessageHandle() : PelmoBaseMessageHandle(kModuleType) {}

    bool handle(const Message &message) override;
    bool respondsToGroupHandle() const override { return true; }
    bool groupHandle(const Messages &group) override;
    bool groupHandleWithRows(const Messages &group, PelmoGroupRows &rows) override;

    // The mute text a discussion message passes on: null, "1" or "2".
    static QString remindOf(const PelmoMsgReceivedModel &message);

private:
    // False when the message could not be stored (it is declined).
    bool receiveProgress(const Message &message);
    // rows: the engine's received rows, stored in the same transaction.
    void receiveProgresses(const Messages &messages, PelmoGroupRows *rows);
    void receiveWithdraw(const Message &message);
    void receiveCreated(const Message &message);
    void receiveChanged(const Message &message);
    void receiveDeleted(const Message &message);
    void receiveApply(const Message &message);
    void receiveDecided(const Message &message);
};
