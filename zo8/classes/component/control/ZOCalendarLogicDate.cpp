/*
 * Stateless date arithmetic for laying out a month as rows of weeks. Each function first converts
 * its argument to the zone of QVRTimeUtil, so the day is the one seen there. The week functions
 * build on each other: weeklyOrdinality() finds the column of the 1st, from which the number of
 * rows and a day's row follow.
 */
#include "ZOCalendarLogicDate.h"

#include "Core/Utils/QVRTimeUtil.h"

#include "foundation/Log.h"

namespace {

QDate localDate(const QDateTime &date)
{
    return QVRTimeUtil::toZone(date).date();
}

QDateTime startOf(const QDate &day)
{
    return QVRTimeUtil::localDateTime(day, QTime(0, 0));
}

}  // namespace

qint64 ZOCalendarLogicDate::numberOfDaysInCurrentMonth(const QDateTime &date)
{
    const QDate day = localDate(date);
    return day.isValid() ? day.daysInMonth() : 0;
}

QDateTime ZOCalendarLogicDate::firstDayOfCurrentMonth(const QDateTime &date)
{
    const QDate day = localDate(date);
    if (!day.isValid()) {
        Log::error(QStringLiteral("Failed to calculate the first day of the month based on %1").arg(date.toString(Qt::ISODate)));
        return {};
    }
    return startOf(QDate(day.year(), day.month(), 1));
}

QDateTime ZOCalendarLogicDate::lastDayOfCurrentMonth(const QDateTime &date)
{
    const QDate day = localDate(date);
    if (!day.isValid())
        return {};
    return startOf(QDate(day.year(), day.month(), day.daysInMonth()));
}

int ZOCalendarLogicDate::weeklyOrdinality(const QDateTime &date, Qt::DayOfWeek firstWeekday)
{
    const QDate day = localDate(date);
    if (!day.isValid())
        return 0;
    // Gives 1 for the first weekday up to 7 for the last. With Sunday first, Wednesday is (3 - 7 +
    // 7) % 7 + 1 = 4; adding 7 keeps the remainder from going negative.
    return (day.dayOfWeek() - int(firstWeekday) + 7) % 7 + 1;
}

int ZOCalendarLogicDate::monthlyOrdinality(const QDateTime &date)
{
    return localDate(date).day();
}

int ZOCalendarLogicDate::numberOfWeeksInCurrentMonth(const QDateTime &date, Qt::DayOfWeek firstWeekday)
{
    const QDateTime first = firstDayOfCurrentMonth(date);
    if (!first.isValid())
        return 0;
    const int w = weeklyOrdinality(first, firstWeekday);
    const int n = int(numberOfDaysInCurrentMonth(date));
    if (w == 1)
        return n / 7 + (n % 7 != 0 ? 1 : 0);
    // The first row holds 8 - w days and the rest fill rows of seven. For w = 7 and 31 days, 30
    // remain: 1 + 4 + 1 = 6 rows.
    const int rest = n - (8 - w);
    return 1 + rest / 7 + (rest % 7 != 0 ? 1 : 0);
}

// Rows count from 0, and an invalid date gives 0 as well. With w = 4 the rows cover 1-4, 5-11 and
// 12-18, so the 12th is in row 2.
int ZOCalendarLogicDate::weekNumberInCurrentMonth(const QDateTime &date, Qt::DayOfWeek firstWeekday)
{
    const QDateTime first = firstDayOfCurrentMonth(date);
    if (!first.isValid())
        return 0;
    const int w = weeklyOrdinality(first, firstWeekday);
    const int rows = numberOfWeeksInCurrentMonth(date, firstWeekday);
    const int day = monthlyOrdinality(date);
    int rowFirst = 1;
    int rowLast = 8 - w;
    for (int i = 0; i < rows; ++i) {
        if (day >= rowFirst && day <= rowLast)
            return i;
        rowFirst = rowLast + 1;
        rowLast += 7;
    }
    return 0;
}

QDateTime ZOCalendarLogicDate::dayInThePreviousMonth(const QDateTime &date)
{
    const QDateTime local = QVRTimeUtil::toZone(date);
    // addMonths() keeps the time of day and shortens the day where needed: 31 March becomes the
    // last day of February. Going forward again then does not return to the 31st.
    return local.isValid() ? local.addMonths(-1) : QDateTime();
}

QDateTime ZOCalendarLogicDate::dayInTheFollowingMonth(const QDateTime &date)
{
    const QDateTime local = QVRTimeUtil::toZone(date);
    return local.isValid() ? local.addMonths(1) : QDateTime();
}

ZOCalendarLogicDate::YMD ZOCalendarLogicDate::YMDComponents(const QDateTime &date)
{
    const QDate day = localDate(date);
    if (!day.isValid())
        return {};
    return {day.year(), day.month(), day.day()};
}
