// Discussions of the fake gateway: a discussion made while running takes an
// id that none of the world's seeded or generated discussions has.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayDiscussion.h"
#include "GatewayDiscussionList.h"
#include "GatewayMessages.h"
#include "HttpProbe.h"
#include "SourceTree.h"

#include <QJsonArray>
#include <QSet>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

TEST(GatewayDiscussionTest, NewDiscussionsTakeIdsAboveTheWorldsOnes)
{
    FakeGateway gateway;
    ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json"))));
    ASSERT_TRUE(gateway.start());
    GatewayMessages messages(gateway);
    messages.install();
    GatewayDiscussion discussions(gateway, messages);
    discussions.install();
    GatewayDiscussionList list(gateway, discussions);
    list.install();

    const QJsonObject world = gateway.world();
    QSet<qint64> taken;
    for (const QJsonValue &v : world.value("discussions").toObject().value("list").toArray())
        taken.insert(v.toObject().value("dId").toVariant().toLongLong());
    const QJsonObject generate = world.value("discussionList").toObject().value("generate").toObject();
    const qint64 first = generate.value("firstId").toVariant().toLongLong();
    const int generated = generate.value("inProgress").toInt() + generate.value("completed").toInt();
    for (int i = 0; i < generated; ++i)
        taken.insert(first + i);
    ASSERT_GT(generated, 0);
    for (const qint64 id : std::as_const(taken))
        ASSERT_FALSE(discussions.discussion(QString::number(id)).isEmpty()) << id;

    HttpProbe http;
    QSet<qint64> made;
    for (int i = 0; i < 2; ++i) {
        const Pairs pairs{{"itype", "904"}, {"mCoId", "20001"}, {"mid", "10001"}, {"s", "2"}, {"version", "5.32"},
                          {"tmans", "10002"}};
        const QJsonObject answer =
            http.post(gateway.baseUrl() + "gateWay.do", body(pairs, gateway.sessionKey("10001"))).json();
        ASSERT_EQ(answer.value("ret").toInt(-1), 0);
        const qint64 id = answer.value("object").toObject().value("dId").toVariant().toLongLong();
        EXPECT_FALSE(taken.contains(id)) << id;
        EXPECT_FALSE(made.contains(id)) << id;
        made.insert(id);
    }
}
