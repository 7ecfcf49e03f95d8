// The list operations of the fake gateway's tasks: who may complete,
// restart, pin and restore a task, what each queues, and the deleted list.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayMessages.h"
#include "GatewayTasks.h"
#include "HttpProbe.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

class GatewayTaskListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        tasks = std::make_unique<GatewayTasks>(gateway, *messages);
        tasks->install();
    }
    void TearDown() override { gateway.stop(); }

    int ret(const QString &mid, int itype, const Pairs &extra = {})
    {
        Pairs pairs{{"itype", QString::number(itype)}, {"mCoId", "20001"}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        last = http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, mid))).json();
        return last.value("ret").toInt();
    }
    int status(const char *tkId) const { return tasks->task(QLatin1String(tkId)).value("status").toInt(); }

    FakeGateway gateway;
    HttpProbe http;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayTasks> tasks;
    QJsonObject last;
};

}  // namespace

TEST_F(GatewayTaskListsTest, CompleteAndRestartNeedTheEditRightAndTheRightStatus)
{
    // 7000000002: zhangwei's, wangqiang in charge, to be completed; lina
    // (role 1) is neither.
    EXPECT_LT(ret("10002", 709, {{"tkId", "7000000002"}}), 0);
    EXPECT_EQ(status("7000000002"), 2);
    EXPECT_EQ(ret("10003", 709, {{"tkId", "7000000002"}}), 0);
    EXPECT_EQ(status("7000000002"), 3);
    EXPECT_LT(ret("10003", 709, {{"tkId", "7000000002"}}), 0) << "already awaiting acceptance";
    EXPECT_EQ(last.value("msg").toString(), QStringLiteral("任务已完成"));
    EXPECT_EQ(ret("10001", 710, {{"tkId", "7000000002"}}), 0);
    EXPECT_EQ(status("7000000002"), 2);
    for (const char *id : {"x", "", "7000000999"})
        EXPECT_LT(ret("10001", 709, {{"tkId", id}}), 0) << id;
}

TEST_F(GatewayTaskListsTest, PinTakesOnlyItsTwoCodesAndTheCountFollowsTheStore)
{
    EXPECT_EQ(ret("10001", 732, {{"tkId", "7000000004"}, {"isTop", "1"}}), 0);
    EXPECT_EQ(tasks->task(QStringLiteral("7000000004")).value("isTop").toInt(), 1);
    EXPECT_LT(ret("10001", 732, {{"tkId", "7000000004"}, {"isTop", "3"}}), 0);
    // Awaiting zhangwei's acceptance: the task he created and is in charge of.
    EXPECT_EQ(ret("10001", 735), 0);
    EXPECT_EQ(last.value("object").toInt(), 1);
}

TEST_F(GatewayTaskListsTest, DeletedTasksComeBackOnlyForTheCreatorOrAnAdministrator)
{
    ASSERT_EQ(ret("10002", 736), 0);
    const QJsonArray seeded = last.value("list").toArray();
    ASSERT_EQ(seeded.size(), 2);
    QString zhangweis;
    for (const QJsonValue &v : seeded)
        if (v.toObject().value("cId").toString() == QLatin1String("10001"))
            zhangweis = v.toObject().value("tkId").toString();
    ASSERT_FALSE(zhangweis.isEmpty());
    EXPECT_LT(ret("10002", 737, {{"tkId", zhangweis}}), 0) << "lina neither created it nor administers";
    EXPECT_EQ(ret("10001", 737, {{"tkId", zhangweis}}), 0);
    EXPECT_FALSE(tasks->task(zhangweis).isEmpty());
    EXPECT_LT(ret("10001", 737, {{"tkId", zhangweis}}), 0) << "restored once";
    ASSERT_EQ(ret("10002", 736), 0);
    EXPECT_EQ(last.value("list").toArray().size(), 1);
}
