/*
 * Drives the circle's feed screens in a real window against a simulated gateway, and compares what
 * the screens list with what the server's circle and the local store hold. Most cases go the same
 * way: the network state is overridden, a screen is opened by its identifier, the test waits until
 * a page has arrived, then calls the screen's actions or sends it input. Requests are read back
 * from the gateway by service number, and the posts behind them from the circle. Each openFeed
 * call replaces the fixture's one window, so a screen pointer from an earlier call must not be
 * used after it.
 */
#include "../../ChosenFontSizeFixture.h"
#include "../../FeedRowsShown.h"
#include "../../TextBoxLines.h"
#include "../../TypedFaceFixture.h"
#include "WeiboFixture.h"

#include "Profession/Weibo/Screens/WeiboMainTableViewCell.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Profession/Public/ShareUtil.h"
#include "Core/Network/PelmoBaseRequestConfiguration.h"
#include "Profession/Weibo/Screens/WeiboMainViewController.h"
#include "Profession/Weibo/Screens/WeiboPublishViewController.h"
#include "Profession/Weibo/Screens/WeiboTypeViewController.h"
#include "Profession/Weibo/Screens/WeiboPulishSelectPlaceViewController.h"
#include "Core/Screens/TypeListCell.h"
#include "ui/ImageView.h"
#include "Profession/Weibo/Model/WeiboTypeData.h"
#include "UIKit/QVRTextView.h"
#include "component/control/attach/QVRAddFileSubView.h"
#include "ui/Button.h"
#include "component/text/TextDraftStorage.h"
#include "component/text/UIExpandingTextView.h"

#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/PelmoRecordStore.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Database/datastorage/db/QVRDatabaseReadWriteQueue.h"
#include "Network/NetworkUtil.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/ServiceParam.h"
#include "Profession/FileTransfer/Model/FileUploadRequest.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"

#include <QApplication>
#include <QImage>
#include <QWheelEvent>
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "foundation/NotificationCenter.h"
#include <atomic>

class WeiboFeedTest : public WeiboTest {
protected:
    // The window goes first, while everything WeiboTest set up still stands: its screens may still
    // be using the gateway and the store.
    void TearDown() override
    {
        window.reset();
        WeiboTest::TearDown();
    }
    // Builds the screen from its identifier, puts it in a navigation controller as the window's
    // root and lets the events run. T only has to be a class the screen can be cast to, so several
    // identifiers can be opened through one class.
    template <class T>
    T *openFeed(const QString &identifier, int width = 375)
    {
        auto *screen = qobject_cast<T *>(ControllerManager::instantiateViewControllerWithIdentifier(identifier));
        EXPECT_TRUE(screen);
        // The circle's id is set before the window shows the screen, so the first load already
        // asks for the right circle.
        UIViewControllerPelmo::setCoId(screen, kCoId);
        // The new window is made before the assignment destroys the old one, so the two stand
        // together for a moment. A case that needs the old screen gone first calls window.reset()
        // itself.
        window = std::make_unique<Window>();
        window->resize(width, 667);
        window->setRootViewController(new NavigationController(screen));
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
        return screen;
    }
    // Holds the screen under test. The raw pointers handed out by openFeed are good only as long
    // as this window is.
    std::unique_ptr<Window> window;
};

TEST_F(WeiboFeedTest, TheMainFeedShowsTheStoreThenTheServersFirstPage)
{
    // Makes the app believe it is connected, whatever the machine's own network is. With false the
    // feed has to do with the store, as the order test further down uses it.
    NetworkUtil::setStatusOverride([] { return true; });
    // Two unread circle notices: the banner row is asked for while the list is first laid out.
    for (const char *sendNo : {"7001", "7002"}) {
        // Both notices have the same content and differ only in send_no; the count of 2 below
        // relies on their being kept as two.
        auto unread = circleMessage(QStringLiteral("505"), json(QJsonObject{{"replyId", "1"}, {"msgId", "1"}}));
        unread->send_no = QString::fromLatin1(sendNo);
        unread->msgType = 2;
        unread->setUserMid(kMid);
        ASSERT_TRUE(unread->inserToStorage());
    }
    // Put in the store only: the simulated server does not know this post, so it can be listed
    // only by the load from the store.
    storePost(postJson("4999999999", "10002"), false);
    auto *screen = openFeed<WeiboMainViewController>(WeiboMainViewController::kIdentifier);
    EXPECT_EQ(screen->unReadCount(), 2);
    // Two notices, yet one row: section 0 holds a single banner, and the posts are in section 1.
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 1);
    // The store alone gives one post, so a list of five or more can only mean that the server's
    // page has come in.
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(503).isEmpty() && screen->datas().size() >= 5; }));
    EXPECT_EQ(gateway.requests(503).first().value("size"), QStringLiteral("5"));
    EXPECT_EQ(gateway.requests(503).first().value("mCoId"), kCoId);
    // The server's page replaced the stored one.
    EXPECT_TRUE(copies(QStringLiteral("4999999999")).isEmpty());
    // The circle keeps its ids oldest first and the feed lists newest first, so the last of one is
    // the first of the other.
    EXPECT_EQ(screen->datas().first()->msgId, circle->postIds().last());
    saveShot(window.get(), QStringLiteral("weibo_main.png"));
}

namespace {
// Finds a listed post by its id and gives null when there is none, which is how the delete step
// below sees that the row has gone.
std::shared_ptr<WeiboData> postWithId(const QList<std::shared_ptr<WeiboData>> &posts, const QString &msgId)
{
    for (const auto &post : posts)
        if (post->msgId == msgId)
            return post;
    return nullptr;
}
}  // namespace

