// The notice detail, its read statistics and the readers' and non-readers'
// lists, offscreen against the gateway.

#include "NoticeFixture.h"
#include "../../ChosenFontSizeFixture.h"

#include "Profession/Notice/Screens/NoticeBaseMansViewController.h"
#include "Profession/Notice/Screens/NoticeDetailViewController.h"
#include "Profession/Notice/Screens/NoticeReadedStatisticsViewController.h"
#include "Profession/Notice/Screens/NoticeTableViewCell.h"
#include "Profession/Notice/Screens/NoticeViewController.h"

#include "Core/Model/Account/LoginUserData.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Network/NetworkUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "component/control/attach/QVRShowImageControl.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QFontMetrics>
#include <QTest>

// The tests publish notices into the fake gateway, open the real screens on them in an offscreen
// window and check both what the screens show and which requests reached the gateway. A test
// usually goes from publish or toUs to openDetail, which pushes the screen through show, and then
// waits in loaded, because the answer arrives later. The window member holds the navigation stack
// across calls of show; resetting it lets the next show start with a fresh stack. Requests are
// counted by number: 402 loads the notice, 407 reports it read and 410 fetches a page of
// non-readers.
class NoticeDetailTest : public NoticeTest {
protected:
    void SetUp() override
    {
        // The base comes first because contacts is used right after it. Role 3 is one of those
        // that get the statistics button, which the statistics test presses.
        NoticeTest::SetUp();
        contacts->role = 3;
        useContactStore();
    }
    void TearDown() override
    {
        // The screens go before the base fixture is torn down, as they work against its gateway.
        // The status override is set through a static call and would otherwise carry over into
        // later tests.
        window.reset();
        NetworkUtil::setStatusOverride({});
        NoticeTest::TearDown();
    }

    QString publish(const QJsonObject &event)
    {
        const QJsonObject answer = noticeGateway->publish(event);
        // An EXPECT and not an ASSERT, since gtest's fatal assertions only compile in functions
        // returning void. After a refusal the test therefore runs on with whatever id the answer
        // holds.
        EXPECT_EQ(answer.value("ret").toInt(), 0) << qPrintable(answer.value("msg").toString());
        return answer.value("id").toString();
    }
    // Published by wangqiang to zhangwei (the login member) and lina.
    QString toUs(const QJsonArray &files = {})
    {
        return publish(QJsonObject{{"from", "10003"}, {"title", "周会通知"}, {"content", "周五下午三点开会"},
                                   {"files", files},
                                   {"scope", QJsonObject{{"scMans", QJsonArray{"10001", "10002"}}}}});
    }

    // The first call builds the window with the screen as the root of a navigation stack; later
    // calls push onto that stack without animation. The result is null when the screen is not of
    // type Screen, which does no harm where the caller ignores it.
    template <class Screen = NoticeDetailViewController>
    Screen *show(ViewController *screen)
    {
        // The company id is set before the screen enters a window, because appearing is what
        // starts a load.
        UIViewControllerPelmo::setCoId(screen, kCoId);
        if (!window) {
            window = std::make_unique<Window>();
            // The width enters expected values: the picture row's height is worked out from 375.
            window->resize(375, 667);
            window->setRootViewController(new NavigationController(screen));
            window->makeKeyAndVisible();
        } else {
            navigation()->pushViewController(screen, false);
        }
        ScreenTestHelpers::settle();
        return qobject_cast<Screen *>(screen);
    }
    NoticeDetailViewController *openDetail(const QString &id)
    {
        auto *screen = ControllerManager::instantiateViewControllerWithIdentifier(NoticeDetailViewController::kIdentifier);
        // The id has to be in place before show, since the screen asks for its notice when it
        // appears. It goes in as a 64-bit number, while the gateway hands ids out as text.
        screen->setProperty("id", QVariant::fromValue(id.toLongLong()));
        return show(screen);
    }
    NavigationController *navigation() const
    {
        return qobject_cast<NavigationController *>(window->rootViewController());
    }
    ViewController *top() const { return navigation()->topViewController(); }
    bool loaded(NoticeDetailViewController *screen)
    {
        // notice() stays null until an answer has been taken in, so this also returns false, after
        // the wait runs out, when a load is refused.
        return waitUntil([&] { return screen->notice() != nullptr; });
    }
    static QStringList names(NoticeBaseMansViewController *list)
    {
        QStringList out;
        for (const auto &c : list->datas())
            out.append(c->displayName());
        return out;
    }

