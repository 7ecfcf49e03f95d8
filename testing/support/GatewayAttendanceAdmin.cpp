/*
 * Answers the administration requests of the fake gateway's attendance: rules and the members they
 * cover, managers and report viewers with their ranges, members left out of attendance, and
 * members freed from reporting. install() fills the entry lists from the world and registers the
 * handlers, which first judge the caller's standing and then read or change data under a lock. The
 * entries live in this class's store, while rules, report rules, company members and the set of
 * managers live in GatewayAttendance's. Where both mutexes are held, they are taken together or
 * this store's first. restoreState() replaces the seeded lists, so it has to follow install().
 */
#include "GatewayAttendanceAdmin.h"

#include "FakeGateway.h"
#include "GatewayAttendance.h"
#include "GatewayRequest.h"
#include "GatewayValues.h"

#include <algorithm>

namespace {

using GatewayValues::failure;
using GatewayValues::text;

// Builds a success answer. "ret" and "msg" are inserted last, so they win over fields of the same
// name.
QJsonObject adminOk(const QJsonObject &fields = {})
{
    QJsonObject out = fields;
    out.insert("ret", 0);
    out.insert("msg", QString());
    return out;
}

// Ordered from least to most rights: the handlers compare with >=, so a new standing must be put
// at its proper rank.
enum class Standing { Outsider, Member, Manager, Administrator };

// The caller's standing in the company he names.
Standing standingOf(GatewayAttendance::Store &s, const GatewayRequest &r)
{
    // Takes the attendance mutex itself, and std::mutex is not recursive, so a caller must not
    // hold that mutex already. Holding this class's own store mutex is fine, as the save handler
    // below does.
    std::lock_guard lock(s.mutex);
    const QString mid = r.value("mid");
    // Role 0 means he does not belong to the company named in "mCoId"; the test of the managers
    // set comes after this, so being in it does not help an outsider.
    const int role = s.roleInCompany(mid, r.value("mCoId"));
    if (!role)
        return Standing::Outsider;
    if (role > 2)
        return Standing::Administrator;
    // Attendance managers are the world's company's.
    return r.value("mCoId") == s.coId && s.managers.contains(mid) ? Standing::Manager : Standing::Member;
}

// Meant for a standing already found too low: an outsider is told he is no member, anyone else
// that he lacks the right.
QString refusal(Standing standing)
{
    return standing == Standing::Outsider ? QStringLiteral("你不是该企业的成员") : QStringLiteral("你没有考勤管理权限");
}

// An entry of the world as the answers give it, numbers as text.
QJsonObject entryOf(const QJsonObject &raw, const char *idKey, const QString &coId)
{
    // The id key differs by list ("maId" for managers, "auId" for report viewers); the rest of the
    // entry has the same shape, which lets one set of handlers serve both.
    QJsonObject out{{idKey, text(raw.value(idKey))},
                    {"mid", text(raw.value("mid"))},
                    {"coId", coId},
                    {"createMid", text(raw.value("createMid"))},
                    {"modifyMid", raw.contains("modifyMid") ? text(raw.value("modifyMid")) : QString()}};
    // The range is rebuilt item by item, so just "type" and "did" survive from the world. An item
    // without a type counts as 2, one department named by "did"; type 3 covers the whole company
    // and needs no "did".
    QJsonArray items;
    for (const QJsonValue &v : raw.value("manList").toArray()) {
        const QJsonObject item = v.toObject();
        QJsonObject kept{{"type", item.value("type").toInt(2)}};
        // The id is stored as a number whichever way the world writes it, because the save handler
        // compares ranges with toInteger(), which does not parse text.
        if (item.contains("did"))
            kept.insert("did", GatewayValues::idOf(text(item.value("did"))));
        items.append(kept);
    }
    out.insert("manList", items);
    return out;
}

QJsonArray entriesOf(const QList<QJsonObject> &list)
{
    QJsonArray out;
    for (const QJsonObject &o : list)
        out.append(o);
    return out;
}

// The list's entries with each member's current department, or without one
// when the directory has none for him.
QJsonArray withDepartments(QJsonArray list, const std::function<QString(const QString &)> &departmentOf)
{
    // Without a lookup the entries go out as stored, including a "departmentName" seeded from the
    // world.
    if (!departmentOf)
        return list;
    // QJsonArray::at() returns a copy, so the changed entry has to be written back with replace().
    for (qsizetype i = 0; i < list.size(); ++i) {
        QJsonObject entry = list.at(i).toObject();
        const QString name = departmentOf(entry.value("mid").toString());
        if (name.isEmpty())
            entry.remove("departmentName");
        else
            entry.insert("departmentName", name);
        list.replace(i, entry);
    }
    return list;
}

// Counterpart of entriesOf() for restoring. An element that is no object becomes an empty object
// and is not dropped.
QList<QJsonObject> listOf(const QJsonArray &array)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : array)
        out.append(v.toObject());
    return out;
}

}  // namespace

