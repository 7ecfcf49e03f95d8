/*
 * Turns an attendance rule between the shapes it is received, edited, shown and saved in, without
 * touching a widget. A received rule first goes through convertTargets, which replaces target
 * dictionaries by contact and department records; peopleOf and departmentsOf then read only such
 * records, and scopeText, checkSave and saveFields build on those two. Weekday lists pass through
 * sortDateList before they are worded. Nothing is kept between calls: the functions work on the
 * rule passed in, and convertTargets alone changes it.
 */
#include "AttendRuleEditing.h"

#include "Profession/Attendance/Admin/AttendContacts.h"
#include "Profession/Attendance/Model/AttendWorkdayData.h"
#include "Profession/Attendance/Model/AttendanceRuleData.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Contact/DepartmentData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace AttendRuleEditing {

namespace {

// Gives null both for a value that holds no record and for a record of another type, so callers
// can filter a mixed list with one test.
template <class T>
std::shared_ptr<T> editingRecordOf(const QVariant &entry)
{
    if (!QVRJsonModel::isModelValue(entry))
        return nullptr;
    return std::dynamic_pointer_cast<T>(QVRJsonModel::modelFromValue(entry));
}

QString firstWithMore(const QString &first, qsizetype count)
{
    return count > 1 ? QStringLiteral("%1等").arg(first) : first;
}

// Looks in the contact store first; an unknown id becomes a stand-alone record whose id doubles as
// the shown name.
std::shared_ptr<ContactData> personOf(const QString &mid, const QString &coId)
{
    if (auto stored = AttendContacts::stored(mid, coId))
        return stored;
    // Kept by its id, so that saving again does not drop him from the rule.
    auto kept = std::make_shared<ContactData>();
    kept->mid = mid;
    kept->mName = mid;
    return kept;
}

// Works like personOf, and also fills in the company on a stored department that has none. An id
// that is not a number becomes 0 in the kept record, while its text stays as the name.
std::shared_ptr<DepartmentData> departmentOf(const QVariant &id, const QString &coId)
{
    if (auto stored = DepartmentData::departmentDataWithDpId(id)) {
        if (stored->coId().isEmpty())
            stored->setCoId(coId);
        return stored;
    }
    auto kept = std::make_shared<DepartmentData>();
    kept->departmentId = id.toLongLong();
    kept->departmentName = id.toString();
    kept->setCoId(coId);
    return kept;
}

// Needs a list from sortDateList: entries are dereferenced without a null test, and the weekday is
// used as index plus one. Days 1, 3 and 5 give "每周一,三,五"; five days without 6 or 7 give "周一至周五".
QString weekdayWording(const QVariantList &sorted)
{
    if (sorted.size() == 7)
        return QStringLiteral("每天");
    static const QStringList characters{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                                        QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六"),
                                        QStringLiteral("日")};
    QStringList days;
    bool weekend = false;
    for (const QVariant &entry : sorted) {
        const auto day = AttendWorkdayData::fromEntry(entry);
        days << characters.value(int(day->date) - 1);
        weekend = weekend || day->date >= 6;
    }
    if (sorted.size() == 5 && !weekend)
        return QStringLiteral("周一至周五");
    return QStringLiteral("每周") + days.join(QLatin1Char(','));
}

// Takes the first two characters of "HH:mm". Hours may pass 23 to mean the next day, so "26:30"
// gives 26; text that is no number gives 0.
int hourOf(const QString &time)
{
    return time.left(2).toInt();
}

int minuteOf(const QString &time)
{
    return time.mid(3).toInt();
}

QString prettyJson(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

}  // namespace

QList<std::shared_ptr<ContactData>> peopleOf(const AttendanceRuleData &rule)
{
    QList<std::shared_ptr<ContactData>> out;
    for (const QVariant &entry : rule.manList)
        if (auto person = editingRecordOf<ContactData>(entry))
            out << person;
    return out;
}

QList<std::shared_ptr<DepartmentData>> departmentsOf(const AttendanceRuleData &rule)
{
    QList<std::shared_ptr<DepartmentData>> out;
    for (const QVariant &entry : rule.attendanceDepartments)
        if (auto department = editingRecordOf<DepartmentData>(entry))
            out << department;
    return out;
}

QString scopeText(const AttendanceRuleData &rule)
{
    if (rule.isAllAttendanceMans)
        return QStringLiteral("全体员工");
    const auto people = peopleOf(rule);
    const auto departments = departmentsOf(rule);
    const QString peoplePart = people.isEmpty() ? QString() : firstWithMore(people.first()->mName, people.size());
    const QString departmentPart =
        departments.isEmpty() ? QString() : firstWithMore(departments.first()->departmentName, departments.size());
    QString out;
    if (!peoplePart.isEmpty() && !departmentPart.isEmpty())
        out = departmentPart + QLatin1Char(',') + peoplePart;
    else
        out = departmentPart.isEmpty() ? peoplePart : departmentPart;
    // The joined text can still end in a comma when a name itself does; one is cut.
    if (out.endsWith(QLatin1Char(',')))
        out.chop(1);
    return out;
}

// Seven passes over the list, one for each weekday, so entries of the same weekday keep their
// relative order. The entries are handed on as they came, not converted.
QVariantList sortDateList(const QVariantList &dateList)
{
    QVariantList out;
    for (int weekday = 1; weekday <= 7; ++weekday) {
        for (const QVariant &entry : dateList) {
            const auto day = AttendWorkdayData::fromEntry(entry);
            if (day && day->date == weekday)
                out << entry;
        }
    }
    return out;
}

QString creatDesc(const QVariantList &dateList)
{
    const QVariantList sorted = sortDateList(dateList);
    return sorted.isEmpty() ? QStringLiteral("自定义工作日") : weekdayWording(sorted);
}

QString leavingDesc(const QVariantList &dateList, bool hasCustomDays)
{
    const QVariantList sorted = sortDateList(dateList);
    if (sorted.isEmpty())
        return hasCustomDays ? QStringLiteral("自定义工作日") : QStringLiteral("未选择工作日");
    return weekdayWording(sorted);
}

// "26:30" becomes "次日 02:30", while "18:00" and text shorter than five characters come back
// unchanged.
QString displayTime(const QString &time)
{
    const int hour = hourOf(time);
    if (time.size() < 5 || hour < 24)
        return time;
    return QString::asprintf("次日 %02d:%02d", hour - 24, minuteOf(time));
}

// Compares hours as numbers, so a shift past midnight passes only in the 24-and-above form:
// "22:00" to "26:00" is ordered, "22:00" to "02:00" is not.
bool timeAvailable(const QString &onTime, const QString &offTime)
{
    if (onTime.isEmpty() || offTime.isEmpty())
        return false;
    const int onHour = hourOf(onTime);
    const int offHour = hourOf(offTime);
    return offHour > onHour || (offHour == onHour && minuteOf(offTime) > minuteOf(onTime));
}

void convertTargets(AttendanceRuleData &rule, const QString &coId)
{
    QList<QVariantMap> targets;
    // Only dictionaries count as targets. A list that already holds records yields none, and the
    // early return below keeps those records from being overwritten with empty lists.
    for (const QVariant &entry : rule.manList)
        if (entry.typeId() == QMetaType::QVariantMap)
            targets << entry.toMap();
    if (targets.isEmpty())
        return;
    QVariantList people;
    QVariantList departments;
    bool everyone = false;
    for (const QVariantMap &target : targets) {
        const int type = target.value(QStringLiteral("type")).toInt();
        if (type == 3) {
            everyone = true;
        } else if (type == 1) {
            const QString mid = target.value(QStringLiteral("mid")).toString();
            if (!mid.isEmpty())
                people << QVariant::fromValue(personOf(mid, coId));
        } else {
            departments << QVariant::fromValue(departmentOf(target.value(QStringLiteral("departmentId")), coId));
        }
    }
    // One all-staff target outweighs the people and departments beside it, so both lists are
    // emptied.
    if (everyone) {
        rule.isAllAttendanceMans = true;
        rule.manList.clear();
        rule.attendanceDepartments.clear();
        return;
    }
    rule.manList = people;
    rule.attendanceDepartments = departments;
}

// Reports the first failed check only, in the order name, scope, times, length. The scope check
// sees records, so convertTargets has to run before it.
Check checkSave(const AttendanceRuleData &rule, qint64 attendType)
{
    if (rule.rName.isEmpty())
        return {QStringLiteral("请输入规则名称"), true};
    if (rule.rName.size() > 50)
        return {QStringLiteral("名称请不要超过50字"), false};
    if (!rule.isAllAttendanceMans && peopleOf(rule).isEmpty() && departmentsOf(rule).isEmpty())
        return {QStringLiteral("未选择考勤对象"), true};
    bool ordered = timeAvailable(rule.onTime, rule.offTime);
    // With a midday break the four times must rise strictly: on, off at noon, on after noon, off.
    // For example 09:00, 12:00, 13:00, 18:00 passes.
    if (attendType == 2) {
        ordered = timeAvailable(rule.onTime, rule.offTimeNoon) && ordered;
        ordered = timeAvailable(rule.offTimeNoon, rule.onTimeNoon) && ordered;
        ordered = timeAvailable(rule.onTimeNoon, rule.offTime) && ordered;
    }
    if (!ordered)
        return {QStringLiteral("请正确设置上下班时间"), false};
    // The times are ordered by now, so the span is not negative. From 09:00, 33:00 is exactly 24
    // hours and passes; 33:01 has a span of 24 with the later minute and is refused.
    const int span = hourOf(rule.offTime) - hourOf(rule.onTime);
    if (span > 24 || (span == 24 && minuteOf(rule.offTime) > minuteOf(rule.onTime)))
        return {QStringLiteral("上下班时间间隔不要超过24小时"), false};
    return {};
}

QVariantMap saveFields(const AttendanceRuleData &rule, qint64 attendType, bool edit)
{
    QVariantMap out;
    // Leaves out a field with no text; fields inserted directly are sent whatever their value.
    const auto put = [&out](const QString &key, const QString &value) {
        if (!value.isEmpty())
            out.insert(key, value);
    };
    if (edit)
        put(QStringLiteral("rId"), rule.rId);
    put(QStringLiteral("atdRName"), rule.rName);
    out.insert(QStringLiteral("isAll"), rule.isAllAttendanceMans ? QStringLiteral("1") : QStringLiteral("2"));
    // Ids go out only for a limited scope, each list joined by commas, and a person without an id
    // is skipped.
    if (!rule.isAllAttendanceMans) {
        QStringList mids;
        for (const auto &person : peopleOf(rule))
            if (!person->mid.isEmpty())
                mids << person->mid;
        put(QStringLiteral("atdMans"), mids.join(QLatin1Char(',')));
        QStringList dids;
        for (const auto &department : departmentsOf(rule))
            dids << QString::number(department->departmentId);
        put(QStringLiteral("atdDs"), dids.join(QLatin1Char(',')));
    }
    QJsonArray dates;
    for (const QVariant &entry : rule.dateList)
        if (const auto day = AttendWorkdayData::fromEntry(entry))
            dates.append(QJsonObject::fromVariantMap(day->toWorkdayDictionary()));
    out.insert(QStringLiteral("rDates"), prettyJson(dates));
    QJsonArray custom;
    for (const QVariant &entry : rule.workdayList)
        if (const auto day = AttendWorkdayData::fromEntry(entry))
            custom.append(QJsonObject::fromVariantMap(day->toWorkdayDictionary()));
    out.insert(QStringLiteral("workdayMsg"), prettyJson(custom));
    out.insert(QStringLiteral("attendType"), QString::number(attendType));
    put(QStringLiteral("onDTime"), rule.onTime);
    put(QStringLiteral("offDTime"), rule.offTime);
    put(QStringLiteral("onDTimeNoon"), rule.onTimeNoon);
    put(QStringLiteral("offDTimeNoon"), rule.offTimeNoon);
    out.insert(QStringLiteral("holidays"), QString::number(rule.holidays));
    out.insert(QStringLiteral("addrMsg"), prettyJson(QJsonArray::fromVariantList(rule.locusList)));
    put(QStringLiteral("dt"), rule.deviation);
    // The minutes accompany the switch only when it is on ("2"); when off, just "1" is sent. The
    // early switch works alike.
    const bool late = rule.late == AttendanceRuleData::kAllowanceOn;
    out.insert(QStringLiteral("late"), late ? QStringLiteral("2") : QStringLiteral("1"));
    if (late)
        out.insert(QStringLiteral("lateTime"), QString::number(rule.lTime));
    const bool early = rule.early == AttendanceRuleData::kAllowanceOn;
    out.insert(QStringLiteral("early"), early ? QStringLiteral("2") : QStringLiteral("1"));
    if (early)
        out.insert(QStringLiteral("earlyTime"), QString::number(rule.eTime));
    return out;
}

}  // namespace AttendRuleEditing
