// The whole program forwarding a chat message: the seeded line of one
// colleague goes through the send-to screen to another colleague, whose
// conversation on the gateway then holds it.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Message/Model/TalkData.h"
#include "Profession/Share/Picker/ExteriorShareRootViewController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayChat.h"
#include "GatewayMessages.h"
#include "TestSupport.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "ui/AlertView.h"
#include "ui/ScreenTestHelpers.h"

#include <gtest/gtest.h>

// Follows one line of text from the local database to the gateway. The login brings lina's seeded
// message into the database, the test hands that record to the picker and confirms the alert, and
// then polls the gateway's conversation between zhangwei and wangqiang until the line appears.
TEST(ForwardE2e, AChatMessageForwardedReachesTheOtherColleague)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayMessages &messages = run.install<GatewayMessages>();
    GatewayChat &chat = run.install<GatewayChat>(messages);
    E2eLaunch::usePushWakeUp(gateway);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoAppDelegate &delegate = run.delegate();
    const QString me = QStringLiteral("10001");
    const QString lina = QStringLiteral("10002");
    const QString wangqiang = QStringLiteral("10003");
    const QString line = QStringLiteral("下午的会议改到三点");
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    std::shared_ptr<TalkData> seeded;
    ASSERT_TRUE(waitUntil(
        [&] {
            // Matches owner, friend and text together, so only the line from lina's conversation
            // is taken.
            seeded = db->searchSingle<TalkData>(
                QVRDBWhere(QStringLiteral("userMid=? and friendId=? and content=?"), {me, lina, line}));
            return seeded != nullptr;
        },
        40000));

    PelmoWindow *window = delegate.window();
    auto *picker = qobject_cast<ExteriorShareRootViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(ExteriorShareRootViewController::kIdentifier));
    ASSERT_TRUE(picker);
    // The variant must hold the base model pointer, so the type is named instead of being deduced
    // as TalkData.
    picker->setProperty("sendTalkData", QVariant::fromValue<QVRJsonModelPtr>(seeded));
    ScreenTestHelpers::topScreen(window)->presentViewController(new BaseNavViewController(picker), false);
    ScreenTestHelpers::settle();
    // Makes the choice by calling the picker directly, with the controller of the wrapper it was
    // presented in.
    picker->jumpToTalkViewController(wangqiang, picker->navigationController());
    AlertView *alert = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (alert = ScreenTestHelpers::visibleAlert(window)) != nullptr; }, 5000));
    EXPECT_TRUE(alert->title().startsWith(QStringLiteral("是否发送给:")));
    // Button 1 is the one that sends: the message is expected on the gateway right after it.
    alert->clickButton(1);

    ASSERT_TRUE(waitUntil(
        [&] {
            // Looks for the line inside the content, so it also counts when more text surrounds
            // it.
            for (const QJsonObject &m : chat.conversation(me, wangqiang))
                if (m.value(QStringLiteral("content")).toString().contains(line))
                    return true;
            return false;
        },
        20000));
    // The colleague's inbox holds it for his client.
    EXPECT_FALSE(messages.inbox(wangqiang).isEmpty());
    E2eLaunch::waitForQuiet(gateway);
    // The override is static and would outlast this test, so it is reset at the end.
    NetworkUtil::setStatusOverride({});
}
