// Join applications and invitations of the fake gateway: who may list and
// answer them, what an answer does to the company and the inboxes, the
// codes for applications decided before, and what a restart keeps.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayContactMessages.h"
#include "GatewayContacts.h"
#include "GatewayJoinApplications.h"
#include "GatewayMessages.h"
#include "HttpProbe.h"
#include "SourceTree.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

// Each test gets its own gateway, loaded from world.json and started on its own, so an application
// decided in one test is undecided again in the next. Requests travel over HTTP as a given member,
// while their effects are mostly read straight from the handler objects. A wrong answer can thus
// be told apart from a wrong state.
class GatewayJoinApplicationsTest : public ::testing::Test {
protected:
    // The order matters: the world is loaded before any handler is built, and each handler is
    // built from ones that already exist. A failed ASSERT here is fatal, so GoogleTest skips the
    // test body instead of running it with null pointers.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        contacts = std::make_unique<GatewayContacts>(gateway);
        contacts->install();
        contactMessages = std::make_unique<GatewayContactMessages>(gateway, *contacts, *messages);
        contactMessages->install();
        applications = std::make_unique<GatewayJoinApplications>(gateway, *contacts, *messages, *contactMessages);
        applications->install();
    }

    // Sends one request in the name of `mid`, with the key that loggedInKey gives for that member,
    // and returns the parsed answer. The company defaults to 20001; tests pass another one to act
    // from outside. Fields in `extra` are added after the fixed ones and do not replace them.
    QJsonObject call(const QString &mid, int itype, const Pairs &extra = {}, const QString &coId = "20001")
    {
        Pairs pairs{{"itype", QString::number(itype)}, {"mCoId", coId}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, mid))).json();
    }
    QStringList ids(const QJsonArray &list) const
    {
        QStringList out;
        for (const QJsonValue &v : list)
            out << v["id"].toString();
        return out;
    }
    // Looks the application up in company 20001 without a request, so the caller's rights play no
    // part. In these tests 2 is an undecided application, 3 an agreed one and 4 a refused one; -1
    // means that the id is not there.
    int statusOf(const QString &id) const
    {
        for (const QJsonValue &v : applications->applications("20001"))
            if (v["id"].toString() == id)
                return v["status"].toInt();
        return -1;
    }
    // Searches the rows of all companies the contacts hold, since nothing here filters by company.
    bool isColleague(const QString &mid) const
    {
        for (const QJsonObject &row : contacts->colleagueRows())
            if (row.value("mid").toString() == mid)
                return true;
        return false;
    }

    const QString kZhang = "10001", kLina = "10002", kWang = "10003";
    // Members are destroyed in reverse order of declaration, so the handlers go before the gateway
    // and the contacts they were built with. Keep the gateway first and the applications last.
    FakeGateway gateway;
    HttpProbe http;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayContacts> contacts;
    std::unique_ptr<GatewayContactMessages> contactMessages;
    std::unique_ptr<GatewayJoinApplications> applications;
};

}  // namespace

// Three outcomes have to stay distinct: both administrators get the full list, a plain member gets
// ret 0 with an empty list, and a caller from outside the company gets a negative ret.
TEST_F(GatewayJoinApplicationsTest, AdministratorsListTheSeededApplicationsPlainMembersNoneOutsidersAreRefused)
{
    const QJsonObject zhang = call(kZhang, GatewayJoinApplications::kList);
    EXPECT_EQ(zhang["ret"].toInt(), 0);
    // The comparison includes the order, on which later tests rely when they take seed-apply-1 at
    // index 0 and seed-apply-2 at index 1.
    EXPECT_EQ(ids(zhang["list"].toArray()),
              QStringList({"seed-apply-1", "seed-apply-2", "seed-apply-3", "seed-apply-4"}));
    const QJsonObject first = zhang["list"].toArray().first().toObject();
    EXPECT_EQ(first["mName"].toString(), QString("刘洋"));
    EXPECT_EQ(first["joinReason"].toString(), QString("我是新来的产品经理"));
    EXPECT_EQ(first["status"].toInt(), 2);

    EXPECT_EQ(call(kWang, GatewayJoinApplications::kList)["list"].toArray().size(), 4);
    const QJsonObject lina = call(kLina, GatewayJoinApplications::kList);
    EXPECT_EQ(lina["ret"].toInt(), 0);
    EXPECT_TRUE(lina["list"].toArray().isEmpty());
    // The code is checked here and not the list, because an empty list is also what a plain member
    // gets.
    EXPECT_LT(call(kZhang, GatewayJoinApplications::kList, {}, "99999")["ret"].toInt(), 0);
    // The further company of the seeded members has none.
    EXPECT_TRUE(call(kZhang, GatewayJoinApplications::kList, {}, "20002")["list"].toArray().isEmpty());
}