    std::unique_ptr<Window> window;
};

TEST_F(NoticeDetailTest, ShowsTheNoticeAndReportsItReadOncePerMember)
{
    const QString id = toUs();
    auto *detail = openDetail(id);
    ASSERT_TRUE(loaded(detail));
    EXPECT_EQ(detail->titleLabel()->text(), QStringLiteral("周会通知"));
    EXPECT_EQ(detail->contentLabel()->text(), QStringLiteral("周五下午三点开会"));
    // Each name is followed by two spaces, the last one included.
    EXPECT_EQ(detail->scope()->text(), QStringLiteral("发送范围:张伟  李娜  "));
    EXPECT_TRUE(detail->personLabel()->text().endsWith(QStringLiteral(",由王强发布")));
    EXPECT_TRUE(detail->tableView()->isVisible());
    // The first answer asks for the report ("read" 1): exactly one 407.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(407).size() == 1; }));
    EXPECT_EQ(gateway.requests(407).first().value("noIds"), id);
    // Opened again, the answer says it is reported ("read" 0): nothing sent.
    window.reset();
    auto *again = openDetail(id);
    ASSERT_TRUE(loaded(again));
    EXPECT_EQ(again->notice()->read, 0);
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(402).size() == 2; }));
    // A report sent by mistake could still be on its way when the notice is loaded, so pending
    // work is run before the count is compared.
    ScreenTestHelpers::settle();
    EXPECT_EQ(gateway.requests(407).size(), 1);
}

// Every text of the detail takes the chosen size and its row holds it; at
// the standard size the time row is 30 high and the publisher's row 40.
TEST_F(NoticeDetailTest, TheTextsTakeTheChosenSizeAndTheirRowsHoldThem)
{
    const QString id = toUs();
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // Chosen before the screen is opened, so that its labels are built with this size, and
        // alive until the end of the round, after the window is gone.
        ChosenFontSize chosen(c.size, kMid);
        auto *detail = openDetail(id);
        ASSERT_TRUE(loaded(detail));
        ScreenTestHelpers::settle();
        EXPECT_EQ(detail->titleLabel()->font().pixelSize(), ChosenFontScale::rounded(18));
        EXPECT_EQ(detail->contentLabel()->font().pixelSize(), ChosenFontScale::rounded(15));
        // The numbers are the pixel sizes at the standard setting; the expected size is each one
        // passed through ChosenFontScale::rounded.
        const QList<std::pair<const Label *, int>> lines = {
            {detail->timeLabel(), 12}, {detail->scope(), 13}, {detail->personLabel(), 13}};
        for (const auto &[label, standard] : lines) {
            SCOPED_TRACE(label->objectName().toStdString());
            EXPECT_EQ(label->font().pixelSize(), ChosenFontScale::rounded(standard));
            const QFontMetrics metrics(label->font());
            // The row must hold at least one full line of the font, and in width the first twelve
            // characters; longer texts may run past that.
            EXPECT_GE(label->height(), metrics.height());
            EXPECT_GE(label->width(), UIStyle::textWidth(label->font(), label->text().left(12)));
        }
        // The fixed heights apply to the standard size, 16, alone; at other sizes only the fit
        // checked above is required.
        if (c.size == 16) {
            EXPECT_EQ(detail->timeLabel()->height(), 30);
            EXPECT_EQ(detail->personLabel()->height(), 40);
        }
        window.reset();
    }
}

