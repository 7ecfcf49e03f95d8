/*
 * Serves the contact side of a fake gateway: member lookup, paged syncs of colleagues, departments
 * and friends, and the colleague detail, label and role requests. install builds people from seeds
 * and the world's JSON into one State guarded by a mutex, then registers handlers that hold it
 * weakly. Changes made while running lie over the generated people and take their times from one
 * counter, which is how the update syncs find them. A company is either generated here or known
 * through the CompanyDirectory callbacks, and most methods branch on that first. The mutex is not
 * recursive, so methods that lock, and the callbacks, are called before a lock is taken or after
 * it is released. saveState and restoreState carry the changes across a restart, on top of a fresh
 * install.
 */
#include "GatewayContacts.h"

#include "FakeGateway.h"
#include "GatewayRequest.h"
#include "GatewayResponse.h"

#include <QTime>
#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <mutex>
#include <optional>

namespace {
// Distance between the department ids of two further companies. The first gets offset 100000 and
// the second 200000, so generated department 3 becomes 100003 in one and 200003 in the other.
constexpr qint64 kOtherDepartmentsStep = 100000;
}

// Everything the handlers and the public methods share. It is owned through a shared_ptr, and the
// handlers keep weak_ptrs, so a request that arrives after the owner is gone finds no state
// instead of a dangling one.
struct GatewayContacts::State {
    // Guards every field below. Methods ending in Locked expect the caller to hold it already;
    // locking it again on the same thread would be undefined behaviour.
    std::mutex mutex;
    QString coId;
    // People as they were generated or added. Later edits are not written here but to the changed
    // rows, so a reader that wants the current row must look there first and fall back to toJson.
    QList<GeneratedPerson> colleagues;
    // The seeded members who joined the world's company, listed first.
    QList<QJsonObject> seededColleagues;
    // The login member's further companies: company id -> colleagues.
    QHash<QString, QList<GeneratedPerson>> otherCompanies;
    // Generated friends by owner. This list stays as install made it; the friendships made and
    // ended later are combined with it when rows are asked for.
    QHash<QString, QList<GeneratedPerson>> friends;
    // The one index of everybody known, whatever the company. A seeded member's entry is his
    // public profile without department or company, while a generated colleague's entry is his
    // full row.
    QHash<QString, QJsonObject> byId;
    // Colleagues changed through the control route, with their new time.
    QHash<QString, QJsonObject> changed;
    // Friendships made while running: owner -> friend id -> friend row.
    QHash<QString, QHash<QString, QJsonObject>> madeFriends;
    // Friendships ended while running: (owner, friend) on both sides.
    QSet<QPair<QString, QString>> ended;
    FriendRowFilter friendRowFilter;
    LabelLookup labelLookup;
    // Roles in the world's company; members not listed are 1.
    QHash<QString, int> roles;
    // Labels a member gave a colleague: "owner/mid" -> label ids.
    QHash<QString, QString> labels;
    QJsonObject profile;  // the world's "colleagueProfile"
    // Departments by company, once changed or added to (else the
    // generator's top-level ones).
    QHash<QString, QList<QJsonObject>> departments;
    // Added to the generated department ids of each further company.
    QHash<QString, qint64> departmentOffsets;
    CompanyDirectory directory;
    // Members of directory companies as their rows show them: coId -> mid ->
    // {"departmentId", "departmentName", "status", "modifyTime"}.
    QHash<QString, QHash<QString, QJsonObject>> placed;
    // The time of a member's last change of his own profile: his row in
    // every directory company carries it, so each company's sync sees it.
    QHash<QString, QString> profileTimes;
    // Count of times handed out so far. install leaves it alone and restoreState can only raise
    // it, so new times keep coming after the ones clients have already seen.
    int clock = 0;

    // Gives the stored departments of a company, or builds the generated ones with the company's
    // id offset. Nothing is stored by this call; putDepartment does that on the first change. The
    // world's company has no entry among the offsets, so value() yields 0 and its ids stay as
    // generated.
    QList<QJsonObject> departmentsLocked(const QString &coId) const
    {
        // A company made here starts with no departments.
        if (departments.contains(coId) || (coId != this->coId && !departmentOffsets.contains(coId)))
            return departments.value(coId);
        QList<QJsonObject> out;
        const qint64 offset = departmentOffsets.value(coId);
        for (const GeneratedDepartment &d : WorldGenerator::departments())
            out.append(QJsonObject{{QStringLiteral("departmentId"), d.departmentId + offset},
                                   {QStringLiteral("parentId"), 0},
                                   {QStringLiteral("departmentName"), d.name},
                                   {QStringLiteral("status"), 1},
                                   {QStringLiteral("coId"), coId},
                                   {QStringLiteral("modifyTime"), QStringLiteral("2026-01-01 00:00:00")}});
        return out;
    }

    // Moves the clock on by one second and writes it as text: the first call gives "2026-06-01
    // 00:00:01", the 3661st "2026-06-01 01:01:01". The fixed width lets times compare as text, and
    // the day lies after the base time, so a stamped row is newer than an untouched one.
    QString nextTimeLocked()
    {
        return QStringLiteral("2026-06-01 %1").arg(QTime(0, 0).addSecs(++clock).toString(QStringLiteral("hh:mm:ss")));
    }
};

namespace {

// The fields of a seeded member that others may see (never the password
// digest or the session key).
QJsonObject publicProfile(const QJsonObject &member)
{
    // Copies by a list of permitted keys, so a field newly added to the world's members stays
    // hidden until it is named here. Keys the member lacks are left out rather than sent empty,
    // which lets changeProfile use this as a filter for partial changes.
    QJsonObject out;
    for (const char *key : {"mid", "mNo", "mName", "mobile", "email", "mLogo", "mSign", "cityId", "cityName", "pinyin",
                            "name_acronym", "shortCode", "sex"}) {
        const QString name = QString::fromLatin1(key);
        if (member.contains(name))
            out.insert(name, member.value(name));
    }
    return out;
}

// Time of rows nobody has changed. A client that has synced once with this time or a later one
// does not get them again from an update.
const QString kBaseTime = QStringLiteral("2026-01-01 00:00:00");

// A seeded member as a row of his company's colleague list: what others may
// see, his department and the company.
QJsonObject seededColleague(const QJsonObject &member, const QString &coId)
{
    QJsonObject out = publicProfile(member);
    const QList<GeneratedDepartment> departments = WorldGenerator::departments();
    // A member without a numeric departmentId goes into the first generated department, so that
    // list must not be empty. An id that matches no department is kept, with an empty name.
    const qint64 departmentId = member.value(QStringLiteral("departmentId")).toInteger(departments.first().departmentId);
    QString departmentName;
    for (const GeneratedDepartment &d : departments) {
        if (d.departmentId == departmentId)
            departmentName = d.name;
    }
    out.insert(QStringLiteral("departmentId"), departmentId);
    out.insert(QStringLiteral("departmentName"), departmentName);
    out.insert(QStringLiteral("orderNum"), 0);
    out.insert(QStringLiteral("status"), 1);
    out.insert(QStringLiteral("coId"), coId);
    return out;
}

// One page of `list` ("page" from 1, "size" rows), with the full count.
QJsonObject page(const GatewayRequest &request, const QJsonArray &list)
{
    // A missing or unreadable number parses as 0 and is raised to 1, so a request without paging
    // fields gets the first row alone.
    const int size = std::max(1, request.value(QStringLiteral("size")).toInt());
    const int number = std::max(1, request.value(QStringLiteral("page")).toInt());
    QJsonArray out;
    // Page 2 of size 20 covers the indexes 20 to 39. The products are worked out in qsizetype,
    // because large page and size values could overflow an int.
    for (qsizetype i = qsizetype(number - 1) * size; i < list.size() && i < qsizetype(number) * size; ++i)
        out.append(list.at(i));
    return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("msg"), QString()}, {QStringLiteral("list"), out},
                       {QStringLiteral("total"), list.size()}};
}