TEST_F(GatewayJoinApplicationsTest, DecisionsRefusedWithoutRightsOrForUnknownApplications)
{
    // The rows cover a caller without the right for both decisions, then, for an administrator, an
    // unknown id, no id, an optype other than 1 and 2, and no optype.
    struct Case {
        const char *caller;
        Pairs fields;
        const char *coId;
    } cases[] = {
        {"10002", {{"optype", "1"}, {"id", "seed-apply-1"}}, "20001"},  // role 1, forged
        {"10002", {{"optype", "2"}, {"id", "seed-apply-1"}}, "20001"},
        {"10001", {{"optype", "1"}, {"id", "nope"}}, "20001"},
        {"10001", {{"optype", "1"}}, "20001"},
        {"10001", {{"optype", "3"}, {"id", "seed-apply-1"}}, "20001"},
        {"10001", {{"id", "seed-apply-1"}}, "20001"},
    };
    for (const Case &c : cases) {
        const QJsonObject answer = call(c.caller, GatewayJoinApplications::kDecide, c.fields, c.coId);
        EXPECT_EQ(answer["ret"].toInt(), -1) << c.caller;
    }
    // The codes alone would not show that nothing happened. The application named in most rows
    // must still be undecided and its applicant, 50001, must not have become a colleague.
    EXPECT_EQ(statusOf("seed-apply-1"), 2);
    EXPECT_FALSE(isColleague("50001"));
}

TEST_F(GatewayJoinApplicationsTest, AgreeingAdmitsTheApplicantAndTellsTheCompanyRefusingKeepsTheReason)
{
    // The inboxes are measured beforehand because only the growth counts: one message more for the
    // applicant and one more for a colleague who took no part in the decision.
    const qsizetype applicantInbox = messages->inbox("50001").size();
    const qsizetype linaInbox = messages->inbox(kLina).size();
    ASSERT_EQ(call(kZhang, GatewayJoinApplications::kDecide, {{"optype", "1"}, {"id", "seed-apply-1"}})["ret"].toInt(), 0);
    EXPECT_EQ(statusOf("seed-apply-1"), 3);
    EXPECT_TRUE(isColleague("50001"));
    EXPECT_EQ(messages->inbox("50001").size(), applicantInbox + 1);
    EXPECT_EQ(messages->inbox(kLina).size(), linaInbox + 1);
    // The incremental colleague sync carries the newcomer.
    bool synced = false;
    for (const QJsonValue &v : call(kLina, GatewayContacts::kCompanyUpdate,
                                    {{"page", "1"}, {"size", "5000"}, {"modifyTime", "2026-02-01 00:00:00"}})["list"].toArray())
        synced = synced || v["mid"].toString() == "50001";
    EXPECT_TRUE(synced);

    // The second administrator decides this one, so the right does not hang on a single member.
    ASSERT_EQ(call(kWang, GatewayJoinApplications::kDecide,
                   {{"optype", "2"}, {"id", "seed-apply-2"}, {"refuseReason", "名额已满"}})["ret"].toInt(), 0);
    EXPECT_EQ(statusOf("seed-apply-2"), 4);
    EXPECT_FALSE(isColleague("50002"));
    EXPECT_EQ(applications->applications("20001").at(1)["refuseReason"].toString(), QString("名额已满"));
}