TEST_F(NoticeDetailTest, AttachmentsDecideTheGridAndThePicture)
{
    using Grid = NoticeDetailViewController::Grid;
    // The grid is hidden for text that is no JSON array, for an empty array and for a single
    // image, whatever image type it is. One document or two images show it. An array whose entry
    // is a plain string and not an object gives the third answer, Unchanged.
    const struct {
        const char *files;
        Grid grid;
    } cases[] = {
        {"", Grid::Hidden},
        {"not a list", Grid::Hidden},
        {"{\"id\":\"a\"}", Grid::Hidden},
        {"[]", Grid::Hidden},
        {"[{\"id\":\"a\",\"mime\":\"image/png\"}]", Grid::Hidden},
        {"[{\"id\":\"a\",\"mime\":\"image/x-icon\"}]", Grid::Hidden},
        {"[{\"id\":\"a\",\"mime\":\"application/pdf\"}]", Grid::Shown},
        {"[{\"id\":\"a\",\"mime\":\"image/png\"},{\"id\":\"b\",\"mime\":\"image/png\"}]", Grid::Shown},
        {"[\"a\"]", Grid::Unchanged},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NoticeDetailViewController::gridFor(QString::fromUtf8(c.files)), c.grid) << c.files;

    // Through the server: one picture is the notice's picture, no grid; one
    // document is a grid of one.
    auto *picture = openDetail(toUs({"zo/pictures/office.jpg"}));
    ASSERT_TRUE(loaded(picture));
    const auto rowHeight = [](NoticeDetailViewController *s, int row) {
        return s->heightForRow(s->tableView(), IndexPath{0, row});
    };
    // imageControl is the grid here, while the single picture has its own ImageRow. isHidden asks
    // for the control's own state, so it does not depend on whether its parents are visible.
    EXPECT_TRUE(picture->imageControl()->isHidden());
    EXPECT_EQ(rowHeight(picture, NoticeDetailViewController::FilesRow), 0);
    // 375 / 320.0 * 120 is 140.625, cut to 140. The .0 matters: whole-number division would give 1
    // and a height of 120.
    EXPECT_EQ(rowHeight(picture, NoticeDetailViewController::ImageRow), int(375 / 320.0 * 120));
    window.reset();
    auto *document = openDetail(toUs({"zo/docs/plan.pdf"}));
    ASSERT_TRUE(loaded(document));
    EXPECT_FALSE(document->imageControl()->isHidden());
    EXPECT_GT(rowHeight(document, NoticeDetailViewController::FilesRow), 10);
    EXPECT_EQ(rowHeight(document, NoticeDetailViewController::ImageRow), 0);
    // Rows keep their floors for short texts and grow with long titles.
    EXPECT_EQ(rowHeight(document, NoticeDetailViewController::TitleRow), 40);
    EXPECT_EQ(rowHeight(document, NoticeDetailViewController::ContentRow), 55);
    window.reset();
    // Eighty characters at 18 pixels come to about 1440 pixels, roughly four lines across a 375
    // wide window, so the row has to leave its floor of 40 far behind. The notice has no scope and
    // so goes to the whole company, the login member included.
    auto *longTitle = openDetail(publish(QJsonObject{{"from", "10003"}, {"title", QString(80, QChar(u'长'))},
                                                     {"content", "内容"}}));
    ASSERT_TRUE(loaded(longTitle));
    EXPECT_GT(rowHeight(longTitle, NoticeDetailViewController::TitleRow), 60);
}

TEST_F(NoticeDetailTest, TheStatisticsButtonFollowsTheRole)
{
    const QString id = toUs();
    for (const int role : {1, 2, 3, 4}) {
        // The role is changed before the screen is opened and each round gets a new window, so no
        // button is left over from the round before. Role 1 gets none; 2, 3 and 4 do.
        contacts->role = role;
        auto *detail = openDetail(id);
        ASSERT_TRUE(loaded(detail));
        EXPECT_EQ(ScreenTestHelpers::findButton(window.get(), QStringLiteral("统计")) != nullptr, role >= 2) << role;
        window.reset();
    }
}

TEST_F(NoticeDetailTest, OpenedOfflineLoadsWhenItAppearsAgainOnline)
{
    const QString id = toUs();
    bool online = false;
    // The override reads the local by reference, so setting online to true further down brings the
    // network back without a new override.
    NetworkUtil::setStatusOverride([&] { return online; });
    auto *detail = openDetail(id);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(), QStringLiteral("网络连接异常，请检查网络设置是否正常!"));
    EXPECT_TRUE(gateway.requests(402).isEmpty());
    EXPECT_FALSE(detail->tableView()->isVisible());
    online = true;
    // A plain screen is pushed over the detail only so that going back makes the detail appear
    // again, which is when it retries. The null that show returns for it is not used.
    show(new ViewController);
    ASSERT_TRUE(ScreenTestHelpers::pressBack(navigation()));
    ScreenTestHelpers::settle();
    ASSERT_TRUE(loaded(detail));
    EXPECT_TRUE(detail->tableView()->isVisible());
    // Exactly one request: none went out while offline, and the reappearance sent a single one.
    EXPECT_EQ(gateway.requests(402).size(), 1);
}

