/*
 * Pins down how AttendTimeWindow turns rule times into dates and decides whether a punch comes too
 * late or too early. The current moment is passed into each check, so results don't depend on the
 * real clock. Rule times are strings whose hour may run past 23 to reach into the next day. Two
 * tests run the late/early check for today's and yesterday's windows, one checks the date
 * arithmetic beneath such windows, and the last checks the next-day flag and the display text.
 */
#include "Profession/Attendance/AttendTimeWindow.h"
#include "Profession/Attendance/Model/AttendanceRuleData.h"

#include <gtest/gtest.h>

namespace {

// A fixed device clock: the day the windows are laid on.
const QDate kDay(2026, 3, 10);

// Builds a moment relative to kDay. QTime is invalid from hour 24 on, so a time after midnight
// needs dayOffset: 02:30 of the following day is at(2, 30, 0, 1), not at(26, 30).
QDateTime at(int hour, int minute, int second = 0, int dayOffset = 0)
{
    return QDateTime(kDay.addDays(dayOffset), QTime(hour, minute, second));
}

// Without the noon arguments the rule describes a single shift. The value 1 in late and early goes
// with no allowance: a punch at 09:00:01 against a 09:00 start already counts as late.
AttendanceRuleData rule(const QString &on, const QString &off, const QString &offNoon = {}, const QString &onNoon = {})
{
    AttendanceRuleData r;
    r.onTime = on;
    r.offTime = off;
    r.offTimeNoon = offNoon;
    r.onTimeNoon = onNoon;
    r.late = 1;
    r.early = 1;
    return r;
}

}  // namespace

