/*
 * Lets administrators and managers add, change and delete a company's attendance rules, and
 * answers holiday queries. A request passes a standing check, field checks and a range check
 * before anything is written; the chosen departments are then resolved to members and the rule
 * goes into the attendance store through rulesPutRule() or out through rulesDropRule(). Each write
 * is also noted in the private state, as a saved rule or a deleted id, so that saveState() and
 * restoreState() can replay it on a store. The private mutex guards those notes and the directory
 * functions; the store has its own.
 */
#include "GatewayAttendRules.h"

#include "FakeGateway.h"
#include "GatewayAttendance.h"
#include "GatewayAttendanceAdmin.h"
#include "GatewayRequest.h"
#include "GatewayValues.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <mutex>

using GatewayValues::failure;
using GatewayValues::text;

// State shared between the object and its handlers, which hold it by shared pointer. The three
// references are not owned and must stay valid as long as they are used.
struct GatewayAttendRules::Private {
    FakeGateway &gateway;
    GatewayAttendance &attendance;
    GatewayAttendanceAdmin &admin;
    std::mutex mutex;
    QMap<QString, QJsonObject> saved;  // rId -> the rule as last written here
    // Ids deleted here, kept so that restoreState() can remove such a rule from a store that
    // contains it again. An id is in "saved" or in here, not both: saving takes it out of this set
    // and deleting takes it out of the other.
    QSet<QString> deleted;
    Departments departments;
    MemberDepartment memberDepartment;

    Private(FakeGateway &g, GatewayAttendance &a, GatewayAttendanceAdmin &m) : gateway(g), attendance(a), admin(m) {}
};

namespace {

// Builds a successful answer. A "msg" among the fields is kept, as the delete handler needs for
// its own text; otherwise it is empty.
QJsonObject rulesOk(const QJsonObject &fields = {})
{
    QJsonObject out = fields;
    out.insert("ret", 0);
    if (!out.contains("msg"))
        out.insert("msg", QString());
    return out;
}

// Minutes of an "HH:mm" text below 48:00; -1 for anything else.
int rulesMinutesOf(const QString &time)
{
    static const QRegularExpression form(QStringLiteral("^(\\d\\d):(\\d\\d)$"));
    const QRegularExpressionMatch match = form.match(time);
    if (!match.hasMatch())
        return -1;
    const int hour = match.captured(1).toInt();
    const int minute = match.captured(2).toInt();
    // Hours from 24 to 47 stand for the following day: "30:00" gives 1800 minutes, which is 06:00
    // the next morning. Zero is a valid result, so callers test for a negative value.
    return hour < 48 && minute < 60 ? hour * 60 + minute : -1;
}

// Parses a JSON array from a form field. An empty or blank field is a valid empty list; text that
// is no array sets *ok to false, which tells it apart from an empty one.
QJsonArray rulesJsonList(const QString &textValue, bool *ok)
{
    *ok = true;
    if (textValue.trimmed().isEmpty())
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(textValue.toUtf8());
    *ok = document.isArray();
    return document.array();
}

// Members and departments by which a rule reaches people.
struct RulesTargets {
    // The whole company; the save handler leaves the two lists empty in this case.
    bool all = false;
    QStringList mids;
    QList<qint64> dids;
};

// Reads back whom a stored rule was aimed at, so that a change or a deletion can be checked
// against the caller's range.
RulesTargets rulesTargetsOf(const QJsonObject &rule)
{
    RulesTargets out;
    // A rule that was not written by the save handler may lack "targets". Its plain member list
    // then counts as members named one by one.
    if (!rule.contains("targets")) {
        for (const QJsonValue &m : rule.value("members").toArray())
            out.mids << text(m);
        return out;
    }
    for (const QJsonValue &v : rule.value("targets").toArray()) {
        const QJsonObject target = v.toObject();
        const int type = target.value("type").toInt();
        // Type 3 is the whole company, 1 a single member and anything else a department, matching
        // what the save handler writes.
        if (type == 3)
            out.all = true;
        else if (type == 1)
            out.mids << text(target.value("mid"));
        else
            out.dids << GatewayValues::idOf(text(target.value("departmentId")));
    }
    return out;
}

}  // namespace

