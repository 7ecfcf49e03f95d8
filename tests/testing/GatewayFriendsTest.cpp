// Friends of the fake gateway: the caller's relation on a profile, remarks,
// blacklist and deletion for friends only and as the friend syncs show
// them, the member search by mobile and e-mail, and the checks on friend
// requests, acceptances and labels.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayAccount.h"
#include "GatewayContactMessages.h"
#include "GatewayContacts.h"
#include "GatewayFriends.h"
#include "GatewayMessages.h"
#include "GatewayWeb.h"
#include "HttpProbe.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

// Gives each test its own running gateway with a freshly loaded world, so changes to friendships
// in one test cannot reach another. Requests go over HTTP through call(), and the tests compare
// the answers with what the handler objects report directly.
class GatewayFriendsTest : public ::testing::Test {
protected:
    // The world is loaded and the gateway started before any handler is made. Messages and
    // contacts must exist before contactMessages and friends, which are given references to them.
    // A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        contacts = std::make_unique<GatewayContacts>(gateway);
        contacts->install();
        web = std::make_unique<GatewayWeb>(gateway);
        web->install();
        contactMessages = std::make_unique<GatewayContactMessages>(gateway, *contacts, *messages);
        contactMessages->install();
        friends = std::make_unique<GatewayFriends>(gateway, *contacts);
        friends->install();
    }

    // Sends one request as `mid`, by default 10001, with the key fetched for that same member.
    // `extra` is added after the common fields, so callers pass only what is special to the
    // request.
    QJsonObject call(int itype, const Pairs &extra = {}, const QString &mid = kMe)
    {
        Pairs pairs{{"itype", QString::number(itype)}, {"mCoId", "20001"}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, mid))).json();
    }
    // An answer without "ret" reads as -99 and so never counts as success.
    int ret(const QJsonObject &answer) { return answer.value("ret").toInt(-99); }
    // The caller's friend row of `fmid` in a full sync; empty when absent.
    QJsonObject syncedRow(const QString &fmid, int itype = 1250, const QString &since = {})
    {
        // One page of 1000 is meant to hold the whole list, since no second page is asked for.
        Pairs extra{{"page", "1"}, {"size", "1000"}};
        // The time is sent only when given: request 1250 is used without it as the full sync, and
        // 1251 with it for the rows changed since.
        if (!since.isEmpty())
            extra.append({"modifyTime", since});
        for (const QJsonValue &v : call(itype, extra).value("list").toArray())
            if (v.toObject().value("fmid").toString() == fmid)
                return v.toObject();
        return {};
    }

    static inline const QString kMe = QStringLiteral("10001");
    // Declared before the handlers, which hold references to it, so it is destroyed after them.
    // The same goes for contacts and messages, which contactMessages and friends refer to.
    FakeGateway gateway;
    HttpProbe http;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayContacts> contacts;
    std::unique_ptr<GatewayWeb> web;
    std::unique_ptr<GatewayContactMessages> contactMessages;
    std::unique_ptr<GatewayFriends> friends;
};

}  // namespace

TEST_F(GatewayFriendsTest, ProfilesCarryTheCallersRelationAndTheSeededOnes)
{
    const auto mine = contacts->friendsOf(kMe);
    // The cases below pick friends by position, so there must be at least three.
    ASSERT_GE(mine.size(), 3);
    struct Case {
        QString fmid;
        int status;
        QString summary;
    };
    // The order of friendsOf() matters here: the first friend has the seeded remark, the second is
    // blacklisted and the third has neither. The statuses seen are 0 for no relation, 1 for a
    // friend and 3 for a blacklisted one; 2, an ended friendship, appears in the tests below.
    const Case cases[] = {
        {mine.at(0).mid, 1, QStringLiteral("大学同学")},  // seeded remark
        {mine.at(1).mid, 3, {}},                          // seeded blacklist
        {mine.at(2).mid, 1, {}},
        {QStringLiteral("40001"), 0, {}},                 // a stranger
    };
    for (const Case &c : cases) {
        const QJsonObject answer = call(1253, {{"fmid", c.fmid}});
        ASSERT_EQ(ret(answer), 0) << c.fmid.toStdString();
        const QJsonObject person = answer.value("object").toObject();
        EXPECT_EQ(person.value("status").toInt(), c.status) << c.fmid.toStdString();
        EXPECT_EQ(person.value("summary").toString(), c.summary) << c.fmid.toStdString();
        EXPECT_EQ(person.value("fmid").toString(), c.fmid);
    }
    EXPECT_NE(ret(call(1253, {{"fmid", "nobody"}})), 0);
    // The full sync must agree with the profile page about the same two people, so both ways of
    // reading a relation are covered.
    EXPECT_EQ(syncedRow(mine.at(1).mid).value("status").toInt(), 3);
    EXPECT_EQ(syncedRow(mine.at(0).mid).value("summary").toString(), QStringLiteral("大学同学"));
}