// Adds the base time only where a row has none, so the time of a real change is never overwritten.
// It works on its own copy.
QJsonObject stamped(QJsonObject object)
{
    if (!object.contains(QStringLiteral("modifyTime")))
        object.insert(QStringLiteral("modifyTime"), kBaseTime);
    return object;
}

// Rows changed after the time asked for (times compare as text).
QJsonArray changedSince(const QJsonArray &list, const QString &time)
{
    QJsonArray out;
    for (const QJsonValue &value : list)
        if (value.toObject().value(QStringLiteral("modifyTime")).toString() > time)
            out.append(value);
    return out;
}

}  // namespace

// Nothing is registered yet: the state is empty and the gateway has no handlers from here until
// install is called.
GatewayContacts::GatewayContacts(FakeGateway &gateway)
    : m_gateway(gateway)
    , m_state(std::make_shared<State>())
{
}

GatewayContacts::~GatewayContacts() = default;

// Takes the sizes from the world's "generate" object. Without it the seed is 28 and both counts
// are 0, so the seeded members are then the world company's whole staff.
void GatewayContacts::install()
{
    const QJsonObject generate = m_gateway.world().value(QStringLiteral("generate")).toObject();
    install(quint64(generate.value(QStringLiteral("seed")).toInteger(28)),
            generate.value(QStringLiteral("companyMembers")).toInt(0),
            generate.value(QStringLiteral("friendsPerMember")).toInt(0));
}

// Rebuilds the people from the seed and then registers the handlers. The same seed and world are
// read in the same order each time, which is what lets restoreState match saved rows to people by
// id. The order of inserts into byId matters too, since a later insert with the same mid replaces
// an earlier one.
void GatewayContacts::install(quint64 seed, int companyMembers, int friendsPerMember)
{
    const QJsonObject world = m_gateway.world();
    {
        std::lock_guard lock(m_state->mutex);
        State &s = *m_state;
        s.coId = world.value(QStringLiteral("company")).toObject().value(QStringLiteral("coId")).toString();
        s.colleagues = WorldGenerator(seed).people(companyMembers);
        // Changes of an earlier run are dropped together with the people they belong to; otherwise
        // an old changed row could cover a newly generated person with the same id.
        s.friends.clear();
        s.seededColleagues.clear();
        s.byId.clear();
        s.changed.clear();
        s.profileTimes.clear();
        s.madeFriends.clear();
        s.ended.clear();
        for (const GeneratedPerson &p : s.colleagues)
            s.byId.insert(p.mid, p.toJson(s.coId));
        s.otherCompanies.clear();
        s.departmentOffsets.clear();
        for (const QJsonValue &value : world.value(QStringLiteral("otherCompanies")).toArray()) {
            const QJsonObject company = value.toObject();
            const QString coId = company.value(QStringLiteral("coId")).toString();
            // A company without its own seed uses the main seed plus 500, so 528 for the default
            // 28. A seed in the world's JSON keeps a company's people the same even when the main
            // seed changes.
            auto people = WorldGenerator(quint64(company.value(QStringLiteral("seed")).toInteger(seed + 500)))
                              .people(company.value(QStringLiteral("colleagues")).toInt(0), false);
            // A member keeps one row per department id, whatever the
            // company: each further company numbers its departments apart.
            const qint64 offset = kOtherDepartmentsStep * (s.departmentOffsets.size() + 1);
            // The offset must be recorded as well as added to the people: departmentsLocked adds
            // it to the department rows, and the two have to agree or colleagues would point at
            // departments that are not listed.
            s.departmentOffsets.insert(coId, offset);
            for (GeneratedPerson &p : people)
                p.departmentId += offset;
            s.otherCompanies.insert(coId, people);
            for (const GeneratedPerson &p : people)
                s.byId.insert(p.mid, p.toJson(coId));
        }
        s.roles.clear();
        s.labels.clear();
        s.departments.clear();
        // The roles in the profile are read before the members, so a joined member's own roleId
        // wins over an entry for him here.
        s.profile = world.value(QStringLiteral("colleagueProfile")).toObject();
        const QJsonObject roles = s.profile.value(QStringLiteral("roles")).toObject();
        for (auto it = roles.begin(); it != roles.end(); ++it)
            s.roles.insert(it.key(), it.value().toInt(1));
        const QJsonArray members = world.value(QStringLiteral("members")).toArray();
        for (qsizetype i = 0; i < members.size(); ++i) {
            const QJsonObject member = members.at(i).toObject();
            const QString mid = member.value(QStringLiteral("mid")).toString();
            // Members with another joinStatus are still known by id and get friends, but they are
            // no colleagues and get no role.
            if (member.value(QStringLiteral("joinStatus")).toInt() == 1) {
                s.roles.insert(mid, member.value(QStringLiteral("roleId")).toInt(1));
                s.seededColleagues.append(seededColleague(member, s.coId));
            }
            // Written after the generated people, so a seeded member's public profile is the entry
            // that stands if an id occurs in both.
            s.byId.insert(mid, publicProfile(member));
            // Each member's friends come from a seed of their own.
            const auto friends = WorldGenerator(seed + 1000 + quint64(i)).people(friendsPerMember, false);
            s.friends.insert(mid, friends);
            for (const GeneratedPerson &p : friends)
                s.byId.insert(p.mid, p.toJson());
        }
    }
    // The handlers stay with the gateway, and a shared_ptr in them would keep the state alive for
    // as long as they are registered.
    std::weak_ptr<State> weak = m_state;
    m_gateway.on(kMemberLookup, [weak](const GatewayRequest &request) {
        QJsonArray list;
        if (const auto state = weak.lock()) {
            std::lock_guard lock(state->mutex);
            // Answers in the order asked. Unknown ids are skipped without an error, so the list
            // can be shorter than the request, and the total counts what was found.
            for (const QString &mid : request.value(QStringLiteral("mids")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const auto it = state->byId.constFind(mid);
                if (it != state->byId.constEnd())
                    list.append(*it);
            }
        }
        return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("msg"), QString()}, {QStringLiteral("list"), list},
                           {QStringLiteral("total"), list.size()}};
    });
    installSync();
    installColleaguePage();
}