TEST_F(GatewayJoinApplicationsTest, ApplicationsDecidedBeforeAnswerTheirCodes)
{
    // Two of the states are made here, by agreeing to seed-apply-1 and withdrawing seed-apply-2;
    // seed-apply-3 and seed-apply-4 come from the world already closed. A second withdrawal
    // returns false because the application is no longer open.
    ASSERT_EQ(call(kZhang, GatewayJoinApplications::kDecide, {{"optype", "1"}, {"id", "seed-apply-1"}})["ret"].toInt(), 0);
    ASSERT_TRUE(applications->withdraw("seed-apply-2"));
    EXPECT_FALSE(applications->withdraw("seed-apply-2"));
    struct Case {
        const char *id;
        const char *optype;
        // The code follows the state of the application and not the decision asked for:
        // seed-apply-1 answers -923 to agreeing and to refusing alike. The withdrawn seed-apply-2
        // shares -925 with seed-apply-4.
        int ret;
    } cases[] = {
        {"seed-apply-1", "1", -923}, {"seed-apply-1", "2", -923}, {"seed-apply-3", "1", -924},
        {"seed-apply-4", "1", -925}, {"seed-apply-2", "2", -925},
    };
    for (const Case &c : cases) {
        const QJsonObject answer = call(kZhang, GatewayJoinApplications::kDecide, {{"optype", c.optype}, {"id", c.id}});
        EXPECT_EQ(answer["ret"].toInt(), c.ret) << c.id;
        EXPECT_FALSE(answer["msg"].toString().isEmpty()) << c.id;
    }
}

TEST_F(GatewayJoinApplicationsTest, ApplicationMessagesAreRecordedSoTheListShowsThem)
{
    // Taken before both messages below, so the later check covers them together: they may add one
    // message to this inbox, not two.
    const qsizetype zhangInbox = messages->inbox(kZhang).size();
    ASSERT_GT(contactMessages->send({{"btype", 361}, {"from", "50003"}, {"to", kZhang}, {"reason", "我想加入"}}), 0);
    // The second way in is the timeline filter, called directly. Here the applicant's data sits in
    // a nested `content` object, and the filter returns the message with the id of the recorded
    // application written into that object.
    const QJsonObject timeline = messages->timelineFilter()(
        {{"btype", 361}, {"to", kZhang}, {"coId", "20001"},
         {"content", QJsonObject{{"mid", "40002"}, {"mName", "孙丽"}, {"joinReason", "朋友介绍"}}}});
    const QString timelineId = timeline["content"].toObject()["id"].toString();
    EXPECT_FALSE(timelineId.isEmpty());
    EXPECT_EQ(messages->inbox(kZhang).size(), zhangInbox + 1);

    const QJsonArray list = call(kZhang, GatewayJoinApplications::kList)["list"].toArray();
    // Four seeded applications and the two new ones make six. The ASSERT also protects the index
    // access below, where the newest comes first: the timeline one at 0, the sent one at 1.
    ASSERT_GE(list.size(), 6);
    EXPECT_EQ(list.at(0)["id"].toString(), timelineId);
    EXPECT_EQ(list.at(0)["mName"].toString(), QString("孙丽"));
    EXPECT_EQ(list.at(1)["mid"].toString(), QString("50003"));
    EXPECT_EQ(list.at(1)["joinReason"].toString(), QString("我想加入"));
    EXPECT_EQ(list.at(1)["status"].toInt(), 2);

    // Added through the API, the administrators hear of it.
    const qsizetype wangInbox = messages->inbox(kWang).size();
    const QJsonObject added = applications->apply({{"coId", "20001"}, {"mid", "50004"}, {"joinReason", "x"}});
    EXPECT_FALSE(added["id"].toString().isEmpty());
    EXPECT_EQ(messages->inbox(kWang).size(), wangInbox + 1);
    // An applicant the world does not know yields an empty object instead of an application.
    EXPECT_TRUE(applications->apply({{"coId", "20001"}, {"mid", "nobody"}}).isEmpty());
}

