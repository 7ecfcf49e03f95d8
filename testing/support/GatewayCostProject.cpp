/*
 * Answers the cost project (咨询项目) requests of the fake gateway from an in-memory state behind one
 * mutex. Most requests that change something, and the local control call, become an event object
 * with "action" and "from" that goes to apply(); applyLocked() then checks the caller, changes the
 * rows and fills an outbox with the messages for the other members. File requests and entry
 * deletions use the shared project records instead, and the reading requests answer straight from
 * the state under its lock. install() seeds the state from the world before it registers the
 * handlers, and saveState() and restoreState() carry the rows and id counters over a restart.
 */
#include "GatewayCostProject.h"

#include "FakeGateway.h"
#include "GatewayMessages.h"
#include "GatewayProgressFiles.h"
#include "GatewayProjectRecords.h"
#include "GatewayValues.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>

#include <algorithm>
#include <mutex>

namespace {

qint64 cpNow()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Gives the "msgType" of a message from its btype: a new or deleted progress entry (1015, 1012) is
// 10, a deleted project (1010) is 15, and whatever else happens to a project, such as an edit
// (1009), is 9.
int cpCategory(int btype)
{
    switch (btype) {
    case 1012:
    case 1015: return 10;
    case 1010: return 15;
    default: return 9;
    }
}

// Request values as an event: every pair, the caller as "from".
QJsonObject cpEventOf(const GatewayRequest &r, const QString &action)
{
    QJsonObject event;
    for (auto it = r.pairs.begin(); it != r.pairs.end(); ++it)
        event.insert(it.key(), it.value());
    // Inserted after the request's pairs, so these two win: a pair named "action" or "from" in the
    // request cannot change what is done or in whose name.
    event.insert("action", action);
    event.insert("from", r.value("mid"));
    return event;
}

}  // namespace

// The keys writeFields() copies as text. A contract field that is not in this list is dropped by
// create, edit and copy without an error, so a new one has to be added here. The list is built
// once, and the returned reference stays valid.
const QStringList &GatewayCostProject::contractFields()
{
    static const QStringList fields{"cono", "plno",  "serv",  "engi",  "asid",   "proId", "cityId", "addr",
                                    "inve", "secu",  "prof",  "doit",  "keyp",   "charge", "endp",  "pjCnt",
                                    "floo", "ttCost", "smCost", "arCost", "dera", "incr",  "inRatio", "enman",
                                    "enph", "budp",  "buman", "buph",  "codp",   "coman", "coph",   "sudp",
                                    "suman", "suph", "dedp",  "deman", "deph",   "cpdp",  "cpman",  "cpph"};
    return fields;
}

// The rows, id counters and mutex come from GatewayProjectRecords; this type adds the rules of
// cost projects. Its methods take no lock themselves: whoever calls them holds the mutex.
struct GatewayCostProject::State : GatewayProjectRecords {
    explicit State(const FakeGateway &gateway) : GatewayProjectRecords(gateway, kFirstPjId, kFirstRpId, 9200000001LL) {}

    // The creator, the principal or a role above 1 in the project's company.
    bool mayManage(const QString &mid, const QJsonObject &project) const
    {
        // The creator and the principal pass whatever their role is. Anyone else must belong to
        // the project's own company and have a role of at least 2 there, so a role held in another
        // company does not count.
        return GatewayValues::text(project.value("cId")) == mid || GatewayValues::text(project.value("prinId")) == mid
               || (inCompany(mid, GatewayValues::text(project.value("coId"))) && roleOf(mid, GatewayValues::text(project.value("coId"))) > 1);
    }

    // Works on a copy and takes out the two keys kept for internal use. The stored row needs both:
    // "memberIds" is the member list and "statusBefore" is what a restore puts back.
    static QJsonObject projectFor(const QJsonObject &project)
    {
        QJsonObject out = project;
        out.remove("memberIds");
        out.remove("statusBefore");
        return out;
    }

    // "mid" is the sender here, not the receiver; send() pairs each message with its receiver in
    // the outbox. "content" differs by btype: a project, a progress entry or just a few ids.
    QJsonObject message(int btype, const QJsonObject &content, const QString &warn, const QJsonObject &project,
                        const QString &from) const
    {
        return QJsonObject{{"btype", btype},
                           {"content", content},
                           {"warn_type", 1},
                           {"voiceType", 1},
                           {"warn_content", warn},
                           {"msgType", cpCategory(btype)},
                           {"coId", GatewayValues::text(project.value("coId"))},
                           {"belongId", GatewayValues::text(project.value("pjId"))},
                           {"mid", from}};
    }

