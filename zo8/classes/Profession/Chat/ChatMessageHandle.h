#pragma once

// Incoming one-to-one chat: chat messages (601) become stored TalkData rows,
// read receipts (603) mark the user's sent messages read, withdrawals (612)
// turn a message into a line. Each kind is announced on the main thread.
//
// Receipts and withdrawals are checked against the login member: a receipt
// only touches the user's own messages to the member who sent it; a
// withdrawal only a message that its withdrawer sent.

#include "Profession/Message/PelmoBaseMessageHandle.h"

#include <QString>
#include <memory>

class TalkData;

class ChatMessageHandle : public PelmoBaseMessageHandle {
public:
    static constexpr quint64 kModuleType = 8;
    static constexpr int kRefreshBit = 64;
    static inline const QString kMessageNotification = QStringLiteral("PelmoChatMessageNotification");
    static inline const QString kReceiptsNotification = QStringLiteral("PelmoChatReceiptsChangeNotification");
    static inline const QString kWithdrawNotification = QStringLiteral("PelmoTalkChehuiProgressNotifications");
    static inline const QString kWithdrawnText = QStringLiteral("撤回了一条消息");

    ChatMessageHandle() : PelmoBaseMessageHandle(kModuleType) {}

    bool handle(const Message &message) override;
    bool respondsToGroupHandle() const override { return true; }
    bool groupHandle(const Messages &group) override;
    bool groupHandleWithRows(const Messages &group, PelmoGroupRows &rows) override;

    // False when a message could not be stored (it is declined).
    bool receiveTalkMsg(const Message &message);
    // The new messages of a group, their conversation rows and (given) the
    // group's received rows in one transaction; false when it did not commit
    // (the engine then offers the messages one by one).
    bool receiveTalkMsgs(const Messages &messages, PelmoGroupRows *rows = nullptr);
    void receiveTalkReachMsg(const Message &message);
    void receiveTalkwithdrawMsg(const Message &message);

    // The chat record a pushed 601 carries, its partner and side decided
    // for the login member, timed by the message's creation; null when the
    // content is no chat message.
    static std::shared_ptr<TalkData> talkOf(const Message &message);
};
