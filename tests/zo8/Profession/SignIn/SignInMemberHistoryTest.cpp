// One member's sign-in history: rows grouped by day with headings where the
// day changes, their heights, the fixed heading, paging sizes and deleting
// one's own record after one confirmation.

#include "SignInFixture.h"

#include "Profession/SignIn/Model/SignInData.h"
#include "Profession/SignIn/Screens/AttendSignInRecordCell.h"
#include "Profession/SignIn/Screens/AttendSomeoneSignInRecordViewController.h"
#include "Profession/SignIn/Screens/SignInAllHistoryTableViewCell.h"
#include "Profession/SignIn/Screens/SignInHistoryViewController.h"
#include "Profession/SignIn/Screens/SignInSomeOneHistoryViewController.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "component/control/attach/QVRShowImageControl.h"

#include "foundation/NotificationCenter.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/ScreenTestHelpers.h"

namespace {

// The time is local and the minute is fixed at 5, so hour 7 shows as 07:05 in a row.
qint64 memberStamp(int year, int month, int day, int hour = 10)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 5)).toMSecsSinceEpoch();
}

// A record made without the gateway, for the cases that measure rows. The time doubles as its id,
// so two records of the same moment would share one.
std::shared_ptr<SignInData> memberRecord(qint64 at, const QString &comm = QString())
{
    auto record = std::make_shared<SignInData>();
    record->setSdate(QString::number(at));
    record->comm = comm;
    record->siId = QString::number(at);
    return record;
}

}  // namespace

class SignInMemberHistoryTest : public SignInGatewayTest {
protected:
    // Empties the gateway's list, so that the counts below come from seed() alone.
    void SetUp() override
    {
        SignInGatewayTest::SetUp();
        auto store = signIn->store();
        std::lock_guard lock(store->mutex);
        store->signIns.clear();
    }

    // `count` records of `mid`, two a day, the newest on 11 December 2015.
    void seed(const QString &mid, int count)
    {
        auto store = signIn->store();
        std::lock_guard lock(store->mutex);
        for (int i = 0; i < count; ++i) {
            // Whole days go back by i / 2 and the odd record is an hour earlier: 0 is the 11th at
            // 20:05, 1 the same day at 19:05, 2 the 10th at 20:05. No two records of one call
            // share a time, which paging by date relies on.
            const QString at = QString::number(memberStamp(2015, 12, 11, 20) - (i / 2) * 86400000LL - (i % 2) * 3600000LL);
            // The ids come from the store's own counter, so seeding two members in one case gives
            // no id twice, although their times coincide.
            store->signIns.append(QJsonObject{{"siId", QString::number(store->nextSiId++)},
                                              {"mid", mid},
                                              {"adName", QStringLiteral("客户%1").arg(i)},
                                              {"comm", QStringLiteral("拜访 %1").arg(i)},
                                              {"cdate", at},
                                              {"sdate", at}});
        }
    }

    int sent(int itype) const { return int(gateway.requests(itype).size()); }
    GatewayRequest last() const { return *gateway.lastRequest(GatewaySignIn::kRecords); }

    SignInSomeOneHistoryViewController *open(const QString &mid)
    {
        auto *screen = new SignInSomeOneHistoryViewController();
        // The member is set before the screen is hosted, because its first request already carries
        // the id.
        screen->setProperty("mid", mid);
        host(screen);
        EXPECT_TRUE(waitUntil([&] { return sent(GatewaySignIn::kRecords) > 0; }));
        waitUntil([&] { return !screen->datas().isEmpty(); }, 3000);
        ScreenTestHelpers::settle();
        return screen;
    }

    void load(SignInSomeOneHistoryViewController *screen, bool more)
    {
        const int before = sent(GatewaySignIn::kRecords);
        const int shown = int(screen->datas().size());
        // The head and foot controls are different types, and the conditional needs one type for
        // both branches, hence the casts to the protocol they share.
        screen->refreshControlBeginLoad(more ? static_cast<QVRRefreshControlProtocol *>(screen->footView())
                                             : static_cast<QVRRefreshControlProtocol *>(screen->headView()));
        ASSERT_TRUE(waitUntil([&] { return sent(GatewaySignIn::kRecords) > before; }));
        // Left unchecked and short, since a reload of 25 records ends with 25 and the size then
        // does not change.
        waitUntil([&] { return int(screen->datas().size()) != shown; }, 1000);
        ScreenTestHelpers::settle();
    }
};

