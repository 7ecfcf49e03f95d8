/*
 * Answers the company-wide attendance reports of the fake gateway: month lists, late and sign-in
 * counts, followed members and the daily trail of a member. The install step seeds a shared store
 * from the world and registers one handler per request. A handler first turns the caller's role
 * and administration entries into a range, then picks the members inside it, and only then reads
 * attendance days, sign-ins or stays. Several stores are involved, each with its own mutex, and
 * the helper lambdas lock for themselves, so a handler calls them before it takes a lock of its
 * own. Of all this state, only the follows are saved and restored.
 */
#include "GatewayAttendanceCompanyReport.h"

#include "FakeGateway.h"
#include "GatewayAttendance.h"
#include "GatewayAttendanceAdmin.h"
#include "GatewayAttendanceReports.h"
#include "GatewayRequest.h"
#include "GatewayResponse.h"
#include "GatewaySignIn.h"
#include "GatewayValues.h"
#include "GatewayWorld.h"
#include "WorldGenerator.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>

#include <mutex>

// The mutex guards every field. Only the follows change after install; order, departments, names
// and trails are filled there from the world and then only read.
struct GatewayAttendanceCompanyReport::Store {
    std::mutex mutex;
    QHash<QString, QStringList> follows;  // caller -> followed members
    QStringList order;                    // company members as listed
    QHash<QString, QString> departmentOf; // mid -> did
    QHash<QString, QString> dNames;       // did -> name
    // The inner key is the local midnight in milliseconds as coMidnight computes it, so a lookup
    // with any other time of the day finds nothing.
    QHash<QString, QMap<qint64, QJsonArray>> trails;  // mid -> midnight -> seeded stays
};

namespace {

using CoStore = GatewayAttendanceCompanyReport::Store;

QString coText(const QJsonValue &value)
{
    return GatewayValues::text(value);
}

// "ret" is overwritten with 0 whatever the fields hold, while a "msg" already among them is kept.
QJsonObject coOk(const QJsonObject &fields = {})
{
    QJsonObject out = fields;
    out.insert("ret", 0);
    if (!out.contains("msg"))
        out.insert("msg", "");
    return out;
}

// Local time zone, not UTC. The result is the key under which attendance days, positions and
// seeded trails are looked up, so every time of one day has to come down to the same value.
qint64 coMidnight(qint64 ms)
{
    return QDateTime(QDateTime::fromMSecsSinceEpoch(ms).date(), QTime(0, 0)).toMSecsSinceEpoch();
}

// "any" tells a caller with some range from one with none, who is refused. It can be true while
// the range holds nobody, and then the answers are empty rather than refused. A member without a
// department is held only by a whole-company range.
struct CoRange {
    bool any = false;
    bool whole = false;
    QSet<QString> departments;
    bool holds(const QString &did) const { return whole || (!did.isEmpty() && departments.contains(did)); }
};

// The caller's range from his role and his administration entries.
CoRange coRangeOf(const GatewayAttendance::Store &s, const GatewayAttendanceAdmin::Store &admin, const QString &caller)
{
    CoRange range;
    // Roles from 3 up get the whole company without a look at their entries.
    if (s.roleOf(caller) >= 3) {
        range.any = range.whole = true;
        return range;
    }
    // Manager and viewer entries add up: a caller with department 5 in one and department 7 in the
    // other gets both.
    for (const QList<QJsonObject> *entries : {&admin.managerEntries, &admin.viewerEntries}) {
        for (const QJsonObject &entry : *entries) {
            if (coText(entry.value("mid")) != caller)
                continue;
            QJsonArray items = entry.value("manList").toArray();
            // "manList" may be an array or a string that carries the array as JSON text. For a
            // string toArray() is empty, so the text is parsed; text that does not parse leaves no
            // items.
            if (items.isEmpty())
                items = QJsonDocument::fromJson(entry.value("manList").toString().toUtf8()).array();
            for (const QJsonValue &v : items) {
                const QJsonObject item = v.toObject();
                range.any = true;
                // One item of type 3 is enough for the whole company; departments collected beside
                // it no longer matter to holds().
                if (coText(item.value("type")).toInt() == 3)
                    range.whole = true;
                else if (item.contains("did"))
                    range.departments.insert(coText(item.value("did")));
            }
        }
    }
    return range;
}

// Counts days, not single marks: a day with both "statusOn" and "statusOnNoon" at 2 counts once.
// An unknown status hits no day and gives 0, which makes the list drop every member.
int coStatusCount(const QList<QJsonObject> &days, int status)
{
    int count = 0;
    for (const QJsonObject &day : days) {
        const auto n = [&day](const char *key) { return coText(day.value(QLatin1String(key))).toLongLong(); };
        bool hit = false;
        switch (status) {
        case 1: hit = n("statusOn") == 2 || n("statusOnNoon") == 2; break;
        case 2: hit = n("statusOff") == 2 || n("statusOffNoon") == 2; break;
        case 3: hit = n("locusErrOn") == 2 || n("locusErrOff") == 2 || n("locusErrOnNoon") == 2 || n("locusErrOffNoon") == 2; break;
        case 4: hit = n("modelErrOn") == 2 || n("modelErrOff") == 2 || n("modelErrOnNoon") == 2 || n("modelErrOffNoon") == 2; break;
        case 5: hit = n("gmtOn") == 0; break;
        case 6: hit = n("extra") == 2; break;
        // Needs a check-in without a check-out, so a day with neither falls under status 5 only.
        case 7: hit = n("gmtOn") != 0 && n("gmtOff") == 0; break;
        default: break;
        }
        count += hit ? 1 : 0;
    }
    return count;
}

// Returns whether the text is acceptable; negative numbers and text that is no number are not.
// Empty text sets *out to 0 and so wipes the default the caller put there, which is why callers
// correct page and size afterwards: an empty "size" turns 14 into 0, and the range check turns it
// back into 14.
bool coNumber(const QString &text, qint64 *out, bool optional = true)
{
    if (text.isEmpty()) {
        *out = 0;
        return optional;
    }
    bool ok = false;
    *out = text.toLongLong(&ok);
    return ok && *out >= 0;
}

// Great-circle distance by the haversine formula, in degrees in and metres out, with an Earth
// radius of 6371 km. A step of 0.001 degrees of latitude comes to about 111 metres.
double coMetres(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double kRad = 3.141592653589793 / 180;
    const double dLat = (lat2 - lat1) * kRad;
    const double dLon = (lon2 - lon1) * kRad;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2)
                     + std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift the root slightly above 1 for opposite points, where asin would give NaN;
    // min() prevents that.
    return 2 * 6371000.0 * std::asin(std::min(1.0, std::sqrt(h)));
}

