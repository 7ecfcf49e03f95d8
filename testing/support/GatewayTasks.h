#pragma once

// Task answers of the fake gateway. Tasks and their progress entries live
// here; what members do to a task is queued to the others concerned
// (creator, principal, participants) with the task message types:
//   704 a new task, 705/710/714/716/725/726/727 and 707 a change, 706 a new
//   progress entry, 708 a deleted task, 709 a deleted entry, 734 an urge.
// Requests:
//   701  root pages ("btype" 1 mine, 2 issued by me, 3 in my charge, 4 all,
//        5 completed; "tstatus", "prin", "pjId"; "taskClass" 1) with up to
//        ten children embedded in "childTasks", or the child pages of
//        "prId" ("taskClass" 2); with "btype" 4, "taskClass" 2 and no "prId"
//        a search of every task of "mCoId" by "title" words or "prin"
//        (refused without either); "btype" 4 with "st" 2: the tasks the
//        caller takes part in; "pj" 1 with "taskClass" 2: a project's tasks
//   730  move a task into a project ("pjId") and under one of its tasks
//        ("prId"), with the edit right; never under itself or a descendant
//   703  a task's progress entries, newest first, "size" of them older
//        than "nextId" (or by "page"), each root entry with its replies in
//        "childReplys", newest first; members and those who may see the task
//   706  a new progress entry ("content", "fiIds", a place) or a reply
//        ("upId": an entry or a reply): members of the task only, an empty
//        entry refused; answers the entry in "object" and queues a 706.
//        Voice notes uploaded with 605 keep their "playTime".
//   708  delete a progress entry or reply ("rpId"): its author or a role
//        above 1 in the task's company; a 709 queued
//   720  a task's files, newest first, "size" older than "nextId"
//   721  delete a task file ("tfId"): its uploader, the principal or a role
//        above 1
//   728  attach uploaded files ("fiIds", keys the gateway holds) to a task
//        the caller may see; a 705 queued
//   724  a task's members (principal first, then participants) as
//        {"mid", "mName", "coId"}
//   725, 726  add or remove participants ("tmans", comma-separated); 727
//        hands the task to "prin"; the creator, the principal or a role
//        above 2, people of the task's company only; the same code queued
//        to those concerned before and after
//   707  delete: the creator or a member of role 2 or more in the task's
//        company; 708 queued to the others concerned
//   729  one task, to members who may see it
//   702  one task with its first children and "gCoId", its company; -552
//        for a task that is gone, -568 for one the member may not see
//   733  a status step ("us"): 2 receive by the principal at status 1 or 6,
//        3 complete by the creator or principal, 7 accept by the creator or
//        an administrator at status 3 ("starLevel" 1 to 5); 710 restart by
//        the creator or principal at status 3 or 7; each queues a 705
//   734  urge: the creator, in the task's company; reaches the principal
//   723  one field ("edName": title, content, bDate, eDate, vb, tType) by
//        the creator, the principal or a member of role above 2; a 705
//   731  the asker's message switch of a task ("tmRemind" 1 or 2), members
//        of the task only; 702 answers it
//   712  the caller's reminders: each task he may see with his reminder
//        in "remind" {"rmDate", "rmType", "mid"}
//   715  sets the caller's reminder of a task he may see ("tkId",
//        "remindType" 1 to 7, "remindDate" milliseconds); the next 712
//        returns it
//   709  complete (status 1 or 2 to 3), 710 restart (3 or 7 to 2): the
//        creator, the principal or a role above 2; 705 or 710 queued
//   732  pin ("isTop" 1) or unpin (2) a task the caller may see
//   735  the number of tasks awaiting the caller's acceptance, in "object"
//   736  a company's deleted tasks the caller may see ("page"), latest
//        deletion first, with "delete_time" and "prinName"
//   737  restore a deleted task: the creator or a role of 2 or more; a 705
//        queued to the others concerned
//   704  a new task in "mCoId" (a company of the caller) with a "title" and
//        a "prin" of that company; participants "tmans" of it too; uploaded
//        files "fiIds" attached (an audio one becomes the voice note, with
//        "playTime"); answers the task with its "tkId"; 704 queued
//   705  the task form's edit ("tkId"): the creator, the principal or a role
//        above 2; fields as 704, new files added; a 705 queued
// Unknown tasks and malformed ids are refused. Ids are 64-bit.
//
// World section "tasks":
//   {"list": [{"tkId", "coId", "title", "content", "cId", "prinId",
//              "tMans": [...], "status", "tType", "vb", "children": N,
//              "pjId", "pjTitle", "voice": {"key", "playTime"},
//              "origin": {"type": 1 | 2, "object": {chat or discussion source}},
//              "progress": [{"from", "content", "files": [file...], "addr",
//                            "adName", "px", "py", "starLevel",
//                            "replies": [{"from", "content", "files"}]}],
//              "files": [{"key", "from"}], "deleted": true}],
//    "messages": [{"to", "event": {...}}],   queued at start
//    "timeline": [{"afterSeconds", "to", "event": {...}}],
//    "reminders": [{"mid", "tkId", "rmType", "rmDate" | "afterLoginSeconds"}]}
// A reminder given by "afterLoginSeconds" falls that long after the world is
// made (about the first login) and keeps that time, saved with the state,
// until the member sets one. The seeded reminders are only loaded on request
// (install(Reminders::Seeded)): one of them pops up a minute after the start
// and would cover the screens of any run that is not about reminders.
// An event is {"action": "notify" | "create" | "change" | "progress" |
// "urge" | "delete" | "deleteProgress" | "restore" (as 737), "from", "tkId", "btype", "title",
// "prinId", "tMans", "coId", "text", "rpId"}; timeline events are applied
// when they fall due and reach the member named in "to".
// Loopback control: POST /local/task with an event (JSON or form values)
// applies it and queues its message to the members concerned; answers
// {"ret": 0, "tkId", "rpId"}.
// Install after loadWorld() and GatewayMessages.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class FakeGateway;
class GatewayMessages;

