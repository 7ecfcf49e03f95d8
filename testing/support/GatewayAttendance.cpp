/*
 * Keeps an attendance store in memory and answers the gateway's attendance requests from it.
 * install() fills the store from the world, generates past punches and registers handlers that
 * share it through one shared pointer. Punches, whether sent by a client, generated, seeded or
 * made by a local action, go through recordPunch(), which judges them by the member's rule and
 * writes them into a day record; dayAnswer() later turns that record into the answer. The store's
 * mutex guards this state: the free helpers take no lock and expect the caller to hold it.
 * install() comes first, then restoreState() and useApprovals(), which both work on what it
 * loaded.
 */
#include "GatewayAttendance.h"

#include "GatewayApprovals.h"

#include "FakeGateway.h"
#include "GatewayWorld.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kMinuteMs = 60000;
constexpr qint64 kDayMs = 86400000;

// The negative "ret" marks a refusal, and the local "attendance" endpoint turns it into HTTP
// status 400.
QJsonObject attendFailure(const QString &msg)
{
    return QJsonObject{{"ret", -1}, {"msg", msg}};
}

// Sets the outer "ret" to 0 whatever the fields hold. A "ret" nested inside "object", as the
// device and rights answers have, is left alone.
QJsonObject attendOk(const QJsonObject &fields = {})
{
    QJsonObject out = fields;
    out.insert("ret", 0);
    if (!out.contains("msg"))
        out.insert("msg", QString());
    return out;
}

// Ids and times may be JSON numbers or text, so both are compared as text. A number is cut to its
// integer part, which keeps a millisecond time out of exponent notation but also turns 39.9 into
// "39": coordinates keep their decimals only when they are given as text. A missing value gives an
// empty text.
QString attendText(const QJsonValue &value)
{
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return value.toVariant().toString();
}

// Uses the local time zone, as the day keys of the store do. Keys made any other way would miss
// the stored records.
qint64 midnightOf(qint64 ms)
{
    const QDate day = QDateTime::fromMSecsSinceEpoch(ms).date();
    return QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch();
}

// Minutes after the day's midnight of an "HH:mm" time; hours past 23 are
// the next day. -1 for a text that is no time.
qint64 minutesOf(const QString &time)
{
    // "09:30" gives 570 and "26:00" gives 1560, which is two in the morning of the next day.
    // value() yields an empty text for a missing part, so index 1 can be read before the size is
    // checked.
    const QStringList parts = time.split(QLatin1Char(':'));
    bool hourOk = false;
    bool minuteOk = false;
    const qint64 hour = parts.value(0).toLongLong(&hourOk);
    const qint64 minute = parts.value(1).toLongLong(&minuteOk);
    if (parts.size() != 2 || !hourOk || !minuteOk || hour < 0 || hour > 47 || minute < 0 || minute > 59)
        return -1;
    return hour * 60 + minute;
}

// The rule's field that times a punch kind; the noon pair only on a
// two-shift rule.
QString plannedField(const QJsonObject &rule, int kind)
{
    // On a rule without two shifts, kind 3 falls back to "onTime" and kind 4 to "offTime". With
    // two shifts the day runs 1, 4, 3, 2: on duty, off at noon, on again after noon, off duty.
    const bool twoShifts = rule.value("attendType").toString() == QLatin1String("2");
    if (twoShifts && kind == 3)
        return QStringLiteral("onTimeNoon");
    if (twoShifts && kind == 4)
        return QStringLiteral("offTimeNoon");
    return kind == 1 || kind == 3 ? QStringLiteral("onTime") : QStringLiteral("offTime");
}

// A finite number, or nothing.
std::optional<double> coordinateOf(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Great-circle distance in whole metres, from coordinates in degrees. Rounding can push the cosine
// of two equal points slightly above 1, where acos() gives NaN, so it is clamped first. For scale,
// 0.02 degrees of latitude is about 2224 m and 0.0003 degrees about 33 m.
double metresBetween(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double r = 0.017453292519943295;
    const double c = std::sin(lat1 * r) * std::sin(lat2 * r)
        + std::cos(lat1 * r) * std::cos(lat2 * r) * std::cos((lon2 - lon1) * r);
    return std::round(std::acos(std::clamp(c, -1.0, 1.0)) * 6371000.0);
}

// The id a day record is explained under (1910 "rId").
QString dayId(const QString &mid, qint64 midnight)
{
    return mid + QLatin1Char('-') + QString::number(midnight);
}

// Completes the field names of a day record: kind 1 is stored under "gmtOn", "statusOn" and so on.
// The empty result for an unknown kind doubles as a validity test in several callers.
QString suffixOf(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("On");
    case 2: return QStringLiteral("Off");
    case 3: return QStringLiteral("OnNoon");
    case 4: return QStringLiteral("OffNoon");
    default: return {};
    }
}

// A small random source of its own, seeded from the world.
struct AttendRandom {
    // Must not be 0: the shifts and xors below would then yield 0 forever.
    quint64 state;
    quint64 next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    // Gives 0 to bound - 1. A bound of 0 or less gives 0 and leaves the state as it was.
    qint64 below(qint64 bound) { return bound > 0 ? qint64(next() % quint64(bound)) : 0; }
};

// One punch before it is judged. "midnight" names the day it counts for and "at" the moment it
// happened; the two can lie on different dates when a shift runs past midnight.
struct Punch {
    QString mid;
    int kind = 0;
    qint64 midnight = 0;
    qint64 at = 0;
    double lat = 0;
    double lon = 0;
    QString mac;
    QString model;
    QString addr;
    QString adName;
    QString files;
    QString photos;
    QString comm;
    bool newDevice = false;
};

}  // namespace

// Reads the offset without locking, so the caller holds the store's mutex;
// GatewayAttendance::nowMs() is the variant that takes it.
qint64 GatewayAttendance::Store::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch() + clockOffsetMs;
}

