// The month-grid questions asked of a date.

#include "component/control/ZOCalendarLogicDate.h"
#include "Core/Utils/QVRTimeUtil.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

class ZOCalendarLogicDateTest : public ::testing::Test {
protected:
    void SetUp() override { QVRTimeUtil::setTimeZone(zone); }
    void TearDown() override { QVRTimeUtil::setTimeZone(QTimeZone()); }
    QDateTime at(int y, int m, int d, int h = 12, int mi = 0) const { return QDateTime(QDate(y, m, d), QTime(h, mi), zone); }

    QTimeZone zone{"Asia/Shanghai"};
};

TEST_F(ZOCalendarLogicDateTest, RowsOfTheMonthGrid)
{
    struct Case {
        QDate month;
        int rows;
    };
    for (const Case &c : std::vector<Case>{
             {QDate(2015, 2, 1), 4},   // 28 days from a Sunday
             {QDate(2016, 10, 1), 6},  // 31 days from a Saturday
             {QDate(2017, 4, 1), 6},   // 30 days from a Saturday
             {QDate(2018, 4, 1), 5},   // 30 days from a Sunday
             {QDate(2024, 2, 1), 5},   // 29 days from a Thursday
             {QDate(2024, 3, 1), 6},   // 31 days from a Friday
         }) {
        EXPECT_EQ(ZOCalendarLogicDate::numberOfWeeksInCurrentMonth(at(c.month.year(), c.month.month(), 15)), c.rows)
            << c.month.toString(Qt::ISODate).toStdString();
    }
    // With Monday first, February 2015 starts in the last column and needs 5 rows.
    EXPECT_EQ(ZOCalendarLogicDate::numberOfWeeksInCurrentMonth(at(2015, 2, 3), Qt::Monday), 5);
}

TEST_F(ZOCalendarLogicDateTest, RowOfADay)
{
    EXPECT_EQ(ZOCalendarLogicDate::weekNumberInCurrentMonth(at(2016, 10, 1)), 0);
    EXPECT_EQ(ZOCalendarLogicDate::weekNumberInCurrentMonth(at(2016, 10, 2)), 1);
    EXPECT_EQ(ZOCalendarLogicDate::weekNumberInCurrentMonth(at(2016, 10, 31)), 5);
    EXPECT_EQ(ZOCalendarLogicDate::weekNumberInCurrentMonth(at(2015, 2, 28)), 3);
    EXPECT_EQ(ZOCalendarLogicDate::weekNumberInCurrentMonth(at(2024, 3, 10)), 2);
}

TEST_F(ZOCalendarLogicDateTest, DaysAndNeighbouringMonths)
{
    const QDateTime date = at(2024, 3, 31, 9, 45);
    EXPECT_EQ(ZOCalendarLogicDate::numberOfDaysInCurrentMonth(date), 31);
    EXPECT_EQ(ZOCalendarLogicDate::firstDayOfCurrentMonth(date), at(2024, 3, 1, 0, 0));
    EXPECT_EQ(ZOCalendarLogicDate::lastDayOfCurrentMonth(at(2024, 2, 3)), at(2024, 2, 29, 0, 0));
    EXPECT_EQ(ZOCalendarLogicDate::weeklyOrdinality(at(2024, 3, 10)), 1);  // Sunday
    EXPECT_EQ(ZOCalendarLogicDate::weeklyOrdinality(at(2024, 3, 16)), 7);  // Saturday
    EXPECT_EQ(ZOCalendarLogicDate::weeklyOrdinality(at(2024, 3, 10), Qt::Monday), 7);
    EXPECT_EQ(ZOCalendarLogicDate::monthlyOrdinality(date), 31);
    EXPECT_EQ(ZOCalendarLogicDate::dayInThePreviousMonth(date), at(2024, 2, 29, 9, 45));
    EXPECT_EQ(ZOCalendarLogicDate::dayInTheFollowingMonth(date), at(2024, 4, 30, 9, 45));
    EXPECT_EQ(ZOCalendarLogicDate::dayInTheFollowingMonth(at(2024, 12, 15)), at(2025, 1, 15));
    const auto ymd = ZOCalendarLogicDate::YMDComponents(date);
    EXPECT_EQ(ymd.year, 2024);
    EXPECT_EQ(ymd.month, 3);
    EXPECT_EQ(ymd.day, 31);
    EXPECT_FALSE(ZOCalendarLogicDate::firstDayOfCurrentMonth(QDateTime()).isValid());
}

}  // namespace
