/*
 * Keeps projects, their progress entries and their file tabs in maps keyed by project id, and
 * builds request answers from them. Events reach applyLocked either from a request through
 * applyQueued or from the timeline, and the messages they cause are collected in an Outbox. The
 * answer builders check that the project exists, then the asker's right to it, before they read
 * its lists. applyQueued, deleteEntry, projectIds, progressOf and the timeline callback see to the
 * mutex themselves. The list, detail, member, file and feed answers, attachFiles and removeFile
 * take no lock, so their caller must hold it.
 */
#include "GatewayProjectRecords.h"

#include "FakeGateway.h"
#include "GatewayMessages.h"
#include "GatewayRequest.h"
#include "GatewayValues.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

// cId and prinId come first, then memberIds; empty ids go and a repeated id keeps its first place.
// With cId 5, prinId 7 and memberIds 7 and 9 the result is 5, 7, 9.
QStringList GatewayProjectRecords::membersOf(const QJsonObject &project) const
{
    QStringList out{GatewayValues::text(project.value("cId")), GatewayValues::text(project.value("prinId"))};
    out += GatewayValues::distinctMembers(project.value("memberIds"));
    out.removeAll(QString());
    out.removeDuplicates();
    return out;
}

// Returns 0 when mid may see the project. Membership is tested before the company, so a listed
// member gets in even if inCompany is false for him.
int GatewayProjectRecords::refusalFor(const QString &mid, const QJsonObject &project) const
{
    if (membersOf(project).contains(mid))
        return 0;
    if (!inCompany(mid, GatewayValues::text(project.value("coId"))))
        return -625;
    // Only a JSON number counts here: a missing vb, or one stored as a string, falls back to 1 and
    // opens the project to the whole company.
    return project.value("vb").toInt(1) == 1 ? 0 : -617;
}

// memberIds and mans hold the same people in two forms, so both are rewritten together to stay in
// step. mans is JSON text inside a string, not an array.
void GatewayProjectRecords::writeMembers(QJsonObject &project, const QStringList &members) const
{
    QJsonArray mans;
    for (const QString &mid : members)
        mans.append(QJsonObject{{"mid", mid}, {"mName", nameOf(mid)}});
    project.insert("memberIds", QJsonArray::fromStringList(members));
    project.insert("mans", QString::fromUtf8(QJsonDocument(mans).toJson(QJsonDocument::Compact)));
}

QJsonObject GatewayProjectRecords::applyQueued(GatewayMessages &messages, const QJsonObject &event)
{
    return messages.changeAndQueue(mutex, [&](Outbox &out) { return applyLocked(event, out); });
}

void GatewayProjectRecords::followTimeline(GatewayMessages &messages, const QString &key,
                                           const std::shared_ptr<GatewayProjectRecords> &state)
{
    // The callback holds a shared pointer, so the records live as long as the callback does.
    messages.followTimelineEvents(key, [state](const QJsonObject &event, const QString &to) {
        Outbox out;
        std::lock_guard lock(state->mutex);
        // The answer of applyLocked is dropped here; only the messages in out go back to the
        // queue.
        state->applyLocked(event, out, {to});
        return out;
    });
}

QString GatewayProjectRecords::companyOf(const GatewayRequest &r) const
{
    const QString coId = r.value("mCoId");
    return coId.isEmpty() || coId == QLatin1String("0") ? worldCoId : coId;
}

// Two prepends put from first and the principal second, and removing duplicates afterwards keeps
// those places: from 3, prinId 5 and listed 5, 8 give 3, 5, 8. The members are written before the
// insert because the map stores a copy. A project already under this id is replaced.
void GatewayProjectRecords::keepNew(qint64 id, QJsonObject &project, const QString &from, const QJsonValue &listed)
{
    QStringList members = GatewayValues::distinctMembers(listed);
    members.prepend(GatewayValues::text(project.value("prinId")));
    members.prepend(from);
    members.removeDuplicates();
    writeMembers(project, members);
    projects.insert(id, project);
}

// An empty object means no refusal, as with memberRefusal; callers test isEmpty() rather than ret.
QJsonObject GatewayProjectRecords::companyRefusal(const GatewayRequest &r) const
{
    if (!inCompany(r.value("mid"), companyOf(r)))
        return GatewayValues::failure(QStringLiteral("你不在该企业"), -625);
    return {};
}