namespace {

using Store = GatewayAttendance::Store;

// A rule that asks for it ("onTimeFromStart": minutes) starts its day at the
// gateway's start plus those minutes and ends it nine hours later ("shift":
// minutes, when given), so a run at any hour falls inside its on-duty window;
// a short shift puts its off-duty time within reach at once too.
void applyStartTime(QJsonObject &rule, qint64 nowMs)
{
    if (!rule.contains("onTimeFromStart"))
        return;
    // A start at 14:20 with "onTimeFromStart" 30 gives 14:50 to 23:50. The remainder keeps the
    // on-duty time below 24:00, while the off-duty time may pass it: a start at 20:00 with 0 gives
    // 20:00 to "29:00", five the next morning. With the shift capped at 24 hours the latest end is
    // "47:59", the last time minutesOf() accepts.
    const QTime start = QDateTime::fromMSecsSinceEpoch(nowMs).time();
    const int on = (start.hour() * 60 + start.minute() + rule.value("onTimeFromStart").toInt()) % (24 * 60);
    const int off = on + std::clamp(rule.value("shift").toInt(9 * 60), 0, 24 * 60);
    rule.insert("onTime", QString::asprintf("%02d:%02d", on / 60, on % 60));
    rule.insert("offTime", QString::asprintf("%02d:%02d", off / 60, off % 60));
}

// "dates" holds weekdays as Qt counts them, 1 for Monday to 7 for Sunday, as numbers or text. Only
// this weekly list is consulted, not the holidays, and an empty rule has no work days.
bool isWorkDay(const QJsonObject &rule, qint64 midnight)
{
    const int weekday = QDateTime::fromMSecsSinceEpoch(midnight).date().dayOfWeek();
    for (const QJsonValue &d : rule.value("dates").toArray()) {
        if (attendText(d).toInt() == weekday)
            return true;
    }
    return false;
}

// The rule as the client reads it: its targets instead of the member list.
QJsonObject ruleAnswer(const QJsonObject &rule)
{
    // Changes a copy, so the stored rule keeps its "members".
    QJsonObject out = rule;
    out.remove("members");
    QJsonArray targets;
    for (const QJsonValue &m : rule.value("members").toArray())
        targets.append(QJsonObject{{"type", 1}, {"mid", attendText(m)}});
    // A rule written by an administrator answers the targets he chose.
    if (rule.contains("targets"))
        targets = out.take("targets").toArray();
    // A "targets" field wins over the member list even when it is empty, and take() has already
    // removed it from the answer under its own name.
    out.insert("manList", targets);
    out.insert("isAllAttendanceMans", false);
    out.insert("wuchaDesc", rule.value("deviation").toString() + QStringLiteral("米"));
    // The weekly days as work-day entries that follow the rule's own times.
    if (!out.contains("dateList")) {
        // Built only when the rule has no "dateList" of its own. "dates" [1, 2] becomes two
        // entries with "date" 1 and 2 and "customTime" 2.
        QJsonArray dateList;
        for (const QJsonValue &d : rule.value("dates").toArray())
            dateList.append(QJsonObject{{"date", attendText(d).toInt()}, {"customTime", 2}});
        out.insert("dateList", dateList);
    }
    // These two fields only steer applyStartTime(); the client gets the times computed from them.
    out.remove("onTimeFromStart");
    out.remove("shift");
    return out;
}

// A day as 1909 answers it: the stored punches on the day's frame.
QJsonObject dayAnswer(const Store &s, const QString &mid, qint64 midnight)
{
    // A copy, so nothing added below reaches the store. A day without punches starts as an empty
    // object and still gets its frame.
    QJsonObject day = s.days.value(mid).value(midnight);
    day.insert("mid", mid);
    day.insert("coId", s.coId);
    day.insert("recordDate", QString::number(midnight));
    day.insert("id", dayId(mid, midnight));
    // A member without a rule gets no "ruId" and no "attendType", and "extra" only if the stored
    // day has it. For the others a stored "extra" stands; without one it is 1 on a work day of the
    // rule and 2 on any other day.
    const QString rId = s.ruleOfMember.value(mid);
    if (!rId.isEmpty()) {
        const QJsonObject rule = s.rules.value(rId);
        day.insert("ruId", rId);
        day.insert("attendType", rule.value("attendType").toString(QStringLiteral("1")));
        if (!day.contains("extra"))
            day.insert("extra", isWorkDay(rule, midnight) ? 1 : 2);
    }
    // Once useApprovals() has connected the approvals, they are the only source for exceptions:
    // ids and lists stored with the day are dropped here and rebuilt, so a withdrawn handling
    // cannot linger in the answer. Before that, the stored ones are answered.
    if (s.handlingsOf) {
        // The approvals say which exceptions were filed for this day.
        for (const int kind : {1, 2, 3, 4})
            day.remove("approveId" + suffixOf(kind));
        QJsonArray appList;
        for (const QJsonObject &h : s.handlingsOf(mid)) {
            // The handling belongs to this day when its time lies from midnight up to, but not
            // including, 24 hours later. A missing "rDate" reads as 0 and so does not match a
            // present-day record.
            const qint64 rDate = attendText(h.value("rDate")).toLongLong();
            if (rDate < midnight || rDate >= midnight + kDayMs)
                continue;
            // One handling may explain several punches: "1,4" sets both "approveIdOn" and
            // "approveIdOffNoon". Unknown kinds are passed over, because an empty suffix would
            // write a plain "approveId".
            for (const QString &kind : attendText(h.value("aTypes")).split(QLatin1Char(','), Qt::SkipEmptyParts))
                if (const QString suffix = suffixOf(kind.toInt()); !suffix.isEmpty())
                    day.insert("approveId" + suffix, h.value("aId"));
            // "rDate" and "aTypes" serve only the matching above and are not part of the list
            // entry.
            QJsonObject entry = h;
            entry.remove("rDate");
            entry.remove("aTypes");
            appList.append(entry);
        }
        day.insert("appList", appList);
    }
    if (!day.contains("appList"))
        day.insert("appList", QJsonArray());
    return day;
}

// Judges the punch by the member's rule and writes it into his day.
QJsonObject recordPunch(Store &s, const Punch &p)
{
    // The caller holds the store's mutex and passes a kind from 1 to 4. Nothing is refused here: a
    // punch by a member without a rule is stored as in time and in range.
    const QString suffix = suffixOf(p.kind);
    const QJsonObject rule = s.rules.value(s.ruleOfMember.value(p.mid));
    // 1 means in time, 2 late on duty or early off duty.
    qint64 status = 1;
    // 1 means within range of one of the rule's places, 2 outside.
    qint64 locusErr = 1;
    qint64 duration = 0;
    qint64 distance = 0;
    if (!rule.isEmpty()) {
        const bool onDuty = p.kind == 1 || p.kind == 3;
        const qint64 minutes = minutesOf(rule.value(plannedField(rule, p.kind)).toString());
        // A rule without a readable time for this kind gives -1. The punch then keeps status 1,
        // but its place is still judged.
        if (minutes >= 0) {
            const qint64 planned = p.midnight + minutes * kMinuteMs;
            if (onDuty) {
                // The minutes of grace count only when "late" is 2. They decide whether the punch
                // is late, not by how much: with 09:00 and 10 minutes of grace, 09:08 is in time,
                // while 09:12 is late with a duration of 12, not 2. Without grace, 09:00:30 is
                // late with a duration of 0, since whole minutes are kept.
                const qint64 allowed = rule.value("late").toInt() == 2 ? rule.value("lTime").toInt() : 0;
                if (p.at > planned + allowed * kMinuteMs) {
                    status = 2;
                    duration = (p.at - planned) / kMinuteMs;
                }
            } else {
                // The mirror image for leaving: with 18:00 and 10 minutes of grace, 17:52 is in
                // time and 17:45 is early by 15.
                const qint64 allowed = rule.value("early").toInt() == 2 ? rule.value("eTime").toInt() : 0;
                if (p.at < planned - allowed * kMinuteMs) {
                    status = 2;
                    duration = (planned - p.at) / kMinuteMs;
                }
            }
        }
        // Read through a variant so that a number and a text both work. A missing value is 0,
        // which puts any place out of range.
        const double tolerance = rule.value("deviation").toVariant().toString().toDouble();
        // -1 stands for no place seen yet; real distances are never negative.
        double nearest = -1;
        for (const QJsonValue &v : rule.value("locusList").toArray()) {
            const QJsonObject place = v.toObject();
            const double d = metresBetween(p.lat, p.lon, attendText(place.value("pointx")).toDouble(),
                                           attendText(place.value("pointy")).toDouble());
            nearest = nearest < 0 ? d : std::min(nearest, d);
        }
        // The limit itself is already outside. With a tolerance of 300, a punch 450 m from the
        // nearest place is stored with distance 150, the metres beyond the limit. A rule without
        // places puts the punch out of range with distance 0.
        if (nearest < 0 || nearest >= tolerance) {
            locusErr = 2;
            distance = nearest < 0 ? 0 : qint64(nearest - tolerance);
        }
    }
    // Starts from the stored day so that its other punches, explanations and approvals survive. A
    // second punch of the same kind overwrites the first one's time and verdict.
    QJsonObject day = s.days.value(p.mid).value(p.midnight);
    day.insert("gmt" + suffix, QString::number(p.at));
    day.insert("status" + suffix, status);
    day.insert("locusErr" + suffix, locusErr);
    day.insert("modelErr" + suffix, p.newDevice ? 2 : 1);
    // "px" holds the latitude and "py" the longitude, the same order as "pointx" and "pointy".
    day.insert("px" + suffix, QString::number(p.lat, 'f', 6));
    day.insert("py" + suffix, QString::number(p.lon, 'f', 6));
    day.insert("addr" + suffix, p.addr);
    day.insert("adName" + suffix, p.adName);
    day.insert("model" + suffix, p.model);
    day.insert("files" + suffix, p.files);
    // Photos and the comment are written only when sent, so a repeated punch without them keeps
    // those of the earlier one.
    if (!p.photos.isEmpty())
        day.insert("photos" + suffix, p.photos);
    if (!p.comm.isEmpty())
        day.insert("comm" + suffix, p.comm);
    day.insert("duration" + suffix, QString::number(duration));
    day.insert("distance" + suffix, QString::number(distance));
    // Only the exception is stored. On a work day "extra" stays absent and dayAnswer() works it
    // out from the rule.
    if (!rule.isEmpty() && !isWorkDay(rule, p.midnight))
        day.insert("extra", 2);
    s.days[p.mid].insert(p.midnight, day);
    return attendOk({{"msg", QStringLiteral("打卡成功")},
                     {"object", QJsonObject{{"gmt", QString::number(p.at)},
                                            {"status", status},
                                            {"locusErr", locusErr},
                                            {"modelErr", p.newDevice ? 2 : 1}}}});
}

// Weeks of punches before today on the members' work days: mostly in time
// and in range, now and then late, early or away, some late days excused.
void generateHistory(Store &s, int days, quint64 seed)
{
    // The same seed gives the same sequence, and the added constant keeps a seed of 0 from
    // producing the state 0. All members draw from this one sequence in turn, so an additional
    // draw anywhere changes what follows it.
    AttendRandom random{seed * 2654435761ULL + 88172645463325252ULL};
    const qint64 today = midnightOf(s.nowMs());
    for (auto it = s.ruleOfMember.cbegin(); it != s.ruleOfMember.cend(); ++it) {
        const QJsonObject rule = s.rules.value(it.value());
        // first() of an empty array is an undefined value and becomes an empty object, so a rule
        // without places does not stop the generation.
        const QJsonObject place = rule.value("locusList").toArray().first().toObject();
        const bool twoShifts = rule.value("attendType").toString() == QLatin1String("2");
        for (int back = days; back >= 1; --back) {
            // Aims at noon of the wanted day before going back to its midnight. Subtracting whole
            // days from a midnight could land on the wrong date when a clock change makes a day 23
            // or 25 hours long.
            const qint64 midnight = midnightOf(today - back * kDayMs + kDayMs / 2);
            if (!isWorkDay(rule, midnight))
                continue;
            // In the order of the day for two shifts: 1, 4, 3, 2.
            const QList<int> kinds = twoShifts ? QList<int>{1, 4, 3, 2} : QList<int>{1, 2};
            for (int kind : kinds) {
                const bool onDuty = kind == 1 || kind == 3;
                const qint64 planned = midnight + minutesOf(rule.value(plannedField(rule, kind)).toString()) * kMinuteMs;
                // About one punch in eight misses its time by 5 to 44 minutes; the rest are 0 to
                // 19 minutes on the good side. The sign is turned for off duty below: a shift of
                // -7 means 08:53 for a 09:00 start and 18:07 for an 18:00 end.
                const bool off = random.below(8) == 0;
                const qint64 shift = (off ? 5 + random.below(40) : -random.below(20)) * kMinuteMs;
                Punch p;
                p.mid = it.key();
                p.kind = kind;
                p.midnight = midnight;
                p.at = onDuty ? planned + shift : planned - shift;
                // About one in twelve lies some 2.2 km north of the place, the rest about 33 m.
                // Whether either counts as out of range is left to the rule's tolerance in
                // recordPunch().
                const bool away = random.below(12) == 0;
                p.lat = attendText(place.value("pointx")).toDouble() + (away ? 0.02 : 0.0003);
                p.lon = attendText(place.value("pointy")).toDouble();
                p.addr = place.value("addr").toString();
                p.adName = place.value("adName").toString();
                p.model = QStringLiteral("iPhone 8");
                recordPunch(s, p);
            }
            // Read back after the punches, because the status is known only once recordPunch() has
            // judged them.
            QJsonObject day = s.days[it.key()].value(midnight);
            // Half of the late mornings get an exception. The draw happens only for late ones,
            // since && stops before it otherwise.
            if (day.value("statusOn").toInt() == 2 && random.below(2) == 0) {
                const QString aId = QStringLiteral("%1%2").arg(it.key()).arg(back);
                day.insert("approveIdOn", aId);
                day.insert("appList", QJsonArray{QJsonObject{{"aId", aId},
                                                             {"aStatus", "3"},
                                                             {"reason", QString::number(1 + random.below(4))},
                                                             {"lastMid", rule.value("createMid").toString()}}});
                s.days[it.key()].insert(midnight, day);
            }
        }
    }
}

// Days written out punch by punch, so that the clock-in screen shows each
// slot state: {"mid", "back": days before today, "punches": [{"aType",
// "minutes": off the planned time (late on duty, early off duty when
// positive), "away": out of range}], "approved": {"aType", "reason"}}.
void seedDays(Store &s, const QJsonArray &seeded)
{
    // Runs after generateHistory(), whose record of the same day it replaces.
    const qint64 today = midnightOf(s.nowMs());
    for (const QJsonValue &v : seeded) {
        const QJsonObject seed = v.toObject();
        const QString mid = attendText(seed.value("mid"));
        const QJsonObject rule = s.rules.value(s.ruleOfMember.value(mid));
        // Without a rule there are no planned times to offset the punches from.
        if (rule.isEmpty())
            continue;
        const qint64 midnight = midnightOf(today - seed.value("back").toInt(1) * kDayMs + kDayMs / 2);
        // Drops the generated day first; recordPunch() builds on the stored record, and generated
        // punches would otherwise remain in slots meant to be empty.
        s.days[mid].remove(midnight);
        const QJsonObject place = rule.value("locusList").toArray().first().toObject();
        for (const QJsonValue &pv : seed.value("punches").toArray()) {
            const QJsonObject punch = pv.toObject();
            Punch p;
            p.mid = mid;
            p.kind = attendText(punch.value("aType")).toInt();
            const bool onDuty = p.kind == 1 || p.kind == 3;
            const qint64 planned = midnight + minutesOf(rule.value(plannedField(rule, p.kind)).toString()) * kMinuteMs;
            // 12 minutes mean 09:12 for a 09:00 start, but 17:48 for an 18:00 end. Negative
            // minutes move a punch to the good side of its time.
            const qint64 off = punch.value("minutes").toInt() * kMinuteMs;
            p.midnight = midnight;
            p.at = onDuty ? planned + off : planned - off;
            p.lat = attendText(place.value("pointx")).toDouble() + (punch.value("away").toBool() ? 0.02 : 0.0003);
            p.lon = attendText(place.value("pointy")).toDouble();
            p.addr = place.value("addr").toString();
            p.adName = place.value("adName").toString();
            p.model = QStringLiteral("iPhone 8");
            recordPunch(s, p);
        }
        const QJsonObject approved = seed.value("approved").toObject();
        if (!approved.isEmpty()) {
            QJsonObject day = s.days[mid].value(midnight);
            // The prefix keeps these ids apart from those generateHistory() forms from the member
            // id and the day count alone.
            const QString aId = QStringLiteral("seed%1%2").arg(mid).arg(seed.value("back").toInt(1));
            day.insert("approveId" + suffixOf(attendText(approved.value("aType")).toInt()), aId);
            day.insert("appList", QJsonArray{QJsonObject{{"aId", aId},
                                                         {"aStatus", "3"},
                                                         {"reason", attendText(approved.value("reason"))},
                                                         {"lastMid", rule.value("createMid").toString()}}});
            s.days[mid].insert(midnight, day);
        }
    }
}

// Every id of a comma list is a punch photo the member uploaded.
bool ownPhotos(const Store &s, const QString &mid, const QString &ids)
{
    // An empty list passes, as a punch need not carry photos. One foreign or unknown id refuses
    // the whole list.
    for (const QString &id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!s.photos.value(mid).contains(id))
            return false;
    }
    return true;
}