namespace {

QString compactJson(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

}  // namespace

// Registers the load and update pairs. Each update runs the same source as its load and keeps the
// rows changed since the client's time, so both agree on what a row looks like. Filtering comes
// before paging, so the total of an update is the number of changed rows.
void GatewayContacts::installSync()
{
    std::weak_ptr<State> weak = m_state;
    // The caller's labels on each row; looked up outside the lock, since
    // the label store asks this one about friends and colleagues.
    const auto withLabels = [weak](const GatewayRequest &request, const QJsonArray &rows) {
        LabelLookup lookup;
        if (const auto state = weak.lock()) {
            std::lock_guard lock(state->mutex);
            lookup = state->labelLookup;
        }
        if (!lookup)
            return rows;
        const QString owner = request.value(QStringLiteral("mid"));
        QJsonArray out;
        for (const QJsonValue &value : rows) {
            QJsonObject row = value.toObject();
            // Friend rows name the friend in "fmid", colleague rows in "mid", and the labels
            // belong to whichever person the row is about.
            const QString mid = row.value(row.contains(QStringLiteral("fmid")) ? QStringLiteral("fmid") : QStringLiteral("mid")).toString();
            row.insert(QStringLiteral("labelList"), compactJson(lookup(owner, mid)));
            out.append(row);
        }
        return out;
    };
    // Collects the full colleague list of the asked company. Directory companies are answered
    // first, since companyId, hasGenerated and colleagueRowsOf each take the lock themselves and
    // must run before it is held here.
    const auto colleagues = [this, weak](const GatewayRequest &request) {
        QJsonArray list;
        const auto state = weak.lock();
        if (!state)
            return list;
        const QString coId = request.value(QStringLiteral("mCoId"));
        if (coId != companyId() && !hasGenerated(coId)) {
            for (const QJsonObject &row : colleagueRowsOf(coId))
                list.append(row);
            return list;
        }
        std::lock_guard lock(state->mutex);
        if (coId != state->coId) {
            for (const GeneratedPerson &p : state->otherCompanies.value(coId))
                list.append(stamped(p.toJson(coId)));
            return list;
        }
        // A seeded member's row carries his role as it is now.
        for (QJsonObject o : std::as_const(state->seededColleagues)) {
            // Roles are kept apart from the seeded rows, so the role is written in at each
            // request. Without this the list would still show the role a member had before it was
            // changed.
            o.insert(QStringLiteral("role_id"), state->roles.value(o.value(QStringLiteral("mid")).toString(), 1));
            list.append(stamped(o));
        }
        for (const GeneratedPerson &p : state->colleagues)
            list.append(state->changed.value(p.mid, stamped(p.toJson(state->coId))));
        return list;
    };
    // The filter is copied under the lock and run after it is released, so it may call back into
    // this class. It sees the rows before the labels are added and can drop or alter them.
    const auto friends = [this, weak, withLabels](const GatewayRequest &request) {
        const QString owner = request.value(QStringLiteral("mid"));
        FriendRowFilter filter;
        if (const auto state = weak.lock()) {
            std::lock_guard lock(state->mutex);
            filter = state->friendRowFilter;
        }
        const QJsonArray rows = friendRows(owner);
        return withLabels(request, filter ? filter(owner, rows) : rows);
    };
    const auto departments = [this, weak](const GatewayRequest &request) {
        QJsonArray list;
        const auto state = weak.lock();
        if (!state)
            return list;
        const QString coId = request.value(QStringLiteral("mCoId"));
        // Found out before locking, because directoryMembers locks and then calls out to the
        // directory. A company known neither here nor there gets an empty list, while a directory
        // company gets the departments stored for it, if any.
        const bool directory = directoryMembers(coId).has_value();
        std::lock_guard lock(state->mutex);
        if (coId != state->coId && !state->otherCompanies.contains(coId) && !directory)
            return list;
        for (const QJsonObject &d : state->departmentsLocked(coId))
            list.append(d);
        return list;
    };
    const auto since = [](const GatewayRequest &r) { return r.value(QStringLiteral("modifyTime")); };
    m_gateway.on(kCompanyLoad,
                 [colleagues, withLabels](const GatewayRequest &r) { return page(r, withLabels(r, colleagues(r))); });
    m_gateway.on(kCompanyUpdate, [colleagues, since, withLabels](const GatewayRequest &r) {
        return page(r, withLabels(r, changedSince(colleagues(r), since(r))));
    });
    m_gateway.on(kDepartmentLoad, [departments](const GatewayRequest &r) { return page(r, departments(r)); });
    m_gateway.on(kDepartmentUpdate,
                 [departments, since](const GatewayRequest &r) { return page(r, changedSince(departments(r), since(r))); });
    m_gateway.on(kFriendLoad, [friends](const GatewayRequest &r) { return page(r, friends(r)); });
    m_gateway.on(kFriendUpdate,
                 [friends, since](const GatewayRequest &r) { return page(r, changedSince(friends(r), since(r))); });
    // Labels are made on the device; the world holds none.
    for (int code : {kLabelPeople, kLabels})
        m_gateway.on(code, [](const GatewayRequest &r) { return page(r, QJsonArray()); });

    // Control: renames a colleague ("mid", "mName") and advances his time.
    m_gateway.onLocal(QStringLiteral("contact_change"), [this](const GatewayRequest &r) {
        // A missing "status" parses as 0, which changeColleague takes as leave it alone; an empty
        // name is treated the same way. An id that is not among the generated colleagues is
        // answered with -1 and HTTP status 404.
        const bool ok = changeColleague(r.value(QStringLiteral("mid")), r.value(QStringLiteral("mName")),
                                        r.value(QStringLiteral("status")).toInt());
        return GatewayResponse::json(QJsonObject{{QStringLiteral("ret"), ok ? 0 : -1}}, ok ? 200 : 404);
    });
}

// Applies to people in the colleagues list of the world's company; seeded members are not
// searched, and an unknown id returns false without using up a time.
bool GatewayContacts::changeColleague(const QString &mid, const QString &name, int status)
{
    std::lock_guard lock(m_state->mutex);
    State &s = *m_state;
    for (const GeneratedPerson &p : s.colleagues) {
        if (p.mid != mid)
            continue;
        // Starts from the last changed row, so a rename followed by a status change keeps the new
        // name. Starting from toJson again would undo the earlier edit.
        QJsonObject o = s.changed.value(mid, p.toJson(s.coId));
        if (!name.isEmpty())
            o.insert(QStringLiteral("mName"), name);
        if (status != 0)
            o.insert(QStringLiteral("status"), status);
        o.insert(QStringLiteral("modifyTime"), s.nextTimeLocked());
        s.changed.insert(mid, o);
        // The member lookup reads byId and the sync reads the changed rows, so both must get the
        // new row to give the same answer.
        s.byId.insert(mid, o);
        return true;
    }
    return false;
}

QString GatewayContacts::companyId() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->coId;
}

// Gives the people as generated or added. Renames, moves and departures are not applied to them;
// colleagueRows has those.
QList<GeneratedPerson> GatewayContacts::colleagues() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->colleagues;
}

// Gives the generated friends without regard to friendships made or ended since; isFriend and
// friendRows take those into account.
QList<GeneratedPerson> GatewayContacts::friendsOf(const QString &mid) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->friends.value(mid);
}

QJsonObject GatewayContacts::member(const QString &mid) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->byId.value(mid);
}

// Copies the permitted fields of a profile into the places where the member's data is kept: his
// byId entry, his seeded colleague row and the rows of friends who hold him. Without a stamp the
// values change but the times stay, so an update sync does not report them. Fields outside the
// public list are dropped, and if none remain nothing happens.
void GatewayContacts::changeProfile(const QString &mid, const QJsonObject &fields, bool stamp)
{
    const QJsonObject shown = publicProfile(fields);
    if (mid.isEmpty() || shown.isEmpty())
        return;
    std::lock_guard lock(m_state->mutex);
    State &s = *m_state;
    const auto apply = [&shown](QJsonObject &row) {
        for (auto it = shown.begin(); it != shown.end(); ++it)
            row.insert(it.key(), it.value());
    };
    // One time is taken for the whole change, so his rows in different lists carry the same
    // modifyTime and the clock moves by one.
    const QString time = stamp ? s.nextTimeLocked() : QString();
    const auto applyRow = [&](QJsonObject &row) {
        apply(row);
        if (stamp)
            row.insert(QStringLiteral("modifyTime"), time);
    };
    // The byId entry gets the fields without the time, since for a seeded member it is a bare
    // profile and not a sync row.
    if (const auto it = s.byId.find(mid); it != s.byId.end())
        apply(*it);
    for (QJsonObject &row : s.seededColleagues)
        if (row.value(QStringLiteral("mid")).toString() == mid)
            applyRow(row);
    // The outer key is the owner, so this finds the member in every owner's list of friendships
    // made while running.
    for (auto &rows : s.madeFriends)
        if (const auto it = rows.find(mid); it != rows.end())
            applyRow(*it);
    if (stamp)
        s.profileTimes.insert(mid, time);
}

