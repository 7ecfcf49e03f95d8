/*
 * Answers the fake gateway's requests for who may see whose clients, for the option lists of
 * client and expense items, and for client statistics. install() fills one shared State from the
 * world and the contacts, then registers handlers that share that State and lock its mutex around
 * the settings. The client register asks back through the visibility callback, and saved client
 * option texts go the other way with setOptionValues(). Statistics are computed afresh per request
 * from the register's clients and the visit records. install() has to run before useOutbox() and
 * restoreState(), which build on what it filled.
 */
#include "GatewayCrmAdmin.h"

#include "GatewayNames.h"

#include "FakeGateway.h"
#include "GatewayContacts.h"
#include "GatewayCrm.h"
#include "GatewayCrmVisits.h"
#include "GatewayOutbox.h"
#include "GatewayValues.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <mutex>

namespace {

// Whose clients one member may see. When `all` is set the two lists carry no meaning, so readers
// test the flag first; with everything empty the member sees nobody's clients through it.
struct AdminPermission {
    bool all = false;
    QStringList mids;
    // A department stands for its whole subtree: inDepartmentLocked() climbs from the follower's
    // department towards the root.
    QStringList dpIds;
};

// The settings of one company: who sees whose clients, the client and
// expense items with their option lists.
struct AdminCompany {
    // Holds the same ids as `permissions`, each once. A change to one must change the other, since
    // the pages of 1518 run over this list and look the permission up by id.
    QStringList order;  // permitted members, oldest first
    QMap<QString, AdminPermission> permissions;
    // The entry of a removed permission may stay behind; putLocked() overwrites it with a new
    // number when the member is permitted again.
    QMap<QString, QString> authorityIds;
    QJsonArray clientItems;
    // Per "dictKey" the option objects, whose "dictValue" is the shown text and whose "setId" lets
    // a later save recognise the option.
    QMap<QString, QJsonArray> clientOptions;
    QJsonArray expenseItems;
    QMap<QString, QJsonArray> expenseOptions;
};

// A permission change that waits for its time. `dueMs` is measured on State::clock, so it is
// milliseconds since install(), not a time of day.
struct AdminDuePermission {
    qint64 dueMs = 0;
    QString empId;
    AdminPermission permission;
};

// Reads an unsigned whole number between `min` and `max`. Empty text, signs and blanks in front
// fail the pattern and leave `out` alone; a number outside the range fails too, but has already
// been written to `out`, so callers must give up on false.
bool crmAdminWhole(const QString &text, qint64 *out, qint64 min, qint64 max)
{
    // Eighteen digits at most always fit a qint64, so toLongLong() below cannot overflow.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    if (!digits.match(text).hasMatch())
        return false;
    *out = text.toLongLong();
    return *out >= min && *out <= max;
}

// Splits a comma list, trims the parts and drops empty and repeated ones in the order of first
// appearance: "7, 8,,7" gives 7 and 8. Empty text gives an empty list, which savePermission relies
// on to notice that nobody was named.
QStringList crmAdminIds(const QString &text)
{
    QStringList out;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            out.append(part.trimmed());
    out.removeDuplicates();
    return out;
}

// Completes a successful answer; "ret" and "msg" are inserted last and so win over fields of the
// same name.
QJsonObject crmAdminOk(const QJsonObject &fields = {})
{
    QJsonObject out = fields;
    out.insert(QStringLiteral("ret"), 0);
    out.insert(QStringLiteral("msg"), QString());
    return out;
}

}  // namespace

// Shared by this class and the handlers it registers, so it lives as long as the last of them.
// Methods ending in "Locked" expect the caller to hold `mutex`, which is not recursive: they must
// not lock it again.
struct GatewayCrmAdmin::State {
    mutable std::mutex mutex;
    QString coId;
    GatewayNames names;  // member id -> name
    QMap<QString, int> roles;          // seeded roles when no contacts
    QMap<QString, QString> memberDept; // member id -> department id
    QMap<QString, QString> parents;    // department id -> parent id
    QMap<QString, QString> deptNames;  // department id -> name
    AdminCompany world;                // the world's company
    // Companies made through 创建企业 (by id): they start with the items
    // and options the world starts with and no permissions.
    QMap<QString, AdminCompany> made;
    // A copy of the world's items and options taken in install() before the permissions are read,
    // so each made company begins without any.
    AdminCompany fresh;
    // Changes to the world's company still to come; applyDueLocked() takes out what has fallen
    // due.
    QList<AdminDuePermission> timeline;
    QElapsedTimer clock;
    // The counters only grow, also across restoreState(), so a number handed out for a removed
    // option or permission does not come back for another.
    qint64 nextSetId = 9700000001LL;
    qint64 nextAuthorityId = 9800000001LL;
    // A function rather than a list, so each statistics request reads the records of that moment.
    // Unset, no visits are counted.
    Records records;
    QMap<int, FakeGateway::JsonHandler> saves;  // outbox saves by code

    // An empty company id means the world's company, as requests may leave "mCoId" out.
    bool isWorld(const QString &company) const { return company.isEmpty() || company == coId; }
    // The settings of a company, created from `fresh` at the first request that names it, even one
    // that only reads. Callers check membership first, otherwise any stray id would gain an entry
    // and be written by saveState(). The reference is to be used only while the lock is held.
    AdminCompany &companyLocked(const QString &company)
    {
        if (isWorld(company))
            return world;
        auto it = made.find(company);
        if (it == made.end())
            it = made.insert(company, fresh);
        return it.value();
    }

