/*
 * Answers the sign-in requests of the fake gateway: sending, listing and deleting sign-ins, daily
 * counts, report rules and position batches. install() seeds the store and registers the handlers,
 * while use() supplies the department and visibility lookups that the handlers consult at request
 * time. Sign-ins, positions and the next id sit behind this class's own store mutex; company
 * members, devices, report rules and the clock belong to the attendance store and its mutex.
 * Handlers copy what they need under one lock and release it before they turn to the other store
 * or queue messages.
 */
#include "GatewaySignIn.h"

#include "FakeGateway.h"
#include "GatewayAttendance.h"
#include "GatewayAttendanceAdmin.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
#include "GatewayRequest.h"
#include "GatewayResponse.h"
#include "GatewayValues.h"
#include "GatewayWorld.h"

#include <QDateTime>
#include <QJsonDocument>

#include <algorithm>
#include <optional>


namespace {

using GatewayValues::finiteNumber;

// Success is ret 0 with an empty msg; both are written last and so replace fields of the same
// name.
QJsonObject signInOk(const QJsonObject &fields = {})
{
    QJsonObject out = fields;
    out.insert("ret", 0);
    out.insert("msg", QString());
    return out;
}

bool signInCoordinates(const QString &lat, const QString &lon)
{
    const auto la = finiteNumber(lat);
    const auto lo = finiteNumber(lon);
    return la && lo && std::abs(*la) <= 90 && std::abs(*lo) <= 180;
}

// Rounds a stamp down to midnight in the local time zone. The result serves as the key of a day:
// 09:15 and 23:50 of one date give the same value, so days can be compared by equality and
// positions filed under it.
qint64 signInMidnight(qint64 ms)
{
    return QDateTime(QDateTime::fromMSecsSinceEpoch(ms).date(), QTime(0, 0)).toMSecsSinceEpoch();
}

// The page size of a list request: absent gives `fallback`; 1 to 40 only.
std::optional<int> signInPageSize(const QString &text, int fallback)
{
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const int size = text.toInt(&ok);
    // Sizes such as 0, 41 or "ten" end here; the callers turn the empty optional into a refusal
    // instead of clamping the value.
    if (!ok || size < 1 || size > 40)
        return std::nullopt;
    return size;
}

// A day or a paging date: a whole millisecond stamp, or nothing for "absent".
std::optional<qint64> signInStamp(const QString &text)
{
    // The -1 cannot be mistaken for a real stamp, since negative input is refused below. Callers
    // read a value under 0 as "no limit", or refuse it where a day is required.
    if (text.isEmpty())
        return qint64(-1);
    bool ok = false;
    const qint64 ms = text.toLongLong(&ok);
    if (!ok || ms < 0)
        return std::nullopt;
    return ms;
}

// The object key doubles as id and url, and the name is its last path segment:
// "zo/pictures/office.jpg" gives "office.jpg". Whatever does not end in lower-case ".png" is
// declared a JPEG.
QJsonObject signInPicture(const QString &key)
{
    const QString name = key.section(QLatin1Char('/'), -1);
    const QString mime = name.endsWith(QLatin1String(".png")) ? QStringLiteral("image/png") : QStringLiteral("image/jpeg");
    return QJsonObject{{"id", key}, {"url", key}, {"name", name}, {"mime", mime}, {"type", "1"}};
}

// The sign-ins newest first by their time (sent ones may be dated back).
QList<QJsonObject> signInsNewestFirst(const QList<QJsonObject> &stored)
{
    // The list is reversed before the stable sort so that ties come out latest stored first: A and
    // then B stored with the same sdate are returned as B, A.
    QList<QJsonObject> out(stored.crbegin(), stored.crend());
    std::stable_sort(out.begin(), out.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value("sdate").toString().toLongLong() > b.value("sdate").toString().toLongLong();
    });
    return out;
}

// The member's report rule of the company in the attendance store.
QJsonObject *ruleOf(GatewayAttendance::Store &s, const QString &mid)
{
    // The pointer returned leads into reportRules itself. The caller must hold the attendance
    // mutex and finish with the pointer before anything is appended to the list, because growing
    // it can move the elements.
    for (QJsonObject &rule : s.reportRules)
        if (GatewayValues::text(rule.value("mid")) == mid && GatewayValues::text(rule.value("coId")) == s.coId)
            return &rule;
    return nullptr;
}

// Wraps a rule for the message queue. The member's id is not part of the content, since the
// receiver is named separately when the message is queued; a field the rule lacks is left out of
// the content.
QJsonObject ruleMessage(const QString &coId, int btype, const QJsonObject &rule)
{
    QJsonObject content{{"aOpen", rule.value("aOpen")},
                        {"part", rule.value("part")},
                        {"aTimeType", rule.value("aTimeType")},
                        {"coId", coId}};
    return QJsonObject{{"btype", btype}, {"coId", coId}, {"warn_type", 0}, {"content", content}};
}