// The stays of a member's day, oldest first: seeded ones and the uploaded
// positions joined while they stay within 150 metres.
QList<QJsonObject> coStays(const QJsonArray &seeded, const QJsonArray &positions)
{
    QList<QJsonObject> stays;
    for (const QJsonValue &v : seeded)
        stays << v.toObject();
    // The stay being built from uploaded positions; empty until the first position outside the
    // seeded stays. The loop relies on positions coming in time order, since it simply overwrites
    // "eTime" with the latest one.
    QJsonObject current;
    for (const QJsonValue &v : positions) {
        const QJsonObject p = v.toObject();
        const double lat = coText(p.value("pointx")).toDouble();
        const double lon = coText(p.value("pointy")).toDouble();
        const QString time = coText(p.value("time"));
        // A position inside a seeded stay belongs to it.
        const bool seededThen = std::any_of(seeded.begin(), seeded.end(), [&time](const QJsonValue &stay) {
            const QJsonObject o = stay.toObject();
            return time.toLongLong() >= o.value("sTime").toString().toLongLong()
                   && time.toLongLong() <= o.value("eTime").toString().toLongLong();
        });
        // The position is dropped without closing the current stay, so positions before and after
        // a seeded stay can still join into one.
        if (seededThen)
            continue;
        // Distance is taken to the first position of the stay, not the last, so a slow drift
        // cannot stretch it without end. With positions at 0, 100 and 200 metres along a line, the
        // second joins the first, and the third, 200 metres from the start, opens a new stay.
        if (!current.isEmpty()
            && coMetres(current.value("pointx").toString().toDouble(), current.value("pointy").toString().toDouble(), lat, lon) < 150) {
            current.insert("eTime", time);
            continue;
        }
        if (!current.isEmpty())
            stays << current;
        const QString where = QStringLiteral("%1, %2").arg(lat, 0, 'f', 4).arg(lon, 0, 'f', 4);
        // No place name is known for an uploaded position, so its coordinates stand in for "info"
        // and "adName". "addr" stays empty, and the position reports then fall back to "info".
        current = QJsonObject{{"sTime", time}, {"eTime", time}, {"pointx", QString::number(lat, 'f', 6)},
                              {"pointy", QString::number(lon, 'f', 6)}, {"info", where}, {"adName", where}, {"addr", ""}};
    }
    // The loop stores a stay only when the next one begins, so the last one has to be added here.
    if (!current.isEmpty())
        stays << current;
    // Seeded stays were put in first, ahead of uploaded ones that may be earlier. The distance and
    // the newest-first reports both depend on the order by start time.
    std::sort(stays.begin(), stays.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value("sTime").toString().toLongLong() < b.value("sTime").toString().toLongLong();
    });
    return stays;
}