TEST_F(GatewayJoinApplicationsTest, InvitationsNeedAMemberAndWellFormedAddresses)
{
    EXPECT_EQ(call(kLina, GatewayJoinApplications::kInviteMail, {{"inList", "a@example.com,b.c@example.org"}})["ret"].toInt(), 0);
    EXPECT_EQ(applications->invitedAddresses("20001"), QStringList({"a@example.com", "b.c@example.org"}));
    // A list is accepted or refused as a whole, so one bad entry spoils the good one beside it.
    // The trailing comma counts as an empty last address, and "a@b" fails for want of a dot in its
    // domain.
    for (const char *list : {"a@example.com,junk", "", "a@b", "a@example.com,"})
        EXPECT_EQ(call(kLina, GatewayJoinApplications::kInviteMail, {{"inList", list}})["ret"].toInt(), -1) << list;
    EXPECT_EQ(call(kLina, GatewayJoinApplications::kInviteMail, {{"inList", "a@example.com"}}, "99999")["ret"].toInt(), -1);
    // Still the two addresses of the first call: none of the refused lists left anything behind.
    EXPECT_EQ(applications->invitedAddresses("20001").size(), 2);

    const QJsonObject address = call(kLina, GatewayJoinApplications::kInviteAddress);
    const QString url = address["object"].toObject()["inviteUrl"].toString();
    EXPECT_TRUE(url.startsWith(gateway.baseUrl() + "web/invite.html")) << url.toStdString();
    EXPECT_EQ(call(kLina, GatewayJoinApplications::kInviteAddress, {}, "99999")["ret"].toInt(), -1);
}

TEST_F(GatewayJoinApplicationsTest, ARestartKeepsDecisionsAndTheNewColleagues)
{
    ASSERT_EQ(call(kZhang, GatewayJoinApplications::kDecide, {{"optype", "1"}, {"id", "seed-apply-1"}})["ret"].toInt(), 0);
    // The decision lives in two places: the new colleague in the state of the contacts, the status
    // in that of the applications. Both have to be saved and restored.
    const QJsonObject savedContacts = contacts->saveState();
    const QJsonObject saved = applications->saveState();

    // This second gateway is never started; the checks read its handlers directly and need no
    // HTTP. It loads the same world, in which seed-apply-1 is undecided, so a status of 3 can only
    // come from the restored state.
    FakeGateway again;
    ASSERT_TRUE(again.loadWorld(testingFile(QStringLiteral("world.json"))));
    GatewayMessages messages2(again);
    messages2.install();
    GatewayContacts contacts2(again);
    contacts2.install();
    GatewayContactMessages contactMessages2(again, contacts2, messages2);
    contactMessages2.install();
    GatewayJoinApplications applications2(again, contacts2, messages2, contactMessages2);
    applications2.install();
    contacts2.restoreState(savedContacts);
    applications2.restoreState(saved);
    EXPECT_EQ(applications2.applications("20001").at(0)["status"].toInt(), 3);
    bool found = false;
    for (const QJsonObject &row : contacts2.colleagueRows())
        found = found || row.value("mid").toString() == "50001";
    EXPECT_TRUE(found);
    // New ids do not take up old ones.
    const QJsonObject next = applications2.apply({{"coId", "20001"}, {"mid", "50003"}, {"joinReason", "again"}}, false);
    // Four restored applications and the new one make five.
    EXPECT_EQ(applications2.applications("20001").size(), 5);
    EXPECT_FALSE(next["id"].toString().isEmpty());
}