    // The project's members but the actor, or the given receivers only.
    void send(Outbox &out, const QJsonObject &project, const QString &from, const QStringList &only, int btype,
              const QJsonObject &content, const QString &warn) const
    {
        const QStringList to = only.isEmpty() ? membersOf(project) : only;
        for (const QString &mid : to) {
            // The actor is skipped only when the receivers come from the member list. With members
            // A, B and C and B acting, A and C are told; with `only` = {B}, B himself is told.
            if (only.isEmpty() && mid == from)
                continue;
            out.append({mid, message(btype, content, warn, project, from)});
        }
    }

    // A file attached or deleted changes the project as an edit does: the
    // other members get its 1009, so their open 文件 tabs ask again.
    void tellFilesChanged(Outbox &out, const QJsonObject &project, const QString &from, const QString &warn) const override
    {
        // `warn` must hold %1 for the actor and %2 for the title. Both are filled in by one arg()
        // call, so a title that itself contains "%1" is not expanded again.
        send(out, project, from, {}, 1009, projectFor(project), warn.arg(nameOf(from), project.value("title").toString()));
    }

    // Empty when the fields may be written into a project of the company.
    QString refusalOfFields(const QJsonObject &fields, const QString &coId, bool creating) const
    {
        // A new project needs a title even when the key is missing, while an edit is checked only
        // if it carries one. An edit of "addr" alone passes, an edit with a title of two spaces is
        // refused.
        if ((creating || fields.contains("title")) && GatewayValues::text(fields.value("title")).trimmed().isEmpty())
            return QStringLiteral("项目名称不能为空");
        // An empty code counts as not given and passes. For "serv" with last 14, "14" passes,
        // while "0", "15" and "abc" are refused, the last one because toInt() clears ok.
        const auto inTable = [&](const char *key, int last) {
            const QString code = GatewayValues::text(fields.value(QLatin1String(key)));
            if (code.isEmpty())
                return true;
            bool ok = false;
            const int value = code.toInt(&ok);
            return ok && value >= 1 && value <= last;
        };
        if (!inTable("serv", 14))
            return QStringLiteral("服务类别不正确");
        if (!inTable("prof", 11))
            return QStringLiteral("主要专业不正确");
        // Both "prin" and "prinId" are checked because writeFields() takes the principal from
        // either. Blank ids are skipped, so only people actually named must belong to the company.
        for (const char *key : {"prin", "prinId", "engi", "asid"}) {
            const QString mid = GatewayValues::text(fields.value(QLatin1String(key)));
            if (!mid.isEmpty() && !inCompany(mid, coId))
                return QStringLiteral("%1不是该企业的同事").arg(nameOf(mid));
        }
        const QString vb = GatewayValues::text(fields.value("vb"));
        if (!vb.isEmpty() && vb != QLatin1String("1") && vb != QLatin1String("2"))
            return QStringLiteral("可见性不正确");
        return {};
    }

    // Copies known keys only, so a whole event can be passed in without its "action" or "from"
    // ending up in the row. Keys missing from `fields` keep their stored value, which is what
    // makes a partial edit work. Nothing is validated here: refusalOfFields() has to run before
    // it.
    static void writeFields(QJsonObject &project, const QJsonObject &fields)
    {
        for (const QString &key : contractFields())
            if (fields.contains(key))
                project.insert(key, GatewayValues::text(fields.value(key)));
        for (const char *key : {"title", "bDate", "eDate"})
            if (fields.contains(QLatin1String(key)))
                project.insert(QLatin1String(key), GatewayValues::text(fields.value(QLatin1String(key))));
        if (fields.contains("vb"))
            project.insert("vb", GatewayValues::text(fields.value("vb")).toInt());
        // The presence of "prin" decides, even when it is blank: "prin" = "" beside "prinId" = "7"
        // leaves the principal as he was. A blank id never clears the principal.
        const QString prin = GatewayValues::text(fields.contains("prin") ? fields.value("prin") : fields.value("prinId"));
        if (!prin.isEmpty())
            project.insert("prinId", prin);
    }