// Calls the row actions directly on the screen, with null in place of the cell, and follows one
// post through praise, comment and deletion. The post and reply are shared pointers, so their
// fields can still be read after the list has dropped them.
TEST_F(WeiboFeedTest, RowsPraiseReplyAndDeleteThroughTheServer)
{
    NetworkUtil::setStatusOverride([] { return true; });
    auto *screen = openFeed<WeiboViewControlle>(WeiboViewControlle::kIdentifier);
    ASSERT_TRUE(waitUntil([&] { return screen->datas().size() >= 5; }));
    const auto post = screen->datas().first();
    const QString msgId = post->msgId;

    // Praise shows at once; a refused withdrawal shows it again.
    screen->shareCellFavour(nullptr, post);
    // Checked with no event loop run in between, so the flag must have been set by the call itself
    // and not by the server's answer.
    EXPECT_TRUE(post->isFavourAlready());
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(522).isEmpty(); }));
    // Waits for the effect on the circle as well as for the request: the withdrawal that follows
    // must start from a post the server already counts as praised.
    ASSERT_TRUE(waitUntil([&] { return !circle->post(msgId).value("praiseList").toArray().isEmpty(); }));
    // From here on service 523 answers with ret -1, so the withdrawal is refused although the
    // request gets through.
    gateway.on(523, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("操作失败")}}; });
    screen->shareCellFavour(nullptr, post);
    EXPECT_FALSE(post->isFavourAlready());
    // The flag was false one line earlier; the wait ends only when the request has been made and
    // the flag has turned back to true.
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(523).isEmpty() && post->isFavourAlready(); }));

    // A comment goes with the post's id and lands under the post; answering
    // that reply sends its id as upId.
    screen->shareCellReplyForShare(nullptr, post);
    ASSERT_TRUE(screen->toolBar()->isShowing());
    EXPECT_EQ(screen->toolBar()->prePlaceStr(), QStringLiteral("评论:"));
    // The count before sending is the base for both checks: one more after the comment, and the
    // same again after its deletion.
    const qsizetype replies = post->normalReplys().size();
    screen->toolBar()->textView()->setText(QStringLiteral("收到"));
    screen->toolBar()->send();
    ASSERT_TRUE(waitUntil([&] { return post->normalReplys().size() == replies + 1; }));
    const auto sent = gateway.requests(505).last();
    EXPECT_EQ(sent.value("msId"), msgId);
    // A comment on the post itself answers no other reply, so no upId goes with it.
    EXPECT_TRUE(sent.value("upId").isEmpty());
    const auto reply = post->normalReplys().last();
    EXPECT_EQ(reply->content, QStringLiteral("收到"));
    screen->shareCellReplyForReply(nullptr, reply, post);
    EXPECT_EQ(screen->toolBar()->prePlaceStr(), QStringLiteral("回复张伟:"));
    EXPECT_TRUE(screen->toolBar()->text().isEmpty()) << "each answered reply has its own draft";
    screen->toolBar()->hideWithAnimation(false);

    // Deleting the reply, then the post: both leave the list and the store.
    screen->shareCellDeleteReply(nullptr, reply, post);
    ASSERT_TRUE(waitUntil([&] { return post->normalReplys().size() == replies; }));
    // The reply has left the post's list by now, but the local pointer keeps it alive, so its id
    // can still be compared with the one sent.
    EXPECT_EQ(gateway.requests(507).last().value("reId"), reply->replyId);
    screen->shareCellDeleteShare(nullptr, post);
    ASSERT_TRUE(waitUntil([&] { return !postWithId(screen->datas(), msgId); }));
    EXPECT_TRUE(circle->post(msgId).isEmpty());
    EXPECT_TRUE(copies(msgId).isEmpty());

    // lina, an ordinary member, may not delete another member's post.
    const QString others = circle->postIds().first();
    ASSERT_NE(circle->post(others).value("mid").toString(), QStringLiteral("10002"));
    const QJsonObject refused = circle->act({{"from", "10002"}, {"action", "delete"}, {"msgId", others}});
    EXPECT_EQ(refused.value("ret").toInt(), -1);
    EXPECT_FALSE(circle->post(others).isEmpty());
}

// Opened at one width and turned to another, the posts lay out as in a
// feed opened at the new width: texts wrap at it, pictures take its sides,
// each row as high as it needs.
TEST_F(WeiboFeedTest, TheFeedsRowsFollowTheWindowsWidthWhenItTurns)
{
    NetworkUtil::setStatusOverride([] { return true; });
    QJsonArray pictures;
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        pictures.append(QJsonObject{{"id", name}, {"url", name}, {"name", name}, {"mime", "image/jpeg"}, {"type", "1"}});
    // The picture post is made first and the long text second, so with the newest on top the text
    // is row 0 and the pictures are row 1.
    circle->act({{"from", "10002"}, {"action", "post"}, {"content", QStringLiteral("三张图")}, {"uploaded", pictures}});
    // Fifty-five wide characters need more than one line at these widths, and the face at the end
    // lies outside the basic plane, taking two UTF-16 units in the string.
    circle->act({{"from", "10002"}, {"action", "post"}, {"content", QString(55, QChar(0x5BBD)) + QStringLiteral("😀")}});
    WeiboViewControlle *feed = nullptr;
    // Reads the rows of whichever feed was opened last, as feed is captured by reference. It first
    // makes sure that row 1 is the picture post, since the grid comparison below counts on that.
    const auto rows = [&] {
        EXPECT_TRUE(waitUntil([&] { return feed->tableView()->numberOfRowsInSection(1) >= 2; }));
        EXPECT_EQ(feed->datas().value(1) ? feed->datas().value(1)->content : QString(), QStringLiteral("三张图"));
        return feedRowsShown(feed->tableView(), 1, 2);
    };
    for (const int size : {16, 22}) {
        SCOPED_TRACE(size);
        ChosenFontSize chosen(size);
        QHash<int, QList<FeedRowShown>> opened;
        // The helper is given four steps: open a feed at a width, read its rows, turn the window,
        // close it. What it read from the freshly opened feeds comes back in opened, by width.
        expectTurnedFeedAsOpened(
            [&](int width) { feed = openFeed<WeiboViewControlle>(WeiboViewControlle::kIdentifier, width); }, rows,
            [&](int width) { window->resize(width, 667); }, [&] { window.reset(); }, &opened);
        // Shows that the comparison has something to find: the picture grid must really differ
        // between 320 and 375. Were either width missing from the hash, value() would give an
        // empty entry instead of failing.
        EXPECT_NE(opened.value(320).value(1).grid, opened.value(375).value(1).grid);
    }
}

