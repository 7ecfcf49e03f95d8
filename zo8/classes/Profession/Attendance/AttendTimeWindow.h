#pragma once

// The clock-in time services: whether a punch made now is late or early
// under a rule, dates from rule times ("HH:mm", an hour of 24 or more being
// the next day) and their display. Pure functions of their inputs; "now" is
// the device clock, which the callers pass in.

#include <QDateTime>
#include <QString>

class AttendanceRuleData;

class AttendTimeWindow {
public:
    // kind 1 on duty: true when now is later than the window's start (plus
    // the lateness allowance). kind 2 off duty: true when now is earlier
    // than its end (less the early-leave allowance). type 2 is a two-shift
    // day, whose first shift ends at offTimeNoon and whose second starts at
    // onTimeNoon. With yesterday the rule is yesterday's and the window lies
    // a day earlier.
    static bool isTimeUnAvailableWithType(qint64 kind, bool secondShift, const AttendanceRuleData &rule,
                                          qint64 type, bool yesterday, const QDateTime &now);

    // Today (the day of now) at the hour and minute; an hour of 24 or more
    // carries into the following day.
    static QDateTime getCustomDateWithHour(qint64 hour, qint64 minute, const QDateTime &now);
    // Yesterday at the hour and minute; an hour above 23 is today at the
    // hour less 24.
    static QDateTime getYestodayDateWithHour(qint64 hour, qint64 minute, const QDateTime &now);

    // Whether the time's hour is above 23; false for no text.
    static bool isCrossday(const QString &time);
    // The time for display: an hour above 24 as "次日" and the hour less 24
    // (26:30 is 次日2:30); null for no text.
    static QString changeTime(const QString &time);

    // The hour field (the first two characters) and the minute field (from
    // the fourth character on) of a rule time.
    static qint64 hourOf(const QString &time);
    static qint64 minuteOf(const QString &time);
};
