#pragma once

// Cost-consulting project answers of the fake gateway. Projects carry the
// contract fields (service "serv" 1-14, profession "prof" 1-11, engineers,
// site, figures and the six parties). What a member does to a project is
// queued to its other members through GatewayMessages with the cost-project
// message types: 1014 new, 1008/1009/1011/1013/1016/1017 a change, 1010
// deleted, 1012 a deleted progress entry, 1015 a new entry or reply
// (categories 9, 10 and 15).
// Requests (ids are 64-bit; malformed ids are refused):
//   1001/1022 one project: its members, or colleagues of its company when
//        it is visible to all (-604 none, -617 members only, -625 another
//        company)
//   1002 lists of the company ("mCoId", else the world's): "btype" 12 the
//        member's own, "btype" 3 all he may see, "status" 3 the deleted
//        ones; without "btype" and "status" a search by "title"; paged by
//        "page" and "size"
//   1014 new, 1009 edit: an empty title, codes outside the tables and
//        people outside the company are refused; edit, 1013 complete,
//        1016 restart, 1020 copy ("pcType" 2 makes the caller principal),
//        1010 delete and 1023 restore: the creator, the principal or a
//        role above 1 in the project's company
//   1004 members (members only); 1008 adds, 1011 removes "pjmans", 1017
//        hands it to "prin" (same rights as an edit)
//   1003 the feed, newest roots and replies first ("nextId" paging; "rpId"
//        the root holding that entry),
//        1015 a new entry ("content") or reply ("upId"): members only;
//        1012 deletes an entry: its author or a role above 1
//   1005 the files tab, 1007 attaches "fiIds": uploads, or company files
//        the member may hand on; 1019 takes the uploads; 827 deletes one of
//        these files (other files go on to the project files); both queue a
//        1009 to the other members
//
// World section "costProjects":
//   {"list": [{"title", "cId", "prinId", "members": [...], "status", "vb",
//              any contract field, "progress": [{"from", "content",
//              "replies": [{"from", "content"}]}]}],
//    "deleted": [project as in "list"],
//    "timeline": [{"afterSeconds", "to", "costProjectEvent": {...}}]}
// An event is {"action": "progress" | "complete" | "restart" | "edit" |
// "addMembers" | "delete" | "create", "from", "pjId", "text", fields...}.
// Loopback control: POST /local/cost_project with an event makes the member
// act (refused when he may not) and queues its message to the others.
// Install after loadWorld(), GatewayMessages and GatewayProjects.

#include "GatewayProjectFeature.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>

class GatewayCostProject : public GatewayProjectFeature {
public:
    static constexpr qint64 kFirstPjId = 9000000001LL;
    static constexpr qint64 kFirstRpId = 9100000001LL;

    GatewayCostProject(FakeGateway &gateway, GatewayMessages &messages);
    ~GatewayCostProject() override;

    void install();
    QJsonObject project(const QString &pjId) const;
    // What a restart keeps (GatewayStateFile).
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &state);
    // The contract fields a project carries besides the common ones.
    static const QStringList &contractFields();

private:
    void installLists();
    void installMembersAndFiles();
    void installProgress();

    struct State;
    GatewayCostProject(FakeGateway &gateway, GatewayMessages &messages, const std::shared_ptr<State> &state);
    std::shared_ptr<State> m_state;
};
