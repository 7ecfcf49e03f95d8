// The feed input toolbar inside the whole program: the real start-up and
// login against the fake gateway, a composer screen pushed on the first
// tab with the bar under it, and each board opened by its button. With
// ZO_E2E_SCREENSHOT_DIR set, every board is saved as a picture.

#include "../../Profession/Share/ShareToolBarTestHost.h"

#include "Core/App/PelmoWindow.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Public/Place/GetPlaceMapViewController.h"
#include "Profession/Chat/InputBar/ShareToolContainerView.h"
#include "Profession/Voice/ZTVoiceView.h"
#include "component/control/emoji/KDEmojiPageView.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "../E2eLaunch.h"
#include "TestSupport.h"

#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "Network/NetworkUtil.h"

#include <QPushButton>
#include <gtest/gtest.h>

// Drives one long session in which each step starts from the state the previous one left. After
// login a host screen carrying the bar is pushed without animation, and the buttons switch its
// board from container to emoji to voice and back to none. Then the place picker is pushed from
// the container board and the mention picker is opened from the bar. Positions are compared with
// the host's height as measured once after the push, so the host must keep its size throughout.
// Board changes are polled for with waitUntil because the geometry may settle only some time after
// the press.
TEST(ShareToolBarInTheProgram, EachBoardUnderTheComposer)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    E2eLaunch::useSeededPosition();

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    ScreenTestHelpers::settle();
    NavigationController *navigation = ScreenTestHelpers::topScreen(window)->navigationController();
    ASSERT_NE(navigation, nullptr);

    auto *composer = new ShareToolBarTestHost;
    composer->coIdForBar = QStringLiteral("20001");
    composer->setTitle(QStringLiteral("发布"));
    navigation->pushViewController(composer, false);
    ScreenTestHelpers::settle();
    ShareToolBarController *bar = composer->bar;
    ASSERT_NE(bar, nullptr);
    const int hostHeight = composer->height();
    // The board fills the bottom 216 pixels across the full width. With a host 600 high it starts
    // at 384, the bar above it at 600 - 260 = 340, and with no board the bar is at 600 - 44 = 556.
    // So 260 is the board's 216 plus the bar's 44.
    const QRect board(0, hostHeight - 216, composer->width(), 216);

    composer->textView->setText(QStringLiteral("今天的进展"));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(bar, QStringLiteral("btnTopic")));
    // The topic button adds a pair of # signs to what is already written; the text set before the
    // press must survive.
    EXPECT_EQ(composer->textView->text(), QStringLiteral("今天的进展##"));
    EXPECT_EQ(bar->y(), hostHeight - 44);
    E2eLaunch::saveScreenshot(window, QStringLiteral("share_toolbar_keyboard"));

    ASSERT_TRUE(ScreenTestHelpers::pressButton(bar, QStringLiteral("btnKeyword")));
    // The whole rectangle is compared, so a board that is still moving or has the wrong size keeps
    // the wait going.
    ASSERT_TRUE(waitUntil([&] { return bar->containerView()->geometry() == board; }, 5000));
    EXPECT_EQ(bar->y(), hostHeight - 260);
    E2eLaunch::saveScreenshot(window, QStringLiteral("share_toolbar_container"));

    ASSERT_TRUE(ScreenTestHelpers::pressButton(bar, QStringLiteral("btnSign")));
    ASSERT_TRUE(waitUntil([&] { return bar->emojiView()->geometry() == board; }, 5000));
    // The boards share one place, so opening the emoji board must also mark the container board as
    // not showing.
    EXPECT_FALSE(bar->containerView()->showing());
    bar->emojiView()->iconClick(KDEmojiPageView::kFirstTag);
    // Checked before the click below, since click() on a disabled Qt button does nothing and the
    // send would never be counted.
    EXPECT_TRUE(bar->emojiView()->sendButton()->isEnabled());
    E2eLaunch::saveScreenshot(window, QStringLiteral("share_toolbar_emoji"));
    bar->emojiView()->sendButton()->click();
    EXPECT_EQ(composer->sends, 1);

    ASSERT_TRUE(ScreenTestHelpers::pressButton(bar, QStringLiteral("btnVoice")));
    ASSERT_TRUE(waitUntil([&] { return bar->voiceView()->geometry() == board; }, 5000));
    EXPECT_FALSE(bar->emojiView()->showing());
    E2eLaunch::saveScreenshot(window, QStringLiteral("share_toolbar_voice"));
    // The recording callbacks are called on the bar directly, with its own voice view as the
    // sender. The begin is paired with a cancel, so the recording is over before the next press
    // closes the board.
    bar->ZTVoiceRecordBeginRecord(bar->voiceView());
    E2eLaunch::saveScreenshot(window, QStringLiteral("share_toolbar_voice_recording"));
    bar->ZTVoiceRecordCancelRecord(bar->voiceView());

    // Pressing the button of the board that is already open closes it: the show type falls back to
    // 0 and the bar returns to the bottom.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(bar, QStringLiteral("btnVoice")));
    EXPECT_EQ(bar->showType(), 0u);
    EXPECT_EQ(bar->y(), hostHeight - 44);

    // The place picker pushed from the container board; the place comes back.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(bar, QStringLiteral("btnKeyword")));
    // The place button is looked up inside the container board, not in the bar, which is why that
    // board is opened first.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(bar->containerView(), QStringLiteral("btnPlace")));
    ScreenTestHelpers::settle();
    auto *placePicker = qobject_cast<GetPlaceMapViewController *>(navigation->topViewController());
    ASSERT_NE(placePicker, nullptr);
    // Row 1 is the second row, so at least two places must have loaded before it is tapped.
    ASSERT_TRUE(waitUntil([&] { return placePicker->pois().size() > 1; }, 10000));
    E2eLaunch::saveScreenshot(window, QStringLiteral("share_toolbar_place_picker"));
    ASSERT_TRUE(ScreenTestHelpers::tapRow(placePicker->tableView(), {0, 1}));
    // Choosing a row has to bring the composer back to the top by itself; the test never pops the
    // picker.
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == composer; }, 5000));
    ASSERT_EQ(composer->places.size(), 1);
    ASSERT_NE(bar->address(), nullptr);
    // The host must have been handed the same address that the bar now keeps, and exactly once.
    EXPECT_EQ(composer->places.first(), bar->address());

    // The mention picker over the current company.
    composer->bar->onlyRecord = false;
    ASSERT_TRUE(ScreenTestHelpers::pressButton(bar, QStringLiteral("btnAt")));
    ASSERT_TRUE(composer->bar->mention);
    EXPECT_EQ(composer->bar->mention->scope, 3u);
    QPointer<NavContactViewController> picker;
    // The condition also assigns picker, so the pointer is set once the wait succeeds. Finding the
    // screen is not enough: it must have appeared as well. QPointer turns null if the screen is
    // destroyed.
    ASSERT_TRUE(waitUntil([&] { return (picker = window->findChild<NavContactViewController *>()) && picker->isAppeared(); }, 5000));
    // Only the picture waits for the slide-in to end.
    waitUntil([] { return false; }, 800);
    E2eLaunch::saveScreenshot(window, QStringLiteral("share_toolbar_mention_picker"));
    picker->dismissViewController(false);
    ScreenTestHelpers::settle();
    navigation->popViewController(false);
    ScreenTestHelpers::settle();
    E2eLaunch::waitForQuiet(gateway);
    // The override is set through a static call and is not held by run, so it is emptied here
    // explicitly.
    NetworkUtil::setStatusOverride({});
}