// Records the friendship as one row on each side, a snapshot of the other person at this moment
// that changeProfile keeps up to date. Both must be known in byId and differ from each other.
// Repeating it for existing friends replaces the rows with newer times.
bool GatewayContacts::addFriendship(const QString &a, const QString &b)
{
    std::lock_guard lock(m_state->mutex);
    State &s = *m_state;
    if (a == b || !s.byId.contains(a) || !s.byId.contains(b))
        return false;
    for (const auto &[owner, other] : {std::pair{a, b}, std::pair{b, a}}) {
        QJsonObject row = s.byId.value(other);
        // A friend row belongs to no company, although the entry it is copied from may be a
        // colleague's row.
        row.remove(QStringLiteral("coId"));
        row.insert(QStringLiteral("fmid"), other);
        row.insert(QStringLiteral("status"), 1);
        // Each side takes its own time, so if a's row gets second 5, b's row gets second 6.
        row.insert(QStringLiteral("modifyTime"), s.nextTimeLocked());
        s.madeFriends[owner].insert(other, row);
        // Clears the mark of an earlier ending, so that a pair is not held as made and ended at
        // once.
        s.ended.remove({owner, other});
    }
    return true;
}

bool GatewayContacts::removeFriendship(const QString &a, const QString &b)
{
    // isFriend locks for itself and so has to run before the lock below. Only the side of a is
    // asked, yet both directions are then ended.
    if (!isFriend(a, b))
        return false;
    std::lock_guard lock(m_state->mutex);
    for (const auto &[owner, other] : {std::pair{a, b}, std::pair{b, a}}) {
        m_state->madeFriends[owner].remove(other);
        // The mark is needed for generated friends: their list is never edited, so without it
        // friendRows would go on listing them.
        m_state->ended.insert({owner, other});
    }
    return true;
}

// Merges the three sources: generated friends, less those ended or made again, and then the rows
// made while running. A generated friend who was also added later appears once, through the newer
// row. The made rows come in hash order.
QJsonArray GatewayContacts::friendRows(const QString &owner) const
{
    QJsonArray list;
    std::lock_guard lock(m_state->mutex);
    const State &s = *m_state;
    for (const GeneratedPerson &p : s.friends.value(owner)) {
        if (s.ended.contains({owner, p.mid}) || s.madeFriends.value(owner).contains(p.mid))
            continue;
        QJsonObject o = stamped(p.toJson());
        o.insert(QStringLiteral("fmid"), p.mid);
        list.append(o);
    }
    for (const QJsonObject &o : s.madeFriends.value(owner))
        list.append(o);
    return list;
}

void GatewayContacts::setFriendRowFilter(FriendRowFilter filter)
{
    std::lock_guard lock(m_state->mutex);
    m_state->friendRowFilter = std::move(filter);
}

QString GatewayContacts::nextTime()
{
    std::lock_guard lock(m_state->mutex);
    return m_state->nextTimeLocked();
}

// Makes a person known by id, so that lookups find him, addFriendship accepts him and directory
// rows can show his name. It puts him in no company. An entry with the same id is replaced by the
// public fields given here.
void GatewayContacts::addPerson(const QJsonObject &person)
{
    const QString mid = person.value(QStringLiteral("mid")).toString();
    if (mid.isEmpty())
        return;
    std::lock_guard lock(m_state->mutex);
    m_state->byId.insert(mid, publicProfile(person));
}

// In the world's company both people must be on the staff. For the further companies only mid is
// looked up, as those lists hold the colleagues of the login member.
bool GatewayContacts::isColleague(const QString &owner, const QString &mid) const
{
    std::lock_guard lock(m_state->mutex);
    const State &s = *m_state;
    const auto inCompany = [&s](const QString &who) {
        for (const QJsonObject &o : s.seededColleagues)
            if (o.value(QStringLiteral("mid")).toString() == who)
                return true;
        for (const GeneratedPerson &p : s.colleagues)
            if (p.mid == who)
                return true;
        return false;
    };
    if (inCompany(owner) && inCompany(mid))
        return true;
    for (const auto &people : s.otherCompanies)
        for (const GeneratedPerson &p : people)
            if (p.mid == mid)
                return true;
    return false;
}

// Gives the row of a member who is still in the company, or an empty object for one who left or
// was never there. Callers test it with isEmpty.
QJsonObject GatewayContacts::activeColleague(const QString &coId, const QString &mid) const
{
    if (!hasGenerated(coId)) {
        for (const QJsonObject &row : colleagueRowsOf(coId))
            if (row.value(QStringLiteral("mid")).toString() == mid && row.value(QStringLiteral("status")).toInt() == 1)
                return row;
        return {};
    }
    std::lock_guard lock(m_state->mutex);
    const State &s = *m_state;
    QJsonObject row;
    if (coId == s.coId) {
        for (const QJsonObject &o : s.seededColleagues)
            if (o.value(QStringLiteral("mid")).toString() == mid)
                row = o;
        for (const GeneratedPerson &p : s.colleagues)
            if (p.mid == mid)
                row = s.changed.value(mid, p.toJson(s.coId));
    } else {
        for (const GeneratedPerson &p : s.otherCompanies.value(coId))
            if (p.mid == mid)
                row = p.toJson(coId);
    }
    const int status = row.value(QStringLiteral("status")).toInt(1);
    // Statuses 2 and 4 hide the row. A missing status counts as 1, and for somebody not found the
    // row is empty anyway, so returning it gives the same answer as a refusal.
    return status == 2 || status == 4 ? QJsonObject() : row;
}

void GatewayContacts::setLabelLookup(LabelLookup lookup)
{
    std::lock_guard lock(m_state->mutex);
    m_state->labelLookup = std::move(lookup);
}

// Empty text means no lookup is set; a lookup that finds no labels gives "[]" instead. The lookup
// runs after the lock is released because the label store may ask this class about the same
// people.
QString GatewayContacts::labelListOf(const QString &owner, const QString &mid) const
{
    LabelLookup lookup;
    {
        std::lock_guard lock(m_state->mutex);
        lookup = m_state->labelLookup;
    }
    return lookup ? compactJson(lookup(owner, mid)) : QString();
}

// The order decides: a friendship made while running counts first, then an ending, and only then
// the generated list. Asking the generated list before the endings would bring ended friends back.
bool GatewayContacts::isFriend(const QString &owner, const QString &mid) const
{
    std::lock_guard lock(m_state->mutex);
    if (m_state->madeFriends.value(owner).contains(mid))
        return true;
    if (m_state->ended.contains({owner, mid}))
        return false;
    for (const GeneratedPerson &p : m_state->friends.value(owner))
        if (p.mid == mid)
            return true;
    return false;
}

QString GatewayContacts::memberWithMobile(const QString &mobile) const
{
    std::lock_guard lock(m_state->mutex);
    // Without this test, empty input would match the first entry that has no mobile, since a
    // missing value also reads as empty text.
    if (mobile.isEmpty())
        return QString();
    for (auto it = m_state->byId.constBegin(); it != m_state->byId.constEnd(); ++it)
        if (it->value(QStringLiteral("mobile")).toString() == mobile)
            return it.key();
    return QString();
}

// Anybody without an entry has role 1, including people unknown here. roleIn is the one that
// answers 0 for somebody who is not an active member.
int GatewayContacts::roleOf(const QString &mid) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->roles.value(mid, 1);
}

QList<QJsonObject> GatewayContacts::departments(const QString &coId) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->departmentsLocked(coId);
}

