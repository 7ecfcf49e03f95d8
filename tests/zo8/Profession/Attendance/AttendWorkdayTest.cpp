/*
 * Checks which duty times AttendWorkdayData accepts for one day, and how the object is read from a
 * dictionary, written back and copied. Times must rise strictly and the whole day must span less
 * than 24 hours, with hours past 23 standing for the next day.
 */
#include "Profession/Attendance/Model/AttendWorkdayData.h"

#include <gtest/gtest.h>

TEST(AttendWorkday, TimesMustRiseWithinADayAndTheNext)
{
    // The span limit in minutes: 09:00 is 540 and 32:59 is 1979, a gap of 1439, which passes;
    // 33:00 makes it 1440 and fails. Hours need two digits, so 9:00 is refused.
    const struct {
        const char *name;
        qint64 attendType;
        QStringList times;  // on, off; or on, noon off, noon on, off
        bool valid;
    } cases[] = {
        {"next-day 08:59 after 09:00", 1, {"09:00", "32:59"}, true},
        {"next-day 09:00 lies 24 hours apart", 1, {"09:00", "33:00"}, false},
        {"equal times", 1, {"09:00", "09:00"}, false},
        {"one minute later", 1, {"09:00", "09:01"}, true},
        {"off before on", 1, {"18:00", "09:00"}, false},
        {"missing off-duty time", 1, {"09:00", QString()}, false},
        {"not a time", 1, {"9:00", "18:00"}, false},
        {"noon break of no length", 2, {"09:00", "12:00", "12:00", "18:00"}, false},
        {"two pairs into the night", 2, {"09:00", "11:30", "13:30", "26:00"}, true},
        {"noon times swapped", 2, {"09:00", "13:30", "11:30", "18:00"}, false},
        {"two pairs missing a noon time", 2, {"09:00", QString(), "13:30", "18:00"}, false},
    };
    for (const auto &c : cases) {
        AttendWorkdayData day;
        day.attendType = c.attendType;
        day.onDTime = c.times.value(0);
        // The list order follows the clock, so with two pairs the final off-duty time sits at
        // index 3 instead of 1.
        if (c.attendType == 2) {
            day.offDTimeNoon = c.times.value(1);
            day.onDTimeNoon = c.times.value(2);
            day.offDTime = c.times.value(3);
        } else {
            day.offDTime = c.times.value(1);
        }
        EXPECT_EQ(day.timesAvailable(), c.valid) << c.name;
    }
}

TEST(AttendWorkday, ServerTimeKeysWinAndTheDictionaryLeavesAnUnsetIdOut)
{
    // Both spellings of the start time are given with different values, so the result shows which
    // one wins; the end time comes under the server key alone.
    const auto day = AttendWorkdayData::fromDictionary(
        {{"onTime", "08:30"}, {"onDTime", "07:00"}, {"offTime", "17:30"}, {"date", 3}, {"customTime", 1}});
    EXPECT_EQ(day->onDTime, "08:30");
    EXPECT_EQ(day->offDTime, "17:30");
    const QVariantMap out = day->toWorkdayDictionary();
    EXPECT_EQ(out.value("onDTime").toString(), "08:30");
    EXPECT_FALSE(out.contains("workdayId"));
    EXPECT_FALSE(out.contains("onTime"));
    day->workdayId = 12;
    const auto copy = day->copy();
    EXPECT_EQ(copy->workdayId, 12);
    EXPECT_EQ(copy->date, 3);
    // Changing the copy must leave the source untouched, which proves the two share no state.
    copy->onDTime = QStringLiteral("10:00");
    EXPECT_EQ(day->onDTime, "08:30");
}