QJsonObject GatewayProjectRecords::listAnswer(const GatewayRequest &r, bool byPrincipal, const ListRow &row) const
{
    if (const QJsonObject refused = companyRefusal(r); !refused.isEmpty())
        return refused;
    ListQuery query{r.value("mid"),   companyOf(r),      r.value("btype"),
                    r.value("status"), r.value("title"), byPrincipal ? r.value("prin") : QString()};
    // Without btype and status the request is a search, which needs a title that is not blank or a
    // principal. prin is read only when byPrincipal is set, so elsewhere a prin in the request
    // does not count as a condition.
    query.search = query.btype.isEmpty() && query.status.isEmpty();
    if (query.search && query.title.trimmed().isEmpty() && query.prin.isEmpty())
        return GatewayValues::failure(QStringLiteral("请输入搜索条件"));
    // Status 3 lists the deleted projects, which are kept in a map of their own.
    const bool gone = query.status == QLatin1String("3");
    QList<QJsonObject> rows;
    for (const QJsonObject &project : gone ? deleted : projects) {
        if (GatewayValues::text(project.value("coId")) != query.coId)
            continue;
        // The row callback does the remaining filtering: an empty object leaves the project out.
        // Prepending reverses the map's order before the page is cut.
        if (const QJsonObject shown = row(project, gone, query); !shown.isEmpty())
            rows.prepend(shown);
    }
    return GatewayValues::listPage(rows, r);
}

QJsonObject GatewayProjectRecords::deleteEntry(GatewayMessages &messages, const GatewayRequest &r)
{
    const qint64 rpId = GatewayValues::idOf(r.value("rpId"));
    QString pjId;
    {
        // The lock covers only the lookup and ends before applyQueued, which hands the same mutex
        // to the message queue. The entry may vanish in between, so the answer of applyQueued
        // decides the outcome.
        std::lock_guard lock(mutex);
        pjId = projectHolding(rpId);
    }
    if (pjId.isEmpty())
        return GatewayValues::failure(QStringLiteral("该动态不存在或已被删除"));
    const QJsonObject answer = applyQueued(messages, QJsonObject{{"action", "deleteProgress"},
                                                                 {"from", r.value("mid")},
                                                                 {"pjId", pjId},
                                                                 {"rpId", QString::number(rpId)}});
    return answer.value("ret").toInt() < 0 ? answer : QJsonObject{{"ret", 0}};
}

void GatewayProjectRecords::seedEach(const QJsonArray &list, qint64 now, qint64 step,
                                     const std::function<void(const QJsonObject &, qint64)> &seed)
{
    // Starts one step further back than the list is long, so the last item still lies one step
    // before now. With now 100, step 10 and three items, made starts at 60 and the items get 70,
    // 80 and 90.
    qint64 made = now - qint64(list.size() + 1) * step;
    for (const QJsonValue &v : list)
        seed(v.toObject(), made += step);
}

// root must be a valid index into roots. toArray() yields a separate array, so the grown one has
// to be inserted again, and prId is set first because append copies the entry.
void GatewayProjectRecords::fileReply(QList<QJsonObject> &roots, qsizetype root, QJsonObject &entry)
{
    entry.insert("prId", roots[root].value("rpId"));
    QJsonArray replies = roots[root].value("childReplys").toArray();
    replies.append(entry);
    roots[root].insert("childReplys", replies);
}

QStringList GatewayProjectRecords::projectIds()
{
    std::lock_guard lock(mutex);
    QStringList ids;
    for (auto it = projects.cbegin(); it != projects.cend(); ++it)
        ids.append(QString::number(it.key()));
    return ids;
}

QList<QJsonObject> GatewayProjectRecords::progressOf(const QString &pjId)
{
    std::lock_guard lock(mutex);
    // An id without entries gives an empty list.
    return progress.value(GatewayValues::idOf(pjId));
}

// at is shared with the caller and moves on a minute for each entry and reply, so times keep
// rising across calls. From 0, an entry with two replies gets 60000, 120000 and 180000, and the
// next entry 240000.
void GatewayProjectRecords::seedProgress(qint64 pjId, const QJsonArray &items, qint64 &at,
                                         const std::function<QJsonObject(const QJsonObject &, qint64)> &entryOf)
{
    for (const QJsonValue &pv : items) {
        const QJsonObject p = pv.toObject();
        QJsonObject entry = entryOf(p, at += 60 * 1000);
        QJsonArray replies;
        for (const QJsonValue &rv : p.value("replies").toArray()) {
            QJsonObject reply = entryOf(rv.toObject(), at += 60 * 1000);
            // Seeded replies are one level deep, so the root they belong to and the entry they
            // answer are the same.
            reply.insert("prId", entry.value("rpId"));
            reply.insert("upId", entry.value("rpId"));
            reply.insert("up_mid", entry.value("mid"));
            replies.append(reply);
        }
        if (!replies.isEmpty())
            entry.insert("childReplys", replies);
        // Appended last, since the list takes a copy and replies added afterwards would be lost.
        progress[pjId].append(entry);
    }
}

