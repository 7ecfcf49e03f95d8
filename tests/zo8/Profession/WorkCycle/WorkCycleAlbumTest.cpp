/*
 * Drives the album screen, the feed that leads to it and the album's row cell, with posts the
 * tests write themselves. The fixture puts people and an emptied work circle behind the gateway,
 * so the posts a screen loads are the ones the test made. Album tests post first, open the screen
 * in a window and then poll with waitUntil, because replies arrive while the event loop runs. They
 * compare what the screen lists with the requests the gateway recorded and, where copies matter,
 * with the local database. The layout tests take a cell alone and configure it straight from a
 * record.
 */
#include "WorkCycleFixture.h"
#include "../Share/Feed/AlbumRowChecks.h"

#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/WorkCycle/Cells/WorkCycleAlbumTableViewCell.h"
#include "Profession/WorkCycle/Cells/WorkCycleTableViewCell.h"
#include "Profession/WorkCycle/Screens/WorkCycleAlbumViewController.h"
#include "Profession/WorkCycle/Screens/WorkCycleListViewController.h"

#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "component/control/attach/AvatarImageView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include "GatewayContacts.h"
#include "GatewayWorkCircle.h"

#include <QFontMetrics>
#include <QTest>
#include <atomic>

// A member's album against the gateway's work circle: the login member
// 10001 and his friends 10002 and 10003.
class WorkCycleAlbumTest : public WorkCycleTest {
protected:
    // The base fixture goes first because gateway and inbox are used right after it. People come
    // before the circle, which is built from them, and the circle must be installed before its
    // posts can be cleared through act().
    void SetUp() override
    {
        WorkCycleTest::SetUp();
        people = std::make_unique<GatewayContacts>(gateway);
        for (const auto &[mid, name] : {std::pair{"10001", "张伟"}, std::pair{"10002", "李娜"}, std::pair{"10003", "王强"}})
            people->addPerson(QJsonObject{{"mid", mid}, {"mName", name}});
        people->addFriendship("10001", "10002");
        people->addFriendship("10001", "10003");
        circle = std::make_unique<GatewayWorkCircle>(gateway, *people, *inbox);
        circle->install();
        // The world's seeded posts go: each test writes the posts it needs.
        for (const QString &id : circle->postIds())
            circle->act(QJsonObject{{"from", circle->post(id).value("mid").toString()}, {"action", "delete"}, {"msgId", id}});
        // A fatal failure in SetUp keeps the test body from running, so a leftover post cannot
        // upset the counts the tests rely on.
        ASSERT_TRUE(circle->postIds().isEmpty());
    }
    // Takes things down in the order of their use: the window with its screens while the gateway
    // still exists, then the gateway, then the circle and the people that answered for it. Freeing
    // the circle before stopping the gateway could leave a late request without its handler's
    // data.
    void TearDown() override
    {
        window.reset();
        gateway.stop();
        circle.reset();
        people.reset();
        WorkCycleTest::TearDown();
    }

