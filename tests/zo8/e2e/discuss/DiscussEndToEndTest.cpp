// The whole program with discussions plugged in as the run command starts
// it: another member's message reaches the store and the conversation
// list, and creating, sending (with the scripted answer) and leaving work
// against the seeded gateway.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Network/NetworkUtil.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Discuss/DiscussModule.h"
#include "Profession/Discuss/DiscussRegistration.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Profession/Discuss/Model/DiscussProgressData.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayDiscussion.h"
#include "GatewayMessages.h"
#include "TestSupport.h"

#include "Database/datastorage/db/QVRDBHelper.h"

#include <gtest/gtest.h>

TEST(DiscussEndToEnd, ReceivingSendingCreatingAndLeaving)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayMessages &messages = run.install<GatewayMessages>();
    GatewayDiscussion &discussions = run.install<GatewayDiscussion>(messages);
    E2eLaunch::usePushWakeUp(gateway);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    const QString me = QStringLiteral("10001");
    const QString weekly = QStringLiteral("30001");
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    const auto module = DiscussRegistration::discussModule();
    ASSERT_TRUE(module);

    // Lina writes; the push wakes the pull, the unknown discussion is fetched.
    ASSERT_FALSE(discussions.post(QStringLiteral("10002"), weekly, QStringLiteral("周报今天下班前交")).isEmpty());
    std::shared_ptr<PelmoMsgGroupData> row;
    ASSERT_TRUE(waitUntil(
        [&] {
            row = db->searchSingle<PelmoMsgGroupData>(
                QVRDBWhere(QStringLiteral("userMid=? and entityId=? and dataType=3"), {me, weekly}));
            return row != nullptr;
        },
        40000));
    EXPECT_EQ(row->title, QStringLiteral("[会议]周例会"));
    EXPECT_EQ(row->lastMessage.endsWith(QStringLiteral("周报今天下班前交")), true) << qPrintable(row->lastMessage);
    EXPECT_EQ(db->rowCount<DiscussProgressData>(QVRDBWhere(QStringLiteral("userMid=? and dId=?"), {me, weekly})), 1);

    // Our answer goes out; a generated colleague's scripted reply comes back, our echo is not doubled.
    auto mine = module->createIMModel(weekly, PelmoIMModel::Text);
    mine->content = QStringLiteral("好的");
    module->sendMessage(mine, QVariant(), nullptr);
    ASSERT_TRUE(waitUntil(
        [&] {
            return db->rowCount<DiscussProgressData>(
                       QVRDBWhere(QStringLiteral("userMid=? and dId=? and content=?"),
                                  {me, weekly, QStringLiteral("收到，周五见。")}))
                == 1;
        },
        40000));
    EXPECT_EQ(db->rowCount<DiscussProgressData>(QVRDBWhere(QStringLiteral("userMid=? and dId=?"), {me, weekly})), 3);

    // A new discussion with wangqiang.
    auto wang = std::make_shared<ContactData>();
    wang->mid = QStringLiteral("10003");
    module->createDiscuss({wang}, QStringLiteral("20001"), nullptr, nullptr);
    ASSERT_TRUE(waitUntil(
        [&] {
            return db->rowCount<PelmoMsgGroupData>(QVRDBWhere(QStringLiteral("userMid=? and lastMessage=? and dataType=3"),
                                                              {me, QStringLiteral("发起了会议")}))
                == 1;
        },
        20000));

    // Leaving lina's discussion takes it off the list.
    const QString product = QStringLiteral("30002");
    auto copy = DiscussJson::decode<DiscussData>(discussions.discussion(product).toVariantMap());
    ASSERT_TRUE(copy);
    module->discussHavePublish(copy);
    std::optional<bool> left;
    module->deleteDiscuss(copy, [&](bool ok, const std::shared_ptr<PelmoResponseModel> &) { left = ok; });
    ASSERT_TRUE(waitUntil([&] { return left.has_value(); }, 20000));
    EXPECT_TRUE(*left);
    EXPECT_EQ(gateway.requests(925).size(), 1);
    EXPECT_EQ(db->rowCount<PelmoMsgGroupData>(QVRDBWhere(QStringLiteral("userMid=? and entityId=?"), {me, product})), 0);

    E2eLaunch::waitForQuiet(gateway);
    NetworkUtil::setStatusOverride({});
}
