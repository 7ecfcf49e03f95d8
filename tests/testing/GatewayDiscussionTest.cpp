// Discussions of the fake gateway: a discussion made while running takes an
// id that none of the world's seeded or generated discussions has.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayDiscussion.h"
#include "GatewayDiscussionList.h"
#include "GatewayMessages.h"
#include "HttpProbe.h"
#include "SourceTree.h"

#include <QJsonArray>
#include <QSet>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

// The world's gateway with its discussions and their lists.
struct DiscussionGateway {
    // The members are built in this order and each later one takes references to earlier ones, so
    // the gateway must stay first. It is then also destroyed last, after everything that points to
    // it.
    FakeGateway gateway;
    GatewayMessages messages{gateway};
    GatewayDiscussion discussions{gateway, messages};
    GatewayDiscussionList list{gateway, discussions};

    bool start()
    {
        // The world is loaded before the gateway starts. If either step fails the test gets false,
        // and no handler is installed.
        if (!gateway.loadWorld(testingFile(QStringLiteral("world.json"))) || !gateway.start())
            return false;
        messages.install();
        discussions.install();
        list.install();
        return true;
    }
};

}  // namespace

TEST(GatewayDiscussionTest, NewDiscussionsTakeIdsAboveTheWorldsOnes)
{
    DiscussionGateway g;
    ASSERT_TRUE(g.start());
    FakeGateway &gateway = g.gateway;
    GatewayDiscussion &discussions = g.discussions;

    const QJsonObject world = gateway.world();
    // The ids the gateway may not give out again: those listed one by one in the world, then the
    // generated range. Going through toVariant reads an id whether the JSON holds it as a number
    // or as a string.
    QSet<qint64> taken;
    for (const QJsonValue &v : world.value("discussions").toObject().value("list").toArray())
        taken.insert(v.toObject().value("dId").toVariant().toLongLong());
    const QJsonObject generate = world.value("discussionList").toObject().value("generate").toObject();
    // Generated ids run on from firstId without gaps, one for each discussion in progress or
    // completed. With a firstId of 500, three in progress and two completed, the loop adds 500 to
    // 504.
    const qint64 first = generate.value("firstId").toVariant().toLongLong();
    const int generated = generate.value("inProgress").toInt() + generate.value("completed").toInt();
    for (int i = 0; i < generated; ++i)
        taken.insert(first + i);
    ASSERT_GT(generated, 0);
    // Each computed id must belong to a discussion the gateway really has. Otherwise the range
    // above could drift from the gateway's own numbering, and the check on new ids would compare
    // against nothing real.
    for (const qint64 id : std::as_const(taken))
        ASSERT_FALSE(discussions.discussion(QString::number(id)).isEmpty()) << id;

    HttpProbe http;
    // Two discussions are made so that the second is also held against the first, not only against
    // the world's ids.
    QSet<qint64> made;
    for (int i = 0; i < 2; ++i) {
        const Pairs pairs{{"itype", "904"}, {"mCoId", "20001"}, {"mid", "10001"}, {"s", "2"}, {"version", "5.32"},
                          {"tmans", "10002"}};
        const QJsonObject answer =
            http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, "10001"))).json();
        // A missing "ret" reads as -1, so an answer without a result code cannot pass for success.
        ASSERT_EQ(answer.value("ret").toInt(-1), 0);
        const qint64 id = answer.value("object").toObject().value("dId").toVariant().toLongLong();
        EXPECT_FALSE(taken.contains(id)) << id;
        EXPECT_FALSE(made.contains(id)) << id;
        made.insert(id);
    }
}

// A discussion made while running is listed in progress, newest first, and
// can be completed like the world's.
TEST(GatewayDiscussionTest, MadeDiscussionIsListedInProgress)
{
    DiscussionGateway g;
    ASSERT_TRUE(g.start());
    FakeGateway &gateway = g.gateway;
    GatewayDiscussionList &list = g.list;

    HttpProbe http;
    // The common fields come first and the caller's are appended. The key is fetched for the same
    // member that "mid" names.
    const auto ask = [&](const Pairs &extra) {
        Pairs pairs{{"mCoId", "20001"}, {"mid", "10001"}, {"s", "2"}, {"version", "5.32"}};
        pairs.append(extra);
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, "10001"))).json();
    };
    const QJsonObject made = ask({{"itype", "904"}, {"tmans", "10002"}});
    ASSERT_EQ(made.value("ret").toInt(-1), 0);
    const QString dId = made.value("object").toObject().value("dId").toVariant().toString();

    const QJsonArray page = ask({{"itype", "901"}, {"dstatus", "2"}, {"size", "14"}}).value("list").toArray();
    ASSERT_FALSE(page.isEmpty());
    EXPECT_EQ(page.first().toObject().value("dId").toVariant().toString(), dId);
    // Status 2 is the value the list request above filters by, and request 909 moves the
    // discussion to 3.
    EXPECT_EQ(list.status(dId), 2);

    EXPECT_EQ(ask({{"itype", "909"}, {"dId", dId}}).value("ret").toInt(-1), 0);
    EXPECT_EQ(list.status(dId), 3);
}

TEST(GatewayDiscussionTest, ARenamedMemberIsNamedAnewInTheGatewaysTexts)
{
    DiscussionGateway g;
    ASSERT_TRUE(g.start());
    FakeGateway &gateway = g.gateway;
    HttpProbe http;
    const auto ask = [&](const Pairs &extra) {
        Pairs pairs{{"mCoId", "20001"}, {"mid", "10001"}, {"s", "2"}, {"version", "5.32"}};
        pairs.append(extra);
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, "10001"))).json();
    };
    // Collects whole names, so the list's contains() matches entire entries: "张伟" is not found
    // inside "张伟伟", which the check for the old name depends on.
    const auto names = [](const QJsonObject &discussion) {
        QStringList out;
        for (const QJsonValue &m : discussion.value("tMans").toArray())
            out << m.toObject().value("mName").toString();
        return out;
    };
    const QJsonObject made = ask({{"itype", "904"}, {"tmans", "10002"}}).value("object").toObject();
    // The request invites only 10002, so finding the caller's name shows that the maker is among
    // the members too.
    ASSERT_TRUE(names(made).contains(QStringLiteral("张伟")));

    gateway.renameMember("10001", QStringLiteral("张伟伟"));
    const QJsonObject again = ask({{"itype", "904"}, {"tmans", "10003"}}).value("object").toObject();
    EXPECT_TRUE(names(again).contains(QStringLiteral("张伟伟")));
    EXPECT_FALSE(names(again).contains(QStringLiteral("张伟")));
    // Starts false, so the check also fails if 10001 is not in the world's member list at all.
    bool listed = false;
    for (const QJsonValue &m : gateway.world().value("members").toArray())
        if (m.toObject().value("mid").toVariant().toString() == "10001")
            listed = m.toObject().value("mName").toString() == QStringLiteral("张伟伟");
    EXPECT_TRUE(listed) << "the world read by every handler names him anew";
}