TEST_F(SignInMemberHistoryTest, HeadingsStandWhereTheDayChangesAndHeightsFollow)
{
    const auto first = memberRecord(memberStamp(2015, 3, 9, 18));
    const auto sameDay = memberRecord(memberStamp(2015, 3, 9, 9));
    const auto otherDay = memberRecord(memberStamp(2015, 3, 8, 9), QStringLiteral("null"));
    struct Case {
        // `above` is the record of the row before, null for the first row. The space at the top of
        // a row depends on the two together.
        std::shared_ptr<SignInData> record, above;
        int top;
    };
    // The first row gets 12, a row of the same day as the one above 0, and a row where the day
    // changes 27. The heading is shown in the last case alone; the first row has none, as the
    // fixed heading covers its day.
    const Case cases[] = {{first, nullptr, 12}, {sameDay, first, 0}, {otherDay, sameDay, 27}};
    const double oneLine =
        QVRCoreLabelString::calculateSize(QStringLiteral("签到成功"), SignInBaseTableViewCell::noteFont(),
                                          SignInBaseTableViewCell::noteWidth(), 0, nullptr, QVariant())
            ->height;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.top);
        EXPECT_EQ(SignInBaseTableViewCell::topSpace(*c.record, c.above.get()), c.top);
        SignInAllHistoryTableViewCell cell;
        cell.resize(375, 200);
        cell.configuration(c.record, c.above);
        EXPECT_EQ(cell.topHeight(), c.top);
        EXPECT_EQ(cell.dateView()->isVisibleTo(&cell), c.top == 27);
        if (c.top == 27) {
            EXPECT_EQ(cell.date()->text(), QStringLiteral("03月08日"));
        }
    }
    // A note "null" is measured as "签到成功"; photos add 7 and the grid.
    EXPECT_NEAR(SignInAllHistoryTableViewCell::calculateHeight(*otherDay, sameDay.get()), 27 + 37 + oneLine + 40, 0.5);
    otherDay->files = QStringLiteral(
        "[{\"fiId\":\"1\",\"fileName\":\"a.jpg\",\"fileType\":\"jpg\",\"width\":\"400\",\"height\":\"300\"}]");
    const double grid = QVRShowImageControl::heightForFileStr(otherDay->files);
    ASSERT_GT(grid, 0);
    // With no record above, the same record now starts with 12 instead of 27, and the photo puts 7
    // and the grid between the note and the last 40.
    EXPECT_NEAR(SignInAllHistoryTableViewCell::calculateHeight(*otherDay, nullptr), 12 + 37 + oneLine + 7 + grid + 40,
                0.5);
    SignInAllHistoryTableViewCell cell;
    cell.configuration(memberRecord(memberStamp(2015, 3, 9, 7)), nullptr);
    EXPECT_EQ(cell.time()->text(), QStringLiteral("07:05"));
    EXPECT_EQ(cell.content()->text(), QStringLiteral("签到成功"));
}

TEST_F(SignInMemberHistoryTest, PagesTheMembersHistoryWithTheFixedHeading)
{
    seed(QStringLiteral("10002"), 25);
    // Two records of another member with times inside the same range. They must not turn up: the
    // list has to end at 25, not 27.
    seed(kMid, 2);
    auto *screen = open(QStringLiteral("10002"));
    // No stored colleague here: no title rather than an empty name.
    EXPECT_FALSE(screen->title().contains(QStringLiteral("“”")));
    EXPECT_EQ(last().value("oid"), QStringLiteral("10002"));
    EXPECT_EQ(last().value("size"), QStringLiteral("10"));
    ASSERT_EQ(screen->datas().size(), 10);
    // 11 December 2015 was a Friday.
    EXPECT_EQ(screen->labelMonth()->text(), QStringLiteral("12月"));
    EXPECT_EQ(screen->labelDay()->text(), QStringLiteral("11"));
    EXPECT_EQ(screen->labelWeekDay()->text(), QStringLiteral("周五"));

    load(screen, true);
    EXPECT_EQ(last().value("size"), QStringLiteral("10"));
    // Load-more continues from the tenth record. Its index is still 9 after the new page is in,
    // because older rows are added behind it.
    EXPECT_EQ(last().value("nextDate"), screen->datas().at(9)->sdate());
    load(screen, true);
    ASSERT_EQ(screen->datas().size(), 25);
    // A reload asks for what is shown (at most 40).
    load(screen, false);
    EXPECT_EQ(last().value("size"), QStringLiteral("25"));
    EXPECT_TRUE(last().value("nextDate").isEmpty());
    // Rows of one day carry one heading.
    int headings = 0;
    // 25 records at two a day cover 13 days. The first row has a space of 12 and no heading of its
    // own, which leaves 12 changes of day.
    for (int row = 0; row < screen->datas().size(); ++row)
        headings += SignInBaseTableViewCell::topSpace(*screen->datas().at(row),
                                                      row ? screen->datas().at(row - 1).get() : nullptr) == 27;
    EXPECT_EQ(headings, 12);
}

