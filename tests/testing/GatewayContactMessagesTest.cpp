// Contact messages of the fake gateway: friend requests and acceptances
// change the world and reach the other member's inbox, 1306 reports each
// number's relation, and timeline entries naming a person are built when due.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayContactMessages.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
#include "HttpProbe.h"
#include "TestSupport.h"
#include "SourceTree.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

// Drives the fake gateway over HTTP as several members and checks how friend requests, acceptances
// and profile changes alter relations and inboxes. The fixture loads a world, starts the gateway
// and installs the message, contact and contact-message handlers in that order, since the last is
// built from the other two. Requests go through call(), and lookUp() builds on it to turn phone
// numbers into relation codes. The tests compare these answers with state read directly from the
// handler objects.
const QString kWorld = testingFile(QStringLiteral("world.json"));

class GatewayContactMessagesTest : public ::testing::Test {
protected:
    // Each test calls this itself in place of a SetUp(), because the timeline test must first
    // write a world of its own and pass its path. The handler pointers are null until it has run.
    void start(const QString &world = kWorld)
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(world, &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        contacts = std::make_unique<GatewayContacts>(gateway);
        contacts->install();
        contactMessages = std::make_unique<GatewayContactMessages>(gateway, *contacts, *messages);
        contactMessages->install();
    }

    // Posts one request as `mid`, with the key of that member's login, so a test can switch
    // between members from call to call. `extra` is appended to the common fields and holds only
    // what is special to the request.
    QJsonObject call(const QString &mid, int itype, const Pairs &extra = {})
    {
        Pairs pairs{{"itype", QString::number(itype)}, {"mCoId", "20001"}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, mid))).json();
    }
    // fStatus per number as `mid` sees them.
    QList<int> lookUp(const QString &mid, const QStringList &mobiles)
    {
        QJsonArray asked;
        for (const QString &m : mobiles)
            asked.append(QJsonObject{{"name", "x"}, {"mobile", m}});
        const QJsonArray list =
            call(mid, 1306, {{"manMsg", QString::fromUtf8(QJsonDocument(asked).toJson(QJsonDocument::Compact))}})
                .value("list")
                .toArray();
        // Keeps the order of the answer's list, so expectations are compared position by position.
        // A missing fStatus reads as 0, a code that no test here expects.
        QList<int> out;
        for (const QJsonValue &v : list)
            out.append(v.toObject().value("fStatus").toInt());
        return out;
    }

    // Members are destroyed in reverse order, so the handlers go before the gateway they were
    // built on.
    FakeGateway gateway;
    HttpProbe http;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayContacts> contacts;
    std::unique_ptr<GatewayContactMessages> contactMessages;
};

}  // namespace

TEST_F(GatewayContactMessagesTest, RequestAndAcceptanceChangeTheWorldAndTheNumbersRelation)
{
    start();
    const QString zhang = "10001", lina = "10002";
    const QString colleague = contacts->colleagues().at(1).mid;
    const QString colleagueMobile = contacts->colleagues().at(1).mobile;
    const QString friendMobile = contacts->friendsOf(zhang).first().mobile;
    // Lina and another colleague give 2, an existing friend 5; the fourth number and Zhang's own
    // give 1.
    EXPECT_EQ(lookUp(zhang, {"13800000002", colleagueMobile, friendMobile, "13912345678", "13800000001"}),
              (QList<int>{2, 2, 5, 1, 1}));

    // The default of -1 makes an answer without `ret` fail; a plain toInt() would read it as 0,
    // which means success.
    EXPECT_EQ(call(zhang, 1301, {{"friendMemberId", lina}, {"joinReason", "hi"}}).value("ret").toInt(-1), 0);
    ASSERT_EQ(messages->inbox(lina).size(), 1);
    // A pending request looks different from each side: the sender reads 3 for Lina, she reads 4
    // for him. His 3 becomes 5 once she accepts.
    EXPECT_EQ(lookUp(zhang, {"13800000002"}), QList<int>{3});
    EXPECT_EQ(lookUp(lina, {"13800000001"}), QList<int>{4});
    EXPECT_EQ(call(zhang, 1301, {{"friendMemberId", "nobody"}}).value("ret").toInt(), -1);

    EXPECT_EQ(call(lina, 1303, {{"status", "2"}, {"friendMemberId", zhang}}).value("ret").toInt(-1), 0);
    EXPECT_TRUE(contacts->isFriend(zhang, lina));
    EXPECT_TRUE(contacts->isFriend(lina, zhang));
    EXPECT_EQ(lookUp(zhang, {"13800000002"}), QList<int>{5});
    const QJsonArray pulled = call(zhang, 371).value("list").toArray();
    ASSERT_EQ(pulled.size(), 1);
    EXPECT_EQ(pulled.at(0).toObject().value("btype").toString(), "1303");
    // `content` is JSON text inside a string and needs a second parse. It describes the member who
    // accepted, not the one who receives the message.
    const QJsonObject content = QJsonDocument::fromJson(pulled.at(0).toObject().value("content").toString().toUtf8()).object();
    EXPECT_EQ(content.value("mid").toString(), lina);
    EXPECT_EQ(content.value("mobile").toString(), "13800000002");
    // Friends now: her request still waiting from before is refused and
    // tells nobody.
    ASSERT_GE(contactMessages->send({{"btype", 1301}, {"from", lina}, {"to", zhang}}), 0);
    // Taken right before the refused acceptance, so an equal count afterwards proves that no
    // notice was queued for Lina.
    const qsizetype queued = messages->inbox(lina).size();
    EXPECT_LT(call(zhang, 1303, {{"status", "2"}, {"friendMemberId", lina}}).value("ret").toInt(), 0);
    EXPECT_EQ(messages->inbox(lina).size(), queued);
    bool listed = false;
    for (const QJsonValue &f : call(zhang, 1250, {{"page", "1"}, {"size", "1000"}}).value("list").toArray())
        listed = listed || f.toObject().value("fmid").toString() == lina;
    EXPECT_TRUE(listed) << "the new friend is in the friend list";

    // The control endpoint: unknown people and types are refused.
    QString error;
    EXPECT_LT(contactMessages->send({{"btype", 1301}, {"from", "nobody"}, {"to", zhang}}, &error), 0);
    EXPECT_LT(contactMessages->send({{"btype", 601}, {"from", lina}, {"to", zhang}}, &error), 0);
    // compose() hands back the message itself, and building it already applies the change: the
    // colleague's stored name is the new one although send() is not called.
    const QJsonObject changed = contactMessages->compose({{"btype", 302}, {"from", colleague}, {"to", zhang}, {"mName", "新名字"}});
    EXPECT_EQ(changed.value("content").toObject().value("coId").toString(), "20001");
    EXPECT_EQ(contacts->member(colleague).value("mName").toString(), "新名字");
}

