// The whole program with chat plugged in as the run command starts it: a
// seeded colleague's chat line from the world's timeline is pulled, stored
// as a chat message and gives its conversation a row.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoAppSettings.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/MainTab/MainViewController.h"
#include "Profession/Account/Screens/LoginViewController.h"
#include "Profession/Message/Model/TalkData.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayChat.h"
#include "GatewayMessages.h"
#include "TestSupport.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "Network/NetworkUtil.h"
#include "foundation/UserDefaults.h"
#include "ui/ScreenTestHelpers.h"

#include <gtest/gtest.h>

TEST(ChatTimeline, ASeededColleaguesLineIsStoredWithItsConversationRow)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayMessages &messages = run.install<GatewayMessages>();
    run.install<GatewayChat>(messages);
    E2eLaunch::usePushWakeUp(gateway);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));

    const QString me = QStringLiteral("10001");
    const QString colleague = QStringLiteral("10002");
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    ASSERT_TRUE(waitUntil(
        [&] {
            return db->rowCount<TalkData>(QVRDBWhere(QStringLiteral("userMid=? and friendId=? and content=?"),
                                                     {me, colleague, QStringLiteral("下午的会议改到三点")}))
                == 1;
        },
        40000));
    // The row follows the message on the receive queue.
    std::shared_ptr<PelmoMsgGroupData> row;
    ASSERT_TRUE(waitUntil(
        [&] {
            row = db->searchSingle<PelmoMsgGroupData>(
                QVRDBWhere(QStringLiteral("userMid=? and friendId=? and dataType=1"), {me, colleague}));
            return row != nullptr;
        },
        10000));
    EXPECT_EQ(row->lastMessage, QStringLiteral("下午的会议改到三点"));
    E2eLaunch::waitForQuiet(gateway);
    NetworkUtil::setStatusOverride({});
}
