// Display texts and calendar sums of record times, with the clock and the
// time zone fixed.

#include "Core/Utils/QVRTimeUtil.h"

#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <ctime>
#include <tuple>

// Readable texts in failure messages.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Expected texts are written in this zone, eight hours ahead of UTC and without clock changes in
// the years used, so results do not depend on the machine.
const QTimeZone kShanghai("Asia/Shanghai");

// Turns a wall-clock time into milliseconds since 1970. Months count from 1, and left-out parts
// mean midnight, so msAt(2024, 3, 13) is the start of that day in Shanghai.
qint64 msAt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, const QTimeZone &zone = kShanghai)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), zone).toMSecsSinceEpoch();
}

// The clock and the zone are static state of QVRTimeUtil, shared by all tests in the process. The
// fixture sets both before each test and resets them afterwards.
class QVRTimeUtilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fails where the system has no data for the zone. A fatal failure in SetUp skips the test
        // body, which saves a flood of misleading mismatches.
        ASSERT_TRUE(kShanghai.isValid());
        QVRTimeUtil::setTimeZone(kShanghai);
        setNow(2024, 3, 13, 15, 30, 20);  // a Wednesday
    }
    void TearDown() override
    {
        // The installed clock captures this fixture, so it has to be taken out before the fixture
        // is destroyed.
        QVRTimeUtil::setClock({});
        // An invalid zone stands for the device's own.
        QVRTimeUtil::setTimeZone(QTimeZone());
    }
    // Time stands still until the next call. The clock counts whole seconds, while most formatters
    // take milliseconds, hence nowMs().
    void setNow(int y, int mo, int d, int h, int mi, int s = 0)
    {
        nowSeconds = msAt(y, mo, d, h, mi, s) / 1000;
        QVRTimeUtil::setClock([this] { return nowSeconds; });
    }
    qint64 nowMs() const { return nowSeconds * 1000; }

    qint64 nowSeconds = 0;
};

// The unit of time is whatever the formatter under test expects: milliseconds for most, seconds
// for getTimeStr.
struct Case {
    qint64 time;
    const char *expected;
};

// Takes a plain function pointer, so only static formatters with a single qint64 parameter fit.
// The failing time is added to the message, because many rows look alike.
void expectTable(QString (*format)(qint64), const std::vector<Case> &cases)
{
    for (const Case &c : cases)
        EXPECT_EQ(format(c.time), QString::fromUtf8(c.expected)) << "time " << c.time;
}

TEST_F(QVRTimeUtilTest, FixedFormats)
{
    // The 59 seconds must be cut off, not rounded up to 05:07. Month and day have one digit each,
    // which shows who pads: "03-04" in most forms, but "3月4日" in getMDStr.
    const qint64 monday = msAt(2024, 3, 4, 5, 6, 59);
    EXPECT_EQ(QVRTimeUtil::getTimeStr1(monday), "2024-03-04 05:06");
    EXPECT_EQ(QVRTimeUtil::getTimeStr1WithoutYear(monday), "03-04 05:06");
    EXPECT_EQ(QVRTimeUtil::getTimeStrOnlyTime(monday), "05:06");
    EXPECT_EQ(QVRTimeUtil::getTimeStr1Short(monday), "2024-03-04");
    EXPECT_EQ(QVRTimeUtil::getTimeStrStyle4(monday), "2024/03/04");
    EXPECT_EQ(QVRTimeUtil::getMDStr(monday), QString::fromUtf8("3月4日"));
    EXPECT_EQ(QVRTimeUtil::getBirthdayString(monday), QString::fromUtf8("2024年03月04日"));
    EXPECT_EQ(QVRTimeUtil::getWeekDayStr(monday), QString::fromUtf8("周一"));
    // Sunday and Saturday are the two ends of the weekday table, where an index off by one would
    // show.
    EXPECT_EQ(QVRTimeUtil::getWeekDayStr(msAt(2024, 3, 10, 12)), QString::fromUtf8("周日"));
    EXPECT_EQ(QVRTimeUtil::getWeekDayStr(msAt(2024, 3, 16, 12)), QString::fromUtf8("周六"));
    EXPECT_EQ(QVRTimeUtil::nowStringWithYMD(), "2024-3-13");
    EXPECT_EQ(QVRTimeUtil::getNowYear(), 2024);
}

