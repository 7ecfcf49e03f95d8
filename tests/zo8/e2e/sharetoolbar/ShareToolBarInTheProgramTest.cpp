// The feed input toolbar inside the whole program: the real start-up and
// login against the fake gateway, a composer screen pushed on the first
// tab with the bar under it, and each board opened by its button. With
// ZO_E2E_SCREENSHOT_DIR set, every board is saved as a picture.

#include "../../Profession/Share/ShareToolBarTestHost.h"

#include "Core/App/PelmoWindow.h"
#include "Profession/Share/ShareToolContainerView.h"
#include "Profession/Voice/ZTVoiceView.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "../E2eLaunch.h"
#include "TestSupport.h"

#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"

#include <gtest/gtest.h>

TEST(ShareToolBarInTheProgram, EachBoardUnderTheComposer)
{
    FakeGateway gateway;
    ASSERT_TRUE(E2eLaunch::startSeeded(gateway));
    GatewayAccount account(gateway);
    account.install();
    E2eLaunch::prepare(gateway.baseUrl());

    PelmoAppDelegate delegate;
    ASSERT_TRUE(E2eLaunch::logInToMainTabs(delegate, QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = delegate.window();
    ScreenTestHelpers::settle();
    NavigationController *navigation = ScreenTestHelpers::topScreen(window)->navigationController();
    ASSERT_NE(navigation, nullptr);

    auto *composer = new ShareToolBarTestHost;
    composer->setTitle(QStringLiteral("发布"));
    composer->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(composer, false);
    ScreenTestHelpers::settle();
    ShareToolBarController *bar = composer->bar;
    ASSERT_NE(bar, nullptr);
    const int hostHeight = composer->height();
    const QRect board(0, hostHeight - 216, composer->width(), 216);

    composer->textView->setText(QStringLiteral("今天的进展"));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(bar, QStringLiteral("btnTopic")));
    EXPECT_EQ(composer->textView->text(), QStringLiteral("今天的进展##"));
    EXPECT_EQ(bar->y(), hostHeight - 44);
    E2eLaunch::saveScreenshot(window, QStringLiteral("share_toolbar_keyboard"));

    ASSERT_TRUE(ScreenTestHelpers::pressButton(bar, QStringLiteral("btnKeyword")));
    ASSERT_TRUE(waitUntil([&] { return bar->containerView()->geometry() == board; }, 5000));
    EXPECT_EQ(bar->y(), hostHeight - 260);
    E2eLaunch::saveScreenshot(window, QStringLiteral("share_toolbar_container"));

    ASSERT_TRUE(ScreenTestHelpers::pressButton(bar, QStringLiteral("btnVoice")));
    ASSERT_TRUE(waitUntil([&] { return bar->voiceView()->geometry() == board; }, 5000));
    EXPECT_FALSE(bar->containerView()->showing());
    E2eLaunch::saveScreenshot(window, QStringLiteral("share_toolbar_voice"));
    bar->ZTVoiceRecordBeginRecord(bar->voiceView());
    E2eLaunch::saveScreenshot(window, QStringLiteral("share_toolbar_voice_recording"));
    bar->ZTVoiceRecordCancelRecord(bar->voiceView());

    ASSERT_TRUE(ScreenTestHelpers::pressButton(bar, QStringLiteral("btnVoice")));
    EXPECT_EQ(bar->showType(), 0u);
    EXPECT_EQ(bar->y(), hostHeight - 44);
    navigation->popViewController(false);
    ScreenTestHelpers::settle();
    E2eLaunch::waitForQuiet(gateway);
}