QJsonObject bodyOf(const GatewayRequest &r)
{
    // Takes a JSON object, or the request's pairs when the body is empty, no JSON or an empty
    // object. Pairs arrive as text, which is why apply() reads ids and numbers through
    // attendText().
    QJsonObject body = QJsonDocument::fromJson(r.body).object();
    if (body.isEmpty()) {
        for (auto it = r.pairs.begin(); it != r.pairs.end(); ++it)
            body.insert(it.key(), it.value());
    }
    return body;
}

}  // namespace

GatewayAttendance::GatewayAttendance(FakeGateway &gateway)
    : m_gateway(gateway), m_store(std::make_shared<Store>())
{
}

GatewayAttendance::~GatewayAttendance() = default;

qint64 GatewayAttendance::nowMs() const
{
    std::lock_guard lock(m_store->mutex);
    return m_store->nowMs();
}

// The record as stored, without the frame dayAnswer() adds; an empty object when the day has none.
QJsonObject GatewayAttendance::day(const QString &mid, qint64 midnightMs) const
{
    std::lock_guard lock(m_store->mutex);
    return m_store->days.value(mid).value(midnightMs);
}

// Takes no lock: the caller already holds the mutex of the store it passes in.
QJsonObject GatewayAttendance::dayAnswerOf(const Store &store, const QString &mid, qint64 midnightMs)
{
    return dayAnswer(store, mid, midnightMs);
}

