// Tasks of the fake gateway: who may see and delete a task, the queued
// message types and what a restart keeps.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayMessages.h"
#include "GatewayTasks.h"
#include "HttpProbe.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

class GatewayTasksTest : public ::testing::Test {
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

    QJsonObject call(const QString &mid, int itype, const Pairs &extra = {})
    {
        Pairs pairs{{"itype", QString::number(itype)}, {"mCoId", "20001"}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, gateway.sessionKey(mid))).json();
    }

    FakeGateway gateway;
    HttpProbe http;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayTasks> tasks;
};

}  // namespace

TEST_F(GatewayTasksTest, OnlyThoseWhoMaySeeATaskGetIt)
{
    // 7000000003 is visible to its members only (wangqiang created it for
    // zhangwei); lina is not one of them.
    EXPECT_EQ(call("10001", 729, {{"tkId", "7000000003"}}).value("ret").toInt(), 0);
    EXPECT_LT(call("10002", 729, {{"tkId", "7000000003"}}).value("ret").toInt(), 0);
    EXPECT_LT(call("10002", 703, {{"tkId", "7000000003"}}).value("ret").toInt(), 0);
    // Visible to every colleague.
    EXPECT_EQ(call("10002", 729, {{"tkId", "7000000004"}}).value("ret").toInt(), 0);
    for (const char *id : {"x1", "", "-3", "7000000999"})
        EXPECT_LT(call("10001", 729, {{"tkId", id}}).value("ret").toInt(), 0) << id;
    // The progress of the sales task with its reply.
    const QJsonArray entries = call("10001", 703, {{"tkId", "7000000001"}}).value("list").toArray();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.first().toObject().value("childReplys").toArray().size(), 1);
}

TEST_F(GatewayTasksTest, TheDetailLoadNamesWhyATaskIsRefused)
{
    const QJsonObject release = call("10001", 702, {{"tkId", "7000000007"}});
    ASSERT_EQ(release.value("ret").toInt(), 0);
    EXPECT_EQ(release.value("object").toObject().value("childTasks").toArray().size(), GatewayTasks::kEmbeddedChildren);
    EXPECT_EQ(release.value("object").toObject().value("gCoId"), release.value("object").toObject().value("coId"));
    EXPECT_EQ(call("10002", 702, {{"tkId", "7000000003"}}).value("ret").toInt(), -568);
    for (const char *id : {"x1", "", "7000000999"})
        EXPECT_EQ(call("10001", 702, {{"tkId", id}}).value("ret").toInt(), -552) << id;
}

TEST_F(GatewayTasksTest, EventsQueueTheirTypesToTheOthersConcerned)
{
    const auto waiting = [&](const QString &mid) { return messages->inbox(mid).size(); };
    const qsizetype zhang = waiting("10001");
    const QJsonObject made = tasks->apply(
        {{"action", "create"}, {"from", "10002"}, {"title", "新任务"}, {"prinId", "10001"}, {"tMans", QJsonArray{"10003"}}});
    ASSERT_EQ(made.value("ret").toInt(), 0);
    const QString tkId = made.value("tkId").toString();
    EXPECT_EQ(waiting("10001"), zhang + 1);
    EXPECT_EQ(waiting("10003"), 1);
    EXPECT_EQ(waiting("10002"), 0);  // not to the actor
    EXPECT_EQ(tasks->apply({{"action", "change"}, {"from", "10002"}, {"tkId", tkId}, {"btype", 708}}).value("ret").toInt(), -1);
    EXPECT_EQ(tasks->apply({{"action", "urge"}, {"from", "10002"}, {"tkId", tkId}}).value("ret").toInt(), 0);
    EXPECT_EQ(waiting("10001"), zhang + 2);
    EXPECT_EQ(waiting("10003"), 1);  // an urge reaches the principal
    // wangqiang (role 2) may delete a task he did not create; the others hear of it.
    EXPECT_EQ(tasks->apply({{"action", "delete"}, {"from", "10003"}, {"tkId", tkId}}).value("ret").toInt(), 0);
    EXPECT_EQ(waiting("10002"), 1);
    EXPECT_TRUE(tasks->task(tkId).isEmpty());
}

TEST_F(GatewayTasksTest, ARestartKeepsTasksAndIds)
{
    const QString tkId = tasks->apply({{"action", "create"}, {"from", "10002"}, {"title", "保留"}}).value("tkId").toString();
    // A member's message switch, refused to someone outside the task.
    ASSERT_EQ(call("10002", 731, {{"tkId", tkId}, {"tmRemind", "2"}}).value("ret").toInt(), 0);
    EXPECT_LT(call("10003", 731, {{"tkId", tkId}, {"tmRemind", "2"}}).value("ret").toInt(), 0);
    const QJsonObject saved = tasks->saveState();
    GatewayTasks again(gateway, *messages);
    again.restoreState(saved);
    EXPECT_EQ(call("10002", 702, {{"tkId", tkId}}).value("object").toObject().value("tmRemind"), QStringLiteral("2"));
    EXPECT_EQ(again.saveState().value("mutes"), saved.value("mutes"));
    EXPECT_EQ(saved.value("mutes").toObject().size(), 1);
    EXPECT_EQ(again.task(tkId).value("title").toString(), QStringLiteral("保留"));
    EXPECT_EQ(again.taskIds(), tasks->taskIds());
    const QString next = again.apply({{"action", "create"}, {"from", "10002"}, {"title", "下一个"}}).value("tkId").toString();
    EXPECT_EQ(next.toLongLong(), tkId.toLongLong() + 1);
}