TEST_F(GatewayFriendsTest, RemarkAndRelationChangesShowInTheSyncsAndOnlyForFriends)
{
    // Wired as the program wires it: an ended friendship is told to the other side.
    friends->setEndedListener([this](const QString &owner, const QString &fmid) { contactMessages->friendshipEnded(owner, fmid); });
    // The third friend has no seeded remark or blacklisting, so whatever shows up later comes from
    // this test's own requests.
    const QString pal = contacts->friendsOf(kMe).at(2).mid;
    // What reaches his inbox (the remark and the blacklist send nothing).
    const qsizetype queuedBefore = messages->inbox(pal).size();
    // Counts from the inbox size taken at the start, so messages that were already waiting do not
    // matter. It is read anew at each call.
    const auto told = [&] { return messages->inbox(pal).size() - queuedBefore; };
    // Taken before the first change. The later 1251 syncs ask from this moment on, so the changed
    // row has to be among their rows.
    const QString since = syncedRow(pal).value("modifyTime").toString();

    ASSERT_EQ(ret(call(1258, {{"fmid", pal}, {"summary", "老友"}})), 0);
    EXPECT_EQ(syncedRow(pal, 1251, since).value("summary").toString(), QStringLiteral("老友"));
    // No "summary" clears the remark.
    ASSERT_EQ(ret(call(1258, {{"fmid", pal}})), 0);
    // Checks for the key, not for an empty value: a cleared remark leaves the row altogether.
    EXPECT_FALSE(syncedRow(pal).contains("summary"));

    // Goes into the blacklist and out again. Status 1 is accepted here because the friendship
    // still exists; after its end the same request is refused.
    ASSERT_EQ(ret(call(1261, {{"fmid", pal}, {"status", "3"}})), 0);
    EXPECT_EQ(friends->relation(kMe, pal), 3);
    ASSERT_EQ(ret(call(1261, {{"fmid", pal}, {"status", "1"}})), 0);
    EXPECT_EQ(syncedRow(pal).value("status").toInt(), 1);
    // The blacklist is the caller's own business; the end of the friendship is not.
    EXPECT_EQ(told(), 0);
    // Status 2 ends the friendship on both sides, though only the caller asked for it. The
    // listener set at the top passes this on to contactMessages, and exactly one message reaches
    // the other side.
    ASSERT_EQ(ret(call(1261, {{"fmid", pal}, {"status", "2"}})), 0);
    EXPECT_EQ(told(), 1);
    EXPECT_FALSE(contacts->isFriend(kMe, pal));
    EXPECT_FALSE(contacts->isFriend(pal, kMe));
    // The ended friendship stays in the sync as a row with status 2 instead of vanishing, so a
    // client that asks only for changes still learns of it.
    EXPECT_EQ(syncedRow(pal, 1251, since).value("status").toInt(), 2);
    EXPECT_EQ(call(1253, {{"fmid", pal}}).value("object").toObject().value("status").toInt(), 2);

    // Nobody's friend any more: every change is refused.
    EXPECT_NE(ret(call(1258, {{"fmid", pal}, {"summary", "x"}})), 0);
    for (const char *status : {"1", "2", "3"})
        EXPECT_NE(ret(call(1261, {{"fmid", pal}, {"status", status}})), 0) << status;
    EXPECT_NE(ret(call(1261, {{"fmid", "40001"}, {"status", "3"}})), 0);
    // A friend is used here, so that the unknown status 7 is the reason for the refusal and not a
    // missing friendship. The world must give the caller at least four friends for this.
    EXPECT_NE(ret(call(1261, {{"fmid", contacts->friendsOf(kMe).at(3).mid}, {"status", "7"}})), 0);
}