    // Publishes straight through the circle, not through the app's own sender, and returns the new
    // post's msgId, which is empty if the reply carries none. Authority 1 is the public default;
    // the tests use 2 for a post a friend must not see.
    QString post(const QString &from, const QString &content, int authority = 1)
    {
        return circle->act(QJsonObject{{"from", from}, {"action", "post"}, {"content", content}, {"authority", authority}})
            .value("msgId")
            .toString();
    }
    // Puts the screen under a navigation controller so that a screen it opens can be found with
    // topScreen(). A second call replaces the window of the first, which lets one test open
    // several albums in turn.
    void show(ViewController *screen, int width = 375)
    {
        window = std::make_unique<Window>();
        window->resize(width, 667);
        window->setRootViewController(new NavigationController(screen));
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
    }
    // The mid is set before the screen is shown, so its first load already asks for the right
    // member. It returns only once the data source reads as the server, so that a list from local
    // storage is not taken for the gateway's answer.
    WorkCycleAlbumViewController *openAlbum(const QString &mid, int width = 375)
    {
        auto *screen = dynamic_cast<WorkCycleAlbumViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(WorkCycleAlbumViewController::kIdentifier));
        EXPECT_TRUE(screen);
        screen->setProperty("mid", mid);
        show(screen, width);
        EXPECT_TRUE(waitUntil([&] {
            return UIViewControllerPelmo::dataSource(screen) == UIViewControllerPelmo::kDataSourceServer;
        }));
        return screen;
    }
    // Keeps the order of the list, so a comparison with it checks the sorting as well as which
    // posts are there.
    static QStringList contents(const WorkCycleAlbumViewController *screen)
    {
        QStringList out;
        for (const auto &p : screen->datas())
            out << p->content;
        return out;
    }
    // Counts the local database's rows for one post: 1 means it is stored once, 0 that it was
    // never stored or has been removed.
    static int storedCount(const QString &msgId)
    {
        return int(db()->rowCount<WorkCycleData>(QVRDBWhere(QStringLiteral("msgId=?"), {msgId})));
    }

    // Members are destroyed in reverse order of declaration, so even without the resets in
    // TearDown the window would go before the circle and the circle before the people.
    std::unique_ptr<GatewayContacts> people;
    std::unique_ptr<GatewayWorkCircle> circle;
    std::unique_ptr<Window> window;
};