// The circle's cover head, opened at one width or turned to another: the
// avatar keeps its right margin inside the window and the three buttons
// show their titles whole side by side; equal thirds at the standard size.
TEST_F(WeiboFeedTest, TheCoverHeadShowsItsAvatarAndButtonsWholeAtEveryWidth)
{
    NetworkUtil::setStatusOverride([] { return true; });
    for (const int size : {16, 22}) {
        ChosenFontSize chosen(size);
        // One pair gets narrower, one gets wider, and one stays at 320, which stands for a head
        // simply opened at that width.
        for (const auto &[opened, turned] : {std::pair{375, 320}, std::pair{320, 414}, std::pair{320, 320}}) {
            SCOPED_TRACE(testing::Message() << size << " " << opened << "->" << turned);
            auto *screen = openFeed<WeiboMainViewController>(WeiboMainViewController::kIdentifier, opened);
            window->resize(turned, 667);
            ScreenTestHelpers::settle();
            const WeiboHeadView *head = screen->weiboHeadView();
            // The logo's position is mapped into the window, because its own coordinates are
            // relative to its parent.
            const QRect avatar(head->mLogo()->mapTo(window.get(), QPoint()), head->mLogo()->size());
            EXPECT_TRUE(window->rect().contains(avatar));
            // QRect::right() is the last pixel inside the rectangle, hence the extra 1. At a width
            // of 320 the avatar's last column must be 304: 320 - 1 - 304 = 15.
            EXPECT_EQ(turned - 1 - avatar.right(), 15);
            int left = 0;
            for (const Button *button : {head->myAttention(), head->atMe(), head->type()}) {
                EXPECT_EQ(button->shownTitle(), button->currentTitle());
                // left is where the previous button ended, so each button has to begin exactly
                // there, with no gap and no overlap.
                EXPECT_EQ(button->x(), left);
                left = button->geometry().right() + 1;
                if (size == 16 && turned == 375) {
                    EXPECT_EQ(button->width(), 125);
                }
            }
            // After the third button left stands one past its last pixel, so this says the row of
            // buttons fills the window's width to the end.
            EXPECT_EQ(left, turned);
            // Closed while the chosen font size still holds, so that no screen is left to lay
            // itself out again when the size is put back.
            window.reset();
        }
    }
}

// Follows the size and nextId of each load. A later page asks for a fixed number below the last
// post, while a refresh asks for as many posts as the list already has.
TEST_F(WeiboFeedTest, PagesRefreshesAndTheServerOnlyFeeds)
{
    NetworkUtil::setStatusOverride([] { return true; });
    auto *screen = openFeed<WeiboViewControlle>(WeiboViewControlle::kIdentifier);
    ASSERT_TRUE(waitUntil([&] { return screen->datas().size() == 5; }));
    // A later page asks for 5 below the last post.
    const QString last = screen->datas().last()->msgId;
    screen->loadDataFromService(screen->nextId(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return screen->datas().size() == 10; }));
    // nextId is the id of the last post listed, and the list grows from 5 to 10, so the server's
    // next page begins after that post and does not repeat it.
    EXPECT_EQ(gateway.requests(503).last().value("nextId"), last);
    EXPECT_EQ(gateway.requests(503).last().value("size"), QStringLiteral("5"));
    // A refresh brings back as many as are listed.
    screen->loadDataFromService(QVariant(), nullptr);
    // Three requests by now: the first page, the later page and this refresh. Waiting for the
    // exact count keeps the check below from reading the second one.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(503).size() == 3; }));
    EXPECT_EQ(gateway.requests(503).last().value("size"), QStringLiteral("10"));
    // Circle changes reload from the store; others do not.
    EXPECT_TRUE(screen->shouldUpdateForPushData(2));
    EXPECT_TRUE(screen->shouldUpdateForPushData(3));
    EXPECT_FALSE(screen->shouldUpdateForPushData(4));

    // The followed feed reads only the server, ten a page.
    window.reset();
    // The identifier, not the class given to openFeed, decides which feed this is: the plain one
    // asks service 503, this one 513 and the mentions 514.
    auto *followed = openFeed<WeiboViewControlle>(QStringLiteral("WeiboMyAttentionViewController"));
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(513).isEmpty() && !followed->datas().isEmpty(); }));
    EXPECT_EQ(gateway.requests(513).first().value("size"), QStringLiteral("10"));
    // One's own posts have no place among those of the people one follows. The wait above made
    // sure the list is not empty, so the loop does check something.
    for (const auto &post : followed->datas())
        EXPECT_NE(post->mid, kMid);
    window.reset();
    auto *mentions = openFeed<WeiboViewControlle>(QStringLiteral("WeiboAtMeViewController"));
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(514).isEmpty() && !mentions->datas().isEmpty(); }));
    EXPECT_EQ(gateway.requests(514).first().value("size"), QStringLiteral("14"));
    for (const auto &post : mentions->datas())
        EXPECT_TRUE(post->content.contains(QStringLiteral("@张伟")));
}

