// The day's outing list and one member's records against the gateway: the
// day bar's picks, member rows and their counts, a member's day that stops
// asking once complete, the history's sizes, and deleting one's own record
// with the outing list reloading once per burst of notices.

#include "SignInFixture.h"

#include "Profession/SignIn/Model/SignInData.h"
#include "Profession/Attendance/Model/SingInListData.h"
#include "Profession/Attendance/Screens/AttendSignInListCell.h"
#include "Profession/SignIn/Screens/AttendSingInRecordViewController.h"
#include "Profession/SignIn/Screens/AttendSomeoneSignInRecordViewController.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "component/control/VNCanlendarView.h"

#include "foundation/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/ScreenTestHelpers.h"

namespace {

qint64 outingMidnight(int daysAgo)
{
    return QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(0, 0)).toMSecsSinceEpoch();
}

}  // namespace

class SignInOutingTest : public SignInGatewayTest {
protected:
    void SetUp() override
    {
        SignInGatewayTest::SetUp();
        auto store = signIn->store();
        std::lock_guard lock(store->mutex);
        store->signIns.clear();
    }

    // A sign-in of `mid` at `minutes` past the midnight `daysAgo` days back.
    void add(const QString &mid, int daysAgo, int minutes)
    {
        auto store = signIn->store();
        std::lock_guard lock(store->mutex);
        const QString at = QString::number(outingMidnight(daysAgo) + minutes * 60000LL);
        store->signIns.append(QJsonObject{{"siId", QString::number(store->nextSiId++)},
                                          {"mid", mid},
                                          {"adName", QStringLiteral("客户")},
                                          {"addr", QStringLiteral("文一路")},
                                          {"comm", QStringLiteral("拜访")},
                                          {"cdate", at},
                                          {"sdate", at}});
    }

    int sent(int itype) const { return int(gateway.requests(itype).size()); }
    GatewayRequest last(int itype) const { return *gateway.lastRequest(itype); }
    bool idle(QWidget *screen) { return waitUntil([&] { return ProgressHUD::allHUDsForView(screen).isEmpty(); }); }

    AttendSomeoneSignInRecordViewController *openMember(const QString &mid, const QDateTime &day)
    {
        auto *screen = new AttendSomeoneSignInRecordViewController();
        screen->setProperty("empMid", mid);
        if (day.isValid())
            screen->setProperty("date", day);
        host(screen);
        const int itype = day.isValid() ? GatewaySignIn::kMemberDay : GatewaySignIn::kRecords;
        EXPECT_TRUE(waitUntil([&] { return sent(itype) > 0; }));
        waitUntil([&] { return !screen->dataArr().isEmpty(); }, 2000);
        ScreenTestHelpers::settle();
        return screen;
    }
};

TEST_F(SignInOutingTest, DayBarChoosesTheDayOfTheMemberRows)
{
    add(kMid, 0, 60);
    add(QStringLiteral("10002"), 0, 90);
    add(QStringLiteral("10002"), 0, 120);
    add(QStringLiteral("10003"), 2, 600);
    auto *screen = new AttendSingInRecordViewController();
    host(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->datas().size() == 2; }));
    EXPECT_EQ(last(GatewaySignIn::kDayCounts).value("size"), QStringLiteral("14"));
    EXPECT_EQ(last(GatewaySignIn::kDayCounts).value("page"), QStringLiteral("1"));
    EXPECT_EQ(screen->datas().at(0)->mid, QStringLiteral("10002"));
    EXPECT_EQ(screen->datas().at(0)->count, 2);
    auto *row = qobject_cast<AttendSignInListCell *>(screen->tableView()->cellForRow(IndexPath{1, 0}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->countLabel()->text(), QStringLiteral("2条记录"));
    EXPECT_EQ(row->rightButtonTitles(), QStringList{QStringLiteral("取消关注")});

    // Two days back through the bar: that day's midnight and its one signer.
    screen->calendar()->leftClick();
    screen->calendar()->leftClick();
    // The two requests may be answered in either order; the later day's is shown.
    ASSERT_TRUE(waitUntil([&] { return screen->datas().size() == 1; }));
    QStringList days;
    for (const auto &request : gateway.requests(GatewaySignIn::kDayCounts))
        days << request.value("statsDate");
    EXPECT_TRUE(days.contains(QString::number(outingMidnight(2)))) << qPrintable(days.join(','));
    EXPECT_EQ(screen->currentDate().toMSecsSinceEpoch(), outingMidnight(2));
    EXPECT_EQ(screen->datas().at(0)->mid, QStringLiteral("10003"));
    idle(screen);

    // A member row opens his records of that day.
    ASSERT_TRUE(ScreenTestHelpers::tapRow(screen->tableView(), IndexPath{1, 0}));
    ASSERT_TRUE(waitUntil([&] { return topScreen() != screen; }));
    auto *member = qobject_cast<AttendSomeoneSignInRecordViewController *>(topScreen());
    ASSERT_NE(member, nullptr);
    ASSERT_TRUE(waitUntil([&] { return member->dataArr().size() == 1; }));
    EXPECT_EQ(last(GatewaySignIn::kMemberDay).value("empId"), QStringLiteral("10003"));
    EXPECT_EQ(last(GatewaySignIn::kMemberDay).value("statsDate"), QString::number(outingMidnight(2)));
}

