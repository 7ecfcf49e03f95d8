/*
 * Runs the screen that lists requests to join a discussion against a fake gateway. The tests work
 * at three levels: the whole screen with its alerts, a single cell outside a table, and the view
 * handle that loads pages with no screen at all. In the first, a tap leads through an alert to
 * request 929, and the outcome is then read from the gateway's member list and the applicant's
 * inbox. Loads and decisions finish later than the calls that start them, so their results are
 * checked after a waitUntil.
 */
#include "DiscussScreensFixture.h"

#include "Profession/Discuss/Screens/DiscussApplyListTableViewCell.h"
#include "Profession/Discuss/Screens/DiscussApplyListViewController.h"
#include "Profession/Discuss/Screens/DiscussApplyViewHandle.h"
#include "UIKit/QVRAutoRefreshFootControl.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "Core/Screens/UIViewControllerPelmo.h"

namespace {

class DiscussApplyTest : public DiscussScreensTest {
protected:
    // Returns once the first page has given the handle its list. The wait is an EXPECT because an
    // ASSERT cannot be used in a function that returns a value; on a timeout the caller still gets
    // the screen and stops at its own row count.
    DiscussApplyListViewController *pending()
    {
        auto *screen = new DiscussApplyListViewController();
        open(screen);
        EXPECT_TRUE(waitUntil([&] { return screen->applyHandle() && screen->applyHandle()->applyDatas(); }, 20000));
        return screen;
    }
    static std::shared_ptr<DiscussApplyData> application(const QString &jId, bool local = false)
    {
        auto a = std::make_shared<DiscussApplyData>();
        a->jId = jId;
        a->local = local;
        return a;
    }
    // Read from the gateway's own record of the discussion, not from the client, so a join counts
    // only when it took effect there. Without tMans the list is empty.
    QStringList serverMembers(const QString &dId) const
    {
        QStringList out;
        for (const QJsonValue &v : discussGateway->discussion(dId).value("tMans").toArray())
            out.append(v.toObject().value("mid").toString());
        return out;
    }
};

TEST_F(DiscussApplyTest, TheManagerDecidesAndTheApplicantHears)
{
    struct Case {
        const char *name;
        QString button;
        QString title;
        QString dstatus;
        bool joins;
    };
    const QList<Case> cases{
        {"agree", QStringLiteral("同意"), QStringLiteral("同意王强加入会议？"), QStringLiteral("2"), true},
        {"refuse", QStringLiteral("拒绝"), QStringLiteral("拒绝王强加入会议？"), QStringLiteral("3"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A decision uses up the waiting application, so each case rebuilds the fixture to have it
        // waiting again. The order keeps the calls paired with the SetUp before and the TearDown
        // after the test body.
        TearDown();
        SetUp();
        auto *screen = pending();
        ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 1);
        auto *cell = dynamic_cast<DiscussApplyListTableViewCell *>(screen->tableView()->cellForRow({0, 0}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->name()->text(), QStringLiteral("技术分享"));
        EXPECT_EQ(cell->reason()->text(), QStringLiteral("王强:想参加技术分享"));
        // A page of one: no more pages; the list is not empty.
        EXPECT_FALSE(screen->footView()->hasMore());
        EXPECT_FALSE(UIViewControllerPelmo::noDataView(screen)->isVisible());

        // Cancelling sends nothing.
        const int before = count(929);
        ScreenTestHelpers::click(c.button == QStringLiteral("同意") ? cell->agreeButton() : cell->refuseButton());
        ASSERT_TRUE(ScreenTestHelpers::visibleAlert());
        EXPECT_EQ(ScreenTestHelpers::visibleAlert()->title(), c.title);
        ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消")));
        EXPECT_EQ(count(929), before);

        // The cancel left the row in place, so the same cell is pressed a second time.
        ScreenTestHelpers::click(c.button == QStringLiteral("同意") ? cell->agreeButton() : cell->refuseButton());
        ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定")));
        ASSERT_TRUE(waitUntil([&] { return screen->tableView()->numberOfRowsInSection(0) == 0; }, 20000));
        const auto sent = gateway.lastRequest(929);
        EXPECT_EQ(sent->value("joinId"), QStringLiteral("70001"));
        EXPECT_EQ(sent->value("dstatus"), c.dstatus);
        EXPECT_EQ(serverMembers(kShare).contains(QStringLiteral("10003")), c.joins);
        // The decision (920), and the membership change (916) when agreed.
        EXPECT_EQ(inbox->inbox(QStringLiteral("10003")).size(), c.joins ? 2 : 1);

        // A decided application cannot be decided again.
        screen->applyHandle()->agreeAction(application(QStringLiteral("70001")));
        ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定")));
        ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText() == QStringLiteral("申请不存在或已处理"); }, 20000));
    }
}