// Publishes twice from the form and follows each post to the server, the list and the store. The
// post first stands in the list without an id and gets one when the server has answered.
TEST_F(WeiboFeedTest, APublishedPostGoesThroughTheOutboxIntoTheFeed)
{
    NetworkUtil::setStatusOverride([] { return true; });
    auto *feed = openFeed<WeiboViewControlle>(WeiboViewControlle::kIdentifier);
    ASSERT_TRUE(waitUntil([&] { return feed->datas().size() >= 5; }));
    feed->publicWeiboAction();
    ScreenTestHelpers::settle();
    auto *form = qobject_cast<WeiboPublishViewController *>(ScreenTestHelpers::topScreen(window.get()));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->title(), QStringLiteral("发分享"));

    // Nothing to share: a toast, nothing sent.
    form->publishWeiboAction();
    EXPECT_TRUE(gateway.requests(502).isEmpty());

    // Private, in a category, with a mention typed as a name.
    auto category = std::make_shared<WeiboTypeData>();
    category->clId = QString::number(GatewayColleagueCircle::kFirstClId + 5);
    category->name = QStringLiteral("生活随笔");
    // The category is given both to the place row and to the form as a property; the clId checked
    // below must come out as this category's.
    form->selectPlace()->setType(category);
    // The form starts out public, so one click makes it private. It is sent as isPub "2", and the
    // circle keeps the same value as isPublic.
    form->selectPlace()->openButton()->click();
    EXPECT_FALSE(form->isPublic());
    form->setProperty("type", QVariant::fromValue(QVRJsonModelPtr(category)));
    form->textView()->setPlainText(QStringLiteral("周末去爬山 #户外#"));
    form->publishWeiboAction();
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(502).isEmpty(); }));
    const auto sent = gateway.requests(502).first();
    EXPECT_EQ(sent.value("isPub"), QStringLiteral("2"));
    EXPECT_EQ(sent.value("clId"), category->clId);
    EXPECT_EQ(sent.value("content"), QStringLiteral("周末去爬山 #户外#"));
    EXPECT_EQ(sent.value("s"), QStringLiteral("2"));
    // Sent, the post is stored and listed on top once.
    ASSERT_TRUE(waitUntil([&] {
        return !feed->datas().isEmpty() && feed->datas().first()->content == QStringLiteral("周末去爬山 #户外#")
            && !feed->datas().first()->msgId.isEmpty();
    }));
    const QString msgId = feed->datas().first()->msgId;
    EXPECT_EQ(circle->post(msgId).value("isPublic").toString(), QStringLiteral("2"));
    ASSERT_TRUE(waitUntil([&] { return copies(msgId).size() == 1; }));
    // Counts by text and not by id, so a row left over from sending would be found beside the
    // server's own row even if it had no id.
    int listed = 0;
    for (const auto &post : feed->datas())
        listed += post->content == QStringLiteral("周末去爬山 #户外#") ? 1 : 0;
    EXPECT_EQ(listed, 1);

    // A face chosen on the keyboard is its code on the post listed at once,
    // as on the one sent (it showed "周报￼1" until the server's page came).
    feed->publicWeiboAction();
    ScreenTestHelpers::settle();
    form = qobject_cast<WeiboPublishViewController *>(ScreenTestHelpers::topScreen(window.get()));
    ASSERT_TRUE(form);
    typeWithAFace(form->textView());
    form->publishWeiboAction();
    // Waits only for the first two characters, which a wrongly shown face would have as well. A
    // mistake then shows up in the comparison below with both texts, not as a timeout.
    ASSERT_TRUE(waitUntil([&] { return feed->datas().first()->content.startsWith(QStringLiteral("周报")); }));
    EXPECT_EQ(feed->datas().first()->content, kTypedWithAFace);
    // The second request for 502: the empty form at the start sent none, so only the two real
    // posts are counted.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(502).size() == 2; }));
    EXPECT_EQ(gateway.requests(502).last().value("content"), kTypedWithAFace);
}

TEST_F(WeiboFeedTest, TheFormKeepsWhatWasTypedOnEveryCancel)
{
    // Opens a form with preset values. Each key is set as a Qt property of that name before the
    // window shows the form, so the form finds them when it loads. The window of the form before
    // is replaced on the way.
    const auto openForm = [&](const QVariantMap &keys) {
        auto *form = qobject_cast<WeiboPublishViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(WeiboPublishViewController::kIdentifier));
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            form->setProperty(it.key().toUtf8().constData(), it.value());
        UIViewControllerPelmo::setCoId(form, kCoId);
        window = std::make_unique<Window>();
        window->resize(375, 667);
        window->setRootViewController(new NavigationController(form));
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
        return form;
    };
    auto *form = openForm({});
    form->textView()->setPlainText(QStringLiteral("写到一半"));
    form->backAction();
    // Writes out the draft that is still waiting to be stored, so that the next form is sure to
    // read it.
    TextDraftStorage::flush();
    form = openForm({});
    EXPECT_EQ(form->textView()->toPlainText(), QStringLiteral("写到一半"));

    // A message's text as preset: shown; what the hand adds to it and leaves
    // by "取消" is the draft the next plain form opens with.
    form = openForm({{QStringLiteral("placeStr"), QStringLiteral("转发的文字")}});
    // The preset text stands alone: the half-written draft from the step above is neither shown
    // nor put before it.
    EXPECT_EQ(form->textView()->toPlainText(), QStringLiteral("转发的文字"));
    // Typed by key events and not set by setPlainText, as the draft is to hold what the hand adds
    // to a preset.
    ASSERT_TRUE(ScreenTestHelpers::typeText(form->textView(), QStringLiteral(" ok")));
    const QString typed = form->textView()->toPlainText();
    // Five characters of preset and the three of " ok" make 8, so neither was lost or doubled.
    ASSERT_EQ(typed.size(), 8);
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("取消")));
    ScreenTestHelpers::settle();
    TextDraftStorage::flush();
    form = openForm({});
    EXPECT_EQ(form->textView()->toPlainText(), typed);

    // A shared page opens blank, and leaving it leaves a blank draft.
    PelmoURLModel link;
    link.url = QStringLiteral("https://example.com/a");
    link.title = QStringLiteral("页面");
    // The link is copied into a shared model and wrapped as the common model pointer, the form in
    // which the property carries it.
    form = openForm({{QStringLiteral("urlModel"), QVariant::fromValue(QVRJsonModelPtr(std::make_shared<PelmoURLModel>(link)))}});
    EXPECT_TRUE(form->textView()->toPlainText().isEmpty());
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("取消")));
    ScreenTestHelpers::settle();
    TextDraftStorage::flush();
    form = openForm({});
    // The forwarded text was the draft before the shared page was opened. A blank form here shows
    // that leaving the page replaced that draft and did not merely keep it out of sight.
    EXPECT_TRUE(form->textView()->toPlainText().isEmpty());
}

