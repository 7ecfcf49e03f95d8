#pragma once

// Visit and communication records of the fake gateway, over the clients of
// GatewayCrm. World section "crmVisits":
//   {"seed", "count", "templates": [{"type" "1"|"2", "content", "files":
//     [world file keys], "place": index in the shipped places or absent}],
//    "replies": [texts],
//    "schedule": [{"afterSeconds", "from", "action", "content"}]}
// `count` records are made from the templates in turn over the seeded
// clients: the writer is one of the client's followers, a few followers
// like it and reply. Ids from kFirstId, replies from kFirstReplyId; those
// made later start from a number taken from the start time, so that a
// restarted gateway never hands out an id again.
// Requests:
//   1510  one record "msgId": its writer, the client's followers and
//         administrators (role 3 and up) see it; others are refused
//   1515  deletes record "msgId": its writer or an administrator only
//   1509  pages of the records the asker may see, newest first by
//         "recordDate": "size" (14), before "nextDate", of member "oid" or
//         client "customerId"; another company is refused
//   1511  a reply ("content" required, "upId" answers a reply), queued to
//         the members concerned as 1511
//   1512  deletes a reply: its author or an administrator
//   1513, 1514  like and take the like back (1513 queued as a message)
//   1517  one client the asker follows (administrators: any)
//   1532  the counts of member "oid" (else the asker) from the clients and
//         records
// Loopback control: POST /local/crm {"from", "action": "record" | "reply" |
// "like" | "deleteDraft", "msgId", "customerId", "content", "type",
// "draftId", "to"}; answers {"ret": 0, "msgId" | "replyId"} or a refusal.
// Bodies without "action" go on to GatewayCrm's client edits.
// Each action queues 1508 (record), 1511 (reply), 1513 (like) or 1533
// (draft deleted, to its owner "to") through GatewayMessages to the members
// concerned: the client's followers and the record's writer, never the
// actor, with "warn_type" 1 and a "warn_content".
// The schedule runs for a member some seconds after his first message
// pull (371): "from" is another follower of one of his clients (by
// position), acting on his newest record.
// Install after loadWorld(), GatewayMessages and GatewayCrm.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>

class FakeGateway;
class GatewayCrm;
class GatewayMessages;

class GatewayCrmVisits {
public:
    static constexpr qint64 kFirstId = 9500000001LL;
    static constexpr qint64 kFirstReplyId = 9600000001LL;
    static constexpr int kRecordRequest = 1510;
    static constexpr int kDeleteRequest = 1515;

    GatewayCrmVisits(FakeGateway &gateway, GatewayCrm &crm, GatewayMessages &messages);
    ~GatewayCrmVisits();

    void install();
    // Acts as the control endpoint does.
    QJsonObject act(const QJsonObject &event);
    // One record as 1510 answers it; empty when unknown.
    QJsonObject record(const QString &msgId) const;
    // The record ids, newest first.
    QStringList recordIds() const;
    // A record a member published (1508): stored under a new id with the
    // client's name, the writer and times, and queued to the client's
    // followers. Empty when the client is unknown or the member may not see it.
    // The client takes the record's status, and the visit's place as his
    // office address when `office` (GatewayCrm::visited).
    QJsonObject addRecord(const QString &from, QJsonObject record, bool office = false);
    // What a restart keeps (GatewayStateFile): the records with their
    // likes and replies, the id counters, and the schedule's progress: it
    // acts once per member and world.
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &state);

private:
    void installFeeds();
    void runScheduled(const QJsonObject &event);
    struct State;
    FakeGateway &m_gateway;
    GatewayCrm &m_crm;
    GatewayMessages &m_messages;
    std::shared_ptr<State> m_state;
};