class GatewayTasks {
public:
    static constexpr qint64 kFirstTkId = 7000000001LL;
    static constexpr qint64 kFirstRpId = 7100000001LL;
    static constexpr qint64 kFirstTfId = 7200000001LL;
    static constexpr int kEmbeddedChildren = 10;

    GatewayTasks(FakeGateway &gateway, GatewayMessages &messages);
    ~GatewayTasks();

    // Whether install() loads the world's seeded reminders.
    enum class Reminders { Left, Seeded };

    void install(Reminders reminders = Reminders::Left);
    // Applies an event as the control endpoint does and queues its message
    // to the members concerned but the actor. Answers {"ret", "tkId",
    // "rpId"} or {"ret": -1, "msg"}.
    QJsonObject apply(const QJsonObject &event);
    // The task as the server answers it; empty when there is none.
    QJsonObject task(const QString &tkId) const;
    // A task's root entries, oldest first, replies in "childReplys".
    QList<QJsonObject> progressOf(const QString &tkId) const;
    // The ids of the stored tasks, oldest first.
    QStringList taskIds() const;
    // What a restart keeps (GatewayStateFile): the tasks, their entries and
    // the next ids.
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &state);

private:
    // 712 and 715.
    void installReminders();
    // 709, 710, 730, 732, 735, 736 and 737.
    void installListOperations();
    // 702, the detail screen's load; 733, 710 and 734, its status steps.
    void installDetail();
    // The detail's tabs: 708, 720, 721, 728, 724, 725, 726 and 727.
    void installTabs();
    // The task form: 704 and 705.
    void installForm();

    struct State;
    FakeGateway &m_gateway;
    GatewayMessages &m_messages;
    std::shared_ptr<State> m_state;
};
