// The daily ranking of the fake gateway: the day's order, who may praise
// whom, the praise messages and the timeline's ranking messages built from
// the day's ranking.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayAttendRank.h"
#include "GatewayAttendance.h"
#include "GatewayMessages.h"
#include "HttpProbe.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

// Checks the daily attendance ranking by posting signed envelopes to a gateway started for each
// test and by asking the ranking and message services directly. SetUp overwrites yesterday's
// records in the attendance store, so the order is known: one early punch, one later and one
// missing. The ranking service is built from the attendance and message services, so those two are
// made and installed before it. Requests run through call, and praise is a thin layer over it. The
// expected ranks, praises and message contents follow from the seeded punches.
class GatewayAttendRankTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        attendance = std::make_unique<GatewayAttendance>(gateway);
        attendance->install();
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        rank = std::make_unique<GatewayAttendRank>(gateway, *attendance, *messages);
        rank->install();
        // Yesterday: lina first at 08:01, zhangwei at 08:30, 30005 not at all.
        day = QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0)).toMSecsSinceEpoch();
        auto s = attendance->store();
        std::lock_guard lock(s->mutex);
        // Takes a copy of some existing rule id before the map is cleared. The map must not be
        // empty here, since cbegin() is dereferenced.
        const QString rId = s->ruleOfMember.cbegin().value();
        // Leaves the three members below as the only ones with a rule, so that no other member can
        // enter the day's order.
        s->ruleOfMember.clear();
        // Minutes after 08:00 of the punch; -1 stands for a day without one.
        const QList<QPair<QString, int>> members{{"10001", 30}, {"10002", 1}, {"30005", -1}};
        for (const auto &[mid, minutes] : members) {
            s->companyMembers.insert(mid);
            s->ruleOfMember.insert(mid, rId);
            // The status is set for 30005 as well, so the missing gmtOn is what keeps that member
            // out of the ranking.
            QJsonObject record{{"statusOn", 1}};
            // The time is written as text in milliseconds: 10002 gets day + (480 + 1) * 60000,
            // which is 08:01.
            if (minutes >= 0)
                record.insert("gmtOn", QString::number(day + (8 * 60 + minutes) * 60000LL));
            s->days[mid].insert(day, record);
        }
    }
    void TearDown() override { gateway.stop(); }

    // The envelope is signed with the key of the member in mid, so changing mid changes who asks.
    // The extra fields are appended, not merged; a name from the base list would stand in it
    // twice.
    QJsonObject call(const QString &mid, int itype, const Pairs &extra = {}, const QString &coId = "20001")
    {
        Pairs pairs{{"itype", QString::number(itype)}, {"mCoId", coId}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, mid))).json();
    }
    // The day without zero padding, such as 2026-3-5. The ranking list is asked with this text,
    // the detail and the praises with milliseconds.
    QString dayText() const
    {
        const QDate d = QDateTime::fromMSecsSinceEpoch(day).date();
        return QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month()).arg(d.day());
    }
    // Sends a withdrawal too when itype is kWithdraw, since both take the same fields.
    QJsonObject praise(const QString &from, const QString &to, int itype = GatewayAttendRank::kPraise)
    {
        return call(from, itype, {{"memberId", to}, {"rDate", QString::number(day)}});
    }

    FakeGateway gateway;
    HttpProbe http;
    // Local midnight at the start of yesterday, set once in SetUp, so the records written and the
    // days asked for share one value.
    qint64 day = 0;
    // Members are destroyed in reverse order: the ranking goes before the two services it was
    // given, and the gateway goes last.
    std::unique_ptr<GatewayAttendance> attendance;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayAttendRank> rank;
};

TEST_F(GatewayAttendRankTest, RanksByOnDutyTimeAndRefusesBadDaysAndOutsiders)
{
    const QJsonArray list =
        call("10001", GatewayAttendRank::kRankList, {{"rDate", dayText()}, {"page", "1"}, {"size", "14"}})
            .value("list").toArray();
    // 30005 did not clock in: not ranked.
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).toObject().value("mid").toString(), QStringLiteral("10002"));
    EXPECT_EQ(list.at(1).toObject().value("mid").toString(), QStringLiteral("10001"));
    // Pages count from 1: with one entry a page, page 2 skips 10002 and holds 10001 alone.
    const QJsonArray second =
        call("10001", GatewayAttendRank::kRankList, {{"rDate", dayText()}, {"page", "2"}, {"size", "1"}})
            .value("list").toArray();
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second.at(0).toObject().value("mid").toString(), QStringLiteral("10001"));
    // Five milliseconds past midnight must still find the day. For a member without a punch the
    // rank reads as empty text, whether the field is empty or absent.
    const QJsonObject none =
        call("30005", GatewayAttendRank::kRankDetail, {{"memberId", "30005"}, {"rDate", QString::number(day + 5)}})
            .value("object").toObject();
    EXPECT_EQ(none.value("rank").toString(), QString());

    const QJsonObject mine =
        call("10001", GatewayAttendRank::kRankDetail, {{"memberId", "10001"}, {"rDate", QString::number(day + 5)}})
            .value("object").toObject();
    // The rank is text; a JSON number would read as an empty string here.
    EXPECT_EQ(mine.value("rank").toString(), QStringLiteral("2"));
    EXPECT_EQ(mine.value("firstMemberId").toString(), QStringLiteral("10002"));

    // The answers are fetched while the table is built, so all requests are over before the loop
    // starts. In the case of another's standing, 5 is a readable stamp, so the refusal has to come
    // from the member asked for.
    struct Case {
        const char *name;
        QJsonObject answer;
        QString msg;
    } cases[] = {
        {"no date", call("10001", GatewayAttendRank::kRankList, {{"rDate", "2026-13-40"}, {"page", "1"}, {"size", "14"}}),
         "日期有误"},
        {"stamp no number", call("10001", GatewayAttendRank::kRankDetail, {{"memberId", "10001"}, {"rDate", "x"}}),
         "日期有误"},
        {"another's standing", call("10001", GatewayAttendRank::kRankDetail, {{"memberId", "10002"}, {"rDate", "5"}}),
         "只能查看自己的排名"},
        {"another company", call("10001", GatewayAttendRank::kRankList, {{"rDate", dayText()}, {"page", "1"}, {"size", "14"}}, "29999"),
         "你不是该企业的成员"},
    };
    for (const Case &c : cases) {
        EXPECT_LT(c.answer.value("ret").toInt(), 0) << c.name;
        EXPECT_EQ(c.answer.value("msg").toString(), c.msg) << c.name;
    }
}