// Returns the index of the root even when rpId names one of its replies, while author receives the
// writer of the matching entry itself. Without a match the result is -1 and author is left as it
// was.
qsizetype GatewayProjectRecords::rootHolding(const QList<QJsonObject> &roots, qint64 rpId, QString *author)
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

QString GatewayProjectRecords::projectHolding(qint64 rpId) const
{
    // An rpId of 0 ends the loop before the first project, so it finds nothing.
    for (auto it = progress.cbegin(); rpId && it != progress.cend(); ++it)
        if (rootHolding(*it, rpId) >= 0)
            return QString::number(it.key());
    return {};
}

QJsonObject GatewayProjectRecords::detailAnswer(const GatewayRequest &r,
                                                const std::function<QJsonObject(const QJsonObject &)> &shown) const
{
    const qint64 id = GatewayValues::idOf(r.value("pjId"));
    if (!id || !projects.contains(id))
        return GatewayValues::failure(QStringLiteral("项目不存在或已被删除"), -604);
    const QJsonObject project = projects.value(id);
    // These cases must follow the codes of refusalFor: a new code there would land in default and
    // show the project.
    switch (refusalFor(r.value("mid"), project)) {
    case -625: return GatewayValues::failure(QStringLiteral("你不在该项目所属的企业"), -625);
    case -617: return GatewayValues::failure(QStringLiteral("该项目仅项目成员可见"), -617);
    default: break;
    }
    return QJsonObject{{"ret", 0}, {"object", shown(project)}};
}

// Stricter than refusalFor: a colleague may read an open project's feed and files, but listing its
// members or attaching files takes membership.
QJsonObject GatewayProjectRecords::memberRefusal(const GatewayRequest &r) const
{
    const qint64 id = GatewayValues::idOf(r.value("pjId"));
    if (!id || !projects.contains(id))
        return GatewayValues::failure(QStringLiteral("项目不存在或已被删除"), -604);
    if (!membersOf(projects.value(id)).contains(r.value("mid")))
        return GatewayValues::failure(QStringLiteral("你不是该项目的成员"), -617);
    return {};
}

QJsonObject GatewayProjectRecords::membersAnswer(const GatewayRequest &r) const
{
    if (const QJsonObject refused = memberRefusal(r); !refused.isEmpty())
        return refused;
    // memberRefusal has already established that the project exists.
    const QJsonObject project = projects.value(GatewayValues::idOf(r.value("pjId")));
    QJsonArray list;
    for (const QString &mid : membersOf(project))
        list.append(QJsonObject{{"mid", mid}, {"mName", nameOf(mid)}, {"coId", project.value("coId")}});
    return QJsonObject{{"ret", 0}, {"list", list}};
}

QJsonObject GatewayProjectRecords::filesAnswer(const GatewayRequest &r) const
{
    const qint64 id = GatewayValues::idOf(r.value("pjId"));
    if (!id || !projects.contains(id))
        return GatewayValues::failure(QStringLiteral("项目不存在或已被删除"), -604);
    if (const int refusal = refusalFor(r.value("mid"), projects.value(id)))
        return GatewayValues::failure(QStringLiteral("该项目仅项目成员可见"), refusal);
    return GatewayValues::listBefore(tabFiles.value(id), r, "tfId");
}

QJsonObject GatewayProjectRecords::feedAnswer(const GatewayRequest &r) const
{
    const qint64 id = GatewayValues::idOf(r.value("pjId"));
    if (!id || !projects.contains(id))
        return GatewayValues::failure(QStringLiteral("项目不存在或已被删除"), -604);
    if (const int refusal = refusalFor(r.value("mid"), projects.value(id)))
        return GatewayValues::failure(QStringLiteral("该项目仅项目成员可见"), refusal);
    const QList<QJsonObject> entries = progress.value(id);
    QJsonArray list;
    // A single entry is asked for: its whole root comes back even if rpId is a reply, and an
    // unknown id gives ret 0 with an empty list.
    if (const qint64 one = GatewayValues::idOf(r.value("rpId"))) {
        const qsizetype root = rootHolding(entries, one);
        if (root >= 0)
            list.append(GatewayValues::newestRepliesFirst(entries.at(root)));
        return QJsonObject{{"ret", 0}, {"list", list}};
    }
    const qint64 before = GatewayValues::idOf(r.value("nextId"));
    // A missing, zero, negative or unreadable size becomes 14, and 500 is cut to 100.
    const int size = std::clamp(r.value("size").toInt() > 0 ? r.value("size").toInt() : 14, 1, 100);
    // Roots are stored oldest first, so walking backwards yields the newest first. Skipped entries
    // do not count towards size: roots 1 to 5 with nextId 4 and size 2 give 3 and 2.
    for (auto it = entries.crbegin(); it != entries.crend() && list.size() < size; ++it) {
        if (before && GatewayValues::idOf(GatewayValues::text(it->value("rpId"))) >= before)
            continue;
        list.append(GatewayValues::newestRepliesFirst(*it));
    }
    return QJsonObject{{"ret", 0}, {"list", list}};
}