TEST_F(NoticeDetailTest, ARefusedLoadShowsTheServersText)
{
    // A department notice lina's department is not in, opened by zhangwei
    // outside it: refused with its text, the page stays blank.
    const QString id = publish(QJsonObject{{"from", "10003"}, {"title", "部门"}, {"content", "内容"},
                                           {"scope", QJsonObject{{"scDps", QJsonArray{"30002"}}}}});
    auto *detail = openDetail(id);
    auto *error = detail->findChild<QWidget *>(QStringLiteral("errorLabel"));
    // The label is looked up anew on each round of the wait, as it may not exist until the refusal
    // arrives. The single = is meant: it keeps the pointer for the check below.
    ASSERT_TRUE(waitUntil([&] { return (error = detail->findChild<QWidget *>(QStringLiteral("errorLabel"))); }));
    EXPECT_EQ(qobject_cast<Label *>(error)->text(), QStringLiteral("不在公告的发送范围内"));
    EXPECT_FALSE(detail->tableView()->isVisible());
    // A notice that could not be loaded must not be reported as read.
    EXPECT_TRUE(gateway.requests(407).isEmpty());
}

TEST_F(NoticeDetailTest, StatisticsCountTheScopeAndOpenPagedLists)
{
    // The whole company: lina has read it, everyone else (200 and more) has not.
    const QString id = publish(QJsonObject{{"from", "10003"}, {"title", "全员"}, {"content", "内容"}});
    // QJsonObject is a value type, so inserting changes only the copies; the new readers count
    // once restoreState hands them back. This happens before the detail is opened, so that
    // zhangwei's own report is added to lina's entry.
    const QJsonObject state = noticeGateway->saveState();
    QJsonObject readers = state.value("readers").toObject();
    readers.insert(id, QJsonArray{"10002"});
    QJsonObject withRead = state;
    withRead.insert("readers", readers);
    noticeGateway->restoreState(withRead);

    auto *detail = openDetail(id);
    ASSERT_TRUE(loaded(detail));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("统计")));
    ScreenTestHelpers::settle();
    auto *statistics = qobject_cast<NoticeReadedStatisticsViewController *>(top());
    ASSERT_NE(statistics, nullptr);
    EXPECT_EQ(statistics->noId, id);
    // zhangwei read it by opening the detail.
    ASSERT_TRUE(waitUntil([&] { return statistics->readedMansCount()->text() == QStringLiteral("2人"); }));
    // chopped(1) drops the trailing 人, leaving the number. More than 28 means more than two full
    // pages of 14, so page 2 is not yet the last.
    const int unread = statistics->unreadedMansCount()->text().chopped(1).toInt();
    EXPECT_GT(unread, 28);

    // Readers: both are in the store.
    statistics->didSelectRow(statistics->tableView(), IndexPath{0, 0});
    ScreenTestHelpers::settle();
    auto *readersList = qobject_cast<NoticeReadedMansViewController *>(top());
    ASSERT_NE(readersList, nullptr);
    EXPECT_EQ(readersList->title(), QStringLiteral("公告已读"));
    ASSERT_TRUE(waitUntil([&] { return readersList->datas().size() == 2; }));
    EXPECT_EQ(names(readersList), (QStringList{QStringLiteral("张伟"), QStringLiteral("李娜")}));
    EXPECT_FALSE(readersList->footView()->hasMore());
    // Back to the statistics, so that the second list is pushed from there.
    navigation()->popViewController(false);
    ScreenTestHelpers::settle();

    // Non-readers: pages of 14 whose members the store lacks add no rows but
    // keep load-more on; wangqiang (the publisher) is no non-reader.
    bool failNext = false;
    const FakeGateway::RawHandler pages = gateway.rawHandler(410);
    // The gateway's own handler is kept and called for every page that is not meant to fail.
    // std::exchange reads the flag and clears it at once, so one setting of failNext spoils one
    // request. It is installed before the list opens and so also serves page 1.
    gateway.onRaw(410, [&failNext, pages](const GatewayRequest &r) {
        if (std::exchange(failNext, false))
            return GatewayResponse::json(QJsonObject{{"ret", -1}, {"msg", "稍后再试"}});
        return pages(r);
    });
    statistics->didSelectRow(statistics->tableView(), IndexPath{0, 1});
    ScreenTestHelpers::settle();
    auto *unreadList = qobject_cast<NoticeUnreadedMansViewController *>(top());
    ASSERT_NE(unreadList, nullptr);
    EXPECT_EQ(unreadList->title(), QStringLiteral("公告未读"));
    // hasMore has to follow the number of members the server sent and not the rows added: page 1
    // is full but leaves datas empty.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(410).size() == 1 && unreadList->footView()->hasMore(); }));
    EXPECT_EQ(gateway.requests(410).first().value("size"), QStringLiteral("14"));
    EXPECT_TRUE(unreadList->datas().isEmpty());
    // A failed page is asked again by the next load-more.
    const auto nextPage = [&] {
        bool done = false;
        unreadList->loadDataFromServiceWithPage(unreadList->currentPage() + 1, [&done] { done = true; });
        return waitUntil([&] { return done; });
    };
    failNext = true;
    ASSERT_TRUE(nextPage());
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(), QStringLiteral("稍后再试"));
    // Still 1 after the failed page 2, so the next call asks for 2 again and skips nothing.
    EXPECT_EQ(unreadList->currentPage(), 1);
    EXPECT_TRUE(unreadList->footView()->hasMore());
    ASSERT_TRUE(nextPage());
    EXPECT_EQ(gateway.requests(410).last().value("page"), QStringLiteral("2"));
    // Through to the last page, which is short and ends load-more.
    for (int guard = 0; unreadList->footView()->hasMore() && guard < 40; ++guard)
        ASSERT_TRUE(nextPage());
    EXPECT_FALSE(unreadList->footView()->hasMore());
    // With 200 non-readers, 200 / 14 + 1 is 15: fourteen full pages hold 196 and the fifteenth the
    // last 4. With an exact multiple such as 210 the formula gives 16, an empty page after fifteen
    // full ones.
    EXPECT_EQ(unreadList->currentPage(), unread / 14 + 1);
    EXPECT_TRUE(unreadList->datas().isEmpty());
    // A pull from the top asks for page 1 again.
    bool pulled = false;
    unreadList->loadDataFromServiceWithPage(1, [&pulled] { pulled = true; });
    ASSERT_TRUE(waitUntil([&] { return pulled; }));
    EXPECT_EQ(gateway.requests(410).last().value("page"), QStringLiteral("1"));
    // Page 1 is full, so load-more comes back on although the last page had ended it.
    EXPECT_TRUE(unreadList->footView()->hasMore());
}

