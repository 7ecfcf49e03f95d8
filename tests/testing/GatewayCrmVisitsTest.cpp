// Visit records of the fake gateway: the seeded records, who may read and
// delete one, and the members a record, reply or like made through the
// control route is queued to.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayCrm.h"
#include "GatewayCrmVisits.h"
#include "GatewayMessages.h"
#include "HttpProbe.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

class GatewayCrmVisitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        crm = std::make_unique<GatewayCrm>(gateway);
        crm->install();
        visits = std::make_unique<GatewayCrmVisits>(gateway, *crm, *messages);
        visits->install();
    }
    void TearDown() override { gateway.stop(); }

    QJsonObject ask(const QString &itype, const QString &mid, const QString &msgId)
    {
        const Pairs pairs{{"itype", itype}, {"mCoId", "20001"}, {"mid", mid}, {"msgId", msgId}, {"s", "2"},
                          {"version", "5.32"}};
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, gateway.sessionKey(mid))).json();
    }
    QJsonObject control(const QJsonObject &body)
    {
        return http.post(gateway.baseUrl() + "local/crm", QJsonDocument(body).toJson(), "application/json").json();
    }
    // The record of a client that `mid` does not follow, written by another member.
    QString recordHiddenFrom(const QString &mid) const
    {
        for (const QString &id : visits->recordIds()) {
            const QJsonObject record = visits->record(id);
            for (const QJsonObject &c : crm->clients())
                if (c.value("customerId") == record.value("customerId") && record.value("mid").toString() != mid
                    && !c.value("mids").toString().split(',').contains(mid))
                    return id;
        }
        return {};
    }

    FakeGateway gateway;
    HttpProbe http;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayCrm> crm;
    std::unique_ptr<GatewayCrmVisits> visits;
};

}  // namespace

TEST_F(GatewayCrmVisitsTest, FortySeededRecordsOnClientsOfTheCompany)
{
    const QStringList ids = visits->recordIds();
    ASSERT_EQ(ids.size(), 40);
    int withFiles = 0, withLikes = 0, withReplies = 0;
    for (const QString &id : ids) {
        const QJsonObject r = visits->record(id);
        EXPECT_FALSE(r.value("customerName").toString().isEmpty()) << qPrintable(id);
        EXPECT_FALSE(r.value("content").toString().isEmpty()) << qPrintable(id);
        withFiles += r.value("files").toArray().isEmpty() ? 0 : 1;
        withLikes += r.value("praiseList").toArray().isEmpty() ? 0 : 1;
        withReplies += r.value("replyList").toArray().isEmpty() ? 0 : 1;
    }
    EXPECT_GT(withFiles, 0);
    EXPECT_GT(withLikes, 0);
    EXPECT_GT(withReplies, 0);
    // Newest first.
    EXPECT_GT(ids.first().toLongLong(), ids.last().toLongLong());
}

TEST_F(GatewayCrmVisitsTest, OnlyThoseWhoMaySeeARecordReadItAndOnlyTheWriterOrAnAdministratorDeletesIt)
{
    // 10002 is no administrator.
    const QString hidden = recordHiddenFrom(QStringLiteral("10002"));
    ASSERT_FALSE(hidden.isEmpty());
    EXPECT_NE(ask("1510", "10002", hidden).value("ret").toInt(), 0);
    EXPECT_EQ(ask("1510", "10001", hidden).value("ret").toInt(), 0);
    EXPECT_EQ(ask("1510", "10001", hidden).value("object").toObject().value("msgId").toString(), hidden);

    const QString writer = visits->record(hidden).value("mid").toString();
    EXPECT_NE(ask("1515", "10002", hidden).value("ret").toInt(), 0);
    EXPECT_FALSE(visits->record(hidden).isEmpty());
    EXPECT_EQ(ask("1515", writer, hidden).value("ret").toInt(), 0);
    EXPECT_TRUE(visits->record(hidden).isEmpty());
    EXPECT_NE(ask("1510", "10001", hidden).value("ret").toInt(), 0);
}

TEST_F(GatewayCrmVisitsTest, ControlActionsQueueMessagesToTheMembersConcerned)
{
    QJsonObject client;
    for (const QJsonObject &c : crm->clients())
        if (client.isEmpty() && c.value("mids").toString().split(',').contains(QStringLiteral("10001")))
            client = c;
    ASSERT_FALSE(client.isEmpty());
    const QJsonObject made = control({{"from", "10002"}, {"action", "record"}, {"customerId", client.value("customerId")},
                                      {"content", "今天上门拜访"}});
    ASSERT_EQ(made.value("ret").toInt(), 0) << qPrintable(made.value("msg").toString());
    const QString msgId = made.value("msgId").toString();
    EXPECT_EQ(messages->inbox(QStringLiteral("10001")).size(), 1);
    EXPECT_TRUE(messages->inbox(QStringLiteral("10002")).isEmpty());

    // 10001 answers and likes his colleague's record: the writer hears of it.
    ASSERT_EQ(control({{"from", "10001"}, {"action", "reply"}, {"msgId", msgId}, {"content", "辛苦了"}}).value("ret").toInt(), 0);
    ASSERT_EQ(control({{"from", "10001"}, {"action", "like"}, {"msgId", msgId}}).value("ret").toInt(), 0);
    EXPECT_EQ(messages->inbox(QStringLiteral("10002")).size(), 2);
    const QJsonObject record = visits->record(msgId);
    EXPECT_EQ(record.value("replyList").toArray().size(), 1);
    EXPECT_EQ(record.value("praiseList").toArray().size(), 1);

    // Refusals: an empty reply, an unknown record, an outsider.
    EXPECT_NE(control({{"from", "10001"}, {"action", "reply"}, {"msgId", msgId}, {"content", " "}}).value("ret").toInt(), 0);
    EXPECT_NE(control({{"from", "10001"}, {"action", "like"}, {"msgId", "1"}}).value("ret").toInt(), 0);
    EXPECT_NE(control({{"from", "55555"}, {"action", "like"}, {"msgId", msgId}}).value("ret").toInt(), 0);

    // A draft deletion goes to its owner only; client edits still pass.
    ASSERT_EQ(control({{"from", "10001"}, {"action", "deleteDraft"}, {"to", "10003"}, {"msgId", "880001"}}).value("ret").toInt(), 0);
    EXPECT_EQ(messages->inbox(QStringLiteral("10003")).size(), 1);
    EXPECT_EQ(control({{"from", client.value("mids").toString().split(',').first()},
                       {"customerId", client.value("customerId")}, {"busiStatus", "3"}})
                  .value("ret").toInt(),
              0);
}