TEST_F(GatewayFriendsTest, SearchFindsNumbersMobilesAndMailsWholly)
{
    // Returns the ids of all hits in the order of the answer. Comparing with a list of one id
    // therefore also rules out further hits.
    const auto found = [this](const QString &keyword) {
        QStringList mids;
        for (const QJsonValue &v : call(1300, {{"keyword", keyword}}).value("list").toArray())
            mids << v.toObject().value("mid").toString();
        return mids;
    };
    EXPECT_EQ(found("13900000103"), QStringList{"40003"});
    EXPECT_EQ(found("sunli@example.com"), QStringList{"40002"});
    EXPECT_EQ(found("zhaolei"), QStringList{"40001"});
    EXPECT_EQ(found("13800000002"), QStringList{"10002"});
    // These are the first ten digits of the mobile number that finds 40003 above. A part of a
    // number finds nobody.
    EXPECT_TRUE(found("1390000010").isEmpty());
    EXPECT_TRUE(found("").isEmpty());
}

TEST_F(GatewayFriendsTest, RequestsAcceptancesAndLabelsAreChecked)
{
    const QString pal = contacts->friendsOf(kMe).at(2).mid;
    // Two requests that make no sense are refused: one to oneself, and one to somebody who is a
    // friend already.
    EXPECT_NE(ret(call(1301, {{"friendMemberId", kMe}})), 0);
    EXPECT_NE(ret(call(1301, {{"friendMemberId", pal}})), 0);

    // A forged acceptance of a request never made changes nothing.
    EXPECT_NE(ret(call(1303, {{"friendMemberId", "40001"}, {"status", "2"}})), 0);
    EXPECT_FALSE(contacts->isFriend(kMe, "40001"));

    // 10002 asks; only the person asked can accept, and then both are friends.
    ASSERT_EQ(ret(call(1301, {{"friendMemberId", kMe}, {"joinReason", "hi"}}, "10002")), 0);
    EXPECT_NE(ret(call(1303, {{"friendMemberId", "10002"}, {"status", "2"}}, "10003")), 0);
    ASSERT_EQ(ret(call(1303, {{"friendMemberId", "10002"}, {"status", "2"}})), 0);
    EXPECT_TRUE(contacts->isFriend(kMe, "10002"));
    EXPECT_TRUE(contacts->isFriend("10002", kMe));
    EXPECT_EQ(friends->relation(kMe, "10002"), 1);

    // Labels: a friend or a colleague, never a stranger.
    EXPECT_EQ(ret(call(1260, {{"fmid", pal}, {"labels", "1"}})), 0);
    // A colleague can be labelled without being a friend, so this check must not rest on the
    // friend list alone.
    EXPECT_EQ(ret(call(1260, {{"fmid", contacts->colleagues().first().mid}, {"labels", "1"}})), 0);
    EXPECT_NE(ret(call(1260, {{"fmid", "40003"}, {"labels", "1"}})), 0);
}

namespace {

// One run of the program's friend and account parts, restored from what the
// run before kept.
struct FriendsRun {
    // The parts refer to one another, so their order counts: the gateway first, then messages and
    // contacts, then those that take references to them.
    FakeGateway gateway;
    HttpProbe http;
    GatewayMessages messages{gateway};
    GatewayContacts contacts{gateway};
    GatewayContactMessages contactMessages{gateway, contacts, messages};
    GatewayAccount account{gateway};
    GatewayFriends friends{gateway, contacts};

    // Without an argument each part is restored from an empty object, so the first run shows the
    // world as seeded. The world is loaded and the handlers are installed before the kept state is
    // laid over it.
    explicit FriendsRun(const QJsonObject &kept = {})
    {
        gateway.loadWorld(testingFile(QStringLiteral("world.json")));
        gateway.start();
        account.install();
        messages.install();
        contacts.install();
        contactMessages.install();
        friends.install();
        // Carries a profile change from the account part to contacts, which other members' lists
        // are read from. It is set before the restores, so a change reported during them would
        // arrive as well. The lambda keeps `this`, so a run must stay where it was built.
        account.setProfileListener([this](const QString &mid, const QJsonObject &fields, bool now) {
            contacts.changeProfile(mid, fields, now);
        });
        contacts.restoreState(kept.value("contacts").toObject());
        account.restoreState(kept.value("accounts").toObject());
        friends.restoreState(kept.value("friends").toObject());
        contactMessages.restoreState(kept.value("friendRequests").toObject());
    }
    QJsonObject kept() const
    {
        // The four names must be the ones the constructor reads. A name that differed would
        // restore that part from an empty object, and its state would be lost without an error.
        return {{"contacts", contacts.saveState()},
                {"accounts", account.saveState()},
                {"friends", friends.saveState()},
                {"friendRequests", contactMessages.saveState()}};
    }
    QJsonObject call(int itype, const Pairs &extra, const QString &mid)
    {
        Pairs pairs{{"itype", QString::number(itype)}, {"mCoId", "20001"}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, mid))).json();
    }
    // Looks for `who` in the list that `itype` asks for, as `caller` sees it. Both "fmid" and
    // "mid" are compared, because the same helper serves friend rows and the rows of the 801 list.
    // Empty when there is no such row.
    QString nameIn(int itype, const QString &who, const QString &caller)
    {
        for (const QJsonValue &v : call(itype, {{"page", "1"}, {"size", "1000"}}, caller).value("list").toArray())
            if (v.toObject().value("fmid").toString() == who || v.toObject().value("mid").toString() == who)
                return v.toObject().value("mName").toString();
        return {};
    }
};

}  // namespace

