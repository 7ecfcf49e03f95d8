// Where a stretch starts: a main tab no finger was on goes before the
// places of the tabs already entered, whatever the seed's pick. Where a
// held finger goes: a kind of row no finger was held on first.

#include "MonkeyMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

double anyFeature(const QString &)
{
    return 1.0;
}

// The login shows three tabs; a finger went round the first one and left
// a detail with many open rows, two taps from it.
MonkeyMap enteredFirstTabOnly()
{
    MonkeyMap map;
    map.atRoot(QStringLiteral("MessagesTab"), 0);
    map.atRoot(QStringLiteral("WorkTab"), 1);
    map.atRoot(QStringLiteral("MeTab"), 2);
    map.see(QStringLiteral("MessagesTab"), {QStringLiteral("Cell s0|r0")}, {QStringLiteral("a")});
    map.tried(QStringLiteral("MessagesTab"), QStringLiteral("Cell s0|r0"), QStringLiteral("a"), QStringLiteral("a"));
    map.led(QStringLiteral("MessagesTab"), QStringLiteral("Cell s0|r0"), QStringLiteral("Detail"));
    QStringList rows;
    for (int i = 0; i < 30; ++i)
        rows << QStringLiteral("Button \"row%1\"").arg(i);
    map.see(QStringLiteral("Detail"), rows, rows);
    return map;
}

}  // namespace

TEST(MonkeyFrontier, TabsNoFingerWasOnComeFirstOnceEachThenThePicksWeigh)
{
    for (const double pick : {0.0, 0.5, 0.999}) {
        MonkeyMap map = enteredFirstTabOnly();
        EXPECT_EQ(map.frontier(pick, true, anyFeature).toStdString(), "MeTab") << pick;
        EXPECT_EQ(map.frontier(pick, true, anyFeature).toStdString(), "WorkTab") << pick;
        // Both were chosen once: from here the weights pick, and the
        // detail's thirty open rows outweigh a tab still unseen.
        int detail = 0;
        for (int i = 0; i < 10; ++i)
            detail += map.frontier((i + 0.5) / 10, true, anyFeature) == QStringLiteral("Detail") ? 1 : 0;
        EXPECT_GT(detail, 0) << pick;
    }
}

TEST(MonkeyFrontier, ATabSeenOnceIsWeighedLikeAnyPlace)
{
    MonkeyMap map = enteredFirstTabOnly();
    map.see(QStringLiteral("WorkTab"), {QStringLiteral("Button \"x\"")}, {QStringLiteral("x")});
    map.see(QStringLiteral("MeTab"), {QStringLiteral("Button \"y\"")}, {QStringLiteral("y")});
    EXPECT_EQ(map.frontier(0.999, true, anyFeature).toStdString(), "WorkTab");
    EXPECT_EQ(map.frontier(0.0, true, anyFeature).toStdString(), "Detail");
    // Logged out, no tab of the logged-in state is a start.
    EXPECT_TRUE(map.frontier(0.5, false, anyFeature).isEmpty());
}

// The discussions list: its group heads come first in sight, and held
// fingers went to them until none was left for a discussion's menu.
TEST(MonkeyHolds, AKindOfRowNeverHeldGoesFirstThenTwoRowsOfEachKind)
{
    MonkeyMap map;
    const QList<std::pair<QString, QString>> rows = {
        {QStringLiteral("GroupHead"), QStringLiteral("GroupHead \"客户(1)\"")},
        {QStringLiteral("GroupHead"), QStringLiteral("GroupHead \"总经办(5)\"")},
        {QStringLiteral("GroupHead"), QStringLiteral("GroupHead \"研发部(3)\"")},
        {QStringLiteral("DiscussRow"), QStringLiteral("DiscussRow \"周例会\"")},
        {QStringLiteral("DiscussRow"), QStringLiteral("DiscussRow \"技术分享\"")},
    };
    std::vector<int> held;
    for (int i = 0; i < 5; ++i)
        held.push_back(map.rowToHold(rows, 2));
    EXPECT_EQ(held, (std::vector<int>{0, 3, 1, 4, -1}));
    // Another list with a kind of its own: that kind first.
    const QList<std::pair<QString, QString>> other = {
        {QStringLiteral("DiscussRow"), QStringLiteral("DiscussRow \"年会筹备\"")},
        {QStringLiteral("MessageRow"), QStringLiteral("MessageRow \"李娜\"")},
    };
    EXPECT_EQ(map.rowToHold(other, 2), 1);
    EXPECT_EQ(map.rowToHold(other, 2), -1);
}
