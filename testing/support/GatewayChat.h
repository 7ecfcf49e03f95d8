#pragma once

// One-to-one chat answers of the fake gateway, so that two clients logged in
// as two members talk to each other:
//   601  stores the message in the pair's conversation, delivers it into the
//        partner's inbox as a 601 (dictionary form, friend_id the sender) and
//        answers {"object": {"sendNo", "sendTime"}} with the same number;
//        a repeat of a message id ("globalMsgId") the sender used before is
//        answered as the first send and delivered no more
//   603  delivers the read report into the partner's inbox (belongId: the
//        reporting member)
//   612  withdraws the sender's own messages ("sendNos") in the stored
//        conversation and delivers the withdrawal to the partner; refused
//        when none of them is his
//   610  pages the pair's conversation by send number (prevId: the newest
//        page below it, nextId: the oldest page above it; 20 a page), me_id
//        the sender; with "keyword" only the messages holding it, newest
//        "size" (at most 100)
//   611  deletes the member's message "sendNo" from the conversation
//   941  records an opened red envelope (refused without "issuedMid" or
//        when "getMid" is not the asking member)
//   608  answers the member's mute state for "fromMid" ({"object": {"remind"}},
//        1 alerts on, 2 muted; on until set)
//   609  sets it ("fromMid", "remind" "1" or "2")
// The world's "chat" section seeds histories and auto-replies:
//   "chat": {"history": [{"from", "to", "type", "content"}],
//            "autoReply": {"members": [...], "afterSeconds": 3, "text": "..."}}
// and the "chatArchive" section older texts, alternating between two members:
//   "chatArchive": {"conversations": [{"a", "b", "count", "text" with %1}]}
// Seeded messages get send numbers 1, 2, ... oldest first, ten minutes apart.
// A member listed under autoReply answers every text with the canned text.
// Install after loadWorld() and GatewayMessages.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>

class FakeGateway;
class GatewayMessages;

class GatewayChat {
public:
    static constexpr int kPageSize = 20;
    static constexpr qint64 kSeedSpacingMs = 600000;

    GatewayChat(FakeGateway &gateway, GatewayMessages &messages);
    ~GatewayChat();

    void install();
    // The stored conversation of two members, oldest first (dictionary form
    // plus "msgId" and "sendNo").
    QList<QJsonObject> conversation(const QString &a, const QString &b) const;
    // Request 941 as received ("mid", "coId", "issuedMid", "getMid", "type",
    // "universal").
    QList<QJsonObject> openedEnvelopes() const;
    // What a restart keeps (GatewayStateFile): every stored message and the
    // mute states.
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &state);

private:
    struct State;
    FakeGateway &m_gateway;
    std::shared_ptr<State> m_state;
};
