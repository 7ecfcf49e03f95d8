// A comparison of the open 考勤 message list with a fresh copy leaves the
// list hearing refreshes: a ranking message that arrives afterwards shows on
// it, and a second comparison finds it the same as a fresh one. The copy was
// once handed the state the list's base keeps, whose observations its load
// and end emptied; the list then kept its rows while messages came.

#include "../../../Profession/AttendanceRank/RankFixture.h"

#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Profession/Attendance/Rank/AttendRankMsgCells.h"
#include "Profession/Attendance/Rank/AttendRankMsgViewController.h"
#include "Profession/Attendance/Rank/Model/AttendRankMsgGroupData.h"
#include "Profession/Message/PelmoNotificaitonModule.h"

#include "ScreenJudge.h"

#include "ui/Label.h"
#include "ui/TableView.h"

TEST_F(RankGatewayTest, TheMessageListComparedWithAFreshOneStillTakesTheNextMessage)
{
    ScreenJudge::watchShownScreens();
    // A card a broken server's message left without its day, as the run's
    // malformed messages do.
    ASSERT_TRUE(stored(2131, "1", json({{"coId", kCoId}, {"cDate", "1"}}))->inserToStorage());
    auto *list = new AttendRankMsgViewController();
    host(list);
    window->resize(375, 667);
    ASSERT_TRUE(waitUntil([&] { return list->datas.size() == 1; }, 20000));
    ScreenTestHelpers::settle();

    QString finding;
    EXPECT_EQ(ScreenJudge::compareWithFresh(list, AttendRankMsgViewController::kIdentifier, window->size(), &finding),
              StaleComparison::Same)
        << finding.toStdString();
    ScreenTestHelpers::settle();

    // Today's ranking arrives, and the message module asks for the refresh.
    const QString day = QString::number(midnight(0));
    ASSERT_TRUE(stored(2130, "2",
                       json({{"coId", kCoId},
                             {"firstMemberId", "10002"},
                             {"rank", "1"},
                             {"gmtOnDuty", QString::number(midnight(0) + 8 * 3600000LL)},
                             {"recordDate", day},
                             {"cDate", QString::number(QDateTime::currentMSecsSinceEpoch())}}))
                    ->inserToStorage());
    PelmoNotificaitonModule coalescer;
    coalescer.willPostNotification(PelmoViewControllerUpdate::notificationName(),
                                   qint64(AttendRankMsgViewController::kRefreshBit));
    const QString champion = QStringLiteral("夺得%1打卡排行冠军").arg(QVRTimeUtil::getMDStr(midnight(0)));
    EXPECT_TRUE(waitUntil(
        [&] {
            auto *top = qobject_cast<AttendRankMsgGroupCell *>(list->tableView()->cellForRow({0, 0}));
            return top && top->isVisible() && top->championLabel()->text() == champion;
        },
        8000));
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(ScreenJudge::compareWithFresh(list, AttendRankMsgViewController::kIdentifier, window->size(), &finding),
              StaleComparison::Same)
        << finding.toStdString();
}