TEST_F(NoticeDetailTest, ATapOnACardOpensItsDetailALongPressOnlyItsSheetAndADragNeither)
{
    // Checked first because the next line dereferences it.
    ASSERT_TRUE(PelmoMainModule::mainModule()->loginUser());
    PelmoMainModule::mainModule()->loginUser()->joinStatus = 1;
    const QString id = toUs();
    auto *list = show<NoticeViewController>(
        ControllerManager::instantiateViewControllerWithIdentifier(NoticeViewController::kIdentifier));
    ASSERT_TRUE(waitUntil([&] { return !list->datas().isEmpty() && QString::number(list->datas().first()->id) == id; }));
    ScreenTestHelpers::settle();
    // The notice cards sit in section 1, so row 0 there is the newest entry just checked in datas.
    auto *card = qobject_cast<NoticeTableViewCell *>(list->tableView()->cellForRow(IndexPath{1, 0}));
    ASSERT_NE(card, nullptr);
    QWidget *face = card->contentView();
    const QPoint at(face->width() / 2, 80);

    // The button stays down until the sheet is up, so the long press is recognised by time. The
    // release that follows must not count as a tap, hence the list still has to be on top.
    QTest::mousePress(face, Qt::LeftButton, {}, at);
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleActionSheet(window.get()) != nullptr; }));
    QTest::mouseRelease(face, Qt::LeftButton, {}, at);
    ScreenTestHelpers::settle();
    EXPECT_EQ(top(), list);
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("取消"), window.get()));
    ScreenTestHelpers::settle();

    // A slow drag is no long press.
    QTest::mousePress(face, Qt::LeftButton, {}, at);
    QTest::mouseMove(face, at + QPoint(0, 40));
    // The wait gives a long press time to fire with the button still down; after the move of 40
    // pixels it must not.
    QTest::qWait(700);
    EXPECT_EQ(ScreenTestHelpers::visibleActionSheet(window.get()), nullptr);
    QTest::mouseRelease(face, Qt::LeftButton, {}, at + QPoint(0, 40));
    ScreenTestHelpers::settle();

    // The same spot as the long press, now pressed and released at once, opens the detail with the
    // card's id.
    ScreenTestHelpers::click(face, at);
    ScreenTestHelpers::settle();
    auto *detail = qobject_cast<NoticeDetailViewController *>(top());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->id, id.toLongLong());
    ASSERT_TRUE(loaded(detail));
}
