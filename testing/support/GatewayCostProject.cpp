#include "GatewayCostProject.h"

#include "GatewayNames.h"

#include "FakeGateway.h"
#include "GatewayMessages.h"
#include "GatewayProgressFiles.h"
#include "GatewayValues.h"
#include "GatewayWorld.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <mutex>

namespace {

qint64 cpNow()
{
    return QDateTime::currentMSecsSinceEpoch();
}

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
    event.insert("action", action);
    event.insert("from", r.value("mid"));
    return event;
}

}  // namespace

const QStringList &GatewayCostProject::contractFields()
{
    static const QStringList fields{"cono", "plno",  "serv",  "engi",  "asid",   "proId", "cityId", "addr",
                                    "inve", "secu",  "prof",  "doit",  "keyp",   "charge", "endp",  "pjCnt",
                                    "floo", "ttCost", "smCost", "arCost", "dera", "incr",  "inRatio", "enman",
                                    "enph", "budp",  "buman", "buph",  "codp",   "coman", "coph",   "sudp",
                                    "suman", "suph", "dedp",  "deman", "deph",   "cpdp",  "cpman",  "cpph"};
    return fields;
}

struct GatewayCostProject::State {
    std::mutex mutex;
    QString worldCoId;
    GatewayNames names;
    QHash<QString, int> roles;
    QSet<QString> colleagues;
    QMap<qint64, QJsonObject> projects;
    QMap<qint64, QJsonObject> deleted;
    QHash<qint64, QList<QJsonObject>> progress;  // roots, replies in "childReplys"
    QHash<qint64, QList<QJsonObject>> files;     // newest first
    qint64 nextPj = kFirstPjId;
    qint64 nextRp = kFirstRpId;
    qint64 nextTf = 9200000001LL;

    using Outbox = QList<QPair<QString, QJsonObject>>;

    QString nameOf(const QString &mid) const { return names.value(mid, mid); }

    QStringList membersOf(const QJsonObject &project) const
    {
        QStringList out{GatewayValues::text(project.value("cId")), GatewayValues::text(project.value("prinId"))};
        out += GatewayValues::distinctMembers(project.value("memberIds"));
        out.removeAll(QString());
        out.removeDuplicates();
        return out;
    }

    bool inCompany(const QString &mid, const QString &coId) const { return coId == worldCoId && colleagues.contains(mid); }

    int roleOf(const QString &mid, const QString &coId) const { return coId == worldCoId ? roles.value(mid, 1) : 1; }

    int refusalFor(const QString &mid, const QJsonObject &project) const
    {
        if (membersOf(project).contains(mid))
            return 0;
        if (!inCompany(mid, GatewayValues::text(project.value("coId"))))
            return -625;
        return project.value("vb").toInt(1) == 1 ? 0 : -617;
    }

    // The creator, the principal or a role above 1 in the project's company.
    bool mayManage(const QString &mid, const QJsonObject &project) const
    {
        return GatewayValues::text(project.value("cId")) == mid || GatewayValues::text(project.value("prinId")) == mid
               || (inCompany(mid, GatewayValues::text(project.value("coId"))) && roleOf(mid, GatewayValues::text(project.value("coId"))) > 1);
    }

    void writeMembers(QJsonObject &project, const QStringList &members) const
    {
        QJsonArray mans;
        for (const QString &mid : members)
            mans.append(QJsonObject{{"mid", mid}, {"mName", nameOf(mid)}});
        project.insert("memberIds", QJsonArray::fromStringList(members));
        project.insert("mans", QString::fromUtf8(QJsonDocument(mans).toJson(QJsonDocument::Compact)));
    }

