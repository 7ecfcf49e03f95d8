// The whole program receiving messages as the run command sets it up: the
// local push client long-polls the gateway, a message queued through the
// control endpoint (and the world's timeline after the login) reaches the
// running client, is stored, and is acknowledged after the pull.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoAppSettings.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Profession/Account/AccountRegistration.h"
#include "Profession/Account/Screens/AccountScreens.h"
#include "Profession/Account/Screens/LoginViewController.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayMessages.h"
#include "TestSupport.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "Network/NetworkUtil.h"
#include "foundation/UserDefaults.h"
#include "ui/ScreenTestHelpers.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

std::shared_ptr<PelmoMsgReceivedModel> stored(const QString &sendNo)
{
    return QVRDBHelper::shareDBHelper()->searchSingle<PelmoMsgReceivedModel>(
        QVRDBWhere(QStringLiteral("send_no=?"), {sendNo}));
}

int indexOf(const QList<GatewayRequest> &requests, int itype, const QString &sendNo = QString())
{
    for (qsizetype i = 0; i < requests.size(); ++i) {
        const GatewayRequest &r = requests.at(i);
        if (r.itype == itype && (sendNo.isEmpty() || r.value(QStringLiteral("sendNos")).split(',').contains(sendNo)))
            return int(i);
    }
    return -1;
}

TEST(MessageDelivery, QueuedAndTimelineMessagesReachTheRunningClient)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayMessages &messages = run.install<GatewayMessages>();

    E2eLaunch::usePushWakeUp(gateway);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    // The first pull of the session arms the timeline.
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(371).isEmpty(); }, 30000));

    const QString to = QStringLiteral("10001");
    const QString sendNo = QString::number(messages.queue(
        to, {{"btype", 3001},
             {"warn_type", 1},
             {"warn_content", "通知"},
             {"content", QJsonObject{{"title", "测试"}, {"content", "从控制端点发来"}}}}));
    ASSERT_TRUE(waitUntil([&] { return stored(sendNo) != nullptr; }, 20000)) << "woken, pulled and stored";
    EXPECT_EQ(stored(sendNo)->msgType, 14);
    ASSERT_TRUE(waitUntil([&] { return indexOf(gateway.requests(), 372, sendNo) >= 0; }, 20000));
    const QList<GatewayRequest> seen = gateway.requests();
    EXPECT_LT(indexOf(seen, 371), indexOf(seen, 372, sendNo));

    // The timeline's first entry, a few seconds after the first pull.
    ASSERT_TRUE(waitUntil(
        [&] {
            return QVRDBHelper::shareDBHelper()->rowCount<PelmoMsgReceivedModel>(
                       QVRDBWhere(QStringLiteral("userMid=? and btype=?"), {to, "3001"})) >= 2;
        },
        20000));
    ASSERT_TRUE(waitUntil([&] { return messages.inbox(to).isEmpty(); }, 20000)) << "everything acknowledged";
    NetworkUtil::setStatusOverride({});
}

}  // namespace
