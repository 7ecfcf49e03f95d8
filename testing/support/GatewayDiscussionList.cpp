/*
 * Keeps list state that the discussion store does not hold (status, department, labels and filing)
 * and answers the list, status, label and grouping requests from both. Installing fills one shared
 * state from the world and the section, then registers handlers that capture it. The list and
 * grouping handlers first collect the member's discussions from the store, then take the state's
 * mutex to filter or count them. That mutex is not recursive, so whatever locks it itself must be
 * called before a handler locks it. The handlers also hold a plain pointer to the store, which
 * must therefore live as long as requests can arrive.
 */
#include "GatewayDiscussionList.h"

#include "GatewayNames.h"

#include "FakeGateway.h"
#include "GatewayDiscussion.h"
#include "GatewayWorld.h"
#include "WorldGenerator.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QMap>
#include <QStringList>
#include <algorithm>
#include <mutex>

namespace {

// Ids may come from JSON as numbers or as strings; going through QVariant gives both the same
// text, so 41001 and "41001" compare equal. A missing value becomes an empty string.
QString listText(const QJsonValue &value)
{
    return value.toVariant().toString();
}

// Failures are ordinary answers with a ret other than 0 and a message, so callers return this
// directly from a handler.
QJsonObject listFailure(int ret, const QString &msg)
{
    return QJsonObject{{"ret", ret}, {"msg", msg}};
}

// One page of a list: `page` from 1, `size` entries.
QJsonArray pageOf(const QJsonArray &all, int page, int size)
{
    // With size 14, page 2 starts at index 14 and ends at 27. A page past the end gives an empty
    // array, and a page below 1 is read as page 1.
    QJsonArray out;
    const int first = qMax(0, page - 1) * size;
    for (int i = first; i < all.size() && i < first + size; ++i)
        out.append(all.at(i));
    return out;
}

}  // namespace

// Shared by the object and by each registered handler, so it outlives the object if the gateway
// still holds the handlers. The lookup helpers departmentById and hasLabel do not lock: the caller
// must hold the mutex. adopt locks for itself and must be called without it.
struct GatewayDiscussionList::State {
    // A top-level department has its id as code and no parentId; an empty parentId is how 946
    // tells the two levels apart. A sub-department's code is the parent's code, a bar and its own
    // id.
    struct Department {
        QString classifyId;
        QString name;
        QString code;
        QString parentId;
        QString parentName;
    };

    mutable std::mutex mutex;
    QString coId;
    GatewayNames names;
    // Only ever appended to, in the order seeded, generated, adopted. An id stays here even when
    // the store no longer knows it, so readers have to check the store as well.
    QStringList ids;                          // every listed discussion
    QHash<QString, int> status;               // dId -> 2 / 3
    // Filled once at install. Discussions adopted later have no entry and so belong to no
    // department group.
    QHash<QString, QString> department;       // dId -> department classifyId
    QList<Department> departments;            // top-level first, then subs
    QHash<QString, QList<QJsonObject>> labels;                // mid -> labels
    // One label per member and discussion, since the inner hash is keyed by dId. No entry means
    // the discussion is unfiled for that member.
    QHash<QString, QHash<QString, QString>> filed;            // mid -> dId -> label
    qint64 nextLabelId = 41001;

    const Department *departmentById(const QString &id) const
    {
        // The returned pointer refers into the departments list, so use it only under the lock and
        // before anything is appended.
        for (const Department &d : departments)
            if (d.classifyId == id)
                return &d;
        return nullptr;
    }
    // Every discussion is listed: one made or restored after install starts
    // in progress. Answers the listed ids.
    QStringList adopt(const GatewayDiscussion &all)
    {
        // The store is read before the lock is taken, and the ids are returned as a copy that the
        // caller can sort and walk without holding the mutex.
        const QList<GatewayDiscussion::Fields> known = all.all();
        std::lock_guard lock(mutex);
        for (const GatewayDiscussion::Fields &f : known) {
            // Known ids keep their status, so a completed discussion does not fall back to 2 and
            // no id is listed twice.
            if (!status.contains(f.dId)) {
                ids.append(f.dId);
                status.insert(f.dId, 2);
            }
        }
        return ids;
    }
    bool hasLabel(const QString &mid, const QString &classifyId) const
    {
        for (const QJsonObject &l : labels.value(mid))
            if (listText(l.value("classifyId")) == classifyId)
                return true;
        return false;
    }
};

// Only creates the state; no request is answered by this object until install has run.
GatewayDiscussionList::GatewayDiscussionList(FakeGateway &gateway, GatewayDiscussion &discussions)
    : m_gateway(gateway), m_discussions(discussions), m_state(std::make_shared<State>())
{
    m_state->names.bind(&gateway);
}