    static QJsonObject projectFor(const QJsonObject &project)
    {
        QJsonObject out = project;
        out.remove("memberIds");
        out.remove("statusBefore");
        return out;
    }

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
            if (only.isEmpty() && mid == from)
                continue;
            out.append({mid, message(btype, content, warn, project, from)});
        }
    }

    // A file attached or deleted changes the project as an edit does: the
    // other members get its 1009, so their open 文件 tabs ask again.
    void tellFilesChanged(Outbox &out, const QJsonObject &project, const QString &from, const QString &warn) const
    {
        send(out, project, from, {}, 1009, projectFor(project), warn.arg(nameOf(from), project.value("title").toString()));
    }

    // Empty when the fields may be written into a project of the company.
    QString refusalOfFields(const QJsonObject &fields, const QString &coId, bool creating) const
    {
        if ((creating || fields.contains("title")) && GatewayValues::text(fields.value("title")).trimmed().isEmpty())
            return QStringLiteral("项目名称不能为空");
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
        const QString prin = GatewayValues::text(fields.contains("prin") ? fields.value("prin") : fields.value("prinId"));
        if (!prin.isEmpty())
            project.insert("prinId", prin);
    }

    QJsonObject newProject(const QJsonObject &fields, const QString &from, qint64 created)
    {
        const qint64 id = nextPj++;
        QJsonObject project{{"pjId", QString::number(id)}, {"coId", worldCoId},   {"cId", from},
                            {"mdId", from},                {"prinId", from},      {"status", 1},
                            {"vb", 2},                     {"cDate", QString::number(created)}};
        project.insert("bDate", QString::number(created));
        project.insert("eDate", QString::number(created + 60 * 24 * 3600 * 1000LL));
        writeFields(project, fields);
        if (fields.contains("status"))
            project.insert("status", fields.value("status").toInt(1));
        QStringList members = GatewayValues::distinctMembers(fields.value("members"));
        members.prepend(GatewayValues::text(project.value("prinId")));
        members.prepend(from);
        members.removeDuplicates();
        writeMembers(project, members);
        projects.insert(id, project);
        return project;
    }

    QJsonObject newEntry(qint64 pjId, const QString &from, const QString &text, const QString &coId, qint64 when)
    {
        return QJsonObject{{"rpId", QString::number(nextRp++)}, {"pjId", QString::number(pjId)}, {"mid", from},
                           {"content", text}, {"cDate", QString::number(when)}, {"coId", coId}, {"prId", "0"}};
    }

    // The root index holding an entry or reply; -1 for none.
    static qsizetype rootHolding(const QList<QJsonObject> &roots, qint64 rpId, QString *author = nullptr)
    {
        for (qsizetype i = 0; i < roots.size(); ++i) {
            if (GatewayValues::idOf(GatewayValues::text(roots[i].value("rpId"))) == rpId) {
                if (author)
                    *author = GatewayValues::text(roots[i].value("mid"));
                return i;
            }
            for (const QJsonValue &reply : roots[i].value("childReplys").toArray())
                if (GatewayValues::idOf(GatewayValues::text(reply.toObject().value("rpId"))) == rpId) {
                    if (author)
                        *author = GatewayValues::text(reply.toObject().value("mid"));
                    return i;
                }
        }
        return -1;
    }

    QJsonObject applyLocked(const QJsonObject &event, Outbox &out, const QStringList &only = {});
};