    // Shared by create, copy and the seeds. The defaults go in first and the given fields are
    // written over them, so the order matters. The id, creator and creation time come from here
    // and not from `fields`, which lets a copy pass in the entire row of its source.
    QJsonObject newProject(const QJsonObject &fields, const QString &from, qint64 created)
    {
        const qint64 id = nextPj++;
        QJsonObject project{{"pjId", QString::number(id)}, {"coId", worldCoId},   {"cId", from},
                            {"mdId", from},                {"prinId", from},      {"status", 1},
                            {"vb", 2},                     {"cDate", QString::number(created)}};
        project.insert("bDate", QString::number(created));
        // 60 days after creation. 60 * 24 * 3600 is 5184000 and still fits an int; the LL factor
        // makes the last step 64-bit, as 5184000000 milliseconds would overflow 32 bits.
        project.insert("eDate", QString::number(created + 60 * 24 * 3600 * 1000LL));
        writeFields(project, fields);
        // Only a JSON number is taken as the status: 2 is kept, while the text "2" falls back to
        // 1.
        if (fields.contains("status"))
            project.insert("status", fields.value("status").toInt(1));
        keepNew(id, project, from, fields.value("members"));
        return project;
    }

    // Uses up the next entry id at once. A reply refused after this call leaves a gap in the
    // numbers, so ids rise but need not be consecutive.
    QJsonObject newEntry(qint64 pjId, const QString &from, const QString &text, const QString &coId, qint64 when)
    {
        return QJsonObject{{"rpId", QString::number(nextRp++)}, {"pjId", QString::number(pjId)}, {"mid", from},
                           {"content", text}, {"cDate", QString::number(when)}, {"coId", coId}, {"prId", "0"}};
    }

    QJsonObject applyLocked(const QJsonObject &event, Outbox &out, const QStringList &only = {}) override;
};

