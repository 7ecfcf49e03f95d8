#include "WeiboFixture.h"

#include "Profession/Weibo/Screens/WeiboMainTableViewCell.h"
#include "Profession/Weibo/Screens/WeiboMainViewController.h"

#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Network/NetworkUtil.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/Window.h"

class WeiboFeedTest : public WeiboTest {
protected:
    void TearDown() override
    {
        window.reset();
        WeiboTest::TearDown();
    }
    template <class T>
    T *openFeed(const QString &identifier)
    {
        auto *screen = qobject_cast<T *>(ControllerManager::instantiateViewControllerWithIdentifier(identifier));
        EXPECT_TRUE(screen);
        UIViewControllerPelmo::setCoId(screen, kCoId);
        window = std::make_unique<Window>();
        window->resize(375, 667);
        window->setRootViewController(new NavigationController(screen));
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
        return screen;
    }
    std::unique_ptr<Window> window;
};

TEST_F(WeiboFeedTest, TheMainFeedShowsTheStoreThenTheServersFirstPage)
{
    NetworkUtil::setStatusOverride([] { return true; });
    // Two unread circle notices: the banner row is asked for while the list is first laid out.
    for (const char *sendNo : {"7001", "7002"}) {
        auto unread = circleMessage(QStringLiteral("505"), json(QJsonObject{{"replyId", "1"}, {"msgId", "1"}}));
        unread->send_no = QString::fromLatin1(sendNo);
        unread->msgType = 2;
        unread->setUserMid(kMid);
        ASSERT_TRUE(unread->inserToStorage());
    }
    storePost(postJson("4999999999", "10002"), false);
    auto *screen = openFeed<WeiboMainViewController>(WeiboMainViewController::kIdentifier);
    EXPECT_EQ(screen->unReadCount(), 2);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 1);
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(503).isEmpty() && screen->datas().size() >= 5; }));
    EXPECT_EQ(gateway.requests(503).first().value("size"), QStringLiteral("5"));
    EXPECT_EQ(gateway.requests(503).first().value("mCoId"), kCoId);
    // The server's page replaced the stored one.
    EXPECT_TRUE(copies(QStringLiteral("4999999999")).isEmpty());
    EXPECT_EQ(screen->datas().first()->msgId, circle->postIds().last());
    saveShot(window.get(), QStringLiteral("weibo_main.png"));
}
