// One world: everyone the company's colleague list shows, seeded members
// included, is known to the discussion checks, and automatic discussion
// answers come from generated colleagues only.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayContacts.h"
#include "GatewayDiscussion.h"
#include "GatewayDiscussionInfo.h"
#include "GatewayMessages.h"
#include "GatewayWorld.h"
#include "HttpProbe.h"
#include "SourceTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

// Fixture with one running gateway, the handlers on top of it and kZhang logged in. The tests read
// state in two ways: through HTTP with ask(), as a client would, and directly through the handler
// objects, which shows the server side of the same request.
class GatewayCompanyPeopleTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests may use the handlers
    // without null checks. Order matters: the world is loaded before the handlers are built, and
    // messages and discussion exist before the objects that take them by reference.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        contacts = std::make_unique<GatewayContacts>(gateway);
        contacts->install();
        discussion = std::make_unique<GatewayDiscussion>(gateway, *messages);
        discussion->install();
        info = std::make_unique<GatewayDiscussionInfo>(gateway, *discussion);
        info->install();
        // ask() builds its bodies with this same kKey, so the key set here and the one used there
        // have to change together.
        gateway.setSessionKey(kZhang, kKey);
    }

    // Posts one request as kZhang and returns the parsed JSON reply. The status check is an EXPECT
    // because gtest's ASSERT macros need a function returning void; after a bad status the caller
    // still goes on with whatever json() gives.
    QJsonObject ask(int itype, const Pairs &extra)
    {
        Pairs pairs{{"itype", QString::number(itype)}, {"mCoId", "20001"}, {"mid", kZhang}, {"s", "2"}, {"version", "5.32"}};
        // Extra pairs are appended, not merged: a key already in the common set, such as mid,
        // would not be replaced by one given in extra.
        pairs.append(extra);
        const HttpResult reply = http.post(gateway.baseUrl() + "gateWay.do", body(pairs, kKey));
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        return reply.json();
    }

    const QString kZhang = QStringLiteral("10001");
    const QString kLina = QStringLiteral("10002");
    const QString kKey = QStringLiteral("companykey");
    // Declared ahead of the handlers because members are destroyed in reverse order: info goes
    // first, then discussion, contacts and messages, and the gateway they were built on outlives
    // them.
    FakeGateway gateway;
    HttpProbe http;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayContacts> contacts;
    std::unique_ptr<GatewayDiscussion> discussion;
    std::unique_ptr<GatewayDiscussionInfo> info;
};