GatewayDiscussionList::~GatewayDiscussionList() = default;

int GatewayDiscussionList::status(const QString &dId) const
{
    // Reads what is recorded without asking the store. A discussion added to the store after
    // install yields 0 here until a 901, 909, 910 or 946 request adopts it.
    std::lock_guard lock(m_state->mutex);
    return m_state->status.value(dId);
}

QString GatewayDiscussionList::labelOf(const QString &mid, const QString &dId) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->filed.value(mid).value(dId);
}

QList<QJsonObject> GatewayDiscussionList::labels(const QString &mid) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->labels.value(mid);
}

void GatewayDiscussionList::install()
{
    // A world without the section gives an empty object, which still installs: up to three
    // top-level departments, no sub-departments, no generated discussions and no labels.
    install(m_gateway.world().value("discussionList").toObject());
}

// Only the list settings come from the argument; company, members and seeded discussions are still
// read from the world. The order inside matters: departments and all discussions must exist before
// the discussions are spread over the departments.
void GatewayDiscussionList::install(const QJsonObject &section)
{
    const auto state = m_state;
    GatewayDiscussion *discussions = &m_discussions;
    const QJsonObject world = m_gateway.world();
    {
        std::lock_guard lock(state->mutex);
        state->coId = listText(world.value("company").toObject().value("coId"));
        for (const QJsonValue &v : world.value("members").toArray()) {
            const QJsonObject m = v.toObject();
            state->names.insert(listText(m.value("mid")), m.value("mName").toString());
        }
        const QHash<QString, QString> people = GatewayWorld::companyPeople(world);
        // The member entries were inserted first and win; company people only fill in mids that
        // have no name yet.
        for (auto it = people.cbegin(); it != people.cend(); ++it)
            if (!state->names.contains(it.key()))
                state->names.insert(it.key(), it.value());
        for (const QJsonValue &v : world.value("discussions").toObject().value("list").toArray()) {
            const QString dId = listText(v.toObject().value("dId"));
            state->ids.append(dId);
            state->status.insert(dId, 2);
        }
        const QJsonObject departs = section.value("departments").toObject();
        const QList<GeneratedDepartment> generated = WorldGenerator::departments();
        // Limited by what the generator offers, so asking for more departments than it has is
        // harmless.
        const int top = qMin(int(generated.size()), departs.value("top").toInt(3));
        for (int i = 0; i < top; ++i) {
            const QString id = QString::number(generated.at(i).departmentId);
            state->departments.append({id, generated.at(i).name, id, QString(), QString()});
        }
        if (!state->departments.isEmpty()) {
            // Copied, not referenced: the loop below appends to the same list, which can move its
            // elements and would leave a reference dangling.
            const State::Department parent = state->departments.first();
            for (int i = 1; i <= departs.value("subs").toInt(0); ++i) {
                // The number is appended as text: under a parent with id 7 and code "7", the
                // second sub-department gets id "72" and code "7|72".
                const QString id = parent.classifyId + QString::number(i);
                state->departments.append({id, parent.name + QStringLiteral("%1组").arg(i),
                                           parent.code + QLatin1Char('|') + id, parent.classifyId, parent.name});
            }
        }

        const QJsonObject gen = section.value("generate").toObject();
        QStringList members;
        for (const QJsonValue &m : gen.value("members").toArray())
            members.append(listText(m));
        QStringList titles;
        for (const QJsonValue &t : gen.value("titles").toArray())
            titles.append(t.toString());
        const int inProgress = gen.value("inProgress").toInt();
        const int total = inProgress + gen.value("completed").toInt();
        const qint64 firstId = listText(gen.value("firstId")).toLongLong();
        const qint64 start = QDateTime::currentMSecsSinceEpoch() - 2 * 24 * 3600 * 1000LL;
        // Without members nothing is generated, which also keeps the modulo below from dividing by
        // zero. For example, firstId 500, inProgress 2 and completed 1 give 500 and 501 with
        // status 2 and 502 with status 3, created by the first, second and third member in turn.
        for (int i = 0; i < total && !members.isEmpty(); ++i) {
            const QString dId = QString::number(firstId + i);
            const QString creator = members.at(i % members.size());
            QJsonArray mans;
            for (const QString &m : std::as_const(members))
                mans.append(m);
            const QString title = titles.isEmpty() ? QStringLiteral("会议%1").arg(i + 1)
                                                   : QStringLiteral("%1 %2").arg(titles.at(i % titles.size())).arg(i + 1);
            discussions->addDiscussion(QJsonObject{{"dId", dId}, {"title", title}, {"prinId", creator},
                                                   {"cId", creator}, {"members", mans}, {"addMan", 1},
                                                   {"cDate", QString::number(start + i * 3600 * 1000LL)}});
            // Recorded here with its status, so that adopt later finds it known and does not reset
            // a completed one to 2.
            state->ids.append(dId);
            state->status.insert(dId, i < inProgress ? 2 : 3);
        }
        // Spread over the departments in turn, the seeded ones included.
        for (int i = 0; i < state->ids.size() && !state->departments.isEmpty(); ++i)
            state->department.insert(state->ids.at(i), state->departments.at(i % state->departments.size()).classifyId);

        const QJsonObject labels = section.value("labels").toObject();
        for (auto it = labels.begin(); it != labels.end(); ++it) {
            for (const QJsonValue &l : it.value().toArray()) {
                const QJsonObject o = l.toObject();
                const QString id = listText(o.value("classifyId"));
                // Keeps new ids clear of seeded ones: a seeded 41005 moves the counter to 41006,
                // while lower or non-numeric ids leave it alone.
                state->nextLabelId = qMax(state->nextLabelId, id.toLongLong() + 1);
                state->labels[it.key()].append(QJsonObject{{"classifyId", id},
                                                           {"classifyName", o.value("classifyName").toString()}});
            }
        }
        const QJsonObject filed = section.value("filed").toObject();
        for (auto it = filed.begin(); it != filed.end(); ++it) {
            const QJsonObject map = it.value().toObject();
            for (auto f = map.begin(); f != map.end(); ++f)
                state->filed[it.key()].insert(f.key(), listText(f.value()));
        }
    }

    // The discussions the member takes part in, as listed, newest id first.
    const auto listed = [state, discussions](const QString &mid) {
        // Must be called without the mutex, because adopt takes it. Status is not looked at here;
        // the callers filter on it under their own lock.
        QList<QJsonObject> out;
        QStringList ids = state->adopt(*discussions);
        // Ids are text, so they are compared as numbers: as strings "999" would sort above "1000".
        std::sort(ids.begin(), ids.end(), [](const QString &a, const QString &b) { return a.toLongLong() > b.toLongLong(); });
        for (const QString &dId : std::as_const(ids)) {
            QJsonObject d = discussions->discussion(dId);
            // The id list can still hold a discussion that the store no longer returns.
            if (d.isEmpty())
                continue;
            bool member = false;
            for (const QJsonValue &m : d.value("tMans").toArray())
                member = member || listText(m.toObject().value("mid")) == mid;
            if (!member)
                continue;
            const QList<QJsonObject> messages = discussions->messages(dId);
            if (!messages.isEmpty()) {
                // The last message supplies the preview line; one without text content shows a
                // fixed placeholder instead. With no messages the field is not set here.
                const QString content = listText(messages.last().value("content"));
                d.insert("lastProgress", content.isEmpty() ? QStringLiteral("[消息]") : content);
            }
            out.append(d);
        }
        return out;
    };

    m_gateway.on(901, [state, listed](const GatewayRequest &r) {
        const QString mid = r.value("mid");
        // A request that names another company gets a successful empty list, not a failure;
        // leaving mCoId out skips the check.
        if (!r.value("mCoId").isEmpty() && r.value("mCoId") != state->coId)
            return QJsonObject{{"ret", 0}, {"list", QJsonArray()}};
        const int dstatus = r.value("dstatus").toInt();
        const int size = r.value("size").toInt() > 0 ? r.value("size").toInt() : 14;
        const qint64 nextId = r.value("nextId").toLongLong();
        const int dcType = r.value("dcType").toInt();
        const QString classifyId = r.value("classifyId");
        const QString departmentCode = r.value("departmentCode");
        // Collected before locking, since the lambda locks the mutex itself.
        const QList<QJsonObject> all = listed(mid);
        std::lock_guard lock(state->mutex);
        QJsonArray list;
        for (QJsonObject d : all) {
            const QString dId = listText(d.value("dId"));
            // Recorded statuses are 2 or 3, so a request without dstatus reads as 0 and matches
            // nothing, unlike 946, where an empty dstatus means any status.
            if (state->status.value(dId) != dstatus)
                continue;
            // nextId is exclusive and 0 means from the top. With ids 505, 504, 503 and size 2, the
            // first page ends at 504, and nextId 504 then gives 503.
            if (nextId > 0 && dId.toLongLong() >= nextId)
                continue;
            // An unfiled discussion counts as filed under "0", so classifyId "0" asks for those
            // without a label.
            if (dcType == 1 && state->filed.value(mid).value(dId, QStringLiteral("0")) != classifyId)
                continue;
            if (dcType == 2) {
                // Null for a discussion adopted after install, which is then left out. A
                // departmentCode takes precedence over classifyId and must match exactly, so a
                // parent's code does not bring in its sub-departments' discussions.
                const State::Department *dep = state->departmentById(state->department.value(dId));
                if (!dep || (!departmentCode.isEmpty() ? dep->code != departmentCode : dep->classifyId != classifyId))
                    continue;
            }
            // Compares the creator, cId, the same key 946 counts by; the right to complete or
            // restart depends on prinId instead.
            if (dcType == 3 && listText(d.value("cId")) != classifyId)
                continue;
            d.insert("status", state->status.value(dId));
            list.append(d);
            // Size is checked after all filters, so a page is short only when nothing more
            // matches.
            if (list.size() >= size)
                break;
        }
        return QJsonObject{{"ret", 0}, {"list", list}};
    });

    // Shared by 909 and 910, which differ only in the target status. The target is not compared
    // with the current status, so repeating a request succeeds and changes nothing.
    const auto changeStatus = [state, discussions](const GatewayRequest &r, int to) {
        const QString dId = r.value("dId");
        const QJsonObject d = discussions->discussion(dId);
        // Adopting first lets a discussion made after install be completed right away; it has to
        // happen before the lock below.
        state->adopt(*discussions);
        std::lock_guard lock(state->mutex);
        if (d.isEmpty() || !state->status.contains(dId))
            return listFailure(-657, QStringLiteral("会议已不存在"));
        if (listText(d.value("prinId")) != r.value("mid"))
            return listFailure(-1, QStringLiteral("只有管理员可以操作"));
        state->status.insert(dId, to);
        return QJsonObject{{"ret", 0}};
    };
    m_gateway.on(909, [changeStatus](const GatewayRequest &r) { return changeStatus(r, 3); });
    m_gateway.on(910, [changeStatus](const GatewayRequest &r) { return changeStatus(r, 2); });

    m_gateway.on(942, [state](const GatewayRequest &r) {
        const QString name = r.value("classifyName");
        // Trimming serves only this test: a name of blanks is refused, but other names are stored
        // as sent, and the duplicate check compares them exactly within the member's own labels.
        if (name.trimmed().isEmpty())
            return listFailure(-1, QStringLiteral("标签名称不能为空"));
        std::lock_guard lock(state->mutex);
        for (const QJsonObject &l : state->labels.value(r.value("mid")))
            if (l.value("classifyName").toString() == name)
                return listFailure(-1, QStringLiteral("标签已存在"));
        // One counter serves all members, so a new label's id is not handed out a second time,
        // even after the label is deleted.
        const QString id = QString::number(state->nextLabelId++);
        state->labels[r.value("mid")].append(QJsonObject{{"classifyId", id}, {"classifyName", name}});
        return QJsonObject{{"ret", 0}, {"object", QJsonObject{{"classifyId", id}}}};
    });
    m_gateway.on(943, [state](const GatewayRequest &r) {
        const QString mid = r.value("mid");
        const QString id = r.value("classifyId");
        std::lock_guard lock(state->mutex);
        if (!state->hasLabel(mid, id))
            return listFailure(-1, QStringLiteral("标签不存在"));
        auto &mine = state->labels[mid];
        mine.erase(std::remove_if(mine.begin(), mine.end(),
                                  [&](const QJsonObject &l) { return listText(l.value("classifyId")) == id; }),
                   mine.end());
        // The filing entries must go with the label, or 901 would still match the deleted id. Once
        // erased, the discussions count as unfiled, "0", again.
        auto &filed = state->filed[mid];
        for (auto it = filed.begin(); it != filed.end();)
            it = it.value() == id ? filed.erase(it) : std::next(it);
        return QJsonObject{{"ret", 0}};
    });
    m_gateway.on(944, [state](const GatewayRequest &r) {
        const QString mid = r.value("mid");
        const QString name = r.value("classifyName");
        if (name.trimmed().isEmpty())
            return listFailure(-1, QStringLiteral("标签名称不能为空"));
        std::lock_guard lock(state->mutex);
        // Iterates the stored list by reference so that the rename takes effect; value() would
        // give a copy. The id stays the same, so filed discussions follow the renamed label.
        for (QJsonObject &l : state->labels[mid]) {
            if (listText(l.value("classifyId")) == r.value("classifyId")) {
                l.insert("classifyName", name);
                return QJsonObject{{"ret", 0}};
            }
        }
        return listFailure(-1, QStringLiteral("标签不存在"));
    });
    m_gateway.on(945, [state, discussions](const GatewayRequest &r) {
        const QString mid = r.value("mid");
        const QJsonObject d = discussions->discussion(r.value("dId"));
        std::lock_guard lock(state->mutex);
        // The label must be one of the member's own. It is checked first, so a request with both a
        // bad label and a bad discussion reports the label.
        if (!state->hasLabel(mid, r.value("classifyId")))
            return listFailure(-1, QStringLiteral("标签不存在"));
        if (d.isEmpty())
            return listFailure(-657, QStringLiteral("会议已不存在"));
        // Replaces an earlier entry: filing under a second label moves the discussion out of the
        // first.
        state->filed[mid].insert(r.value("dId"), r.value("classifyId"));
        return QJsonObject{{"ret", 0}};
    });

    m_gateway.on(946, [state, listed](const GatewayRequest &r) {
        const QString mid = r.value("mid");
        const int dcType = r.value("dcType").toInt();
        const int page = qMax(1, r.value("page").toInt());
        const int size = r.value("size").toInt() > 0 ? r.value("size").toInt() : 14;
        const bool anyStatus = r.value("dstatus").isEmpty();
        const int dstatus = r.value("dstatus").toInt();
        // Uses the same source as 901 and is likewise called before locking, so totals cover only
        // discussions the member takes part in.
        const QList<QJsonObject> all = listed(mid);
        std::lock_guard lock(state->mutex);
        // Discussions of the member in the status asked for.
        QList<QJsonObject> mine;
        for (const QJsonObject &d : all)
            if (anyStatus || state->status.value(listText(d.value("dId"))) == dstatus)
                mine.append(d);
        QJsonArray groups;
        if (dcType == 1) {
            // Labels without discussions are answered too, with total "0". Unfiled discussions are
            // in no group here.
            for (const QJsonObject &l : state->labels.value(mid)) {
                int n = 0;
                for (const QJsonObject &d : std::as_const(mine))
                    n += state->filed.value(mid).value(listText(d.value("dId"))) == listText(l.value("classifyId"));
                QJsonObject g = l;
                g.insert("total", QString::number(n));
                g.insert("coId", state->coId);
                groups.append(g);
            }
        } else if (dcType == 2) {
            const QString parentCode = r.value("departmentCode");
            for (const State::Department &dep : std::as_const(state->departments)) {
                const bool sub = !dep.parentId.isEmpty();
                // Without a code only top-level departments pass; with one, only sub-departments
                // whose parent has that code. The parent lookup is reached only for
                // sub-departments, whose parent was in the list when they were added.
                if (parentCode.isEmpty() ? sub : (!sub || state->departmentById(dep.parentId)->code != parentCode))
                    continue;
                // Counts only discussions assigned to this very department; a parent's total does
                // not include its sub-departments.
                int n = 0;
                for (const QJsonObject &d : std::as_const(mine))
                    n += state->department.value(listText(d.value("dId"))) == dep.classifyId;
                QJsonObject g{{"classifyId", dep.classifyId}, {"classifyName", dep.name}, {"code", dep.code},
                              {"coId", state->coId}, {"total", QString::number(n)}};
                if (sub) {
                    g.insert("parentId", dep.parentId);
                    g.insert("parentName", dep.parentName);
                }
                groups.append(g);
            }
            // Sub-departments come in one page.
            if (!parentCode.isEmpty())
                return QJsonObject{{"ret", 0}, {"list", groups}};
        } else if (dcType == 3) {
            // The hash has no dependable order, so this list keeps creators by first appearance,
            // the one with the newest discussion first. Discussions by 7, 3, 7 give group 7 with
            // total 2, then group 3 with total 1.
            QStringList creators;
            QHash<QString, int> counts;
            for (const QJsonObject &d : std::as_const(mine)) {
                const QString c = listText(d.value("cId"));
                if (!counts.contains(c))
                    creators.append(c);
                counts[c]++;
            }
            for (const QString &c : std::as_const(creators))
                groups.append(QJsonObject{{"classifyId", c}, {"classifyName", state->names.value(c, c)},
                                          {"coId", state->coId}, {"total", QString::number(counts.value(c))}});
        } else {
            // A grouping needs a known type, whereas 901 treats any other dcType as no grouping
            // and lists without that filter.
            return listFailure(-1, QStringLiteral("分组类型不正确"));
        }
        return QJsonObject{{"ret", 0}, {"list", pageOf(groups, page, size)}};
    });
}
