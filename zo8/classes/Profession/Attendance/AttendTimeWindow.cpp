/*
 * Places rule times such as "08:30" on calendar days and compares them with the caller's now.
 * Hours past 23 are kept as written in the rule and become a later day only when a date is built,
 * which lets a night shift be one pair of times.
 */
#include "AttendTimeWindow.h"

#include "Model/AttendanceRuleData.h"

namespace {

constexpr qint64 kDaySeconds = 86400;

// The day at the hour and minute in the calendar: hours of 24 and more
// move to the following days.
QDateTime atTime(const QDate &day, qint64 hour, qint64 minute)
{
    // Hour 26 is one day and 2 hours. A negative hour moves no days here; its seconds are
    // subtracted from midnight instead.
    const qint64 days = hour >= 0 ? hour / 24 : 0;
    return QDateTime(day.addDays(days), QTime(0, 0)).addSecs((hour - days * 24) * 3600 + minute * 60);
}

}  // namespace

qint64 AttendTimeWindow::hourOf(const QString &time)
{
    // Needs a two-digit hour: "08:30" gives 8, but "8:30" would be cut to "8:", which is no number
    // and gives 0.
    return time.left(2).toLongLong();
}

qint64 AttendTimeWindow::minuteOf(const QString &time)
{
    return time.mid(3).toLongLong();
}

QDateTime AttendTimeWindow::getCustomDateWithHour(qint64 hour, qint64 minute, const QDateTime &now)
{
    return atTime(now.toLocalTime().date(), hour, minute);
}

QDateTime AttendTimeWindow::getYestodayDateWithHour(qint64 hour, qint64 minute, const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    // Hour 26 of yesterday's rule is today at 02:00.
    if (hour > 23)
        return atTime(local.date(), hour - 24, minute);
    return atTime(local.addSecs(-kDaySeconds).date(), hour, minute);
}

bool AttendTimeWindow::isTimeUnAvailableWithType(qint64 kind, bool secondShift, const AttendanceRuleData &rule,
                                                 qint64 type, bool yesterday, const QDateTime &now)
{
    QString startText = rule.onTime;
    QString endText = rule.offTime;
    if (type == 2) {
        startText = secondShift ? rule.onTimeNoon : rule.onTime;
        endText = secondShift ? rule.offTime : rule.offTimeNoon;
    }
    qint64 startHour = hourOf(startText);
    if (yesterday && startHour > 23)
        startHour -= 24;
    QDateTime start = getCustomDateWithHour(startHour, minuteOf(startText), now);
    QDateTime end = getCustomDateWithHour(hourOf(endText), minuteOf(endText), now);
    if (yesterday) {
        start = start.addSecs(-kDaySeconds);
        // An end of 30:00 was first placed on tomorrow at 06:00; a day earlier it is today at
        // 06:00, where yesterday's night shift ends.
        end = end.addSecs(-kDaySeconds);
    }
    // With a start of 09:00 and 10 minutes allowed, a punch at 09:10:00 is still on time and one
    // second later is late.
    if (rule.late == AttendanceRuleData::kAllowanceOn)
        start = start.addSecs(rule.lTime * 60);
    // With an end of 18:00 and 15 minutes allowed, leaving at 17:45:00 is not early.
    if (rule.early == AttendanceRuleData::kAllowanceOn)
        end = end.addSecs(-rule.eTime * 60);
    if (kind == 1)
        return now > start;
    if (kind == 2)
        return now < end;
    return false;
}

bool AttendTimeWindow::isCrossday(const QString &time)
{
    if (time.isEmpty())
        return false;
    return hourOf(time) > 23;
}

QString AttendTimeWindow::changeTime(const QString &time)
{
    if (time.isEmpty())
        return {};
    QString hour = time.left(2);
    const QString minute = time.mid(3);
    const qint64 h = hour.toLongLong();
    // "25:10" becomes "次日1:10", without a leading zero; "24:00" stays as it is.
    if (h > 24)
        hour = QStringLiteral("次日%1").arg(h - 24);
    return hour + QLatin1Char(':') + minute;
}
