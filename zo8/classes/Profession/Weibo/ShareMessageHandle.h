#pragma once

// Incoming colleague-circle messages (module type 1, refresh bit 2): new
// posts (502), replies (505), deleted posts (506) and replies (507), praise
// (522) and withdrawn praise (523). Every other type is refused.
//
// A new post is stored twice for the member the message is for: the feed
// copy and the message copy. A reply or praise whose post has no message
// copy fetches the post (504); the answer is stored on the receive queue
// after the pull's commit, never racing the engine's own write of the
// message. Deletions touch only that member's rows (replies are the
// server's, alike for everyone, and go by post or reply id). Every look-up
// and delete binds its values.

#include "Profession/Message/PelmoBaseMessageHandle.h"

#include <QString>
#include <functional>
#include <memory>

class PelmoMsgReceivedModel;
class WeiboData;

class ShareMessageHandle : public PelmoBaseMessageHandle {
public:
    static constexpr int kModuleType = 1;
    static constexpr int kRefreshBit = 2;
    static constexpr int kLoadRequest = 504;

    ShareMessageHandle() : PelmoBaseMessageHandle(kModuleType) {}

    bool handle(const Message &message) override;
    // A pulled group of posts, replies or praise is stored in one
    // transaction with the engine's received rows; deletions go one by one.
    bool respondsToGroupHandle() const override { return true; }
    bool groupHandleWithRows(const Messages &group, PelmoGroupRows &rows) override;

    void receiveWeiboMsg(const Message &message);
    void receiveWeiboReplyMsg(const Message &message);
    void deleteWeiboMsg(const Message &message);
    void deleteWeiboReplyMsg(const Message &message);
    void weiboFavour(const Message &message);
    void weiboCancelFavour(const Message &message);

    // The stored copy of a post of the member (temp: the message copy),
    // looked up in the open batch first; null when none.
    static std::shared_ptr<WeiboData> storedPost(const QString &owner, const QString &msgId, bool temp);

    // The member a message is for: its mid, else the login member.
    static QString ownerOf(const PelmoMsgReceivedModel &message);

private:
    void praise(const Message &message, bool favour);
    // Asks for the post (504) once the current batch has committed (at
    // once without one) and stores the answer as the owner's message copy
    // on the receive queue, then runs `stored` there with it. A failed
    // request stores and runs nothing.
    static void fetchMessageCopy(const QString &owner, const QString &msgId, const QString &coId, bool companyAlways,
                                 std::function<void(const std::shared_ptr<WeiboData> &)> stored);
};
