// The after-registration screen, the introduction pages and the welcome
// screen of the login flow.

#include "LoginScreensFixture.h"

#include "Core/Screens/BaseNavViewController.h"
#include "Profession/Account/Screens/IntroduceViewController.h"
#include "Profession/Account/Screens/LoginViewController.h"
#include "Profession/Account/Screens/RegLoginViewController.h"
#include "Profession/Account/Screens/RegSuccessViewController.h"
#include "Profession/Account/Screens/RegViewController.h"

#include "UIKit/PagePhotosView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

#include "ui/ScrollView.h"

#include <QCoreApplication>
#include <QFrame>
#include <QTest>
#include <QWheelEvent>

namespace {

// Makes the user the hub's login user without a login, so it has to run before the screen that
// reads it is shown. The returned pointer is the object the hub was given, so a test can watch the
// screen change it. An empty inCoId means no invitation.
std::shared_ptr<LoginUserData> member(const QString &inCoId, const QString &inCoName)
{
    auto user = std::make_shared<LoginUserData>();
    user->mid = QStringLiteral("10001");
    user->key = QStringLiteral("k-10001");
    user->inCoId = inCoId;
    user->inCoName = inCoName;
    PelmoMainModule::mainModule()->setLoginUser(user);
    return user;
}

}  // namespace

TEST_F(LoginScreensTest, NewMemberWithoutInvitationSeesAPlainStatusLine)
{
    member(QString(), QString());
    showFlow(QStringLiteral("RegSuccessViewController"));
    auto *screen = top<RegSuccessViewController>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->btJoin()->currentTitle(), QStringLiteral("你还没有加入企业"));
    EXPECT_EQ(screen->btJoin()->titleColorForState(Button::Normal), QColor(Qt::black));
    // With nothing to join, the button serves as plain text: black, without its line, and letting
    // clicks pass through.
    EXPECT_TRUE(screen->btJoin()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(screen->tvLabelLine()->isVisible());
    EXPECT_EQ(screen->navigationItem()->leftBarButtonItem(), nullptr);
    EXPECT_TRUE(screen->navigationItem()->hidesBackButton());
}

TEST_F(LoginScreensTest, InvitationIsOneTapToJoin)
{
    // member() did not log in, so the gateway has to be told the key its user carries before the
    // join request is sent.
    gateway.setSessionKey(QStringLiteral("k-10001"));
    gateway.on(201, [](const GatewayRequest &) { return QJsonObject{{"ret", 0}}; });
    auto user = member(QStringLiteral("20009"), QStringLiteral("星河科技"));
    showFlow(QStringLiteral("RegSuccessViewController"));
    auto *screen = top<RegSuccessViewController>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->btJoin()->currentTitle(), QStringLiteral("星河科技邀请你加入"));
    EXPECT_EQ(screen->btJoin()->titleColorForState(Button::Normal), QColor(0x2E, 0x5F, 0x93));
    EXPECT_TRUE(screen->tvLabelLine()->isVisible());
    screen->btJoinClick();
    // The join empties the invitation when it succeeds, so this is the sign that the answer has
    // been handled and the other fields can be read.
    ASSERT_TRUE(waitUntil([&] { return user->inCoId.isEmpty(); }, 30000));
    EXPECT_EQ(gateway.lastRequest(201)->value(QStringLiteral("coId")), QStringLiteral("20009"));
    // The name has moved from the invitation to the member's own company.
    EXPECT_EQ(user->coName, QStringLiteral("星河科技"));
    EXPECT_TRUE(user->inCoName.isEmpty());
    // The completion screen says the company was joined.
    ASSERT_TRUE(waitUntil([&] { return top<StandInScreen>() != nullptr; }, 30000));
    EXPECT_EQ(top<StandInScreen>()->type, 2);
}

