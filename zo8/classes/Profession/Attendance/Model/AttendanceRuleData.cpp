/*
 * Builds attendance rules from answer objects, duplicates them for editing and tells whether two
 * differ. copy() and isEqual() work as a pair: the copy gets lists and an address of its own, and
 * isEqual() later compares it with the source by content, not by pointer. The list helpers follow
 * the same split, one set duplicating entries and the other comparing them. Both methods name
 * their fields one by one, so a new editable field has to be added to each.
 */
#include "AttendanceRuleData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Foundation/QVREntityOperationProtocol.h"
#include "Foundation/QVRModelRegistry.h"

QVR_MODEL_DEFINE(AttendanceRuleData)
PELMO_DATABASE_TABLE(AttendanceRuleData)

namespace {

// An entry of its own: records are copied, other values are values already.
QVariant duplicateEntry(const QVariant &entry)
{
    // Plain values such as a weekday number or a dictionary need no duplication, since a QVariant
    // holds them by value; only a record is shared through its pointer.
    if (!QVRJsonModel::isModelValue(entry))
        return entry;
    const QVRJsonModelPtr model = QVRJsonModel::modelFromValue(entry);
    if (!model)
        return entry;
    const QMetaObject *cls = model->metaObject();
    // The copy is created from the record's own meta object, so it keeps the derived class
    // although only a base pointer is at hand. If none can be created, the entry stays shared.
    QVRJsonModelPtr copy = QVRJsonModel::create(cls);
    if (!copy)
        return entry;
    copy->copyData(*model);
    const QVRModelRegistry::Entry registered = QVRModelRegistry::entry(cls);
    // The registry's converter is preferred when the class has one; otherwise the variant holds
    // the general model pointer.
    return registered.toPointer ? registered.toPointer(copy) : QVariant::fromValue(copy);
}

QVariantList duplicateList(const QVariantList &list)
{
    QVariantList out;
    out.reserve(list.size());
    for (const QVariant &entry : list)
        out.append(duplicateEntry(entry));
    return out;
}

// What an entry says: a record by the fields a copy of it carries, anything
// else as it is. A person is the record the contact lists share, and a
// picker leaves its tick on it: marks no copy takes are no change.
QVariant contentOf(const QVariant &entry)
{
    if (QVRJsonModel::isModelValue(entry)) {
        if (const QVRJsonModelPtr model = QVRJsonModel::modelFromValue(entry)) {
            const auto *copied = dynamic_cast<const QVREntityOperationProtocol *>(model.get());
            if (!copied)
                return model->toDictionary();
            // The filter asks the record itself which names a copy takes, so a property left out
            // there cannot make two records differ.
            return model->toDictionaryWithProperty(
                [copied](const QString &name) { return copied->propertyCouldCopy(name); });
        }
    }
    return entry;
}

// Compares by content and recurses through dictionaries, so records nested in them are resolved as
// well. Equal sizes plus every left key found on the right prove that the key sets match. The
// number 1 and the text "1" are the same here, while 1 and "01" differ.
bool sameContent(const QVariant &a, const QVariant &b)
{
    const QVariant left = contentOf(a);
    const QVariant right = contentOf(b);
    if (left.typeId() == QMetaType::QVariantMap && right.typeId() == QMetaType::QVariantMap) {
        const QVariantMap l = left.toMap();
        const QVariantMap r = right.toMap();
        if (l.size() != r.size())
            return false;
        for (auto it = l.cbegin(); it != l.cend(); ++it) {
            if (!r.contains(it.key()) || !sameContent(it.value(), r.value(it.key())))
                return false;
        }
        return true;
    }
    // A number and its decimal text say the same.
    if (left.typeId() != right.typeId() && left.canConvert<QString>() && right.canConvert<QString>())
        return left.toString() == right.toString();
    return left == right;
}

// Position counts: the weekdays 1, 2 and 2, 1 are different lists.
bool sameList(const QVariantList &a, const QVariantList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!sameContent(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

// QString already treats a null text and an empty one as equal; the first test spells that rule
// out.
bool sameText(const QString &a, const QString &b)
{
    return (a.isEmpty() && b.isEmpty()) || a == b;
}

}  // namespace

QString AttendanceRuleData::createPrimaryKey() const
{
    return userMid() + QLatin1Char('-') + coId() + QLatin1Char('-') + timeStamp;
}

std::shared_ptr<AttendanceRuleData> AttendanceRuleData::fromDictionary(const QVariantMap &object)
{
    auto rule = objectFromDictionary<AttendanceRuleData>(object);
    const QVariant places = object.value(QStringLiteral("locusList"));
    // An empty list sent by the server is valid and not null, so it sets the flag; a missing key
    // or a null leaves it false.
    rule->m_locusListSet = places.isValid() && !places.isNull();
    return rule;
}

std::shared_ptr<AttendanceRuleData> AttendanceRuleData::copy() const
{
    auto c = std::make_shared<AttendanceRuleData>();
    c->rId = rId;
    c->lid = lid;
    c->rName = rName;
    c->scopeDescription = scopeDescription;
    c->isAllAttendanceMans = isAllAttendanceMans;
    c->manList = duplicateList(manList);
    c->attendanceDepartments = duplicateList(attendanceDepartments);
    c->workdayDescription = workdayDescription;
    c->dates = duplicateList(dates);
    c->dateList = duplicateList(dateList);
    c->onTime = onTime;
    c->shangbanHour = shangbanHour;
    c->shangbanSecond = shangbanSecond;
    c->offTimeNoon = offTimeNoon;
    c->xiabanHour = xiabanHour;
    c->xiabanSecond = xiabanSecond;
    c->onTimeNoon = onTimeNoon;
    c->shangbanHour2 = shangbanHour2;
    c->shangbanSecond2 = shangbanSecond2;
    c->offTime = offTime;
    c->xiabanHour2 = xiabanHour2;
    c->xiabanSecond2 = xiabanSecond2;
    // The address is a shared pointer, so assigning it would let edits reach the source rule; a
    // null address stays null.
    if (address) {
        c->address = std::make_shared<PelmoAddressModel>();
        c->address->copyData(*address);
    }
    c->adName = adName;
    c->addr = addr;
    c->pointx = pointx;
    c->pointy = pointy;
    c->wuchaDesc = wuchaDesc;
    c->deviation = deviation;
    c->late = late;
    c->lateTime = lateTime;
    c->early = early;
    c->earlyTime = earlyTime;
    c->locusId = locusId;
    c->lTime = lTime;
    c->eTime = eTime;
    c->attendType = attendType;
    c->locusList = duplicateList(locusList);
    // The flag is no property and must be carried by hand, or a rule given an empty place list
    // would lose that mark in its copy.
    c->m_locusListSet = m_locusListSet;
    c->holidays = holidays;
    c->workdayList = duplicateList(workdayList);
    return c;
}

bool AttendanceRuleData::isEqual(const AttendanceRuleData &o) const
{
    return sameText(rName, o.rName) && isAllAttendanceMans == o.isAllAttendanceMans && sameList(manList, o.manList)
        && sameList(attendanceDepartments, o.attendanceDepartments) && sameList(dates, o.dates)
        && sameList(dateList, o.dateList) && sameList(workdayList, o.workdayList) && holidays == o.holidays
        && sameText(attendType, o.attendType) && sameText(onTime, o.onTime) && sameText(offTimeNoon, o.offTimeNoon)
        && sameText(onTimeNoon, o.onTimeNoon) && sameText(offTime, o.offTime) && sameList(locusList, o.locusList)
        && sameText(deviation, o.deviation) && early == o.early && earlyTime == o.earlyTime && eTime == o.eTime
        && late == o.late && lateTime == o.lateTime && lTime == o.lTime;
}