// Hands the exceptions found in the stored days to the approvals and makes them the source from
// then on. It must follow install(), as there are no days to read before. The approvals are kept
// by reference and have to outlive the handlers that use them.
void GatewayAttendance::useApprovals(GatewayApprovals &approvals)
{
    QList<QJsonObject> seeded;
    {
        // Held for this block only. dayRecords below takes the same mutex, so the handlings are
        // collected first and passed on after it is released.
        std::lock_guard lock(m_store->mutex);
        const QJsonArray members = m_gateway.world().value("members").toArray();
        for (const QJsonValue &m : members) {
            const QString mid = attendText(m.toObject().value("mid"));
            for (auto it = m_store->days.value(mid).cbegin(); it != m_store->days.value(mid).cend(); ++it) {
                for (const QJsonValue &v : it->value("appList").toArray()) {
                    QJsonObject h = v.toObject();
                    // Finds the punches this handling explains by comparing its id with the day's
                    // approval ids: a match in "approveIdOn" alone gives "1".
                    QStringList kinds;
                    for (const int kind : {1, 2, 3, 4})
                        if (attendText(it->value("approveId" + suffixOf(kind))) == attendText(h.value("aId")))
                            kinds.append(QString::number(kind));
                    h.insert("mid", mid);
                    h.insert("rDate", QString::number(it.key()));
                    h.insert("aTypes", kinds.join(QLatin1Char(',')));
                    seeded.append(h);
                }
            }
        }
    }
    // The clock records of a day that an exception explains, as its detail lists them.
    const auto dayRecords = [store = m_store](const QString &mid, qint64 rDate, const QStringList &kinds) {
        // Takes the mutex itself, so it must be called while the caller does not hold it.
        std::lock_guard lock(store->mutex);
        // The day that holds rDate; a day without a punch is rDate's own.
        qint64 midnight = rDate;
        for (auto it = store->days.value(mid).cbegin(); it != store->days.value(mid).cend(); ++it)
            if (rDate >= it.key() && rDate < it.key() + kDayMs)
                midnight = it.key();
        const QJsonObject day = dayAnswer(*store, mid, midnight);
        QJsonArray records;
        for (const QString &kind : kinds) {
            const QString suffix = suffixOf(kind.toInt());
            if (suffix.isEmpty())
                continue;
            // A kind without a punch still yields a record, with empty statuses and no
            // "attendTime".
            QJsonObject record{{"type", attendText(day.value("attendType"))},
                               {"attendType", kind},
                               {"recordDate", midnight},
                               {"locusStatus", attendText(day.value("locusErr" + suffix))},
                               {"timeStatus", attendText(day.value("status" + suffix))},
                               {"addr", day.value("addr" + suffix)},
                               {"px", day.value("px" + suffix)},
                               {"py", day.value("py" + suffix)}};
            if (day.contains("gmt" + suffix))
                record.insert("attendTime", attendText(day.value("gmt" + suffix)));
            records.append(record);
        }
        return records;
    };
    // Without a decider on record, an administrator of the world decided.
    QStringList admins;
    for (const QJsonValue &m : m_gateway.world().value("members").toArray())
        if (m.toObject().value("roleId").toInt(1) >= 3)
            admins.append(attendText(m.toObject().value("mid")));
    for (QJsonObject h : std::as_const(seeded)) {
        if (attendText(h.value("lastMid")).isEmpty()) {
            // A member cannot have decided on his own exception. When no other administrator
            // exists the handling is skipped, and once the approvals are connected the day no
            // longer shows it.
            QStringList others = admins;
            others.removeAll(attendText(h.value("mid")));
            if (others.isEmpty())
                continue;
            h.insert("lastMid", others.first());
        }
        // A seeded handling lists its day's records as a filed one does.
        h.insert("attendanceList", dayRecords(attendText(h.value("mid")), attendText(h.value("rDate")).toLongLong(),
                                              attendText(h.value("aTypes")).split(QLatin1Char(','), Qt::SkipEmptyParts)));
        approvals.seedAttendanceHandling(h);
    }
    // Connected after the seeding: until "handlingsOf" is set, dayAnswer() still reads the
    // exceptions stored with the days, which the seeding above relies on.
    approvals.setDayRecords(dayRecords);
    std::lock_guard lock(m_store->mutex);
    m_store->handlingsOf = [&approvals](const QString &mid) { return approvals.attendanceHandlings(mid); };
}