TEST(GatewayFriendsRestartTest, ARestartKeepsRequestsFriendshipsRemarksAndProfileChanges)
{
    const QString me = QStringLiteral("10001");
    const QString lina = QStringLiteral("10002");
    const QString asker = QStringLiteral("10003");
    // All that passes from one run to the next. Each block destroys its run at the closing brace,
    // so what a later run knows must come from this object or from the world file.
    QJsonObject kept;
    {
        FriendsRun run;
        ASSERT_EQ(run.call(1301, {{"friendMemberId", me}}, lina).value("ret").toInt(), 0);
        // This second request is left open on purpose. It is accepted only in the third run, so it
        // has to survive two restarts, while the first survives one.
        ASSERT_EQ(run.call(1301, {{"friendMemberId", me}}, asker).value("ret").toInt(), 0);
        ASSERT_EQ(run.call(302, {{"mName", "张伟伟"}, {"mSign", "新的签名"}}, me).value("ret").toInt(), 0);
        kept = run.kept();
    }
    {
        // The request made before the restart can still be accepted.
        FriendsRun run(kept);
        ASSERT_EQ(run.call(1303, {{"friendMemberId", lina}, {"status", "2"}}, me).value("ret").toInt(), 0);
        ASSERT_EQ(run.call(1258, {{"fmid", lina}, {"summary", "李经理"}}, me).value("ret").toInt(), 0);
        kept = run.kept();
    }
    FriendsRun run(kept);
    EXPECT_TRUE(run.contacts.isFriend(me, lina));
    EXPECT_TRUE(run.contacts.isFriend(lina, me));
    // The remark does not replace the name: the row still has the friend's own name in "mName",
    // and the remark is kept apart from it.
    EXPECT_EQ(run.nameIn(1250, lina, me), QStringLiteral("李娜"));
    EXPECT_EQ(run.friends.remark(me, lina), QStringLiteral("李经理"));
    EXPECT_EQ(run.call(1303, {{"friendMemberId", asker}, {"status", "2"}}, me).value("ret").toInt(), 0);

    // The changed profile: for the member himself, at login, and for others.
    const QJsonObject profile = run.call(301, {}, me).value("object").toObject();
    EXPECT_EQ(profile.value("mName").toString(), QStringLiteral("张伟伟"));
    EXPECT_EQ(profile.value("mSign").toString(), QStringLiteral("新的签名"));
    // The login uses the number and password of the first member in the world, so 10001 must stay
    // at the head of that list.
    const QJsonObject seeded = run.gateway.world().value("members").toArray().at(0).toObject();
    // Posted directly, because call() would add a "mid" and fetch the key of a logged-in member,
    // and here there is neither yet. Request code 202 is below 300, where the signature covers the
    // text alone.
    const QJsonObject login = run.http
                                  .post(run.gateway.baseUrl() + "gateWay.do",
                                        body({{"itype", "202"}, {"loginNo", seeded.value("mNo").toString()},
                                              {"pwd", seeded.value("pwd").toString()}, {"s", "2"}, {"version", "5.32"}},
                                             QString()))
                                  .json();
    EXPECT_EQ(login.value("object").toObject().value("mName").toString(), QStringLiteral("张伟伟"));
    // The friend list and the 801 list are both read as the other member sees them, so the new
    // name must have reached each of them, not only the member's own profile.
    EXPECT_EQ(run.nameIn(1250, me, lina), QStringLiteral("张伟伟"));
    EXPECT_EQ(run.nameIn(801, me, lina), QStringLiteral("张伟伟"));
    EXPECT_EQ(run.contacts.member(me).value("mName").toString(), QStringLiteral("张伟伟"));
}