GatewayAttendanceAdmin::GatewayAttendanceAdmin(FakeGateway &gateway, GatewayAttendance &attendance)
    : m_gateway(gateway), m_attendance(attendance), m_store(std::make_shared<Store>())
{
}

GatewayAttendanceAdmin::~GatewayAttendanceAdmin() = default;

// Leaves out coLocation, which install() reads from the world and no handler changes, and the
// department lookup, which has to be set again. The set of managers is not written either, since
// restoreState() adds the members of the manager entries to it.
QJsonObject GatewayAttendanceAdmin::saveState() const
{
    std::lock_guard lock(m_store->mutex);
    return QJsonObject{{"isPublic", m_store->isPublic},
                       {"managerEntries", entriesOf(m_store->managerEntries)},
                       {"viewerEntries", entriesOf(m_store->viewerEntries)},
                       {"notAttend", entriesOf(m_store->notAttend)},
                       {"nextEntryId", m_store->nextEntryId}};
}

void GatewayAttendanceAdmin::restoreState(const QJsonObject &state)
{
    // An empty state keeps what install() seeded. A state that is not empty replaces all three
    // lists, and a list missing from it ends up empty.
    if (state.isEmpty())
        return;
    {
        // This lock has its own block because the scoped_lock below takes the same mutex again,
        // which would hang if it were still held.
        std::lock_guard lock(m_store->mutex);
        m_store->isPublic = state.value("isPublic").toInt(m_store->isPublic);
        m_store->managerEntries = listOf(state.value("managerEntries").toArray());
        m_store->viewerEntries = listOf(state.value("viewerEntries").toArray());
        m_store->notAttend = listOf(state.value("notAttend").toArray());
        // The counter does not go back, so ids handed out since the world was loaded are not used
        // twice: with 4 here and 9 in the state it becomes 9, with 4 and 2 it stays 4.
        m_store->nextEntryId = qMax(m_store->nextEntryId, state.value("nextEntryId").toInteger());
    }
    const auto attendance = m_attendance.store();
    std::scoped_lock lock(m_store->mutex, attendance->mutex);
    // standingOf() looks at the managers set and not at the entries, so without this step a
    // restored manager would be refused.
    for (const QJsonObject &e : m_store->managerEntries)
        attendance->managers.insert(e.value("mid").toString());
}

// The function is called while this store's mutex is held, and for the list of unreported members
// the attendance mutex too. It must therefore not call back into anything that takes either of
// them.
void GatewayAttendanceAdmin::setDepartmentLookup(std::function<QString(const QString &mid)> departmentOf)
{
    std::lock_guard lock(m_store->mutex);
    m_store->departmentOf = std::move(departmentOf);
}