// Whether `viewer` may see a sign-in of `owner` (the caller holds no lock).
bool signInVisible(const std::function<bool(const QString &)> &seesAll, const QString &viewer, const QString &owner)
{
    // Without a seesAll function, that is before use() has run, everyone sees everything. The
    // function locks the administration and attendance stores itself, which is why the caller must
    // not be holding a lock.
    return viewer == owner || !seesAll || seesAll(viewer);
}

// Returns a copy, so the function can be called after the store mutex has been released.
std::function<bool(const QString &)> signInSeesAll(GatewaySignIn::Store &store)
{
    std::lock_guard lock(store.mutex);
    return store.seesAll;
}

// Colleagues' sign-ins over the last days, at the seeded places.
QList<QJsonObject> generatedSignIns(const QJsonObject &section, qint64 now, GatewayAttendance::Store &attendance,
                                    const QJsonObject &world)
{
    const QJsonObject spec = section.value("generatedSignIns").toObject();
    const int wanted = spec.value("members").toInt();
    const int days = spec.value("days").toInt();
    const QJsonArray places = section.value("signIns").toArray();
    if (wanted <= 0 || days <= 0 || places.isEmpty())
        return {};
    // Members written out in the world keep exactly the sign-ins the section gives them; only the
    // remaining company members receive generated ones.
    QSet<QString> seededMembers;
    for (const QJsonValue &m : world.value("members").toArray())
        seededMembers.insert(GatewayValues::text(m.toObject().value("mid")));
    QStringList generated;
    {
        std::lock_guard lock(attendance.mutex);
        for (const QString &mid : attendance.companyMembers)
            if (!seededMembers.contains(mid))
                generated.append(mid);
    }
    // A QSet has no fixed iteration order. Sorting makes the choice of members, and with it the
    // whole generated list, repeatable for the same seed and member set.
    std::sort(generated.begin(), generated.end());
    if (generated.isEmpty())
        return {};
    static const QStringList notes{QStringLiteral("拜访客户，演示新版本 😀"),
                                   QStringLiteral("送合同，见 https://example.com/contract"),
                                   QString(),
                                   QStringLiteral("门店巡检，陈列已调整 👍"),
                                   QStringLiteral("参加行业展会"),
                                   QStringLiteral("客户培训第二场，反馈不错")};
    static const QStringList pictures{QStringLiteral("zo/pictures/office.jpg"), QStringLiteral("zo/pictures/whiteboard.jpg")};
    // A small linear congruential generator with unsigned wrap-around. The result comes from the
    // upper bits, as the low bits of such a generator repeat quickly. Each call advances the
    // state, so adding, removing or reordering a next() call changes everything generated after
    // it.
    quint64 state = quint64(spec.value("seed").toInt(1)) * 2654435761ULL + 1;
    const auto next = [&state](int bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((state >> 33) % quint64(bound));
    };
    // Spreads the chosen members over the sorted list: 10 candidates and 3 wanted give step 3 and
    // indexes 0, 3 and 6. With fewer candidates than wanted the division gives 0, qMax lifts it to
    // 1, and the loop ends when the list does.
    const int step = qMax(1, int(generated.size()) / wanted);
    QList<QJsonObject> out;
    for (int i = 0; i < wanted && i * step < generated.size(); ++i) {
        const QString mid = generated.at(i * step);
        for (int day = 0; day < days; ++day) {
            const int times = next(4);  // none to three that day
            for (int t = 0; t < times; ++t) {
                const QJsonObject place = places.at(next(int(places.size()))).toObject();
                // Counts back from now by whole days plus 1 to 540 minutes, so no generated
                // sign-in lies in the future. On day 0 that is between one minute and nine hours
                // ago.
                const qint64 at = now - qint64(day) * 86400000LL - qint64(1 + next(9 * 60)) * 60000LL;
                QJsonArray files;
                // Draws 0 to 2 pictures. Two draw index 0 and then index 1, a single one takes
                // index 1, so a record does not show the same picture twice.
                for (int n = next(3); n > 0; --n)
                    files.append(signInPicture(pictures.at(n % pictures.size())));
                QJsonObject record{{"mid", mid},
                                   {"addr", place.value("addr").toString()},
                                   {"adName", place.value("adName").toString()},
                                   {"pointx", place.value("pointx").toString()},
                                   {"pointy", place.value("pointy").toString()},
                                   {"comm", notes.at(next(int(notes.size())))},
                                   {"cdate", QString::number(at)},
                                   {"sdate", QString::number(at)},
                                   {"files", files}};
                // About one record in four carries a cmId, from 3001 to 3005; the others lack the
                // key altogether.
                if (next(4) == 0)
                    record.insert("cmId", QString::number(3001 + next(5)));
                out.append(record);
            }
        }
    }
    return out;
}

}  // namespace