// Covers rules, settings, days, known devices and the start day. The clock offset and the uploaded
// photos are not included.
QJsonObject GatewayAttendance::saveState() const
{
    std::lock_guard lock(m_store->mutex);
    const Store &s = *m_store;
    QJsonObject rules;
    for (auto it = s.rules.cbegin(); it != s.rules.cend(); ++it)
        rules.insert(it.key(), *it);
    QJsonObject settings;
    for (auto it = s.settings.cbegin(); it != s.settings.cend(); ++it)
        settings.insert(it.key(), *it);
    QJsonObject days;
    for (auto it = s.days.cbegin(); it != s.days.cend(); ++it) {
        QJsonObject ofMember;
        // Midnights become text because JSON object keys are text; restoreState() parses them
        // back.
        for (auto d = it->cbegin(); d != it->cend(); ++d)
            ofMember.insert(QString::number(d.key()), *d);
        days.insert(it.key(), ofMember);
    }
    QJsonObject devices;
    // Goes by "hadDevice" rather than "devices", so a member whose devices were all forgotten is
    // saved with an empty list and still counts as having had one after a restart.
    for (const QString &mid : s.hadDevice) {
        QJsonArray known;
        for (const QString &mac : s.devices.value(mid))
            known.append(mac);
        devices.insert(mid, known);
    }
    return {{"rules", rules},
            {"settings", settings},
            {"days", days},
            {"devices", devices},
            {"shiftDay", QString::number(s.shiftDay)}};
}

// Lays saved state over what install() has loaded, so it has to run after it: the known rules and
// today's "shiftDay" come from there.
void GatewayAttendance::restoreState(const QJsonObject &state)
{
    std::lock_guard lock(m_store->mutex);
    Store &s = *m_store;
    const QJsonObject rules = state.value("rules").toObject();
    // Times set by a start earlier today stand; a new day starts anew.
    const bool sameDay = state.value("shiftDay").toString().toLongLong() == s.shiftDay;
    for (auto it = rules.constBegin(); it != rules.constEnd(); ++it) {
        // Rules the store does not already hold are left out.
        if (!s.rules.contains(it.key()))
            continue;
        QJsonObject rule = it->toObject();
        // The clock times saved on an earlier day belong to that day's start, so they are computed
        // again. A rule whose times were set by hand no longer has "onTimeFromStart" and passes
        // through unchanged.
        if (!sameDay)
            applyStartTime(rule, s.nowMs());
        s.rules.insert(it.key(), rule);
    }
    const QJsonObject settings = state.value("settings").toObject();
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it)
        s.settings.insert(it.key(), it->toObject());
    const QJsonObject days = state.value("days").toObject();
    for (auto it = days.constBegin(); it != days.constEnd(); ++it) {
        const QJsonObject ofMember = it->toObject();
        for (auto d = ofMember.constBegin(); d != ofMember.constEnd(); ++d) {
            bool ok = false;
            const qint64 midnight = d.key().toLongLong(&ok);
            // A saved day replaces the generated one of the same midnight; generated days without
            // a saved counterpart stay. Keys that are no number are ignored.
            if (ok)
                s.days[it.key()].insert(midnight, d->toObject());
        }
    }
    const QJsonObject devices = state.value("devices").toObject();
    for (auto it = devices.constBegin(); it != devices.constEnd(); ++it) {
        // Recorded even for an empty device list, which is what makes the member's next device
        // count as new.
        s.hadDevice.insert(it.key());
        QSet<QString> known;
        for (const QJsonValue &mac : it->toArray())
            known.insert(mac.toString());
        s.devices.insert(it.key(), known);
    }
}