GatewayAttendRules::GatewayAttendRules(FakeGateway &gateway, GatewayAttendance &attendance,
                                       GatewayAttendanceAdmin &admin)
    : d(std::make_shared<Private>(gateway, attendance, admin))
{
}

GatewayAttendRules::~GatewayAttendRules() = default;

// Sets the functions that list a company's departments and find a member's department. The
// handlers look them up at each call, so this may come before or after install(). Without them a
// department line consists of the department alone, any positive id counts as known and members
// have no department.
void GatewayAttendRules::setDirectory(Departments departments, MemberDepartment memberDepartment)
{
    std::lock_guard lock(d->mutex);
    d->departments = std::move(departments);
    d->memberDepartment = std::move(memberDepartment);
}

namespace {

enum class RulesStanding { Outsider, Member, Manager, Administrator };

// Derives what the caller may do from his role in the company he names. Takes the store's mutex,
// so it must be called without it.
RulesStanding rulesStandingOf(GatewayAttendance::Store &s, const GatewayRequest &r)
{
    std::lock_guard lock(s.mutex);
    const QString mid = r.value("mid");
    const int role = s.roleInCompany(mid, r.value("mCoId"));
    if (!role)
        return RulesStanding::Outsider;
    if (role > 2)
        return RulesStanding::Administrator;
    // Manager entries belong to the store's own company, so a manager is a plain member in any
    // other company he names.
    return r.value("mCoId") == s.coId && s.managers.contains(mid) ? RulesStanding::Manager : RulesStanding::Member;
}

// Writes the rule into the attendance store: its members leave the other
// rules of its company. The days and punches follow the world's company's
// rules only.
void rulesPutRule(GatewayAttendance::Store &s, const QJsonObject &rule)
{
    const QString rId = text(rule.value("rId"));
    const QString coId = text(rule.value("coId"));
    // Tells whether the rule belongs to the store's own company, the only one whose members are
    // mapped to rules.
    const bool world = coId == s.coId;
    QSet<QString> members;
    for (const QJsonValue &m : rule.value("members").toArray())
        members.insert(text(m));
    // Clears the rule's former members as well as the new ones. If 5001 covered A and B and now
    // covers B and C, with C coming from 5002, all three mappings go; B and C are then set to
    // 5001, and A is left without a rule.
    for (auto it = s.ruleOfMember.begin(); world && it != s.ruleOfMember.end();) {
        if (it.value() == rId || members.contains(it.key()))
            it = s.ruleOfMember.erase(it);
        else
            ++it;
    }
    for (auto it = s.rules.begin(); it != s.rules.end(); ++it) {
        // The rule itself is replaced as a whole below, and rules of other companies keep their
        // members.
        if (it.key() == rId || text(it->value("coId")) != coId)
            continue;
        QJsonArray kept;
        for (const QJsonValue &m : it->value("members").toArray())
            if (!members.contains(text(m)))
                kept.append(m);
        // Keeps the member lists in step with the mapping, so that a member stands in one rule of
        // his company.
        it->insert("members", kept);
    }
    for (const QString &mid : members) {
        if (world)
            s.ruleOfMember.insert(mid, rId);
    }
    s.rules.insert(rId, rule);
}

// Removes a rule together with the mappings to it. Its members end up without a rule, not under an
// earlier one. An unknown id changes nothing, and the caller holds the store's mutex.
void rulesDropRule(GatewayAttendance::Store &s, const QString &rId)
{
    s.rules.remove(rId);
    for (auto it = s.ruleOfMember.begin(); it != s.ruleOfMember.end();) {
        if (it.value() == rId)
            it = s.ruleOfMember.erase(it);
        else
            ++it;
    }
}

}  // namespace