TEST_F(LoginScreensTest, OpenedToGoBackWithoutLocalCompaniesWithdrawsTheBackButton)
{
    member(QString(), QString());
    // The flow is put together by hand because the screen needs its own bBack set before it is
    // pushed. The flow's flag and the screen's flag are separate: false here, true below.
    auto *flow = new LoginRegNavViewController(ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("LoginViewController")));
    flow->setBBack(false);
    window->setRootViewController(flow);
    auto *screen = qobject_cast<RegSuccessViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("RegSuccessViewController")));
    ASSERT_NE(screen, nullptr);
    screen->setBBack(true);
    flow->pushViewController(screen, false);
    ScreenTestHelpers::settle();
    // The member is the same as in the test without an invitation; it is the screen's bBack that
    // brings this caption and title.
    EXPECT_EQ(screen->btJoin()->currentTitle(), QStringLiteral("加入或创建企业"));
    EXPECT_EQ(screen->title(), QStringLiteral("加入或创建"));
    // There is no company to go back to, so the button is missing even though bBack is set, and a
    // toast gives the reason.
    EXPECT_EQ(screen->navigationItem()->leftBarButtonItem(), nullptr);
    EXPECT_TRUE(waitForToast(QStringLiteral("你还没有加入任何企业")));
}

TEST_F(LoginScreensTest, IntroductionPicturesFollowTheScreenSize)
{
    using Names = QPair<QString, QString>;
    // The first two sizes share the height 480, so it is the width of 414 that picks the @3x pair.
    // Each result holds the picture of the first page and that of the last.
    EXPECT_EQ(IntroduceViewController::imageNamesForScreen(QSize(414, 480)),
              Names(QStringLiteral("ios12422208-1@3x.png"), QStringLiteral("ios12422208-3@3x.png")));
    EXPECT_EQ(IntroduceViewController::imageNamesForScreen(QSize(320, 480)),
              Names(QStringLiteral("ios640960-1@2x.png"), QStringLiteral("ios640960-3@2x.png")));
    EXPECT_EQ(IntroduceViewController::imageNamesForScreen(QSize(375, 667)),
              Names(QStringLiteral("ios6401136-1@2x.png"), QStringLiteral("ios6401136-3@2x.png")));
}

TEST_F(LoginScreensTest, EnteringTheIntroductionRemembersTheVersionAndOpensTheRightRoot)
{
    const QString first = UserDefaultsKeyManager::getCurrentVersion();
    // Removed first, so that the key's presence later shows whether entering the app wrote it.
    UserDefaults::standardUserDefaults().removeObjectForKey(first);
    auto *pages = qobject_cast<IntroduceViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("IntroduceViewController")));
    ASSERT_NE(pages, nullptr);
    window->setRootViewController(pages);
    ScreenTestHelpers::settle();
    EXPECT_EQ(pages->numberOfPages(), 2);
    // Two pages have the indexes 0 and 1; one past the end gives null.
    EXPECT_EQ(pages->imageAtIndex(2), nullptr);
    QWidget *last = pages->imageAtIndex(1);
    ASSERT_NE(last, nullptr);
    QWidget *firstPage = pages->imageAtIndex(0);
    // Only the last page enters on a tap.
    EXPECT_NE(last->findChild<Button *>(QStringLiteral("enterButton")), nullptr);
    EXPECT_EQ(firstPage->findChild<Button *>(QStringLiteral("enterButton")), nullptr);
    EXPECT_FALSE(static_cast<ImageView *>(firstPage)->image().isNull());
    // Pages asked for directly belong to the caller, so the test deletes them.
    delete last;
    delete firstPage;

    // A stored member without a company goes to the login flow.
    member(QString(), QString());
    // Enters the app without a tap. The window gets a new root here, so pages is not used after
    // this call.
    pages->endScroll();
    ScreenTestHelpers::settle();
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(first),
              QStringLiteral("V") + QCoreApplication::applicationVersion());
    auto *flow = qobject_cast<LoginRegNavViewController *>(window->rootViewController());
    ASSERT_NE(flow, nullptr);
    // The flow is now the root of the window, with nothing behind it to return to.
    EXPECT_FALSE(flow->bBack());

    // From the about page entering only closes the pages.
    UserDefaults::standardUserDefaults().removeObjectForKey(first);
    auto *about = qobject_cast<IntroduceViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("IntroduceViewController")));
    // Set before the pages are presented. With it, entering dismisses them, leaves the root alone
    // and does not record the version.
    about->setBFromAbout(true);
    flow->presentViewController(about, false);
    ScreenTestHelpers::settle();
    about->enterAction();
    ScreenTestHelpers::settle();
    EXPECT_FALSE(UserDefaults::standardUserDefaults().contains(first));
    EXPECT_EQ(window->rootViewController(), flow);
    EXPECT_EQ(flow->presentedViewController(), nullptr);

    // In its own stack, as the about page opens it (a bar with no button):
    // Escape closes it too.
    auto *again = qobject_cast<IntroduceViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("IntroduceViewController")));
    again->setBFromAbout(true);
    flow->presentViewController(new BaseNavViewController(again), false);
    ScreenTestHelpers::settle();
    ASSERT_NE(flow->presentedViewController(), nullptr);
    // The key is sent to the window rather than to the pages, so the test also covers its way to
    // the screen in front.
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    ScreenTestHelpers::settle();
    EXPECT_EQ(flow->presentedViewController(), nullptr);
    EXPECT_FALSE(UserDefaults::standardUserDefaults().contains(first));
}