// The order inside matters: the company id is the default for rules and settings, and the rules
// with their final times must be stored before any history is generated from them.
void GatewayAttendance::install()
{
    const QJsonObject world = m_gateway.world();
    const QJsonObject section = world.value("attendance").toObject();
    {
        std::lock_guard lock(m_store->mutex);
        Store &s = *m_store;
        // Read first, as rules and settings without a "coId" take this one.
        s.coId = attendText(world.value("company").toObject().value("coId"));
        s.shiftDay = midnightOf(s.nowMs());
        const QHash<QString, QString> people = GatewayWorld::companyPeople(world);
        for (auto it = people.cbegin(); it != people.cend(); ++it)
            s.companyMembers.insert(it.key());
        for (const QJsonValue &v : section.value("rules").toArray()) {
            QJsonObject rule = v.toObject();
            const QString rId = attendText(rule.value("rId"));
            rule.insert("rId", rId);
            if (!rule.contains("coId"))
                rule.insert("coId", s.coId);
            // A member listed in several rules ends up with the last one.
            for (const QJsonValue &m : rule.value("members").toArray())
                s.ruleOfMember.insert(attendText(m), rId);
            applyStartTime(rule, s.nowMs());
            s.rules.insert(rId, rule);
        }
        for (const QJsonValue &v : section.value("settings").toArray()) {
            const QJsonObject setting = v.toObject();
            const QString coId = setting.contains("coId") ? attendText(setting.value("coId")) : s.coId;
            // Settings are kept per member and company under "mid+coId", the key both setting
            // handlers build again.
            s.settings.insert(attendText(setting.value("mid")) + QLatin1Char('+') + coId, setting);
        }
        for (const QJsonValue &v : section.value("holidays").toArray())
            s.holidays.append(v.toObject());
        for (const QJsonValue &v : section.value("reportRules").toArray())
            s.reportRules.append(v.toObject());
        const quint64 seed = quint64(world.value("generate").toObject().value("seed").toInteger(28));
        generateHistory(s, section.value("historyDays").toInt(21), seed);
        // Must come after generateHistory(), or the generated punches would be added to the
        // hand-written days.
        seedDays(s, section.value("seededDays").toArray());
        for (const QJsonValue &m : section.value("managers").toArray())
            s.managers.insert(attendText(m));
        for (const QJsonValue &m : section.value("reportViewers").toArray())
            s.reportViewers.insert(attendText(m));
        for (const QJsonValue &m : world.value("members").toArray()) {
            const QJsonObject member = m.toObject();
            s.roles.insert(attendText(member.value("mid")), member.value("roleId").toInt(1));
        }
    }
    // Handlers capture this copy, so the store lives as long as any of them.
    const std::shared_ptr<Store> store = m_store;
    // Whether the caller belongs to the company he names; a failure text when not.
    const auto outsider = [store](const GatewayRequest &r) -> QString {
        // Locks and releases on its own. Handlers therefore call it before taking the mutex, as
        // one thread would otherwise lock it twice.
        std::lock_guard lock(store->mutex);
        if (r.value("mCoId") != store->coId || !store->companyMembers.contains(r.value("mid")))
            return QStringLiteral("你不是该企业的成员");
        return {};
    };

    m_gateway.on(kServerTime, [store](const GatewayRequest &) {
        std::lock_guard lock(store->mutex);
        return attendOk({{"object", store->nowMs()}});
    });
    m_gateway.on(kSetting, [store, outsider](const GatewayRequest &r) {
        if (const QString refused = outsider(r); !refused.isEmpty())
            return attendFailure(refused);
        std::lock_guard lock(store->mutex);
        const QString key = r.value("mid") + QLatin1Char('+') + r.value("mCoId");
        // A member who saved nothing gets a success without "object".
        if (!store->settings.contains(key))
            return attendOk();
        return attendOk({{"object", store->settings.value(key)}});
    });
    m_gateway.on(kSaveSetting, [store, outsider](const GatewayRequest &r) {
        if (const QString refused = outsider(r); !refused.isEmpty())
            return attendFailure(refused);
        // Left is the name sent, right the name stored; the reminder fields differ between the
        // two.
        static const QList<QPair<const char *, const char *>> fields{
            {"onRemind", "remindOn"},     {"offRemind", "remindOff"},     {"onRemindNoon", "remindOnNoon"},
            {"offRemindNoon", "remindOffNoon"}, {"onTime", "onTime"},     {"offTime", "offTime"},
            {"onTimeNoon", "onTimeNoon"}, {"offTimeNoon", "offTimeNoon"}, {"isAuto", "isAuto"},
            {"rankRemind", "rankRemind"}, {"praiseRemind", "praiseRemind"}};
        std::lock_guard lock(store->mutex);
        const QString key = r.value("mid") + QLatin1Char('+') + r.value("mCoId");
        // Starts from the stored setting, so fields that are not sent keep their values.
        QJsonObject setting = store->settings.value(key);
        setting.insert("mid", r.value("mid"));
        setting.insert("coId", r.value("mCoId"));
        for (const auto &[sent, stored] : fields) {
            if (!r.pairs.contains(QLatin1String(sent)))
                continue;
            bool ok = false;
            const qint64 value = r.value(QLatin1String(sent)).toLongLong(&ok);
            // Returns before the copy is stored, so one bad number leaves the whole setting
            // unchanged.
            if (!ok)
                return attendFailure(QStringLiteral("设置有误"));
            setting.insert(QLatin1String(stored), value);
        }
        store->settings.insert(key, setting);
        return attendOk({{"msg", QStringLiteral("设置成功")}});
    });
    m_gateway.on(kDay, [store, outsider](const GatewayRequest &r) {
        if (const QString refused = outsider(r); !refused.isEmpty())
            return attendFailure(refused);
        // A member reads only his own days here; an empty "memberId" means himself.
        const QString asked = r.value("memberId");
        if (!asked.isEmpty() && asked != r.value("mid"))
            return attendFailure(QStringLiteral("无权查看"));
        const QStringList parts = r.value("rDate").split(QLatin1Char('-'));
        // Accepts "2024-3-5" as well as "2024-03-05". A part that is no number reads as 0, which
        // makes the date invalid.
        const QDate date = parts.size() == 3 ? QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt()) : QDate();
        if (!date.isValid())
            return attendFailure(QStringLiteral("日期有误"));
        std::lock_guard lock(store->mutex);
        return attendOk({{"object", dayAnswer(*store, r.value("mid"), QDateTime(date, QTime(0, 0)).toMSecsSinceEpoch())}});
    });
    // A rule is read by the members of its company.
    const auto ruleHandler = [store](const GatewayRequest &r) {
        std::lock_guard lock(store->mutex);
        // Asks for a role in the named company instead of using the outsider check, which accepts
        // the world's company only.
        if (!store->roleInCompany(r.value("mid"), r.value("mCoId")))
            return attendFailure(QStringLiteral("你不是该企业的成员"));
        const QJsonObject rule = store->rules.value(r.value("rId"));
        // A rule of another company gets the same answer as one that does not exist.
        if (rule.isEmpty() || attendText(rule.value("coId")) != r.value("mCoId"))
            return attendFailure(QStringLiteral("考勤规则不存在"));
        return attendOk({{"object", ruleAnswer(rule)}});
    };
    m_gateway.on(kRule, ruleHandler);
    m_gateway.on(kDayRule, ruleHandler);
    m_gateway.on(kHolidays, [store](const GatewayRequest &r) {
        bool ok = false;
        const int year = r.value("year").toInt(&ok);
        std::lock_guard lock(store->mutex);
        const int thisYear = QDateTime::fromMSecsSinceEpoch(store->nowMs()).date().year();
        // The limit of five years follows the store's clock, so it moves with the "clock" action.
        if (!ok || std::abs(year - thisYear) > 5)
            return attendFailure(QStringLiteral("年份有误"));
        QJsonArray list;
        for (const QJsonObject &holiday : store->holidays) {
            const QDate date = QDate::fromString(holiday.value("date").toString(), QStringLiteral("yyyy-MM-dd"));
            if (!date.isValid() || date.year() != year)
                continue;
            list.append(QJsonObject{{"date", QString::number(QDateTime(date, QTime(0, 0)).toMSecsSinceEpoch())},
                                    {"type", holiday.value("type").toInt()},
                                    {"year", year}});
        }
        return attendOk({{"list", list}});
    });
    m_gateway.on(kReportRules, [store](const GatewayRequest &r) {
        const QString mid = r.value("mid");
        std::lock_guard lock(store->mutex);
        QJsonArray list;
        for (const QJsonObject &rule : store->reportRules) {
            if (attendText(rule.value("mid")) != mid)
                continue;
            QJsonObject out = rule;
            out.remove("mid");
            out.insert("coId", attendText(rule.value("coId")));
            list.append(out);
        }
        return attendOk({{"list", list}});
    });
    m_gateway.on(kNewDevice, [store, outsider](const GatewayRequest &r) {
        if (const QString refused = outsider(r); !refused.isEmpty())
            return attendFailure(refused);
        std::lock_guard lock(store->mutex);
        const QString mid = r.value("mid");
        // A member's very first device is not new; only a further one is, once "hadDevice" lists
        // him.
        const bool isNew = store->hadDevice.contains(mid) && !store->devices.value(mid).contains(r.value("mac"));
        return attendOk({{"object", QJsonObject{{"ret", isNew ? 1 : 0}}}});
    });
    m_gateway.on(kPunch, [store, outsider](const GatewayRequest &r) {
        if (const QString refused = outsider(r); !refused.isEmpty())
            return attendFailure(refused);
        bool kindOk = false;
        const int kind = r.value("aType").toInt(&kindOk);
        if (!kindOk || kind < 1 || kind > 4)
            return attendFailure(QStringLiteral("打卡类型有误"));
        const auto lat = coordinateOf(r.value("pointx"));
        const auto lon = coordinateOf(r.value("pointy"));
        // Latitude comes first: "pointx" is held to 90 degrees and "pointy" to 180.
        if (!lat || !lon || std::abs(*lat) > 90 || std::abs(*lon) > 180)
            return attendFailure(QStringLiteral("位置信息有误"));
        std::lock_guard lock(store->mutex);
        const qint64 now = store->nowMs();
        const qint64 today = midnightOf(now);
        // Half a day before today's midnight is noon yesterday, whatever a clock change does to
        // the day's length.
        const qint64 yesterday = midnightOf(today - kDayMs / 2);
        bool dateOk = false;
        const qint64 recordDate = r.value("recordDate").toLongLong(&dateOk);
        // Yesterday is allowed for shifts that pass midnight. With an off-duty time of "26:00", a
        // punch at 01:30 sent with yesterday's date is compared with 02:00 today and is 30 minutes
        // early; under today's date it would land in the wrong record.
        if (!dateOk || (recordDate != today && recordDate != yesterday))
            return attendFailure(QStringLiteral("打卡日期有误"));
        const QString mid = r.value("mid");
        const QString mac = r.value("mac");
        const bool selfie = !r.value("sFiIds").isEmpty();
        const bool known = store->devices.value(mid).contains(mac);
        // Decided before the device is registered below, or no device would ever count as new.
        const bool isNew = store->hadDevice.contains(mid) && !known;
        if (mac.isEmpty())
            return attendFailure(QStringLiteral("设备信息有误"));
        if (isNew && !selfie)
            return attendFailure(QStringLiteral("新设备需要自拍验证"));
        if (!ownPhotos(*store, mid, r.value("sFiIds")) || !ownPhotos(*store, mid, r.value("fiIds")))
            return attendFailure(QStringLiteral("照片不存在"));
        Punch p;
        p.mid = mid;
        p.kind = kind;
        p.midnight = recordDate;
        // The time is the store's, never one sent by the client.
        p.at = now;
        p.lat = *lat;
        p.lon = *lon;
        p.mac = mac;
        p.model = r.value("model");
        p.addr = r.value("addr");
        p.adName = r.value("adName");
        p.files = r.value("sFiIds");
        p.photos = r.value("fiIds");
        p.comm = r.value("comm");
        p.newDevice = isNew;
        // Registered only after all checks have passed, so a refused punch does not make its
        // device known.
        store->devices[mid].insert(mac);
        store->hadDevice.insert(mid);
        return recordPunch(*store, p);
    });
    // Administrators above department level hold both rights; the others
    // only when listed. 2127 grants with "ret" 1, 2139 with "ret" 0.
    const auto right = [store, outsider](QSet<QString> Store::*listed, int granted, int refused) {
        return [store, outsider, listed, granted, refused](const GatewayRequest &r) {
            if (const QString outside = outsider(r); !outside.isEmpty())
                return attendFailure(outside);
            std::lock_guard lock(store->mutex);
            const QString mid = r.value("mid");
            // Roles above 2 hold the right without being listed.
            const bool holds = store->roleOf(mid) > 2 || ((*store).*listed).contains(mid);
            return attendOk({{"object", QJsonObject{{"ret", holds ? granted : refused}}}});
        };
    };
    m_gateway.on(kReportRight, right(&Store::reportViewers, 1, 0));
    m_gateway.on(kManageRight, right(&Store::managers, 0, 1));
    m_gateway.on(kExplain, [store, outsider](const GatewayRequest &r) {
        if (const QString refused = outsider(r); !refused.isEmpty())
            return attendFailure(refused);
        const QString comm = r.value("comm").trimmed();
        if (comm.isEmpty())
            return attendFailure(QStringLiteral("请说明原因"));
        // A text that is no number reads as 0, has no suffix and is refused like any unknown kind.
        const QString suffix = suffixOf(r.value("aType").toInt());
        if (suffix.isEmpty())
            return attendFailure(QStringLiteral("打卡类型有误"));
        std::lock_guard lock(store->mutex);
        const QString mid = r.value("mid");
        auto &days = store->days[mid];
        for (auto it = days.begin(); it != days.end(); ++it) {
            // Compares against the id dayId() builds for each stored day, so the id sent never has
            // to be taken apart.
            if (dayId(mid, it.key()) != r.value("rId"))
                continue;
            // Only a punch that was made can be explained; an empty slot ends in the same answer
            // as an unknown day.
            if (!it->contains("gmt" + suffix))
                break;
            it->insert("comm" + suffix, comm);
            return attendOk({{"msg", QStringLiteral("添加说明成功")}});
        }
        return attendFailure(QStringLiteral("打卡记录不存在"));
    });
    // Punch photos (1055) are kept by the upload endpoint as any upload and
    // remembered as the uploader's, so that a punch names only his own.
    const FakeGateway::RawHandler uploads = m_gateway.uploadHandler();
    m_gateway.onUploadRaw([store, outsider, uploads](const GatewayRequest &r) {
        if (r.itype != kPhotoUpload)
            return uploads(r);
        if (const QString refused = outsider(r); !refused.isEmpty())
            return GatewayResponse::json(attendFailure(refused));
        GatewayResponse answer = uploads(r);
        const QJsonObject object = QJsonDocument::fromJson(answer.body).object().value("object").toObject();
        // Only an upload answered with an id is remembered. The mutex is taken just for this note,
        // not while the upload itself is handled.
        if (!object.value("id").toString().isEmpty()) {
            std::lock_guard lock(store->mutex);
            store->photos[r.value("mid")].insert(object.value("id").toString());
        }
        return answer;
    });
    // Captures the object itself, unlike the handlers above, so it must outlive the gateway's use
    // of this endpoint.
    m_gateway.onLocal(QStringLiteral("attendance"), [this](const GatewayRequest &r) {
        const QJsonObject answer = apply(bodyOf(r));
        return GatewayResponse::json(answer, answer.value("ret").toInt() < 0 ? 400 : 200);
    });
}