// The order of the branches carries the permissions. Create and restore come first because their
// project is not among the live ones, the progress actions come next because they have member
// rules of their own, and everything below the mayManage() check is for managers only. The mutex
// must be held by the caller; messages are only collected in `out`.
QJsonObject GatewayCostProject::State::applyLocked(const QJsonObject &event, Outbox &out, const QStringList &only)
{
    const QString action = event.value("action").toString();
    const QString from = GatewayValues::text(event.value("from"));
    if (from.isEmpty())
        return GatewayValues::failure(QStringLiteral("缺少操作人"));
    const QString who = nameOf(from);
    if (action == QLatin1String("create")) {
        // The company named by "mCoId" counts unless it is missing, blank or "0"; then the world's
        // company is used. The caller must belong to the chosen one.
        const QString coId = event.contains("mCoId") && !GatewayValues::text(event.value("mCoId")).isEmpty()
                                     && GatewayValues::text(event.value("mCoId")) != QLatin1String("0")
                                 ? GatewayValues::text(event.value("mCoId"))
                                 : worldCoId;
        if (!inCompany(from, coId))
            return GatewayValues::failure(QStringLiteral("你不在该企业"), -625);
        const QString refusal = refusalOfFields(event, coId, true);
        if (!refusal.isEmpty())
            return GatewayValues::failure(refusal);
        const QJsonObject project = newProject(event, from, cpNow());
        send(out, project, from, only, 1014, projectFor(project),
             QStringLiteral("%1发起了咨询项目「%2」").arg(who, project.value("title").toString()));
        return QJsonObject{{"ret", 0}, {"pjId", project.value("pjId")}, {"object", projectFor(project)}};
    }
    const qint64 id = GatewayValues::idOf(GatewayValues::text(event.value("pjId")));
    // Handled before the look-up in `projects`, where a deleted project would be reported as
    // missing. Nobody is sent a message about a restore.
    if (action == QLatin1String("restore")) {
        if (!id || !deleted.contains(id))
            return GatewayValues::failure(QStringLiteral("项目不存在"), -604);
        QJsonObject project = deleted.value(id);
        if (!mayManage(from, project))
            return GatewayValues::failure(QStringLiteral("没有权限恢复该项目"));
        // A completed project (2) that was deleted has status 3 and "statusBefore" 2, and comes
        // back as 2. Without a usable "statusBefore" it comes back as 1.
        project.insert("status", project.value("statusBefore").toInt(1));
        project.remove("statusBefore");
        deleted.remove(id);
        projects.insert(id, project);
        return QJsonObject{{"ret", 0}, {"pjId", QString::number(id)}};
    }
    if (!id || !projects.contains(id))
        return GatewayValues::failure(QStringLiteral("项目不存在或已被删除"), -604);
    // A reference into the map, so the changes below act on the stored row directly. It is valid
    // only as long as the row stays in `projects`, which the delete branch has to respect.
    QJsonObject &project = projects[id];
    // A copy of the title as it was before the action; the edit branch reads the row again to
    // announce the new one.
    const QString title = project.value("title").toString();
    const QString coId = GatewayValues::text(project.value("coId"));
    if (action == QLatin1String("progress")) {
        // Posting needs membership, not management: even an administrator of the company is
        // refused while he is not in the member list.
        if (!membersOf(project).contains(from))
            return GatewayValues::failure(QStringLiteral("你不是该项目的成员"), -617);
        const QString text = GatewayValues::text(event.contains("content") ? event.value("content") : event.value("text"));
        const QJsonArray attached = event.value("attached").toArray();
        // An entry may consist of files alone; only one with neither text nor files is refused.
        if (text.trimmed().isEmpty() && attached.isEmpty())
            return GatewayValues::failure(QStringLiteral("内容不能为空"));
        QJsonObject entry = newEntry(id, from, text, coId, cpNow());
        if (!attached.isEmpty())
            entry.insert("files", attached);
        QList<QJsonObject> &roots = progress[id];
        // A reply is stored with the root entry of its thread, whatever depth it answers. If root
        // 10 holds reply 11 and someone answers 11, the new entry gets "upId" 11 and the author of
        // 11 as "up_mid", but is filed under 10.
        if (const qint64 upId = GatewayValues::idOf(GatewayValues::text(event.value("upId")))) {
            QString author;
            const qsizetype root = rootHolding(roots, upId, &author);
            if (root < 0)
                return GatewayValues::failure(QStringLiteral("该动态不存在或已被删除"));
            entry.insert("upId", QString::number(upId));
            entry.insert("up_mid", author);
            fileReply(roots, root, entry);
        } else {
            roots.append(entry);
        }
        send(out, project, from, only, 1015, entry, QStringLiteral("%1：%2").arg(who, text));
        return QJsonObject{{"ret", 0}, {"pjId", QString::number(id)}, {"rpId", entry.value("rpId")}, {"object", entry}};
    }
    if (action == QLatin1String("deleteProgress")) {
        const qint64 rpId = GatewayValues::idOf(GatewayValues::text(event.value("rpId")));
        QList<QJsonObject> &roots = progress[id];
        QString author;
        // rootHolding() gives the position of the root entry even when `rpId` is one of its
        // replies. A missing id skips the search and is refused like an unknown one.
        const qsizetype root = rpId ? rootHolding(roots, rpId, &author) : -1;
        if (root < 0)
            return GatewayValues::failure(QStringLiteral("该动态不存在或已被删除"));
        // Only the entry's author or a role above 1 in the company may delete it. Being the
        // project's creator or principal does not suffice here, unlike in mayManage().
        if (author != from && roleOf(from, coId) <= 1)
            return GatewayValues::failure(QStringLiteral("没有权限删除该动态"));
        // Deleting a root takes its replies along, since they are stored inside it. Deleting a
        // reply takes just that one: from root 10 with replies 11 and 12, removing 11 leaves 10
        // and 12, even if 12 answered 11.
        if (GatewayValues::idOf(GatewayValues::text(roots[root].value("rpId"))) == rpId) {
            roots.removeAt(root);
        } else {
            QJsonArray kept;
            for (const QJsonValue &reply : roots[root].value("childReplys").toArray())
                if (GatewayValues::idOf(GatewayValues::text(reply.toObject().value("rpId"))) != rpId)
                    kept.append(reply);
            roots[root].insert("childReplys", kept);
        }
        const QJsonObject content{{"rpId", QString::number(rpId)}, {"pjId", QString::number(id)}};
        send(out, project, from, only, 1012, content, QStringLiteral("%1删除了一条动态").arg(who));
        return QJsonObject{{"ret", 0}, {"pjId", QString::number(id)}, {"rpId", QString::number(rpId)}};
    }
    if (!mayManage(from, project))
        return GatewayValues::failure(QStringLiteral("没有权限修改该项目"));
    if (action == QLatin1String("delete")) {
        QJsonObject gone = project;
        // The old status has to be saved before the next line overwrites it, or a restore could
        // not bring it back.
        gone.insert("statusBefore", gone.value("status"));
        gone.insert("status", 3);
        gone.insert("mdId", from);
        const QJsonObject content{{"pjId", QString::number(id)}, {"title", title}, {"coId", coId}};
        send(out, project, from, only, 1010, content, QStringLiteral("%1删除了咨询项目「%2」").arg(who, title));
        // The row leaves `projects` only after the message is built, because `project` refers to
        // it and dies here. Its progress and files are not touched and stay under the same id for
        // a restore.
        projects.remove(id);
        deleted.insert(id, gone);
        return QJsonObject{{"ret", 0}, {"pjId", QString::number(id)}};
    }
    if (action == QLatin1String("copy")) {
        // The copy takes over title, dates, contract fields, status and members, but gets its own
        // id, creator and creation time from newProject(). Progress entries and files are not
        // copied.
        QJsonObject fields = project;
        fields.insert("title", title);
        // Going through a variant accepts both the number 2 and the text "2". With it the caller
        // becomes the principal of the copy; otherwise the source's principal stays.
        if (event.value("pcType").toVariant().toString() == QLatin1String("2"))
            fields.insert("prinId", from);
        // The row keeps its members as "memberIds", while newProject() reads them from "members".
        fields.insert("members", project.value("memberIds"));
        const QJsonObject copy = newProject(fields, from, cpNow());
        send(out, copy, from, only, 1014, projectFor(copy), QStringLiteral("%1发起了咨询项目「%2」").arg(who, title));
        return QJsonObject{{"ret", 0}, {"pjId", copy.value("pjId")}};
    }
    // The branches below that do not return set these two for the shared ending, which stamps the
    // row and sends the message.
    int btype = 0;
    QString warn;
    if (action == QLatin1String("complete") || action == QLatin1String("restart")) {
        const bool done = action == QLatin1String("complete");
        project.insert("status", done ? 2 : 1);
        btype = done ? 1013 : 1016;
        warn = QStringLiteral("%1%2了咨询项目「%3」").arg(who, done ? QStringLiteral("完成") : QStringLiteral("重启"), title);
    } else if (action == QLatin1String("edit")) {
        const QString refusal = refusalOfFields(event, coId, false);
        if (!refusal.isEmpty())
            return GatewayValues::failure(refusal);
        writeFields(project, event);
        btype = 1009;
        warn = QStringLiteral("%1编辑了咨询项目「%2」").arg(who, project.value("title").toString());
    } else if (action == QLatin1String("addMembers") || action == QLatin1String("removeMembers")) {
        const QStringList named = GatewayValues::distinctMembers(event.contains("pjmans") ? event.value("pjmans") : event.value("members"));
        if (named.isEmpty())
            return GatewayValues::failure(QStringLiteral("请选择项目成员"));
        QStringList members = membersOf(project);
        const bool adding = action == QLatin1String("addMembers");
        // All named people are checked before the second loop changes anything, so one unsuitable
        // id refuses the whole request. The principal cannot be removed, only replaced through a
        // transfer first.
        for (const QString &mid : named) {
            if (adding && !inCompany(mid, coId))
                return GatewayValues::failure(QStringLiteral("%1不是该企业的同事").arg(nameOf(mid)));
            if (!adding && mid == GatewayValues::text(project.value("prinId")))
                return GatewayValues::failure(QStringLiteral("不能移除项目负责人"));
        }
        // The receivers of a removal include the removed.
        const QStringList before = members;
        for (const QString &mid : named) {
            if (adding)
                members.append(mid);
            else
                members.removeAll(mid);
        }
        members.removeDuplicates();
        writeMembers(project, members);
        btype = adding ? 1008 : 1011;
        warn = QStringLiteral("%1%2了项目成员").arg(who, adding ? QStringLiteral("添加") : QStringLiteral("移除"));
        QJsonObject shown = project;
        // send() takes its receivers from the row it is given, so it gets one with the old list,
        // while the content shows the new one. If A removes C from A, B and C, then B and C are
        // told and the content is the project without C.
        if (!adding)
            shown.insert("memberIds", QJsonArray::fromStringList(before));
        send(out, shown, from, only, btype, projectFor(project), warn);
        return QJsonObject{{"ret", 0}, {"pjId", QString::number(id)}};
    } else if (action == QLatin1String("transfer")) {
        const QString prin = GatewayValues::text(event.value("prin"));
        if (prin.isEmpty() || !inCompany(prin, coId))
            return GatewayValues::failure(QStringLiteral("负责人不是该企业的同事"));
        project.insert("prinId", prin);
        // The new principal joins the members if he was not one yet, and is therefore told as
        // well. The former principal stays a member.
        QStringList members = membersOf(project);
        members.append(prin);
        members.removeDuplicates();
        writeMembers(project, members);
        btype = 1017;
        warn = QStringLiteral("%1将负责人移交给%2").arg(who, nameOf(prin));
    } else {
        return GatewayValues::failure(QStringLiteral("不支持的操作"));
    }
    // Stamped before sending, so that the message content already carries the new "mdId" and
    // "mdDate".
    project.insert("mdId", from);
    project.insert("mdDate", QString::number(cpNow()));
    send(out, project, from, only, btype, projectFor(project), warn);
    return QJsonObject{{"ret", 0}, {"pjId", QString::number(id)}};
}