// markDays() receives a page and the post just above it, and sets showTime on the posts that start
// a new calendar day. The date decides, not the time elapsed: 00:10 on the 18th and 23:50 on the
// 17th are twenty minutes apart, yet both open a day.
TEST_F(WorkCycleAlbumTest, PostsOpenADayWhenTheirCalendarDayDiffersFromTheOneAbove)
{
    // The strings carry no offset, so Qt reads them as local time and the days compared are local
    // days on whatever machine runs this. The result is stored as milliseconds in text form, as
    // gmtCreate expects.
    const auto at = [](const char *when) {
        auto p = std::make_shared<WorkCycleData>();
        p->gmtCreate = QString::number(QDateTime::fromString(QString::fromLatin1(when), Qt::ISODate).toMSecsSinceEpoch());
        return p;
    };
    struct Case {
        const char *name;
        const char *above;  // null: a first page
        QList<const char *> page;
        QList<bool> shown;
    };
    // The last two cases rule out shortcuts: 5 December and 5 November share the day of the month,
    // and 5 January 2026 and 2025 share day and month, yet in both pairs the second post opens a
    // day of its own.
    const QList<Case> cases = {
        {"first page, one day", nullptr, {"2026-12-18T20:00:00", "2026-12-18T08:00:00"}, {true, false}},
        {"first page, two days", nullptr, {"2026-12-18T00:10:00", "2026-12-17T23:50:00"}, {true, true}},
        {"later page, same day as above", "2026-12-18T09:00:00", {"2026-12-18T07:00:00"}, {false}},
        {"later page, new day", "2026-12-18T09:00:00", {"2026-12-17T09:00:00", "2026-12-17T08:00:00"}, {true, false}},
        {"same day of another month", nullptr, {"2026-12-05T10:00:00", "2026-11-05T10:00:00"}, {true, true}},
        {"same day of another year", nullptr, {"2026-01-05T10:00:00", "2025-01-05T10:00:00"}, {true, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<std::shared_ptr<WorkCycleData>> page;
        for (const char *when : c.page)
            page << at(when);
        // The page holds shared pointers, so the flags set here are read back below through the
        // same records.
        WorkCycleAlbumViewController::markDays(page, c.above ? at(c.above) : nullptr);
        QList<bool> shown;
        for (const auto &p : page)
            shown << p->showTime;
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(WorkCycleAlbumTest, OwnAlbumListsOnlyHisPostsAndDeletesThePressedOneWithItsCopies)
{
    // A friend's post that has to stay out of the album: with it the circle holds four posts,
    // while the list must stop at three.
    post("10002", "李娜的");
    const QString first = post("10001", "第一条");
    const QString second = post("10001", "第二条");
    const QString third = post("10001", "第三条");
    auto *album = openAlbum(kMid);
    ASSERT_TRUE(waitUntil([&] { return album->datas().size() == 3; }));
    EXPECT_EQ(contents(album), (QStringList{"第三条", "第二条", "第一条"}));
    // Both requests name the album's member in oid, which is how the gateway knows whose posts are
    // wanted.
    EXPECT_EQ(gateway.requests(1408).last().value("oid"), kMid);
    EXPECT_EQ(gateway.requests(1416).last().value("oid"), kMid);
    // One day: only the first row opens it.
    EXPECT_TRUE(album->datas().at(0)->showTime);
    EXPECT_FALSE(album->datas().at(1)->showTime);
    // The member's own posts are kept locally. This count of 1 gives the 0 after the deletion its
    // meaning.
    EXPECT_EQ(storedCount(second), 1);

    // A long press on the second row offers deletion of that post.
    auto *row = dynamic_cast<WorkCycleAlbumTableViewCell *>(album->tableView()->cellForRow(IndexPath{0, 1}));
    ASSERT_TRUE(row && row->hasLongPressAction());
    // Held on the row itself, below the day column: the list sees presses
    // there before any child does.
    const QPoint blank(20, row->height() - 5);
    // Passes when the point hits no child, or only the content view. On any other child the press
    // would not be one on the row itself.
    ASSERT_FALSE(row->childAt(blank) && row->childAt(blank) != row->contentView());
    // The button stays down while the sheet is awaited, since it is the holding that opens it. The
    // release comes afterwards and must not close the sheet again, which the next check after
    // settling confirms.
    QTest::mousePress(row, Qt::LeftButton, {}, blank);
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleActionSheet(window.get()) != nullptr; }));
    QTest::mouseRelease(row, Qt::LeftButton, {}, blank);
    ScreenTestHelpers::settle();
    EXPECT_TRUE(ScreenTestHelpers::visibleActionSheet(window.get()));
    EXPECT_EQ(ScreenTestHelpers::sheetItemTitles(window.get()), (QStringList{"删除", "取消"}));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("删除"), window.get()));
    ASSERT_TRUE(waitUntil([&] { return album->datas().size() == 2; }));
    // The request has to name the pressed row's post. After it the post must be gone from three
    // places: the list, the local database and the circle.
    EXPECT_EQ(gateway.requests(1414).last().value("msId"), second);
    EXPECT_EQ(contents(album), (QStringList{"第三条", "第一条"}));
    EXPECT_EQ(storedCount(second), 0);
    EXPECT_TRUE(circle->post(second).isEmpty());

    // The row that was third now shows the first post: that one goes.
    row = dynamic_cast<WorkCycleAlbumTableViewCell *>(album->tableView()->cellForRow(IndexPath{0, 1}));
    // Row 1 showed the deleted post a moment ago. If its cell still held that record, row->data()
    // would hand the wrong post to deletePost() and the first post would survive.
    ASSERT_TRUE(row);
    album->deletePost(row->data());
    ASSERT_TRUE(waitUntil([&] { return album->datas().size() == 1; }));
    EXPECT_TRUE(circle->post(first).isEmpty());
    EXPECT_FALSE(circle->post(third).isEmpty());

    // A refused deletion keeps the row.
    gateway.on(1414, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", "删除失败"}}; });
    // The gateway now refuses request 1414. One post is left, and it must still be listed once the
    // refusal's message is on screen, so a row may go only after the gateway has agreed.
    album->deletePost(album->datas().first());
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("删除失败"); }));
    EXPECT_EQ(album->datas().size(), 1);
}