    // Applies the timeline lazily: there is no timer, so a request that depends on permissions
    // calls this first. Entries apply in list order, so if two for the same member are due
    // together, the later one in the list stands.
    void applyDueLocked()
    {
        // Before install() starts the clock, no time has passed.
        const qint64 now = clock.isValid() ? clock.elapsed() : 0;
        QList<AdminDuePermission> left;
        for (const AdminDuePermission &due : std::as_const(timeline)) {
            if (due.dueMs <= now)
                putLocked(world, due.empId, due.permission);
            else
                left.append(due);
        }
        timeline = left;
    }

    // Adds or replaces a permission. A new member goes to the end of the order and gets a new
    // authority id; a replaced one keeps his place and id, so pages already shown stay in order.
    void putLocked(AdminCompany &c, const QString &empId, const AdminPermission &permission)
    {
        if (!c.permissions.contains(empId)) {
            c.order.append(empId);
            c.authorityIds.insert(empId, QString::number(nextAuthorityId++));
        }
        c.permissions.insert(empId, permission);
    }

    // Whether the member's department or one above it is listed. With 30 below 20 below 10, a
    // member of 30 matches a permission for 10, while a member of 10 does not match one for 30.
    bool inDepartmentLocked(const QString &mid, const QStringList &dpIds) const
    {
        QString at = memberDept.value(mid);
        // An empty id or "0" ends the climb. The limit of 64 steps ends it as well if the parent
        // ids form a ring.
        for (int depth = 0; !at.isEmpty() && at != QLatin1String("0") && depth < 64; ++depth) {
            if (dpIds.contains(at))
                return true;
            at = parents.value(at);
        }
        return false;
    }

    // Reads the world's permissions only. One matching follower is enough, and an asker without an
    // entry is refused; that someone sees the clients he follows himself is not decided here.
    bool seesLocked(const QString &asker, const QStringList &followers) const
    {
        const auto it = world.permissions.constFind(asker);
        if (it == world.permissions.cend())
            return false;
        if (it->all)
            return true;
        for (const QString &follower : followers)
            if (it->mids.contains(follower) || inDepartmentLocked(follower, it->dpIds))
                return true;
        return false;
    }

    // One row of the settings list, also the source of permission(). Names that are unknown fall
    // back to the id, so the joined text still shows every entry.
    QJsonObject rowLocked(const AdminCompany &c, const QString &company, const QString &mid) const
    {
        const AdminPermission p = c.permissions.value(mid);
        QStringList seen;
        if (!p.all) {
            for (const QString &id : p.mids)
                seen.append(names.value(id, id));
            for (const QString &id : p.dpIds)
                seen.append(deptNames.value(id, id));
        }
        return QJsonObject{{"authorityId", c.authorityIds.value(mid)},
                           {"mid", mid},
                           {"mName", names.value(mid)},
                           {"deptName", deptNames.value(memberDept.value(mid))},
                           {"empNames", p.all ? QStringLiteral("所有人") : seen.join(QStringLiteral("、"))},
                           {"mids", p.all ? QStringLiteral("all") : p.mids.join(QLatin1Char(','))},
                           {"dpIds", p.all ? QString() : p.dpIds.join(QLatin1Char(','))},
                           {"coId", isWorld(company) ? coId : company}};
    }

    // A saved option list from "info"; a refusal, or {} with `out` set.
    QJsonObject optionsLocked(const QString &infoText, const QJsonArray &current, QJsonArray *out)
    {
        // The reply is a refusal when it is not empty; `out` may then hold the options read so far
        // and must be dropped, as the caller does by saving only after success.
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(infoText.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isArray())
            return GatewayValues::failure(QStringLiteral("选项无效"));
        const QJsonArray info = doc.array();
        if (info.size() > 10)
            return GatewayValues::failure(QStringLiteral("最多可添加十个~"));
        // Only ids of the present list are taken over from the request. With 9700000001 in the
        // list, an entry carrying that id keeps it, while one with an unknown id or none gets the
        // next free number.
        QSet<QString> known;
        for (const QJsonValue &v : current)
            known.insert(GatewayValues::text(v.toObject().value("setId")));
        for (const QJsonValue &v : info) {
            const QJsonObject o = v.toObject();
            const QString value = o.value("dictValue").toString().trimmed();
            // Checked after trimming, so a text of blanks counts as empty.
            if (value.isEmpty())
                return GatewayValues::failure(QStringLiteral("不能有空的字段~"));
            QString setId = GatewayValues::text(o.value("setId"));
            if (setId.isEmpty() || !known.contains(setId))
                setId = QString::number(nextSetId++);
            out->append(QJsonObject{{"dictValue", value}, {"setId", setId}});
        }
        return {};
    }
};

// Only ties the parts together; requests are answered after install(). `contacts` may be null:
// roles then come from the world's members, and companies other than the world's have no members.
GatewayCrmAdmin::GatewayCrmAdmin(FakeGateway &gateway, GatewayCrm &crm, GatewayContacts *contacts)
    : m_gateway(gateway), m_crm(crm), m_contacts(contacts), m_state(std::make_shared<State>())
{
    m_state->names.bind(&gateway);
}