// Zero means "not set" and gives a null string, not merely an empty one. Values from 1 to 999 fall
// into second 0 but are real times, so the check for zero has to come before the division by 1000.
TEST_F(QVRTimeUtilTest, ZeroIsNoTimeButOneMillisecondIsNot)
{
    for (auto format : {&QVRTimeUtil::getTimeStr1, &QVRTimeUtil::getTimeStr1WithoutYear, &QVRTimeUtil::getTimeStrOnlyTime,
                        &QVRTimeUtil::getTimeStr1Short, &QVRTimeUtil::getTimeStrStyle4, &QVRTimeUtil::getMDStr,
                        &QVRTimeUtil::getBirthdayString, &QVRTimeUtil::getWeekDayStr, &QVRTimeUtil::getTimeStrStyle1,
                        &QVRTimeUtil::getTimeStrStyle2, &QVRTimeUtil::timeString, &QVRTimeUtil::getTimeStr}) {
        EXPECT_TRUE(format(0).isNull());
    }
    EXPECT_TRUE(QVRTimeUtil::getTimeStrStyle3(0, true).isNull());
    EXPECT_TRUE(QVRTimeUtil::getTimeStrStyle3WithColor(0, true).isEmpty());
    // Second 0 of 1970, in Shanghai's local time.
    EXPECT_EQ(QVRTimeUtil::getTimeStr1(999), "1970-01-01 08:00");
    EXPECT_EQ(QVRTimeUtil::getTimeStr1(1), "1970-01-01 08:00");
}