// Registers the four handlers. They capture the shared state and the stores, not this object, and
// the helper lambdas below are copied into those that need them.
void GatewayAttendRules::install()
{
    const std::shared_ptr<Private> p = d;
    const auto store = d->attendance.store();
    const auto adminStore = d->admin.store();

    // The department and the ones above it, for range tests.
    const auto lineOf = [p](qint64 did, const QString &coId) {
        QList<qint64> line;
        Departments departments;
        {
            // The function is copied under the lock and called after it, so the directory lookup
            // does not run with the mutex held.
            std::lock_guard lock(p->mutex);
            departments = p->departments;
        }
        const QList<QJsonObject> rows = departments ? departments(coId) : QList<QJsonObject>();
        QHash<qint64, qint64> parents;
        for (const QJsonObject &row : rows)
            parents.insert(GatewayValues::idOf(text(row.value("departmentId"))),
                           GatewayValues::idOf(text(row.value("parentId"))));
        // Climbs from parent to parent until there is none. With 12 under 3 and 3 under 1 the line
        // is 12, 3, 1. The contains() test ends the climb if the parents form a circle, and an id
        // of 0 gives an empty line.
        for (qint64 at = did; at > 0 && !line.contains(at); at = parents.value(at, 0))
            line << at;
        return line;
    };
    // Whether the company has the department; without a directory there is nothing to compare with
    // and any positive id passes.
    const auto knownDepartment = [p](qint64 did, const QString &coId) {
        std::lock_guard lock(p->mutex);
        if (!p->departments)
            return did > 0;
        for (const QJsonObject &row : p->departments(coId))
            if (GatewayValues::idOf(text(row.value("departmentId"))) == did)
                return true;
        return false;
    };
    // The member's department, 0 without a directory. lineOf() turns 0 into an empty line, so such
    // a member falls within no department.
    const auto departmentOfMember = [p](const QString &mid, const QString &coId) -> qint64 {
        std::lock_guard lock(p->mutex);
        return p->memberDepartment ? p->memberDepartment(mid, coId) : 0;
    };
    // Whether the caller may reach every target: administrators always,
    // managers within their entry's departments and those below.
    const auto withinRange = [adminStore, store, lineOf, departmentOfMember](const QString &caller, RulesStanding standing,
                                                                              const RulesTargets &targets) {
        if (standing == RulesStanding::Administrator)
            return true;
        // Gathers the departments from all entries of this caller, who may have several. One item
        // of type 3 gives him the whole company.
        QSet<qint64> range;
        bool whole = false;
        {
            std::lock_guard lock(adminStore->mutex);
            for (const QJsonObject &entry : adminStore->managerEntries) {
                if (entry.value("mid").toString() != caller)
                    continue;
                for (const QJsonValue &v : entry.value("manList").toArray()) {
                    const QJsonObject item = v.toObject();
                    if (item.value("type").toInt() == 3)
                        whole = true;
                    else if (item.contains("did"))
                        range.insert(GatewayValues::idOf(text(item.value("did"))));
                }
            }
        }
        if (whole)
            return true;
        // A rule for the whole company needs a manager of the whole company, however many
        // departments the range lists.
        if (targets.all)
            return false;
        // Managers are the world's company's.
        const QString coId = store->coId;
        const auto inRange = [&](qint64 did) {
            for (qint64 at : lineOf(did, coId))
                if (range.contains(at))
                    return true;
            return false;
        };
        for (qint64 did : targets.dids)
            if (!inRange(did))
                return false;
        // Members named one by one are judged by their department, so a manager cannot reach
        // outside his range by naming people.
        for (const QString &mid : targets.mids)
            if (!inRange(departmentOfMember(mid, coId)))
                return false;
        return true;
    };

    // Serves both adding and changing. The checks run first and return at the first refusal, so a
    // refused request leaves the store as it was.
    const auto save = [p, store, withinRange, knownDepartment, lineOf, departmentOfMember](const GatewayRequest &r,
                                                                                           bool change) {
        const RulesStanding standing = rulesStandingOf(*store, r);
        if (standing == RulesStanding::Outsider)
            return failure(QStringLiteral("你不是该企业的成员"));
        if (standing == RulesStanding::Member)
            return failure(QStringLiteral("你没有考勤管理权限"));
        const QString name = r.value("atdRName").trimmed();
        if (name.isEmpty() || name.size() > 50)
            return failure(QStringLiteral("规则名称有误"));
        const bool twoShifts = r.value("attendType") == QLatin1String("2");
        const int on = rulesMinutesOf(r.value("onDTime"));
        const int off = rulesMinutesOf(r.value("offDTime"));
        // With a single shift the noon fields are not read for the checks; 0 lets them pass the
        // test for negative values.
        const int offNoon = twoShifts ? rulesMinutesOf(r.value("offDTimeNoon")) : 0;
        const int onNoon = twoShifts ? rulesMinutesOf(r.value("onDTimeNoon")) : 0;
        // Work has to start before 24:00, while the end may lie on the next day, up to 47:59.
        if (on < 0 || on >= 24 * 60 || off < 0 || offNoon < 0 || onNoon < 0)
            return failure(QStringLiteral("上下班时间有误"));
        // A night shift from 22:00 to six in the morning is sent as "22:00" and "30:00", that is
        // 1320 and 1800. "06:00" would be 360 and is refused as lying before the start. With two
        // shifts the four times must rise strictly: on, noon off, noon on, off.
        if (off <= on || (twoShifts && !(on < offNoon && offNoon < onNoon && onNoon < off)))
            return failure(QStringLiteral("请正确设置上下班时间"));
        // Exactly 24 hours are allowed: "08:00" to "32:00" passes and "32:01" does not.
        if (off - on > 24 * 60)
            return failure(QStringLiteral("上下班时间间隔不要超过24小时"));
        bool ok = true;
        const QJsonArray places = rulesJsonList(r.value("addrMsg"), &ok);
        if (!ok)
            return failure(QStringLiteral("考勤地点有误"));
        if (places.size() > kMaxPlaces)
            return failure(QStringLiteral("最多添加5个考勤地点"));
        const auto deviation = GatewayValues::finiteNumber(r.value("dt"));
        if (!deviation || *deviation <= 0)
            return failure(QStringLiteral("允许偏差有误"));
        const QJsonArray dateList = rulesJsonList(r.value("rDates"), &ok);
        if (!ok)
            return failure(QStringLiteral("工作日有误"));
        const QJsonArray workdays = rulesJsonList(r.value("workdayMsg"), &ok);
        if (!ok)
            return failure(QStringLiteral("自定义工作日有误"));

        RulesTargets targets;
        targets.all = r.value("isAll") == QLatin1String("1");
        // With "isAll" the named members and departments are not read at all.
        if (!targets.all) {
            targets.mids = r.value("atdMans").split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (const QString &did : r.value("atdDs").split(QLatin1Char(','), Qt::SkipEmptyParts))
                targets.dids << did.trimmed().toLongLong();
            if (targets.mids.isEmpty() && targets.dids.isEmpty())
                return failure(QStringLiteral("未选择考勤对象"));
        }
        const QString coId = r.value("mCoId");
        {
            // Locked for this block only, because the department checks that follow take the other
            // mutex.
            std::lock_guard lock(store->mutex);
            for (const QString &mid : targets.mids)
                if (!store->roleInCompany(mid, coId))
                    return failure(QStringLiteral("考勤对象不在本企业"));
        }
        for (qint64 did : targets.dids)
            if (did != 0 && !knownDepartment(did, coId))
                return failure(QStringLiteral("考勤对象不在本企业"));
        const QString caller = r.value("mid");
        // Checks the new targets; for a change the stored rule's targets are checked as well
        // further down.
        if (!withinRange(caller, standing, targets))
            return failure(QStringLiteral("超出你的考勤管理范围"));

        QJsonObject rule;
        QString rId;
        {
            std::lock_guard lock(store->mutex);
            if (change) {
                rId = r.value("rId");
                // Works on a copy, so fields that are not rewritten below, such as "createMid",
                // survive the change. A rule of another company is answered like a missing one.
                rule = store->rules.value(rId);
                if (rule.isEmpty() || text(rule.value("coId")) != coId)
                    return failure(QStringLiteral("考勤规则不存在"));
            } else {
                // Ids go on from the highest in the store, of whatever company, and start at 5001.
                // With 5003 as the highest, the next is 5004.
                qint64 last = 5000;
                for (const QString &key : store->rules.keys())
                    last = qMax(last, GatewayValues::idOf(key));
                rId = QString::number(last + 1);
                rule = QJsonObject{{"rId", rId}, {"coId", coId}, {"createMid", caller}};
            }
        }
        // The old targets must be in range too; otherwise a manager could take over a rule made
        // for people outside his departments by giving it new targets.
        if (change && !withinRange(caller, standing, rulesTargetsOf(rule)))
            return failure(QStringLiteral("超出你的考勤管理范围"));

        // The rule stores the members themselves, so departments are resolved here, at the time of
        // saving.
        QStringList members;
        {
            std::lock_guard lock(store->mutex);
            if (targets.all) {
                members = store->membersOf(coId);
            } else {
                members = targets.mids;
                QSet<qint64> chosen(targets.dids.cbegin(), targets.dids.cend());
                for (const QString &mid : store->membersOf(coId)) {
                    if (members.contains(mid))
                        continue;
                    // Walking up from the member's department finds people in departments below a
                    // chosen one as well: with 3 chosen, a member of 12 under 3 is included.
                    for (qint64 at : lineOf(departmentOfMember(mid, coId), coId))
                        if (chosen.contains(at)) {
                            members << mid;
                            break;
                        }
                }
            }
        }
        members.sort();
        QJsonArray memberArray;
        for (const QString &mid : members)
            memberArray.append(mid);
        // The choice is stored next to the resolved members. rulesTargetsOf() reads it for later
        // range checks, where the members alone would not show that a department was chosen.
        QJsonArray targetArray;
        if (targets.all)
            targetArray.append(QJsonObject{{"type", 3}});
        for (const QString &mid : targets.mids)
            targetArray.append(QJsonObject{{"type", 1}, {"mid", mid}});
        for (qint64 did : targets.dids)
            targetArray.append(QJsonObject{{"type", 2}, {"departmentId", did}});
        QJsonArray dates;
        // Just weekdays from 1 to 7 enter "dates", and toVariant() accepts them as numbers or as
        // text. Other items are passed over here but remain in "dateList", which keeps the list as
        // sent.
        for (const QJsonValue &v : dateList)
            if (const int weekday = v.toObject().value("date").toVariant().toInt(); weekday >= 1 && weekday <= 7)
                dates.append(weekday);

        // A changed rule starts from its stored object, so these two keys would otherwise stay
        // beside the newly written times.
        rule.remove("onTimeFromStart");
        rule.remove("shift");
        rule.insert("rName", name);
        rule.insert("attendType", twoShifts ? "2" : "1");
        rule.insert("onTime", r.value("onDTime"));
        rule.insert("offTime", r.value("offDTime"));
        rule.insert("onTimeNoon", r.value("onDTimeNoon"));
        rule.insert("offTimeNoon", r.value("offDTimeNoon"));
        // Anything but "2" is stored as 1, a missing field included; "early" and "holidays" work
        // the same way.
        rule.insert("late", r.value("late") == QLatin1String("2") ? 2 : 1);
        rule.insert("lTime", r.value("lateTime").toInt());
        rule.insert("early", r.value("early") == QLatin1String("2") ? 2 : 1);
        rule.insert("eTime", r.value("earlyTime").toInt());
        // Stored as the text that was sent; the number parsed above served the check alone.
        rule.insert("deviation", r.value("dt"));
        rule.insert("holidays", r.value("holidays") == QLatin1String("2") ? 2 : 1);
        rule.insert("dates", dates);
        rule.insert("dateList", dateList);
        rule.insert("workdayList", workdays);
        rule.insert("locusList", places);
        rule.insert("targets", targetArray);
        rule.insert("members", memberArray);
        rule.insert("modifyMid", caller);
        {
            // The store's lock is released before the private one is taken, so the two are not
            // nested here.
            std::lock_guard lock(store->mutex);
            rulesPutRule(*store, rule);
        }
        std::lock_guard lock(p->mutex);
        p->saved.insert(rId, rule);
        // An id that was deleted earlier and is now in use again must not be dropped by a later
        // restore.
        p->deleted.remove(rId);
        return rulesOk({{"object", QJsonObject{{"rId", rId}}}});
    };
    // The world's named holidays ("holidayList"); other years have none.
    QList<QJsonObject> holidayList;
    for (const QJsonValue &v : d->gateway.world().value("attendance").toObject().value("holidayList").toArray())
        holidayList << v.toObject();
    // National holidays are nobody's company data: any signed-in member may ask.
    d->gateway.on(kHolidays, [holidayList](const GatewayRequest &r) {
        bool ok = false;
        const int year = r.value("year").toInt(&ok);
        if (!ok || year < 1)
            return failure(QStringLiteral("年份有误"));
        QJsonArray list;
        for (const QJsonObject &holiday : holidayList) {
            // A year without entries is no error and gets an empty list.
            if (holiday.value("year").toInt() != year)
                continue;
            const QDate start = QDate::fromString(holiday.value("start").toString(), Qt::ISODate);
            // The start is sent as the milliseconds of local midnight, in text form; the other
            // fields are passed on as the world data has them.
            list.append(QJsonObject{{"name", holiday.value("name")},
                                    {"startDate", QString::number(QDateTime(start, QTime(0, 0)).toMSecsSinceEpoch())},
                                    {"date", holiday.value("date")},
                                    {"year", QString::number(year)},
                                    {"remark", holiday.value("remark")}});
        }
        return rulesOk({{"list", list}});
    });
    d->gateway.on(kAdd, [save](const GatewayRequest &r) { return save(r, false); });
    d->gateway.on(kChange, [save](const GatewayRequest &r) { return save(r, true); });
    d->gateway.on(kDelete, [p, store, withinRange](const GatewayRequest &r) {
        const RulesStanding standing = rulesStandingOf(*store, r);
        if (standing == RulesStanding::Outsider)
            return failure(QStringLiteral("你不是该企业的成员"));
        if (standing == RulesStanding::Member)
            return failure(QStringLiteral("你没有考勤管理权限"));
        const QString rId = r.value("rId");
        QJsonObject rule;
        {
            // Copies the rule under the lock, so the range check can run without it. A rule of
            // another company is reported as not existing.
            std::lock_guard lock(store->mutex);
            rule = store->rules.value(rId);
            if (rule.isEmpty() || text(rule.value("coId")) != r.value("mCoId"))
                return failure(QStringLiteral("考勤规则不存在"));
        }
        if (!withinRange(r.value("mid"), standing, rulesTargetsOf(rule)))
            return failure(QStringLiteral("超出你的考勤管理范围"));
        {
            std::lock_guard lock(store->mutex);
            rulesDropRule(*store, rId);
        }
        // Notes the deletion for saveState(). The id moves from one set to the other, which keeps
        // the two apart.
        std::lock_guard lock(p->mutex);
        p->saved.remove(rId);
        p->deleted.insert(rId);
        return rulesOk({{"msg", QStringLiteral("删除成功")}});
    });
}