// 10002 has two posts, but the one with authority 2 is hidden from the login member, so a single
// row is expected. Unlike the member's own posts, what is read here must leave no copy in the
// local database.
TEST_F(WorkCycleAlbumTest, AnotherMembersAlbumStoresNothingAndOffersNoDeletion)
{
    const QString hers = post("10002", "李娜公开的");
    post("10002", "李娜私密的", 2);
    post("10003", "王强的");
    auto *album = openAlbum(QStringLiteral("10002"));
    ASSERT_TRUE(waitUntil([&] { return album->datas().size() == 1; }));
    EXPECT_EQ(contents(album), QStringList{"李娜公开的"});
    EXPECT_EQ(storedCount(hers), 0);
    auto *row = dynamic_cast<WorkCycleAlbumTableViewCell *>(album->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->hasLongPressAction());
    // Calls the method directly, past the missing long press: the refusal to delete another
    // member's post has to hold in deleteSheet() too, not just in the row.
    album->deleteSheet(album->datas().first());
    ScreenTestHelpers::settle();
    EXPECT_FALSE(ScreenTestHelpers::visibleActionSheet(window.get()));

    // The row opens the post's detail.
    ASSERT_TRUE(ScreenTestHelpers::tapRow(album->tableView(), {0, 0}));
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window.get()) != album; }));
    // The opened screen is checked by its msgId, so opening the detail of some other post would
    // fail.
    EXPECT_EQ(ScreenTestHelpers::topScreen(window.get())->property("msgId").toString(), hers);
}

// Twelve posts make a page of ten and a page of two. They are written from 0 to 11 and listed
// newest first, so the first page runs from 11 down to 2 and the second holds 1 and 0.
TEST_F(WorkCycleAlbumTest, PagesOfTenAndAFailedPageStopsTheSpinnerButKeepsTheList)
{
    for (int i = 0; i < 12; ++i)
        post("10001", QStringLiteral("第%1条").arg(i));
    auto *album = openAlbum(kMid);
    ASSERT_TRUE(waitUntil([&] { return album->datas().size() == 10; }));
    ASSERT_TRUE(album->footView());
    EXPECT_TRUE(album->footView()->hasMore());

    // Calls the foot control's callback directly, so the test does not depend on scrolling to the
    // bottom.
    album->refreshControlBeginLoad(album->footView());
    ASSERT_TRUE(waitUntil([&] { return album->datas().size() == 12; }));
    const auto pages = gateway.requests(1408);
    // Rows of the second page are appended, so index 9 is still the last post of the first page,
    // here number 2. Its msgId is the cursor from which the gateway continues.
    EXPECT_EQ(pages.last().value("nextId"), album->datas().at(9)->msgId);
    EXPECT_EQ(pages.last().value("size"), QStringLiteral("10"));

    gateway.on(1408, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", "服务繁忙"}}; });
    // Remembered before the refresh, because a failed page must leave the foot control as it was,
    // whichever state that is.
    const bool more = album->footView()->hasMore();
    ASSERT_TRUE(album->headView()->refresh());
    // A failed reply has to end the loading state as a good one does, or the head control would go
    // on spinning. The twelve rows stay, since the failure brought nothing to replace them with.
    ASSERT_TRUE(waitUntil([&] { return !album->headView()->loading(); }));
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("服务繁忙"));
    EXPECT_EQ(album->datas().size(), 12);
    EXPECT_EQ(album->footView()->hasMore(), more);
}

