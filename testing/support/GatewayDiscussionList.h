#pragma once

// The discussion lists, groupings and labels of the fake gateway, on top of
// the discussions that GatewayDiscussion keeps:
//   901  discussions of a status ("dstatus") the member takes part in,
//        newest id first, "size" per page after "nextId"; in a grouping
//        ("dcType" 1 label, 2 department, 3 creator) only those of the group
//        named by "classifyId" or "departmentCode"
//   909  complete, 910 restart (the manager only)
//   942  add a label ("classifyName"), 943 delete one ("classifyId"; its
//        discussions are no longer filed), 944 rename one, 945 file a
//        discussion ("dId") under a label
//   946  the groups of a grouping, "page" and "size"; with "departmentCode"
//        the sub-departments of that department
//
// World section "discussionList":
//   {"generate": {"firstId", "inProgress", "completed", "members": [...],
//                 "titles": [...]},
//    "labels": {"<mid>": [{"classifyId", "classifyName"}]},
//    "filed": {"<mid>": {"<dId>": "<classifyId>"}},
//    "departments": {"top": n, "subs": n}}
// Generated discussions are added to GatewayDiscussion (the creators take
// turns among the members and lead what they create); the seeded ones of
// "discussions", and those made or restored later, are listed as in
// progress. Departments are the generator's;
// the first top-level department has the sub-departments. Discussions are
// spread over the departments in turn.
// Install after GatewayDiscussion.

#include <QJsonObject>
#include <QString>
#include <memory>

class FakeGateway;
class GatewayDiscussion;

class GatewayDiscussionList {
public:
    GatewayDiscussionList(FakeGateway &gateway, GatewayDiscussion &discussions);
    ~GatewayDiscussionList();

    void install();
    // With another "discussionList" section than the world's.
    void install(const QJsonObject &section);
    // 2 in progress, 3 completed; 0 for an unknown discussion.
    int status(const QString &dId) const;
    // The label a member filed the discussion under; empty when none.
    QString labelOf(const QString &mid, const QString &dId) const;
    // The member's labels as 946 answers them (without totals).
    QList<QJsonObject> labels(const QString &mid) const;

private:
    struct State;
    FakeGateway &m_gateway;
    GatewayDiscussion &m_discussions;
    std::shared_ptr<State> m_state;
};