// Adds a department, or replaces the one with the same id. The first call for a company copies its
// generated departments into the stored map together with the change; from then on the stored list
// is the one served, so the copy must be complete.
void GatewayContacts::putDepartment(const QString &coId, QJsonObject row, bool stamp)
{
    std::lock_guard lock(m_state->mutex);
    State &s = *m_state;
    QList<QJsonObject> rows = s.departmentsLocked(coId);
    row.insert(QStringLiteral("coId"), coId);
    // A stamped change always gets a new time. Without a stamp a time already in the row is kept,
    // and a row that has none gets the base time, so it does not show up as a recent change.
    if (stamp || !row.contains(QStringLiteral("modifyTime")))
        row.insert(QStringLiteral("modifyTime"), stamp ? s.nextTimeLocked() : kBaseTime);
    const qint64 id = row.value(QStringLiteral("departmentId")).toInteger();
    bool replaced = false;
    for (QJsonObject &existing : rows)
        if (existing.value(QStringLiteral("departmentId")).toInteger() == id) {
            existing = row;
            replaced = true;
        }
    if (!replaced)
        rows.append(row);
    s.departments.insert(coId, rows);
}

// Lists seeded members first, then the generated ones with their changes applied. People who left
// are included with their status, so callers that want active members must filter.
QList<QJsonObject> GatewayContacts::colleagueRows() const
{
    std::lock_guard lock(m_state->mutex);
    const State &s = *m_state;
    QList<QJsonObject> out = s.seededColleagues;
    for (const GeneratedPerson &p : s.colleagues)
        out.append(s.changed.value(p.mid, p.toJson(s.coId)));
    return out;
}

// Finds the member among the seeded rows first, then among the generated colleagues. Without a
// stamp the row gets the base time even if it had a later one. Returns false for an id in neither
// list.
bool GatewayContacts::moveColleague(const QString &mid, qint64 departmentId, const QString &departmentName, bool stamp)
{
    std::lock_guard lock(m_state->mutex);
    State &s = *m_state;
    const QString time = stamp ? s.nextTimeLocked() : kBaseTime;
    const auto move = [&](QJsonObject o) {
        o.insert(QStringLiteral("departmentId"), departmentId);
        o.insert(QStringLiteral("departmentName"), departmentName);
        o.insert(QStringLiteral("modifyTime"), time);
        return o;
    };
    for (QJsonObject &seeded : s.seededColleagues)
        if (seeded.value(QStringLiteral("mid")).toString() == mid) {
            // A seeded member's own row is edited in place, as there is no generated original to
            // keep. His byId entry holds no department and needs no update.
            seeded = move(seeded);
            return true;
        }
    for (const GeneratedPerson &p : s.colleagues) {
        if (p.mid != mid)
            continue;
        const QJsonObject o = move(s.changed.value(mid, p.toJson(s.coId)));
        s.changed.insert(mid, o);
        s.byId.insert(mid, o);
        return true;
    }
    return false;
}

// Appends people as if they had been generated: no changed row and so no new time, which means a
// load lists them but an update after the base time does not. Ids are not checked against those
// present, unlike in joinColleague.
void GatewayContacts::addColleagues(const QList<GeneratedPerson> &people)
{
    std::lock_guard lock(m_state->mutex);
    State &s = *m_state;
    for (const GeneratedPerson &p : people) {
        s.colleagues.append(p);
        s.byId.insert(p.mid, p.toJson(s.coId));
    }
}

// Adds one person as a new colleague with a fresh time, so the next update sync reports him.
// Returns false for an empty id or one already on the staff list.
bool GatewayContacts::joinColleague(const QJsonObject &person)
{
    GeneratedPerson p;
    p.mid = person.value(QStringLiteral("mid")).toString();
    if (p.mid.isEmpty())
        return false;
    p.mName = person.value(QStringLiteral("mName")).toString();
    p.pinyin = person.value(QStringLiteral("pinyin")).toString();
    p.name_acronym = person.value(QStringLiteral("name_acronym")).toString();
    p.mobile = person.value(QStringLiteral("mobile")).toString();
    p.email = person.value(QStringLiteral("email")).toString();
    std::lock_guard lock(m_state->mutex);
    State &s = *m_state;
    for (const QJsonObject &o : s.seededColleagues)
        if (o.value(QStringLiteral("mid")).toString() == p.mid)
            return false;
    for (const GeneratedPerson &other : s.colleagues)
        if (other.mid == p.mid)
            return false;
    QJsonObject row = p.toJson(s.coId);
    // The logo is kept in the changed row only, because the fields filled in above do not include
    // it. Later edits start from that row and so keep it.
    row.insert(QStringLiteral("mLogo"), person.value(QStringLiteral("mLogo")).toString());
    row.insert(QStringLiteral("modifyTime"), s.nextTimeLocked());
    s.colleagues.append(p);
    s.changed.insert(p.mid, row);
    s.byId.insert(p.mid, row);
    return true;
}

// Writes what differs from a fresh install: changed rows rather than all generated people, but the
// seeded rows and the roles in full. Generated friends are left out, since the seed brings them
// back. The callbacks are not part of it and have to be set again.
QJsonObject GatewayContacts::saveState() const
{
    std::lock_guard lock(m_state->mutex);
    const State &s = *m_state;
    QJsonObject departments;
    for (auto it = s.departments.cbegin(); it != s.departments.cend(); ++it) {
        QJsonArray rows;
        for (const QJsonObject &row : it.value())
            rows.append(row);
        departments.insert(it.key(), rows);
    }
    QJsonArray colleagues;
    // Walks the staff list rather than the changed map, so the saved order is that of the staff
    // and not of a hash.
    for (const GeneratedPerson &p : s.colleagues)
        if (s.changed.contains(p.mid))
            colleagues.append(s.changed.value(p.mid));
    QJsonArray seeded;
    for (const QJsonObject &row : s.seededColleagues)
        seeded.append(row);
    QJsonObject roles;
    for (auto it = s.roles.cbegin(); it != s.roles.cend(); ++it)
        roles.insert(it.key(), it.value());
    QJsonObject madeFriends;
    for (auto it = s.madeFriends.cbegin(); it != s.madeFriends.cend(); ++it) {
        QJsonArray rows;
        for (const QJsonObject &row : it.value())
            rows.append(row);
        // Ending a friendship can leave an owner with an empty map, which is not worth saving.
        if (!rows.isEmpty())
            madeFriends.insert(it.key(), rows);
    }
    QJsonArray ended;
    for (const auto &[owner, other] : s.ended)
        ended.append(QJsonArray{owner, other});
    QJsonObject placed;
    for (auto it = s.placed.cbegin(); it != s.placed.cend(); ++it) {
        QJsonObject members;
        for (auto m = it->cbegin(); m != it->cend(); ++m)
            members.insert(m.key(), m.value());
        placed.insert(it.key(), members);
    }
    QJsonObject profileTimes;
    for (auto it = s.profileTimes.cbegin(); it != s.profileTimes.cend(); ++it)
        profileTimes.insert(it.key(), it.value());
    return QJsonObject{{QStringLiteral("departments"), departments},
                       {QStringLiteral("colleagues"), colleagues},
                       {QStringLiteral("seeded"), seeded},
                       {QStringLiteral("roles"), roles},
                       {QStringLiteral("madeFriends"), madeFriends},
                       {QStringLiteral("endedFriends"), ended},
                       {QStringLiteral("placed"), placed},
                       {QStringLiteral("profileTimes"), profileTimes},
                       {QStringLiteral("clock"), s.clock}};
}

