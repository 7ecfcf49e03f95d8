// The work circle of the fake gateway: what each member sees of his
// friends' posts by scope, who may change what, and the messages a change
// queues.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayContacts.h"
#include "GatewayLabels.h"
#include "GatewayMessages.h"
#include "GatewayWorkCircle.h"
#include "HttpProbe.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

class GatewayWorkCircleTest : public ::testing::Test {
protected:
    static inline const QString kMe = QStringLiteral("10001");
    static inline const QString kLina = QStringLiteral("10002");

    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        contacts = std::make_unique<GatewayContacts>(gateway);
        contacts->install();
        labels = std::make_unique<GatewayLabels>(gateway, *contacts);
        labels->install();
        circle = std::make_unique<GatewayWorkCircle>(gateway, *contacts, *messages);
        circle->install();
    }
    void TearDown() override
    {
        gateway.stop();
        circle.reset();
    }

    QJsonObject call(int itype, const Pairs &extra, const QString &mid)
    {
        Pairs pairs{{"itype", QString::number(itype)}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, mid))).json();
    }
    QStringList page(const QString &mid, const QString &nextId = {})
    {
        Pairs extra{{"size", "100"}, {"forReply", "1"}};
        if (!nextId.isEmpty())
            extra.append({"nextId", nextId});
        QStringList out;
        for (const QJsonValue &v : call(1408, extra, mid).value("list").toArray())
            out.append(v.toObject().value("msgId").toString());
        return out;
    }
    QString post(const QString &from, int authority, const QString &labelIds = {})
    {
        return circle
            ->act(QJsonObject{{"from", from}, {"action", "post"}, {"content", "x"}, {"authority", authority},
                              {"labelIds", labelIds}})
            .value("msgId")
            .toString();
    }
    int ret(const QJsonObject &answer) { return answer.value("ret").toInt(-99); }

    FakeGateway gateway;
    HttpProbe http;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayContacts> contacts;
    std::unique_ptr<GatewayLabels> labels;
    std::unique_ptr<GatewayWorkCircle> circle;
};

TEST_F(GatewayWorkCircleTest, EachMemberSeesWhatTheScopeOfAFriendsPostAllows)
{
    const QList<GeneratedPerson> friends = contacts->friendsOf(kMe);
    ASSERT_GE(friends.size(), 2);
    // The label "大学同学" holds the first friend, not the second.
    const QJsonArray first = QJsonDocument::fromJson(contacts->labelListOf(kMe, friends.at(0).mid).toUtf8()).array();
    ASSERT_FALSE(first.isEmpty());
    const QString lid = QString::number(first.first().toObject().value("lid").toInteger());
    ASSERT_TRUE(QJsonDocument::fromJson(contacts->labelListOf(kMe, friends.at(1).mid).toUtf8()).array().isEmpty());

    struct Case {
        const char *name;
        int authority;
        bool firstSees, secondSees, linaSees, strangerSees;
    };
    const Case cases[] = {
        {"public", 1, true, true, true, false},
        {"private", 2, false, false, false, false},
        {"shown to the label", 3, true, false, false, false},
        {"hidden from the label", 4, false, true, true, false},
    };
    for (const Case &c : cases) {
        const QString id = post(kMe, c.authority, c.authority > 2 ? lid : QString());
        ASSERT_FALSE(id.isEmpty()) << c.name;
        EXPECT_TRUE(page(kMe).contains(id)) << c.name;
        EXPECT_EQ(page(friends.at(0).mid).contains(id), c.firstSees) << c.name;
        EXPECT_EQ(page(friends.at(1).mid).contains(id), c.secondSees) << c.name;
        EXPECT_EQ(page(kLina).contains(id), c.linaSees) << c.name;
        EXPECT_EQ(page(QStringLiteral("55555")).contains(id), c.strangerSees) << c.name;
        EXPECT_EQ(ret(call(1415, {{"msId", id}}, kLina)), c.linaSees ? 0 : -1) << c.name;
    }

    // Pages run newest first and below "nextId".
    const QStringList all = page(kMe);
    ASSERT_GE(all.size(), 3);
    EXPECT_EQ(page(kMe, all.at(1)).first(), all.at(2));
}