TEST_F(GatewayCompanyPeopleTest, SeededMembersAreColleaguesAndEveryColleagueCanJoinADiscussion)
{
    // The whole list has to fit on this one page, since the member count at the end of the test is
    // compared with the number of rows read here.
    const QJsonObject page = ask(GatewayContacts::kCompanyLoad, {{"page", "1"}, {"size", "1000"}});
    QStringList ids;
    for (const QJsonValue &v : page.value("list").toArray()) {
        const QJsonObject row = v.toObject();
        ids.append(row.value("mid").toString());
        if (row.value("mid").toString() == kLina) {
            EXPECT_EQ(row.value("mName").toString(), QStringLiteral("李娜"));
            EXPECT_EQ(row.value("coId").toString(), QStringLiteral("20001"));
            EXPECT_EQ(row.value("status").toInt(), 1);
            EXPECT_FALSE(row.value("departmentName").toString().isEmpty());
            // The seeded world entries hold login data, which must not travel along in a row that
            // colleagues can read.
            EXPECT_FALSE(row.contains("pwd"));
            EXPECT_FALSE(row.contains("sessionKey"));
        }
    }
    // Also guards the row checks above: they run only when a row for kLina turns up, so without
    // this a missing 10002 would pass unnoticed.
    for (const char *seeded : {"10001", "10002", "10003"})
        EXPECT_TRUE(ids.contains(QLatin1String(seeded))) << seeded;
    ASSERT_GT(ids.size(), 10);

    // 李娜 and a generated colleague make a discussion; it reaches 李娜.
    const QString generated = contacts->colleagues().at(5).mid;
    const QJsonObject created = ask(904, {{"tmans", kLina + "," + generated}});
    ASSERT_EQ(created.value("ret").toInt(), 0) << created.value("msg").toString().toStdString();
    const QString dId = created.value("object").toObject().value("dId").toString();
    const auto fields = discussion->fields(dId);
    ASSERT_TRUE(fields);
    // The creator is not in tmans; he comes from the request's mid and is expected first, followed
    // by the invited in the order sent.
    EXPECT_EQ(fields->members, QStringList({kZhang, kLina, generated}));
    EXPECT_FALSE(messages->inbox(kLina).isEmpty());

    // Every colleague of the list can be added.
    QStringList others;
    for (const QString &id : ids) {
        if (!fields->members.contains(id))
            others.append(id);
    }
    // The founding three are left out of tmans, so only newcomers are sent.
    const QJsonObject added = ask(916, {{"dId", dId}, {"tmans", others.join(',')}});
    EXPECT_EQ(added.value("ret").toInt(), 0) << added.value("msg").toString().toStdString();
    // Fetched anew to see the state after 916. With n listed ids, three founders and n - 3 added
    // give n; a founder absent from the list would make the sum n + 1, so this also ties the
    // generated colleague to the list.
    EXPECT_EQ(discussion->fields(dId)->members.size(), ids.size());

    // Nobody unknown is.
    EXPECT_NE(ask(904, {{"tmans", "nobody"}}).value("ret").toInt(), 0);
}

// A seeded member's detail (831) is his colleague row: the client writes
// it over the stored row, so a detail without the department would leave
// him under "未分配部门" in every picker.
TEST_F(GatewayCompanyPeopleTest, ASeededMembersDetailCarriesHisDepartmentAndStatus)
{
    QJsonObject listed;
    for (const QJsonValue &v : ask(GatewayContacts::kCompanyLoad, {{"page", "1"}, {"size", "1000"}}).value("list").toArray())
        if (v.toObject().value("mid").toString() == kLina)
            listed = v.toObject();
    // Without a listed row the comparisons below would measure the detail against empty defaults.
    ASSERT_FALSE(listed.isEmpty());
    const QJsonObject detail = ask(GatewayContacts::kColleagueDetail, {{"memberId", kLina}}).value("object").toObject();
    EXPECT_EQ(detail.value("mName").toString(), QStringLiteral("李娜"));
    EXPECT_EQ(detail.value("departmentId").toInteger(), listed.value("departmentId").toInteger());
    // A missing departmentId reads as 0 on both sides and would satisfy the equality above, hence
    // the separate check.
    EXPECT_NE(detail.value("departmentId").toInteger(), 0);
    EXPECT_EQ(detail.value("departmentName").toString(), listed.value("departmentName").toString());
    EXPECT_EQ(detail.value("status").toInt(), 1);
}

// The list rows carry a seeded member's role as his detail tells it: the
// client writes each listed row over the stored one, so a row without it
// would take the administrator's badge away after any change of his.
TEST_F(GatewayCompanyPeopleTest, ASeededMembersListedRowsCarryHisRole)
{
    // Gives kZhang's role_id from the list reply of the given itype, -1 when his row lacks the
    // field and -2 when he has no row. Neither can equal the role expected below, and the failure
    // message tells the two cases apart.
    const auto listedRole = [&](int itype, const Pairs &extra) {
        for (const QJsonValue &v : ask(itype, extra).value("list").toArray())
            if (v.toObject().value("mid").toString() == kZhang)
                return v.toObject().value("role_id").toInt(-1);
        return -2;
    };
    const int role = ask(GatewayContacts::kColleagueDetail, {{"memberId", kZhang}}).value("object").toObject().value("role_id").toInt();
    // A missing role_id reads as 0, so this stops the test before it compares against a role that
    // was never sent.
    ASSERT_GT(role, 1);
    EXPECT_EQ(listedRole(GatewayContacts::kCompanyLoad, {{"page", "1"}, {"size", "1000"}}), role);
    // The change names only mName and is made directly on the handler; the update list read next
    // must still carry the role, which the change did not mention.
    contacts->changeProfile(kZhang, QJsonObject{{"mName", QStringLiteral("张伟新")}}, true);
    EXPECT_EQ(listedRole(GatewayContacts::kCompanyUpdate, {{"page", "1"}, {"size", "1000"}, {"modifyTime", "0"}}), role);
}

