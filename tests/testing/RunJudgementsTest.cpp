// The random-input run's judgements over what it read: texts compared with
// a fresh screen, items made twice (alone and through the gateway), and
// cut texts.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayContacts.h"
#include "GatewayLogin.h"
#include "GatewayMadeTwice.h"
#include "GatewayMessages.h"
#include "GatewayWorkCircle.h"
#include "HttpProbe.h"
#include "RunJudgements.h"
#include "TestSupport.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <atomic>

using namespace RunJudgements;

TEST(RunJudgementsTest, TextsLeaveOutTimesAndAgesAndCompareAsAMultiset)
{
    const QStringList shown = comparableTexts({QStringLiteral(" 周报 "), QStringLiteral("刚刚"), QStringLiteral("5分钟前"),
                                               QStringLiteral("10:42"), QStringLiteral("昨天 09:30"),
                                               QStringLiteral("上午 8:20"), QStringLiteral("凌晨 4:53"),
                                               QStringLiteral("2026-12-17 08:00"), QStringLiteral("12月17日"),
                                               QStringLiteral("李娜"), QStringLiteral("李娜"), QString(),
                                               QStringLiteral("审批中")});
    EXPECT_EQ(shown, (QStringList{QStringLiteral("周报"), QStringLiteral("审批中"), QStringLiteral("李娜"),
                                  QStringLiteral("李娜")}));
    // An amount stays; a bare count (a badge) goes.
    EXPECT_EQ(comparableTexts({QStringLiteral("3"), QStringLiteral("99+"), QStringLiteral("12.50")}),
              QStringList{QStringLiteral("12.50")});

    const QStringList fresh = comparableTexts({QStringLiteral("周报"), QStringLiteral("已撤回"), QStringLiteral("李娜"),
                                               QStringLiteral("3小时前")});
    const TextDifference diff = difference(shown, fresh);
    EXPECT_EQ(diff.onlyShown, (QStringList{QStringLiteral("审批中"), QStringLiteral("李娜")}));
    EXPECT_EQ(diff.onlyFresh, QStringList{QStringLiteral("已撤回")});
    EXPECT_TRUE(difference(fresh, fresh).isEmpty());
    EXPECT_TRUE(isStale(diff));
    // Texts on one side only: a part not loaded yet, no stale one.
    EXPECT_FALSE(isStale(difference(comparableTexts({"张伟", "设置"}), comparableTexts({"设置"}))));

    // A day or a time beside other words goes, the words stay.
    EXPECT_EQ(comparableTexts({QStringLiteral("0.00KB  2027/01/02"), QStringLiteral("会议 下午 3:00 三楼"),
                               QStringLiteral("昨天 09:30")}),
              (QStringList{QStringLiteral("0.00KB"), QStringLiteral("会议 三楼")}));
    EXPECT_TRUE(isStale(difference(comparableTexts({QStringLiteral("1.20KB  2027/01/02")}),
                                   comparableTexts({QStringLiteral("0.00KB")}))));
}

TEST(RunJudgementsTest, AFreshScreenOfAnotherObjectIsNoComparison)
{
    const QStringList shown = comparableTexts({"会议信息", "主题", "周会", "地点", "三楼"});
    EXPECT_TRUE(sameObject(shown, comparableTexts({"会议信息", "主题", "月会", "地点", "三楼"})));
    EXPECT_FALSE(sameObject(shown, comparableTexts({"详细资料", "手机", "邮箱"})));
    EXPECT_FALSE(sameObject(shown, {}));
}