TEST_F(GatewayWorkCircleTest, OnlyAuthorsDeleteAndEveryChangeReachesWhomItConcerns)
{
    const QString id = post(kMe, 1);
    const qsizetype before = messages->inbox(kMe).size();
    const QJsonObject reply = call(1409, {{"msId", id}, {"content", "好看"}, {"status", "1"}}, kLina);
    ASSERT_EQ(ret(reply), 0);
    const QString replyId = reply.value("object").toObject().value("replyId").toString();
    EXPECT_EQ(ret(call(1412, {{"msId", id}}, kLina)), 0);
    EXPECT_EQ(messages->inbox(kMe).size(), before + 2);

    // The member answers her: she hears of it.
    const qsizetype hers = messages->inbox(kLina).size();
    EXPECT_EQ(ret(call(1409, {{"msId", id}, {"content", "谢谢"}, {"upId", replyId}}, kMe)), 0);
    EXPECT_EQ(messages->inbox(kLina).size(), hers + 1);

    struct Refusal {
        const char *name;
        int itype;
        Pairs pairs;
        QString from;
    };
    const Refusal refusals[] = {
        {"empty reply", 1409, {{"msId", id}, {"content", "  "}}, kLina},
        {"answer to no reply", 1409, {{"msId", id}, {"content", "x"}, {"upId", "999999"}}, kLina},
        {"unknown post", 1409, {{"msId", "123"}, {"content", "x"}}, kLina},
        {"malformed id", 1415, {{"msId", "1 or 1=1"}}, kLina},
        {"another's reply", 1410, {{"replyId", replyId}}, kMe},
        {"another's post", 1414, {{"msId", id}}, kLina},
        {"a stranger's praise", 1412, {{"msId", id}}, QStringLiteral("55555")},
    };
    for (const Refusal &r : refusals) {
        const QJsonObject answer = call(r.itype, r.pairs, r.from);
        EXPECT_EQ(ret(answer), -1) << r.name;
        EXPECT_FALSE(answer.value("msg").toString().isEmpty()) << r.name;
    }
    EXPECT_EQ(circle->post(id).value("replyList").toArray().size(), 2);

    EXPECT_EQ(ret(call(1410, {{"replyId", replyId}}, kLina)), 0);
    EXPECT_EQ(ret(call(1414, {{"msId", id}}, kMe)), 0);
    EXPECT_TRUE(circle->post(id).isEmpty());
    EXPECT_EQ(ret(call(1415, {{"msId", id}}, kMe)), -1);
}

}  // namespace

namespace {

TEST_F(GatewayWorkCircleTest, ARestartKeepsPostsRepliesPraiseAndIds)
{
    const QString id = post(kMe, 1);
    ASSERT_EQ(ret(call(1409, {{"msId", id}, {"content", "好看"}}, kLina)), 0);
    ASSERT_EQ(ret(call(1412, {{"msId", id}}, kLina)), 0);
    const QString gone = post(kMe, 1);
    ASSERT_EQ(ret(call(1414, {{"msId", gone}}, kMe)), 0);

    GatewayWorkCircle restarted(gateway, *contacts, *messages);
    restarted.restoreState(circle->saveState());
    EXPECT_EQ(restarted.postIds(), circle->postIds());
    EXPECT_EQ(restarted.post(id), circle->post(id));
    EXPECT_TRUE(restarted.post(gone).isEmpty());
    // New ids go on after the kept ones.
    const QString next = restarted.act(QJsonObject{{"from", kMe}, {"action", "post"}, {"content", "y"}}).value("msgId").toString();
    EXPECT_GT(next.toLongLong(), gone.toLongLong());
}

}  // namespace

namespace {

TEST_F(GatewayWorkCircleTest, APublishedPostReachesExactlyItsLabelAndRemindsOnlyThoseWhoSeeIt)
{
    const QList<GeneratedPerson> friends = contacts->friendsOf(kMe);
    ASSERT_GE(friends.size(), 2);
    const QString inLabel = friends.at(0).mid;
    const QString outside = friends.at(1).mid;
    const QJsonArray held = QJsonDocument::fromJson(contacts->labelListOf(kMe, inLabel).toUtf8()).array();
    ASSERT_FALSE(held.isEmpty());
    const QString lid = QString::number(held.first().toObject().value("lid").toInteger());

    const qsizetype inBefore = messages->inbox(inLabel).size();
    const qsizetype outBefore = messages->inbox(outside).size();
    const QJsonObject answer = call(1407,
                                    {{"content", "只给同学看"}, {"isPub", "3"}, {"labels", lid},
                                     {"mids", inLabel + "," + outside}, {"gmtCreate", "1700000000000"},
                                     {"adName", "公司"}, {"addr", "科技园"}, {"pointx", "1.5"}, {"pointy", "2.5"}},
                                    kMe);
    ASSERT_EQ(ret(answer), 0) << answer.value("msg").toString().toStdString();
    const QJsonObject posted = answer.value("object").toObject();
    const QString id = posted.value("msgId").toString();
    EXPECT_EQ(messages->inbox(inLabel).size(), inBefore + 1);
    EXPECT_EQ(messages->inbox(outside).size(), outBefore);
    // Only the reminded friend who may see the post stays reminded.
    const QJsonArray warned = posted.value("warnMans").toArray();
    ASSERT_EQ(warned.size(), 1);
    EXPECT_EQ(warned.first().toObject().value("mid").toString(), inLabel);
    EXPECT_EQ(posted.value("adName").toString(), "公司");
    EXPECT_TRUE(page(inLabel).contains(id));
    EXPECT_FALSE(page(outside).contains(id));

    struct Refusal {
        const char *name;
        Pairs pairs;
    };
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten << QStringLiteral("uploads/f%1.jpg").arg(i);
    const Refusal refusals[] = {
        {"nothing to show", {{"isPub", "1"}}},
        {"partial scope without labels", {{"content", "x"}, {"isPub", "4"}}},
        {"a label of someone else", {{"content", "x"}, {"isPub", "3"}, {"labels", "987654"}}},
        {"more than nine files", {{"content", "x"}, {"fiIds", ten.join(',')}}},
        {"a file never uploaded", {{"content", "x"}, {"fiIds", "uploads/nobody.jpg"}}},
    };
    const QStringList before = circle->postIds();
    for (const Refusal &r : refusals) {
        const QJsonObject refused = call(1407, r.pairs, kMe);
        EXPECT_EQ(ret(refused), -1) << r.name;
        EXPECT_FALSE(refused.value("msg").toString().isEmpty()) << r.name;
    }
    EXPECT_EQ(circle->postIds(), before);
}

}  // namespace