// The last row is chosen because it is the one the reply bar would cover; the list has to scroll
// or move up to keep it in view.
TEST_F(WeiboFeedTest, AnsweringAPostLowInTheListKeepsItAboveTheBar)
{
    NetworkUtil::setStatusOverride([] { return true; });
    auto *screen = openFeed<WeiboViewControlle>(WeiboViewControlle::kIdentifier);
    ASSERT_TRUE(waitUntil([&] { return screen->datas().size() >= 5; }));
    const int row = int(screen->datas().size()) - 1;
    screen->shareCellReplyForShare(nullptr, screen->datas().at(row));
    ScreenTestHelpers::settle();
    const QRect rect = screen->tableView()->rectForRow(IndexPath{1, row});
    // The row's lower edge on screen sits on or above the bar's row.
    const int onScreen = screen->tableView()->y() + rect.bottom() + 1 - screen->tableView()->contentOffsetY();
    EXPECT_LE(onScreen, screen->toolBar()->inputRow()->y());
    // Closing the keyboard puts a lifted list back.
    const int lifted = screen->tableView()->y();
    screen->weiboToolBarWillHide(screen->toolBar());
    // Not strictly greater: a list that had no need to be lifted stays where it is, and one that
    // was lifted moves down again.
    EXPECT_GE(screen->tableView()->y(), lifted);
}

// The post box holds as many lines at the chosen size as at the standard
// one, above the attachments; the standard size keeps its 160 points.
TEST_F(WeiboFeedTest, ThePostBoxHoldsItsLinesAtEverySize)
{
    // Made once, outside the loop, so that it can set the sizes against each other.
    BoxLinesAtEverySize lines;
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        auto *feed = openFeed<WeiboViewControlle>(WeiboViewControlle::kIdentifier);
        feed->publicWeiboAction();
        ScreenTestHelpers::settle();
        auto *form = qobject_cast<WeiboPublishViewController *>(ScreenTestHelpers::topScreen(window.get()));
        ASSERT_TRUE(form);
        QVRTextView *box = form->textView();
        ASSERT_TRUE(box->isVisible());
        lines.check(box, c.size, 17, 160);
        // bottom() is the last pixel row inside the box, so being less than the attachments' top
        // means that the two do not overlap.
        EXPECT_LT(box->geometry().bottom(), form->addFileController()->y());
    }
}

// Goes from the form to the category list and back. The form must come back as the same object,
// with the chosen category's name and its privacy taken over.
TEST_F(WeiboFeedTest, TheFormsCategoryComesFromTheListInChooseMode)
{
    auto *form = openFeed<WeiboPublishViewController>(WeiboPublishViewController::kIdentifier);
    // The pointer is kept to the end: the same image has to change from the open lock to the
    // closed one when a private category is chosen.
    ImageView *lock = form->selectPlace()->lockImage();
    EXPECT_FALSE(lock->isHidden());
    EXPECT_EQ(lock->property("imageName").toString(), QStringLiteral("wb_unlock.png"));
    EXPECT_FALSE(lock->image().isNull());
    form->selectPlace()->typeButton()->click();
    ScreenTestHelpers::settle();
    auto *types = qobject_cast<WeiboTypeViewController *>(ScreenTestHelpers::topScreen(window.get()));
    ASSERT_TRUE(types);
    // In this mode a tap on a category hands it back to the form, which is what the rest of the
    // case depends on.
    EXPECT_TRUE(types->selectValue());
    // Six categories, listed as three sections of two rows, which the loops below go through.
    ASSERT_TRUE(waitUntil([&] { return types->datas().size() == 6; }));
    // The world's categories have no icons: every row shows the common one.
    for (int section = 0; section < 3; ++section)
        for (int row = 0; row < 2; ++row) {
            auto *cell = qobject_cast<TypeListCell *>(types->tableView()->cellForRow({section, row}));
            ASSERT_TRUE(cell);
            EXPECT_FALSE(cell->iconView()->image().isNull());
        }
    // "业务笔记" (second) is private by nature.
    ASSERT_TRUE(ScreenTestHelpers::tapRow(types->tableView(), {0, 1}));
    // Compared by pointer: the list has to leave and uncover the form that opened it, not put up a
    // new one.
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window.get()) == form; }));
    ASSERT_TRUE(form->type());
    EXPECT_EQ(form->type()->name, QStringLiteral("业务笔记"));
    // The open button was not touched in this case, so the privacy can only have come from the
    // category.
    EXPECT_FALSE(form->isPublic());
    EXPECT_EQ(form->selectPlace()->typeButton()->titleForState(Button::Normal), QStringLiteral("业务笔记"));
    EXPECT_EQ(lock->property("imageName").toString(), QStringLiteral("wb_lock.png"));
}