// The gateway's handlers keep their own share of the state, so it can outlive this object. They
// also hold plain pointers to the register and the contacts, which must exist as long as requests
// can arrive.
GatewayCrmAdmin::~GatewayCrmAdmin()
{
    // The saves hold the state they change: the circle ends here.
    std::lock_guard lock(m_state->mutex);
    m_state->saves.clear();
}

void GatewayCrmAdmin::setRecords(Records records)
{
    std::lock_guard lock(m_state->mutex);
    m_state->records = std::move(records);
}

// Keeps a pointer to `visits`, which must outlive every use of the returned function; each call
// reads all records anew.
GatewayCrmAdmin::Records GatewayCrmAdmin::recordsOf(const GatewayCrmVisits &visits)
{
    const GatewayCrmVisits *source = &visits;
    return [source] {
        QList<QJsonObject> out;
        for (const QString &id : source->recordIds())
            out.append(source->record(id));
        return out;
    };
}

// Gives the outbox the very handlers the gateway uses for 1520, 1529 and 1826, so a save has the
// same checks and effect on both ways. Before install() the map is empty and nothing would be
// handed over.
void GatewayCrmAdmin::useOutbox(GatewayOutbox &outbox)
{
    QMap<int, FakeGateway::JsonHandler> saves;
    {
        // Copied under the lock and passed on outside it, so the outbox is not called while the
        // mutex is held.
        std::lock_guard lock(m_state->mutex);
        saves = m_state->saves;
    }
    for (auto it = saves.cbegin(); it != saves.cend(); ++it)
        outbox.setAnswer(it.key(), it.value());
}

bool GatewayCrmAdmin::sees(const QString &asker, const QStringList &followers) const
{
    std::lock_guard lock(m_state->mutex);
    m_state->applyDueLocked();
    return m_state->seesLocked(asker, followers);
}

// An empty object means no permission at all, which differs from one whose lists are empty.
QJsonObject GatewayCrmAdmin::permission(const QString &mid) const
{
    std::lock_guard lock(m_state->mutex);
    if (!m_state->world.permissions.contains(mid))
        return {};
    const QJsonObject row = m_state->rowLocked(m_state->world, QString(), mid);
    return QJsonObject{{"mids", row.value("mids")}, {"dpIds", row.value("dpIds")}};
}

// The option texts of one client item of the world's company, in list order; an unknown key gives
// an empty list.
QStringList GatewayCrmAdmin::clientOptions(const QString &dictKey) const
{
    std::lock_guard lock(m_state->mutex);
    QStringList out;
    for (const QJsonValue &v : m_state->world.clientOptions.value(dictKey))
        out.append(v.toObject().value("dictValue").toString());
    return out;
}