GatewayCostProject::GatewayCostProject(FakeGateway &gateway, GatewayMessages &messages)
    : GatewayCostProject(gateway, messages, std::make_shared<State>(gateway))
{
}

// Takes the state as a parameter so that the base class and m_state share one object; the public
// constructor creates it and delegates here.
GatewayCostProject::GatewayCostProject(FakeGateway &gateway, GatewayMessages &messages, const std::shared_ptr<State> &state)
    : GatewayProjectFeature(gateway, messages, state), m_state(state)
{
}

GatewayCostProject::~GatewayCostProject() = default;

// Returns a copy of the stored row, "memberIds" included. A deleted or unknown project gives an
// empty object.
QJsonObject GatewayCostProject::project(const QString &pjId) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->projects.value(GatewayValues::idOf(pjId));
}


// One lock covers the whole snapshot, so rows, entries and counters match each other. Project rows
// carry their own id and fit in an array; progress and files are lists per project, so they are
// keyed by the project id as text.
QJsonObject GatewayCostProject::saveState() const
{
    std::lock_guard lock(m_state->mutex);
    const auto rows = [](const QMap<qint64, QJsonObject> &map) {
        QJsonArray out;
        for (const QJsonObject &o : map)
            out.append(o);
        return out;
    };
    const auto lists = [](const QHash<qint64, QList<QJsonObject>> &hash) {
        QJsonObject out;
        for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
            QJsonArray list;
            for (const QJsonObject &o : *it)
                list.append(o);
            out.insert(QString::number(it.key()), list);
        }
        return out;
    };
    return QJsonObject{{"projects", rows(m_state->projects)},
                       {"deleted", rows(m_state->deleted)},
                       {"progress", lists(m_state->progress)},
                       {"files", lists(m_state->tabFiles)},
                       {"nextPj", QString::number(m_state->nextPj)},
                       {"nextRp", QString::number(m_state->nextRp)},
                       {"nextTf", QString::number(m_state->nextTf)}};
}