QJsonObject GatewayCostProject::State::applyLocked(const QJsonObject &event, Outbox &out, const QStringList &only)
{
    const QString action = event.value("action").toString();
    const QString from = GatewayValues::text(event.value("from"));
    if (from.isEmpty())
        return GatewayValues::failure(QStringLiteral("缺少操作人"));
    const QString who = nameOf(from);
    if (action == QLatin1String("create")) {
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
    if (action == QLatin1String("restore")) {
        if (!id || !deleted.contains(id))
            return GatewayValues::failure(QStringLiteral("项目不存在"), -604);
        QJsonObject project = deleted.value(id);
        if (!mayManage(from, project))
            return GatewayValues::failure(QStringLiteral("没有权限恢复该项目"));
        project.insert("status", project.value("statusBefore").toInt(1));
        project.remove("statusBefore");
        deleted.remove(id);
        projects.insert(id, project);
        return QJsonObject{{"ret", 0}, {"pjId", QString::number(id)}};
    }
    if (!id || !projects.contains(id))
        return GatewayValues::failure(QStringLiteral("项目不存在或已被删除"), -604);
    QJsonObject &project = projects[id];
    const QString title = project.value("title").toString();
    const QString coId = GatewayValues::text(project.value("coId"));
    if (action == QLatin1String("progress")) {
        if (!membersOf(project).contains(from))
            return GatewayValues::failure(QStringLiteral("你不是该项目的成员"), -617);
        const QString text = GatewayValues::text(event.contains("content") ? event.value("content") : event.value("text"));
        const QJsonArray attached = event.value("attached").toArray();
        if (text.trimmed().isEmpty() && attached.isEmpty())
            return GatewayValues::failure(QStringLiteral("内容不能为空"));
        QJsonObject entry = newEntry(id, from, text, coId, cpNow());
        if (!attached.isEmpty())
            entry.insert("files", attached);
        QList<QJsonObject> &roots = progress[id];
        if (const qint64 upId = GatewayValues::idOf(GatewayValues::text(event.value("upId")))) {
            QString author;
            const qsizetype root = rootHolding(roots, upId, &author);
            if (root < 0)
                return GatewayValues::failure(QStringLiteral("该动态不存在或已被删除"));
            entry.insert("prId", roots[root].value("rpId"));
            entry.insert("upId", QString::number(upId));
            entry.insert("up_mid", author);
            QJsonArray replies = roots[root].value("childReplys").toArray();
            replies.append(entry);
            roots[root].insert("childReplys", replies);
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
        const qsizetype root = rpId ? rootHolding(roots, rpId, &author) : -1;
        if (root < 0)
            return GatewayValues::failure(QStringLiteral("该动态不存在或已被删除"));
        if (author != from && roleOf(from, coId) <= 1)
            return GatewayValues::failure(QStringLiteral("没有权限删除该动态"));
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
        gone.insert("statusBefore", gone.value("status"));
        gone.insert("status", 3);
        gone.insert("mdId", from);
        const QJsonObject content{{"pjId", QString::number(id)}, {"title", title}, {"coId", coId}};
        send(out, project, from, only, 1010, content, QStringLiteral("%1删除了咨询项目「%2」").arg(who, title));
        projects.remove(id);
        deleted.insert(id, gone);
        return QJsonObject{{"ret", 0}, {"pjId", QString::number(id)}};
    }
    if (action == QLatin1String("copy")) {
        QJsonObject fields = project;
        fields.insert("title", title);
        if (event.value("pcType").toVariant().toString() == QLatin1String("2"))
            fields.insert("prinId", from);
        fields.insert("members", project.value("memberIds"));
        const QJsonObject copy = newProject(fields, from, cpNow());
        send(out, copy, from, only, 1014, projectFor(copy), QStringLiteral("%1发起了咨询项目「%2」").arg(who, title));
        return QJsonObject{{"ret", 0}, {"pjId", copy.value("pjId")}};
    }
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
        if (!adding)
            shown.insert("memberIds", QJsonArray::fromStringList(before));
        send(out, shown, from, only, btype, projectFor(project), warn);
        return QJsonObject{{"ret", 0}, {"pjId", QString::number(id)}};
    } else if (action == QLatin1String("transfer")) {
        const QString prin = GatewayValues::text(event.value("prin"));
        if (prin.isEmpty() || !inCompany(prin, coId))
            return GatewayValues::failure(QStringLiteral("负责人不是该企业的同事"));
        project.insert("prinId", prin);
        QStringList members = membersOf(project);
        members.append(prin);
        members.removeDuplicates();
        writeMembers(project, members);
        btype = 1017;
        warn = QStringLiteral("%1将负责人移交给%2").arg(who, nameOf(prin));
    } else {
        return GatewayValues::failure(QStringLiteral("不支持的操作"));
    }
    project.insert("mdId", from);
    project.insert("mdDate", QString::number(cpNow()));
    send(out, project, from, only, btype, projectFor(project), warn);
    return QJsonObject{{"ret", 0}, {"pjId", QString::number(id)}};
}

GatewayCostProject::GatewayCostProject(FakeGateway &gateway, GatewayMessages &messages)
    : m_gateway(gateway), m_messages(messages), m_state(std::make_shared<State>())
{
    m_state->names.bind(&gateway);
}

GatewayCostProject::~GatewayCostProject() = default;

QJsonObject GatewayCostProject::apply(const QJsonObject &event)
{
    return m_messages.changeAndQueue(m_state->mutex, [&](State::Outbox &out) {
        return m_state->applyLocked(event, out);
    });
}

QJsonObject GatewayCostProject::project(const QString &pjId) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->projects.value(GatewayValues::idOf(pjId));
}

QStringList GatewayCostProject::projectIds() const
{
    std::lock_guard lock(m_state->mutex);
    QStringList ids;
    for (auto it = m_state->projects.cbegin(); it != m_state->projects.cend(); ++it)
        ids.append(QString::number(it.key()));
    return ids;
}

