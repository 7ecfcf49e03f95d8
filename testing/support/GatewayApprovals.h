#pragma once

// Approval answers of the fake gateway. Approvals (general, expense,
// attendance exception) with up to nine approvers deciding in turn, notified
// members and replies live here; what members do is queued to those
// concerned with the approval message types:
//   1807 an approval waits for the member's decision (its current approver)
//   1821 a reply (everyone concerned but the author)
//   1822 an approver's decision (the applicant)
//   1823 a nudge (the current approver; bt 24, the approval's id in bId)
// Requests (the caller is the signed "mid"; the company "mCoId", else the
// world's; a company the caller does not belong to is refused):
//   1811  pages of the caller's approvals: "mType" 1 filed by him, 2 that
//         reached him as approver, 3 notified to him, none any of these;
//         "keyword" in title or content; newest first, after "nextId"
//   1830  the caller's recent approvals (his own, newest first, ten)
//   1815  one approval ("aId"), to those it names only
//   1816  its replies, oldest first ("size", at most 100)
//   1821  a reply ("content", up to 1000 characters; "upId" a reply of the
//         same approval), by those it names
//   1822  "aStatus" 13 or 14 by the approver whose turn it is, 8 (withdraw)
//         by the applicant while in progress
//   1818  delete a reply ("rpId"): its author or a role of 2 or above in the
//         approval's company
//   1823  nudge: the applicant, to the approver whose turn it is
//   1829  new approvers ("lMans") and notified people ("lNMans") of an
//         approval in progress, by its applicant or an approver; decided
//         approvers stay; with "info" (expense lines, checked as for 1828;
//         an empty list keeps them) and "realamount"
//   1807, 1828, 1833  file a general, expense or attendance-exception
//         approval from the form: "title", "lMans" (1 to 9) and "lNMans" (up
//         to 9), all of the company; "fiIds" only files the caller uploaded;
//         1828 "info" with 1 to 20 lines, each with an amount of up to 13
//         characters and two decimals; 1833 "reason", "duration", "rDate",
//         "aTypes". Answers the approval and queues 1807 to its first approver
//   1831  default approvers and notified people by "aType" (1, 2, 3; 3 needs
//         "ruId"), the caller left out
//   1824  the company's expense items; 1825 the option list of a "dictKey"
//         (an unknown key is refused)
// Each answer carries the caller's relation ("mType") and own decision
// ("dStatus": 11 not yet his turn, 12 pending, 13 agreed, 14 rejected).
// Ids are 64-bit.
//
// World section "approvals":
//   {"list": [{"aType", "title", "content", "cId", "coId", "approvers": [...],
//              "decisions": [13, ...] (the first approvers' decisions),
//              "aStatus" (8: withdrawn), "notified": [...], "amount",
//              "replies": [{"from", "content"}],
//              "files", "detailList", "attendance", "attendanceList",
//              "realAmount" (answered as given)}],
//    "messages": [{"to", "approvalEvent": {...}}],   queued at start
//    "items": [{"dictKey", "dictValue", "status"}],  the form's expense items
//    "options": {dictKey: [{"setId", "dictValue"}]}, their option lists
//    "defaults": {"1"|"2"|"3": {"approvers", "notified"}},
//    "timeline": [{"afterSeconds", "to", "approvalEvent": {...}}]}
// An event is {"action": "file" | "decide" | "reply" | "nudge" | "notify" |
// "withdraw" | "deleteReply" | "modify",
// "from", "aId", "title", "aType", "content", "approvers", "notified",
// "coId", "decision" (13 agree, 14 reject), "text"}; timeline events are
// applied when they fall due and reach the member named in "to".
// Loopback control: POST /local/approval with an event (JSON or form
// values) applies it and queues its messages; a decision out of turn is
// refused. Answers {"ret": 0, "aId"} or {"ret": -1, "msg"}.
// Install after loadWorld() and GatewayMessages.

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <functional>
#include <memory>

class FakeGateway;
class GatewayMessages;

class GatewayApprovals {
public:
    static constexpr qint64 kFirstAId = 7300000001LL;
    static constexpr int kMaxApprovers = 9;
    static constexpr int kMaxReply = 1000;

    GatewayApprovals(FakeGateway &gateway, GatewayMessages &messages);
    ~GatewayApprovals();

    void install();
    // Applies an event as the control endpoint does and queues its messages.
    QJsonObject apply(const QJsonObject &event);
    // The approval as member `mid` sees it; empty when there is none.
    QJsonObject approval(const QString &aId, const QString &mid) const;
    QStringList approvalIds() const;
    // The attendance exceptions (type 3) of `mid` as a day of his report
    // lists them: {"aId", "rDate" (ms), "aTypes" ("1,2"), "aStatus",
    // "reason", "duration", "lastMid"}; withdrawn ones are left out.
    QList<QJsonObject> attendanceHandlings(const QString &mid) const;
    // Files an attendance exception of "mid" for "rDate" (ms) and "aTypes"
    // as the world seeds it, decided by "lastMid" as "aStatus" says (1 in
    // handling, 3 passed, 4 refused); its id.
    QString seedAttendanceHandling(const QJsonObject &handling);
    // The clock records of "mid"'s day at "rDate" (ms) of those kinds, as an
    // attendance exception lists them ("attendanceList"); the attendance
    // part of the world answers it.
    using DayRecords = std::function<QJsonArray(const QString &mid, qint64 rDate, const QStringList &kinds)>;
    void setDayRecords(DayRecords records) { m_dayRecords = std::move(records); }
    // What a restart keeps (GatewayStateFile): the approvals and the next ids.
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &state);

private:
    struct State;
    FakeGateway &m_gateway;
    GatewayMessages &m_messages;
    std::shared_ptr<State> m_state;
    DayRecords m_dayRecords;
};