namespace {

QJsonObject crmAdminLists(const QMap<QString, QJsonArray> &lists)
{
    QJsonObject out;
    for (auto it = lists.cbegin(); it != lists.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

QJsonObject crmAdminPermission(const AdminPermission &p)
{
    return {{"all", p.all},
            {"mids", QJsonArray::fromStringList(p.mids)},
            {"dpIds", QJsonArray::fromStringList(p.dpIds)}};
}

// Missing keys read as false and empty lists, so an incomplete entry permits nothing.
AdminPermission crmAdminPermissionFrom(const QJsonObject &o)
{
    AdminPermission p;
    p.all = o.value("all").toBool();
    for (const QJsonValue &v : o.value("mids").toArray())
        p.mids.append(v.toString());
    for (const QJsonValue &v : o.value("dpIds").toArray())
        p.dpIds.append(v.toString());
    return p;
}

// The form crmAdminCompanyFrom() reads back; a new setting has to be added to both.
QJsonObject crmAdminCompanyJson(const AdminCompany &c)
{
    // An array, because a JSON object would sort the members by id and lose the order in which
    // they were permitted.
    QJsonArray permissions;
    for (const QString &mid : c.order)
        permissions.append(QJsonObject{{"empId", mid},
                                       {"authorityId", c.authorityIds.value(mid)},
                                       {"permission", crmAdminPermission(c.permissions.value(mid))}});
    return {{"clientItems", c.clientItems},
            {"clientOptions", crmAdminLists(c.clientOptions)},
            {"expenseItems", c.expenseItems},
            {"expenseOptions", crmAdminLists(c.expenseOptions)},
            {"permissions", permissions}};
}

// Fills order, authority ids and permissions together from each entry, which keeps the three in
// step without drawing new ids.
AdminCompany crmAdminCompanyFrom(const QJsonObject &state)
{
    const auto read = [](const QJsonObject &o) {
        QMap<QString, QJsonArray> out;
        for (auto it = o.begin(); it != o.end(); ++it)
            out.insert(it.key(), it.value().toArray());
        return out;
    };
    AdminCompany c;
    c.clientItems = state.value("clientItems").toArray();
    c.expenseItems = state.value("expenseItems").toArray();
    c.clientOptions = read(state.value("clientOptions").toObject());
    c.expenseOptions = read(state.value("expenseOptions").toObject());
    for (const QJsonValue &v : state.value("permissions").toArray()) {
        const QJsonObject o = v.toObject();
        const QString mid = o.value("empId").toString();
        c.order.append(mid);
        c.authorityIds.insert(mid, o.value("authorityId").toString());
        c.permissions.insert(mid, crmAdminPermissionFrom(o.value("permission").toObject()));
    }
    return c;
}

}  // namespace

// Due times are written as the time left, since the clock starts anew with the next gateway: an
// entry due at 60000 ms saved after 45000 ms is written as 15000. One that is overdue but not yet
// applied becomes 0 and applies at the first request after the restore.
QJsonObject GatewayCrmAdmin::saveState() const
{
    std::lock_guard lock(m_state->mutex);
    const State &s = *m_state;
    const qint64 now = s.clock.isValid() ? s.clock.elapsed() : 0;
    QJsonArray timeline;
    for (const AdminDuePermission &due : s.timeline)
        timeline.append(QJsonObject{{"dueMs", QString::number(qMax<qint64>(0, due.dueMs - now))},
                                    {"empId", due.empId},
                                    {"permission", crmAdminPermission(due.permission)}});
    QJsonObject made;
    for (auto it = s.made.cbegin(); it != s.made.cend(); ++it)
        made.insert(it.key(), crmAdminCompanyJson(it.value()));
    QJsonObject out = crmAdminCompanyJson(s.world);
    out.insert("madeCompanies", made);
    out.insert("timeline", timeline);
    // Written as text because restoreState() reads them with toString(), which yields an empty
    // string for a JSON number.
    out.insert("nextSetId", QString::number(s.nextSetId));
    out.insert("nextAuthorityId", QString::number(s.nextAuthorityId));
    return out;
}

// Replaces what install() read from the world, so it has to come after it; in the other order
// install() would overwrite the restored settings. `fresh` is left as install() set it, for
// companies made later.
void GatewayCrmAdmin::restoreState(const QJsonObject &state)
{
    // A state without this key was not written by saveState(), and the settings stay as they are.
    if (!state.contains("clientOptions"))
        return;
    QMap<QString, QStringList> values;
    {
        std::lock_guard lock(m_state->mutex);
        State &s = *m_state;
        s.world = crmAdminCompanyFrom(state);
        s.made.clear();
        const QJsonObject made = state.value("madeCompanies").toObject();
        for (auto it = made.begin(); it != made.end(); ++it)
            s.made.insert(it.key(), crmAdminCompanyFrom(it.value().toObject()));
        // Due times count from this start, as they did from the last one.
        s.timeline.clear();
        // The time left is added to the present clock: 15000 restored 200 ms after the start falls
        // due at 15200.
        const qint64 now = s.clock.isValid() ? s.clock.elapsed() : 0;
        for (const QJsonValue &v : state.value("timeline").toArray()) {
            const QJsonObject o = v.toObject();
            s.timeline.append(AdminDuePermission{now + o.value("dueMs").toString().toLongLong(),
                                                 o.value("empId").toString(),
                                                 crmAdminPermissionFrom(o.value("permission").toObject())});
        }
        // The larger of the two, as install() may already have handed out ids in this run and the
        // saved lists contain those of the last one.
        s.nextSetId = qMax(s.nextSetId, state.value("nextSetId").toString().toLongLong());
        s.nextAuthorityId = qMax(s.nextAuthorityId, state.value("nextAuthorityId").toString().toLongLong());
        for (auto it = s.world.clientOptions.cbegin(); it != s.world.clientOptions.cend(); ++it)
            for (const QJsonValue &v : it.value())
                values[it.key()].append(v.toObject().value("dictValue").toString());
    }
    // Outside the lock, as a save does: the client register asks this class under its own.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        m_crm.setOptionValues(it.key(), it.value());
}

// To be called once: the timeline and the expense items are appended to, so a second call would
// double them. The settings are filled without the lock, before the first handler that reads them
// is registered.
void GatewayCrmAdmin::install()
{
    const QJsonObject world = m_gateway.world();
    const QJsonObject section = world.value("crmAdmin").toObject();
    const QJsonObject bench = world.value("workbench").toObject();
    const QJsonObject approvals = world.value("approvals").toObject();
    State &s = *m_state;
    s.coId = GatewayValues::text(world.value("company").toObject().value("coId"));
    s.clock.start();
    for (const QJsonValue &value : world.value("members").toArray()) {
        const QJsonObject m = value.toObject();
        const QString mid = GatewayValues::text(m.value("mid"));
        s.names.insert(mid, m.value("mName").toString());
        // Used only when there are no contacts; a member without "roleId" gets role 1, below the 3
        // needed for changes.
        s.roles.insert(mid, m.value("roleId").toInt(1));
        s.memberDept.insert(mid, GatewayValues::text(m.value("departmentId")));
    }
    // The contacts win over the world section for names and departments. The department tree comes
    // from them alone, so without them a department permission reaches its direct members only and
    // 1520 refuses department ids.
    if (m_contacts) {
        for (const QJsonObject &row : m_contacts->colleagueRows()) {
            const QString mid = GatewayValues::text(row.value("mid"));
            s.names.insert(mid, row.value("mName").toString());
            s.memberDept.insert(mid, GatewayValues::text(row.value("departmentId")));
        }
        for (const QJsonObject &row : m_contacts->departments(s.coId)) {
            const QString id = GatewayValues::text(row.value("departmentId"));
            s.parents.insert(id, GatewayValues::text(row.value("parentId")));
            s.deptNames.insert(id, row.value("departmentName").toString());
        }
    }
    // The items answered so far by the work bench and the approvals, then
    // the world's further ones.
    s.world.clientItems = bench.value("enabled").toArray();
    for (const QJsonValue &v : section.value("clientItems").toArray())
        s.world.clientItems.append(v);
    const QJsonObject benchOptions = bench.value("options").toObject();
    for (auto it = benchOptions.begin(); it != benchOptions.end(); ++it)
        s.world.clientOptions.insert(it.key(), it.value().toArray());
    const QJsonObject moreOptions = section.value("clientOptions").toObject();
    // A list of the same key replaces the work bench's list as a whole; the two are not merged.
    for (auto it = moreOptions.begin(); it != moreOptions.end(); ++it)
        s.world.clientOptions.insert(it.key(), it.value().toArray());
    // Options without ids get them, so a save can keep them.
    for (auto it = s.world.clientOptions.begin(); it != s.world.clientOptions.end(); ++it) {
        QJsonArray withIds;
        for (const QJsonValue &v : it.value()) {
            QJsonObject o = v.toObject();
            if (GatewayValues::text(o.value("setId")).isEmpty())
                o.insert("setId", QString::number(s.nextSetId++));
            withIds.append(o);
        }
        it.value() = withIds;
    }
    // The expense items name themselves in "dictValue"; the settings list reads "dictName".
    for (const QJsonValue &v : approvals.value("items").toArray()) {
        QJsonObject item = v.toObject();
        if (!item.contains("dictName"))
            item.insert("dictName", item.value("dictValue"));
        s.world.expenseItems.append(item);
    }
    const QJsonObject expenseOptions = approvals.value("options").toObject();
    for (auto it = expenseOptions.begin(); it != expenseOptions.end(); ++it)
        s.world.expenseOptions.insert(it.key(), it.value().toArray());
    // Has to stand between the items and the permissions: taken earlier, made companies would lack
    // items, taken later, they would inherit the world's permissions.
    s.fresh = s.world;
    for (const QJsonValue &v : section.value("permissions").toArray()) {
        const QJsonObject o = v.toObject();
        AdminPermission p;
        p.all = GatewayValues::text(o.value("mids")) == QLatin1String("all");
        if (!p.all) {
            p.mids = crmAdminIds(GatewayValues::text(o.value("mids")));
            p.dpIds = crmAdminIds(GatewayValues::text(o.value("dpIds")));
        }
        s.putLocked(s.world, GatewayValues::text(o.value("empId")), p);
    }
    for (const QJsonValue &v : section.value("timeline").toArray()) {
        const QJsonObject o = v.toObject();
        AdminDuePermission due;
        // Fractions of a second count: 1.5 becomes 1500 ms.
        due.dueMs = qint64(o.value("afterSeconds").toDouble() * 1000);
        due.empId = GatewayValues::text(o.value("empId"));
        due.permission.all = GatewayValues::text(o.value("mids")) == QLatin1String("all");
        // For "all" the list holds that word as if it were an id; this has no effect, as
        // seesLocked() and rowLocked() test the flag first.
        due.permission.mids = crmAdminIds(GatewayValues::text(o.value("mids")));
        s.timeline.append(due);
    }

    std::shared_ptr<State> state = m_state;
    GatewayContacts *contacts = m_contacts;
    // The company's one rule of roles when the contacts are given; another
    // company (an empty one: the world's) is known only through them.
    const auto roleOf = [state, contacts](const QString &mid, const QString &company) {
        if (!state->isWorld(company))
            return contacts ? contacts->roleIn(mid, company) : 0;
        return contacts ? contacts->roleIn(mid, state->coId) : state->roles.value(mid, 1);
    };
    // In the world's company membership means a known name; elsewhere any role above 0 counts.
    const auto member = [state, roleOf](const QString &mid, const QString &company) {
        return state->isWorld(company) ? state->names.contains(mid) : roleOf(mid, company) > 0;
    };
    // Who may change what: members of the company, administrators for changes.
    const auto admin = [roleOf, member](const GatewayRequest &r) -> QJsonObject {
        const QString company = r.value("mCoId");
        if (!member(r.value("mid"), company))
            return GatewayValues::failure(member(r.value("mid"), QString()) ? QStringLiteral("无权管理该企业")
                                                                            : QStringLiteral("你不是该企业成员"));
        if (roleOf(r.value("mid"), company) < 3)
            return GatewayValues::failure(QStringLiteral("只有管理员可以进行此操作"));
        return {};
    };
    // The register calls this while holding its own lock, which fixes the order: register first,
    // then this mutex. Calling the register from here, or anywhere with this mutex held, could
    // block both for good.
    m_crm.setVisibility([state](const QString &asker, const QStringList &followers) {
        std::lock_guard lock(state->mutex);
        state->applyDueLocked();
        return state->seesLocked(asker, followers);
    });

    // One page of the permissions in the order they were given. A missing "page" or "size" takes
    // the default, a malformed one is refused.
    m_gateway.on(1518, [state, admin](const GatewayRequest &r) {
        if (const QJsonObject refusal = admin(r); !refusal.isEmpty())
            return refusal;
        qint64 page = 1, size = 100;
        if (!r.value("page").isEmpty() && !crmAdminWhole(r.value("page"), &page, 1, 100000))
            return GatewayValues::failure(QStringLiteral("页码无效"));
        if (!r.value("size").isEmpty() && !crmAdminWhole(r.value("size"), &size, 1, 100))
            return GatewayValues::failure(QStringLiteral("每页条数无效"));
        std::lock_guard lock(state->mutex);
        state->applyDueLocked();
        const AdminCompany &c = state->companyLocked(r.value("mCoId"));
        QJsonArray list;
        // Page 2 of size 20 covers the indexes 20 to 39; a page beyond the end gives an empty
        // list, not a refusal.
        for (qint64 i = (page - 1) * size; i < c.order.size() && i < page * size; ++i)
            list.append(state->rowLocked(c, r.value("mCoId"), c.order.at(i)));
        return crmAdminOk({{"list", list}});
    });
    m_gateway.on(1519, [state, admin](const GatewayRequest &r) {
        if (const QJsonObject refusal = admin(r); !refusal.isEmpty())
            return refusal;
        std::lock_guard lock(state->mutex);
        state->applyDueLocked();
        const QString empId = r.value("empId");
        const AdminCompany &c = state->companyLocked(r.value("mCoId"));
        if (!c.permissions.contains(empId))
            return GatewayValues::failure(QStringLiteral("权限不存在"));
        return crmAdminOk({{"object", state->rowLocked(c, r.value("mCoId"), empId)}});
    });
    // Creates or replaces the permission of "empId". Everything is checked before putLocked(), so
    // a refused request leaves the old permission whole. The request names departments in
    // "scDpIds", while the answers call them "dpIds".
    const FakeGateway::JsonHandler savePermission = [state, contacts, admin, member](const GatewayRequest &r) {
        if (const QJsonObject refusal = admin(r); !refusal.isEmpty())
            return refusal;
        const QString company = r.value("mCoId");
        const QString empId = r.value("empId");
        if (!member(empId, company))
            return GatewayValues::failure(QStringLiteral("允许谁看不在本企业"));
        AdminPermission p;
        p.all = r.value("mids") == QLatin1String("all");
        // With "all" the department ids of the request are ignored.
        if (!p.all) {
            p.mids = crmAdminIds(r.value("mids"));
            p.dpIds = crmAdminIds(r.value("scDpIds"));
            if (p.mids.isEmpty() && p.dpIds.isEmpty())
                return GatewayValues::failure(QStringLiteral("允许看谁的客户不能为空"));
            for (const QString &mid : std::as_const(p.mids))
                if (!member(mid, company))
                    return GatewayValues::failure(QStringLiteral("同事不在本企业"));
        }
        // Fetched before the lock, because the contacts are asked for them. The world's
        // departments are already in `deptNames`.
        QSet<QString> otherDepartments;
        if (!state->isWorld(company) && contacts) {
            for (const QJsonObject &row : contacts->departments(company))
                otherDepartments.insert(GatewayValues::text(row.value("departmentId")));
        }
        std::lock_guard lock(state->mutex);
        for (const QString &id : std::as_const(p.dpIds))
            if (state->isWorld(company) ? !state->deptNames.contains(id) : !otherDepartments.contains(id))
                return GatewayValues::failure(QStringLiteral("部门不存在"));
        state->putLocked(state->companyLocked(company), empId, p);
        return crmAdminOk();
    };
    m_gateway.on(1520, savePermission);
    // Kept as well for useOutbox(), which is where the outbox gets its handler from.
    s.saves.insert(1520, savePermission);
    m_gateway.on(1521, [state, admin](const GatewayRequest &r) {
        if (const QJsonObject refusal = admin(r); !refusal.isEmpty())
            return refusal;
        std::lock_guard lock(state->mutex);
        const QString empId = r.value("empId");
        AdminCompany &c = state->companyLocked(r.value("mCoId"));
        // remove() returns how many entries went, so 0 means there was no such permission.
        if (!c.permissions.remove(empId))
            return GatewayValues::failure(QStringLiteral("权限不存在"));
        // Without this, 1518 would still list the member, with an empty permission.
        c.order.removeAll(empId);
        return crmAdminOk();
    });

    // Option lists: 1527-1530 for clients, 1824-1827 for the expense form.
    GatewayCrm *crm = &m_crm;
    // Registers the four requests of one item family. It runs only during install() and may
    // capture by reference; the handlers inside outlive that call and must capture by value.
    const auto installItems = [&](int list, int options, int save, int toggle, bool client) {
        // The reference return type matters: with a copy, the status change below would be lost.
        // The same goes for `lists` and a saved option list.
        const auto items = [client](AdminCompany &c) -> QJsonArray & { return client ? c.clientItems : c.expenseItems; };
        const auto lists = [client](AdminCompany &c) -> QMap<QString, QJsonArray> & {
            return client ? c.clientOptions : c.expenseOptions;
        };
        // Options are accepted for an item of the company; "attendance_reason" is accepted without
        // one, in both families.
        const auto known = [items](AdminCompany &c, const QString &key) {
            for (const QJsonValue &v : items(c))
                if (v.toObject().value("dictKey").toString() == key)
                    return true;
            return key == QLatin1String("attendance_reason");
        };
        m_gateway.on(list, [state, items, member](const GatewayRequest &r) {
            if (!member(r.value("mid"), r.value("mCoId")))
                return GatewayValues::failure(QStringLiteral("你不是该企业成员"));
            std::lock_guard lock(state->mutex);
            return crmAdminOk({{"list", items(state->companyLocked(r.value("mCoId")))}});
        });
        m_gateway.on(options, [state, lists, known, member](const GatewayRequest &r) {
            if (!member(r.value("mid"), r.value("mCoId")))
                return GatewayValues::failure(QStringLiteral("你不是该企业成员"));
            std::lock_guard lock(state->mutex);
            AdminCompany &c = state->companyLocked(r.value("mCoId"));
            const QString key = r.value("dictKey");
            if (!known(c, key))
                return GatewayValues::failure(QStringLiteral("字典不存在"));
            // A known item without options answers an empty list.
            return crmAdminOk({{"list", lists(c).value(key)}});
        });
        // Replaces the whole list of one item, so options left out of "info" disappear. The texts
        // are collected under the lock and used after it.
        const FakeGateway::JsonHandler saveOptions = [state, lists, known, admin, crm, client](const GatewayRequest &r) {
            if (const QJsonObject refusal = admin(r); !refusal.isEmpty())
                return refusal;
            QStringList values;
            const QString key = r.value("dictKey");
            {
                std::lock_guard lock(state->mutex);
                AdminCompany &c = state->companyLocked(r.value("mCoId"));
                if (!known(c, key))
                    return GatewayValues::failure(QStringLiteral("字典不存在"));
                QJsonArray saved;
                if (const QJsonObject refusal = state->optionsLocked(r.value("info"), lists(c).value(key), &saved);
                    !refusal.isEmpty())
                    return refusal;
                lists(c).insert(key, saved);
                for (const QJsonValue &v : saved)
                    values.append(v.toObject().value("dictValue").toString());
            }
            // Outside the lock: the client register (the world's company's)
            // asks this class under its own.
            if (client && state->isWorld(r.value("mCoId")))
                crm->setOptionValues(key, values);
            return crmAdminOk();
        };
        m_gateway.on(save, saveOptions);
        state->saves.insert(save, saveOptions);
        // Switches an item on or off: type 1 sets "status" 1, type 2 sets it to 0. The item and
        // its options stay stored either way.
        m_gateway.on(toggle, [state, items, admin](const GatewayRequest &r) {
            if (const QJsonObject refusal = admin(r); !refusal.isEmpty())
                return refusal;
            const QString type = r.value("type");
            if (type != QLatin1String("1") && type != QLatin1String("2"))
                return GatewayValues::failure(QStringLiteral("操作类型无效"));
            std::lock_guard lock(state->mutex);
            QJsonArray &all = items(state->companyLocked(r.value("mCoId")));
            for (qsizetype i = 0; i < all.size(); ++i) {
                QJsonObject item = all.at(i).toObject();
                if (item.value("dictKey").toString() != r.value("dictKey"))
                    continue;
                item.insert("status", type == QLatin1String("1") ? 1 : 0);
                // at() gives a copy, so the changed item has to be put back.
                all.replace(i, item);
                return crmAdminOk();
            }
            return GatewayValues::failure(QStringLiteral("字典不存在"));
        });
    };
    installItems(1527, 1528, 1529, 1530, true);
    installItems(1824, 1825, 1826, 1827, false);

    // Statistics over the clients and visit records.
    const auto whose = [roleOf, member](const GatewayRequest &r, QString *oid) -> QJsonObject {
        const QString asker = r.value("mid");
        // The clients counted are the world's company's.
        if (!member(asker, QString()))
            return GatewayValues::failure(QStringLiteral("你不是该企业成员"));
        *oid = r.value("oid").isEmpty() ? asker : r.value("oid");
        if (*oid != asker && roleOf(asker, QString()) < 3)
            return GatewayValues::failure(QStringLiteral("无权查看该同事的统计"));
        if (!member(*oid, QString()))
            return GatewayValues::failure(QStringLiteral("同事不在本企业"));
        return {};
    };
    // One client under one statistic type: `param` is the text shown with him, `at` the time the
    // list is sorted by.
    struct Hit {
        QJsonObject client;
        QString param;
        qint64 at = 0;
    };
    // The clients behind each statistic type of `oid`.
    const auto compute = [state, crm](const QString &oid) {
        Records records;
        {
            // Only the function is copied under the lock. It and crm->clients() run outside, as
            // the register asks the visibility callback under its own lock.
            std::lock_guard lock(state->mutex);
            records = state->records;
        }
        const QDateTime now = QDateTime::currentDateTime();
        const QDate today = now.date();
        const qint64 todayStart = today.startOfDay().toMSecsSinceEpoch();
        const qint64 yesterdayStart = today.addDays(-1).startOfDay().toMSecsSinceEpoch();
        // dayOfWeek() is 1 for Monday, so the week starts on Monday: on a Wednesday (3) two days
        // are taken off.
        const qint64 weekStart = today.addDays(1 - today.dayOfWeek()).startOfDay().toMSecsSinceEpoch();
        const qint64 monthStart = QDate(today.year(), today.month(), 1).startOfDay().toMSecsSinceEpoch();
        const auto day = [](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("MM-dd HH:mm")); };
        QMap<int, QList<Hit>> byType;
        QMap<QString, QList<qint64>> visits;  // client id -> visit times by oid
        for (const QJsonObject &record : records ? records() : QList<QJsonObject>())
            if (GatewayValues::text(record.value("mid")) == oid)
                visits[GatewayValues::text(record.value("customerId"))].append(
                    GatewayValues::text(record.value("gmtCreate")).toLongLong());
        for (QJsonObject client : crm->clients()) {
            if (!crmAdminIds(client.value("mids").toString()).contains(oid))
                continue;
            // Contact persons are left out of the statistics lists; the loop works on its own
            // copy, so the register's client keeps them.
            client.remove("linkMans");
            const qint64 created = GatewayValues::text(client.value("gmtCreate")).toLongLong();
            const qint64 modified = GatewayValues::text(client.value("gmtModify")).toLongLong();
            const QString status = client.value("busiStatus").toString();
            const QList<qint64> seen = visits.value(client.value("customerId").toString());
            // Periods include their start and exclude their end; the first is yesterday alone, the
            // others run on from the start of this week and month. On Wednesday the 15th, a client
            // created on the 14th is in all three.
            const qint64 starts[3][2] = {{yesterdayStart, todayStart}, {weekStart, LLONG_MAX}, {monthStart, LLONG_MAX}};
            for (int period = 0; period < 3; ++period) {
                // Each period takes three types in a row, for new, visited and closed clients: 1
                // to 3 for yesterday, 4 to 6 for the week, 7 to 9 for the month.
                const auto in = [&](qint64 t) { return t >= starts[period][0] && t < starts[period][1]; };
                if (in(created))
                    byType[1 + period * 3].append({client, QStringLiteral("新建于 ") + day(created), created});
                const qsizetype times = std::count_if(seen.cbegin(), seen.cend(), in);
                // A client visited three times in the period is one hit that says so; the count of
                // 1525 is therefore one of clients, not of visits.
                if (times > 0)
                    byType[2 + period * 3].append({client, QStringLiteral("拜访%1次").arg(times), modified});
                if (status == QLatin1String("4") && in(modified))
                    byType[3 + period * 3].append({client, QStringLiteral("成交于 ") + day(modified), modified});
            }
            // The present status adds one more type whatever the period. The numbers skip 14,
            // which 1526 refuses; a status outside 1 to 5 adds nothing.
            static const QMap<QString, int> statusTypes{{"1", 10}, {"2", 11}, {"3", 12}, {"4", 13}, {"5", 15}};
            if (statusTypes.contains(status))
                byType[statusTypes.value(status)].append({client, QStringLiteral("更新于 ") + day(modified), modified});
        }
        // Latest first; the stable sort leaves clients with equal times in the register's order.
        for (QList<Hit> &hits : byType)
            std::stable_sort(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) { return a.at > b.at; });
        return byType;
    };
    m_gateway.on(1525, [whose, compute](const GatewayRequest &r) {
        QString oid;
        if (const QJsonObject refusal = whose(r, &oid); !refusal.isEmpty())
            return refusal;
        const auto byType = compute(oid);
        static const QList<QPair<int, const char *>> fields{
            {1, "dayAddcustomerCount"},   {2, "dayAddcustomermsgCount"},   {3, "dayMakeabargainCount"},
            {4, "weekAddcustomerCount"},  {5, "weekAddcustomermsgCount"},  {6, "weekMakeabargainCount"},
            {7, "monthAddcustomerCount"}, {8, "monthAddcustomermsgCount"}, {9, "monthMakeabargainCount"},
            {10, "firstvisitCount"},      {11, "intentionCount"},          {12, "offerpriceCcount"},
            {13, "makeabargainCount"},    {15, "postponeCount"}};
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        QJsonObject object{{"countId", QStringLiteral("%1-%2").arg(oid).arg(now)}, {"reportDate", QString::number(now)}};
        // Every field is answered, as value() gives an empty list for a type without hits and so
        // the text "0".
        for (const auto &[type, field] : fields)
            object.insert(QString::fromLatin1(field), QString::number(byType.value(type).size()));
        return crmAdminOk({{"object", object}});
    });
    m_gateway.on(1526, [whose, compute](const GatewayRequest &r) {
        QString oid;
        if (const QJsonObject refusal = whose(r, &oid); !refusal.isEmpty())
            return refusal;
        qint64 type = 0, page = 1, size = 14;
        // Type 14 lies within the range but belongs to no statistic, hence the extra test.
        if (!crmAdminWhole(r.value("type"), &type, 1, 15) || type == 14)
            return GatewayValues::failure(QStringLiteral("统计类型无效"));
        if (!r.value("page").isEmpty() && !crmAdminWhole(r.value("page"), &page, 1, 100000))
            return GatewayValues::failure(QStringLiteral("页码无效"));
        if (!r.value("size").isEmpty() && !crmAdminWhole(r.value("size"), &size, 1, 100))
            return GatewayValues::failure(QStringLiteral("每页条数无效"));
        const auto hits = compute(oid).value(int(type));
        QJsonArray list;
        // With the default size of 14, page 2 covers the hits 14 to 27.
        for (qint64 i = (page - 1) * size; i < hits.size() && i < page * size; ++i) {
            QJsonObject client = hits.at(i).client;
            // Added to the answer's copy of the client: the text that tells why he is in this
            // list.
            client.insert("customerParam", hits.at(i).param);
            list.append(client);
        }
        return crmAdminOk({{"list", list}});
    });
}