TEST_F(GatewayAttendRankTest, PraiseOnceNeverOneselfWithdrawOnlyOnesOwnAndTellThePraised)
{
    EXPECT_EQ(praise("10001", "10001").value("msg").toString(), QStringLiteral("不能给自己点赞"));
    EXPECT_EQ(praise("10001", "10002").value("ret").toInt(), 0);
    EXPECT_EQ(praise("10001", "10002").value("msg").toString(), QStringLiteral("你已经赞过了"));
    // 30005 cannot take back the praise of 10001, which is still found in the list below.
    EXPECT_EQ(praise("30005", "10002", GatewayAttendRank::kWithdraw).value("msg").toString(),
              QStringLiteral("你还没有赞过"));
    // Entry 0 is 10002, the first of the day. One praise in its list shows that the refused repeat
    // added nothing.
    const QJsonArray praises = rank->ranking(day).at(0).toObject().value("praiseList").toArray();
    ASSERT_EQ(praises.size(), 1);
    EXPECT_EQ(praises.at(0).toObject().value("mid").toString(), QStringLiteral("10001"));

    const QJsonArray inbox = call("10002", 371).value("list").toArray();
    ASSERT_FALSE(inbox.isEmpty());
    const QJsonObject message = inbox.last().toObject();
    // Going through a variant accepts the type as a number or as text.
    EXPECT_EQ(message.value("btype").toVariant().toString(), QStringLiteral("2131"));
    EXPECT_EQ(message.value("warn_type").toInt(), 1);
    // The content may come as a nested object or as JSON text, so both forms are read.
    const QJsonValue raw = message.value("content");
    const QJsonObject content =
        raw.isObject() ? raw.toObject() : QJsonDocument::fromJson(raw.toString().toUtf8()).object();
    EXPECT_EQ(content.value("nName").toString(), QStringLiteral("张伟"));
    EXPECT_EQ(content.value("mid").toString(), QStringLiteral("10001"));
    EXPECT_EQ(content.value("recordDate").toString(), QString::number(day));

    EXPECT_EQ(praise("10001", "10002", GatewayAttendRank::kWithdraw).value("ret").toInt(), 0);
    EXPECT_TRUE(rank->ranking(day).at(0).toObject().value("praiseList").toArray().isEmpty());

    // lina turned praise reminders off: the next praise comes silently.
    EXPECT_EQ(call("10002", GatewayAttendance::kSaveSetting, {{"praiseRemind", "2"}}).value("ret").toInt(), 0);
    // Accepted again because the earlier praise was withdrawn. The message still arrives, but with
    // warn_type 0 instead of 1.
    EXPECT_EQ(praise("10001", "10002").value("ret").toInt(), 0);
    const QJsonArray after = call("10002", 371).value("list").toArray();
    EXPECT_EQ(after.last().toObject().value("warn_type").toInt(), 0);
}

TEST_F(GatewayAttendRankTest, TimelineRankingMessagesTakeTheDaysChampion)
{
    const auto filter = messages->timelineFilter();
    ASSERT_TRUE(filter);
    // With back 1 the filter fills in yesterday's ranking. The reader is 10001, who came second,
    // yet the rank is 1 because the content describes the champion.
    const QJsonObject built = filter(QJsonObject{{"to", "10001"}, {"btype", 2130}, {"back", 1}, {"content", QJsonObject{}}});
    const QJsonObject content = built.value("content").toObject();
    EXPECT_EQ(content.value("firstMemberId").toString(), QStringLiteral("10002"));
    EXPECT_EQ(content.value("rank").toString(), QStringLiteral("1"));
    EXPECT_EQ(content.value("recordDate").toString(), QString::number(day));
    // Eight hours and one minute after midnight, the 08:01 punch of 10002.
    EXPECT_EQ(content.value("gmtOnDuty").toString(), QString::number(day + 8 * 3600000LL + 60000));
    EXPECT_TRUE(built.value("warn_content").toString().contains(QStringLiteral("打卡排行冠军")));

    const QJsonObject praised =
        filter(QJsonObject{{"to", "10001"}, {"btype", 2131}, {"from", "10002"}, {"content", QJsonObject{}}});
    EXPECT_EQ(praised.value("content").toObject().value("nName").toString(), QStringLiteral("李娜"));
    // The filter turns the sender's id into a name in the content and drops the field itself.
    EXPECT_FALSE(praised.contains("from"));
    // Other messages pass unchanged.
    const QJsonObject other{{"to", "10001"}, {"btype", 1933}, {"content", QJsonObject{{"aOpen", "1"}}}};
    EXPECT_EQ(filter(other), other);
}

}  // namespace