GatewaySignIn::GatewaySignIn(FakeGateway &gateway, GatewayAttendance &attendance, GatewayMessages &messages)
    : m_gateway(gateway), m_attendance(attendance), m_messages(messages), m_store(std::make_shared<Store>())
{
}

GatewaySignIn::~GatewaySignIn() = default;

// Fills in the two lookups the handlers use. The stores are captured as shared pointers, but the
// contacts object only as a plain pointer, so it must outlive every request that can reach these
// functions. Until this has run, a department filter matches nobody and seesAll restricts nobody.
void GatewaySignIn::use(GatewayContacts &contacts, GatewayAttendanceAdmin &admin)
{
    const auto attendance = m_attendance.store();
    const auto administration = admin.store();
    GatewayContacts *people = &contacts;
    std::lock_guard lock(m_store->mutex);
    m_store->departmentMembers = [people, attendance](const QString &departmentId) {
        QString coId;
        {
            std::lock_guard lock(attendance->mutex);
            coId = attendance->coId;
        }
        // The department and every one below it.
        QSet<QString> within{departmentId};
        const QList<QJsonObject> departments = people->departments(coId);
        // Departments may be listed in any order, so the scan repeats until a pass adds nothing.
        // Starting from A with the list C (below B), B (below A), the first pass adds B, the
        // second C, and the third ends the loop. A pass must add a new id to cause another, so a
        // parent cycle ends as well.
        for (bool grew = true; grew;) {
            grew = false;
            for (const QJsonObject &d : departments) {
                const QString id = GatewayValues::text(d.value("departmentId"));
                if (!within.contains(id) && within.contains(GatewayValues::text(d.value("parentId")))) {
                    within.insert(id);
                    grew = true;
                }
            }
        }
        QSet<QString> members;
        for (const QJsonObject &row : people->colleagueRows())
            if (within.contains(GatewayValues::text(row.value("departmentId"))))
                members.insert(GatewayValues::text(row.value("mid")));
        return members;
    };
    // A company set to public lets every viewer through. Otherwise the viewer needs role 2 or
    // higher, or a place among the attendance store's managers or report viewers. The
    // administration lock is released before the attendance lock is taken, so the two are not held
    // together here.
    m_store->seesAll = [attendance, administration](const QString &viewer) {
        {
            std::lock_guard lock(administration->mutex);
            if (administration->isPublic == 1)
                return true;
        }
        std::lock_guard lock(attendance->mutex);
        return attendance->roleOf(viewer) >= 2 || attendance->managers.contains(viewer)
               || attendance->reportViewers.contains(viewer);
    };
}

// Any moment of the day will do as ms, because it is rounded to the midnight under which
// kPositions files its places. An unknown member or a day without positions gives an empty array.
QJsonArray GatewaySignIn::positions(const QString &mid, qint64 ms) const
{
    std::lock_guard lock(m_store->mutex);
    return m_store->positions.value(mid).value(signInMidnight(ms));
}

QJsonObject GatewaySignIn::saveState() const
{
    std::lock_guard lock(m_store->mutex);
    QJsonArray signIns;
    for (const QJsonObject &s : m_store->signIns)
        signIns.append(s);
    QJsonObject positions;
    for (auto it = m_store->positions.constBegin(); it != m_store->positions.constEnd(); ++it) {
        QJsonObject days;
        // JSON keys are strings, so the midnight stamp is written as decimal text; restoreState()
        // turns it back into a number. The shape is member id, then day, then the array of places.
        for (auto day = it.value().constBegin(); day != it.value().constEnd(); ++day)
            days.insert(QString::number(day.key()), day.value());
        positions.insert(it.key(), days);
    }
    return {{"signIns", signIns}, {"positions", positions}, {"nextSiId", m_store->nextSiId}};
}

