#pragma once

// Notice answers of the fake gateway: the company notices, their categories
// and who may read them.
// Requests:
//   401  the asking member's notices of his company ("mCoId") whose scope
//        includes him (no scope: the whole company), newest first, "size" a
//        page, after "nextId" (ids below it), one category by "clId"
//   402  one notice ("noId"), to members of its scope; "read" is 1 while the
//        asker is meant to get it and has not reported it, 0 otherwise
//   404  publish ("title", "content", "gmtCreate", "clId", "scMids",
//        "scDpIds", "fiId": ids of files this member uploaded or of
//        attachments of the company's notices (a copy), at most 9):
//        role 2 and above; refused for an empty title or content, scope
//        members or departments outside the company, an unknown category;
//        answers {"object": the notice} and queues a 404 message to every
//        member of its scope but the publisher
//   405  delete ("noId"): role 2 and above in the notice's company
//   406  the company's categories, "size" of them
//   407  report read ("noIds", comma-separated), members of the scope
//   408  {"readed", "unRead"} over the scope's members but the publisher;
//        role 2 and above in the notice's company, as 409 and 410
//   409  readers, 410 non-readers: {"mid", "coId", "mbName", "readDate"}
//        by mid, paged by "page" (from 1) and "size"
// Malformed ids, unknown notices and another company are refused with a
// message. Ids are 64-bit. Kept in state.json by the gateway program.
//
// World section "notices":
//   {"categories": [{"name", "icon"}], "count": N, "days": D,
//    "templates": [{"title", "summary", "content", "from", "clIndex",
//                   "files": [file keys], "scDps": [ids], "scMans": [ids],
//                   "readBy": [mids who have read it]}],
//    "timeline": [{"afterSeconds", "to", "noticeEvent": {"from", "title",
//                  "content", "scope"}}]}
// N notices are made from the templates in turn over the last D days (a
// notice's imgUrl is its first picture). Timeline events publish when due
// (after the member's first pull) and reach the member named in "to".
// Loopback control: POST /local/notice {"from", "title", "content",
// "scope": {"scDps": [...], "scMans": [...]}, "clId"} publishes as a member
// of role 2 or more (refused otherwise) and queues a 404 message to every
// member of the scope (the whole company when it names none) but the
// publisher; answers {"ret": 0, "id"}.
// Install after loadWorld() and GatewayMessages.

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class FakeGateway;
class GatewayContacts;
class GatewayMessages;
class GatewayOutbox;
struct GatewayRequest;

class GatewayNotice {
public:
    static constexpr qint64 kFirstId = 9000000001LL;
    static constexpr qint64 kFirstClId = 9100000001LL;

    GatewayNotice(FakeGateway &gateway, GatewayMessages &messages);
    ~GatewayNotice();

    // The department ids of a company the scope may name; without one, the
    // seeded members' departments.
    using DepartmentLookup = std::function<QStringList(const QString &coId)>;
    void setDepartmentLookup(DepartmentLookup lookup);
    // Every colleague's department and the ones above it, so that a scope of
    // departments reaches all their people; without one, the seeded members'.
    using MemberDepartments = std::function<QHash<QString, QStringList>()>;
    void setMemberDepartments(MemberDepartments lookup);
    // The lookup from the contacts' colleagues and department tree.
    void useContacts(const GatewayContacts &contacts);

    void install();
    // Publishing (404) answered through the outbox, so that a run can hold
    // or refuse it like the other outbox codes and the notice still lands
    // once published; call after install().
    void useOutbox(GatewayOutbox &outbox);
    // Publishes as the control endpoint does; {"ret", "id"} or {"ret": -1, "msg"}.
    QJsonObject publish(const QJsonObject &event);
    QJsonObject notice(const QString &id) const;
    QStringList noticeIds() const;
    // What a restart keeps (GatewayStateFile): the notices, the categories
    // and the next id.
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &state);

private:
    QJsonObject publishForm(const GatewayRequest &r);

    struct State;
    FakeGateway &m_gateway;
    GatewayMessages &m_messages;
    std::shared_ptr<State> m_state;
};