QList<QJsonObject> GatewayCostProject::progressOf(const QString &pjId) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->progress.value(GatewayValues::idOf(pjId));
}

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
                       {"files", lists(m_state->files)},
                       {"nextPj", QString::number(m_state->nextPj)},
                       {"nextRp", QString::number(m_state->nextRp)},
                       {"nextTf", QString::number(m_state->nextTf)}};
}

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
    m_state->files = lists(saved.value("files"));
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
        state->worldCoId = GatewayValues::text(world.value("company").toObject().value("coId"));
        for (const QJsonValue &v : world.value("members").toArray()) {
            const QJsonObject m = v.toObject();
            const QString mid = GatewayValues::text(m.value("mid"));
            state->names.insert(mid, m.value("mName").toString());
            state->roles.insert(mid, m.value("roleId").toInt(1));
            state->colleagues.insert(mid);
        }
        const QHash<QString, QString> people = GatewayWorld::companyPeople(world);
        for (auto it = people.cbegin(); it != people.cend(); ++it) {
            state->colleagues.insert(it.key());
            if (!state->names.contains(it.key()))
                state->names.insert(it.key(), it.value());
        }
        const QJsonArray list = section.value("list").toArray();
        qint64 when = cpNow() - qint64(list.size() + 1) * 8 * 3600 * 1000;
        for (const QJsonValue &v : list) {
            const QJsonObject o = v.toObject();
            when += 8 * 3600 * 1000;
            const QJsonObject project = state->newProject(o, GatewayValues::text(o.value("cId")), when);
            const qint64 id = GatewayValues::idOf(GatewayValues::text(project.value("pjId")));
            qint64 at = when;
            for (const QJsonValue &pv : o.value("progress").toArray()) {
                const QJsonObject p = pv.toObject();
                QJsonObject entry = state->newEntry(id, GatewayValues::text(p.value("from")), p.value("content").toString(),
                                                    state->worldCoId, at += 60 * 1000);
                QJsonArray replies;
                for (const QJsonValue &rv : p.value("replies").toArray()) {
                    const QJsonObject reply = rv.toObject();
                    QJsonObject r = state->newEntry(id, GatewayValues::text(reply.value("from")), reply.value("content").toString(),
                                                    state->worldCoId, at += 60 * 1000);
                    r.insert("prId", entry.value("rpId"));
                    r.insert("upId", entry.value("rpId"));
                    r.insert("up_mid", entry.value("mid"));
                    replies.append(r);
                }
                if (!replies.isEmpty())
                    entry.insert("childReplys", replies);
                state->progress[id].append(entry);
            }
        }
        for (const QJsonValue &v : section.value("deleted").toArray()) {
            const QJsonObject o = v.toObject();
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
    m_messages.addTimeline(timeline);
    // Cost-project timeline events are applied when due and reach their
    // member; the others go on to the filters set before.
    m_messages.followTimelineEvents(QStringLiteral("costProjectEvent"), [state](const QJsonObject &event, const QString &to) {
        State::Outbox out;
        std::lock_guard lock(state->mutex);
        state->applyLocked(event, out, {to});
        return out;
    });
    installLists();
    installMembersAndFiles();
    installProgress();
    m_gateway.onLocal(QStringLiteral("cost_project"), [this](const GatewayRequest &r) {
        QJsonObject body = QJsonDocument::fromJson(r.body).object();
        if (body.isEmpty()) {
            for (auto it = r.pairs.begin(); it != r.pairs.end(); ++it)
                body.insert(it.key(), it.value());
        }
        const QJsonObject answer = apply(body);
        return GatewayResponse::json(answer, answer.value("ret").toInt() < 0 ? 400 : 200);
    });
}