// No post is written here, so the album stays empty while the local storage holds messages for the
// history the menu opens.
TEST_F(WorkCycleAlbumTest, AnEmptyAlbumShowsTheEmptyPictureAndTheMenuOpensTheCircleHistory)
{
    int n = 0;
    for (const int msgType : {18, 19, 12}) {
        // Pre-increment gives the ids 9901 to 9903, so the messages do not collide. Three message
        // types are stored, but the history at the end lists two entries, so one of the types does
        // not belong to it.
        auto m = received(QStringLiteral("1409"), QString::number(9900 + ++n), json(replyJson("1", "9", "10002")));
        m->msgType = msgType;
        m->setUserMid(kMid);
        ASSERT_TRUE(m->inserToStorage());
    }
    auto *album = openAlbum(kMid);
    ScreenTestHelpers::settle();
    EXPECT_TRUE(album->datas().isEmpty());
    ImageView *empty = UIViewControllerPelmo::noDataView(album);
    ASSERT_TRUE(empty);
    // The picture has to survive a reload of the table that still finds no rows.
    album->tableView()->reloadData();
    EXPECT_TRUE(empty->isVisible());

    album->createAction();
    ASSERT_TRUE(album->pupopView() && album->pupopView()->show());
    ASSERT_TRUE(ScreenTestHelpers::tapRow(album->pupopView()->tableView(), {0, 0}));
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window.get()) != album; }));
    EXPECT_EQ(ScreenTestHelpers::topScreen(window.get())->property("datas").toList().size(), 2);
}

// layouts() counts how often the cell has really laid itself out, which makes skipped work
// visible. The count runs 1 for the first post, 1 again for an equal one, 2 for a new text and 3
// for a changed fold state.
TEST_F(WorkCycleAlbumTest, ARowIsLaidOutAgainOnlyWhenItsPostChanged)
{
    WorkCycleAlbumTableViewCell cell;
    auto p = postOf(postJson("77"));
    cell.configuration(p);
    EXPECT_EQ(cell.layouts(), 1);
    // A separate record with the same contents: comparing pointers would lay the row out again for
    // nothing.
    cell.configuration(postOf(postJson("77")));
    EXPECT_EQ(cell.layouts(), 1);
    // Same id and fold state, new text: the row shows the new text.
    auto edited = postOf(postJson("77"));
    edited->content = QStringLiteral("改过的内容");
    cell.configuration(edited);
    EXPECT_EQ(cell.layouts(), 2);
    EXPECT_EQ(cell.content()->text(), QStringLiteral("改过的内容"));
    // The record the cell already has is changed in place and passed again, so comparing pointers
    // would miss this change.
    edited->setLinesLimit(false);
    cell.configuration(edited);
    EXPECT_EQ(cell.layouts(), 3);

    // A place adds 30, a day heading 20; a link post ignores its files.
    auto plain = postOf(postJson("78"));
    // The height without heading or place. The two additions stack: the day heading makes it base
    // + 20, and the place's 30 on top makes it base + 50.
    const float base = WorkCycleAlbumTableViewCell::calculate(*plain);
    plain->showTime = true;
    EXPECT_FLOAT_EQ(WorkCycleAlbumTableViewCell::calculate(*plain), base + 20);
    plain->addr = QStringLiteral("西湖");
    plain->adName = QStringLiteral("西湖");
    EXPECT_FLOAT_EQ(WorkCycleAlbumTableViewCell::calculate(*plain), base + 50);
}