// Replaces the sign-ins and positions, seeded ones included, instead of merging them. Managers and
// the lookups from use() are not part of the state and stay as they are.
void GatewaySignIn::restoreState(const QJsonObject &state)
{
    std::lock_guard lock(m_store->mutex);
    m_store->signIns.clear();
    for (const QJsonValue &v : state.value("signIns").toArray())
        m_store->signIns.append(v.toObject());
    m_store->positions.clear();
    const QJsonObject positions = state.value("positions").toObject();
    for (auto it = positions.constBegin(); it != positions.constEnd(); ++it) {
        const QJsonObject days = it.value().toObject();
        for (auto day = days.constBegin(); day != days.constEnd(); ++day)
            m_store->positions[it.key()].insert(day.key().toLongLong(), day.value().toArray());
    }
    // The counter does not move backwards: with 12 reached here and 9 saved, the next sign-in
    // still gets 12. A state without the field reads as 0 and changes nothing, so ids already
    // handed out are not given to new records.
    m_store->nextSiId = qMax<qint64>(m_store->nextSiId, state.value("nextSiId").toInteger());
}

// Carries out one control action for a member. Messages are gathered while the attendance lock is
// held and queued after it is released; a refusal returns before any rule is changed or message
// sent.
QJsonObject GatewaySignIn::apply(const QJsonObject &action)
{
    const QString kind = action.value("action").toString();
    const auto attendance = m_attendance.store();
    QList<QPair<QString, QJsonObject>> outgoing;
    if (kind == QLatin1String("notReport")) {
        const QString mid = GatewayValues::text(action.value("mid"));
        // Going through QVariant accepts text as well as a JSON boolean: "false", "0" and an empty
        // string count as false.
        const bool add = action.value("add").toVariant().toBool();
        std::lock_guard lock(attendance->mutex);
        if (!attendance->companyMembers.contains(mid))
            return GatewayValues::failure(QStringLiteral("该成员不在企业中"));
        QJsonObject *rule = ruleOf(*attendance, mid);
        if (!rule) {
            // The new rule must be fetched again from the list, as ruleOf() found nothing to point
            // to. Its aOpen and aTimeType are starting values; part is set below for new and
            // existing rules alike.
            attendance->reportRules.append(
                QJsonObject{{"mid", mid}, {"coId", attendance->coId}, {"aOpen", "2"}, {"aTimeType", "1"}});
            rule = &attendance->reportRules.last();
        }
        rule->insert("part", add ? "2" : "1");
        outgoing.append({mid, ruleMessage(attendance->coId, add ? kNotReportAdded : kNotReportRemoved, *rule)});
    } else if (kind == QLatin1String("praise")) {
        const QString from = GatewayValues::text(action.value("from"));
        const QString to = GatewayValues::text(action.value("to"));
        const QHash<QString, QString> people = GatewayWorld::companyPeople(m_gateway.world());
        std::lock_guard lock(attendance->mutex);
        // Both sides must belong to the company, and nobody can praise himself; the three cases
        // share one refusal text.
        if (!attendance->companyMembers.contains(from) || !attendance->companyMembers.contains(to) || from == to)
            return GatewayValues::failure(QStringLiteral("该成员不在企业中"));
        const qint64 now = attendance->nowMs();
        outgoing.append({to, QJsonObject{{"btype", kPraise},
                                         {"coId", attendance->coId},
                                         {"warn_type", 1},
                                         {"voiceType", 1},
                                         {"belongId", from},
                                         {"warn_content", QStringLiteral("%1赞了你的打卡").arg(people.value(from))},
                                         {"content", QJsonObject{{"mid", from},
                                                                 {"coId", attendance->coId},
                                                                 {"recordDate", signInMidnight(now)}}}}});
    } else {
        return GatewayValues::failure(QStringLiteral("unknown action"));
    }
    // The attendance lock ended with the branch above, so queueing runs without it.
    for (const auto &[to, message] : outgoing)
        m_messages.queue(to, message);
    return signInOk();
}