TEST(AttendTimeWindowTest, LateAndEarlyAgainstTheWindowAndItsAllowances)
{
    AttendanceRuleData oneShift = rule(QStringLiteral("09:00"), QStringLiteral("18:00"));
    AttendanceRuleData allowing = oneShift;
    allowing.late = AttendanceRuleData::kAllowanceOn;
    allowing.lTime = 10;
    allowing.early = AttendanceRuleData::kAllowanceOn;
    allowing.eTime = 15;
    AttendanceRuleData twoShifts = rule(QStringLiteral("09:00"), QStringLiteral("18:00"), QStringLiteral("12:00"),
                                        QStringLiteral("13:30"));
    struct Case {
        const char *name;
        // A reference, so the rules declared above must outlive the table.
        const AttendanceRuleData &rule;
        // 1 for a day with one pair of times, 2 for a day split by a noon break.
        qint64 type;
        // 1 checks a start of duty, 2 an end of duty; other values are never refused.
        qint64 kind;
        // Picks the shift after the break, and matters only when type is 2.
        bool second;
        QDateTime now;
        bool unavailable;
    };
    // Limits are inclusive and exact to the second. A 10 minute lateness allowance moves the last
    // good start from 09:00:00 to 09:10:00, and a 15 minute early allowance moves the first good
    // end from 18:00:00 back to 17:45:00.
    const Case cases[] = {
        {"on duty at the start", oneShift, 1, 1, false, at(9, 0), false},
        {"on duty a second late", oneShift, 1, 1, false, at(9, 0, 1), true},
        {"on duty inside the lateness allowance", allowing, 1, 1, false, at(9, 10), false},
        {"on duty past the allowance", allowing, 1, 1, false, at(9, 10, 1), true},
        {"off duty at the end", oneShift, 1, 2, false, at(18, 0), false},
        {"off duty a second early", oneShift, 1, 2, false, at(17, 59, 59), true},
        {"off duty inside the early allowance", allowing, 1, 2, false, at(17, 45), false},
        {"off duty before the allowance", allowing, 1, 2, false, at(17, 44, 59), true},
        {"one-shift day ignores the shift flag", oneShift, 1, 2, true, at(17, 0), true},
        {"first shift ends at noon", twoShifts, 2, 2, false, at(12, 0), false},
        {"first shift left early", twoShifts, 2, 2, false, at(11, 59), true},
        {"second shift starts after the break", twoShifts, 2, 1, true, at(13, 30), false},
        {"second shift late", twoShifts, 2, 1, true, at(13, 31), true},
        {"second shift ends at the day's end", twoShifts, 2, 2, true, at(17, 59), true},
        {"an unknown kind is never late", oneShift, 1, 3, false, at(23, 0), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AttendTimeWindow::isTimeUnAvailableWithType(c.kind, c.second, c.rule, c.type, false, c.now),
                  c.unavailable)
            << c.name;
}

TEST(AttendTimeWindowTest, YesterdaysWindowLiesADayEarlierAndCrossesMidnight)
{
    const AttendanceRuleData night = rule(QStringLiteral("18:00"), QStringLiteral("26:00"));
    // Yesterday's shift ends at 02:00 today.
    EXPECT_TRUE(AttendTimeWindow::isTimeUnAvailableWithType(2, false, night, 1, true, at(1, 59)));
    EXPECT_FALSE(AttendTimeWindow::isTimeUnAvailableWithType(2, false, night, 1, true, at(2, 0)));
    // Today's same rule ends at 02:00 tomorrow.
    EXPECT_TRUE(AttendTimeWindow::isTimeUnAvailableWithType(2, false, night, 1, false, at(23, 0)));
    // The same clock time gives the same answer as for yesterday's shift but for another reason:
    // here the end is still a day and a minute away.
    EXPECT_TRUE(AttendTimeWindow::isTimeUnAvailableWithType(2, false, night, 1, false, at(1, 59)));
    // A start past midnight shown for yesterday is that hour of yesterday
    // (01:00 of yesterday, long past); for today it lies tomorrow.
    const AttendanceRuleData late = rule(QStringLiteral("25:00"), QStringLiteral("30:00"));
    EXPECT_TRUE(AttendTimeWindow::isTimeUnAvailableWithType(1, false, late, 1, true, at(0, 30)));
    EXPECT_FALSE(AttendTimeWindow::isTimeUnAvailableWithType(1, false, late, 1, false, at(0, 30)));
}

TEST(AttendTimeWindowTest, DatesFromRuleTimes)
{
    const QDateTime now = at(10, 0);
    EXPECT_EQ(AttendTimeWindow::getCustomDateWithHour(9, 5, now), at(9, 5));
    // Hours past 23 carry into the next day: 26:30 becomes 02:30 on the day after now.
    EXPECT_EQ(AttendTimeWindow::getCustomDateWithHour(26, 30, now), at(2, 30, 0, 1));
    EXPECT_EQ(AttendTimeWindow::getCustomDateWithHour(24, 0, now), at(0, 0, 0, 1));
    EXPECT_EQ(AttendTimeWindow::getYestodayDateWithHour(18, 0, now), at(18, 0, 0, -1));
    // The two shifts cancel out: one day back for yesterday, one day forward for hour 26, which
    // lands on 02:00 of now's own day.
    EXPECT_EQ(AttendTimeWindow::getYestodayDateWithHour(26, 0, now), at(2, 0));
    // Just after midnight "yesterday" is the day before the device's today.
    EXPECT_EQ(AttendTimeWindow::getYestodayDateWithHour(9, 0, at(0, 0, 30)), at(9, 0, 0, -1));
}

TEST(AttendTimeWindowTest, CrossdayAndDisplayUseTheirOwnLimits)
{
    const struct {
        QString time;
        bool crossday;
        QString shown;
    } cases[] = {
        {QStringLiteral("24:00"), true, QStringLiteral("24:00")},
        {QStringLiteral("26:00"), true, QStringLiteral("次日2:00")},
        {QStringLiteral("25:15"), true, QStringLiteral("次日1:15")},
        {QStringLiteral("23:59"), false, QStringLiteral("23:59")},
        {QStringLiteral("08:30"), false, QStringLiteral("08:30")},
        {QString(""), false, QString()},
        {QString(), false, QString()},
    };
    // 24:00 already counts as crossing the day but is shown unchanged; the next-day prefix appears
    // in the 25:15 and 26:00 cases, with 24 taken off the hour.
    for (const auto &c : cases) {
        EXPECT_EQ(AttendTimeWindow::isCrossday(c.time), c.crossday) << qPrintable(c.time);
        EXPECT_EQ(AttendTimeWindow::changeTime(c.time), c.shown) << qPrintable(c.time);
        // QString compares null and empty as equal, so the null state needs its own check: empty
        // input must come back as a null string.
        EXPECT_EQ(AttendTimeWindow::changeTime(c.time).isNull(), c.shown.isNull()) << qPrintable(c.time);
    }
}
