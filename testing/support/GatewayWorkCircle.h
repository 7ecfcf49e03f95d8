#pragma once

// Work-circle answers of the fake gateway: each member's friends' posts
// (friends of the generated world, across companies), with scopes over the
// author's friend labels, reminded friends, praise and replies, and covers.
// Requests (no company id anywhere; a member sees a post when he wrote it,
// or is the author's friend and the scope lets him: 1 public, 2 private,
// 3 shown to the labels of "labelIds", 4 hidden from them):
//   1408  the asker's visible posts, newest first, "size" a page, ids below
//         "nextId"; "forReply" "1" includes praise and replies; with "oid"
//         only that member's posts (his album)
//   1409  reply to "msId" with "content" (empty refused), answering "upId"
//   1410  delete reply "replyId": its author only
//   1412 / 1413  praise / withdraw on "msId"
//   1414  delete post "msId": its author only
//   1415  one post "msId"
//   1416  the cover of "oid", else the asker's; 1417 sets it to an
//         uploaded "fileId"
//   1407  publishes the asker's post: "content", "fiIds" (at most nine
//         files he uploaded), "link" with "type" "2", the place fields,
//         "isPub" 1 to 4, "labels" (his own labels; required by 3 and 4),
//         "mids" (reminded friends; only his friends who see the post are
//         kept and alerted); a post with nothing to show is refused; the
//         answer's post names its id as "id" too
// Unknown or invisible posts are refused with a message.
// Each change queues 1407, 1409, 1410, 1412, 1413 or 1414 (GatewayMessages)
// to the members concerned: a post to the friends who see it, a reply to
// the author and the member answered, praise to the author, a deletion to
// those who saw the post.
//
// World section "workCircle":
//   {"friendsOf": [seeded member ids made friends of each other],
//    "count": N, "days": D,
//    "templates": [{"content", "files": [file keys], "place": {"addr",
//                   "adName", "px", "py"}, "link": {...}, "authority",
//                   "labelIndexes"}],
//    "replies": [texts], "schedule": [{"afterSeconds", "from", "action",
//                "content", "target": "own" | "friend"}]}
// N posts are made from the templates in turn over the last D days, by the
// seeded members and their generated friends in turn, ids from kFirstId.
// The schedule runs once per member and world (kept across restarts), some
// seconds after his first 1408: "from" is one of his friends by position;
// "own" targets the member's newest own post at that first page.
// Loopback control: POST /local/work_circle {"from", "action": "post" |
// "reply" | "praise" | "unpraise" | "delete", "msgId", "content", "upId",
// "replyId", "authority", "labelIds"}; answers {"ret": 0, "msgId"} or a
// refusal with a message.
// Kept in state.json by the gateway program.
// Install after loadWorld(), GatewayContacts and GatewayMessages.

#include <QJsonObject>
#include <QString>
#include <memory>

class FakeGateway;
class GatewayContacts;
class GatewayMessages;
class GatewayOutbox;
struct GatewayRequest;

class GatewayWorkCircle {
public:
    static constexpr qint64 kFirstId = 7100000001LL;

    GatewayWorkCircle(FakeGateway &gateway, GatewayContacts &contacts, GatewayMessages &messages);
    ~GatewayWorkCircle();

    void install();
    // Publishing (1407) through the outbox's answers, so that its refuse and
    // hold modes apply.
    void useOutbox(GatewayOutbox &outbox);
    QJsonObject publish(const GatewayRequest &request);
    // Acts as the control endpoint does.
    QJsonObject act(const QJsonObject &event);
    QJsonObject post(const QString &msgId) const;
    // The newest post ids, newest first.
    QStringList postIds() const;
    // What a restart keeps (GatewayStateFile): posts with their replies and
    // praisers, covers, the next ids, and the schedule's progress: it acts
    // once per member and world.
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &state);

private:
    // The action a schedule entry armed for "member" takes: who, and on
    // which post; empty when he has no such friend or post.
    QJsonObject scheduled(const QJsonObject &event);

    struct State;
    FakeGateway &m_gateway;
    GatewayContacts &m_contacts;
    GatewayMessages &m_messages;
    std::shared_ptr<State> m_state;
};