// Opened from the about page, a screen presented over the pages (a
// reminder's task) and a wider window leave them usable: Escape still closes
// them, and the pages fill the new width.
TEST_F(LoginScreensTest, TheIntroductionStaysUsableAfterAScreenOverItAndAWiderWindow)
{
    member(QStringLiteral("20001"), QStringLiteral("示例公司"));
    window->resize(375, 667);
    auto *under = new StandInScreen();
    window->setRootViewController(under);
    ScreenTestHelpers::settle();
    // Presents a fresh set of pages in its own stack over the same root. Escape closes that stack,
    // so the second half of the test calls this again instead of keeping the old pointer.
    const auto open = [&] {
        auto *pages = qobject_cast<IntroduceViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("IntroduceViewController")));
        pages->setBFromAbout(true);
        auto *stack = new BaseNavViewController(pages);
        under->presentViewController(stack, false);
        ScreenTestHelpers::settle();
        return pages;
    };

    // A screen over the pages, gone again: the key goes to the pages.
    IntroduceViewController *pages = open();
    ASSERT_NE(pages, nullptr);
    // Presented from the pages' own stack, so dismissing it uncovers the pages and not the screen
    // under them.
    pages->navigationController()->presentViewController(new NavigationController(new StandInScreen()), false);
    ScreenTestHelpers::settle();
    pages->navigationController()->dismissViewController(false);
    ScreenTestHelpers::settle();
    // Makes sure the pages themselves survived; otherwise the checks after Escape would pass
    // without Escape having done anything.
    ASSERT_TRUE(pages->isVisible());
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    ScreenTestHelpers::settle();
    EXPECT_EQ(under->presentedViewController(), nullptr);
    EXPECT_EQ(window->topViewController(), under);

    // The window made wider: the pages fill it, and its right third turns.
    pages = open();
    // Resized while the pages are open, from 375 to 414. The screen, the pager and the viewport
    // inside it each have to follow.
    window->resize(414, 736);
    ScreenTestHelpers::settle();
    PagePhotosView *pager = pages->pagePhotosView();
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pages->width(), 414);
    EXPECT_EQ(pager->width(), 414);
    EXPECT_EQ(pager->scrollView()->viewport()->width(), 414);
    // x 400 lies outside the old width of 375, so the click lands only if the viewport has grown.
    // The right third of 414 starts at 276.
    QTest::mouseClick(pager->scrollView()->viewport(), Qt::LeftButton, {}, QPoint(400, pages->height() / 2));
    ScreenTestHelpers::settle();
    EXPECT_EQ(pager->currentPage(), 1);
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    ScreenTestHelpers::settle();
    EXPECT_EQ(window->topViewController(), under);
}