// Lays a saved state over a world that install has already built. People added later through
// addPerson, addColleagues or joinColleague must be back before this runs, since rows and
// friendships of unknown ids are dropped. Apart from the roles, entries are merged into what is
// there instead of replacing it.
void GatewayContacts::restoreState(const QJsonObject &saved)
{
    std::lock_guard lock(m_state->mutex);
    State &s = *m_state;
    const QJsonObject departments = saved.value(QStringLiteral("departments")).toObject();
    for (auto it = departments.begin(); it != departments.end(); ++it) {
        QList<QJsonObject> rows;
        for (const QJsonValue &row : it.value().toArray())
            rows.append(row.toObject());
        s.departments.insert(it.key(), rows);
    }
    // Rows only of people this world still has; generated ones keep their ids.
    QSet<QString> generated;
    for (const GeneratedPerson &p : s.colleagues)
        generated.insert(p.mid);
    for (const QJsonValue &value : saved.value(QStringLiteral("colleagues")).toArray()) {
        const QJsonObject row = value.toObject();
        const QString mid = row.value(QStringLiteral("mid")).toString();
        if (!generated.contains(mid))
            continue;
        s.changed.insert(mid, row);
        s.byId.insert(mid, row);
    }
    for (const QJsonValue &value : saved.value(QStringLiteral("seeded")).toArray()) {
        const QJsonObject row = value.toObject();
        // A saved row is used only where the world still has a seeded member with that id; it
        // never adds one.
        for (QJsonObject &seeded : s.seededColleagues)
            if (seeded.value(QStringLiteral("mid")) == row.value(QStringLiteral("mid")))
                seeded = row;
    }
    // The saved roles replace the world's as a whole. Merging would give a removed member back the
    // role the world starts him with. If the saved data has no roles object, the world's roles
    // stay.
    if (saved.value(QStringLiteral("roles")).isObject()) {
        s.roles.clear();
        const QJsonObject roles = saved.value(QStringLiteral("roles")).toObject();
        for (auto it = roles.begin(); it != roles.end(); ++it)
            s.roles.insert(it.key(), it.value().toInt(1));
    }
    // Friendships of people this world still knows.
    const QJsonObject madeFriends = saved.value(QStringLiteral("madeFriends")).toObject();
    for (auto it = madeFriends.begin(); it != madeFriends.end(); ++it) {
        if (!s.byId.contains(it.key()))
            continue;
        for (const QJsonValue &value : it.value().toArray()) {
            const QJsonObject row = value.toObject();
            const QString other = row.value(QStringLiteral("fmid")).toString();
            // Both the owner and the friend must still be known, or a list would show somebody
            // whom a lookup cannot find.
            if (s.byId.contains(other))
                s.madeFriends[it.key()].insert(other, row);
        }
    }
    for (const QJsonValue &value : saved.value(QStringLiteral("endedFriends")).toArray()) {
        const QJsonArray pair = value.toArray();
        if (pair.size() == 2)
            s.ended.insert({pair.at(0).toString(), pair.at(1).toString()});
    }
    const QJsonObject placed = saved.value(QStringLiteral("placed")).toObject();
    for (auto it = placed.begin(); it != placed.end(); ++it) {
        const QJsonObject members = it.value().toObject();
        for (auto m = members.begin(); m != members.end(); ++m)
            s.placed[it.key()].insert(m.key(), m.value().toObject());
    }
    const QJsonObject profileTimes = saved.value(QStringLiteral("profileTimes")).toObject();
    for (auto it = profileTimes.begin(); it != profileTimes.end(); ++it)
        s.profileTimes.insert(it.key(), it.value().toString());
    // Times handed out after the restart come after the kept ones.
    s.clock = std::max(s.clock, saved.value(QStringLiteral("clock")).toInt());
}

void GatewayContacts::setCompanyDirectory(CompanyDirectory directory)
{
    std::lock_guard lock(m_state->mutex);
    m_state->directory = std::move(directory);
}

// Tells the two kinds of company apart: true for the world's own and its further companies, whose
// people are held here. Any other id is left to the directory. It takes the lock itself.
bool GatewayContacts::hasGenerated(const QString &coId) const
{
    std::lock_guard lock(m_state->mutex);
    return coId == m_state->coId || m_state->otherCompanies.contains(coId);
}

// Gives the directory's members with their roles, or nullopt for an empty id, for the world's own
// company and while no members callback is set. The nullopt is not the same as an empty map, which
// is a known company without members.
std::optional<QHash<QString, int>> GatewayContacts::directoryMembers(const QString &coId) const
{
    CompanyDirectory directory;
    {
        std::lock_guard lock(m_state->mutex);
        if (coId.isEmpty() || coId == m_state->coId)
            return std::nullopt;
        directory = m_state->directory;
    }
    // Asked outside the lock: the directory asks this class for names.
    return directory.members ? directory.members(coId) : std::nullopt;
}

// Gives 0 for somebody who is not an active member, else his role. The world's company uses the
// roles kept here and a directory company those of the directory; in a further generated company
// every active colleague has role 1.
int GatewayContacts::roleIn(const QString &mid, const QString &coId) const
{
    if (coId == companyId()) {
        const QJsonObject row = activeColleague(coId, mid);
        // An empty row reads as status 1 through the default, so the isEmpty test is what keeps
        // strangers from getting role 1. Unlike activeColleague, this accepts no status but 1.
        return row.value(QStringLiteral("status")).toInt(1) == 1 && !row.isEmpty() ? roleOf(mid) : 0;
    }
    if (const auto members = directoryMembers(coId); members && members->contains(mid))
        return members->value(mid);
    return activeColleague(coId, mid).isEmpty() ? 0 : 1;
}

// Asks roleIn for every row, so people who left, whose rows are still listed, come out as 0 and
// are skipped. No lock is held here because both methods called take it.
QHash<QString, int> GatewayContacts::rolesIn(const QString &coId) const
{
    QHash<QString, int> out;
    for (const QJsonObject &row : colleagueRowsOf(coId)) {
        const QString mid = row.value(QStringLiteral("mid")).toString();
        if (const int role = roleIn(mid, coId); role > 0)
            out.insert(mid, role);
    }
    return out;
}

// Gives the colleague rows of either kind of company. A directory row is put together in layers:
// the public profile, then defaults, then what was placed for the member here, then the fixed
// fields. An unknown company gives an empty list.
QList<QJsonObject> GatewayContacts::colleagueRowsOf(const QString &coId) const
{
    if (coId == companyId())
        return colleagueRows();
    QList<QJsonObject> out;
    // Worked out before locking, since both calls lock and directoryMembers also calls out.
    const auto members = hasGenerated(coId) ? std::nullopt : directoryMembers(coId);
    std::lock_guard lock(m_state->mutex);
    const State &s = *m_state;
    if (!members) {
        for (const GeneratedPerson &p : s.otherCompanies.value(coId))
            out.append(stamped(p.toJson(coId)));
        return out;
    }
    const QHash<QString, QJsonObject> placed = s.placed.value(coId);
    for (auto it = members->cbegin(); it != members->cend(); ++it) {
        QJsonObject row = publicProfile(s.byId.value(it.key()));
        row.insert(QStringLiteral("mid"), it.key());
        row.insert(QStringLiteral("departmentId"), 0);
        row.insert(QStringLiteral("departmentName"), QString());
        row.insert(QStringLiteral("orderNum"), 0);
        row.insert(QStringLiteral("status"), 1);
        row.insert(QStringLiteral("modifyTime"), kBaseTime);
        // Placed values go over the defaults, so a member who was never moved or stamped has
        // department 0, an empty department name and the base time.
        const QJsonObject place = placed.value(it.key());
        for (auto p = place.begin(); p != place.end(); ++p)
            row.insert(p.key(), p.value());
        // The later of the two times wins. A member placed at second 4 who changed his profile at
        // second 9 shows second 9; had he been moved at second 12, that would stay.
        if (const QString changed = s.profileTimes.value(it.key()); changed > row.value(QStringLiteral("modifyTime")).toString())
            row.insert(QStringLiteral("modifyTime"), changed);
        // Set again after the placed values: the directory says he is a member now, so a status 2
        // left from an earlier departure must not show.
        row.insert(QStringLiteral("status"), 1);
        row.insert(QStringLiteral("coId"), coId);
        out.append(row);
    }
    // Those who left stay as rows of status 2, so that the syncs take them out.
    for (auto it = placed.cbegin(); it != placed.cend(); ++it)
        if (!members->contains(it.key()) && it->value(QStringLiteral("status")).toInt() == 2) {
            QJsonObject row = publicProfile(s.byId.value(it.key()));
            for (auto p = it->begin(); p != it->end(); ++p)
                row.insert(p.key(), p.value());
            row.insert(QStringLiteral("mid"), it.key());
            row.insert(QStringLiteral("coId"), coId);
            out.append(row);
        }
    // The members come from a hash, whose order is not defined. Pages are cut from this list by
    // separate requests, so without a fixed order they could repeat or miss people. The ids
    // compare as text, so "10" comes before "9".
    std::sort(out.begin(), out.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("mid")).toString() < b.value(QStringLiteral("mid")).toString();
    });
    return out;
}

