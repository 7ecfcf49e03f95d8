#pragma once

// What a month grid asks of a date: the month's length, where it starts in
// the week, how many week rows it needs and in which row a day falls. The
// Gregorian calendar in the time zone of QVRTimeUtil, with one first weekday
// that the month calendar's grid shares, so both always agree on the rows.

#include <QDateTime>

class ZOCalendarLogicDate {
public:
    // The first column of every month grid of the program.
    static constexpr Qt::DayOfWeek kFirstWeekday = Qt::Sunday;

    struct YMD {
        int year = 0;
        int month = 0;
        int day = 0;
    };

    static qint64 numberOfDaysInCurrentMonth(const QDateTime &date);
    // The start of the date's month; invalid (with a log line) for an
    // invalid date.
    static QDateTime firstDayOfCurrentMonth(const QDateTime &date);
    // The start of the last day of the date's month.
    static QDateTime lastDayOfCurrentMonth(const QDateTime &date);
    // Position in the week counted from the first weekday, 1 to 7.
    static int weeklyOrdinality(const QDateTime &date, Qt::DayOfWeek firstWeekday = kFirstWeekday);
    // Day of the month, from 1.
    static int monthlyOrdinality(const QDateTime &date);
    // Week rows of the month grid.
    static int numberOfWeeksInCurrentMonth(const QDateTime &date, Qt::DayOfWeek firstWeekday = kFirstWeekday);
    // 0-based row of the date in the month grid.
    static int weekNumberInCurrentMonth(const QDateTime &date, Qt::DayOfWeek firstWeekday = kFirstWeekday);
    // One calendar month earlier or later; time of day kept, the day limited
    // to the target month's length.
    static QDateTime dayInThePreviousMonth(const QDateTime &date);
    static QDateTime dayInTheFollowingMonth(const QDateTime &date);
    static YMD YMDComponents(const QDateTime &date);

    ZOCalendarLogicDate() = delete;
};