// Carries out one local action under the store's mutex, without the membership, device and photo
// checks that client requests go through.
QJsonObject GatewayAttendance::apply(const QJsonObject &action)
{
    std::lock_guard lock(m_store->mutex);
    Store &s = *m_store;
    const QString what = action.value("action").toString();
    if (what == QLatin1String("clock")) {
        // "now" sets the clock to a given moment, from which it runs on; "offsetMs" adds up, so
        // 3600000 sent twice puts it two hours ahead. With neither, the current time is answered.
        if (action.contains("now"))
            s.clockOffsetMs = attendText(action.value("now")).toLongLong() - QDateTime::currentMSecsSinceEpoch();
        else
            s.clockOffsetMs += attendText(action.value("offsetMs")).toLongLong();
        return attendOk({{"now", s.nowMs()}});
    }
    if (what == QLatin1String("rule")) {
        const QString rId = attendText(action.value("rId"));
        if (!s.rules.contains(rId))
            return attendFailure(QStringLiteral("考勤规则不存在"));
        // Works on a copy that is stored only at the end, so one bad time leaves the rule as it
        // was.
        QJsonObject rule = s.rules.value(rId);
        for (const char *field : {"onTime", "offTimeNoon", "onTimeNoon", "offTime"}) {
            if (!action.contains(QLatin1String(field)))
                continue;
            const QString time = action.value(QLatin1String(field)).toString();
            if (minutesOf(time) < 0)
                return attendFailure(QStringLiteral("时间有误"));
            rule.insert(QLatin1String(field), time);
            // Times set by hand stay, a restart included.
            rule.remove("onTimeFromStart");
        }
        for (const char *field : {"late", "lTime", "early", "eTime"}) {
            if (action.contains(QLatin1String(field)))
                rule.insert(QLatin1String(field), attendText(action.value(QLatin1String(field))).toInt());
        }
        // Kept as text because ruleAnswer() reads it with toString(), which gives nothing for a
        // JSON number.
        if (action.contains("deviation"))
            rule.insert("deviation", attendText(action.value("deviation")));
        s.rules.insert(rId, rule);
        return attendOk({{"rule", ruleAnswer(rule)}});
    }
    if (what == QLatin1String("newDevice")) {
        const QString mid = attendText(action.value("mid"));
        if (!s.companyMembers.contains(mid))
            return attendFailure(QStringLiteral("成员不存在"));
        // Forgets one device, or all of them when no "mac" is given.
        if (action.contains("mac"))
            s.devices[mid].remove(attendText(action.value("mac")));
        else
            s.devices.remove(mid);
        // Makes the next unknown device count as new even for a member who has never punched.
        s.hadDevice.insert(mid);
        return attendOk();
    }
    if (what == QLatin1String("punch")) {
        const QString mid = attendText(action.value("mid"));
        const int kind = attendText(action.value("aType")).toInt();
        if (!s.companyMembers.contains(mid))
            return attendFailure(QStringLiteral("成员不存在"));
        if (kind < 1 || kind > 4)
            return attendFailure(QStringLiteral("打卡类型有误"));
        // The first place of the member's rule supplies the address and, unless given, the
        // coordinates, so a plain punch is 0 m away from it. Without a rule or place both
        // coordinates are 0.
        const QJsonObject place =
            s.rules.value(s.ruleOfMember.value(mid)).value("locusList").toArray().first().toObject();
        Punch p;
        p.mid = mid;
        p.kind = kind;
        p.at = s.nowMs();
        p.midnight = midnightOf(p.at);
        // Goes through a variant so that the text "true" from a request's pairs counts as well as
        // a JSON true.
        if (action.value("yesterday").toVariant().toBool())
            p.midnight = midnightOf(p.midnight - kDayMs / 2);
        p.lat = action.contains("pointx") ? attendText(action.value("pointx")).toDouble()
                                          : attendText(place.value("pointx")).toDouble();
        p.lon = action.contains("pointy") ? attendText(action.value("pointy")).toDouble()
                                          : attendText(place.value("pointy")).toDouble();
        p.addr = place.value("addr").toString();
        p.adName = place.value("adName").toString();
        p.model = QStringLiteral("iPhone 8");
        return recordPunch(s, p);
    }
    return attendFailure(QStringLiteral("未知操作"));
}
