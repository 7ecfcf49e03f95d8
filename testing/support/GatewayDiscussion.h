#pragma once

// Discussion answers of the fake gateway. Discussions and their messages
// live here; every change is queued to the members concerned, the sender
// included (his client recognises its own message by rpId):
//   902  one discussion (members only)
//   903  messages by "prevId" (older than, newest "size") or "nextId"
//        (newer than, oldest first), optional "keyword" on the text
//   904  create ("tmans", the creator added): queued as 904
//   906  post (members only; "fiIds"/"fiUrls" after an upload 911-914):
//        answers {"object": {"rpId"}}, queued as 906
//   907  delete (the manager only): queued as 907
//   908  withdraw by the sender within two minutes (queued as 908), or
//        delete by the manager or an administrator of the company
//   925  leave (members other than the manager): queued as 918 with mdId
//        the leaving member
//   930  one discussion for the conversation list; -657 for non-members
//   940  a read-notice message (msgType "3"), queued as 906
// Message ids (rpId) are 64-bit and start above 2^32.
//
// World section "discussions":
//   {"list": [{"dId", "title", "prinId", "cId", "members": [...], "addMan",
//              "messages": [{"from", "content" | "files" | "locusContent" |
//                            "link" | "universal" + "msgType", ...}]}],
//    "autoReply": [{"dId", "from", "afterSeconds", "text", "when"}]}
// An autoReply entry posts its text as "from" some seconds after the
// member named in "when" posts in that discussion.
// Loopback control: POST /local/discuss {"from", "dId", "text"} posts the
// text as that member (next rpId, queued to all members).
// Install after loadWorld() and GatewayMessages.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class FakeGateway;
class GatewayMessages;

class GatewayDiscussion {
public:
    static constexpr qint64 kFirstRpId = 5000000001LL;
    static constexpr int kGoneRet = -657;
    static constexpr qint64 kWithdrawMs = 120000;

    GatewayDiscussion(FakeGateway &gateway, GatewayMessages &messages);
    ~GatewayDiscussion();

    void install();
    // The stored messages of a discussion, oldest first.
    QList<QJsonObject> messages(const QString &dId) const;
    // The discussion as the server answers it; empty when there is none.
    QJsonObject discussion(const QString &dId) const;
    // Posts a text as a member, as the control endpoint does; its rpId.
    QString post(const QString &from, const QString &dId, const QString &text);
    // Posts a message object as a member (rpId, dId, mid and cDate added) and
    // queues it as 906; the stored message, empty for a non-member.
    QJsonObject postMessage(const QString &from, const QString &dId, const QJsonObject &message);

    // What the other discussion answer files (GatewayDiscussionInfo) read
    // and change of a discussion.
    struct Fields {
        QString dId, coId, title, content, prinId, cId, cDate, mdId, delName;
        QStringList members;
        int addMan = 1;
        int status = 2;  // 2 in progress, 3 completed
    };
    // Adds a discussion without messages; a missing coId is the company's.
    void add(Fields fields);
    // Runs `edit` on a copy under the lock; a true answer keeps the copy.
    // False when there is no such discussion or the edit refused.
    bool change(const QString &dId, const std::function<bool(Fields &)> &edit);
    std::optional<Fields> fields(const QString &dId) const;
    QList<Fields> all() const;
    // The member's mute value ("1" or "2") that 902 answers.
    void setRemind(const QString &mid, const QString &dId, const QString &remind);
    // Queues `btype` to the members and `extra`, with `content` or else the
    // discussion itself as its content.
    void queue(const QString &dId, int btype, const QString &from, const QStringList &extra = {},
               const QJsonObject &content = {});
    // Queues to one member only.
    void queueTo(const QString &to, int btype, const QString &from, const QJsonObject &content);
    // Adds a discussion without messages ("dId", "title", "prinId", "cId",
    // "members", "addMan"); an existing id is left as it is.
    void addDiscussion(const QJsonObject &discussion);
    // What a restart keeps (GatewayStateFile): the discussions, their
    // messages, the mute states and the next ids.
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &state);

private:
    struct State;
    FakeGateway &m_gateway;
    std::shared_ptr<State> m_state;
};