// Moves a colleague in either kind of company. The world's own goes through moveColleague, the
// further generated ones refuse, and for a directory company the department is placed here, as the
// directory supplies only members and roles.
bool GatewayContacts::moveColleagueIn(const QString &coId, const QString &mid, qint64 departmentId, const QString &departmentName)
{
    if (hasGenerated(coId))
        return coId == companyId() && moveColleague(mid, departmentId, departmentName);
    const auto members = directoryMembers(coId);
    if (!members || !members->contains(mid))
        return false;
    std::lock_guard lock(m_state->mutex);
    State &s = *m_state;
    s.placed[coId].insert(mid, QJsonObject{{QStringLiteral("departmentId"), departmentId},
                                           {QStringLiteral("departmentName"), departmentName},
                                           {QStringLiteral("status"), 1},
                                           {QStringLiteral("modifyTime"), s.nextTimeLocked()}});
    return true;
}

// Notes that somebody joined or left a directory company, so that its update sync has a row with a
// new time to report. Generated companies are ignored.
void GatewayContacts::stampMembership(const QString &coId, const QString &mid, bool joined)
{
    if (coId.isEmpty() || mid.isEmpty() || hasGenerated(coId))
        return;
    std::lock_guard lock(m_state->mutex);
    State &s = *m_state;
    // Creates the entry if there is none. An existing one keeps its department, so a member who
    // comes back is shown where he was before.
    QJsonObject &place = s.placed[coId][mid];
    place.insert(QStringLiteral("status"), joined ? 1 : 2);
    place.insert(QStringLiteral("modifyTime"), s.nextTimeLocked());
}

// Gives the number from which a company's new department ids can start, to keep companies apart:
// company "12" gives 12000000. Generated companies, ids that are not numbers and ids outside 1 to
// 999999999 give 0; the upper bound keeps the product below 10^15.
qint64 GatewayContacts::departmentIdBase(const QString &coId) const
{
    if (hasGenerated(coId))
        return 0;
    bool ok = false;
    const qint64 number = coId.toLongLong(&ok);
    return ok && number > 0 && number < 1000000000 ? number * 1000000 : 0;
}

// Changes the role of members of a directory company, or removes them when newRole is 0. The
// directory holds the role itself; the placed entry made here gives the sync its new time and, for
// a removal, the status 2 row.
QJsonObject GatewayContacts::manageInDirectory(const QString &caller, const QString &coId, const QStringList &mids, int newRole)
{
    const auto refuse = [](const QString &msg) { return QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), msg}}; };
    const auto members = directoryMembers(coId);
    CompanyDirectory directory;
    {
        std::lock_guard lock(m_state->mutex);
        directory = m_state->directory;
    }
    if (!members || !directory.setRole)
        return refuse(QStringLiteral("没有权限"));
    // A caller who is not a member gets 0, which mayManage refuses for every target.
    const int role = members->value(caller, 0);
    // Everybody is checked before anybody is changed, so one id that is not permitted refuses the
    // whole request with nothing done.
    for (const QString &mid : mids)
        if (mid == caller || !members->contains(mid) || !mayManage(role, members->value(mid), newRole))
            return refuse(QStringLiteral("没有权限"));
    for (const QString &mid : mids) {
        // Called without the lock, as the directory may ask this class back. If it fails partway,
        // the members handled before keep their change and the answer is a refusal.
        if (!directory.setRole(coId, mid, newRole))
            return refuse(QStringLiteral("该成员不在企业中"));
        std::lock_guard lock(m_state->mutex);
        State &s = *m_state;
        QJsonObject &place = s.placed[coId][mid];
        place.insert(QStringLiteral("status"), newRole == 0 ? 2 : 1);
        if (newRole != 0)
            place.insert(QStringLiteral("role_id"), newRole);
        place.insert(QStringLiteral("modifyTime"), s.nextTimeLocked());
    }
    return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("msg"), QString()}};
}

// Decides whether a caller's role may give a target the new role, where 0 stands for removal. A
// caller with role 2 may switch others between 1 and 2 but remove nobody: (2, 1, 2) is true and
// (2, 1, 0) false. Callers with 3 or 4 follow the table below, in which a target with 3 can be
// removed but given no other role. Setting the role a target already has is refused.
bool GatewayContacts::mayManage(int caller, int target, int newRole)
{
    // The same table the administrator menu offers.
    if (caller == 2)
        return (target == 1 && newRole == 2) || (target == 2 && newRole == 1);
    if (caller != 3 && caller != 4)
        return false;
    switch (target) {
    case 1:
        return newRole == 0 || newRole == 2 || newRole == 4;
    case 2:
        return newRole == 0 || newRole == 1 || newRole == 4;
    case 3:
        return newRole == 0;
    case 4:
        return newRole == 0 || newRole == 2 || newRole == 1;
    default:
        return false;
    }
}