// Replaces the seeded rows instead of merging with them, so install() has to run first; seeds
// added afterwards would come on top of the restored projects. An empty object changes nothing and
// leaves the seeds in place.
void GatewayCostProject::restoreState(const QJsonObject &saved)
{
    if (saved.isEmpty())
        return;
    std::lock_guard lock(m_state->mutex);
    const auto rows = [](const QJsonValue &value) {
        QMap<qint64, QJsonObject> out;
        for (const QJsonValue &v : value.toArray())
            out.insert(GatewayValues::idOf(GatewayValues::text(v.toObject().value("pjId"))), v.toObject());
        return out;
    };
    const auto lists = [](const QJsonValue &value) {
        QHash<qint64, QList<QJsonObject>> out;
        const QJsonObject o = value.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            for (const QJsonValue &v : it.value().toArray())
                out[it.key().toLongLong()].append(v.toObject());
        return out;
    };
    m_state->projects = rows(saved.value("projects"));
    m_state->deleted = rows(saved.value("deleted"));
    m_state->progress = lists(saved.value("progress"));
    m_state->tabFiles = lists(saved.value("files"));
    // Counters only move forward: with 105 now and 103 saved, 105 stays, and a missing value reads
    // as 0 and loses too. This keeps an id already handed out from being given to another project,
    // entry or file.
    m_state->nextPj = qMax(m_state->nextPj, GatewayValues::text(saved.value("nextPj")).toLongLong());
    m_state->nextRp = qMax(m_state->nextRp, GatewayValues::text(saved.value("nextRp")).toLongLong());
    m_state->nextTf = qMax(m_state->nextTf, GatewayValues::text(saved.value("nextTf")).toLongLong());
}

