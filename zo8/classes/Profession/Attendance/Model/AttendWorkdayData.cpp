/*
 * Converts workday rules between dictionaries and records and checks that their times are in
 * order. fromEntry accepts a record, another model or a map, and sends the latter two through
 * fromDictionary, which also understands the server's time names. copy makes the round trip
 * through a dictionary. The time checks read "HH:mm" texts, with -1 marking one that cannot be
 * read.
 */
#include "AttendWorkdayData.h"

QVR_MODEL_DEFINE(AttendWorkdayData)

namespace {

bool fiveCharacterTime(const QString &time)
{
    // The fixed length lets hourOf and minuteOf cut by position: "09:00" passes, "9:00" does not.
    return time.size() == 5 && time.at(2) == QLatin1Char(':');
}

}  // namespace

std::shared_ptr<AttendWorkdayData> AttendWorkdayData::fromDictionary(const QVariantMap &dictionary)
{
    auto day = std::make_shared<AttendWorkdayData>();
    day->initWithDictionary(dictionary);
    const struct {
        const char *key;
        QString AttendWorkdayData::*field;
    } serverTimes[] = {{"onTime", &AttendWorkdayData::onDTime},
                       {"offTime", &AttendWorkdayData::offDTime},
                       {"onTimeNoon", &AttendWorkdayData::onDTimeNoon},
                       {"offTimeNoon", &AttendWorkdayData::offDTimeNoon}};
    for (const auto &t : serverTimes) {
        const QVariant value = dictionary.value(QLatin1String(t.key));
        // This runs after the general fill, so a server time wins over it, while a missing or null
        // one leaves the field as filled.
        if (value.isValid() && !value.isNull())
            (*day).*(t.field) = value.toString();
    }
    return day;
}

std::shared_ptr<AttendWorkdayData> AttendWorkdayData::fromEntry(const QVariant &entry)
{
    if (QVRJsonModel::isModelValue(entry)) {
        // A matching record is handed on as it is, not copied; use copy before changing it
        // independently.
        if (auto record = std::dynamic_pointer_cast<AttendWorkdayData>(QVRJsonModel::modelFromValue(entry)))
            return record;
        if (const auto model = QVRJsonModel::modelFromValue(entry))
            return fromDictionary(model->toDictionary());
        return nullptr;
    }
    if (entry.typeId() == QMetaType::QVariantMap)
        return fromDictionary(entry.toMap());
    return nullptr;
}

QVariantMap AttendWorkdayData::toWorkdayDictionary() const
{
    QVariantMap out = toDictionary();
    out.remove(QStringLiteral("primaryKey"));
    // A zero id is left out rather than written as 0.
    if (workdayId == 0)
        out.remove(QStringLiteral("workdayId"));
    return out;
}

std::shared_ptr<AttendWorkdayData> AttendWorkdayData::copy() const
{
    return fromDictionary(toWorkdayDictionary());
}

int AttendWorkdayData::hourOf(const QString &time)
{
    if (!fiveCharacterTime(time))
        return -1;
    bool ok = false;
    const int hour = time.left(2).toInt(&ok);
    return ok ? hour : -1;
}

int AttendWorkdayData::minuteOf(const QString &time)
{
    if (!fiveCharacterTime(time))
        return -1;
    bool ok = false;
    const int minute = time.mid(3).toInt(&ok);
    return ok ? minute : -1;
}

bool AttendWorkdayData::timeAvailable(const QString &earlier, const QString &later)
{
    const int hA = hourOf(earlier);
    const int hB = hourOf(later);
    const int mA = minuteOf(earlier);
    const int mB = minuteOf(later);
    if (hA < 0 || hB < 0 || mA < 0 || mB < 0)
        return false;
    // Times may not run past midnight: "22:00" to "06:00" is refused.
    if (qAbs(hA - hB) > 23 || hA > hB)
        return false;
    // With a later first hour ruled out, minutes decide only within the same hour. "08:50" to
    // "09:10" passes on the hour, "09:10" to "09:40" on the minutes, and equal times fail.
    return hA < hB || mA < mB;
}

bool AttendWorkdayData::timesAvailable() const
{
    // Type 2 needs all four times strictly rising, such as 09:00, 12:00, 13:00, 18:00. Other types
    // ignore the noon times, so leftovers there do no harm.
    if (attendType == 2)
        return timeAvailable(onDTime, offDTimeNoon) && timeAvailable(offDTimeNoon, onDTimeNoon)
               && timeAvailable(onDTimeNoon, offDTime) && timeAvailable(onDTime, offDTime);
    return timeAvailable(onDTime, offDTime);
}