// Turned to another width, a post's text wraps at it as in an album opened
// at that width, its row as high as it needs.
TEST_F(WorkCycleAlbumTest, ATurnedAlbumWrapsItsTextsAtTheNewWidth)
{
    // Sixty wide characters without a break, long enough to wrap differently at the two widths.
    post("10002", QString(60, QChar(0x5BBD)));
    // Reads the text's box and the row's height after settling, the two values that have to agree
    // between a turned and a freshly opened album.
    const auto row = [](WorkCycleAlbumViewController *album) {
        ScreenTestHelpers::settle();
        auto *cell = qobject_cast<WorkCycleAlbumTableViewCell *>(album->tableView()->cellForRow(IndexPath{0, 0}));
        EXPECT_NE(cell, nullptr);
        return cell ? std::pair{cell->content()->geometry(), cell->height()} : std::pair{QRect(), 0};
    };
    for (const int size : {16, 22}) {
        SCOPED_TRACE(size);
        ChosenFontSize chosen(size);
        // Reference values by width, each from an album opened at that width; the turned album is
        // measured against them.
        QHash<int, std::pair<QRect, int>> opened;
        for (const int width : {320, 375}) {
            WorkCycleAlbumViewController *album = openAlbum("10002", width);
            ASSERT_TRUE(waitUntil([&] { return album->tableView()->numberOfRowsInSection(0) == 1; }));
            opened.insert(width, row(album));
        }
        // If both widths gave the same layout, the comparison below would pass without any
        // wrapping having been redone.
        ASSERT_NE(opened.value(320), opened.value(375));
        WorkCycleAlbumViewController *album = openAlbum("10002", 375);
        ASSERT_TRUE(waitUntil([&] { return album->tableView()->numberOfRowsInSection(0) == 1; }));
        // Narrows the open album to 320 and widens it back to 375, so shrinking and growing are
        // both covered. Only the window is resized; nothing reloads the list.
        for (const int width : {320, 375}) {
            SCOPED_TRACE(width);
            window->resize(width, 667);
            EXPECT_EQ(row(album), opened.value(width));
        }
    }
}

TEST_F(WorkCycleAlbumTest, AvatarsOpenTheAlbumOfTheirMember)
{
    post("10002", "李娜的");
    contacts->add(QStringLiteral("10002"), QStringLiteral("李娜"));
    auto *feed = dynamic_cast<WorkCycleListViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(WorkCycleListViewController::kIdentifier));
    show(feed);
    ASSERT_TRUE(waitUntil([&] { return feed->datas().size() == 1; }));
    // The feed has its posts in section 1, whereas the album has them in section 0.
    auto *row = dynamic_cast<WorkCycleTableViewCell *>(feed->tableView()->cellForRow(IndexPath{1, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(AvatarImageView::target(row->mLogo()), QStringLiteral("WorkCycleAlbumViewController"));
    AvatarImageView::tapAction(row->mLogo());
    ASSERT_TRUE(waitUntil([&] {
        return dynamic_cast<WorkCycleAlbumViewController *>(ScreenTestHelpers::topScreen(window.get()));
    }));
    auto *album = dynamic_cast<WorkCycleAlbumViewController *>(ScreenTestHelpers::topScreen(window.get()));
    EXPECT_EQ(album->mid(), QStringLiteral("10002"));
    // The right mid alone is not enough: the album opened from the avatar must also load that
    // member's posts.
    ASSERT_TRUE(waitUntil([&] { return contents(album) == QStringList{"李娜的"}; }));
}

// Deletes a post while its publish request is held at the gateway. The post must leave the feed at
// once, its sender must be told false, and once the gateway lets go neither the circle nor the
// outbox table may keep it.
TEST_F(WorkCycleAlbumTest, DeletingASendingPostWithdrawsItFromTheOutbox)
{
    auto *hub = PelmoMainModule::mainModule();
    // The hub is shared, so its sender module is kept here and put back at the end; the test works
    // with an outbox of its own.
    const auto saved = hub->msgSenderMoudle();
    auto outbox = std::make_shared<PelmoMsgSenderModule>();
    hub->setMsgSenderMoudle(outbox);
    auto *feed = dynamic_cast<WorkCycleListViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(WorkCycleListViewController::kIdentifier));
    show(feed);
    ASSERT_TRUE(waitUntil([&] {
        return UIViewControllerPelmo::dataSource(feed) == UIViewControllerPelmo::kDataSourceServer;
    }));

    // Held by the server, the post was taken: it is deleted there (1414).
    std::atomic<bool> arrived{false};
    std::atomic<bool> released{false};
    // The circle's own handler is fetched before onRaw() replaces it, so the held request is truly
    // published when it is let go. The lambda keeps its own copy of that handler.
    const auto realPublish = gateway.rawHandler(1407);
    gateway.onRaw(1407, [&, realPublish](const GatewayRequest &r) {
        arrived = true;
        // The wait ends after 20000 at the latest, so a test that never sets released does not
        // hold the request forever.
        gateway.waitFor(20000, [&] { return released.load(); });
        return realPublish(r);
    });
    auto entity = std::make_shared<WorkCycleData>();
    entity->content = QStringLiteral("发出后撤回");
    entity->mid = kMid;
    entity->authority = 1;
    entity->local = true;
    auto param = ServiceParam::param(1407);
    param->put(QStringLiteral("content"), entity->content);
    param->put(QStringLiteral("isPub"), QStringLiteral("1"));
    QList<bool> results;
    // The first callback marks the outbox record with kOutboxType, the type counted at the end.
    // The last one collects the results, so the list shows how often the sender reported as well
    // as what.
    outbox->sendMsg(
        param, entity, [](const std::shared_ptr<PelmoMsgSenderModel> &e) { e->msgType = WorkCycleData::kOutboxType; },
        nullptr, [&](bool ok, const QVRResponsePtr &) { results.append(ok); });
    // Searches by text, because the entity was given no msgId. It returns null when the feed does
    // not list the post.
    const auto listed = [&] {
        for (const auto &p : feed->datas())
            if (p->content == QStringLiteral("发出后撤回"))
                return p;
        return std::shared_ptr<WorkCycleData>();
    };
    // Both conditions matter: the request must have reached the gateway, or the deletion would
    // only meet an unsent post, and the feed must list the post for there to be something to
    // delete.
    ASSERT_TRUE(waitUntil([&] { return arrived.load() && listed(); }));
    feed->shareCellDeleteShare(nullptr, listed());
    // No waiting here: the row goes while the gateway still holds the request.
    EXPECT_FALSE(listed());
    // The flag is set before the waiters are woken, because they test it on waking; the other way
    // round they could find it false and sleep on.
    released = true;
    gateway.notifyWaiters();
    ASSERT_TRUE(waitUntil([&] { return !results.isEmpty(); }));
    // Exactly one report, and it is false although the gateway accepted the post: a withdrawn post
    // does not count as sent.
    EXPECT_EQ(results, QList<bool>{false});
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(1414).isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return circle->postIds().isEmpty(); }));
    // A page the feed loaded while the post was out goes without it too.
    EXPECT_TRUE(waitUntil([&] { return !listed(); }));
    EXPECT_EQ(db()->rowCount<PelmoMsgSenderModel>(QVRDBWhere(QStringLiteral("msgType=?"), {WorkCycleData::kOutboxType})), 0);
    hub->setMsgSenderMoudle(saved);
}