// Deletes a post while it is being sent, at two moments: before anything was published, and when
// the server already has the request. The gateway's handler is held up so that the deletion surely
// falls in between.
TEST_F(WeiboFeedTest, DeletingASendingPostWithdrawsItFromTheOutbox)
{
    NetworkUtil::setStatusOverride([] { return true; });
    auto *feed = openFeed<WeiboViewControlle>(WeiboViewControlle::kIdentifier);
    ASSERT_TRUE(waitUntil([&] { return feed->datas().size() >= 5; }));
    const auto outbox = std::dynamic_pointer_cast<PelmoMsgSenderModule>(PelmoMainModule::mainModule()->msgSenderMoudle());
    ASSERT_TRUE(outbox);
    // Looks a post up by its text, as it has no id yet while it is being sent. The empty result is
    // written out as a shared_ptr because the returns of a lambda must all deduce to one type.
    const auto listed = [&](const QString &content) {
        for (const auto &post : feed->datas())
            if (post->content == content)
                return post;
        return std::shared_ptr<WeiboData>();
    };

    // Held while its picture uploads, the post is never published; held by
    // the server, it was taken and so is deleted there (506).
    for (const bool heldByServer : {false, true}) {
        SCOPED_TRACE(heldByServer ? "held by the server" : "held in its upload");
        // The handler sets the first flag and waits for the second while the test goes on, so both
        // are atomic.
        std::atomic<bool> arrived{false};
        std::atomic<bool> released{false};
        // Wraps a handler: it reports the request's arrival, waits until it is released or the
        // time limit runs out, and then answers as the real one would. The real handler is
        // captured by value, since the parameter is gone when the wrapper is called.
        const auto hold = [&](FakeGateway::RawHandler real) {
            return [&, real](const GatewayRequest &r) {
                arrived = true;
                gateway.waitFor(20000, [&] { return released.load(); });
                return real(r);
            };
        };
        // Kept for two uses: the wrapper calls them in the end, and they are put back at the close
        // of each pass.
        const auto realPublish = gateway.rawHandler(502);
        const auto realUpload = gateway.uploadHandler();
        if (heldByServer)
            gateway.onRaw(502, hold(realPublish));
        else
            gateway.onUploadRaw(hold(realUpload));

        const QString content = heldByServer ? QStringLiteral("发出后撤回") : QStringLiteral("上传中撤回");
        auto post = std::make_shared<WeiboData>();
        post->content = content;
        post->mid = kMid;
        post->isPublic = QStringLiteral("1");
        post->setCoId(kCoId);
        auto param = ServiceParam::param(502, kCoId);
        param->put(QStringLiteral("content"), content);
        param->put(QStringLiteral("isPub"), QStringLiteral("1"));
        // Stays null when the server is to hold the post: with nothing to upload, the outbox goes
        // straight on to 502.
        std::shared_ptr<FileUploadRequest> job;
        if (!heldByServer) {
            QImage image(32, 32, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            job = std::make_shared<FileUploadRequest>();
            job->setCoId(kCoId);
            job->setParam(ServiceParam::param(501, kCoId));
            job->setFiles({image});
            job->fileParamName = QStringLiteral("fiIds");
        }
        QList<bool> results;
        // Handed to the outbox directly, without the form. The request, the post to list, a step
        // that fills in the outbox entry, the upload if there is one, and the callback that
        // collects the result.
        outbox->sendMsg(
            param, post, [](const std::shared_ptr<PelmoMsgSenderModel> &entry) { entry->msgType = 0; }, job,
            [&](bool ok, const QVRResponsePtr &) { results.append(ok); });
        // Both are needed before deleting: the request is held by the gateway, and the row that is
        // to be deleted is listed.
        ASSERT_TRUE(waitUntil([&] { return arrived.load() && listed(content); }));
        // Taken while the request is held. When the server holds it, the real handler has not run
        // yet, so this list does not contain the new post.
        const QStringList before = circle->postIds();

        feed->shareCellDeleteShare(nullptr, listed(content));
        EXPECT_FALSE(listed(content));
        // The flag is set before the waiters are woken; the other way round the handler could
        // look, find it false and go back to waiting.
        released = true;
        gateway.notifyWaiters();
        ASSERT_TRUE(waitUntil([&] { return !results.isEmpty(); }));
        // Exactly one result, and it is false in both cases: to the sender a withdrawn post counts
        // as not sent, even where the server had taken it.
        EXPECT_EQ(results, QList<bool>{false});
        if (heldByServer) {
            ASSERT_TRUE(waitUntil([&] { return !gateway.requests(506).isEmpty(); }));
            // Waits for the circle to be as it was, since the held publish is still carried out on
            // release and the deletion has to undo it.
            ASSERT_TRUE(waitUntil([&] { return circle->postIds() == before; }));
        } else {
            EXPECT_TRUE(gateway.requests(502).isEmpty());
            EXPECT_EQ(circle->postIds(), before);
        }
        // Nothing brings the row back: neither the outbox nor the store.
        ScreenTestHelpers::settle();
        EXPECT_FALSE(listed(content));
        // Loads from the store again, as a copy left there would bring the deleted post back on
        // the next opening.
        feed->loadDataFromDB(QVariant(), nullptr);
        ScreenTestHelpers::settle();
        EXPECT_FALSE(listed(content));
        // The wrappers refer to this pass's local flags, so they have to be replaced before those
        // go out of scope.
        gateway.onRaw(502, realPublish);
        gateway.onUploadRaw(realUpload);
    }
}

namespace {
// Stands in for the share menu: it keeps the last call's values and counts the calls, so a test
// can tell that one click made one call. The number and the controller passed along are not kept.
struct CapturingShareUtil : ShareUtil {
    int calls = 0;
    QString text, title;
    QUrl url;
    QImage image;
    void shareToExtra(const QString &t, const QImage &i, const QUrl &u, const QString &ti, int, ViewController *) override
    {
        ++calls;
        text = t;
        image = i;
        url = u;
        title = ti;
    }
};
}  // namespace

// The id part is the Base64 of the msgId followed by "&type=1", percent-escaped. "123" gives
// "123&type=1", then MTIzJnR5cGU9MQ==, and both equals signs become %3D.
TEST_F(WeiboFeedTest, TheShareAddressNamesThePostInEscapedBase64)
{
    struct Case {
        const char *base, *msgId, *address;
    };
    // The second case has an https base and still expects an http address without a port. In the
    // third, the id's three characters encode to Pz8+, whose plus must go out as %2B or it could
    // be read as a space. The backslash in that literal keeps the two question marks and the
    // bracket from being read as a trigraph.
    const Case cases[] = {
        {"http://zo.example:8080", "123", "http://zo.example:8080/share/shareInfo.htm?id=MTIzJnR5cGU9MQ%3D%3D"},
        {"https://zo.example", "123", "http://zo.example/share/shareInfo.htm?id=MTIzJnR5cGU9MQ%3D%3D"},
        // "?" in the text gives "/" and "+" in its Base64.
        {"http://h", "?\?>", "http://h/share/shareInfo.htm?id=Pz8%2BJnR5cGU9MQ%3D%3D"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WeiboMainTableViewCell::shareAddress(QString::fromLatin1(c.base), QString::fromLatin1(c.msgId)).toStdString(),
                  std::string(c.address));
}

// Puts a recording share menu in place of the real one and clicks the share button of two rows: a
// link, shared as its own address, and a plain post, shared as the circle's page for it.
TEST_F(WeiboFeedTest, TheShareButtonHandsThePostOrItsLinkToTheShareMenu)
{
    NetworkUtil::setStatusOverride([] { return true; });
    CapturingShareUtil util;
    // The recorder lives on this function's stack, so the instance that was there before is kept
    // and put back at the end.
    ShareUtil *before = ShareUtil::instance();
    ShareUtil::setInstance(&util);
    // The newest post: a bare link, no title or description.
    const QString linkId = circle->act({{"from", "10002"}, {"action", "post"}, {"content", ""},
                                        {"linkText", R"({"url":"http://example.com/a"})"}})
                               .value("msgId").toString();
    ASSERT_FALSE(linkId.isEmpty());
    auto *screen = openFeed<WeiboViewControlle>(WeiboViewControlle::kIdentifier);
    ASSERT_TRUE(waitUntil([&] { return screen->datas().size() >= 5; }));
    ScreenTestHelpers::settle();
    // Finds the row showing a post by asking the visible cells for their model. A post scrolled
    // out of view has no such cell, and the result is null.
    const auto cellOf = [&](const QString &msgId) -> WeiboMainTableViewCell * {
        for (TableViewCell *cell : screen->tableView()->visibleCells())
            if (auto *row = qobject_cast<WeiboMainTableViewCell *>(cell))
                if (auto post = std::dynamic_pointer_cast<WeiboData>(row->model()); post && post->msgId == msgId)
                    return row;
        return nullptr;
    };
    WeiboMainTableViewCell *link = cellOf(linkId);
    ASSERT_TRUE(link);
    ASSERT_TRUE(link->btnShare()->isVisible());
    ScreenTestHelpers::click(link->btnShare());
    ASSERT_EQ(util.calls, 1);
    // The link has neither title nor description, so both texts here are the stock ones used in
    // their place.
    EXPECT_EQ(util.title, QStringLiteral("Hi,给你一条分享!"));
    EXPECT_EQ(util.text, QStringLiteral("分享链接"));
    EXPECT_EQ(util.url, QUrl(QStringLiteral("http://example.com/a")));
    EXPECT_FALSE(util.image.isNull());

    // A plain post: its text, no title, and the circle's page for its id.
    const auto plain = screen->datas().at(1);
    ASSERT_NE(plain->type, 2);
    WeiboMainTableViewCell *row = cellOf(plain->msgId);
    ASSERT_TRUE(row);
    ScreenTestHelpers::click(row->btnShare());
    ASSERT_EQ(util.calls, 2);
    EXPECT_TRUE(util.title.isEmpty());
    EXPECT_EQ(util.text, plain->content);
    // Fully encoded, so that the escapes in the id stay as they were sent; they are undone step by
    // step below.
    const QString address = util.url.toString(QUrl::FullyEncoded);
    const QString page = PelmoBaseRequestConfiguration::baseURL() + QStringLiteral("/share/shareInfo.htm?id=");
    ASSERT_TRUE(address.startsWith(page)) << address.toStdString();
    // The address is taken apart in the reverse order of its making: first the percent escapes,
    // then the Base64, which leaves the post's id and "&type=1".
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromPercentEncoding(address.mid(page.size()).toLatin1())),
              (plain->msgId + QStringLiteral("&type=1")).toUtf8());
    ShareUtil::setInstance(before);
}

TEST_F(WeiboFeedTest, NewPostsArrivingAboveLeaveAScrolledFeedWhereTheReaderIs)
{
    NetworkUtil::setStatusOverride([] { return true; });
    auto *screen = openFeed<WeiboViewControlle>(WeiboViewControlle::kIdentifier);
    ASSERT_TRUE(waitUntil([&] { return screen->datas().size() >= 5; }));
    ScreenTestHelpers::settle();
    TableView *table = screen->tableView();
    // The reader scrolls down by hand.
    QWheelEvent wheel(QPointF(187, 300), table->viewport()->mapToGlobal(QPointF(187, 300)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(table->viewport(), &wheel);
    ScreenTestHelpers::settle();
    // With the list still at the top there would be no reading position to keep, and the case
    // would show nothing.
    ASSERT_GT(table->contentOffsetY(), 0);
    // The second visible row serves as the anchor, or the first if only one is in view. It is
    // remembered by its post's id, because its row number changes when posts come in above.
    const IndexPath first = table->indexPathsForVisibleRows().value(1, table->indexPathsForVisibleRows().value(0));
    ASSERT_EQ(first.section, 1);
    const QString anchor = screen->datas().at(first.row)->msgId;
    // The row's place on screen, not in the content. If its top is 500 at an offset of 120, it is
    // shown at 380; with 300 of new rows above it the top is 800, and the offset has to become
    // 420.
    const int shownAt = table->rectForRow(first).top() - table->contentOffsetY();
    // Two colleagues post; the feed hears of it.
    for (const char *id : {"5999999998", "5999999999"})
        storePost(postJson(QString::fromLatin1(id), "10003"), false);
    // The posts were written straight to the store, so the feed does not know of them until this
    // notice makes it load again.
    NotificationCenter::defaultCenter().post(PelmoViewControllerUpdate::notificationName(),
                                             qint64(PelmoViewControllerUpdate::ColleagueCircle));
    ScreenTestHelpers::settle();
    ASSERT_EQ(screen->datas().first()->msgId, QStringLiteral("5999999999"));
    int row = -1;
    for (int i = 0; i < screen->datas().size(); ++i)
        if (screen->datas().at(i)->msgId == anchor)
            row = i;
    // Both new posts must stand above the anchor. Should the anchor have dropped out of the list,
    // row is still -1 and this fails too.
    ASSERT_GE(row, 2);
    EXPECT_EQ(table->rectForRow(IndexPath{1, row}).top() - table->contentOffsetY(), shownAt);
}

TEST_F(WeiboFeedTest, ALaterPageIsStoredInOneTransaction)
{
    NetworkUtil::setStatusOverride([] { return true; });
    auto *screen = openFeed<WeiboViewControlle>(WeiboViewControlle::kIdentifier);
    ASSERT_TRUE(waitUntil([&] { return screen->datas().size() == 5; }));
    ScreenTestHelpers::settle();
    const auto queue = PelmoRecordStore::db()->bindingQueue();
    // Taken after the first page has settled, so its own writes are not counted with those of the
    // second.
    const quint64 before = queue->writeGeneration();
    // The reader turns the wheel to the end of the list: the footer asks for
    // the next page.
    TableView *table = screen->tableView();
    // Stops as soon as the second request for 503 is seen, since more turns could call up a third
    // page. The limit of 40 ends the loop if the footer does not ask at all.
    for (int turn = 0; turn < 40 && gateway.requests(503).size() < 2; ++turn) {
        QWheelEvent wheel(QPointF(187, 300), table->viewport()->mapToGlobal(QPointF(187, 300)), QPoint(),
                          QPoint(0, -240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(table->viewport(), &wheel);
        ScreenTestHelpers::settle();
    }
    ASSERT_TRUE(waitUntil([&] { return screen->datas().size() == 10; }));
    EXPECT_EQ(copies(screen->datas().last()->msgId).size(), 1);
    // One commit for the five posts: a commit each held the screen for
    // seconds on a slow disk.
    EXPECT_LE(queue->writeGeneration() - before, 2u);
}

// The order of the list goes by post id, also for a post that came through the outbox. It is
// checked on the cells' texts, first in the open feed and then in one filled from the store.
TEST_F(WeiboFeedTest, AColleaguesNewerPostListsAboveOnesOwnSentPost)
{
    NetworkUtil::setStatusOverride([] { return true; });
    auto *feed = openFeed<WeiboViewControlle>(WeiboViewControlle::kIdentifier);
    ASSERT_TRUE(waitUntil([&] { return feed->datas().size() >= 5; }));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("发表")));
    QTest::qWait(600);  // the form slides up
    auto *form = qobject_cast<WeiboPublishViewController *>(ScreenTestHelpers::topScreen(window.get()));
    ASSERT_TRUE(form);
    ScreenTestHelpers::click(form->textView());
    ASSERT_TRUE(ScreenTestHelpers::typeText(form->textView(), QStringLiteral("我的早帖")));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("发送")));
    ASSERT_TRUE(waitUntil([&] {
        // (A draft another case left may stand before the typed text.)
        return !feed->datas().isEmpty() && feed->datas().first()->content.endsWith(QStringLiteral("我的早帖"))
            && !feed->datas().first()->msgId.isEmpty();
    }));
    ScreenTestHelpers::settle();
    const qint64 mine = feed->datas().first()->msgId.toLongLong();
    // A colleague posts later; the feed hears of it from the store.
    QJsonObject later = postJson(QString::number(mine + 1), "10003");
    later.insert("content", QStringLiteral("同事的新帖"));
    storePost(later, false);
    NotificationCenter::defaultCenter().post(PelmoViewControllerUpdate::notificationName(),
                                             qint64(PelmoViewControllerUpdate::ColleagueCircle));
    ScreenTestHelpers::settle();
    // Reads what the first two rows really show, not what the data list holds.
    const auto firstTwo = [](TableView *table) {
        QStringList texts;
        for (int row = 0; row < 2; ++row)
            texts << ScreenTestHelpers::cellText(table->cellForRow(IndexPath{1, row}));
        return texts;
    };
    QStringList shown = firstTwo(feed->tableView());
    EXPECT_TRUE(shown.value(0).contains(QStringLiteral("同事的新帖"))) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.value(1).contains(QStringLiteral("我的早帖"))) << shown.join(" | ").toStdString();

    // Opened again without a network: the store keeps the order.
    NetworkUtil::setStatusOverride([] { return false; });
    // No waiting for a page here: without a network the rows must already be there from the store
    // once the screen has settled.
    feed = openFeed<WeiboViewControlle>(WeiboViewControlle::kIdentifier);
    shown = firstTwo(feed->tableView());
    EXPECT_TRUE(shown.value(0).contains(QStringLiteral("同事的新帖"))) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.value(1).contains(QStringLiteral("我的早帖"))) << shown.join(" | ").toStdString();
}

// After an empty send with its toast, a tap on the text box or on the blank page below it must put
// the keyboard's focus back in the text.
TEST_F(WeiboFeedTest, TheWritingAreaTakesATapAnywhereAfterAnEmptySend)
{
    NetworkUtil::setStatusOverride([] { return true; });
    openFeed<WeiboViewControlle>(WeiboViewControlle::kIdentifier);
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("发表")));
    QTest::qWait(600);  // the form slides up
    auto *form = qobject_cast<WeiboPublishViewController *>(ScreenTestHelpers::topScreen(window.get()));
    ASSERT_TRUE(form);
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("发送")));
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("请输入要分享的内容~"));
    ScreenTestHelpers::settle();
    // A tap in the middle of the writing area, well under its first line,
    // then one at mid-height of the window, on the white page below it.
    QWidget *top = form->window();
    // Both points are in the window's coordinates. The first is 90 below the form's top edge, the
    // second is the centre of the window, (187, 333) at 375 by 667.
    const QList<QPoint> taps{form->mapTo(top, QPoint(form->width() / 2, 90)), QPoint(top->width() / 2, top->height() / 2)};
    QString typed;
    for (const QPoint &at : taps) {
        // The click goes to the deepest widget at that point, as a real one would, so anything
        // lying over the text box would get it instead.
        QWidget *hit = top->childAt(at);
        ASSERT_TRUE(hit) << "nothing under the tap";
        // Without this the box could still have the focus from before, and the typing would
        // succeed even if the tap had done nothing.
        form->textView()->clearFocus();
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(top, at));
        ScreenTestHelpers::settle();
        // The keys go to whichever widget has the focus now, not to the text box by name, so they
        // reach the text only if the tap moved the focus there. The expected text grows from "abc"
        // to "abcabc".
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
        typed += QStringLiteral("abc");
        EXPECT_EQ(form->textView()->toPlainText(), typed)
            << "tap at y " << at.y() << ", under it: " << hit->metaObject()->className() << " focus: "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    }
}
