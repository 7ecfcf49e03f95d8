// The rules that turn the statistics answers into what the pages show.

#include "Profession/Statistics/StatisticsData.h"

#include <QVariant>
#include <gtest/gtest.h>

namespace {
// Makes a ranking row with just an id and a count set; the cheering rule below is given nothing
// else to go by.
std::shared_ptr<WeiboChartData> entry(const QString &mid, qint64 count)
{
    auto e = std::make_shared<WeiboChartData>();
    e->mid = mid;
    e->msgCnt = count;
    return e;
}
}

TEST(StatisticsRules, CountTexts)
{
    // The short form starts at exactly 10000 and cuts rather than rounds: 25000 becomes 2万+, not
    // 3万+. Text such as "12" passes through as it is.
    EXPECT_EQ(StatisticsRules::countText(QVariant(9999)), QStringLiteral("9999"));
    EXPECT_EQ(StatisticsRules::countText(QVariant(10000)), QStringLiteral("1万+"));
    EXPECT_EQ(StatisticsRules::countText(QVariant(25000)), QStringLiteral("2万+"));
    EXPECT_EQ(StatisticsRules::countText(QVariant(QStringLiteral("12"))), QStringLiteral("12"));
    EXPECT_EQ(StatisticsRules::countText(QVariant(0)), QStringLiteral("0"));
    // A missing value gives a null string, not "0", so a caller can tell "no answer" from a real
    // zero and leave its label alone.
    EXPECT_TRUE(StatisticsRules::countText(QVariant()).isNull());

    // Company figures come as text and shorten ten times later: 99999 stays whole, 150000 is cut
    // to 10万+. Empty or blank text counts as 0.
    const std::pair<QString, QString> company[] = {
        {"99999", "99999"}, {"100000", "10万+"}, {"150000", "10万+"}, {"250000", "20万+"}, {"", "0"}, {" ", "0"}, {"7", "7"}};
    for (const auto &[value, shown] : company)
        EXPECT_EQ(StatisticsCompnayData::shortCount(value), shown) << qPrintable(value);
    StatisticsCompnayData data;
    // The head count is exempt from shortening: 250000 stays whole here, while shortCount() would
    // give 20万+.
    EXPECT_EQ(data.employeeCount(), QStringLiteral("0"));
    data.employee_count = QStringLiteral("250000");
    EXPECT_EQ(data.employeeCount(), QStringLiteral("250000"));

    EXPECT_EQ(StatisticsRules::percent(QStringLiteral("0.5")), 50);
    // The fraction is cut, so 0.856 gives 85. A missing ratio gives -1, which can't be mistaken
    // for a real 0 per cent.
    EXPECT_EQ(StatisticsRules::percent(QStringLiteral("0.856")), 85);
    EXPECT_EQ(StatisticsRules::percent(QString()), -1);
}

TEST(StatisticsRules, TopThreeWalkLetsEqualCountsFillTheLowerPlaces)
{
    struct Case {
        QList<qint64> counts;
        qint64 first, second, third;
    };
    // Places go by position, not by distinct value, so three nines fill all three. The input need
    // not be sorted ({3, 7} gives 7, 3), and a place with no count left is 0.
    const Case cases[] = {
        {{5, 5, 3}, 5, 5, 3}, {{9, 9, 9, 2}, 9, 9, 9}, {{1, 2, 3, 4}, 4, 3, 2}, {{}, 0, 0, 0}, {{0, 0}, 0, 0, 0}, {{3, 7}, 7, 3, 0}};
    for (const Case &c : cases) {
        const auto top = StatisticsRules::topCounts(c.counts);
        EXPECT_EQ(top.first, c.first);
        EXPECT_EQ(top.second, c.second);
        EXPECT_EQ(top.third, c.third);
    }
}

TEST(StatisticsRules, CheeringLineForEachCase)
{
    const QList<std::shared_ptr<WeiboChartData>> ranked{entry("a", 9), entry("me", 4), entry("b", 2)};
    const auto zeroListed = QList<std::shared_ptr<WeiboChartData>>{entry("a", 3), entry("me", 0)};
    struct Case {
        std::shared_ptr<WeiboChartData> own;
        QList<std::shared_ptr<WeiboChartData>> charts;
        qint64 first;
        QString line;
    };
    // The order of the checks matters: an empty ranking wins over an own count of 0, and a 0 gets
    // the "keep going" line even when the member is listed. An own count equal to the first place
    // makes a champion, so ties share it. A count of 6 without a place in the list is told as a
    // number.
    const Case cases[] = {
        {nullptr, ranked, 9, "你0条,加油吧!"},
        {entry("me", 0), zeroListed, 3, "你0条,加油吧!"},
        {nullptr, {}, 0, "没人气赶紧邀请你的同事吧"},
        {entry("me", 0), {}, 0, "没人气赶紧邀请你的同事吧"},
        {entry("me", 9), {entry("me", 9), entry("a", 9)}, 9, "恭喜你中了状元~"},
        {entry("me", 4), ranked, 9, "哇塞，恭喜上榜！"},
        {entry("me", 6), {entry("a", 9)}, 9, "你6条,加油吧!"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StatisticsRules::cheeringLine(c.own.get(), c.charts, c.first), c.line);
}

TEST(StatisticsRules, PageFlipsAtHalfAPageAndChartGeometry)
{
    const qreal w = 375;
    // A page changes at half its width: 187.5 is half of 375, and 562.5 is one and a half pages.
    // Whole pixels just below, 187 and 562, stay on the earlier page.
    const std::pair<qreal, int> pages[] = {{0, 0}, {187, 0}, {187.5, 1}, {375, 1}, {562, 1}, {562.5, 2}, {800, 2}};
    for (const auto &[offset, page] : pages)
        EXPECT_EQ(StatisticsRules::pageForOffset(offset, w), page) << offset;

    // The 300 is shared out in whole pixels, 300 / 7 = 42. No rows gives the full 300 instead of a
    // division by zero.
    EXPECT_EQ(StatisticsRules::rowHeight(7), 42);
    EXPECT_EQ(StatisticsRules::rowHeight(1), 300);
    EXPECT_EQ(StatisticsRules::rowHeight(0), 300);
    // The largest count fills 170 of the 200, as 30 stay free, and half the count gets half of
    // that. A maximum of 0 must give 0, not 0 / 0.
    EXPECT_FLOAT_EQ(StatisticsRules::barLength(200, 12, 12), 170);
    EXPECT_FLOAT_EQ(StatisticsRules::barLength(200, 6, 12), 85);
    EXPECT_FLOAT_EQ(StatisticsRules::barLength(200, 0, 0), 0);
}