TEST_F(WorkCycleAlbumTest, ThePlaceLineOpensOnATapButNotAtTheEndOfADrag)
{
    // The tap needs a screen under this name to open. A plain one is registered only where none
    // exists, so a real map screen is left in place.
    if (!ControllerManager::contains(QStringLiteral("ShowPlaceMapViewController")))
        ControllerManager::registerScreen<ViewController>(QStringLiteral("ShowPlaceMapViewController"));
    auto *root = new ViewController();
    show(root);
    auto *cell = new WorkCycleAlbumTableViewCell(root);
    // The cell belongs to no table here, so it is told by hand which controller it opens screens
    // from.
    cell->setContainerViewController(root);
    auto p = postOf(postJson("79"));
    p->addr = QStringLiteral("北京市海淀区买卖街40号");
    p->adName = QStringLiteral("香山公园");
    cell->configuration(p);
    cell->resize(375, int(WorkCycleAlbumTableViewCell::calculate(*p)));
    cell->show();
    ScreenTestHelpers::settle();
    Label *place = cell->labelMap();
    ASSERT_TRUE(place->isVisible());

    // Pressed on the line, released 200 points further up: a scroll.
    QTest::mousePress(place, Qt::LeftButton, {}, QPoint(5, 5));
    // The release is sent to the same label although the point lies outside it, so the label has
    // to judge by position and not by having received both events.
    QTest::mouseRelease(place, Qt::LeftButton, {}, QPoint(5, -195));
    ScreenTestHelpers::settle();
    EXPECT_EQ(ScreenTestHelpers::topScreen(window.get()), root);

    QTest::mouseClick(place, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window.get()) != root; }));
    EXPECT_TRUE(ScreenTestHelpers::topScreen(window.get())->property("address").isValid());
}