// The attendance store must hold its company id and members by now, since the seeded entries are
// stamped with that id. The lists are appended to and not cleared, so a second call would double
// them.
void GatewayAttendanceAdmin::install()
{
    // A world without this section yields empty objects, which leaves the lists empty, isPublic at
    // 2 and coLocation false.
    const QJsonObject admin = m_gateway.world().value("attendance").toObject().value("admin").toObject();
    const auto attendance = m_attendance.store();
    {
        std::scoped_lock lock(m_store->mutex, attendance->mutex);
        Store &s = *m_store;
        s.isPublic = admin.value("isPublic").toInt(2);
        s.coLocation = admin.value("coLocation").toBool();
        for (const QJsonValue &v : admin.value("managerEntries").toArray()) {
            s.managerEntries.append(entryOf(v.toObject(), "maId", attendance->coId));
            // The entry is what the lists answer with, the set is what grants the right; both have
            // to be filled for a seeded manager to be shown and admitted.
            attendance->managers.insert(s.managerEntries.last().value("mid").toString());
        }
        for (const QJsonValue &v : admin.value("viewerEntries").toArray()) {
            s.viewerEntries.append(entryOf(v.toObject(), "auId", attendance->coId));
            attendance->reportViewers.insert(s.viewerEntries.last().value("mid").toString());
        }
        for (const QJsonValue &v : admin.value("notAttend").toArray()) {
            const QJsonObject raw = v.toObject();
            s.notAttend.append(QJsonObject{{"mid", text(raw.value("mid"))},
                                           {"coId", attendance->coId},
                                           {"createMid", text(raw.value("createMid"))},
                                           {"departmentName", raw.value("departmentName").toString()},
                                           {"rId", QString::number(s.nextEntryId++)},
                                           {"type", "1"}});
        }
    }

    // The handlers capture the shared pointers and not this object, so both stores stay alive as
    // long as the handlers do.
    const std::shared_ptr<Store> store = m_store;
    // Administrators and attendance managers only.
    const auto admits = [attendance](const GatewayRequest &r, Standing needed, QString *refused) {
        // Locks and releases the attendance mutex inside standingOf(), so handlers call this
        // before taking that lock. The refusal text is written only when the answer is false.
        const Standing standing = standingOf(*attendance, r);
        if (standing >= needed)
            return true;
        *refused = refusal(standing);
        return false;
    };

    m_gateway.on(kRuleList, [attendance, admits](const GatewayRequest &r) {
        QString refused;
        if (!admits(r, Standing::Manager, &refused))
            return failure(refused);
        // A missing or unreadable size is 0 and becomes 1, and a large one is cut to kMaxPage.
        const int size = std::clamp(r.value("size").toInt(), 1, kMaxPage);
        // "nextId" is the last id the client already has, and the page starts with the next higher
        // one. With rules 3, 9 and 10 and size 2, the first request gives 3 and 9, and "nextId" 9
        // then gives 10. Without it, -1 lets id 0 through as well.
        const qint64 after = r.value("nextId").isEmpty() ? -1 : GatewayValues::idOf(r.value("nextId"));
        std::lock_guard lock(attendance->mutex);
        QList<QJsonObject> rules;
        for (const QJsonObject &rule : attendance->rules)
            if (text(rule.value("coId")) == r.value("mCoId") && GatewayValues::idOf(text(rule.value("rId"))) > after)
                rules.append(rule);
        // The map is ordered by its text keys, which puts "10" before "9"; paging by number needs
        // numeric order or rules would be skipped.
        std::sort(rules.begin(), rules.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return GatewayValues::idOf(text(a.value("rId"))) < GatewayValues::idOf(text(b.value("rId")));
        });
        QJsonArray list;
        // Works on a copy of each rule, so dropping the member list and the fields that time a
        // rule from the gateway's start leaves the stored rule whole.
        for (QJsonObject rule : rules.mid(0, size)) {
            rule.remove("members");
            rule.remove("onTimeFromStart");
            rule.remove("shift");
            list.append(rule);
        }
        return adminOk({{"list", list}});
    });
    m_gateway.on(kRuleMembers, [attendance, admits](const GatewayRequest &r) {
        QString refused;
        if (!admits(r, Standing::Manager, &refused))
            return failure(refused);
        std::lock_guard lock(attendance->mutex);
        const QString coId = r.value("mCoId");
        QStringList mids;
        // The world's company has an index from member to rule, whose keys are the covered
        // members. Other companies are not looked up there; their members are gathered from the
        // rules that carry their company id.
        if (coId == attendance->coId) {
            mids = attendance->ruleOfMember.keys();
        } else {
            for (const QJsonObject &rule : std::as_const(attendance->rules))
                if (text(rule.value("coId")) == coId)
                    for (const QJsonValue &m : rule.value("members").toArray())
                        mids.append(text(m));
        }
        // Hash keys come in no fixed order; sorting, as text, makes repeated answers equal.
        mids.sort();
        QJsonArray list;
        for (const QString &mid : mids)
            list.append(QJsonObject{{"type", 1}, {"mid", mid}, {"coId", coId}});
        return adminOk({{"list", list}});
    });
    // Does not use admits() because the answer itself depends on the standing: an administrator
    // has the whole company without needing an entry, a manager has the range of his entry.
    m_gateway.on(kRange, [store, attendance](const GatewayRequest &r) {
        const Standing standing = standingOf(*attendance, r);
        if (standing == Standing::Administrator)
            return adminOk({{"list", QJsonArray{QJsonObject{{"type", 3}}}}});
        if (standing != Standing::Manager)
            return failure(refusal(standing));
        std::lock_guard lock(store->mutex);
        for (const QJsonObject &e : store->managerEntries)
            if (e.value("mid").toString() == r.value("mid"))
                return adminOk({{"list", e.value("manList")}});
        // A member can be in the managers set without having an entry; he then gets an empty range
        // and no refusal.
        return adminOk({{"list", QJsonArray()}});
    });
    m_gateway.on(kCoLocation, [store, admits](const GatewayRequest &r) {
        QString refused;
        if (!admits(r, Standing::Administrator, &refused))
            return failure(refused);
        std::lock_guard lock(store->mutex);
        // The flag travels as text, "1" for true and "2" for false, directly in "object"; the
        // public status below is a number inside an object.
        return adminOk({{"object", store->coLocation ? "1" : "2"}});
    });
    m_gateway.on(kPublicStatus, [store, admits](const GatewayRequest &r) {
        QString refused;
        if (!admits(r, Standing::Member, &refused))
            return failure(refused);
        std::lock_guard lock(store->mutex);
        return adminOk({{"object", QJsonObject{{"isPublic", store->isPublic}}}});
    });
    m_gateway.on(kSetPublic, [store, admits](const GatewayRequest &r) {
        QString refused;
        if (!admits(r, Standing::Administrator, &refused))
            return failure(refused);
        // Compared as text before the conversion, so an empty value, "0" or "01" is refused and
        // toInt() below can only give 1 or 2.
        const QString value = r.value("isPublic");
        if (value != QLatin1String("1") && value != QLatin1String("2"))
            return failure(QStringLiteral("参数有误"));
        std::lock_guard lock(store->mutex);
        store->isPublic = value.toInt();
        return adminOk();
    });
    // Members named by an add: every one must belong to the company.
    const auto membersOf = [attendance](const QString &list, QStringList *mids) {
        *mids = GatewayValues::members(list);
        std::lock_guard lock(attendance->mutex);
        for (const QString &mid : *mids)
            if (!attendance->companyMembers.contains(mid))
                return false;
        return !mids->isEmpty();
    };
    m_gateway.on(kNotAttendAdd, [store, attendance, admits, membersOf](const GatewayRequest &r) {
        QString refused;
        if (!admits(r, Standing::Manager, &refused))
            return failure(refused);
        QStringList mids;
        if (!membersOf(r.value("nAtdMans"), &mids))
            return failure(QStringLiteral("请选择企业成员"));
        std::lock_guard lock(store->mutex);
        for (const QString &mid : mids) {
            // A member already listed is passed over and the request still succeeds. The list is
            // searched again for each name, so naming 5, 5 and 7 while 7 is listed adds a single
            // entry, for 5.
            const bool listed = std::any_of(store->notAttend.cbegin(), store->notAttend.cend(),
                                            [&](const QJsonObject &e) { return e.value("mid").toString() == mid; });
            if (!listed)
                store->notAttend.append(QJsonObject{{"mid", mid},
                                                    {"coId", r.value("mCoId")},
                                                    {"createMid", r.value("mid")},
                                                    {"rId", QString::number(store->nextEntryId++)},
                                                    {"type", "1"}});
        }
        return adminOk();
    });
    m_gateway.on(kNotAttendRemove, [store, admits](const GatewayRequest &r) {
        QString refused;
        if (!admits(r, Standing::Manager, &refused))
            return failure(refused);
        std::lock_guard lock(store->mutex);
        // removeIf() works by member and not by entry id; comparing sizes shows whether anything
        // matched, and an unlisted member is answered with a failure.
        const auto before = store->notAttend.size();
        store->notAttend.removeIf([&](const QJsonObject &e) { return e.value("mid").toString() == r.value("memberId"); });
        return before == store->notAttend.size() ? failure(QStringLiteral("该成员不在列表中")) : adminOk();
    });
    // Members freed from reporting: their report rule's "part" is "2".
    m_gateway.on(kUnreportedList, [store, attendance, admits](const GatewayRequest &r) {
        QString refused;
        if (!admits(r, Standing::Manager, &refused))
            return failure(refused);
        // Needs both locks at once: the report rules belong to the attendance store, the
        // department lookup to this one.
        std::scoped_lock lock(store->mutex, attendance->mutex);
        QJsonArray list;
        for (const QJsonObject &rule : attendance->reportRules)
            if (rule.value("part").toString() == QLatin1String("2"))
                list.append(QJsonObject{{"mid", text(rule.value("mid"))},
                                        {"autoMid", text(rule.value("mid"))},
                                        {"coId", attendance->coId},
                                        {"createMid", rule.value("partBy").toString()}});
        return adminOk({{"list", withDepartments(list, store->departmentOf)}});
    });
    // The caller must hold the attendance mutex. Changes the member's first report rule and stops
    // there. "partBy" keeps who changed it last, which the list above gives as "createMid".
    const auto setPart = [attendance](const QString &mid, const QString &by, bool freed) {
        for (QJsonObject &rule : attendance->reportRules)
            if (text(rule.value("mid")) == mid) {
                rule.insert("part", freed ? "2" : "1");
                rule.insert("partBy", by);
                return;
            }
        // Freeing a member without a report rule creates one to carry the mark. Taking the mark
        // from such a member needs no change, so nothing is added.
        if (freed)
            attendance->reportRules.append(QJsonObject{
                {"mid", mid}, {"coId", attendance->coId}, {"aOpen", "2"}, {"aTimeType", "1"}, {"part", "2"}, {"partBy", by}});
    };
    m_gateway.on(kUnreportedAdd, [attendance, admits, membersOf, setPart](const GatewayRequest &r) {
        QString refused;
        if (!admits(r, Standing::Manager, &refused))
            return failure(refused);
        QStringList mids;
        if (!membersOf(r.value("mids"), &mids))
            return failure(QStringLiteral("请选择企业成员"));
        std::lock_guard lock(attendance->mutex);
        for (const QString &mid : mids)
            setPart(mid, r.value("mid"), true);
        return adminOk();
    });
    m_gateway.on(kUnreportedRemove, [attendance, admits, setPart](const GatewayRequest &r) {
        QString refused;
        if (!admits(r, Standing::Manager, &refused))
            return failure(refused);
        std::lock_guard lock(attendance->mutex);
        if (!attendance->companyMembers.contains(r.value("autoMid")))
            return failure(QStringLiteral("该成员不在列表中"));
        setPart(r.value("autoMid"), r.value("mid"), false);
        return adminOk();
    });
    // Managers (company administrators only) and report viewers, each an
    // entry list of its own store field and id key.
    struct Kind {
        // Request numbers under which the three handlers of this kind are registered; save and
        // remove are also compared below to tell managers from viewers.
        int list, save, remove;
        // A pointer to member picks the list inside the store, so the same handler code works on
        // managerEntries or viewerEntries.
        QList<QJsonObject> Store::*entries;
        const char *idKey;
        // Request field that names the members in a save; a remove reads "memberId" for both
        // kinds.
        const char *memberField;
        Standing needed;
    };
    const Kind kinds[] = {{kManagerList, kManagerSave, kManagerRemove, &Store::managerEntries, "maId", "memberId",
                           Standing::Administrator},
                          {kViewerList, kViewerSave, kViewerRemove, &Store::viewerEntries, "auId", "mIds", Standing::Manager}};
    for (const Kind &kind : kinds) {
        // The kind is captured by value because the kinds array is gone once install() returns,
        // while the handlers run later.
        m_gateway.on(kind.list, [store, admits, kind](const GatewayRequest &r) {
            QString refused;
            if (!admits(r, kind.needed, &refused))
                return failure(refused);
            const int size = std::clamp(r.value("size").toInt(), 1, kMaxPage);
            const qint64 after = r.value("nextId").isEmpty() ? -1 : GatewayValues::idOf(r.value("nextId"));
            std::lock_guard lock(store->mutex);
            // Sorts a copy, so the stored order stays as it was. Ids are kept as text and compared
            // as numbers, and paging by "nextId" works as for the rules.
            QList<QJsonObject> entries = (*store).*(kind.entries);
            std::sort(entries.begin(), entries.end(), [&](const QJsonObject &a, const QJsonObject &b) {
                return GatewayValues::idOf(a.value(kind.idKey).toString()) < GatewayValues::idOf(b.value(kind.idKey).toString());
            });
            QJsonArray list;
            for (const QJsonObject &e : entries)
                if (GatewayValues::idOf(e.value(kind.idKey).toString()) > after && list.size() < size)
                    list.append(e);
            return adminOk({{"list", list}});
        });
        // Creates or updates one entry per named member, giving all of them the same range.
        // Members and range are checked in full before the first entry is touched, so a refused
        // request changes nothing.
        m_gateway.on(kind.save, [store, attendance, admits, membersOf, kind](const GatewayRequest &r) {
            QString refused;
            if (!admits(r, kind.needed, &refused))
                return failure(refused);
            QStringList mids;
            if (!membersOf(r.value(kind.memberField), &mids))
                return failure(QStringLiteral("请选择同事"));
            QJsonArray items;
            // Type 3 ignores "dIds"; type 2 turns "12,15" into two items with the numbers 12 and
            // 15; other types are refused.
            if (r.value("type") == QLatin1String("3")) {
                items.append(QJsonObject{{"type", 3}});
            } else if (r.value("type") == QLatin1String("2")) {
                for (const QString &did : r.value("dIds").split(QLatin1Char(','), Qt::SkipEmptyParts))
                    items.append(QJsonObject{{"type", 2}, {"did", did.trimmed().toLongLong()}});
            } else {
                return failure(QStringLiteral("请选择范围"));
            }
            const QString caller = r.value("mid");
            // Held from the range check to the write, so the caller's own range cannot change in
            // between.
            std::lock_guard lock(store->mutex);
            // A manager hands out only what his own range covers.
            if (standingOf(*attendance, r) != Standing::Administrator) {
                // Reached for report viewers, as saving managers already demands an administrator.
                // Collects the departments of the caller's own entry; without an entry the set
                // stays empty and whatever department he names is refused.
                QSet<qint64> own;
                bool whole = false;
                for (const QJsonObject &e : store->managerEntries)
                    if (e.value("mid").toString() == caller)
                        for (const QJsonValue &v : e.value("manList").toArray()) {
                            whole = whole || v.toObject().value("type").toInt() == 3;
                            // An item without a department, such as one of type 3, goes in as -1
                            // and so does not match 0, the value toInteger() gives for a missing
                            // id.
                            own.insert(v.toObject().value("did").toInteger(-1));
                        }
                // With own departments 12 and 15, a request for 12 and 20 fails at 20, and one for
                // the whole company fails too unless the caller's own range is of type 3.
                for (const QJsonValue &v : items)
                    if (!whole && (v.toObject().value("type").toInt() == 3 || !own.contains(v.toObject().value("did").toInteger())))
                        return failure(QStringLiteral("超出你的管理范围"));
            }
            QList<QJsonObject> &entries = (*store).*(kind.entries);
            for (const QString &mid : mids) {
                auto it = std::find_if(entries.begin(), entries.end(),
                                       [&](const QJsonObject &e) { return e.value("mid").toString() == mid; });
                if (it == entries.end()) {
                    entries.append(QJsonObject{{kind.idKey, QString::number(store->nextEntryId++)},
                                               {"mid", mid},
                                               {"coId", r.value("mCoId")},
                                               {"createMid", caller},
                                               {"modifyMid", QString()}});
                    // append() may move the list's storage, which makes the iterator from the
                    // search invalid, so it is taken anew.
                    it = entries.end() - 1;
                } else {
                    // An existing entry keeps its id and creator; just the last modifier is noted.
                    it->insert("modifyMid", caller);
                }
                // The new range replaces the old one and is not merged: an entry with 12 and 15
                // saved again with 20 covers 20 alone.
                it->insert("manList", items);
            }
            if (kind.save == kManagerSave) {
                // Nested inside this store's lock, the order used throughout. Adding the members
                // to the set lets standingOf() admit them from their next request on.
                std::lock_guard inner(attendance->mutex);
                for (const QString &mid : mids)
                    attendance->managers.insert(mid);
            }
            return adminOk();
        });
        m_gateway.on(kind.remove, [store, attendance, admits, kind](const GatewayRequest &r) {
            QString refused;
            if (!admits(r, kind.needed, &refused))
                return failure(refused);
            std::lock_guard lock(store->mutex);
            QList<QJsonObject> &entries = (*store).*(kind.entries);
            const auto before = entries.size();
            entries.removeIf([&](const QJsonObject &e) { return e.value("mid").toString() == r.value("memberId"); });
            if (before == entries.size())
                return failure(QStringLiteral("该成员不在列表中"));
            // Entry and right go together for managers: were he left in the set, standingOf()
            // would still count him as one after his entry is gone.
            if (kind.remove == kManagerRemove) {
                std::lock_guard inner(attendance->mutex);
                attendance->managers.remove(r.value("memberId"));
            }
            return adminOk();
        });
    }
    m_gateway.on(kNotAttendList, [store, admits](const GatewayRequest &r) {
        QString refused;
        if (!admits(r, Standing::Manager, &refused))
            return failure(refused);
        std::lock_guard lock(store->mutex);
        // The lookup runs on a JSON copy of the list, so department names are worked out for each
        // answer and the stored entries stay unchanged.
        return adminOk({{"list", withDepartments(entriesOf(store->notAttend), store->departmentOf)}});
    });
}