TEST_F(SignInMemberHistoryTest, OwnRecordsAreDeletedAfterOneConfirmation)
{
    seed(kMid, 3);
    auto *screen = open(kMid);
    ASSERT_EQ(screen->datas().size(), 3);
    int posts = 0;
    // Counts the notice that tells other screens of a change to the sign-ins. The deletion should
    // post it once.
    const auto token = NotificationCenter::defaultCenter().addObserver(QStringLiteral("signInListUpdateNoti"),
                                                                       [&posts](const Notification &) { ++posts; });
    auto *row = qobject_cast<SignInAllHistoryTableViewCell *>(screen->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_NE(row, nullptr);
    row->longPressAction();
    // Cancelling first shows that the long press alone deletes nothing; the same row is then asked
    // about again.
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消"), window.get()));
    ScreenTestHelpers::settle();
    EXPECT_EQ(sent(GatewaySignIn::kDelete), 0);
    // The id is noted while the record is still first, since after the deletion first() is another
    // one.
    const QString gone = screen->datas().first()->siId;
    row->longPressAction();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("删除"), window.get()));
    ASSERT_TRUE(waitUntil([&] { return screen->datas().size() == 2; }));
    EXPECT_EQ(gateway.lastRequest(GatewaySignIn::kDelete)->value("siId"), gone);
    EXPECT_TRUE(waitUntil([&] { return posts == 1; }));
    // The observer refers to the local `posts`, so it is removed before that variable goes out of
    // scope.
    NotificationCenter::defaultCenter().removeObserver(token);

    // Another member's record asks nothing.
    seed(QStringLiteral("10002"), 1);
    auto *other = new SignInSomeOneHistoryViewController();
    other->setProperty("mid", QStringLiteral("10002"));
    // Pushed onto the navigation that already holds the member's own list, so both are open in the
    // same window.
    navigation->pushViewController(other, false);
    ASSERT_TRUE(waitUntil([&] { return other->datas().size() == 1; }));
    ScreenTestHelpers::settle();
    auto *theirs = qobject_cast<SignInAllHistoryTableViewCell *>(other->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_NE(theirs, nullptr);
    // The same action that asked about one's own record has to leave this one without an alert, as
    // it belongs to 10002.
    theirs->longPressAction();
    ScreenTestHelpers::settle();
    EXPECT_EQ(ScreenTestHelpers::visibleAlert(window.get()), nullptr);
}

TEST_F(SignInMemberHistoryTest, TheMembersNameOnHisOutingListOpensHisHistory)
{
    seed(QStringLiteral("10002"), 2);
    auto *outing = new AttendSomeoneSignInRecordViewController();
    outing->setProperty("empMid", QStringLiteral("10002"));
    host(outing);
    ASSERT_TRUE(waitUntil([&] { return outing->dataArr().size() == 2; }));
    ScreenTestHelpers::settle();
    auto *row = qobject_cast<AttendSignInRecordCell *>(outing->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_NE(row, nullptr);
    row->nameAndMLogoTapActin();
    ASSERT_TRUE(waitUntil([&] { return topScreen() != outing; }));
    auto *history = qobject_cast<SignInSomeOneHistoryViewController *>(topScreen());
    ASSERT_NE(history, nullptr);
    // The history must be for the member whose name was tapped, and his two records have to load
    // in it.
    EXPECT_EQ(history->property("mid").toString(), QStringLiteral("10002"));
    ASSERT_TRUE(waitUntil([&] { return history->datas().size() == 2; }));
}

TEST_F(SignInMemberHistoryTest, ADeletedRecordLeavesEveryListShowingIt)
{
    seed(kMid, 2);
    // Three lists showing the same two records are stacked in one navigation. The lower two stay
    // alive while covered, and each is waited for before the next is pushed, so that all hold the
    // record when it is deleted.
    auto *history = new SignInHistoryViewController();
    host(history);
    ASSERT_TRUE(waitUntil([&] { return history->records().size() == 2; }));
    auto *outing = new AttendSomeoneSignInRecordViewController();
    outing->setProperty("empMid", kMid);
    navigation->pushViewController(outing, false);
    ASSERT_TRUE(waitUntil([&] { return outing->dataArr().size() == 2; }));
    auto *mine = new SignInSomeOneHistoryViewController();
    mine->setProperty("mid", kMid);
    navigation->pushViewController(mine, false);
    ASSERT_TRUE(waitUntil([&] { return mine->datas().size() == 2; }));
    const QString gone = mine->datas().first()->siId;

    // Calls the deletion directly and passes over the confirmation, which has its own case.
    mine->deleteRecord(mine->datas().first());
    ASSERT_TRUE(waitUntil([&] { return mine->datas().size() == 1; }));
    // The covered lists are checked without a further wait: once the top list has dropped the
    // record, they must have dropped it too.
    EXPECT_EQ(outing->dataArr().size(), 1);
    ASSERT_EQ(history->records().size(), 1);
    EXPECT_NE(history->records().first()->siId, gone);
    // The cache has to lose the record as well, or the next opening of the history would show it
    // again until the gateway answers.
    const auto cached = db()->search<SignInData>(QVRDBWhere(QStringLiteral("siId=?"), {gone}), QString(), 0, 10, false);
    EXPECT_TRUE(cached.isEmpty());
}