// Sums the straight lines between neighbouring stays and cuts the total to whole metres. Movement
// inside a stay is not counted, and fewer than two stays give 0. The stays have to be in time
// order.
qint64 coDistance(const QList<QJsonObject> &stays)
{
    double metres = 0;
    for (qsizetype i = 1; i < stays.size(); ++i)
        metres += coMetres(stays.at(i - 1).value("pointx").toString().toDouble(), stays.at(i - 1).value("pointy").toString().toDouble(),
                           stays.at(i).value("pointx").toString().toDouble(), stays.at(i).value("pointy").toString().toDouble());
    return qint64(metres);
}

}  // namespace

// The sign-in part may be null; the sign-in counts are then empty and trails consist of seeded
// stays alone. The store is created here, so state can be saved even before install().
GatewayAttendanceCompanyReport::GatewayAttendanceCompanyReport(FakeGateway &gateway, GatewayAttendance &attendance,
                                                               GatewayAttendanceAdmin &admin, GatewaySignIn *signIn)
    : m_gateway(gateway), m_attendance(attendance), m_admin(admin), m_signIn(signIn), m_store(std::make_shared<Store>())
{
}

GatewayAttendanceCompanyReport::~GatewayAttendanceCompanyReport() = default;

// Departments, names and trails are left out because install() builds them from the world again. A
// caller who dropped all his follows still has a key here, with an empty array.
QJsonObject GatewayAttendanceCompanyReport::saveState() const
{
    std::lock_guard lock(m_store->mutex);
    QJsonObject follows;
    for (auto it = m_store->follows.cbegin(); it != m_store->follows.cend(); ++it)
        follows.insert(it.key(), QJsonArray::fromStringList(it.value()));
    return {{"follows", follows}};
}

// Call it after install(), which would otherwise put the world's follows over the restored ones of
// the same caller.
void GatewayAttendanceCompanyReport::restoreState(const QJsonObject &state)
{
    std::lock_guard lock(m_store->mutex);
    const QJsonObject follows = state.value("follows").toObject();
    // A state without any follows leaves those seeded from the world in place; otherwise the saved
    // ones replace the whole table, not just the callers they name.
    if (follows.isEmpty())
        return;
    m_store->follows.clear();
    for (auto it = follows.constBegin(); it != follows.constEnd(); ++it)
        m_store->follows.insert(it.key(), GatewayValues::members(it.value()));
}