TEST_F(GatewayCompanyPeopleTest, AutomaticDiscussionAnswersComeFromGeneratedColleaguesOnly)
{
    const QJsonObject world = gateway.world();
    const QHash<QString, QString> people = GatewayWorld::companyPeople(world);
    const QJsonArray replies = world.value("discussions").toObject().value("autoReply").toArray();
    // With no replies the loop would check nothing and the test would pass empty.
    ASSERT_FALSE(replies.isEmpty());
    for (const QJsonValue &v : replies) {
        const QJsonObject reply = v.toObject();
        const QString from = reply.value("from").toString();
        SCOPED_TRACE(from.toStdString());
        EXPECT_FALSE(GatewayWorld::isSeededMember(world, from));
        EXPECT_TRUE(people.contains(from));
        EXPECT_TRUE(discussion->fields(reply.value("dId").toString()));
    }
}

// Needs a world of its own: both members are seeded, and b is set to answer a's messages in
// discussion 7 after 0 seconds. The answer is expected to be dropped although the rest of the
// entry fits the message posted.
TEST(GatewayCompanyPeople, AnAutomaticAnswerOfASeededMemberIsLeftOut)
{
    FakeGateway gateway;
    QJsonObject world{{"company", QJsonObject{{"coId", "1"}}},
                      {"members", QJsonArray{QJsonObject{{"mid", "a"}, {"pwd", "x"}, {"mName", "甲"}},
                                             QJsonObject{{"mid", "b"}, {"pwd", "x"}, {"mName", "乙"}}}},
                      {"discussions", QJsonObject{{"list", QJsonArray{QJsonObject{{"dId", "7"}, {"title", "t"},
                                                                                   {"prinId", "a"}, {"cId", "a"},
                                                                                   {"members", QJsonArray{"a", "b"}}}}},
                                                  {"autoReply", QJsonArray{QJsonObject{{"dId", "7"}, {"when", "a"},
                                                                                       {"from", "b"}, {"afterSeconds", 0},
                                                                                       {"text", "自动"}}}}}}};
    // The process id keeps test processes running side by side from overwriting each other's world
    // file.
    const QString path = QDir::temp().filePath(QStringLiteral("zo8-autoreply-world-%1.json").arg(QCoreApplication::applicationPid()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(world).toJson());
    // Closing flushes the buffered JSON to disk before loadWorld opens the same path.
    file.close();
    ASSERT_TRUE(gateway.loadWorld(path));
    QFile::remove(path);
    ASSERT_TRUE(gateway.start());
    GatewayMessages messages(gateway);
    messages.install();
    GatewayDiscussion discussion(gateway, messages);
    discussion.install();
    gateway.setSessionKey("a", "k");
    HttpProbe http;
    const Pairs post{{"itype", "906"}, {"mid", "a"}, {"dId", "7"}, {"content", "在吗"}, {"s", "2"}, {"version", "5.32"}};
    ASSERT_EQ(http.post(gateway.baseUrl() + "gateWay.do", body(post, "k")).json().value("ret").toInt(), 0);
    // An answer due after 0 seconds may still arrive later than the reply to the post. Checked at
    // once, a single row could merely mean that the answer had not come yet.
    QThread::msleep(600);
    const QList<QJsonObject> rows = discussion.messages("7");
    // Only a's own message may be there; an answer from b would make it two rows. It is an ASSERT
    // because first() must not be called on an empty list.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value("mid").toString(), QStringLiteral("a"));
}

}  // namespace
