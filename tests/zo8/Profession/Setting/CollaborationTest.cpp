/*
 * Checks three pages opened from the collaboration and privacy settings, and the content height
 * the help page works out from the screen height. The height test needs no window; the other tests
 * use the settings fixture, opening a page, acting on it and then reading the top screen or the
 * page's own widgets.
 */
#include "SettingFixture.h"

#include "Profession/Setting/SettingCollaborationScreens.h"

#include "ui/Switch.h"
#include "ui/WebView.h"

namespace {

TEST(WhoCooperationTest, ContentHeightByScreenHeight)
{
    // 568, 667 and 736 give the height less 64 (667 - 64 = 603); 480 gives 520, more than the
    // screen itself, and 1024 gives 0.
    const std::pair<int, int> cases[] = {{480, 520}, {568, 504}, {667, 603}, {736, 672}, {1024, 0}};
    for (const auto &[screen, content] : cases)
        EXPECT_EQ(WhoCooperationViewController::contentHeightFor(screen), content) << screen;
}

using CollaborationTest = SettingTest;

TEST_F(CollaborationTest, RowsOpenTheirListsOrNothingAndTheHelpLinkOpensHelp)
{
    auto *page = open<SettingCooperationViewController>(SettingCooperationViewController::kIdentifier);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->tableView()->numberOfSections(), 1);
    // The task and project lists belong to features not built yet.
    ASSERT_TRUE(tap(page, QStringLiteral("tasks")));
    EXPECT_EQ(topScreen(), page);
    page->whatCooperationAction();
    ScreenTestHelpers::settle();
    EXPECT_EQ(QString::fromLatin1(topScreen()->metaObject()->className()), QStringLiteral("WhoCooperationViewController"));
}

TEST_F(CollaborationTest, PrivacySwitchesAreShownDisabledAndThePolicyPageLoadsOnlyWebAddresses)
{
    auto *privacy = open<SettingPrivacyViewController>(SettingPrivacyViewController::kIdentifier);
    ASSERT_TRUE(privacy);
    ASSERT_EQ(privacy->switches().size(), 5);
    for (Switch *toggle : privacy->switches())
        EXPECT_FALSE(toggle->isEnabled());
    window.reset();

    auto *policy = qobject_cast<PrivicyViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(PrivicyViewController::kIdentifier));
    ASSERT_TRUE(policy);
    // The address is set before host() shows the page, which is why open() is not used here.
    policy->setProperty("url", QStringLiteral("file:///etc/passwd"));
    host(policy);
    ScreenTestHelpers::settle();
    ASSERT_TRUE(policy->webView());
    EXPECT_TRUE(policy->webView()->url().isEmpty());
}

}  // namespace