TEST_F(SignInOutingTest, MembersDayEndsAndHistoryPagesBySize)
{
    for (int i = 0; i < 3; ++i)
        add(QStringLiteral("10002"), 1, 60 + i);
    add(kMid, 1, 30);
    auto *day = openMember(QStringLiteral("10002"), QDateTime::fromMSecsSinceEpoch(outingMidnight(1)));
    ASSERT_EQ(day->dataArr().size(), 3);
    EXPECT_TRUE(day->title().endsWith(QStringLiteral("的外出记录")));
    // Asking on after the last brings nothing: the day stops asking.
    day->refreshControlBeginLoad(day->footView());
    ASSERT_TRUE(waitUntil([&] { return sent(GatewaySignIn::kMemberDay) == 2; }));
    EXPECT_EQ(last(GatewaySignIn::kMemberDay).value("nextDate"), day->dataArr().last()->sdate());
    ASSERT_TRUE(waitUntil([&] { return !day->footView()->hasMore(); }));
    EXPECT_EQ(day->dataArr().size(), 3);
    window.reset();
    ScreenTestHelpers::settle();

    for (int i = 0; i < 22; ++i)
        add(QStringLiteral("10002"), 3, i);
    auto *history = openMember(QStringLiteral("10002"), QDateTime());
    EXPECT_EQ(last(GatewaySignIn::kRecords).value("size"), QStringLiteral("10"));
    EXPECT_EQ(last(GatewaySignIn::kRecords).value("oid"), QStringLiteral("10002"));
    ASSERT_EQ(history->dataArr().size(), 10);
    for (int more = 0; more < 2; ++more) {
        const int before = int(history->dataArr().size());
        history->refreshControlBeginLoad(history->footView());
        ASSERT_TRUE(waitUntil([&] { return history->dataArr().size() > before; }));
        EXPECT_EQ(last(GatewaySignIn::kRecords).value("size"), QStringLiteral("10"));
    }
    EXPECT_EQ(history->dataArr().size(), 25);
    EXPECT_FALSE(history->footView()->hasMore());
    const int requests = sent(GatewaySignIn::kRecords);
    history->refreshControlBeginLoad(history->headView());
    ASSERT_TRUE(waitUntil([&] { return sent(GatewaySignIn::kRecords) > requests; }));
    EXPECT_EQ(last(GatewaySignIn::kRecords).value("size"), QStringLiteral("25"));
}

TEST_F(SignInOutingTest, OwnRecordsAloneAreDeletedAndTheOutingListFollows)
{
    add(kMid, 0, 10);
    add(kMid, 0, 20);
    add(QStringLiteral("10002"), 0, 30);
    auto *outing = new AttendSingInRecordViewController();
    host(outing);
    ASSERT_TRUE(waitUntil([&] { return outing->datas().size() == 2; }));
    idle(outing);

    // Another member's list offers no delete.
    auto *other = new AttendSomeoneSignInRecordViewController();
    other->setProperty("empMid", QStringLiteral("10002"));
    navigation->pushViewController(other, false);
    ASSERT_TRUE(waitUntil([&] { return other->dataArr().size() == 1; }));
    EXPECT_TRUE(other->trailingSwipeActions(other->tableView(), IndexPath{0, 0}).isEmpty());
    navigation->popViewController(false);
    ScreenTestHelpers::settle();

    auto *own = new AttendSomeoneSignInRecordViewController();
    own->setProperty("empMid", kMid);
    navigation->pushViewController(own, false);
    ASSERT_TRUE(waitUntil([&] { return own->dataArr().size() == 2; }));
    const int reloads = sent(GatewaySignIn::kDayCounts);
    const QList<TableViewRowAction> actions = own->trailingSwipeActions(own->tableView(), IndexPath{0, 0});
    ASSERT_EQ(actions.size(), 1);
    // Cancelling the one confirmation keeps the record.
    actions.first().handler(IndexPath{0, 0});
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消"), window.get()));
    ScreenTestHelpers::settle();
    EXPECT_EQ(sent(GatewaySignIn::kDelete), 0);
    actions.first().handler(IndexPath{0, 0});
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("删除"), window.get()));
    ASSERT_TRUE(waitUntil([&] { return own->dataArr().size() == 1; }));
    EXPECT_EQ(sent(GatewaySignIn::kDelete), 1);
    ASSERT_TRUE(waitUntil([&] { return sent(GatewaySignIn::kDayCounts) == reloads + 1; }));
    {
        auto store = signIn->store();
        std::lock_guard lock(store->mutex);
        EXPECT_EQ(store->signIns.size(), 2);
    }

    // A burst of notices: one reload now and one after the second, not three.
    const int before = sent(GatewaySignIn::kDayCounts);
    waitUntil([] { return false; }, AttendSingInRecordViewController::kReloadWindowMs + 100);
    for (int i = 0; i < 3; ++i)
        NotificationCenter::defaultCenter().post(AttendSomeoneSignInRecordViewController::kUpdateNotification);
    waitUntil([] { return false; }, AttendSingInRecordViewController::kReloadWindowMs + 400);
    EXPECT_EQ(sent(GatewaySignIn::kDayCounts), before + 2);
}
