#pragma once

// What the rule editor and its side screens decide without a screen: the
// scope and work-day wording, the targets of a received rule, the save
// checks and the fields of a save.

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class AttendanceRuleData;
class ContactData;
class DepartmentData;

namespace AttendRuleEditing {

// "全体员工", or "<first department>[等],<first person>[等]".
QString scopeText(const AttendanceRuleData &rule);

// Weekday entries (records or dictionaries) in weekday order; other dates dropped.
QVariantList sortDateList(const QVariantList &dateList);
// The wording of a stored list: "每天", "周一至周五", "每周一,三,五"; an
// empty list reads "自定义工作日".
QString creatDesc(const QVariantList &dateList);
// The wording when the work-day screen is left: an empty list reads
// "未选择工作日", or "自定义工作日" when the rule has custom days.
QString leavingDesc(const QVariantList &dateList, bool hasCustomDays);

// "次日 02:30" for an hour of 24 and above; the text itself otherwise.
QString displayTime(const QString &time);
// Both set and the second strictly later by hour, then minute.
bool timeAvailable(const QString &onTime, const QString &offTime);

// The received targets made people and departments (people the store does
// not know are kept by their id); an entry of "type" 3 makes the rule all
// staff. Leaves a rule whose lists hold records already as it is.
void convertTargets(AttendanceRuleData &rule, const QString &coId);
// The people and departments of the rule's lists.
QList<std::shared_ptr<ContactData>> peopleOf(const AttendanceRuleData &rule);
QList<std::shared_ptr<DepartmentData>> departmentsOf(const AttendanceRuleData &rule);

struct Check {
    QString message;  // empty: the rule may be saved
    bool alert = false;  // an alert with one button rather than a toast
};
Check checkSave(const AttendanceRuleData &rule, qint64 attendType);

// The fields of 2121 (new) or 2122 (with "rId").
QVariantMap saveFields(const AttendanceRuleData &rule, qint64 attendType, bool edit);

}  // namespace AttendRuleEditing
