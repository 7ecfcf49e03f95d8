/*
 * Answers the attendance report requests of the fake gateway: a month with its totals, the
 * caller's own records, a single day, and the device behind one punch. install() first writes the
 * seeded exceptions into days the attendance store already holds, then registers the handlers,
 * which keep the stores alive through shared pointers. A request passes the refusal check, which
 * locks both stores for its own duration, before its handler locks the attendance store and reads.
 * Days are built by reportDays, summed by reportTotals and cut by reportPage, so totals cover the
 * whole period while the list holds one page.
 */
#include "GatewayAttendanceReports.h"

#include "FakeGateway.h"
#include "GatewayAttendance.h"
#include "GatewayAttendanceAdmin.h"
#include "GatewayRequest.h"
#include "GatewayValues.h"
#include "WorldGenerator.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <mutex>

namespace {

using AttendStore = GatewayAttendance::Store;
using AdminStore = GatewayAttendanceAdmin::Store;

// Builds a success answer from a copy of the fields: "ret" is forced to 0, while a "msg" already
// among the fields is kept.
QJsonObject reportOk(const QJsonObject &fields = {})
{
    QJsonObject out = fields;
    out.insert("ret", 0);
    if (!out.contains("msg"))
        out.insert("msg", "");
    return out;
}

QString reportText(const QJsonValue &value)
{
    return GatewayValues::text(value);
}

// Milliseconds of local midnight, the key under which a day is stored. Days are stepped by QDate
// and converted here, not by adding 24 hours, so a clock change cannot shift the key.
qint64 reportMidnight(const QDate &date)
{
    return QDateTime(date, QTime(0, 0)).toMSecsSinceEpoch();
}

// Maps a punch kind to the ending of its fields, so kind 3 reads "gmtOnNoon" and "statusOnNoon".
// Callers take the empty result as "no such kind" and must test it before building a key.
QString reportSuffix(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("On");
    case 2: return QStringLiteral("Off");
    case 3: return QStringLiteral("OnNoon");
    case 4: return QStringLiteral("OffNoon");
    default: return {};
    }
}

// The id carries all that is needed to find the punch again: member 1001, kind 2 gives
// "1001_<midnight>_2". The device handler splits it at the underscores and expects exactly three
// parts, so both places must change together.
QString reportPunchId(const QString &mid, qint64 midnight, int kind)
{
    return QStringLiteral("%1_%2_%3").arg(mid).arg(midnight).arg(kind);
}

