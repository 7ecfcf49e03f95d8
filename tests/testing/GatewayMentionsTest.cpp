// Mentions as the server reads them: each token becomes "@name" for readers
// and names its member, whose "@我的" list then holds the post.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayColleagueCircle.h"
#include "GatewayDiscussion.h"
#include "GatewayMentions.h"
#include "GatewayMessages.h"
#include "GatewayTasks.h"
#include "HttpProbe.h"
#include "SourceTree.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

// Sets up the messages and the colleague circle for every test; tasks and discussions are built
// only in the test that needs them. Mentions are checked at three points: the resolved text, the
// list of the member named, and the growth of inboxes.
class GatewayMentionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        circle = std::make_unique<GatewayColleagueCircle>(gateway, *messages);
        circle->install();
    }
    // Runs before the members are destroyed, so the gateway has stopped by the time the circle and
    // the messages go.
    void TearDown() override { gateway.stop(); }

    QJsonObject call(const QString &mid, int itype, const Pairs &extra)
    {
        Pairs pairs{{"itype", QString::number(itype)}, {"mCoId", "20001"}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, mid))).json();
    }

    // Fetches the list as `mid` himself, since each member sees only his own, and reduces it to
    // post ids.
    QStringList mentionsOf(const QString &mid)
    {
        const Pairs pairs{{"itype", "514"}, {"mid", mid}, {"mCoId", "20001"}, {"s", "2"}, {"version", "5.32"}};
        QStringList out;
        for (const QJsonValue &v :
             http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, mid))).json().value("list").toArray())
            out.append(v.toObject().value("msgId").toString());
        return out;
    }

    FakeGateway gateway;
    HttpProbe http;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayColleagueCircle> circle;
};

}  // namespace

TEST_F(GatewayMentionsTest, TokensReadAsNamesAndNameTheirMembers)
{
    // Built from the world alone, so the resolver is tested without any request.
    const GatewayMentions mentions(gateway.world());
    struct Case {
        const char *name;
        QString content, shown;
        QStringList mids;
    };
    // A token is "@[name:account]", where the account may be a number, a mobile or an e-mail
    // address. If the account is unknown, the name decides, so "nobody" still leads to 10002.
    // Departments and labels use the full-width colon and name no member; of "标签：司机：7" only the
    // middle part is shown. Brackets without a colon, as in "a@[b]", stay as they are.
    const Case cases[] = {
        {"account number", "@[李娜:lina] 看一下", "@李娜 看一下", {"10002"}},
        {"mobile and e-mail", "@[王强:13800000003]和@[张伟:zhangwei@example.com]", "@王强和@张伟", {"10003", "10001"}},
        {"twice, told once", "@[李娜:lina]@[李娜:lina]", "@李娜@李娜", {"10002"}},
        {"department", QStringLiteral("@[研发部\uFF1A3]开会"), "@研发部开会", {}},
        {"label", QStringLiteral("@[标签\uFF1A司机\uFF1A7]"), "@司机", {}},
        {"unknown account, name alone", "@[李娜:nobody]", "@李娜", {"10002"}},
        {"no token", "邮件 a@[b] 和 @李娜", "邮件 a@[b] 和 @李娜", {}},
    };
    for (const Case &c : cases) {
        const GatewayMentions::Resolved r = mentions.resolve(c.content);
        EXPECT_EQ(r.text.toStdString(), c.shown.toStdString()) << c.name;
        // Joining the ids compares their order too, which is that of the text: 10003 before 10001
        // in the second row.
        EXPECT_EQ(r.mids.join(',').toStdString(), c.mids.join(',').toStdString()) << c.name;
    }
}