// Registers the detail, label, removal and role requests for a colleague's page. They work on the
// same rows as the syncs, so a change made here shows up in the next update.
void GatewayContacts::installColleaguePage()
{
    std::weak_ptr<State> weak = m_state;
    const auto refuse = [](const QString &msg) {
        return QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), msg}};
    };
    const auto ok = [] { return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("msg"), QString()}}; };

    m_gateway.on(kColleagueDetail, [this, weak, refuse](const GatewayRequest &r) {
        const auto state = weak.lock();
        if (!state)
            return refuse(QStringLiteral("服务不可用"));
        LabelLookup lookup;
        {
            std::lock_guard lock(state->mutex);
            lookup = state->labelLookup;
        }
        const QString owner = r.value(QStringLiteral("mid"));
        const QString mid = r.value(QStringLiteral("memberId"));
        // Asked before taking the lock: the label store asks this one back.
        const std::optional<QJsonArray> kept = lookup ? std::optional(lookup(owner, mid)) : std::nullopt;
        const QString coId = r.value(QStringLiteral("mCoId"));
        QJsonObject o;
        int role = 1;
        // A directory member's row and role are fetched before the lock, because these methods
        // take it themselves. The row must have status 1, so somebody who left is answered as not
        // in the company.
        if (!hasGenerated(coId)) {
            for (const QJsonObject &row : colleagueRowsOf(coId))
                if (row.value(QStringLiteral("mid")).toString() == mid && row.value(QStringLiteral("status")).toInt() == 1)
                    o = row;
            role = roleIn(mid, coId);
        }
        std::lock_guard lock(state->mutex);
        State &s = *state;
        if (!o.isEmpty()) {
            // A member of a directory company: his row there.
        } else if (coId == s.coId) {
            // A seeded member's detail is his colleague row, department
            // and status included, as the company's list answers it.
            for (const QJsonObject &seeded : std::as_const(s.seededColleagues))
                if (seeded.value(QStringLiteral("mid")).toString() == mid)
                    o = seeded;
            for (const GeneratedPerson &p : s.colleagues)
                if (p.mid == mid)
                    o = s.changed.value(mid, p.toJson(s.coId));
            // Covers somebody who has a role in the world's company but no row in either list,
            // such as an id named only in the profile's roles; his entry by id is used instead.
            if (o.isEmpty() && s.roles.contains(mid))
                o = s.byId.value(mid);
        } else {
            for (const GeneratedPerson &p : s.otherCompanies.value(coId))
                if (p.mid == mid)
                    o = p.toJson(coId);
        }
        if (o.isEmpty())
            return refuse(QStringLiteral("该成员不在此公司"));
        o.insert(QStringLiteral("coId"), coId);
        o.insert(QStringLiteral("role_id"), coId == s.coId ? s.roles.value(mid, 1) : role);
        // Stable made-up details by the member's id.
        const uint h = qHash(mid);
        const QJsonArray positions = s.profile.value(QStringLiteral("positions")).toArray();
        // An empty list of positions is skipped, since the remainder by its size would divide by
        // zero.
        if (!positions.isEmpty())
            o.insert(QStringLiteral("position"), positions.at(h % positions.size()));
        o.insert(QStringLiteral("jobnumber"), QStringLiteral("E%1").arg(h % 100000, 5, 10, QLatin1Char('0')));
        // The short number is the member's own (his profile's), never made up.
        if (const QString code = s.byId.value(mid).value(QStringLiteral("shortCode")).toString(); !code.isEmpty())
            o.insert(QStringLiteral("short_code"), code);
        // The detail answer uses the key "short_code", so the profile's spelling is taken out
        // whether or not a code was found.
        o.remove(QStringLiteral("shortCode"));
        o.insert(QStringLiteral("link_tele"), QStringLiteral("0571-8888 %1").arg(h % 10000, 4, 10, QLatin1Char('0')));
        // Sent as decimal text in milliseconds. The day count is widened to 64 bits before it is
        // multiplied by the 86400000 milliseconds of a day, as the product does not fit in 32
        // bits.
        o.insert(QStringLiteral("birthday"), QString::number(qint64(631152000000) + qint64(h % 7000) * 86400000));
        o.insert(QStringLiteral("summary"), s.profile.value(QStringLiteral("summary")).toString());
        if (!o.contains(QStringLiteral("mSign")) || o.value(QStringLiteral("mSign")).toString().isEmpty())
            o.insert(QStringLiteral("mSign"), s.profile.value(QStringLiteral("sign")).toString());
        // A member's own sex where he has one (his profile's); made up only
        // for the generated colleagues, who have no profile of their own.
        if (!o.contains(QStringLiteral("sex")))
            o.insert(QStringLiteral("sex"), int(h % 2) + 1);
        QJsonArray files;
        for (const QJsonValue &f : s.profile.value(QStringLiteral("pictures")).toArray())
            files.append(f);
        o.insert(QStringLiteral("fileList"), QString::fromUtf8(QJsonDocument(files).toJson(QJsonDocument::Compact)));
        QJsonArray labels;
        // Once a lookup is set its answer counts, even an empty one. The labels kept in this class
        // are used only without it: stored text "3,7" gives two labels with the ids 3 and 7 and a
        // title made from each.
        if (kept) {
            labels = *kept;
        } else {
            const QStringList ids = s.labels.value(owner + QLatin1Char('/') + mid).split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (const QString &id : ids)
                labels.append(QJsonObject{{QStringLiteral("lid"), id.toLongLong()},
                                          {QStringLiteral("title"), QStringLiteral("标签%1").arg(id)}});
        }
        o.insert(QStringLiteral("labelList"), compactJson(labels));
        return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("msg"), QString()}, {QStringLiteral("object"), o}};
    });

    m_gateway.on(kColleagueLabels, [this, weak, ok, refuse](const GatewayRequest &r) {
        const auto state = weak.lock();
        const QString fmid = r.value(QStringLiteral("fmid"));
        if (!state || fmid.isEmpty())
            return refuse(QStringLiteral("参数错误"));
        // Labels go only on one's friends and colleagues.
        const QString owner = r.value(QStringLiteral("mid"));
        // These checks lock for themselves and so run before the lock below. As others may change
        // the state in between, the id is looked up once more under the lock before anything is
        // stored.
        if (member(fmid).isEmpty())
            return refuse(QStringLiteral("该成员不存在"));
        if (!isFriend(owner, fmid) && !isColleague(owner, fmid))
            return refuse(QStringLiteral("对方不是你的好友或同事"));
        std::lock_guard lock(state->mutex);
        if (!state->byId.contains(fmid))
            return refuse(QStringLiteral("该成员不存在"));
        // The text replaces the pair's earlier labels as a whole, so sending an empty list clears
        // them.
        state->labels.insert(r.value(QStringLiteral("mid")) + QLatin1Char('/') + fmid, r.value(QStringLiteral("labels")));
        return ok();
    });

    // 382 and 383: the caller's role decides, as on the client.
    const auto manage = [this, weak, ok, refuse](const GatewayRequest &r, int newRole) {
        const auto state = weak.lock();
        if (!state)
            return refuse(QStringLiteral("服务不可用"));
        const QStringList mids = r.value(QStringLiteral("mids")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (mids.isEmpty())
            return refuse(QStringLiteral("参数错误"));
        const QString coId = r.value(QStringLiteral("mCoId"));
        if (coId != companyId())
            return hasGenerated(coId) ? refuse(QStringLiteral("没有权限"))
                                      : manageInDirectory(r.value(QStringLiteral("mid")), coId, mids, newRole);
        // The caller must be an active member, as for every other change.
        if (roleIn(r.value(QStringLiteral("mid")), coId) == 0)
            return refuse(QStringLiteral("没有权限"));
        std::lock_guard lock(state->mutex);
        State &s = *state;
        const int caller = s.roles.value(r.value(QStringLiteral("mid")), 1);
        // A first pass checks every target, so the second changes either all of them or none.
        // Nobody may act on himself, and a target without a listed role counts as 1.
        for (const QString &mid : mids)
            if (mid == r.value(QStringLiteral("mid")) || !mayManage(caller, s.roles.value(mid, 1), newRole))
                return refuse(QStringLiteral("没有权限"));
        for (const QString &mid : mids) {
            for (const GeneratedPerson &p : s.colleagues) {
                if (p.mid != mid)
                    continue;
                QJsonObject o = s.changed.value(mid, p.toJson(s.coId));
                if (newRole == 0)
                    o.insert(QStringLiteral("status"), 2);
                else
                    o.insert(QStringLiteral("role_id"), newRole);
                o.insert(QStringLiteral("modifyTime"), s.nextTimeLocked());
                s.changed.insert(mid, o);
                s.byId.insert(mid, o);
            }
            if (newRole == 0)
                s.roles.remove(mid);
            else
                s.roles.insert(mid, newRole);
        }
        return ok();
    };
    m_gateway.on(kRemoveColleague, [manage](const GatewayRequest &r) { return manage(r, 0); });
    m_gateway.on(kColleagueRole, [manage, refuse](const GatewayRequest &r) {
        const QString status = r.value(QStringLiteral("status"));
        // Translates the request's status to a role: "4" gives 2, "5" gives 1 and "6" gives 4.
        // Anything else becomes 0 and must be refused here, because manage would take 0 as a
        // removal.
        const int role = status == QLatin1String("4") ? 2 : status == QLatin1String("5") ? 1 : status == QLatin1String("6") ? 4 : 0;
        if (role == 0)
            return refuse(QStringLiteral("参数错误"));
        return manage(r, role);
    });
}