// Registers the handlers after the store has been filled. The report and control handlers capture
// this object itself, so it must outlive the requests; the other handlers work on the shared
// stores alone.
void GatewaySignIn::install()
{
    const QJsonObject world = m_gateway.world();
    const QJsonObject section = world.value("attendance").toObject();
    {
        std::lock_guard lock(m_store->mutex);
        for (const QJsonValue &m : world.value("members").toArray()) {
            const int role = m.toObject().value("roleId").toInt();
            // Roles 3 and 4 join the members named in the section's managers. This set decides who
            // may save the report rule; visibility goes by the attendance store's own managers
            // instead.
            if (role == 3 || role == 4)
                m_store->managers.insert(GatewayValues::text(m.toObject().value("mid")));
        }
        for (const QJsonValue &v : section.value("managers").toArray())
            m_store->managers.insert(GatewayValues::text(v));
    }
    {
        // Seeded sign-ins, dated back from now, kept oldest first.
        const qint64 now = m_attendance.store()->nowMs();
        QList<QJsonObject> seeded;
        for (const QJsonValue &v : section.value("signIns").toArray()) {
            const QJsonObject o = v.toObject();
            // The 64-bit factor keeps the product from overflowing int: 1000 hours are already
            // 3,600,000,000 ms. A missing hoursAgo counts as 0 and dates the sign-in now.
            const qint64 at = now - o.value("hoursAgo").toInt() * 3600000LL;
            QJsonArray files;
            for (const QJsonValue &key : o.value("files").toArray())
                files.append(signInPicture(key.toString()));
            QJsonObject record{{"mid", GatewayValues::text(o.value("mid"))},
                               {"addr", o.value("addr").toString()},
                               {"adName", o.value("adName").toString()},
                               {"pointx", o.value("pointx").toString()},
                               {"pointy", o.value("pointy").toString()},
                               {"comm", o.value("comm").toString()},
                               {"cdate", QString::number(at)},
                               {"sdate", QString::number(at)},
                               {"files", files}};
            if (o.contains("cmId"))
                record.insert("cmId", GatewayValues::text(o.value("cmId")));
            seeded.append(record);
        }
        seeded += generatedSignIns(section, now, *m_attendance.store(), world);
        // Written and generated records are merged in time order before ids are given, so a seeded
        // siId grows with its sdate.
        std::sort(seeded.begin(), seeded.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a.value("sdate").toString().toLongLong() < b.value("sdate").toString().toLongLong();
        });
        std::lock_guard lock(m_store->mutex);
        // Sign-ins already in the store, for instance from restoreState(), keep the seeds out, and
        // in that case no ids are used up.
        if (m_store->signIns.isEmpty()) {
            for (QJsonObject record : seeded) {
                record.insert("siId", QString::number(m_store->nextSiId++));
                m_store->signIns.append(record);
            }
        }
    }
    QList<QJsonObject> timeline;
    for (const QJsonValue &v : section.value("timeline").toArray())
        timeline.append(v.toObject());
    if (!timeline.isEmpty())
        m_messages.addTimeline(timeline);

    const std::shared_ptr<Store> store = m_store;
    const std::shared_ptr<GatewayAttendance::Store> attendance = m_attendance.store();
    // Guards each handler below: the request must name the store's company and come from one of
    // its members. The lock is released on return, so a handler can take the attendance mutex
    // again afterwards.
    const auto outsider = [attendance](const GatewayRequest &r) {
        std::lock_guard lock(attendance->mutex);
        return r.value("mCoId") != attendance->coId || !attendance->companyMembers.contains(r.value("mid"));
    };

    m_gateway.on(kSignIn, [store, attendance, outsider](const GatewayRequest &r) {
        if (outsider(r))
            return GatewayValues::failure(QStringLiteral("你不是该企业的成员"));
        if (!signInCoordinates(r.value("pointx"), r.value("pointy")))
            return GatewayValues::failure(QStringLiteral("位置信息有误"));
        const QString mid = r.value("mid");
        const QString mac = r.value("mac");
        if (mac.isEmpty())
            return GatewayValues::failure(QStringLiteral("设备信息有误"));
        const bool selfie = !r.value("sFiIds").isEmpty();
        qint64 now = 0;
        {
            std::lock_guard lock(attendance->mutex);
            // A member's first device is accepted without a selfie, because hadDevice does not
            // hold him yet. Later an unknown mac needs one: with phone A known, phone B is refused
            // without sFiIds, accepted with them, and from then on passes on its own. A member in
            // hadDevice whose device set is empty needs the selfie too.
            const bool isNew = attendance->hadDevice.contains(mid) && !attendance->devices.value(mid).contains(mac);
            if (isNew && !selfie)
                return GatewayValues::failure(QStringLiteral("新设备需要自拍验证"));
            if (!isNew || selfie) {
                attendance->devices[mid].insert(mac);
                attendance->hadDevice.insert(mid);
            }
            now = attendance->nowMs();
        }
        QJsonArray files;
        for (const QString &id : r.value("fiIds").split(QLatin1Char(','), Qt::SkipEmptyParts))
            files.append(QJsonObject{{"id", id}, {"url", id}, {"mime", "image/jpeg"}});
        std::lock_guard lock(store->mutex);
        // The time sent by the client becomes sdate, which orders and filters the lists, while
        // cdate keeps the gateway's clock. A signDate that is no finite number falls back to that
        // clock.
        const QString signDate = finiteNumber(r.value("signDate")) ? r.value("signDate") : QString::number(now);
        QJsonObject signIn{{"siId", QString::number(store->nextSiId++)},
                           {"mid", mid},
                           {"addr", r.value("addr")},
                           {"adName", r.value("adName")},
                           {"pointx", r.value("pointx")},
                           {"pointy", r.value("pointy")},
                           {"comm", r.value("comm")},
                           {"cdate", QString::number(now)},
                           {"sdate", signDate},
                           {"files", files},
                           {"model", r.value("model")},
                           {"mac", mac}};
        // Appending keeps the order of arrival, which may differ from sdate order; the readers
        // sort for themselves.
        store->signIns.append(signIn);
        return signInOk({{"object", signIn}});
    });
    m_gateway.on(kRecords, [store, outsider](const GatewayRequest &r) {
        if (outsider(r))
            return GatewayValues::failure(QStringLiteral("你不是该企业的成员"));
        const auto size = signInPageSize(r.value("size"), 10);
        const auto before = signInStamp(r.value("nextDate"));
        const auto from = signInStamp(r.value("fromDate"));
        const auto to = signInStamp(r.value("toDate"));
        if (!size || !before || !from || !to)
            return GatewayValues::failure(QStringLiteral("参数有误"));
        const QString oid = r.value("oid");
        const QString departmentId = r.value("departmentId");
        if (!departmentId.isEmpty() && !finiteNumber(departmentId))
            return GatewayValues::failure(QStringLiteral("参数有误"));
        // A range covers whole days, the last one included.
        const qint64 first = *from < 0 ? -1 : signInMidnight(*from);
        // This end is exclusive: a toDate of 5 March, 14:00, becomes 6 March, 00:00, so a sign-in
        // at 23:59 on the 5th is still listed. As with the start, -1 leaves the side open.
        const qint64 end = *to < 0 ? -1 : signInMidnight(*to) + 86400000LL;
        std::function<QSet<QString>(const QString &)> departmentMembers;
        QList<QJsonObject> newest;
        {
            // Only copies are made under this lock. The department and visibility functions lock
            // other stores, so they are called after it is gone.
            std::lock_guard lock(store->mutex);
            departmentMembers = store->departmentMembers;
            newest = signInsNewestFirst(store->signIns);
        }
        // No value means no department filter, while an empty set is a filter that nobody passes.
        // An unset lookup therefore gives an empty list, not an unfiltered one.
        const std::optional<QSet<QString>> department =
            departmentId.isEmpty() ? std::nullopt
                                   : std::optional(departmentMembers ? departmentMembers(departmentId) : QSet<QString>());
        const QString viewer = r.value("mid");
        const auto seesAll = signInSeesAll(*store);
        QJsonArray list;
        for (const QJsonObject &signIn : newest) {
            // The page is counted after filtering, so hidden or unmatched sign-ins do not shorten
            // it; the scan goes on to older ones until the page is full or the list ends.
            if (list.size() >= *size)
                break;
            const qint64 at = signIn.value("sdate").toString().toLongLong();
            const QString owner = signIn.value("mid").toString();
            // A nextDate is strict: with 5000 given, a sign-in stamped 5000 is left out and 4999
            // is the newest that can appear. The client can thus pass the last sdate it received
            // to move on.
            if ((*before < 0 || at < *before) && (oid.isEmpty() || owner == oid)
                && (first < 0 || at >= first) && (end < 0 || at < end) && (!department || department->contains(owner))
                && signInVisible(seesAll, viewer, owner))
                list.append(signIn);
        }
        return signInOk({{"list", list}});
    });
    m_gateway.on(kDelete, [store, outsider](const GatewayRequest &r) {
        if (outsider(r))
            return GatewayValues::failure(QStringLiteral("你不是该企业的成员"));
        std::lock_guard lock(store->mutex);
        for (qsizetype i = 0; i < store->signIns.size(); ++i) {
            // The id is looked up before the owner is checked, so someone else's record answers
            // "no permission" and an unknown id "does not exist". Managers get no exception.
            if (store->signIns.at(i).value("siId").toString() != r.value("siId"))
                continue;
            // Only one's own sign-in goes.
            if (store->signIns.at(i).value("mid").toString() != r.value("mid"))
                return GatewayValues::failure(QStringLiteral("没有权限"));
            store->signIns.removeAt(i);
            return signInOk();
        }
        return GatewayValues::failure(QStringLiteral("签到记录不存在"));
    });
    m_gateway.on(kDayCounts, [store, outsider](const GatewayRequest &r) {
        if (outsider(r))
            return GatewayValues::failure(QStringLiteral("你不是该企业的成员"));
        const auto day = signInStamp(r.value("statsDate"));
        const auto size = signInPageSize(r.value("size"), 14);
        // Text that is no number reads as 0 and is refused below with the other pages under 1;
        // only an absent page means the first.
        const int page = r.value("page").isEmpty() ? 1 : r.value("page").toInt();
        if (!day || *day < 0 || !size || page < 1)
            return GatewayValues::failure(QStringLiteral("参数有误"));
        const qint64 midnight = signInMidnight(*day);
        QList<QJsonObject> newest;
        {
            std::lock_guard lock(store->mutex);
            newest = signInsNewestFirst(store->signIns);
        }
        const auto seesAll = signInSeesAll(*store);
        QList<QString> order;
        QHash<QString, qint64> counts;
        for (const QJsonObject &signIn : newest) {
            if (signInMidnight(signIn.value("sdate").toString().toLongLong()) != midnight)
                continue;
            const QString mid = signIn.value("mid").toString();
            // Members the viewer may not see are left out without an error, whereas kMemberDay
            // refuses when asked for one of them.
            if (!signInVisible(seesAll, r.value("mid"), mid))
                continue;
            // The hash has no order of its own, so order notes each member at his first
            // appearance. As the scan runs newest first, whoever signed in last that day leads the
            // list.
            if (!counts.contains(mid))
                order.append(mid);
            ++counts[mid];
        }
        QJsonArray list;
        // Pages are cut from members, not sign-ins: page 2 of size 14 starts at index 14. The page
        // is widened before the multiplication, since a large page number times the size can
        // exceed int. A page past the end is an empty list, not an error.
        for (qsizetype i = qsizetype(page - 1) * *size; i < order.size() && list.size() < *size; ++i)
            list.append(QJsonObject{{"mid", order.at(i)}, {"count", counts.value(order.at(i))}});
        return signInOk({{"list", list}});
    });
    m_gateway.on(kMemberDay, [store, outsider](const GatewayRequest &r) {
        if (outsider(r))
            return GatewayValues::failure(QStringLiteral("你不是该企业的成员"));
        const auto day = signInStamp(r.value("statsDate"));
        const auto before = signInStamp(r.value("nextDate"));
        const QString member = r.value("empId");
        if (!day || *day < 0 || !before || member.isEmpty())
            return GatewayValues::failure(QStringLiteral("参数有误"));
        const qint64 midnight = signInMidnight(*day);
        // Checked before the store is locked, because signInSeesAll() takes the same mutex and the
        // function it returns locks other stores.
        if (!signInVisible(signInSeesAll(*store), r.value("mid"), member))
            return GatewayValues::failure(QStringLiteral("没有权限查看该成员的外出记录"));
        std::lock_guard lock(store->mutex);
        QJsonArray list;
        for (const QJsonObject &signIn : signInsNewestFirst(store->signIns)) {
            const qint64 at = signIn.value("sdate").toString().toLongLong();
            // At most kDayPage entries are answered, the newest ones older than nextDate; an sdate
            // belongs to the requested day when both round to the same midnight.
            if (list.size() < kDayPage && signIn.value("mid").toString() == member && signInMidnight(at) == midnight
                && (*before < 0 || at < *before))
                list.append(signIn);
        }
        return signInOk({{"list", list}});
    });
    m_gateway.on(kTodaySummary, [store, attendance, outsider](const GatewayRequest &r) {
        if (outsider(r))
            return GatewayValues::failure(QStringLiteral("你不是该企业的成员"));
        const QString departmentId = r.value("departmentId");
        if (!departmentId.isEmpty() && !finiteNumber(departmentId))
            return GatewayValues::failure(QStringLiteral("参数有误"));
        std::function<QSet<QString>(const QString &)> departmentMembers;
        QList<QJsonObject> signIns;
        {
            std::lock_guard lock(store->mutex);
            departmentMembers = store->departmentMembers;
            signIns = store->signIns;
        }
        QSet<QString> counted;
        qint64 today = 0;
        {
            std::lock_guard lock(attendance->mutex);
            counted = attendance->companyMembers;
            // Today follows the attendance store's clock, not the system's, so it agrees with the
            // times given to new sign-ins.
            today = signInMidnight(attendance->nowMs());
        }
        // The intersection drops people the contacts place in the department who are not members
        // of the attendance company. With a department named but no lookup set, both counts become
        // 0.
        if (!departmentId.isEmpty())
            counted &= departmentMembers ? departmentMembers(departmentId) : QSet<QString>();
        // A set counts people, not sign-ins: a member who signed in three times today adds one.
        // The result does not depend on who asks.
        QSet<QString> out;
        for (const QJsonObject &signIn : signIns)
            if (signInMidnight(signIn.value("sdate").toString().toLongLong()) == today
                && counted.contains(signIn.value("mid").toString()))
                out.insert(signIn.value("mid").toString());
        return signInOk({{"object", QJsonObject{{"signin", out.size()}, {"all", counted.size()}}}});
    });
    m_gateway.on(kSaveReport, [this, store, attendance, outsider](const GatewayRequest &r) {
        if (outsider(r))
            return GatewayValues::failure(QStringLiteral("你不是该企业的成员"));
        const QString mid = r.value("mid");
        {
            std::lock_guard lock(store->mutex);
            if (!store->managers.contains(mid))
                return GatewayValues::failure(QStringLiteral("没有权限"));
        }
        const QString aOpen = r.value("aOpen");
        const QString aTimeType = r.value("aTimeType");
        if (aOpen != QLatin1String("1") && aOpen != QLatin1String("2"))
            return GatewayValues::failure(QStringLiteral("参数有误"));
        if (!aTimeType.isEmpty() && aTimeType != QLatin1String("1") && aTimeType != QLatin1String("2"))
            return GatewayValues::failure(QStringLiteral("参数有误"));
        QList<QPair<QString, QJsonObject>> outgoing;
        QJsonObject mine;
        {
            std::lock_guard lock(attendance->mutex);
            // One manager's choice is applied to the whole company. Members without a rule get one
            // first, with aTimeType 2 as the starting value, and the pointer to it is used up
            // before the next round can append again.
            for (const QString &member : attendance->companyMembers) {
                QJsonObject *rule = ruleOf(*attendance, member);
                if (!rule) {
                    attendance->reportRules.append(QJsonObject{
                        {"mid", member}, {"coId", attendance->coId}, {"part", "1"}, {"aTimeType", "2"}});
                    rule = &attendance->reportRules.last();
                }
                rule->insert("aOpen", aOpen);
                // Leaving aTimeType out changes only aOpen, and each member keeps the aTimeType
                // already stored.
                if (!aTimeType.isEmpty())
                    rule->insert("aTimeType", aTimeType);
                // The caller learns his own rule from the answer, so the message goes to the
                // others only. The copy is taken after both fields are set, so that it shows the
                // new values.
                if (member == mid)
                    mine = *rule;
                else
                    outgoing.append({member, ruleMessage(attendance->coId, kSaveReport, *rule)});
            }
            mine.remove("mid");
            mine.insert("coId", attendance->coId);
        }
        for (const auto &[to, message] : outgoing)
            m_messages.queue(to, message);
        return signInOk({{"object", mine}});
    });
    m_gateway.on(kPositions, [store, outsider](const GatewayRequest &r) {
        if (outsider(r))
            return GatewayValues::failure(QStringLiteral("你不是该企业的成员"));
        const QString mid = r.value("mid");
        // The memberId is optional, but when given it must be the sender's own id.
        if (!r.value("memberId").isEmpty() && r.value("memberId") != mid)
            return GatewayValues::failure(QStringLiteral("只能上报自己的位置"));
        const QJsonDocument parsed = QJsonDocument::fromJson(r.value("multipleAuto").toUtf8());
        if (!parsed.isArray() || parsed.array().isEmpty())
            return GatewayValues::failure(QStringLiteral("位置信息有误"));
        const QJsonArray places = parsed.array();
        if (places.size() > kMaxPositions)
            return GatewayValues::failure(QStringLiteral("一次最多上报1000个位置"));
        // The whole batch is checked before any of it is stored: if the third of five places is
        // bad, the first two are not kept either.
        for (const QJsonValue &v : places) {
            const QJsonObject place = v.toObject();
            // A place may name its owner under any of these three keys, or under none; each one
            // present must match the sender.
            for (const char *owner : {"mid", "userMid", "memberId"})
                if (place.contains(owner) && GatewayValues::text(place.value(owner)) != mid)
                    return GatewayValues::failure(QStringLiteral("只能上报自己的位置"));
            if (!signInCoordinates(GatewayValues::text(place.value("pointx")), GatewayValues::text(place.value("pointy")))
                || !finiteNumber(GatewayValues::text(place.value("time"))))
                return GatewayValues::failure(QStringLiteral("位置信息有误"));
        }
        std::lock_guard lock(store->mutex);
        for (const QJsonValue &v : places) {
            const QJsonObject place = v.toObject();
            // Each place is filed under the day of its own time, not of its arrival, so a batch
            // recorded from 23:50 to 00:10 is split over two days. The nested lookups create the
            // member and the day on first use.
            store->positions[mid][signInMidnight(GatewayValues::text(place.value("time")).toLongLong())].append(place);
        }
        return signInOk();
    });
    // Lets a test act through the loopback with the same code as a direct apply() call; a negative
    // ret is reported as HTTP 400.
    m_gateway.onLocal(QStringLiteral("signin"), [this](const GatewayRequest &r) {
        const QJsonObject answer = apply(GatewayValues::controlBody(r, {}));
        return GatewayResponse::json(answer, answer.value("ret").toInt() < 0 ? 400 : 200);
    });
}