TEST(RunJudgementsTest, MadeIdsAreTheAnswersIdsTheRequestDidNotName)
{
    const QMap<QString, QString> asked{{"itype", "1801"}, {"mid", "10001"}, {"aId", "77"}, {"content", "请假"}};
    struct Case {
        const char *name;
        QJsonObject answer;
        QStringList ids;
    };
    const Case cases[] = {
        {"a new item", QJsonObject{{"ret", 0}, {"object", QJsonObject{{"aId", "901"}, {"mid", "10001"}}}}, {"901"}},
        {"a bare id", QJsonObject{{"ret", 0}, {"object", 902}}, {"902"}},
        {"an edit of the named item", QJsonObject{{"ret", 0}, {"object", QJsonObject{{"aId", "77"}}}}, {}},
        {"the named item with what it refers to",
         QJsonObject{{"ret", 0}, {"object", QJsonObject{{"aId", "77"}, {"principalId", "867"}}}}, {}},
        {"a refusal", QJsonObject{{"ret", -1}, {"object", QJsonObject{{"aId", "903"}}}}, {}},
        {"a list", QJsonObject{{"ret", 0}, {"list", QJsonArray{QJsonObject{{"aId", "904"}}}}}, {}},
        {"an empty answer", QJsonObject{{"ret", 0}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(madeIds(c.answer, asked), c.ids);
    }
    // A page asked for with the envelope alone names its newest id.
    const QMap<QString, QString> page{{"itype", "1550"}, {"mid", "10001"}, {"mCoId", "20002"}, {"s", "2"},
                                      {"version", "5.32"}, {"sign", "x"}};
    EXPECT_TRUE(madeIds(QJsonObject{{"ret", 0}, {"object", QJsonObject{{"lastId", "1798856396391"}}}}, page).isEmpty());
    // A member's profile asked for by the member it names, with the ids of
    // his department and company: nothing made.
    const QMap<QString, QString> profile{{"itype", "1253"}, {"mid", "10001"}, {"fmid", "10003"}};
    EXPECT_TRUE(madeIds(QJsonObject{{"ret", 0}, {"object", QJsonObject{{"fmid", "10003"}, {"departmentId", "18"}}}}, profile)
                    .isEmpty());
    // A company's administrator asked for by the company alone, another
    // member by then: nothing made.
    const QMap<QString, QString> administrator{{"itype", "106"}, {"mid", "10001"}, {"coId", "20001"}};
    EXPECT_TRUE(madeIds(QJsonObject{{"ret", 0}, {"object", QJsonObject{{"mid", "10004"}, {"dId", "32"}}}}, administrator)
                    .isEmpty());
    EXPECT_EQ(contentOf({{"sign", "x"}, {"b", "2"}, {"a", "1"}}), QStringLiteral("a=1&b=2"));
}

TEST(RunJudgementsTest, OneMembersSameSendAnsweredTwiceWithinTheWindowIsMadeTwice)
{
    auto made = [](const char *member, int itype, const char *content, qint64 at, QStringList ids) {
        return Made{QString::fromUtf8(member), itype, QString::fromUtf8(content), at, std::move(ids)};
    };
    const QList<Made> log = {
        made("10001", 1801, "content=请假", 1000, {"901"}),
        made("10002", 1801, "content=请假", 1500, {"902"}),   // another member
        made("10001", 1802, "content=请假", 1600, {"903"}),   // another kind
        made("10001", 1801, "content=出差", 1700, {"904"}),   // another content
        made("10001", 1801, "content=请假", 3000, {"905"}),   // the same, 2 s later: twice
        made("10001", 1801, "content=请假", 40000, {"906"}),  // the same, much later: a new action
        made("10001", 505, "msId=7", 41000, {"8"}),
        made("10001", 505, "msId=7", 41200, {"8"}),           // the same item answered again
    };
    const QList<MadeTwice> found = madeTwice(log, 10000);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.at(0).first.ids, QStringList{"901"});
    EXPECT_EQ(found.at(0).second.ids, QStringList{"905"});
}

TEST(RunJudgementsTest, TheGatewayNamesASendMadeTwiceAndNotOneMadeOnce)
{
    FakeGateway gateway;
    ASSERT_TRUE(gateway.start());
    gateway.setSessionKey(QStringLiteral("key"));
    GatewayMadeTwice made(gateway);
    made.install();
    gateway.setObserver([&made](const GatewayRequest &r) { made.note(r); });
    std::atomic<int> next{900};
    gateway.on(1801, [&](const GatewayRequest &) {
        return QJsonObject{{"ret", 0}, {"object", QJsonObject{{"aId", QString::number(++next)}}}};
    });
    const EnvelopeBuilder::Pairs pairs = {{"itype", "1801"}, {"mid", "10001"}, {"content", "请假"}};
    HttpProbe http;
    const QString service = gateway.baseUrl() + QStringLiteral("gateWay.do");
    auto twice = [&] { return http.get(gateway.baseUrl() + QStringLiteral("local/made_twice")).json(); };
    ASSERT_EQ(http.post(service, EnvelopeBuilder::body(pairs, QStringLiteral("key"))).status, 200);
    EXPECT_TRUE(twice().value("list").toArray().isEmpty());
    ASSERT_EQ(http.post(service, EnvelopeBuilder::body(pairs, QStringLiteral("key"))).status, 200);
    const QJsonArray list = twice().value("list").toArray();
    ASSERT_EQ(list.size(), 1);
    const QJsonObject first = list.at(0).toObject();
    EXPECT_EQ(first.value("member").toString(), QStringLiteral("10001"));
    EXPECT_EQ(first.value("itype").toInt(), 1801);
    EXPECT_EQ(first.value("ids").toArray(), (QJsonArray{"901", "902"}));
    // The pairs' names only: a value may be a password.
    EXPECT_EQ(first.value("keys").toString(), QStringLiteral("content,itype,mid"));
}

TEST(RunJudgementsTest, TheSeededWorldNamesAPostSentTwiceWithinSecondsButNotOneSentAgainLaterOrARead)
{
    // The old fault replayed: the member's send goes out twice with the same
    // content, and the seeded work circle answers each with a post of its own.
    struct Row {
        const char *name;
        int itype;
        EnvelopeBuilder::Pairs pairs;
        qint64 apartMs;
        bool found;
    };
    const Row rows[] = {
        {"a post sent twice 2 s apart", 1407,
         {{"content", "周报已交"}, {"isPub", "1"}, {"gmtCreate", "1700000000000"}}, 2000, true},
        {"the same post sent again 20 s later", 1407,
         {{"content", "周报已交"}, {"isPub", "1"}, {"gmtCreate", "1700000000000"}}, 20000, false},
        {"the posts read twice", 1408, {{"size", "20"}, {"forReply", "1"}}, 2000, false},
    };
    const QString kMe = QStringLiteral("10001");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        FakeGateway gateway;
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        GatewayMessages messages(gateway);
        messages.install();
        GatewayContacts contacts(gateway);
        contacts.install();
        GatewayWorkCircle circle(gateway, contacts, messages);
        circle.install();
        GatewayMadeTwice made(gateway);
        made.install();
        std::atomic<qint64> now{1'800'000'000'000};
        made.setClock([&now] { return now.load(); });
        gateway.setObserver([&made](const GatewayRequest &r) { made.note(r); });

        EnvelopeBuilder::Pairs pairs{{"itype", QString::number(row.itype)}, {"mid", kMe}, {"s", "2"}, {"version", "5.32"}};
        pairs += row.pairs;
        HttpProbe http;
        const QString key = loggedInKey(gateway, kMe);
        QStringList answered;
        for (int send = 0; send < 2; ++send) {
            if (send)
                now += row.apartMs;
            const QJsonObject answer = http.post(gateway.baseUrl() + QStringLiteral("gateWay.do"),
                                                 EnvelopeBuilder::body(pairs, key)).json();
            ASSERT_EQ(answer.value("ret").toInt(-99), 0) << answer.value("msg").toString().toStdString();
            answered << answer.value("object").toObject().value("msgId").toString();
        }
        if (row.itype == 1407) {
            ASSERT_FALSE(answered.at(0).isEmpty());
            ASSERT_NE(answered.at(0), answered.at(1));  // two posts on the server
        }
        const QJsonArray list = http.get(gateway.baseUrl() + QStringLiteral("local/made_twice")).json().value("list").toArray();
        if (!row.found) {
            EXPECT_TRUE(list.isEmpty()) << QJsonDocument(list).toJson().toStdString();
            continue;
        }
        ASSERT_EQ(list.size(), 1);
        const QJsonObject twice = list.at(0).toObject();
        EXPECT_EQ(twice.value("member").toString(), kMe);
        EXPECT_EQ(twice.value("itype").toInt(), 1407);
        const QJsonArray ids = twice.value("ids").toArray();
        ASSERT_EQ(ids.size(), 2);
        for (int send = 0; send < 2; ++send)
            EXPECT_TRUE(ids.at(send).toString().split(QLatin1Char(',')).contains(answered.at(send)))
                << ids.at(send).toString().toStdString();
        EXPECT_EQ(twice.value("apartMs").toInteger(), row.apartMs);
    }
}