// Call it once, after the sign-in handlers are registered: a second run would list every member
// twice, and the handler that held the sign-in list before is looked up here.
void GatewayAttendanceCompanyReport::install()
{
    const QJsonObject world = m_gateway.world();
    const QJsonObject section = world.value("attendance").toObject().value("companyReport").toObject();
    {
        std::lock_guard lock(m_store->mutex);
        Store &c = *m_store;
        for (const QJsonValue &m : world.value("members").toArray()) {
            const QJsonObject member = m.toObject();
            // A member without "joinStatus" counts as joined.
            if (member.value("joinStatus").toInt(1) != 1)
                continue;
            const QString mid = coText(member.value("mid"));
            c.order << mid;
            c.departmentOf.insert(mid, coText(member.value("departmentId")));
        }
        const QJsonObject generate = world.value("generate").toObject();
        // Generated people follow the members written out in the world, which fixes their place in
        // every list. Without a positive "companyMembers" none are added.
        if (const int count = generate.value("companyMembers").toInt(0); count > 0) {
            for (const GeneratedPerson &p : WorldGenerator(quint64(generate.value("seed").toInteger(28))).people(count)) {
                // Members who left or are hidden are not reported.
                if (p.status != 1)
                    continue;
                c.order << p.mid;
                c.departmentOf.insert(p.mid, QString::number(p.departmentId));
            }
        }
        for (const GeneratedDepartment &d : WorldGenerator::departments())
            c.dNames.insert(QString::number(d.departmentId), d.name);
        const QJsonObject follows = section.value("follows").toObject();
        for (auto it = follows.constBegin(); it != follows.constEnd(); ++it)
            c.follows.insert(it.key(), GatewayValues::members(it.value()));
        const QDate today = QDate::currentDate();
        for (const QJsonValue &v : section.value("trails").toArray()) {
            const QJsonObject seed = v.toObject();
            // "back" counts days before the day of install, with 0 or no value meaning today, so a
            // seeded trail keeps its distance from today whenever the world is started.
            const QDate day = today.addDays(-seed.value("back").toInt());
            const qint64 midnight = QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch();
            QJsonArray stays;
            for (const QJsonValue &s : seed.value("stays").toArray()) {
                const QJsonObject stay = s.toObject();
                const QTime from = QTime::fromString(stay.value("from").toString(), QStringLiteral("HH:mm"));
                const QTime to = QTime::fromString(stay.value("to").toString(), QStringLiteral("HH:mm"));
                // A time that is not in the form HH:mm drops this stay only; the others of the
                // trail remain.
                if (!from.isValid() || !to.isValid())
                    continue;
                // Times are written as decimal text because coStays and the trail handlers read
                // them with toString(), which gives an empty string for a JSON number.
                stays.append(QJsonObject{{"sTime", QString::number(QDateTime(day, from).toMSecsSinceEpoch())},
                                         {"eTime", QString::number(QDateTime(day, to).toMSecsSinceEpoch())},
                                         {"info", stay.value("adName").toString() + QLatin1Char(' ') + stay.value("addr").toString()},
                                         {"pointx", coText(stay.value("pointx"))},
                                         {"pointy", coText(stay.value("pointy"))},
                                         {"adName", stay.value("adName").toString()},
                                         {"addr", stay.value("addr").toString()}});
            }
            // A second seed for the same member and day replaces the first; their stays are not
            // merged.
            c.trails[coText(seed.value("mid"))].insert(midnight, stays);
        }
    }

    // Handlers capture these shared pointers instead of this object, so the stores live as long as
    // the handlers do.
    const std::shared_ptr<Store> store = m_store;
    const std::shared_ptr<GatewayAttendance::Store> attend = m_attendance.store();
    const std::shared_ptr<GatewayAttendanceAdmin::Store> admin = m_admin.store();
    const std::shared_ptr<GatewaySignIn::Store> signIns = m_signIn ? m_signIn->store() : nullptr;

    // The caller's range, or a refusal text.
    const auto rangeFor = [attend, admin](const GatewayRequest &r, CoRange *range) -> QString {
        // Both mutexes are taken in one step, which cannot deadlock with code that locks them in
        // the other order. They are released on return, so a caller must not hold either of them
        // when asking. An empty return value means allowed.
        std::scoped_lock lock(attend->mutex, admin->mutex);
        if (r.value("mCoId") != attend->coId || !attend->companyMembers.contains(r.value("mid")))
            return QStringLiteral("你不是该企业的成员");
        *range = coRangeOf(*attend, *admin, r.value("mid"));
        if (!range->any)
            return QStringLiteral("无权查看");
        return {};
    };
    // Members of the range (and of "departmentId" when sent), in list order.
    const auto membersIn = [store](const CoRange &range, const QString &department) {
        // Locks the store itself, and the mutex is not recursive: calling this while holding it
        // would hang.
        std::lock_guard lock(store->mutex);
        QStringList out;
        for (const QString &mid : store->order) {
            const QString did = store->departmentOf.value(mid);
            // The department has to match exactly. One outside the caller's range gives an empty
            // list, not a refusal.
            if (range.holds(did) && (department.isEmpty() || did == department))
                out << mid;
        }
        return out;
    };
    const auto followsOf = [store](const QString &caller) {
        std::lock_guard lock(store->mutex);
        // Returns a copy, so the caller can go through it without the lock and call membersIn
        // meanwhile.
        return store->follows.value(caller);
    };

    m_gateway.on(kRange, [rangeFor](const GatewayRequest &r) {
        CoRange range;
        if (const QString refused = rangeFor(r, &range); !refused.isEmpty())
            return GatewayValues::failure(refused);
        QJsonArray items;
        if (range.whole) {
            items.append(QJsonObject{{"type", 3}});
        } else {
            QStringList dids(range.departments.cbegin(), range.departments.cend());
            // A set has no fixed order; sorting keeps the answer the same from call to call. The
            // ids are sorted as text, so "10" comes before "9".
            dids.sort();
            for (const QString &did : dids)
                items.append(QJsonObject{{"type", 2}, {"did", did.toLongLong()}});
        }
        return coOk({{"object", QJsonObject{{"ManageResult", "2"}, {"mid", r.value("mid")}, {"manList", items}}}});
    });

    m_gateway.on(kCounts, [rangeFor, membersIn, attend](const GatewayRequest &r) {
        CoRange range;
        if (const QString refused = rangeFor(r, &range); !refused.isEmpty())
            return GatewayValues::failure(refused);
        const QStringList members = membersIn(range, r.value("departmentId"));
        // Locked only now because rangeFor takes the same mutex.
        std::lock_guard lock(attend->mutex);
        const qint64 today = coMidnight(attend->nowMs());
        int late = 0;
        for (const QString &mid : members) {
            const QJsonObject day = attend->days.value(mid).value(today);
            const auto n = [&day](const char *key) { return coText(day.value(QLatin1String(key))).toLongLong(); };
            // Counts a member at most once, and only if he checked in today: late, at a wrong
            // place or with a wrong device mark at 2. The noon marks are not looked at, and a
            // member without a record today reads as zeros.
            if (n("gmtOn") && (n("statusOn") == 2 || n("locusErrOn") == 2 || n("modelErrOn") == 2))
                ++late;
        }
        return coOk({{"object", QJsonObject{{"x", QString::number(late)}, {"all", QString::number(members.size())}}}});
    });

    // Built once from the world at install; the name search below uses this copy for as long as
    // the handler lives.
    const QHash<QString, QString> names = GatewayWorld::companyPeople(world);
    m_gateway.on(kList, [rangeFor, membersIn, followsOf, attend, store, names](const GatewayRequest &r) {
        CoRange range;
        if (const QString refused = rangeFor(r, &range); !refused.isEmpty())
            return GatewayValues::failure(refused);
        bool yearOk = false, monthOk = false;
        const int year = r.value("year").toInt(&yearOk);
        const int month = r.value("month").toInt(&monthOk);
        qint64 from = 0, to = 0, status = 0, page = 1, size = 14;
        // Year and month are required, while the other numbers may be empty and then become 0,
        // which means no filter for the status.
        if (!yearOk || !monthOk || month < 1 || month > 12 || year < 1970 || year > 9999
            || !coNumber(r.value("fromDate"), &from) || !coNumber(r.value("toDate"), &to)
            || !coNumber(r.value("sStatus"), &status) || !coNumber(r.value("page"), &page)
            || !coNumber(r.value("size"), &size))
            return GatewayValues::failure(QStringLiteral("参数有误"));
        page = std::max<qint64>(1, page);
        // A size above the limit falls back to 14; it is not cut down to the limit.
        if (size <= 0 || size > GatewayAttendanceReports::kMaxPage)
            size = 14;
        QStringList members;
        const QString searched = r.value("memberId");
        // One member asked for by id goes before the followed list, and that before the
        // department. Only this case refuses a member outside the range; the other two just leave
        // him out.
        if (!searched.isEmpty()) {
            const QStringList all = membersIn(range, {});
            if (!all.contains(searched))
                return GatewayValues::failure(QStringLiteral("无权查看"));
            members << searched;
        } else if (r.value("sType") == QLatin1String("2")) {
            // Follows are checked against the present range, since it may have shrunk since the
            // member was followed. "departmentId" is not applied here, and the rows keep the order
            // of following.
            const QStringList all = membersIn(range, {});
            for (const QString &mid : followsOf(r.value("mid")))
                if (all.contains(mid))
                    members << mid;
        } else {
            members = membersIn(range, r.value("departmentId"));
        }
        // Narrows whichever selection was made above, by part of the name and without regard to
        // case. A searched member whose name does not match gives an empty list.
        if (const QString name = r.value("mName").trimmed(); !name.isEmpty()) {
            QStringList named;
            for (const QString &mid : std::as_const(members))
                if (names.value(mid).contains(name, Qt::CaseInsensitive))
                    named << mid;
            members = named;
        }
        QHash<QString, QString> departmentOf, dNames;
        {
            // Copied so that this mutex is free again before the attendance mutex is taken; the
            // two are never held together here.
            std::lock_guard lock(store->mutex);
            departmentOf = store->departmentOf;
            dNames = store->dNames;
        }
        std::lock_guard lock(attend->mutex);
        const qint64 today = coMidnight(attend->nowMs());
        QJsonArray list;
        qint64 skipped = 0;
        const qint64 skip = (page - 1) * size;
        for (const QString &mid : members) {
            const QList<QJsonObject> days = GatewayAttendanceReports::monthDays(*attend, mid, year, month, from, to);
            // Filtered before paging, so pages count matching members only and stay full.
            if (status > 0 && coStatusCount(days, int(status)) == 0)
                continue;
            // Page 2 with size 14 gives a skip of 14: the first 14 matching members pass by here,
            // and rows start with the fifteenth. Month totals are worked out only for rows that
            // are sent.
            if (skipped++ < skip)
                continue;
            QJsonObject row = GatewayAttendanceReports::monthTotals(days, today);
            row.insert("mid", mid);
            row.insert("coId", attend->coId);
            row.insert("dName", dNames.value(departmentOf.value(mid)));
            // Depends on today, not on the month asked for. A member with neither a rule nor a
            // record today gets no "todayRecord" at all.
            if (attend->ruleOfMember.contains(mid) || attend->days.value(mid).contains(today))
                row.insert("todayRecord", GatewayAttendance::dayAnswerOf(*attend, mid, today));
            list.append(row);
            if (list.size() >= size)
                break;
        }
        return coOk({{"list", list}});
    });

    m_gateway.on(kFocus, [rangeFor, membersIn, store](const GatewayRequest &r) {
        CoRange range;
        if (const QString refused = rangeFor(r, &range); !refused.isEmpty())
            return GatewayValues::failure(refused);
        const QString member = r.value("memberId");
        const QString status = r.value("status");
        if (status != QLatin1String("1") && status != QLatin1String("2"))
            return GatewayValues::failure(QStringLiteral("参数有误"));
        // Applies to dropping a member as well as to following him. It also has to run before the
        // lock below, because membersIn takes the same mutex.
        if (!membersIn(range, {}).contains(member))
            return GatewayValues::failure(QStringLiteral("无权查看"));
        std::lock_guard lock(store->mutex);
        // Creates an empty list for a caller who follows nobody yet. The reference is good only
        // while the lock is held.
        QStringList &follows = store->follows[r.value("mid")];
        // Repeating a request changes nothing: a member is added once at most, and dropping one
        // who is not followed has no effect.
        if (status == QLatin1String("1") && !follows.contains(member))
            follows.append(member);
        else if (status == QLatin1String("2"))
            follows.removeAll(member);
        return coOk();
    });

    // Sign-ins of the day per member within the range: (mid, count) newest signer first.
    const auto signCounts = [signIns](qint64 midnight, const QStringList &members) {
        QList<QPair<QString, qint64>> out;
        if (!signIns)
            return out;
        std::lock_guard lock(signIns->mutex);
        QHash<QString, qint64> counts;
        QList<QPair<qint64, QString>> latest;
        for (const QJsonObject &signIn : signIns->signIns) {
            const qint64 at = signIn.value("sdate").toString().toLongLong();
            const QString mid = coText(signIn.value("mid"));
            if (coMidnight(at) != midnight || !members.contains(mid))
                continue;
            ++counts[mid];
            latest.append({at, mid});
        }
        // With the newest sign-in first, the first time a member turns up below fixes his place.
        // Sign-ins by A at 9:00, B at 10:00 and A at 11:00 give A with 2, then B with 1.
        std::sort(latest.begin(), latest.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        QSet<QString> seen;
        for (const auto &[at, mid] : latest) {
            if (seen.contains(mid))
                continue;
            seen.insert(mid);
            out.append({mid, counts.value(mid)});
        }
        return out;
    };

    // Fetched before onRaw() below takes over this request, so that the previous handler can still
    // be called.
    const FakeGateway::RawHandler earlier = m_gateway.rawHandler(kSignList);
    m_gateway.onRaw(kSignList, [earlier, rangeFor, membersIn, followsOf, signCounts](const GatewayRequest &r) {
        // Requests without "sType" belong to the earlier handler and go to it unchanged, without
        // the range check. If there was none, they are answered here as a department list.
        if (r.value("sType").isEmpty() && earlier)
            return earlier(r);
        CoRange range;
        if (const QString refused = rangeFor(r, &range); !refused.isEmpty())
            return GatewayResponse::json(GatewayValues::failure(refused));
        qint64 day = 0, page = 1, size = 14;
        // The day is required, hence the false; an empty page or size is accepted.
        if (!coNumber(r.value("statsDate"), &day, false) || !coNumber(r.value("page"), &page)
            || !coNumber(r.value("size"), &size))
            return GatewayResponse::json(GatewayValues::failure(QStringLiteral("参数有误")));
        page = std::max<qint64>(1, page);
        if (size <= 0 || size > 40)
            size = 14;
        QStringList members;
        if (r.value("sType") == QLatin1String("2")) {
            const QStringList all = membersIn(range, {});
            for (const QString &mid : followsOf(r.value("mid")))
                if (all.contains(mid))
                    members << mid;
        } else {
            members = membersIn(range, r.value("departmentId"));
        }
        const auto counts = signCounts(coMidnight(day), members);
        QJsonArray list;
        // Page 2 with size 14 starts at index 14. A page past the end gives an empty list, not an
        // error.
        for (qsizetype i = (page - 1) * size; i < counts.size() && list.size() < size; ++i)
            list.append(QJsonObject{{"mid", counts.at(i).first}, {"count", counts.at(i).second}});
        return GatewayResponse::json(coOk({{"list", list}}));
    });

    // A member's stays of the day of "trDate", or a refusal.
    const auto trailOf = [rangeFor, store, signIns](const GatewayRequest &r, const QString &member,
                                                    QList<QJsonObject> *stays) -> QString {
        qint64 day = 0;
        if (!coNumber(r.value("trDate"), &day, false))
            return QStringLiteral("参数有误");
        CoRange range;
        const QString caller = r.value("mid");
        const QString refused = rangeFor(r, &range);
        // Only this refusal ends the request at once, because a member without any range may still
        // see his own trail; the other one is weighed below. The comparison is by text, so it must
        // stay the same as the one rangeFor returns.
        if (refused == QStringLiteral("你不是该企业的成员"))
            return refused;
        QJsonArray seeded;
        {
            std::lock_guard lock(store->mutex);
            if (member != caller && (!refused.isEmpty() || !range.holds(store->departmentOf.value(member))))
                return QStringLiteral("无权查看");
            // The caller's own trail also needs him among the members read at install.
            if (!store->departmentOf.contains(member))
                return QStringLiteral("无权查看");
            seeded = store->trails.value(member).value(coMidnight(day));
        }
        QJsonArray positions;
        if (signIns) {
            // Taken after the store's lock is released, so the two are not held together.
            std::lock_guard lock(signIns->mutex);
            positions = signIns->positions.value(member).value(coMidnight(day));
        }
        // Nothing of the trail lies ahead of the gateway's clock.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        QJsonArray past;
        for (const QJsonValue &v : seeded) {
            QJsonObject stay = v.toObject();
            if (stay.value("sTime").toString().toLongLong() > now)
                continue;
            // At 12:00 a seeded stay from 9:00 to 18:00 ends at 12:00, while one starting at 13:00
            // was dropped above. The cut also keeps the reports made from a stay from running past
            // the present.
            if (stay.value("eTime").toString().toLongLong() > now)
                stay.insert("eTime", QString::number(now));
            past.append(stay);
        }
        *stays = coStays(past, positions);
        return {};
    };
    // Appends one page of the rows and returns false only for a page or size that is no valid
    // number, leaving the wording of the refusal to the caller.
    const auto paged = [](const GatewayRequest &r, const QList<QJsonObject> &rows, QJsonArray *out) {
        qint64 page = 1, size = 14;
        if (!coNumber(r.value("page"), &page) || !coNumber(r.value("size"), &size))
            return false;
        page = std::max<qint64>(1, page);
        if (size <= 0 || size > 40)
            size = 14;
        for (qsizetype i = (page - 1) * size; i < rows.size() && out->size() < size; ++i)
            out->append(rows.at(i));
        return true;
    };
    m_gateway.on(kStays, [trailOf, paged](const GatewayRequest &r) {
        QList<QJsonObject> stays;
        if (const QString refused = trailOf(r, r.value("trMid"), &stays); !refused.isEmpty())
            return GatewayValues::failure(refused);
        QJsonArray tracks;
        if (!paged(r, stays, &tracks))
            return GatewayValues::failure(QStringLiteral("参数有误"));
        // The distance covers the whole day, whichever page of stays is sent.
        return coOk({{"object", QJsonObject{{"distance", coDistance(stays)}, {"tracks", tracks}}}});
    });
    m_gateway.on(kDayStays, [trailOf](const GatewayRequest &r) {
        QList<QJsonObject> stays;
        if (const QString refused = trailOf(r, r.value("trMid"), &stays); !refused.isEmpty())
            return GatewayValues::failure(refused);
        // Sends every stay of the day; page and size are not read here.
        QJsonArray tracks;
        for (const QJsonObject &stay : stays)
            tracks.append(stay);
        return coOk({{"object", QJsonObject{{"distance", coDistance(stays)}, {"tracks", tracks}}}});
    });
    m_gateway.on(kReports, [trailOf, paged](const GatewayRequest &r) {
        QList<QJsonObject> stays;
        if (const QString refused = trailOf(r, r.value("memberId"), &stays); !refused.isEmpty())
            return GatewayValues::failure(refused);
        // A report every 20 minutes of a stay, newest first.
        QList<QJsonObject> reports;
        for (const QJsonObject &stay : stays) {
            const qint64 from = stay.value("sTime").toString().toLongLong();
            const qint64 to = stay.value("eTime").toString().toLongLong();
            const QString addr = stay.value("addr").toString().isEmpty() ? stay.value("info").toString()
                                                                          : stay.value("addr").toString();
            // Both ends count: a stay from 9:00 to 10:00 gives reports at 9:00, 9:20, 9:40 and
            // 10:00, and a stay made of a single position gives one. Stays come oldest first, so
            // prepending leaves the newest report at the front.
            for (qint64 at = from; at <= to; at += 20 * 60000)
                reports.prepend(QJsonObject{{"model", "iPhone 8"}, {"addr", addr}, {"gmt_create", QString::number(at)}});
        }
        QJsonArray tracks;
        if (!paged(r, reports, &tracks))
            return GatewayValues::failure(QStringLiteral("参数有误"));
        return coOk({{"object", QJsonObject{{"distance", coDistance(stays)}, {"tracks", tracks}}}});
    });

    m_gateway.on(kSignCounts, [rangeFor, membersIn, signCounts, attend](const GatewayRequest &r) {
        CoRange range;
        if (const QString refused = rangeFor(r, &range); !refused.isEmpty())
            return GatewayValues::failure(refused);
        const QStringList members = membersIn(range, r.value("departmentId"));
        qint64 now = 0;
        {
            // Held just long enough to read the clock, and released before signCounts takes the
            // sign-in mutex.
            std::lock_guard lock(attend->mutex);
            now = attend->nowMs();
        }
        const auto counts = signCounts(coMidnight(now), members);
        // "signin" is the number of different members who signed in today, not of their sign-ins:
        // three by one member count as 1.
        return coOk({{"object", QJsonObject{{"signin", QString::number(counts.size())},
                                            {"all", QString::number(members.size())}}}});
    });
}
