#pragma once

// Project answers of the fake gateway. Projects and their progress feeds
// live here; what a member does to a project is queued to its other members
// with the project message types:
//   806 a new project, 809/813/814/815/816/818/821 a change, 811 a deleted
//   project, 812 a deleted progress entry, 820 a new entry or reply.
// Each message carries the project (or the entry) as content, the event
// text, the company, the project id and the receiver's sound switch
// (voiceType 2 when he muted the project).
// Requests:
//   850  one project, to its members, or to members of its company when it
//        is visible to all colleagues; otherwise refused (-604 no such
//        project, -617 members only, -625 another company)
//   811  delete: the creator or a member of role 2 or more in the project's
//        company; 811 queued to the other members
//   805  lists of the company ("mCoId", else the world's company): "btype"
//        12 the member's projects, "btype" 3 all he may see, "status" 1/2
//        his projects by status, "status" 3 the deleted ones; without
//        "btype" and "status" a search by "title" (part of it) or "prin";
//        an empty search is refused. Paged by "page" and "size".
//   807  one project as 850, with the company's name
//   813/814/829/809/855  complete, restart, one field ("edName" of title,
//        target, bDate, eDate, vb), an edit, a linked client of the
//        project's company: by the creator or the principal
//   854  a member's own mute switch ("pjRemind" 2 muted)
//   806  a new project in a company the member belongs to, with a title
//   826  copy ("pcType" 2 makes the caller principal), 852 recover a
//        deleted project: the creator or a member of role 2 or more
//   822  the files tab of a project it may see ("nextId" paging), 823
//        attaches "fiIds" the member uploaded or company files he may
//        hand on (members only), 827 deletes a file (uploader, creator or
//        principal), 825 takes the uploads;
//        823 and 827 queue an 809 to the other members
//   817  a project's members (members only); 815 adds and 816 removes
//        "pjmans" (ids joined by ","), 818 hands it to "prin": the creator,
//        the principal or a role above 2 in its company, people of that
//        company only; an empty list and removing the principal refused
//   851  the projects of a company ("mCoId") the member may see, newest
//        first, paged by "nextId"; another company refused
//   820  a new progress entry ("pjId", "content", "fiIds", a place) or a
//        reply ("upId": an entry or a reply, "up_mid" kept when it names
//        the answered one's author): members only, an empty entry refused;
//        answers the entry in "object" and queues an 820
//   808  a project's feed, newest roots first with their replies in
//        "childReplys" (newest first too), "size" of them older than "nextId"; with "rpId" the
//        one root holding that entry; members and those who may see it
//   812  delete an entry or reply ("rpId"): its author or a role above 1
//        in the project's company; an 812 queued
// Ids are 64-bit; malformed ids are refused.
//
// World section "projects":
//   {"list": [{"title", "target", "coId", "cId", "prinId", "members": [...],
//              "status", "vb", "muted": [member ids],
//              "progress": [{"from", "content", "files": [file keys],
//                            "voice": seconds, "place": {"adName", "addr",
//                            "px", "py"}, "replies": [{"from", "content"}]}]}],
//    a "list" entry may carry "files": [world file keys] (its files tab),
//    "deleted": [project as in "list"],        deleted a day ago
//    "clients": [{"customerId", "customerName", "coId"}],
//    a "list" entry may name its linked client by "customerId",
//    "messages": [{"to", "event": {...}}],    queued at start
//    "timeline": [{"afterSeconds", "to", "projectEvent": {...}}]}
// An event is {"action": "notify" | "create" | "change" | "progress" |
// "deleteProgress" | "delete", "from", "pjId", "btype", "title", "text",
// "status", "members", "rpId", "files"}; timeline events are applied when
// they fall due (after the member's first pull) and reach the member named
// in "to".
// Loopback control: POST /local/project {"from", "action", "pjId", ...}
// makes a member act (refused when he may not) and queues its message to
// the project's other members; answers {"ret": 0, "pjId", "rpId"}.
// Install after loadWorld() and GatewayMessages.

#include "GatewayProjectFeature.h"

#include <QJsonObject>
#include <QString>
#include <memory>

class GatewayProjects : public GatewayProjectFeature {
public:
    static constexpr qint64 kFirstPjId = 8000000001LL;
    static constexpr qint64 kFirstRpId = 8100000001LL;

    GatewayProjects(FakeGateway &gateway, GatewayMessages &messages);
    ~GatewayProjects() override;

    void install();
    // The project as the server answers it; empty when there is none.
    QJsonObject project(const QString &pjId) const;
    // What a restart keeps (GatewayStateFile).
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &state);

private:
    // The requests of the project screens.
    void installScreens();
    // 817 members, 815/816/818 staffing, 851 the move picker's pages.
    void installMembers();
    // 820 publish, 808 the feed and one entry, 812 delete an entry.
    void installProgress();

    struct State;
    GatewayProjects(FakeGateway &gateway, GatewayMessages &messages, const std::shared_ptr<State> &state);
    std::shared_ptr<State> m_state;
};