void GatewayCostProject::install()
{
    const auto state = m_state;
    const QJsonObject world = m_gateway.world();
    const QJsonObject section = world.value("costProjects").toObject();
    QList<QJsonObject> timeline;
    {
        std::lock_guard lock(state->mutex);
        state->readPeople(world, false);
        GatewayProjectRecords::seedEach(section.value("list").toArray(), cpNow(), 8 * 3600 * 1000, [&](const QJsonObject &o, qint64 when) {
            // Seeds go straight to newProject() without refusalOfFields(), so the world file
            // itself has to keep to the ranges and company members that requests are held to.
            const QJsonObject project = state->newProject(o, GatewayValues::text(o.value("cId")), when);
            const qint64 id = GatewayValues::idOf(GatewayValues::text(project.value("pjId")));
            qint64 at = when;
            state->seedProgress(id, o.value("progress").toArray(), at, [&](const QJsonObject &p, qint64 stamp) {
                return state->newEntry(id, GatewayValues::text(p.value("from")), p.value("content").toString(),
                                       state->worldCoId, stamp);
            });
        });
        for (const QJsonValue &v : section.value("deleted").toArray()) {
            const QJsonObject o = v.toObject();
            // Created three days ago (259200000 milliseconds). newProject() files the row as a
            // live one, so it is moved to `deleted` below with the same status keys the delete
            // action writes; restore then works on it as on any other.
            QJsonObject project = state->newProject(o, GatewayValues::text(o.value("cId")), cpNow() - 3 * 24 * 3600 * 1000LL);
            const qint64 id = GatewayValues::idOf(GatewayValues::text(project.value("pjId")));
            state->projects.remove(id);
            project.insert("statusBefore", project.value("status"));
            project.insert("status", 3);
            state->deleted.insert(id, project);
        }
        for (const QJsonValue &v : section.value("timeline").toArray())
            timeline.append(v.toObject());
    }
    // Handed over after the block above has released the state's mutex, so the lock is not held
    // while calling into the messages.
    m_messages.addTimeline(timeline);
    // Cost-project timeline events are applied when due and reach their
    // member; the others go on to the filters set before.
    GatewayProjectRecords::followTimeline(m_messages, QStringLiteral("costProjectEvent"), state);
    installLists();
    installMembersAndFiles();
    installProgress();
    // Lets a test run any action by naming "action" and "from" in the body, under the same checks
    // as a real request. A negative "ret" also becomes HTTP status 400.
    m_gateway.onLocal(QStringLiteral("cost_project"), [this](const GatewayRequest &r) {
        const QJsonObject answer = apply(GatewayValues::controlBody(r, {}));
        return GatewayResponse::json(answer, answer.value("ret").toInt() < 0 ? 400 : 200);
    });
}

void GatewayCostProject::installLists()
{
    // Handlers hold their own share of the state. Those that also capture `this` need this object
    // to live for as long as the gateway may call them.
    const auto state = m_state;
    const auto detail = [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->detailAnswer(r, &State::projectFor);
    };
    m_gateway.on(1001, detail);
    m_gateway.on(1022, detail);
    m_gateway.on(1002, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->listAnswer(r, false, [&](const QJsonObject &project, bool gone, const State::ListQuery &q) {
            // Deleted projects are shown to those who may manage them and to their members; live
            // ones follow refusalFor(). An empty object leaves the project out of the list.
            if (gone ? !state->mayManage(q.mid, project) && !state->membersOf(project).contains(q.mid)
                     : state->refusalFor(q.mid, project) != 0)
                return QJsonObject();
            // For live projects a title search comes before the btype: it covers every project the
            // caller may see, as does btype "3". Any other btype narrows the list to projects he
            // is a member of.
            bool wanted;
            if (gone)
                wanted = true;
            else if (q.search)
                wanted = project.value("title").toString().contains(q.title);
            else if (q.btype == QLatin1String("3"))
                wanted = true;
            else
                wanted = state->membersOf(project).contains(q.mid);
            return wanted ? State::projectFor(project) : QJsonObject();
        });
    });
    // Binds a request number to an action. A refusal is passed on whole, a success is cut down to
    // "ret" and the "object", which among the actions below only create returns.
    const auto act = [this](int code, const QString &action) {
        m_gateway.on(code, [this, action](const GatewayRequest &r) {
            const QJsonObject answer = apply(cpEventOf(r, action));
            if (answer.value("ret").toInt() < 0)
                return answer;
            QJsonObject out{{"ret", 0}};
            if (answer.contains("object"))
                out.insert("object", answer.value("object"));
            return out;
        });
    };
    act(1014, QStringLiteral("create"));
    act(1009, QStringLiteral("edit"));
    act(1010, QStringLiteral("delete"));
    act(1013, QStringLiteral("complete"));
    act(1016, QStringLiteral("restart"));
    act(1020, QStringLiteral("copy"));
    act(1023, QStringLiteral("restore"));
    act(1008, QStringLiteral("addMembers"));
    act(1011, QStringLiteral("removeMembers"));
    act(1017, QStringLiteral("transfer"));
}