// A row laid out at one chosen size and shown again after the member chose
// another takes the new size: its date column's "12月" was left in the
// larger font inside the smaller box ("1…").
TEST_F(WorkCycleAlbumTest, ARowShownAgainAfterTheSizeChangedTakesTheNewSize)
{
    auto *root = new ViewController();
    show(root);
    auto p = postOf(postJson("81"));
    p->gmtCreate = QString::number(QDateTime::fromString(QStringLiteral("2026-12-20T10:00:00"), Qt::ISODate).toMSecsSinceEpoch());
    p->showTime = true;
    // One cell serves both passes, 22 first and 16 after it: going down is the direction in which
    // a font left over from the first pass would be too large for its box.
    WorkCycleAlbumTableViewCell cell(root);
    cell.setContainerViewController(root);
    for (int size : {22, 16}) {
        SCOPED_TRACE(size);
        ChosenFontSize chosen(size, kMid);
        cell.resize(375, int(WorkCycleAlbumTableViewCell::calculate(*p)));
        // The post itself is unchanged between the passes, so a cell that skips layout for an
        // equal post must also notice that the chosen size is another.
        cell.configuration(p);
        cell.show();
        ScreenTestHelpers::settle();
        const Label *month = cell.timeMonth();
        EXPECT_EQ(month->text(), QStringLiteral("12月"));
        EXPECT_EQ(month->font().pixelSize(), ChosenFontScale::rounded(11));
        // The box must be at least as wide as its text, or the label would cut it short.
        EXPECT_GE(month->width(), UIStyle::textWidth(month->font(), month->text()));
    }
}

// A day's first post with a long text and a place: the date column, the
// fold button and the place line take the chosen size and show whole in a
// row that grows with them; at the standard size they keep their boxes.
TEST_F(WorkCycleAlbumTest, TheDateFoldAndPlaceTakeTheChosenSizeAndShowWhole)
{
    auto *root = new ViewController();
    show(root);
    auto p = postOf(postJson("80"));
    // Six lines make the text long enough for the fold button to appear, so that it can be checked
    // with the date and the place.
    p->content = QStringLiteral("第一行\n第二行\n第三行\n第四行\n第五行\n第六行");
    p->addr = QStringLiteral("北京市海淀区买卖街40号");
    p->adName = QStringLiteral("香山公园");
    p->showTime = true;
    // Lives outside the loop, so the same object accompanies the checks at all sizes.
    AlbumRowStandard standard;
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size, kMid);
        // A new cell per size keeps state from an earlier size out of this test; it is deleted at
        // the end of the pass so that it does not pile up under root.
        auto *cell = new WorkCycleAlbumTableViewCell(root);
        cell->setContainerViewController(root);
        const int height = int(WorkCycleAlbumTableViewCell::calculate(*p));
        cell->resize(375, height);
        cell->configuration(p);
        cell->show();
        ScreenTestHelpers::settle();
        expectAlbumRowShowsWhole(*cell, height, c.size, standard);
        // At 16 the boxes are fixed to the pixel. Day and month fill the date box's width exactly:
        // the day takes 0 to 36, and the month starts at 36 and adds 26, which makes 62.
        if (c.size == 16) {
            EXPECT_EQ(cell->timeview()->geometry(), QRect(6, 20, 62, 44));
            EXPECT_EQ(cell->timeDay()->geometry(), QRect(0, 0, 36, 30));
            EXPECT_EQ(cell->timeMonth()->geometry(), QRect(36, 10, 26, 16));
        }
        delete cell;
    }
}