TEST_F(LoginScreensTest, IntroductionPagesTurnWithClicksKeysWheelAndDots)
{
    const QString first = UserDefaultsKeyManager::getCurrentVersion();
    UserDefaults::standardUserDefaults().removeObjectForKey(first);
    member(QString(), QString());
    auto *pages = qobject_cast<IntroduceViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("IntroduceViewController")));
    ASSERT_NE(pages, nullptr);
    window->setRootViewController(pages);
    ScreenTestHelpers::settle();
    PagePhotosView *pager = pages->pagePhotosView();
    ASSERT_NE(pager, nullptr);
    // Mouse and wheel events go to the viewport, keys to the scroll view itself.
    QWidget *viewport = pager->scrollView()->viewport();
    const int w = pager->width();
    const int h = pager->height();
    // Each of these three helpers sends one event, lets the turn finish and answers the page then
    // shown.
    auto click = [&](int x, int y) {
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(x, y));
        ScreenTestHelpers::settle();
        return pager->currentPage();
    };
    auto key = [&](Qt::Key k) {
        QTest::keyClick(pager->scrollView(), k);
        ScreenTestHelpers::settle();
        return pager->currentPage();
    };
    auto wheel = [&](int dy) {
        // An angle delta of 120 is one notch of an ordinary wheel; a negative one scrolls down,
        // which here means the next page. The pixel delta stays empty, as with a plain mouse.
        QWheelEvent event(QPointF(w / 2, h / 2), viewport->mapToGlobal(QPointF(w / 2, h / 2)), QPoint(), QPoint(0, dy),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &event);
        ScreenTestHelpers::settle();
        return pager->currentPage();
    };

    // The steps build on each other: each starts on the page the one before left, so the expected
    // numbers swing between 0 and 1.
    EXPECT_EQ(pager->currentPage(), 0);
    EXPECT_EQ(click(w / 2, h / 2), 0) << "the middle of the first page does nothing";
    EXPECT_EQ(click(w - 10, h / 2), 1) << "right third";
    EXPECT_EQ(click(10, h / 2), 0) << "left third of the last page";
    EXPECT_EQ(key(Qt::Key_Right), 1);
    EXPECT_EQ(key(Qt::Key_Left), 0);
    EXPECT_EQ(wheel(-120), 1);
    EXPECT_EQ(wheel(120), 0);
    // Near the bottom edge the dots split the width at its middle. Higher up, the same x would
    // fall in the middle third and turn nothing.
    EXPECT_EQ(click(w / 2 + 20, h - 20), 1) << "right of the dots";
    EXPECT_EQ(click(w / 2 - 20, h - 20), 0) << "left of the dots";
    // Turning back and forth, even onto the last page, does not count as entering.
    EXPECT_FALSE(UserDefaults::standardUserDefaults().contains(first));

    // On past the last page enters the app (and the pages go).
    key(Qt::Key_Right);
    // Sent without the key helper, which would read the current page afterwards, when the pager
    // has gone with its pages.
    QTest::keyClick(pager->scrollView(), Qt::Key_Right);
    ScreenTestHelpers::settle();
    EXPECT_TRUE(UserDefaults::standardUserDefaults().contains(first));
    // The member has no company, so entering leads to the login flow.
    EXPECT_NE(qobject_cast<LoginRegNavViewController *>(window->rootViewController()), nullptr);
}

TEST_F(LoginScreensTest, WelcomeScreenHidesTheBarAndLeadsToLoginOrRegistration)
{
    LoginRegNavViewController *flow = showFlow();
    auto *welcome = qobject_cast<RegLoginViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("RegLoginViewController")));
    flow->pushViewController(welcome, false);
    ScreenTestHelpers::settle();
    EXPECT_TRUE(flow->isNavigationBarHidden());
    EXPECT_EQ(welcome->name()->text(), QStringLiteral("佩莫"));
    ASSERT_TRUE(press(QStringLiteral("btReg")));
    EXPECT_NE(top<RegViewController>(), nullptr);
    // The bar is back on the next screen, so hiding it concerns the welcome screen alone.
    EXPECT_FALSE(flow->isNavigationBarHidden());
    // Back to the same welcome screen, so that its second button can be pressed.
    flow->popViewController(false);
    ScreenTestHelpers::settle();
    ASSERT_TRUE(press(QStringLiteral("btLogin")));
    EXPECT_NE(top<LoginViewController>(), nullptr);
}