TEST_F(GatewayMentionsTest, ACirclePostAndReplyWithTokensReachTheMembersMentioned)
{
    const QString msgId = circle->act({{"from", "10001"}, {"action", "post"},
                                       {"content", "@[李娜:lina] 和 @[王强:13800000003] 请看"}})
                              .value("msgId").toString();
    ASSERT_FALSE(msgId.isEmpty());
    // The stored post already holds the names, so readers never get the tokens.
    EXPECT_EQ(circle->post(msgId).value("content").toString(), QStringLiteral("@李娜 和 @王强 请看"));
    EXPECT_TRUE(mentionsOf("10002").contains(msgId));
    EXPECT_TRUE(mentionsOf("10003").contains(msgId));
    // The author is not named in the text and must not find his own post there.
    EXPECT_FALSE(mentionsOf("10001").contains(msgId));

    // A reply mentioning wangqiang tells him, and reads with the name.
    const qsizetype wangBefore = messages->inbox("10003").size();
    ASSERT_EQ(circle->act({{"from", "10002"}, {"action", "reply"}, {"msgId", msgId}, {"content", "同意 @[王强:wangqiang]"}})
                  .value("ret").toInt(), 0);
    const QJsonArray replies = circle->post(msgId).value("replyList").toArray();
    ASSERT_FALSE(replies.isEmpty());
    EXPECT_EQ(replies.last().toObject().value("content").toString(), QStringLiteral("同意 @王强"));
    // Checks only that the inbox grew; how many messages the reply brings is left open.
    EXPECT_GT(messages->inbox("10003").size(), wangBefore);
}

TEST_F(GatewayMentionsTest, ProgressAndDiscussionTextsReadWithNamesAndTellTheMembersMentioned)
{
    GatewayTasks tasks(gateway, *messages);
    tasks.install();
    GatewayDiscussion discussions(gateway, *messages);
    discussions.install();
    // The same text goes into a task entry and a discussion message, and both must read alike.
    const QString said = QStringLiteral("@[李娜:lina] 和 @[王强:wangqiang] 看下");
    const QString shown = QStringLiteral("@李娜 和 @王强 看下");

    // A task of zhangwei and lina that every colleague may see; wangqiang
    // is not one of its members, yet is told of the entry naming him.
    const QString tkId =
        tasks.apply({{"action", "create"}, {"from", "10001"}, {"title", "月报"}, {"tMans", QJsonArray{"10002"}}})
            .value("tkId").toString();
    ASSERT_FALSE(tkId.isEmpty());
    const qsizetype lina = messages->inbox("10002").size();
    const qsizetype wang = messages->inbox("10003").size();
    const QJsonObject entry = call("10001", 706, {{"tkId", tkId}, {"content", said}}).value("object").toObject();
    EXPECT_EQ(entry.value("content").toString(), shown);
    QStringList named;
    for (const QJsonValue &m : entry.value("atmans").toArray())
        named << m.toObject().value("mid").toString() + ":" + m.toObject().value("mName").toString();
    // `atmans` carries id and name of each member in the order of the text, whether or not he
    // belongs to the task.
    EXPECT_EQ(named, (QStringList{"10002:李娜", "10003:王强"}));
    // 10002 is a member of the task and is also mentioned, yet gets one message and not two.
    EXPECT_EQ(messages->inbox("10002").size(), lina + 1);
    EXPECT_EQ(messages->inbox("10003").size(), wang + 1);
    // Read back as another member, to show that the names are in the stored entry and not just in
    // the answer to its author.
    const QJsonArray listed = call("10002", 703, {{"tkId", tkId}}).value("list").toArray();
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed.first().toObject().value("content").toString(), shown);

    // A discussion message.
    const QString dId = call("10001", 904, {{"tmans", "10002"}}).value("object").toObject().value("dId").toString();
    ASSERT_FALSE(dId.isEmpty());
    // The default of -1 makes an answer without `ret` fail instead of passing as 0.
    ASSERT_EQ(call("10001", 906, {{"dId", dId}, {"content", said}}).value("ret").toInt(-1), 0);
    // Read from the handler itself, so this is the text as kept, with the new message last.
    const QList<QJsonObject> rows = discussions.messages(dId);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.last().value("content").toString(), shown);
}
