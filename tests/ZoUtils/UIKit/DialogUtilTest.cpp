/*
 * Checks that the dialog helper puts overlays on a given view and that they leave without further
 * calls. The helper is one shared object, so the tests read the outcome from the view, by listing
 * the overlays attached to it. Each overlay test starts on a fresh visible view, shows something,
 * checks the count or content, then waits for the count to fall to zero. The alert test works on a
 * window instead, because that call is given no view.
 */
#include "TestSupport.h"
#include "UIKit/DialogUtil.h"
#include "ui/AlertView.h"
#include "ui/ProgressHUD.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Window.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class DialogUtilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = std::make_unique<QWidget>();
        view->resize(375, 667);
        view->show();
    }
    // Counts overlays on this test's view only, so one left over on another view cannot disturb
    // the result.
    int huds() const { return ProgressHUD::allHUDsForView(view.get()).size(); }
    std::unique_ptr<QWidget> view;
};

TEST_F(DialogUtilTest, ToastShowsItsTextThenGoesAway)
{
    DialogUtil::sharedInstance()->showDlgTextOnly(view.get(), QStringLiteral("网络不给力"));
    const auto shown = ProgressHUD::allHUDsForView(view.get());
    // Stops the test here on an empty list, since first() below needs an element.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first()->labelText(), QStringLiteral("网络不给力"));
    EXPECT_EQ(shown.first()->mode(), ProgressHUD::Mode::Text);
    EXPECT_TRUE(shown.first()->isShowing());
    // Long enough to be read: a second looked like a dead tap.
    QTest::qWait(1500);
    EXPECT_EQ(huds(), 1);
    EXPECT_TRUE(waitUntil([this] { return huds() == 0; }, 15000));
}

TEST_F(DialogUtilTest, NullTextShowsNothingButEmptyTextShowsABox)
{
    // QString() is null while QStringLiteral("") is empty but not null, and the helper tells them
    // apart: the first shows nothing, the second a box without text.
    DialogUtil::sharedInstance()->showDlgTextOnly(view.get(), QString());
    EXPECT_EQ(huds(), 0);
    DialogUtil::sharedInstance()->showDlgTextOnly(view.get(), QStringLiteral(""));
    ASSERT_EQ(huds(), 1);
    EXPECT_TRUE(ProgressHUD::allHUDsForView(view.get()).first()->labelText().isEmpty());
    EXPECT_TRUE(waitUntil([this] { return huds() == 0; }, 15000));
}

TEST_F(DialogUtilTest, TwoToastsEachLiveTheirOwnSecond)
{
    DialogUtil::sharedInstance()->showDlgTextOnly(view.get(), QStringLiteral("一"));
    DialogUtil::sharedInstance()->showDlgTextOnly(view.get(), QStringLiteral("二"));
    // The second toast joins the first instead of replacing it, and each must remove itself for
    // the count to reach zero.
    EXPECT_EQ(huds(), 2);
    EXPECT_TRUE(waitUntil([this] { return huds() == 0; }, 15000));
}

TEST_F(DialogUtilTest, TimedBusyOverlayAndImageNoticeRemoveThemselves)
{
    DialogUtil::sharedInstance()->showDlgWithLabel(view.get(), QStringLiteral("加载中"));
    DialogUtil::sharedInstance()->showDlgWithImageWithLabel(view.get(), QStringLiteral("no_such_image"),
                                                            QStringLiteral("已保存"));
    EXPECT_EQ(huds(), 2);
    // No picture: the text alone, with no empty picture line above it.
    EXPECT_EQ(ProgressHUD::allHUDsForView(view.get()).last()->mode(), ProgressHUD::Mode::Text);
    EXPECT_TRUE(waitUntil([this] { return huds() == 0; }, 20000));
}

TEST_F(DialogUtilTest, NotWebAddressOverlayGoesAtOnce)
{
    // A script address is no web address, so the overlay must not stay waiting for a page.
    DialogUtil::sharedInstance()->showDlgWitgURL(view.get(), QStringLiteral("javascript:alert(1)"));
    EXPECT_TRUE(waitUntil([this] { return huds() == 0; }, 15000));
}

TEST(DialogUtilAlert, OneButtonThatOnlyCloses)
{
    Window window;
    // The window is made key before the call, so that the alert has a window to appear in.
    window.makeKeyAndVisible();
    DialogUtil::showDlgAlert(QStringLiteral("保存失败"));
    AlertView *alert = ScreenTestHelpers::visibleAlert(&window);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("提示"));
    EXPECT_EQ(alert->message(), QStringLiteral("保存失败"));
    ASSERT_EQ(alert->numberOfButtons(), 1);
    alert->clickButton(0);
    ScreenTestHelpers::settle();
    EXPECT_EQ(ScreenTestHelpers::visibleAlert(&window), nullptr);
}

} // namespace
