// Read notices and the discussion files list inside the whole program: the
// real start-up and login against the seeded gateway, a notice written in
// the composer and sent, then opened with its counts and member lists, the
// discussion's notice list and its files list. The screens are opened by
// identifier, as the discussion chat screen and information page open them.
// With ZO_E2E_SCREENSHOT_DIR set, each screen is saved as a picture.

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Discuss/Model/DiscussProgressData.h"
#include "Profession/Discuss/Screens/ChatReadDetailsViewController.h"
#include "Profession/Discuss/Screens/ChatReadStatisticsMainViewController.h"
#include "Profession/Discuss/Screens/ChatReadViewController.h"
#include "Profession/Discuss/Screens/DiscussFilesViewController.h"
#include "Profession/Discuss/Screens/DiscussReadListViewController.h"
#include "UIKit/QVRTextView.h"

#include "../E2eLaunch.h"
#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayDiscussion.h"
#include "GatewayDiscussionNotices.h"
#include "GatewayMessages.h"
#include "TestSupport.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"

#include <gtest/gtest.h>

TEST(DiscussNoticesInTheProgram, ComposeOpenCountListAndFiles)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayMessages &messages = run.install<GatewayMessages>();
    GatewayDiscussion &discussions = run.install<GatewayDiscussion>(messages);
    run.install<GatewayDiscussionNotices>(discussions);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    ScreenTestHelpers::settle();
    NavigationController *navigation = ScreenTestHelpers::topScreen(window)->navigationController();
    ASSERT_NE(navigation, nullptr);
    const QString weekly = QStringLiteral("30001");

    // The composer, as the chat input's notice tool presents it.
    auto carrier = std::make_shared<DiscussProgressData>();
    carrier->gCoId = QStringLiteral("20001");
    carrier->setCoId(QStringLiteral("20001"));
    carrier->dId = weekly;
    auto *composer = qobject_cast<ChatReadViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ChatReadViewController")));
    ASSERT_NE(composer, nullptr);
    composer->setProperty("discussData", QVariant::fromValue(carrier));
    navigation->topViewController()->presentViewController(new BaseNavViewController(composer), false);
    ScreenTestHelpers::settle();
    composer->textView()->setText(QStringLiteral("周五下午三点例会，请准时参加。"));
    E2eLaunch::saveScreenshot(window, QStringLiteral("read_notice_composer"));
    composer->sendAction();
    std::shared_ptr<DiscussProgressData> own;
    ASSERT_TRUE(waitUntil(
        [&] {
            own = PelmoMainModule::mainModule()->dbModule()->searchSingle<DiscussProgressData>(
                QVRDBWhere(QStringLiteral("dId=? and contentType=?"), {weekly, 7}));
            return own != nullptr;
        },
        20000));
    ASSERT_TRUE(waitUntil([&] { return navigation->presentedViewController() == nullptr; }, 10000));

    // Its detail, as the notice bubble opens it, then the readers.
    auto *detail = qobject_cast<ChatReadDetailsViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ChatReadDetailsViewController")));
    detail->setProperty("readId", own->readId);
    navigation->pushViewController(detail, false);
    ASSERT_TRUE(waitUntil([&] { return detail->readData() != nullptr; }, 10000));
    EXPECT_EQ(detail->unreadBtn()->titleForState(Button::Normal), QStringLiteral("未读 2"));
    E2eLaunch::saveScreenshot(window, QStringLiteral("read_notice_detail_new"));
    navigation->popViewController(false);

    // The seeded notice, partly read, with its cover and attachments.
    auto *seeded = qobject_cast<ChatReadDetailsViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ChatReadDetailsViewController")));
    seeded->setProperty("readId", QStringLiteral("7001"));
    navigation->pushViewController(seeded, false);
    ASSERT_TRUE(waitUntil([&] { return seeded->readData() != nullptr; }, 10000));
    EXPECT_EQ(seeded->readBtn()->titleForState(Button::Normal), QStringLiteral("已读 1"));
    E2eLaunch::waitForQuiet(gateway);
    E2eLaunch::saveScreenshot(window, QStringLiteral("read_notice_detail_seeded"));
    seeded->readBtnAction();
    auto *readers = qobject_cast<CharReadViewController *>(navigation->topViewController());
    ASSERT_NE(readers, nullptr);
    ASSERT_TRUE(waitUntil([&] { return readers->datas().size() == 1; }, 10000));
    E2eLaunch::waitForQuiet(gateway);
    E2eLaunch::saveScreenshot(window, QStringLiteral("read_notice_readers"));
    navigation->popToRootViewController(false);

    // The discussion's notices, as the information page opens them.
    auto *list = qobject_cast<DiscussReadListViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("DiscussReadListViewController")));
    list->setProperty("dId", weekly);
    navigation->pushViewController(list, false);
    ASSERT_TRUE(waitUntil([&] { return list->dataSourceMark() == 2 && list->datas().size() == 2; }, 10000));
    E2eLaunch::waitForQuiet(gateway);
    E2eLaunch::saveScreenshot(window, QStringLiteral("read_notice_list"));
    navigation->popToRootViewController(false);

    // The discussion's files.
    auto *files = qobject_cast<DiscussFilesViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("DiscussFilesViewController")));
    files->setProperty("dId", weekly);
    files->navigationItem()->setTitle(QStringLiteral("文件"));
    navigation->pushViewController(files, false);
    ASSERT_TRUE(waitUntil([&] { return !files->datas().isEmpty(); }, 10000));
    E2eLaunch::waitForQuiet(gateway);
    E2eLaunch::saveScreenshot(window, QStringLiteral("discussion_files"));
    navigation->popToRootViewController(false);
}