// Each limit belongs to the larger unit: 59 seconds is still "刚刚", 60 is one minute, 3600 is one
// hour, 86400 is one day. From 604800 seconds, seven days, the date takes over: with the time
// inside the current year, without it for another year. The hour is unpadded ("9:05"), and so is
// the date of another year ("2023-3-13").
TEST_F(QVRTimeUtilTest, ElapsedForm)
{
    // A whole second, so the row with 999 added is only 59.001 seconds old. Cutting the
    // milliseconds of the record moves it back to a full 60.
    const qint64 now = nowMs();
    expectTable(&QVRTimeUtil::getTimeStrStyle1, {
        {now, "刚刚"},
        {now - 59'000, "刚刚"},
        {now - 60'000, "1分钟前"},
        {now - 60'000 + 999, "1分钟前"},  // milliseconds are dropped
        {now + 3'600'000, "刚刚"},     // in the future
        {now - 3'599'000, "59分钟前"},
        {now - 3'600'000, "1小时前"},
        {now - 86'399'000, "23小时前"},
        {now - 86'400'000, "1天前"},
        {now - 604'799'000, "6天前"},
        {now - 604'800'000, "03-06 15:30"},
        {msAt(2024, 3, 1, 9, 5), "03-01 9:05"},
        {msAt(2024, 1, 1, 0, 0), "01-01 0:00"},
        {msAt(2023, 3, 13, 15, 30), "2023-3-13"},
    });
}

// Elapsed time is looked at before the year, so a record one second old stays "刚刚" although it
// belongs to last year. Only past the seven days does the year count: 20 December is twelve days
// old and gets its full date.
TEST_F(QVRTimeUtilTest, ElapsedFormAtTheTurnOfTheYear)
{
    setNow(2025, 1, 1, 0, 0, 0);
    expectTable(&QVRTimeUtil::getTimeStrStyle1, {
        {msAt(2024, 12, 31, 23, 59, 59), "刚刚"},
        {msAt(2024, 12, 31, 23, 0, 0), "1小时前"},
        {msAt(2024, 12, 20, 10, 0), "2024-12-20"},
    });
}

// Only today gets a part of the day, changing at 6, 12 and 18 o'clock, and only today uses twelve
// hours: 13:05 becomes 1:05, while 0:30 and 12:05 keep their hour. Other days of the current week,
// later ones included, show the weekday with a 24-hour time. Outside that week the same year gives
// month and day with the time, and another year gives the date alone.
TEST_F(QVRTimeUtilTest, DayPartFormOnTwelveHourClock)
{
    // Now: Wednesday 2024-03-13 15:30:20; the week runs Sunday 10 to Saturday 16.
    expectTable(&QVRTimeUtil::getTimeStrStyle2, {
        {msAt(2024, 3, 13, 0, 0), "凌晨 0:00"},
        {msAt(2024, 3, 13, 0, 30), "凌晨 0:30"},
        {msAt(2024, 3, 13, 5, 59), "凌晨 5:59"},
        {msAt(2024, 3, 13, 6, 0), "上午 6:00"},
        {msAt(2024, 3, 13, 11, 59), "上午 11:59"},
        {msAt(2024, 3, 13, 12, 0), "下午 12:00"},
        {msAt(2024, 3, 13, 12, 5), "下午 12:05"},
        {msAt(2024, 3, 13, 13, 5), "下午 1:05"},
        {msAt(2024, 3, 13, 17, 59), "下午 5:59"},
        {msAt(2024, 3, 13, 18, 0), "晚上 6:00"},
        {msAt(2024, 3, 13, 23, 59, 59), "晚上 11:59"},  // later today
        {msAt(2024, 3, 12, 23, 59), "周二 23:59"},
        {msAt(2024, 3, 10, 0, 0), "周日 0:00"},
        {msAt(2024, 3, 16, 8, 5), "周六 8:05"},
        {msAt(2024, 3, 9, 23, 59), "3月9日 23:59"},
        {msAt(2024, 3, 17, 0, 0), "3月17日 0:00"},
        {msAt(2024, 1, 1, 7, 0), "1月1日 7:00"},
        {msAt(2023, 12, 31, 20, 0), "2023年12月31日"},
        {msAt(2025, 1, 1, 0, 0), "2025年1月1日"},
    });
}

// Chooses between today, week, year and full date as the twelve-hour form does. The difference
// lies in today's hours after 12: 15:15 stays 15:15 instead of 3:15.
TEST_F(QVRTimeUtilTest, DayPartFormOnTwentyFourHourClock)
{
    expectTable(&QVRTimeUtil::timeString, {
        {msAt(2024, 3, 13, 0, 30), "凌晨 0:30"},
        {msAt(2024, 3, 13, 6, 0), "上午 6:00"},
        {msAt(2024, 3, 13, 12, 0), "下午 12:00"},
        {msAt(2024, 3, 13, 15, 15), "下午 15:15"},
        {msAt(2024, 3, 13, 17, 59), "下午 17:59"},
        {msAt(2024, 3, 13, 20, 0), "晚上 20:00"},
        {msAt(2024, 3, 11, 9, 7), "周一 9:07"},
        {msAt(2024, 2, 29, 18, 45), "2月29日 18:45"},
        {msAt(2022, 7, 4, 18, 45), "2022年7月4日"},
    });
}

TEST_F(QVRTimeUtilTest, DayPartFormAroundTheTurnOfTheYear)
{
    // Thursday 2 January; the Sunday week began on 29 December of last year.
    setNow(2025, 1, 2, 9, 0);
    // The year outranks the week. 31 December lies in the current week, yet it is shown as a full
    // date without a time, while 1 January of the same week gets its weekday.
    expectTable(&QVRTimeUtil::getTimeStrStyle2, {
        {msAt(2025, 1, 1, 10, 0), "周三 10:00"},
        {msAt(2025, 1, 2, 0, 0), "凌晨 0:00"},
        {msAt(2024, 12, 31, 23, 59, 59), "2024年12月31日"},
    });
    // At the end of December no time of the same year's first days passes
    // for "this week".
    setNow(2024, 12, 30, 10, 0);
    // The week from 29 December 2024 also holds 1 January 2025, so under Sunday-based numbering it
    // can count as week 1. 2 January 2024 is in week 1 of the same calendar year, so comparing
    // year and week number alone would mix the two up.
    expectTable(&QVRTimeUtil::getTimeStrStyle2, {
        {msAt(2024, 1, 2, 10, 0), "1月2日 10:00"},
        {msAt(2024, 12, 29, 10, 0), "周日 10:00"},
        {msAt(2024, 12, 28, 10, 0), "12月28日 10:00"},
    });
}

// This formatter takes seconds where the others take milliseconds, so the rows use nowSeconds
// directly. Future times count as 0 seconds ago. A count of one takes the singular, and every unit
// is cut down: 604799 seconds is 6 days, one second more is 1 week.
TEST_F(QVRTimeUtilTest, EnglishElapsedFormTakesSeconds)
{
    const qint64 now = nowSeconds;
    expectTable(&QVRTimeUtil::getTimeStr, {
        {now, "0 seconds ago"},
        {now + 100, "0 seconds ago"},
        {now - 1, "1 second ago"},
        {now - 59, "59 seconds ago"},
        {now - 60, "1 minute ago"},
        {now - 3599, "59 minutes ago"},
        {now - 3600, "1 hour ago"},
        {now - 7200, "2 hours ago"},
        {now - 86400, "1 day ago"},
        {now - 604799, "6 days ago"},
        {now - 604800, "1 week ago"},
        {now - 2419199, "3 weeks ago"},
    });
    // Four weeks, the first age shown as a date. The expected text comes from the same system
    // locale, so the test does not depend on the language of the machine.
    const qint64 old = now - 2419200;
    EXPECT_EQ(QVRTimeUtil::getTimeStr(old),
              QLocale::system().toString(QDateTime::fromSecsSinceEpoch(old, kShanghai), QLocale::ShortFormat));
    // Far from now the count must not wrap into a small elapsed time.
    EXPECT_FALSE(QVRTimeUtil::getTimeStr(now - 5'000'000'000LL).endsWith("ago"));
}

// The sign picks the wording and the size picks the unit. A deadline exactly now already counts as
// overdue, while one second later is still "剩余0分钟". Amounts are cut down on both sides: 3599
// seconds is 59 minutes, whether left or overdue.
TEST_F(QVRTimeUtilTest, DeadlinePlain)
{
    const qint64 now = nowMs();
    struct DeadlineCase {
        // Seconds from now to the deadline, negative once it has passed.
        qint64 r;
        const char *expected;
    };
    for (const DeadlineCase &c : std::vector<DeadlineCase>{
             {0, "过期0分钟"},
             {1, "剩余0分钟"},
             {3599, "剩余59分钟"},
             {3600, "剩余1个小时"},
             {86399, "剩余23个小时"},
             {86400, "剩余1天"},
             {-3599, "过期59分钟"},
             {-3600, "过期1个小时"},
             {-86400, "过期1天"},
         }) {
        EXPECT_EQ(QVRTimeUtil::getTimeStrStyle3(now + c.r * 1000, true), QString::fromUtf8(c.expected)) << c.r;
    }
}

// The text comes as coloured runs. Before the deadline the number and its unit are separate
// colours, and afterwards all three runs are orange. Remaining days include today, so two full
// days ahead shows 3, and a deadline tomorrow shows 2. Overdue days are not raised: 10 March seen
// from 13 March shows 3.
TEST_F(QVRTimeUtilTest, DeadlineColoured)
{
    using Text = QVRTimeUtil::AttributedText;
    const QColor grey(0x55, 0x55, 0x55);
    const QColor blue(0x00, 0x99, 0xCC);
    const QColor orange(0xFF, 0x66, 0x00);
    const QColor red(0xFF, 0, 0);
    const qint64 now = nowMs();
    // Leaves the colour argument at its default, which shows as blue in the number.
    auto colored = [](qint64 t, bool hm) { return QVRTimeUtil::getTimeStrStyle3WithColor(t, hm); };

    EXPECT_EQ(colored(now + 120'000, true), (Text{{"2", blue}, {QString::fromUtf8("分钟"), grey}}));
    EXPECT_EQ(colored(now + 3'600'000, true), (Text{{"1", orange}, {QString::fromUtf8("小时"), grey}}));
    EXPECT_EQ(colored(now + 2 * 86'400'000, true), (Text{{"3", blue}, {QString::fromUtf8("天"), grey}}));
    EXPECT_EQ(colored(now, true), (Text{{QString::fromUtf8("过期"), orange}, {"0", orange}, {QString::fromUtf8("分钟"), orange}}));
    EXPECT_EQ(colored(now - 7'200'000, true), (Text{{QString::fromUtf8("过期"), orange}, {"2", orange}, {QString::fromUtf8("小时"), orange}}));
    // A third argument replaces the colour of the number, which is the first run while time
    // remains.
    EXPECT_EQ(QVRTimeUtil::getTimeStrStyle3WithColor(now + 60'000, true, 0x123456).first().color, QColor(0x12, 0x34, 0x56));

    // Whole calendar days, today's own deadline as an alarm.
    const Text alarm{{QString::fromUtf8("快处理吧，已到期"), red}};
    // With false, the hour no longer matters: 23:00, still ahead, and 08:00, already past, give
    // the same alarm.
    EXPECT_EQ(colored(msAt(2024, 3, 13, 23, 0), false), alarm);
    EXPECT_EQ(colored(msAt(2024, 3, 13, 8, 0), false), alarm);
    // Less than nine hours ahead, but on the next calendar day, so it already counts as 2.
    EXPECT_EQ(colored(msAt(2024, 3, 14, 0, 10), false), (Text{{"2", blue}, {QString::fromUtf8("天"), grey}}));
    EXPECT_EQ(colored(msAt(2024, 3, 10, 23, 0), false),
              (Text{{QString::fromUtf8("过期"), orange}, {"3", orange}, {QString::fromUtf8("天"), orange}}));
    EXPECT_EQ(QVRTimeUtil::attributedTextToPlain(colored(msAt(2024, 3, 14, 0, 10), false)), QString::fromUtf8("2天"));
    // The text of a run is escaped, so markup inside it appears as characters and does not alter
    // the page.
    EXPECT_EQ(QVRTimeUtil::attributedTextToHtml({{"<b>", blue}}), "<span style=\"color:#0099cc\">&lt;b&gt;</span>");
}

// 1900 is divisible by 100 but not by 400 and so has no leap day, while 2000 has one. Months 0 and
// 13 get February's length of the given year: 28 for 2015 and 29 for 2016.
TEST_F(QVRTimeUtilTest, MonthLengthsAndLeapYears)
{
    struct MonthCase {
        int month, year;
        qint64 days;
    };
    for (const MonthCase &c : std::vector<MonthCase>{
             {2, 1900, 28}, {2, 2000, 29}, {2, 2024, 29}, {2, 2023, 28}, {13, 2016, 29},
             {0, 2015, 28}, {4, 2015, 30}, {9, 2015, 30}, {12, 2015, 31}, {7, 2015, 31}}) {
        EXPECT_EQ(QVRTimeUtil::dayCountForMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
    }
}

// isSameDay needs the year to agree too, whereas samMonth compares month and day and ignores the
// year.
TEST_F(QVRTimeUtilTest, SameDayAndSameMonthDay)
{
    EXPECT_TRUE(QVRTimeUtil::isSameDay(msAt(2024, 3, 13, 0, 0), msAt(2024, 3, 13, 23, 59, 59)));
    EXPECT_FALSE(QVRTimeUtil::isSameDay(msAt(2024, 3, 13, 23, 59, 59), msAt(2024, 3, 14, 0, 0)));
    EXPECT_FALSE(QVRTimeUtil::isSameDay(msAt(2023, 3, 13, 12, 0), msAt(2024, 3, 13, 12, 0)));
    EXPECT_TRUE(QVRTimeUtil::samMonth(msAt(2023, 3, 13, 1, 0), msAt(2024, 3, 13, 22, 0)));
    EXPECT_FALSE(QVRTimeUtil::samMonth(msAt(2024, 3, 13), msAt(2024, 3, 14)));
    EXPECT_TRUE(QVRTimeUtil::samMonth(0, 0));
    // In Shanghai, time 0 would itself fall on 1 January 1970. The result is false because 0
    // stands for no time, and it equals only another 0, as the line above shows.
    EXPECT_FALSE(QVRTimeUtil::samMonth(0, msAt(2024, 1, 1)));
}

// Counts changes of date, not spans of 24 hours, and the order of arguments does not matter. Two
// minutes across midnight make 1 day, and the 37 hours from noon on 31 December to 01:00 on 2
// January make 2.
TEST_F(QVRTimeUtilTest, WholeCalendarDaysBetween)
{
    EXPECT_EQ(QVRTimeUtil::differenceDaysBetweenTime(msAt(2024, 3, 13, 0, 0), msAt(2024, 3, 13, 23, 59)), 0);
    EXPECT_EQ(QVRTimeUtil::differenceDaysBetweenTime(msAt(2024, 3, 13, 23, 59), msAt(2024, 3, 14, 0, 1)), 1);
    EXPECT_EQ(QVRTimeUtil::differenceDaysBetweenTime(msAt(2024, 3, 14, 0, 1), msAt(2024, 3, 13, 23, 59)), 1);
    EXPECT_EQ(QVRTimeUtil::differenceDaysBetweenTime(msAt(2024, 12, 31, 12), msAt(2025, 1, 2, 1)), 2);

    // A spring-forward day is 23 hours long and still one day.
    const QTimeZone berlin("Europe/Berlin");
    // The zone under test has to be the one the times are built in, or the midnights would not
    // line up. TearDown resets it.
    QVRTimeUtil::setTimeZone(berlin);
    EXPECT_EQ(QVRTimeUtil::differenceDaysBetweenTime(msAt(2024, 3, 30, 12, 0, 0, berlin), msAt(2024, 4, 1, 0, 30, 0, berlin)), 2);
    // Only 23 hours lie between these midnights, so dividing the seconds by 86400 would give 0.
    EXPECT_EQ(QVRTimeUtil::differenceDaysBetweenTime(msAt(2024, 3, 31, 0, 0, 0, berlin), msAt(2024, 4, 1, 0, 0, 0, berlin)), 1);
}

// Timestamps come as numbers or as text in a QVariant, in milliseconds, and the part below a
// second is dropped.
TEST_F(QVRTimeUtilTest, TimestampParsingAndWeekdayNumbers)
{
    const qint64 monday = msAt(2024, 3, 11, 10);
    EXPECT_EQ(QVRTimeUtil::dateForTimestamp(QString::number(monday + 123)).toSecsSinceEpoch(), monday / 1000);
    EXPECT_EQ(QVRTimeUtil::dateForTimestamp(monday).toSecsSinceEpoch(), monday / 1000);
    // Negative times are allowed: this is one second before 1970.
    EXPECT_TRUE(QVRTimeUtil::dateForTimestamp(-1000).isValid());
    // 999 and -999 both shrink to second 0, which counts as no time, just like 0 itself, empty or
    // blank text and text that is no number.
    for (const QVariant &nothing : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("abc")),
                                    QVariant(QStringLiteral("  ")), QVariant(999), QVariant(-999), QVariant(0)}) {
        EXPECT_FALSE(QVRTimeUtil::dateForTimestamp(nothing).isValid()) << nothing.toString().toStdString();
    }
    // Days count from Monday as 1 to Sunday as 7, and 0 reports an unusable timestamp. weekDay()
    // numbers its days differently, with Sunday as 1, so the results cannot be passed on to it.
    EXPECT_EQ(QVRTimeUtil::getweeknumWithTimestamp(monday), 1);
    EXPECT_EQ(QVRTimeUtil::getweeknumWithTimestamp(QString::number(msAt(2024, 3, 17, 23, 59))), 7);
    EXPECT_EQ(QVRTimeUtil::getweeknumWithTimestamp(msAt(2024, 3, 16, 0, 1)), 6);
    EXPECT_EQ(QVRTimeUtil::getweeknumWithTimestamp(QStringLiteral("x")), 0);
}

// The stamps are milliseconds written as text and mark the start of a day in the zone in use.
TEST_F(QVRTimeUtilTest, MidnightStamps)
{
    EXPECT_EQ(QVRTimeUtil::getTodayStamp(), QString::number(msAt(2024, 3, 13)));
    EXPECT_EQ(QVRTimeUtil::getYestodayStamp(), QString::number(msAt(2024, 3, 12)));
    // This QDateTime is in the machine's own zone, but the instant is what counts: the result is
    // midnight in Shanghai.
    EXPECT_EQ(QVRTimeUtil::getStampWithDate(QDateTime::fromMSecsSinceEpoch(msAt(2024, 2, 29, 23, 59, 59))),
              QString::number(msAt(2024, 2, 29)));
    // Stepping back from 1 March must find the leap day.
    setNow(2024, 3, 1, 0, 0, 1);
    EXPECT_EQ(QVRTimeUtil::getYestodayStamp(), QString::number(msAt(2024, 2, 29)));
    // Exactly midnight belongs to the day that begins, so today's stamp equals now and yesterday
    // lies in the old year.
    setNow(2025, 1, 1, 0, 0, 0);
    EXPECT_EQ(QVRTimeUtil::getTodayStamp(), QString::number(msAt(2025, 1, 1)));
    EXPECT_EQ(QVRTimeUtil::getYestodayStamp(), QString::number(msAt(2024, 12, 31)));
}

// Finds the next date for a weekday and time, with days numbered from Sunday as 1 to Saturday as
// 7. A moment already past in the current week moves on by seven days.
TEST_F(QVRTimeUtilTest, NextWeeklyMoment)
{
    auto at = [](qint64 weekday, qint64 hour, qint64 minute) {
        return QVRTimeUtil::weekDay(weekday, hour, minute).toMSecsSinceEpoch();
    };
    // Now: Wednesday (4) 15:30:20.
    EXPECT_EQ(at(4, 15, 30), msAt(2024, 3, 13, 15, 30));  // the current minute is this week's
    // One minute back is past and lands a week later. The seconds are ignored in this comparison,
    // or 15:30:00 above would count as past at 15:30:20.
    EXPECT_EQ(at(4, 15, 29), msAt(2024, 3, 20, 15, 29));
    EXPECT_EQ(at(4, 14, 59), msAt(2024, 3, 20, 14, 59));
    EXPECT_EQ(at(4, 16, 0), msAt(2024, 3, 13, 16, 0));
    EXPECT_EQ(at(5, 9, 0), msAt(2024, 3, 14, 9, 0));
    EXPECT_EQ(at(7, 23, 59), msAt(2024, 3, 16, 23, 59));
    // Sunday is day 1 of the current week and already over, so the result is 17 March, not the
    // 10th.
    EXPECT_EQ(at(1, 10, 0), msAt(2024, 3, 17, 10, 0));
    EXPECT_EQ(at(3, 8, 0), msAt(2024, 3, 19, 8, 0));

    // The last week of December rolls into January of the next year.
    setNow(2024, 12, 31, 20, 0);  // a Tuesday
    // The week began on 29 December, so Monday the 30th is past and the next one is 6 January.
    // Saturday of the same week is still ahead, though it lies in the new year.
    EXPECT_EQ(at(2, 8, 0), msAt(2025, 1, 6, 8, 0));
    EXPECT_EQ(at(3, 8, 0), msAt(2025, 1, 7, 8, 0));
    EXPECT_EQ(at(7, 8, 0), msAt(2025, 1, 4, 8, 0));
    // Tuesday is today and 21:00 is still to come, unlike 8:00 two lines up.
    EXPECT_EQ(at(3, 21, 0), msAt(2024, 12, 31, 21, 0));
}

// A change of zone must take effect at once, for the record as well as for "today". In UTC now is
// 07:30 on the 13th, so the record at 16:30 on the 12th is no longer today and gets its weekday.
TEST_F(QVRTimeUtilTest, FollowsTheZoneInUse)
{
    const qint64 t = msAt(2024, 3, 13, 0, 30);  // 16:30 the day before in UTC
    EXPECT_EQ(QVRTimeUtil::getTimeStr1(t), "2024-03-13 00:30");
    QVRTimeUtil::setTimeZone(QTimeZone::utc());
    EXPECT_EQ(QVRTimeUtil::getTimeStr1(t), "2024-03-12 16:30");
    EXPECT_EQ(QVRTimeUtil::getTimeStrStyle2(t), QString::fromUtf8("周二 16:30"));
}

TEST_F(QVRTimeUtilTest, DeviceZoneFieldsMatchTheZoneRules)
{
    // Without a zone set the device's own is read through the C library;
    // it must split exactly as the zone's rules do, clock changes included.
    const QByteArray savedTz = qgetenv("TZ");
    // qgetenv returns an empty value both for an unset variable and for an empty one, so this flag
    // is needed to restore the right state.
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    for (const char *name : {"Europe/Berlin", "Asia/Shanghai", "America/St_Johns"}) {
        qputenv("TZ", name);
        // The C library keeps its own copy of the zone rules, and tzset makes it read the new TZ.
        tzset();
        const QTimeZone rulesZone(name);
        // Picks moments where the two ways could part: turns of the year, the leap day, clock
        // changes, a time before 1970 and one beyond a signed 32-bit count. In Berlin the March
        // entry is 03:30, half an hour after the jump, and the October entry is 02:30, an hour
        // that occurs twice that night.
        for (qint64 seconds : {msAt(2024, 1, 1, 0, 0) / 1000, msAt(2023, 12, 31, 23, 59, 59) / 1000,
                               msAt(2024, 2, 29, 12, 0) / 1000, msAt(2024, 3, 31, 9, 30) / 1000,
                               msAt(2024, 10, 27, 8, 30) / 1000, msAt(2022, 1, 1, 12, 0) / 1000, qint64(1),
                               qint64(-86400 * 400), qint64(4102444800)}) {
            // An invalid zone selects the path through the C library, and setting rulesZone below
            // selects the path through Qt's zone rules for the same second.
            QVRTimeUtil::setTimeZone(QTimeZone());
            const QVRTimeUtil::Fields fast = QVRTimeUtil::fieldsForSeconds(seconds);
            QVRTimeUtil::setTimeZone(rulesZone);
            const QVRTimeUtil::Fields rules = QVRTimeUtil::fieldsForSeconds(seconds);
            // EXPECT lets the loop go on after a mismatch. An ASSERT would leave the function
            // before TZ is restored and disturb later tests.
            EXPECT_EQ(std::tie(fast.year, fast.month, fast.day, fast.hour, fast.minute, fast.second, fast.weekday,
                               fast.weekOfYear),
                      std::tie(rules.year, rules.month, rules.day, rules.hour, rules.minute, rules.second,
                               rules.weekday, rules.weekOfYear))
                << name << " " << seconds;
        }
    }
    if (hadTz)
        qputenv("TZ", savedTz);
    else
        qunsetenv("TZ");
    // Needed after restoring as well, since otherwise the C library would stay in the last zone of
    // the loop.
    tzset();
}

TEST_F(QVRTimeUtilTest, Colours)
{
    // The number is read as two hex digits each for red, green and blue, with the opacity passed
    // separately.
    const QColor c = QVRTimeUtil::colorWithIntegerValue(0x44ADFF, 0.5);
    EXPECT_EQ(c.red(), 0x44);
    EXPECT_EQ(c.green(), 0xAD);
    EXPECT_EQ(c.blue(), 0xFF);
    // QColor stores the opacity as an integer, so 0.5 comes back only approximately.
    EXPECT_NEAR(c.alphaF(), 0.5, 0.01);
}

}  // namespace
