#pragma once

// Colleague-circle answers of the fake gateway: the demo company's
// categories, posts, replies, praise and covers.
// Requests:
//   503  the company's posts, newest first, after "nextId", "size" (at most
//        80), one category by "clId", a text by "keyword"
//   504  one post ("msId") of the asking member's company; others refused
//   505, 506, 507, 522, 523  the member's reply ("msId", "content",
//        "upId", a reply of that post), post deletion ("msId"), reply deletion ("reId"), praise
//        and its withdrawal ("msId"), checked and announced as the control's
//   513  posts of the members followed (at first every seeded member
//        follows the other seeded members); 514 posts mentioning the member, one author
//        by "memberId"
//   509  the company's categories ("mCoId"), "size" of them after "nextId"
//   511  follows ("status" 1) or unfollows (2) "memberId" of the same
//        company; oneself or another company's member refused
//   512  the asking member's follows, newest first, "size" of them below
//        "nextId" (an "attentId")
//   517, 518  the asking member's circle reminder in his company ("wType":
//        2 on, 1 off; 2 until set; any other value refused)
//   515  the asking member's cover ({"object"} only when he has one)
//   516  sets the asking member's cover to "fileId", a file he uploaded
//        under 519; anything else is refused with a message
// Ids are 64-bit decimal text. Kept in state.json by the gateway program.
//
// World section "colleagueCircle":
//   {"categories": [names], "count": N, "days": D, "seed": S,
//    "texts": [texts with emoji codes, @names and #topics#],
//    "replies": [texts], "pictures": [file keys], "videos": [file keys],
//    "links": [{"title", "content", "url" ("{base}": the gateway)}],
//    "places": [{"adName", "addr", "px", "py"}],
//    "covers": [{"mid", "file"}],
//    "schedule": [{"afterSeconds", "action", "from", ... as the control}]}
// N posts over the last D days by generated colleagues (every seventh by a
// seeded member), with pictures, a video, links, places, praise and
// replies. "from": "generated:<n>" names the n-th generated colleague (by
// member id). The schedule runs once per world (kept across restarts), some
// seconds after the first message pull of a seeded member; in it "msgId":
// "latestOf:<mid>" names that member's newest seeded post (in the control,
// his newest post).
//
// Loopback control: POST /local/colleague_circle {"from", "action": "post"
// ("content", "clId", "files": [keys], "place": index, "link": index) |
// "reply" ("msgId", "content", "upReplyId") | "delete" ("msgId"; the author
// or an administrator) | "deleteReply" ("replyId") | "praise" ("msgId") |
// "unpraise" ("msgId")}; answers {"ret": 0, "msgId"/"replyId"} or
// {"ret": -1, "msg"}. Each action queues its message (502, 505, 506, 507,
// 522, 523) to the seeded members concerned: a new post to the company
// (alerting for those it mentions, silent for the rest), a reply to the
// author, the member answered and those mentioned, a praise to the author.
// Install after loadWorld() and GatewayMessages.

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>

class FakeGateway;
class GatewayMessages;
class GatewayOutbox;
struct GatewayRequest;

class GatewayColleagueCircle {
public:
    static constexpr qint64 kFirstMsgId = 5000000001LL;
    static constexpr qint64 kFirstReplyId = 5100000001LL;
    static constexpr qint64 kFirstClId = 5200000001LL;
    static constexpr qint64 kFirstAttentId = 5300000001LL;

    GatewayColleagueCircle(FakeGateway &gateway, GatewayMessages &messages);
    ~GatewayColleagueCircle();

    void install();
    // Publishing (502) through the outbox's answers, so that its refuse and
    // hold modes apply.
    void useOutbox(GatewayOutbox &outbox);
    // Acts as the control endpoint does.
    QJsonObject act(const QJsonObject &event);
    QJsonObject post(const QString &msgId) const;
    QStringList postIds() const;
    QJsonObject cover(const QString &mid) const;
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &state);

private:
    QJsonObject publish(const GatewayRequest &r);

    struct State;
    FakeGateway &m_gateway;
    std::shared_ptr<State> m_state;
};