TEST_F(GatewayContactMessagesTest, TimelineEntriesNamingAPersonAreBuiltWhenDue)
{
    QFile in(kWorld);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QJsonObject world = QJsonDocument::fromJson(in.readAll()).object();
    world.remove("files");  // paths relative to the seeded world's folder
    // The second asker is a friend by then: his request is not sent.
    world.insert("timeline", QJsonArray{QJsonObject{{"afterSeconds", 0}, {"to", "10001"}, {"btype", 1301}, {"from", "10002"},
                                                    {"reason", "加个好友"}},
                                        QJsonObject{{"afterSeconds", 0}, {"to", "10001"}, {"btype", 1301}, {"from", "10003"},
                                                    {"reason", "早就是好友了"}}});
    QTemporaryDir dir;
    const QString path = dir.filePath("world.json");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(world).toJson());
    // Closed before start(), so that buffered bytes are in the file when the gateway reads it.
    out.close();
    start(path);
    // Made after loading but before the first pull, so the entry from 10003 meets an existing
    // friendship when it falls due. Were entries built at load time, the pull below would bring
    // two messages.
    ASSERT_TRUE(contacts->addFriendship("10001", "10003"));

    call("10001", 371);  // arms the timeline
    const QJsonArray pulled = call("10001", 371).value("list").toArray();
    ASSERT_EQ(pulled.size(), 1);
    const QJsonObject message = pulled.at(0).toObject();
    EXPECT_EQ(message.value("btype").toString(), "1301");
    // The seeded entry holds only ids and a reason; the sender's name is filled in from the world.
    EXPECT_EQ(message.value("warn_content").toString(), "李娜请求添加你为好友");
    const QJsonObject content = QJsonDocument::fromJson(message.value("content").toString().toUtf8()).object();
    EXPECT_EQ(content.value("mid").toString(), "10002");
    EXPECT_EQ(content.value("reason").toString(), "加个好友");
    // A request from the timeline also sets the relation, with the same code 4 that a posted 1301
    // gives its receiver.
    EXPECT_EQ(lookUp("10001", {"13800000002"}), QList<int>{4});
}

// A member's own profile change reaches the seeded members who show him: his
// colleagues as 302, his friends also as 1307; nobody for an unshown field.
TEST_F(GatewayContactMessagesTest, AProfileChangeIsToldToColleaguesAndFriends)
{
    start();
    const QString zhang = "10001", lina = "10002", wang = "10003";
    // Lina is now friend and colleague, Wang a colleague only, which is why they expect different
    // notices below.
    ASSERT_TRUE(contacts->addFriendship(zhang, lina));
    const auto btypes = [&](const QString &mid) {
        QStringList out;
        for (const QJsonValue &m : call(mid, 371).value("list").toArray())
            out.append(m.toObject().value("btype").toString());
        // Sorted as text, so the order of sending does not matter; "1307" therefore comes before
        // "302".
        out.sort();
        return out;
    };
    contactMessages->profileChanged(zhang, {{"mName", "张伟新"}});
    EXPECT_EQ(btypes(lina), (QStringList{"1307", "302"}));
    EXPECT_EQ(btypes(wang), QStringList{"302"});
    EXPECT_TRUE(btypes(zhang).isEmpty());
    contactMessages->profileChanged(wang, {{"password", "x"}});
    EXPECT_EQ(btypes(zhang), QStringList());
}
