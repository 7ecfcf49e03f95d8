#pragma once

// Friends of the fake gateway: the relation of each member to each of his
// friends over GatewayContacts' friend lists, and the requests that read
// and change it.
//
//   1253  a member's profile ("fmid") with the caller's relation: 1 friend,
//         3 blacklisted by the caller, 2 a friendship that ended, 0 none;
//         a friend's remark ("summary") comes with it, and the caller's
//         labels of him ("labelList") once a label store is installed.
//   1258  the caller's remark for a friend ("summary"; none clears it).
//   1261  "status" 3 blacklists a friend, 1 takes him off the blacklist,
//         2 ends the friendship on both sides.
// 1258 and 1261 are refused for someone who is not the caller's friend.
// An ended friendship is told to the other side (setEndedListener), so
// that his open friend list asks again.
// Every change shows in the friend syncs (1250, 1251) with a new
// modification time; an ended friendship as a row of status 2 in 1251.
//
// The world's "friends" section seeds people of no company ("strangers",
// findable by the member search) and relations by the position of the
// friend in the owner's generated list:
//   "friends": { "strangers": [ { "mid", "mNo", "mName", "mobile", ... } ],
//                "relations": [ { "owner": "10001", "friendIndex": 0, "summary": "..." },
//                               { "owner": "10001", "friendIndex": 1, "status": 3 } ] }
// Install after GatewayContacts.

#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>

class FakeGateway;
class GatewayContacts;

class GatewayFriends {
public:
    static constexpr int kProfile = 1253;
    static constexpr int kRemark = 1258;
    static constexpr int kRelation = 1261;

    GatewayFriends(FakeGateway &gateway, GatewayContacts &contacts);
    ~GatewayFriends();

    void install();
    // Called after `owner` ended his friendship with `fmid` (outside the lock).
    using EndedListener = std::function<void(const QString &owner, const QString &fmid)>;
    void setEndedListener(EndedListener listener);
    // The caller's relation to `mid` as 1253 answers it.
    int relation(const QString &owner, const QString &mid) const;
    QString remark(const QString &owner, const QString &mid) const;

    // The relations (remarks, blacklist, ended friendships) for the state
    // file; the friendships themselves are GatewayContacts'.
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &saved);

private:
    struct State;
    FakeGateway &m_gateway;
    GatewayContacts &m_contacts;
    std::shared_ptr<State> m_state;
};
