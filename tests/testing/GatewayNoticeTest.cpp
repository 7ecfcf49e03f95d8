// Notices of the fake gateway: paging, categories and scopes, who may read,
// delete and publish.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayMessages.h"
#include "GatewayNotice.h"
#include "GatewayWorld.h"
#include "HttpProbe.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

class GatewayNoticeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        notices = std::make_unique<GatewayNotice>(gateway, *messages);
        notices->install();
    }
    void TearDown() override { gateway.stop(); }

    QJsonObject call(const QString &mid, int itype, const Pairs &extra = {}, const QString &coId = "20001")
    {
        Pairs pairs{{"itype", QString::number(itype)}, {"mCoId", coId}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, gateway.sessionKey(mid))).json();
    }
    static QStringList ids(const QJsonObject &answer)
    {
        QStringList out;
        for (const QJsonValue &v : answer.value("list").toArray())
            out.append(v.toObject().value("id").toString());
        return out;
    }

    FakeGateway gateway;
    HttpProbe http;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayNotice> notices;
};

}  // namespace

TEST_F(GatewayNoticeTest, PagesByTheLastIdWithCategoriesAndScopes)
{
    ASSERT_EQ(notices->noticeIds().size(), 30);
    const QJsonObject first = call("10001", 401, {{"size", "14"}});
    ASSERT_EQ(first.value("ret").toInt(), 0);
    const QStringList page = ids(first);
    ASSERT_EQ(page.size(), 14);
    EXPECT_GT(page.first().toLongLong(), page.last().toLongLong());  // newest first
    const QStringList next = ids(call("10001", 401, {{"size", "14"}, {"nextId", page.last()}}));
    ASSERT_FALSE(next.isEmpty());
    EXPECT_LT(next.first().toLongLong(), page.last().toLongLong());
    // lina is outside the department scope of the team-building notices.
    int all = 0;
    for (QString after;;) {
        const QStringList got = ids(call("10002", 401, after.isEmpty() ? Pairs{{"size", "20"}} : Pairs{{"size", "20"}, {"nextId", after}}));
        if (got.isEmpty())
            break;
        all += int(got.size());
        after = got.last();
    }
    EXPECT_LT(all, 30);
    // One category.
    const QJsonArray categories = call("10001", 406, {{"size", "10"}}).value("list").toArray();
    ASSERT_EQ(categories.size(), 4);
    EXPECT_EQ(call("10001", 406, {{"size", "2"}}).value("list").toArray().size(), 2);
    const QString clId = categories.at(1).toObject().value("clId").toString();
    for (const QJsonValue &v : call("10001", 401, {{"size", "20"}, {"clId", clId}}).value("list").toArray())
        EXPECT_EQ(v.toObject().value("clId").toString(), clId);
    // A picture notice names its first picture.
    const QJsonObject holiday = notices->notice(QString::number(GatewayNotice::kFirstId));
    EXPECT_EQ(holiday.value("imgUrl").toString(), QStringLiteral("zo/pictures/office.jpg"));
    // Malformed ids and strangers are refused.
    EXPECT_LT(call("10001", 401, {{"nextId", "x"}}).value("ret").toInt(), 0);
    EXPECT_LT(call("99999", 401).value("ret").toInt(), 0);
    EXPECT_LT(call("10001", 402, {{"noId", "abc"}}).value("ret").toInt(), 0);
    EXPECT_LT(call("99999", 402, {{"noId", page.first()}}).value("ret").toInt(), 0);
    EXPECT_EQ(call("10002", 402, {{"noId", page.first()}}).value("ret").toInt(), 0);
}

TEST_F(GatewayNoticeTest, DeletingAndPublishingNeedARoleOfTwo)
{
    const QString id = notices->noticeIds().first();
    const QJsonObject refused = call("10002", 405, {{"noId", id}});  // role 1
    EXPECT_LT(refused.value("ret").toInt(), 0);
    EXPECT_FALSE(refused.value("msg").toString().isEmpty());
    EXPECT_TRUE(notices->noticeIds().contains(id));
    EXPECT_EQ(call("10003", 405, {{"noId", id}}).value("ret").toInt(), 0);  // role 2
    EXPECT_FALSE(notices->noticeIds().contains(id));

    EXPECT_LT(notices->publish(QJsonObject{{"from", "10002"}, {"title", "无权"}}).value("ret").toInt(), 0);
    const QJsonObject made = notices->publish(
        QJsonObject{{"from", "10003"}, {"title", "只给张伟"}, {"content", "内容"}, {"scope", QJsonObject{{"scMans", QJsonArray{"10001"}}}}});
    ASSERT_EQ(made.value("ret").toInt(), 0);
    const QJsonArray inbox = call("10001", 371).value("list").toArray();
    ASSERT_FALSE(inbox.isEmpty());
    EXPECT_EQ(inbox.last().toObject().value("btype").toString(), QStringLiteral("404"));
    EXPECT_TRUE(call("10002", 371).value("list").toArray().isEmpty());

    // What a restart keeps.
    GatewayNotice restored(gateway, *messages);
    restored.restoreState(notices->saveState());
    EXPECT_EQ(restored.noticeIds(), notices->noticeIds());
    EXPECT_EQ(restored.notice(made.value("id").toString()).value("title").toString(), QStringLiteral("只给张伟"));
}