void GatewayCostProject::installMembersAndFiles()
{
    const auto state = m_state;
    m_gateway.on(1004, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->membersAnswer(r);
    });
    m_gateway.on(1005, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->filesAnswer(r);
    });
    // Nothing is read or changed for 1019; it just succeeds.
    m_gateway.on(1019, [](const GatewayRequest &) { return QJsonObject{{"ret", 0}}; });
    m_gateway.on(1007, [this, state](const GatewayRequest &r) {
        const auto uploaded = [](const QString &key) { return key.startsWith(QLatin1String("uploads/")); };
        QJsonObject refused;
        // The files are resolved before the state is locked. If none can be attached, `refused`
        // holds the answer and the project stays untouched.
        const QList<QJsonObject> attached = GatewayProjectRecords::attachable(m_gateway, r, uploaded, m_sharedFiles, &refused);
        if (attached.isEmpty())
            return refused;
        return m_messages.changeAndQueue(state->mutex, [&](State::Outbox &out) {
            return state->attachFiles(r, attached, cpNow(), out);
        });
    });
    // 827 is shared with the project files: ids of other files go on.
    const FakeGateway::RawHandler projectFiles = m_gateway.rawHandler(827);
    // The earlier 827 handler has to be fetched before this registration takes its place, so the
    // feature owning the project files must be installed before this one.
    m_gateway.onRaw(827, [this, state, projectFiles](const GatewayRequest &r) {
        using Removal = GatewayProjectRecords::Removal;
        Removal removal = Removal::None;
        const QJsonObject answer = m_messages.changeAndQueue(state->mutex, [&](State::Outbox &out) {
            removal = state->removeFile(r, [&](const QJsonObject &project) { return state->mayManage(r.value("mid"), project); },
                                        out);
            return removal == Removal::Refused ? GatewayValues::failure(QStringLiteral("没有权限删除该文件"))
                                               : QJsonObject{{"ret", 0}};
        });
        // None means the id is not a file of a cost project, so the request goes on to the earlier
        // handler, after the lock is released. A refused removal is answered here and not passed
        // on.
        if (removal != Removal::None)
            return GatewayResponse::json(answer);
        if (projectFiles)
            return projectFiles(r);
        return GatewayResponse::json(GatewayValues::failure(QStringLiteral("文件不存在"), -604));
    });
}

void GatewayCostProject::installProgress()
{
    const auto state = m_state;
    m_gateway.on(1015, [this](const GatewayRequest &r) {
        QJsonObject event = cpEventOf(r, QStringLiteral("progress"));
        QJsonArray attached;
        // Every key must lead to a file before the entry is made, so a single unknown one refuses
        // the post with nothing stored. Empty parts are skipped: "a,,b" gives two files and an
        // empty value none.
        for (const QString &key : r.value("fiIds").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QJsonObject file = GatewayProgressFiles::fileFor(m_gateway, key);
            if (file.isEmpty())
                return GatewayValues::failure(QStringLiteral("文件不存在"));
            attached.append(file);
        }
        // Replaces a pair called "attached" that the request may have sent, so only files resolved
        // here reach the entry.
        event.insert("attached", attached);
        const QJsonObject answer = apply(event);
        if (answer.value("ret").toInt() < 0)
            return answer;
        return QJsonObject{{"ret", 0}, {"object", answer.value("object")}};
    });
    m_gateway.on(1012, [this, state](const GatewayRequest &r) {
        return state->deleteEntry(m_messages, r);
    });
    m_gateway.on(1003, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->feedAnswer(r);
    });
}