TEST_F(DiscussApplyTest, ALateTitleLandsOnlyOnItsOwnApplication)
{
    DiscussApplyListTableViewCell cell;
    auto untitled = application(QStringLiteral("1"));
    untitled->title = DiscussData::kUntitled;
    // With the untitled mark as its title, the cell builds a name from these two members and joins
    // them with "、". That name may come late, while the reason line is checked straight after
    // configuration.
    untitled->tMans = QStringLiteral(R"([{"mid":"10002"},{"mid":"10003"}])");
    untitled->manIds = QStringLiteral(R"(["10002","10003"])");
    untitled->mid = QStringLiteral("10003");
    untitled->jReason = QStringLiteral("  ");
    cell.configuration(untitled);
    // Blanks count as no reason.
    EXPECT_EQ(cell.reason()->text(), QStringLiteral("王强:申请加入会议."));
    ASSERT_TRUE(waitUntil([&] { return cell.name()->text() == QStringLiteral("李娜、王强"); }, 20000));

    // Reused before the names arrive: the row keeps the later title.
    DiscussData::clearShareCache();
    cell.configuration(untitled);
    auto titled = application(QStringLiteral("2"));
    titled->title = QStringLiteral("周例会");
    cell.configuration(titled);
    // The condition is never true, so this spends the full 300 ms to let the late names arrive;
    // the result is ignored on purpose.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(cell.name()->text(), QStringLiteral("周例会"));
}

TEST_F(DiscussApplyTest, PagesFollowTheSmallestServerId)
{
    DiscussApplyViewHandle handle;
    EXPECT_FALSE(handle.nextPageCursor().isValid());
    QList<QJsonObject> pages;
    // Without nextId the reply holds ten ids, 120 - 1 = 119 down to 120 - 10 = 110. With a nextId
    // it succeeds with an empty list.
    gateway.on(928, [&](const GatewayRequest &r) {
        QJsonArray list;
        const int from = r.value("nextId").isEmpty() ? 120 : r.value("nextId").toInt();
        const int size = r.value("nextId").isEmpty() ? 10 : 0;
        for (int i = 1; i <= size; ++i)
            list.append(QJsonObject{{"jId", QString::number(from - i)}, {"dId", "30005"}, {"mid", "10003"}});
        return QJsonObject{{"ret", 0}, {"list", list}};
    });
    // An unset page means the load failed, and a set but empty one means there were no more rows.
    // Unset is also the starting value, so called tells when the callback has run.
    std::optional<DiscussApplyViewHandle::Applications> page;
    bool called = false;
    handle.loadApplysDatasFromService(QVariant(), [&](const auto &p) {
        page = p;
        called = true;
    });
    ASSERT_TRUE(waitUntil([&] { return called; }, 20000));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->size(), 10);
    // The smallest of 119 to 110, held as a number; it goes out as nextId for the next page.
    EXPECT_EQ(handle.nextPageCursor(), QVariant(qint64(110)));
    EXPECT_EQ(gateway.lastRequest(928)->value("size"), QStringLiteral("10"));

    // An empty next page keeps the list.
    called = false;
    handle.loadApplysDatasFromService(handle.nextPageCursor(), [&](const auto &p) {
        page = p;
        called = true;
    });
    ASSERT_TRUE(waitUntil([&] { return called; }, 20000));
    EXPECT_EQ(gateway.lastRequest(928)->value("nextId"), QStringLiteral("110"));
    EXPECT_TRUE(page && page->isEmpty());
    EXPECT_EQ(handle.applyDatas()->size(), 10);

    // Removal matches the numeric id: "0115" is 115.
    handle._removeApplyData(application(QStringLiteral("0115")));
    // 115 lies within the loaded 119 to 110, so ten become nine; comparing the ids as text would
    // have removed nothing.
    EXPECT_EQ(handle.applyDatas()->size(), 9);

    // A failure without a message: nothing shown, the list stays.
    gateway.on(928, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}}; });
    called = false;
    handle.loadApplysDatasFromService(QVariant(), [&](const auto &p) {
        page = p;
        called = true;
    });
    ASSERT_TRUE(waitUntil([&] { return called; }, 20000));
    EXPECT_FALSE(page);
    EXPECT_EQ(handle.applyDatas()->size(), 9);
}

}  // namespace