TEST(RunJudgementsTest, ATextWiderThanItsBoxIsCutUnlessItEndsInAnEllipsis)
{
    EXPECT_TRUE(cutWithoutEllipsis(QStringLiteral("客户来源"), 70.0, 60.0));
    EXPECT_FALSE(cutWithoutEllipsis(QStringLiteral("客户…"), 70.0, 60.0));
    EXPECT_FALSE(cutWithoutEllipsis(QStringLiteral("客户..."), 70.0, 60.0));
    EXPECT_FALSE(cutWithoutEllipsis(QStringLiteral("客户来源"), 63.5, 60.0));
    EXPECT_FALSE(cutWithoutEllipsis(QString(), 70.0, 60.0));
}

TEST(RunJudgementsTest, ATextElidedDownToItsEllipsisIsCut)
{
    struct Case {
        const char *shown;
        const char *whole;
        bool cut;
    };
    const Case cases[] = {
        {"\u2026", "客户来源", true},
        {"客\u2026", "客户来源", true},
        {" 客 \u2026 ", "客户来源", true},
        {"A...", "ABCDEF", true},
        {"\U0001F600\u2026", "\U0001F600\U0001F600\U0001F600", true},  // one glyph of two halves
        {"客户\u2026", "客户来源", false},
        {"客户来源", "客户来源", false},
        {"\u2026", "\u2026", false},  // the text itself: work going on
        {"", "客户来源", true},  // not even the ellipsis fits
        {"", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(cutToItsEllipsis(QString::fromUtf8(c.shown), QString::fromUtf8(c.whole)), c.cut);
    }
}