// A device identifier as the server keeps it: a hash, never the raw value.
QString reportDeviceHash(const QString &seed)
{
    return QString::fromLatin1(QCryptographicHash::hash(seed.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Reads a field whether it was stored as number or as text, as the seeds below write "status" as a
// number and "gmt" as text. A missing or unreadable field gives 0, which for "gmt" means no punch.
qint64 reportNumber(const QJsonObject &day, const QString &key)
{
    return reportText(day.value(key)).toLongLong();
}

// The day as answered, with a record id on every punch made.
QJsonObject reportWithPunchIds(QJsonObject day, const QString &mid, qint64 midnight)
{
    // Works on its own copy of the day, so the ids appear in the answer without being stored. An
    // id the day already has is kept.
    for (int kind = 1; kind <= 4; ++kind) {
        const QString suffix = reportSuffix(kind);
        if (reportNumber(day, "gmt" + suffix) != 0 && !day.contains("mrId" + suffix))
            day.insert("mrId" + suffix, reportPunchId(mid, midnight, kind));
    }
    return day;
}

// Filled once in install() before the handlers are registered and only read afterwards, which is
// why reading it needs no lock.
struct ReportPeople {
    QHash<QString, QString> departmentOf;  // mid -> did
    QHash<QString, QString> dNames;        // did -> name
};

// Whether the caller may read the member's attendance.
bool reportMaySee(const AttendStore &s, const AdminStore &admin, const ReportPeople &people, const QString &caller, const QString &member)
{
    if (caller == member)
        return true;
    // Roles from 3 up see every member, so the entries below matter only for lower roles.
    if (s.roleOf(caller) >= 3)
        return true;
    const QString did = people.departmentOf.value(member);
    for (const QList<QJsonObject> *entries : {&admin.managerEntries, &admin.viewerEntries}) {
        for (const QJsonObject &entry : *entries) {
            if (reportText(entry.value("mid")) != caller)
                continue;
            // "manList" may be a JSON array or the same array as JSON text; the text is parsed
            // only when the array reading comes out empty. Unparsable text gives an empty range
            // and so grants nothing.
            QJsonArray range = entry.value("manList").toArray();
            if (range.isEmpty())
                range = QJsonDocument::fromJson(entry.value("manList").toString().toUtf8()).array();
            for (const QJsonValue &v : range) {
                const QJsonObject item = v.toObject();
                if (reportText(item.value("type")).toInt() == 3)
                    return true;
                // The empty test keeps a member without a department from matching an entry that
                // has no "did".
                if (!did.isEmpty() && reportText(item.value("did")) == did)
                    return true;
            }
        }
    }
    return false;
}

// The member's days of a month up to today, newest first: stored days and
// the rule's work days without punches. A search's range names its own days,
// across months, whatever month the screen shows.
QList<QJsonObject> reportDays(const AttendStore &s, const QString &mid, int year, int month, qint64 from, qint64 to)
{
    QList<QJsonObject> days;
    QDate first(year, month, 1);
    QDate last = first.addDays(first.daysInMonth() - 1);
    // Both bounds are needed to replace the month. A single bound leaves the month in place and
    // only narrows it in the loop.
    if (from > 0 && to > 0) {
        first = QDateTime::fromMSecsSinceEpoch(from).date();
        last = QDateTime::fromMSecsSinceEpoch(to).date();
    }
    const qint64 today = reportMidnight(QDateTime::fromMSecsSinceEpoch(s.nowMs()).date());
    const bool hasRule = s.ruleOfMember.contains(mid);
    // Before the member's first day on record his rule did not cover him.
    const QMap<qint64, QJsonObject> stored = s.days.value(mid);
    // The map is sorted, so its first key is the earliest stored day. A member without stored days
    // starts today and thus gets at most today's entry instead of a month of missed days.
    const qint64 since = stored.isEmpty() ? today : std::min(stored.firstKey(), today);
    first = std::max(first, QDateTime::fromMSecsSinceEpoch(since).date());
    // Starts at today when the period reaches into the future. A period wholly in the future, or
    // wholly before the first stored day, leaves the loop without a turn.
    for (QDate d = std::min(last, QDateTime::fromMSecsSinceEpoch(today).date()); d >= first; d = d.addDays(-1)) {
        const qint64 midnight = reportMidnight(d);
        // A day counts when its midnight lies within the bounds, both ends included; a bound of 0
        // is open.
        if ((from && midnight < from) || (to && midnight > to))
            continue;
        // Without a rule no work days can be derived, so only stored days remain.
        if (!hasRule && !s.days.value(mid).contains(midnight))
            continue;
        QJsonObject day = GatewayAttendance::dayAnswerOf(s, mid, midnight);
        // A rest day without punches is no attendance day.
        if (!s.days.value(mid).contains(midnight) && reportText(day.value("extra")).toInt() == 2)
            continue;
        days.append(reportWithPunchIds(day, mid, midnight));
    }
    return days;
}

// "late", "early" and "outside" count punch slots, while "all", "noOn" and "abnormal" count days:
// a day late at both of its on-duty slots adds 2 to "late" and 1 to "abnormal". Expects the days
// as reportDays returns them, since "should" is simply their number.
QJsonObject reportTotals(const QList<QJsonObject> &days, qint64 today)
{
    int all = 0, late = 0, early = 0, noOn = 0, abnormal = 0, outside = 0;
    double leave = 0;
    for (const QJsonObject &day : days) {
        const bool two = reportText(day.value("attendType")) == QLatin1String("2");
        // An "attendType" of 2 has four slots, any other value just the first on-duty and the last
        // off-duty one. The noon fields of a two-slot day are ignored.
        const QList<int> kinds = two ? QList<int>{1, 4, 3, 2} : QList<int>{1, 2};
        bool punched = false;
        bool wrong = false;
        // A slot an approved handling covers (a leave, a trip) is no fault of
        // the day: the clock-in screen shows it under the handling's reason.
        QSet<QString> approved;
        for (const QJsonValue &v : day.value("appList").toArray())
            if (reportText(v.toObject().value("aStatus")).toInt() == 3)
                approved.insert(reportText(v.toObject().value("aId")));
        for (int kind : kinds) {
            const QString suffix = reportSuffix(kind);
            const bool made = reportNumber(day, "gmt" + suffix) != 0;
            // Set before the approval test, so a punch in a slot covered by a handling still makes
            // the day count in "all".
            punched = punched || made;
            if (const QString handling = reportText(day.value("approveId" + suffix));
                !handling.isEmpty() && approved.contains(handling))
                continue;
            if (reportNumber(day, "status" + suffix) == 2) {
                (kind == 1 || kind == 3 ? late : early) += 1;
                wrong = true;
            }
            if (reportNumber(day, "locusErr" + suffix) == 2) {
                ++outside;
                wrong = true;
            }
            // A missing punch is a fault only on days gone by; today's may still be made.
            if (!made && reportNumber(day, "recordDate") < today)
                wrong = true;
        }
        if (punched)
            ++all;
        if (reportNumber(day, "gmtOn") == 0 && reportNumber(day, "recordDate") < today)
            ++noOn;
        if (wrong)
            ++abnormal;
        // Adds up approved handlings of reason 3 from the day's whole list, whether or not a slot
        // refers to them. An unreadable duration adds 0.
        for (const QJsonValue &v : day.value("appList").toArray()) {
            const QJsonObject handling = v.toObject();
            if (reportText(handling.value("reason")).toInt() == 3 && reportText(handling.value("aStatus")).toInt() == 3)
                leave += reportText(handling.value("duration")).toDouble();
        }
    }
    // All figures go out as text. "normal" is held at 0 because a past day without punches is
    // abnormal yet not part of "all": two such days alone would give 0 - 2.
    return {{"all", QString::number(all)},
            {"late", QString::number(late)},
            {"early", QString::number(early)},
            {"noOn", QString::number(noOn)},
            {"leave", QString::number(leave, 'g', 6)},
            {"abnormal", QString::number(abnormal)},
            {"normal", QString::number(all - abnormal < 0 ? 0 : all - abnormal)},
            {"outside", QString::number(outside)},
            {"should", QString::number(days.size())}};
}

// Page `page` (from 1) of `size` entries; an empty list past the end.
QJsonArray reportPage(const QList<QJsonObject> &days, int page, int size)
{
    QJsonArray out;
    // Page 2 of size 14 starts at index 14 and ends at 27. The cast comes before the
    // multiplication so that a large page number is not multiplied as int.
    const qsizetype start = qsizetype(page - 1) * size;
    for (qsizetype i = start; i >= 0 && i < days.size() && i < start + size; ++i)
        out.append(days.at(i));
    return out;
}

// The year and month of a request; false with a reason when either is no
// reportNumber or the month is outside 1 to 12.
bool reportMonth(const GatewayRequest &r, int *year, int *month, QString *refused)
{
    bool yearOk = false;
    bool monthOk = false;
    *year = r.value("year").toInt(&yearOk);
    *month = r.value("month").toInt(&monthOk);
    // A missing or non-numeric field fails here as well. reportDays builds a QDate from these
    // values without a check of its own, so handlers must return when this gives false.
    if (!yearOk || !monthOk || *month < 1 || *month > 12 || *year < 1970 || *year > 9999) {
        *refused = QStringLiteral("日期有误");
        return false;
    }
    return true;
}

// Never refuses: a missing, unreadable or negative page becomes 1. A size that is not positive or
// lies above the maximum falls back to 14 rather than being cut to the maximum.
void reportPaging(const GatewayRequest &r, int *page, int *size)
{
    *page = std::max(1, r.value("page").toInt());
    *size = r.value("size").toInt();
    if (*size <= 0 || *size > GatewayAttendanceReports::kMaxPage)
        *size = 14;
}

}  // namespace

GatewayAttendanceReports::GatewayAttendanceReports(FakeGateway &gateway, GatewayAttendance &attendance,
                                                   GatewayAttendanceAdmin &admin)
    : m_gateway(gateway), m_attendance(attendance), m_admin(admin)
{
}

GatewayAttendanceReports::~GatewayAttendanceReports() = default;

// Gives other classes the same day list as the month request. It takes no lock, so the caller must
// hold the store's mutex while it runs.
QList<QJsonObject> GatewayAttendanceReports::monthDays(const GatewayAttendance::Store &s, const QString &mid, int year,
                                                       int month, qint64 from, qint64 to)
{
    return reportDays(s, mid, year, month, from, to);
}

// Depends on nothing but its arguments and needs no lock. The second argument must be today's
// midnight in milliseconds, as it decides which missing punches count.
QJsonObject GatewayAttendanceReports::monthTotals(const QList<QJsonObject> &days, qint64 todayMidnight)
{
    return reportTotals(days, todayMidnight);
}

// The attendance store must already hold its days, because seeds for a missing day are skipped.
// Run it once per store: each run appends the seeded handlings again, with the ids starting over.
void GatewayAttendanceReports::install()
{
    const QJsonObject world = m_gateway.world();
    const QJsonObject section = world.value("attendance").toObject().value("reports").toObject();
    auto people = std::make_shared<ReportPeople>();
    for (const QJsonValue &m : world.value("members").toArray()) {
        const QJsonObject member = m.toObject();
        // A member without a department is left out, which leaves him readable by himself, by
        // roles from 3 up and by entries for the whole company.
        if (member.contains("departmentId"))
            people->departmentOf.insert(reportText(member.value("mid")), reportText(member.value("departmentId")));
    }
    for (const GeneratedDepartment &department : WorldGenerator::departments())
        people->dNames.insert(QString::number(department.departmentId), department.name);
    const QString registeredModel = section.value("registeredModel").toString(QStringLiteral("iPhone 8"));

    const std::shared_ptr<AttendStore> store = m_attendance.store();
    const std::shared_ptr<AdminStore> admin = m_admin.store();
    {
        std::lock_guard lock(store->mutex);
        AttendStore &s = *store;
        const QDate today = QDateTime::fromMSecsSinceEpoch(s.nowMs()).date();
        for (const QJsonValue &v : section.value("newDevices").toArray()) {
            const QJsonObject seed = v.toObject();
            const QString mid = reportText(seed.value("mid"));
            // "back" counts days before today and defaults to 1, yesterday; 0 is today.
            const qint64 midnight = reportMidnight(today.addDays(-seed.value("back").toInt(1)));
            const QString suffix = reportSuffix(reportText(seed.value("aType")).toInt());
            if (suffix.isEmpty() || !s.days.value(mid).contains(midnight))
                continue;
            QJsonObject day = s.days[mid].value(midnight);
            // A new device can only be marked on a punch that was made.
            if (reportNumber(day, "gmt" + suffix) == 0)
                continue;
            day.insert("modelErr" + suffix, 2);
            day.insert("model" + suffix, seed.value("model").toString());
            // Same formula as the fallback in the device handler: member id followed by model.
            // Changing one alone would give a member two hashes for one device.
            day.insert("mac" + suffix, reportDeviceHash(mid + seed.value("model").toString()));
            QJsonArray photos;
            for (const QJsonValue &key : seed.value("photos").toArray()) {
                // Takes what follows the last slash, so "a/b/c.jpg" is named "c.jpg"; a key
                // without a slash is used whole.
                const QString name = key.toString().section(QLatin1Char('/'), -1);
                photos.append(QJsonObject{{"id", key.toString()}, {"url", key.toString()}, {"name", name},
                                          {"mime", "image/jpeg"}, {"type", "1"}});
            }
            // Stored as JSON text, not as an array, since the device handler reads the field with
            // toString(), which gives an empty string for an array.
            day.insert("files" + suffix, QString::fromUtf8(QJsonDocument(photos).toJson(QJsonDocument::Compact)));
            // The day above is a copy, so the changes count only once it is put back.
            s.days[mid].insert(midnight, day);
        }
        int serial = 0;
        for (const QJsonValue &v : section.value("handlings").toArray()) {
            const QJsonObject seed = v.toObject();
            const QString mid = reportText(seed.value("mid"));
            const qint64 midnight = reportMidnight(today.addDays(-seed.value("back").toInt(1)));
            const int kind = reportText(seed.value("aType")).toInt();
            const QString suffix = reportSuffix(kind);
            if (suffix.isEmpty() || !s.days.value(mid).contains(midnight))
                continue;
            QJsonObject day = s.days[mid].value(midnight);
            // The punch moves 18 minutes past (on duty) or before (off duty)
            // the rule's time, so that the day reads as the handled exception.
            const QString planned = s.rules.value(s.ruleOfMember.value(mid))
                                        .value(kind == 1 ? "onTime" : kind == 2 ? "offTime" : kind == 3 ? "onTimeNoon" : "offTimeNoon")
                                        .toString();
            // A slot without a punch keeps its gap and only receives the handling. The length test
            // makes sure that hours and minutes can be cut from an "HH:mm" time.
            if (reportNumber(day, "gmt" + suffix) != 0 && planned.size() >= 5) {
                // On duty at "09:00" is minute 540, moved to 558, so the punch reads 09:18. Off
                // duty at "18:00" is minute 1080, moved to 1062, which is 17:42.
                const qint64 minutes = planned.left(2).toLongLong() * 60 + planned.mid(3).toLongLong();
                const qint64 shift = (kind == 1 || kind == 3) ? 18 : -18;
                day.insert("gmt" + suffix, QString::number(midnight + (minutes + shift) * 60000));
                day.insert("status" + suffix, 2);
                day.insert("duration" + suffix, "18");
            }
            // The running number keeps ids apart when one member has several handlings. The same
            // id goes into the slot's "approveId" and into "appList"; reportTotals joins the two
            // and leaves the slot out of the faults only if "aStatus" is 3.
            const QString aId = QStringLiteral("rep%1%2").arg(mid).arg(++serial);
            day.insert("approveId" + suffix, aId);
            // Extends the list the day may already have, so that earlier handlings stay.
            QJsonArray appList = day.value("appList").toArray();
            appList.append(QJsonObject{{"aId", aId},
                                       {"aStatus", reportText(seed.value("aStatus"))},
                                       {"reason", reportText(seed.value("reason"))},
                                       {"duration", reportText(seed.value("duration"))},
                                       {"lastMid", reportText(seed.value("lastMid"))}});
            day.insert("appList", appList);
            s.days[mid].insert(midnight, day);
        }
    }

    // Caller of the company, and whether he may read the member.
    const auto refusal = [store, admin, people](const GatewayRequest &r, const QString &member) -> QString {
        // Both stores are read, so both are locked together, which avoids a deadlock over their
        // order. The locks end on return; handlers must therefore call this before they lock the
        // attendance store themselves.
        std::scoped_lock lock(store->mutex, admin->mutex);
        if (r.value("mCoId") != store->coId || !store->companyMembers.contains(r.value("mid")))
            return QStringLiteral("你不是该企业的成员");
        // A member outside the company gets the same refusal as one out of range, so the answer
        // does not tell which of the two applied.
        if (!store->companyMembers.contains(member) || !reportMaySee(*store, *admin, *people, r.value("mid"), member))
            return QStringLiteral("无权查看");
        return {};
    };
    // A request without "memberId" is about the caller himself.
    const auto memberOf = [](const GatewayRequest &r) {
        const QString asked = r.value("memberId");
        return asked.isEmpty() ? r.value("mid") : asked;
    };

    m_gateway.on(kMonth, [store, people, refusal, memberOf](const GatewayRequest &r) {
        const QString member = memberOf(r);
        if (const QString refused = refusal(r, member); !refused.isEmpty())
            return GatewayValues::failure(refused);
        int year = 0, month = 0, page = 1, size = 14;
        QString refused;
        if (!reportMonth(r, &year, &month, &refused))
            return GatewayValues::failure(refused);
        reportPaging(r, &page, &size);
        std::lock_guard lock(store->mutex);
        // Missing or unreadable search dates become 0, which means no bound. Year and month are
        // still required in a search, as they were checked above.
        const QList<QJsonObject> days = reportDays(*store, member, year, month, r.value("fromDate").toLongLong(),
                                                  r.value("toDate").toLongLong());
        // Totals are taken from the full list before paging, so they stay the same from page to
        // page.
        QJsonObject object = reportTotals(days, reportMidnight(QDateTime::fromMSecsSinceEpoch(store->nowMs()).date()));
        object.insert("mid", member);
        object.insert("coId", store->coId);
        object.insert("dName", people->dNames.value(people->departmentOf.value(member)));
        object.insert("rList", reportPage(days, page, size));
        return reportOk({{"object", object}});
    });
    m_gateway.on(kOwnRecords, [store, refusal](const GatewayRequest &r) {
        const QString caller = r.value("mid");
        // Naming another member is refused even when the caller could read him through the month
        // request.
        if (!r.value("memberId").isEmpty() && r.value("memberId") != caller)
            return GatewayValues::failure(QStringLiteral("无权查看"));
        // Asked about himself, the caller always passes the range test, so this checks only that
        // he belongs to the company.
        if (const QString refused = refusal(r, caller); !refused.isEmpty())
            return GatewayValues::failure(refused);
        int year = 0, month = 0, page = 1, size = 14;
        QString refused;
        if (!reportMonth(r, &year, &month, &refused))
            return GatewayValues::failure(refused);
        reportPaging(r, &page, &size);
        std::lock_guard lock(store->mutex);
        return reportOk({{"list", reportPage(reportDays(*store, caller, year, month, 0, 0), page, size)}});
    });
    m_gateway.on(kDay, [store, refusal, memberOf](const GatewayRequest &r) {
        const QString member = memberOf(r);
        if (const QString refused = refusal(r, member); !refused.isEmpty())
            return GatewayValues::failure(refused);
        const QStringList parts = r.value("rDate").split(QLatin1Char('-'));
        // Parts need no leading zeros, so "2024-3-5" works. A part that is no number becomes 0,
        // which makes the date invalid and is refused below.
        const QDate date = parts.size() == 3 ? QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt()) : QDate();
        if (!date.isValid())
            return GatewayValues::failure(QStringLiteral("日期有误"));
        std::lock_guard lock(store->mutex);
        const qint64 midnight = reportMidnight(date);
        // Skips the filters of reportDays, so a rest day or a day before the first record can be
        // asked for too.
        return reportOk({{"object", reportWithPunchIds(GatewayAttendance::dayAnswerOf(*store, member, midnight), member, midnight)}});
    });
    m_gateway.on(kDevice, [store, refusal, registeredModel](const GatewayRequest &r) {
        const QString mrId = r.value("mrId");
        const QStringList parts = mrId.split(QLatin1Char('_'));
        bool midnightOk = false;
        const qint64 midnight = parts.size() == 3 ? parts[1].toLongLong(&midnightOk) : 0;
        const int kind = parts.size() == 3 ? parts[2].toInt() : 0;
        // The id is checked before the access test because the member is known only from it.
        if (!midnightOk || reportSuffix(kind).isEmpty())
            return GatewayValues::failure(QStringLiteral("打卡记录不存在"));
        const QString member = parts[0];
        // The member taken from the id passes the same test as a requested one, so composing an id
        // for somebody else opens nothing new.
        if (const QString refused = refusal(r, member); !refused.isEmpty())
            return GatewayValues::failure(refused);
        std::lock_guard lock(store->mutex);
        // An unknown member or day yields an empty object, whose punch time reads 0 and ends in
        // the refusal below.
        const QJsonObject day = store->days.value(member).value(midnight);
        const QString suffix = reportSuffix(kind);
        if (reportNumber(day, "gmt" + suffix) == 0)
            return GatewayValues::failure(QStringLiteral("打卡记录不存在"));
        const QString model = day.value("model" + suffix).toString();
        // Punches that were not seeded with a device may lack a stored hash, so it is derived from
        // member and model. It then equals "oMac" below when the model is the registered one.
        const QString mac = day.contains("mac" + suffix) ? day.value("mac" + suffix).toString()
                                                         : reportDeviceHash(member + model);
        return reportOk({{"object", QJsonObject{{"mrId", mrId},
                                          {"model", model},
                                          {"mac", mac},
                                          {"oModel", registeredModel},
                                          {"oMac", reportDeviceHash(member + registeredModel)},
                                          {"files", day.value("files" + suffix).toString()}}}});
    });
}