// Returns a copy taken after mdId is set, or an empty object for an unknown project.
QJsonObject GatewayProjectRecords::modifiedBy(qint64 pjId, const QString &mid)
{
    auto it = projects.find(pjId);
    if (it == projects.end())
        return {};
    // The notice's project names its sender: the receivers show the last
    // modifier as the one who did it.
    it->insert("mdId", mid);
    return *it;
}

void GatewayProjectRecords::addFile(qint64 pjId, const QString &from, QJsonObject file, qint64 when)
{
    file.insert("tfId", QString::number(nextTf++));
    file.insert("project_id", QString::number(pjId));
    file.insert("mid", from);
    file.insert("cdate", QString::number(when));
    // nextTf only grows here, so prepending keeps the newest file, with the highest tfId, on top.
    tabFiles[pjId].prepend(file);
}

// The files are taken as given; attachable is the check for keys from a request. They share one
// time and cause one call to tellFilesChanged, and the last of them ends up on top of the tab.
QJsonObject GatewayProjectRecords::attachFiles(const GatewayRequest &r, const QList<QJsonObject> &files, qint64 when,
                                               Outbox &out)
{
    if (const QJsonObject refused = memberRefusal(r); !refused.isEmpty())
        return refused;
    const qint64 id = GatewayValues::idOf(r.value("pjId"));
    for (const QJsonObject &file : files)
        addFile(id, r.value("mid"), file, when);
    tellFilesChanged(out, modifiedBy(id, r.value("mid")), r.value("mid"), QStringLiteral("%1上传了文件：%2"));
    return QJsonObject{{"ret", 0}};
}

// The search runs over the tabs of all projects, since only tfId identifies the file. None and
// Refused leave the tabs and out unchanged.
GatewayProjectRecords::Removal GatewayProjectRecords::removeFile(const GatewayRequest &r,
                                                                 const std::function<bool(const QJsonObject &)> &may,
                                                                 Outbox &out)
{
    const QString tfId = r.value("tfId");
    const QString mid = r.value("mid");
    for (auto it = tabFiles.begin(); it != tabFiles.end(); ++it) {
        for (qsizetype i = 0; i < it->size(); ++i) {
            if (GatewayValues::text(it->at(i).value("tfId")) != tfId)
                continue;
            // The uploader may remove his own file; for anyone else may decides, given the project
            // that holds it.
            if (GatewayValues::text(it->at(i).value("mid")) != mid && !may(projects.value(it.key())))
                return Removal::Refused;
            // The method returns right after this, so the shifted indexes are not used again.
            it->removeAt(i);
            tellFilesChanged(out, modifiedBy(it.key(), mid), mid, QStringLiteral("%1删除了文件：%2"));
            return Removal::Removed;
        }
    }
    return Removal::None;
}

QJsonObject GatewayProjectRecords::attachment(const FakeGateway &gateway, const QString &key)
{
    if (!gateway.hasFile(key))
        return {};
    return QJsonObject{{"id", key}, {"url", key}, {"name", QFileInfo(key).fileName()},
                       {"fileSize", QString::number(double(gateway.file(key).size()) / 1024.0, 'f', 2)}};
}

// All or nothing: one bad key fills refused and returns an empty list, dropping files already
// gathered. On success refused is not touched, so the caller should pass it in empty.
QList<QJsonObject> GatewayProjectRecords::attachable(const FakeGateway &gateway, const GatewayRequest &r,
                                                     const std::function<bool(const QString &key)> &own,
                                                     const SharedFiles &shared, QJsonObject *refused)
{
    const QString mid = r.value("mid");
    // Empty parts are skipped, so "a,,b" gives two keys; a repeated key is kept and listed twice.
    const QStringList keys = r.value("fiIds").split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (keys.isEmpty()) {
        *refused = GatewayValues::failure(QStringLiteral("没有文件"));
        return {};
    }
    QList<QJsonObject> files;
    for (const QString &key : keys) {
        const QJsonObject file = attachment(gateway, key);
        // shared may be unset, and then only own files pass. A forbidden key and a missing file
        // get the same message.
        if ((!own(key) && !(shared && shared(mid, key))) || file.isEmpty()) {
            *refused = GatewayValues::failure(QStringLiteral("文件不存在"));
            return {};
        }
        files.append(file);
    }
    return files;
}