TEST(GatewayFriendsRestartTest, AFriendsRowCarriesHisRegionAlsoAfterHeMovesAndARestart)
{
    const QString me = QStringLiteral("10001");
    const QString lina = QStringLiteral("10002");
    // Takes the run as an argument because it is used on the run before the restart and on the one
    // after it. Reads the city from the friend's row in a full sync, and gives an empty string
    // when there is no such row.
    const auto cityIn = [](FriendsRun &run, const QString &who, const QString &caller) {
        for (const QJsonValue &v : run.call(1250, {{"page", "1"}, {"size", "1000"}}, caller).value("list").toArray())
            if (v.toObject().value("fmid").toString() == who)
                return v.toObject().value("cityName").toString();
        return QString();
    };
    QJsonObject kept;
    {
        FriendsRun run;
        // The friendship comes first, since cityIn() finds a city only in a friend's row.
        ASSERT_EQ(run.call(1301, {{"friendMemberId", me}}, lina).value("ret").toInt(), 0);
        ASSERT_EQ(run.call(1303, {{"friendMemberId", lina}, {"status", "2"}}, me).value("ret").toInt(), 0);
        EXPECT_EQ(cityIn(run, lina, me), QStringLiteral("上海市"));
        EXPECT_EQ(run.call(1253, {{"fmid", lina}}, me).value("object").toObject().value("cityName").toString(), QStringLiteral("上海市"));
        // The change sends only the number of the city. The friend's row must then show the name
        // that belongs to it, so "88" is read back as "浙江省宁波市".
        ASSERT_EQ(run.call(302, {{"cityId", "88"}}, me).value("ret").toInt(), 0);
        EXPECT_EQ(cityIn(run, me, lina), QStringLiteral("浙江省宁波市"));
        kept = run.kept();
    }
    FriendsRun run(kept);
    EXPECT_EQ(cityIn(run, me, lina), QStringLiteral("浙江省宁波市"));
}

TEST(GatewayFriendsRestartTest, AFriendshipMadeAgainAfterItsEndIsOneLiveRowOnBothSidesAlsoAfterARestart)
{
    const QString me = QStringLiteral("10001");
    // Asks from both ends, as the two must agree at every step.
    const QString wang = QStringLiteral("10003");
    // Each side's rows of the other in a full sync and the relation his page shows.
    const auto expectFriends = [&](FriendsRun &run, int status, const char *step) {
        for (const auto &[owner, other] : {std::pair{me, wang}, std::pair{wang, me}}) {
            QList<int> statuses;
            for (const QJsonValue &v : run.call(1250, {{"page", "1"}, {"size", "1000"}}, owner).value("list").toArray())
                if (v.toObject().value("fmid").toString() == other)
                    statuses.append(v.toObject().value("status").toInt(1));
            // Comparing whole lists asks for exactly one row. If the ended row stayed beside the
            // new one, the list would be {2, 1} instead of {1} and the check would fail.
            EXPECT_EQ(statuses, QList<int>{status}) << step << " " << owner.toStdString();
            EXPECT_EQ(run.call(1253, {{"fmid", other}}, owner).value("object").toObject().value("status").toInt(), status)
                << step << " " << owner.toStdString();
        }
    };
    // True only when both steps succeed. The acceptance is not sent when the request was refused,
    // and a missing "ret" reads as -1 and counts as a refusal.
    const auto befriend = [](FriendsRun &run, const QString &asker, const QString &asked) {
        return run.call(1301, {{"friendMemberId", asked}}, asker).value("ret").toInt(-1) == 0
               && run.call(1303, {{"friendMemberId", asker}, {"status", "2"}}, asked).value("ret").toInt(-1) == 0;
    };
    QJsonObject kept;
    {
        FriendsRun run;
        ASSERT_TRUE(befriend(run, wang, me));
        expectFriends(run, 1, "first friendship");
        // Here the other side ends the friendship, and at the end of the test 10001 does, so both
        // directions are covered. After either one, both members still have a single row, now with
        // status 2.
        ASSERT_EQ(run.call(1261, {{"fmid", me}, {"status", "2"}}, wang).value("ret").toInt(), 0);
        expectFriends(run, 2, "ended");
        ASSERT_TRUE(befriend(run, wang, me));
        expectFriends(run, 1, "made again");
        ASSERT_EQ(run.call(1258, {{"fmid", wang}, {"summary", "王经理"}}, me).value("ret").toInt(), 0);
        kept = run.kept();
    }
    FriendsRun run(kept);
    expectFriends(run, 1, "after the restart");
    EXPECT_EQ(run.call(1253, {{"fmid", wang}}, me).value("object").toObject().value("summary").toString(), QStringLiteral("王经理"));
    // A remark is accepted only for a living friendship, so this shows that the restored one can
    // be changed and not just read.
    EXPECT_EQ(run.call(1258, {{"fmid", wang}, {"summary", "老王"}}, me).value("ret").toInt(), 0);
    ASSERT_EQ(run.call(1261, {{"fmid", wang}, {"status", "2"}}, me).value("ret").toInt(), 0);
    expectFriends(run, 2, "ended again");
}