void GatewayCostProject::installLists()
{
    const auto state = m_state;
    const auto companyOf = [state](const GatewayRequest &r) {
        const QString coId = r.value("mCoId");
        return coId.isEmpty() || coId == QLatin1String("0") ? state->worldCoId : coId;
    };
    const auto detail = [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const qint64 id = GatewayValues::idOf(r.value("pjId"));
        if (!id || !state->projects.contains(id))
            return GatewayValues::failure(QStringLiteral("项目不存在或已被删除"), -604);
        const QJsonObject project = state->projects.value(id);
        switch (state->refusalFor(r.value("mid"), project)) {
        case -625: return GatewayValues::failure(QStringLiteral("你不在该项目所属的企业"), -625);
        case -617: return GatewayValues::failure(QStringLiteral("该项目仅项目成员可见"), -617);
        default: break;
        }
        return QJsonObject{{"ret", 0}, {"object", State::projectFor(project)}};
    };
    m_gateway.on(1001, detail);
    m_gateway.on(1022, detail);
    m_gateway.on(1002, [state, companyOf](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const QString mid = r.value("mid");
        const QString coId = companyOf(r);
        if (!state->inCompany(mid, coId))
            return GatewayValues::failure(QStringLiteral("你不在该企业"), -625);
        const QString btype = r.value("btype");
        const QString status = r.value("status");
        const QString title = r.value("title");
        const bool search = btype.isEmpty() && status.isEmpty();
        if (search && title.trimmed().isEmpty())
            return GatewayValues::failure(QStringLiteral("请输入搜索条件"));
        QList<QJsonObject> rows;
        const auto take = [&](const QJsonObject &project, bool gone) {
            if (GatewayValues::text(project.value("coId")) != coId)
                return;
            if (gone ? !state->mayManage(mid, project) && !state->membersOf(project).contains(mid)
                     : state->refusalFor(mid, project) != 0)
                return;
            bool wanted;
            if (gone)
                wanted = true;
            else if (search)
                wanted = project.value("title").toString().contains(title);
            else if (btype == QLatin1String("3"))
                wanted = true;
            else
                wanted = state->membersOf(project).contains(mid);
            if (wanted)
                rows.prepend(State::projectFor(project));
        };
        if (status == QLatin1String("3")) {
            for (const QJsonObject &project : std::as_const(state->deleted))
                take(project, true);
        } else {
            for (const QJsonObject &project : std::as_const(state->projects))
                take(project, false);
        }
        return GatewayValues::listPage(rows, r);
    });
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
        const qint64 id = GatewayValues::idOf(r.value("pjId"));
        if (!id || !state->projects.contains(id))
            return GatewayValues::failure(QStringLiteral("项目不存在或已被删除"), -604);
        const QJsonObject project = state->projects.value(id);
        const QStringList members = state->membersOf(project);
        if (!members.contains(r.value("mid")))
            return GatewayValues::failure(QStringLiteral("你不是该项目的成员"), -617);
        QJsonArray list;
        for (const QString &mid : members)
            list.append(QJsonObject{{"mid", mid}, {"mName", state->nameOf(mid)}, {"coId", project.value("coId")}});
        return QJsonObject{{"ret", 0}, {"list", list}};
    });
    m_gateway.on(1005, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const qint64 id = GatewayValues::idOf(r.value("pjId"));
        if (!id || !state->projects.contains(id))
            return GatewayValues::failure(QStringLiteral("项目不存在或已被删除"), -604);
        if (const int refusal = state->refusalFor(r.value("mid"), state->projects.value(id)))
            return GatewayValues::failure(QStringLiteral("该项目仅项目成员可见"), refusal);
        return GatewayValues::listBefore(state->files.value(id), r, "tfId");
    });
    m_gateway.on(1019, [](const GatewayRequest &) { return QJsonObject{{"ret", 0}}; });
    m_gateway.on(1007, [this, state](const GatewayRequest &r) {
        const QString mid = r.value("mid");
        const QStringList keys = r.value("fiIds").split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (keys.isEmpty())
            return GatewayValues::failure(QStringLiteral("没有文件"));
        QList<QJsonObject> attached;
        for (const QString &key : keys) {
            if (!key.startsWith(QLatin1String("uploads/")) || !m_gateway.hasFile(key))
                return GatewayValues::failure(QStringLiteral("文件不存在"));
            attached.append(QJsonObject{{"id", key}, {"url", key}, {"name", QFileInfo(key).fileName()},
                                        {"fileSize", QString::number(double(m_gateway.file(key).size()) / 1024.0, 'f', 2)}});
        }
        State::Outbox out;
        {
            std::lock_guard lock(state->mutex);
            const qint64 id = GatewayValues::idOf(r.value("pjId"));
            if (!id || !state->projects.contains(id))
                return GatewayValues::failure(QStringLiteral("项目不存在或已被删除"), -604);
            if (!state->membersOf(state->projects.value(id)).contains(mid))
                return GatewayValues::failure(QStringLiteral("你不是该项目的成员"), -617);
            for (QJsonObject file : std::as_const(attached)) {
                file.insert("tfId", QString::number(state->nextTf++));
                file.insert("project_id", QString::number(id));
                file.insert("mid", mid);
                file.insert("cdate", QString::number(cpNow()));
                state->files[id].prepend(file);
            }
            state->tellFilesChanged(out, state->projects.value(id), mid, QStringLiteral("%1上传了文件：%2"));
        }
        for (const auto &[to, message] : std::as_const(out))
            m_messages.queue(to, message);
        return QJsonObject{{"ret", 0}};
    });
    // 827 is shared with the project files: ids of other files go on.
    const FakeGateway::RawHandler projectFiles = m_gateway.rawHandler(827);
    m_gateway.onRaw(827, [this, state, projectFiles](const GatewayRequest &r) {
        State::Outbox out;
        bool removed = false;
        {
            std::lock_guard lock(state->mutex);
            const QString tfId = r.value("tfId");
            const QString mid = r.value("mid");
            for (auto it = state->files.begin(); it != state->files.end() && !removed; ++it) {
                for (qsizetype i = 0; i < it->size(); ++i) {
                    if (GatewayValues::text(it->at(i).value("tfId")) != tfId)
                        continue;
                    const QJsonObject project = state->projects.value(it.key());
                    const bool may = GatewayValues::text(it->at(i).value("mid")) == mid || state->mayManage(mid, project);
                    if (!may)
                        return GatewayResponse::json(GatewayValues::failure(QStringLiteral("没有权限删除该文件")));
                    it->removeAt(i);
                    state->tellFilesChanged(out, project, mid, QStringLiteral("%1删除了文件：%2"));
                    removed = true;
                    break;
                }
            }
        }
        if (removed) {
            for (const auto &[to, message] : std::as_const(out))
                m_messages.queue(to, message);
            return GatewayResponse::json(QJsonObject{{"ret", 0}});
        }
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
        for (const QString &key : r.value("fiIds").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QJsonObject file = GatewayProgressFiles::fileFor(m_gateway, key);
            if (file.isEmpty())
                return GatewayValues::failure(QStringLiteral("文件不存在"));
            attached.append(file);
        }
        event.insert("attached", attached);
        const QJsonObject answer = apply(event);
        if (answer.value("ret").toInt() < 0)
            return answer;
        return QJsonObject{{"ret", 0}, {"object", answer.value("object")}};
    });
    m_gateway.on(1012, [this, state](const GatewayRequest &r) {
        const qint64 rpId = GatewayValues::idOf(r.value("rpId"));
        QString pjId;
        {
            std::lock_guard lock(state->mutex);
            for (auto it = state->progress.cbegin(); rpId && it != state->progress.cend() && pjId.isEmpty(); ++it)
                if (State::rootHolding(*it, rpId) >= 0)
                    pjId = QString::number(it.key());
        }
        if (pjId.isEmpty())
            return GatewayValues::failure(QStringLiteral("该动态不存在或已被删除"));
        const QJsonObject answer = apply(QJsonObject{
            {"action", "deleteProgress"}, {"from", r.value("mid")}, {"pjId", pjId}, {"rpId", QString::number(rpId)}});
        return answer.value("ret").toInt() < 0 ? answer : QJsonObject{{"ret", 0}};
    });
    m_gateway.on(1003, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const qint64 id = GatewayValues::idOf(r.value("pjId"));
        if (!id || !state->projects.contains(id))
            return GatewayValues::failure(QStringLiteral("项目不存在或已被删除"), -604);
        if (const int refusal = state->refusalFor(r.value("mid"), state->projects.value(id)))
            return GatewayValues::failure(QStringLiteral("该项目仅项目成员可见"), refusal);
        const QList<QJsonObject> entries = state->progress.value(id);
        QJsonArray list;
        if (const qint64 one = GatewayValues::idOf(r.value("rpId"))) {
            const qsizetype root = State::rootHolding(entries, one);
            if (root >= 0)
                list.append(GatewayValues::newestRepliesFirst(entries.at(root)));
            return QJsonObject{{"ret", 0}, {"list", list}};
        }
        const qint64 before = GatewayValues::idOf(r.value("nextId"));
        const int size = std::clamp(r.value("size").toInt() > 0 ? r.value("size").toInt() : 14, 1, 100);
        for (auto it = entries.crbegin(); it != entries.crend() && list.size() < size; ++it) {
            if (before && GatewayValues::idOf(GatewayValues::text(it->value("rpId"))) >= before)
                continue;
            list.append(GatewayValues::newestRepliesFirst(*it));
        }
        return QJsonObject{{"ret", 0}, {"list", list}};
    });
}