// Writes only what was changed through the handlers or restored earlier, not the store's full set
// of rules.
QJsonObject GatewayAttendRules::saveState() const
{
    std::lock_guard lock(d->mutex);
    QJsonObject saved;
    for (auto it = d->saved.cbegin(); it != d->saved.cend(); ++it)
        saved.insert(it.key(), *it);
    QJsonArray deleted;
    for (const QString &rId : d->deleted)
        deleted.append(rId);
    return {{"saved", saved}, {"deleted", deleted}};
}

// Replays saved rules and deletions on the attendance store. The store must already have its
// company and its own rules, because rulesPutRule() compares the company and takes members out of
// the rules it finds.
void GatewayAttendRules::restoreState(const QJsonObject &state)
{
    const auto store = d->attendance.store();
    // Both mutexes are taken in one step, so no request sees a half-restored set of rules.
    std::scoped_lock lock(d->mutex, store->mutex);
    const QJsonObject saved = state.value("saved").toObject();
    for (auto it = saved.constBegin(); it != saved.constEnd(); ++it) {
        d->saved.insert(it.key(), it->toObject());
        rulesPutRule(*store, it->toObject());
    }
    // Also drops rules that the store brought along itself but that had been deleted before the
    // state was saved.
    for (const QJsonValue &v : state.value("deleted").toArray()) {
        d->deleted.insert(v.toString());
        rulesDropRule(*store, v.toString());
    }
}