TEST(GatewayFriendsRestartTest, AColleaguesShortNumberIsHisOwnOnEveryPageAlsoAfterHeChangesItAndARestart)
{
    // Each seeded member's own profile (301) and his colleague page as another sees it (831).
    const auto own = [](FriendsRun &run, const QString &mid) {
        return run.call(301, {}, mid).value("object").toObject().value("shortCode").toString();
    };
    // The two pages spell the field differently: "shortCode" in the member's own profile,
    // "short_code" on the colleague page. Renaming one must not touch the other.
    const auto onHisPage = [](FriendsRun &run, const QString &mid, const QString &viewer) {
        return run.call(831, {{"memberId", mid}}, viewer).value("object").toObject().value("short_code").toString();
    };
    struct Case {
        const char *mid;
        const char *viewer;
        const char *code;
    };
    // Each member is looked at by a different one, in a ring, so nobody's page is read by himself.
    // The codes differ, so showing the viewer's number by mistake would be noticed.
    const QList<Case> seeded = {{"10001", "10002", "6601"}, {"10002", "10003", "6602"}, {"10003", "10001", "6603"}};
    QJsonObject kept;
    {
        FriendsRun run;
        for (const Case &c : seeded) {
            EXPECT_EQ(own(run, c.mid), QString::fromLatin1(c.code)) << c.mid;
            EXPECT_EQ(onHisPage(run, c.mid, c.viewer), QString::fromLatin1(c.code)) << c.mid;
        }
        // A generated colleague has none of his own: none is made up.
        EXPECT_TRUE(onHisPage(run, run.contacts.colleagues().first().mid, "10001").isEmpty());
        // Changed by the member himself through the profile request. 10001 sees it before the
        // restart, and 10003 after it.
        ASSERT_EQ(run.call(302, {{"shortCode", "8866"}}, "10002").value("ret").toInt(), 0);
        EXPECT_EQ(onHisPage(run, "10002", "10001"), QStringLiteral("8866"));
        kept = run.kept();
    }
    FriendsRun run(kept);
    EXPECT_EQ(own(run, "10002"), QStringLiteral("8866"));
    EXPECT_EQ(onHisPage(run, "10002", "10003"), QStringLiteral("8866"));
}

TEST(GatewayFriendsRestartTest, AColleaguesSexIsHisOwnOnHisPageAlsoAfterHeChangesItAndARestart)
{
    const auto own = [](FriendsRun &run, const QString &mid) {
        return run.call(301, {}, mid).value("object").toObject().value("sex").toInt();
    };
    const auto onHisPage = [](FriendsRun &run, const QString &mid, const QString &viewer) {
        return run.call(831, {{"memberId", mid}}, viewer).value("object").toObject().value("sex").toInt();
    };
    const QList<std::pair<const char *, const char *>> seeded = {{"10001", "10002"}, {"10002", "10003"}, {"10003", "10001"}};
    QJsonObject kept;
    {
        FriendsRun run;
        for (const auto &[mid, viewer] : seeded) {
            const int sex = own(run, mid);
            // A missing value reads as 0 and fails here. The step below that swaps the value also
            // relies on it being 1 or 2.
            EXPECT_TRUE(sex == 1 || sex == 2) << mid;
            EXPECT_EQ(onHisPage(run, mid, viewer), sex) << mid;
        }
        // Swaps the two values: 3 - 1 is 2 and 3 - 2 is 1. The request therefore always makes a
        // real change, whatever the world holds for this member.
        const int changed = 3 - own(run, "10002");
        ASSERT_EQ(run.call(302, {{"sex", QString::number(changed)}}, "10002").value("ret").toInt(), 0);
        EXPECT_EQ(onHisPage(run, "10002", "10001"), changed);
        kept = run.kept();
    }
    FriendsRun run(kept);
    // After the restart the colleague page and the member's own profile must still agree, although
    // they are answered by two different requests.
    EXPECT_EQ(onHisPage(run, "10002", "10003"), own(run, "10002"));
}
