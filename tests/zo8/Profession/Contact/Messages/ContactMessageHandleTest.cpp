// Contact messages in the program's hub, logged in as zhangwei against the
// fake gateway: what each type stores, starts and sets, the phone-book
// moves, friend acceptances with and without a chat, and the answers to
// join applications.

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Network/NetworkUtil.h"
#include "Profession/Account/AccountRegistration.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Profession/Account/UserModule.h"
#include "Profession/Chat/ChatRegistration.h"
#include "Profession/Message/Model/TalkData.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Profession/Contact/ContactMessageHandle.h"
#include "Profession/Contact/ContactRegistration.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Profession/Contact/Model/LocalPhoneContactData.h"
#include "Profession/Message/MessageRegistration.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"

#include "../ContactGatewayLogin.h"
#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
#include "GatewayWorkBench.h"
#include "TestSupport.h"

#include "foundation/UserDefaults.h"
#include "SourceTree.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Feeds hand-built messages to a ContactMessageHandle and checks four places where the effects
// show: the fields set on the message, the rows in the database, the requests that reach the fake
// gateway, and the alerts and feature switches caught by recorders. What handle() does directly is
// checked right after the call; syncs, chat lines and company fetches finish later and are waited
// for. Hub, database and alert presenter are shared by the tests, so SetUp empties the tables and
// installs the recorders, and TearDown lets running syncs end before it takes them away.
const QString kMe = QStringLiteral("10001");
const QString kLina = QStringLiteral("10002");
const QString kCompany = QStringLiteral("20001");

// Stands in for the hub's plug manager and keeps the arguments of each call in order, so tests can
// check both how often it was called and with what.
class RecordingPlugs : public PelmoPlugManagerProtocol {
public:
    void plugManage(const QString &coId) override { managed.append(coId); }
    void plugShuntDecide(const QVariantMap &item) override { items.append(item); }
    QStringList managed;
    QVariantList items;
};

// One alert as it was handed to the presenter. The cancel label comes first in buttons, followed
// by the others, so an alert with a single button has just the cancel label.
struct Alert {
    QString title, message;
    QStringList buttons;
    std::function<void(int)> handler;
};

QString json(const QVariantMap &map)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}

}  // namespace

// Logs in for each test with four helpers answering on the gateway. Everything the handler under
// test reaches through the hub is real except the plug manager and the alert presenter, which
// record instead of acting.
class ContactMessageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        AccountRegistration::registerWithHub();
        MessageRegistration::registerWithHub();
        ContactRegistration::registerWithHub();
        ChatRegistration::registerWithHub();
        PelmoMainModule::mainModule()->nobusinessConfig();
    }

    void SetUp() override
    {
        ASSERT_TRUE(gateway.start());
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << qPrintable(error);
        account = std::make_unique<GatewayAccount>(gateway);
        account->install();
        inbox = std::make_unique<GatewayMessages>(gateway);
        inbox->install();
        contacts = std::make_unique<GatewayContacts>(gateway);
        contacts->install();
        bench = std::make_unique<GatewayWorkBench>(gateway);
        bench->install();
        // Comes after all helpers are installed, since the login already sends requests that they
        // have to answer.
        ASSERT_TRUE(logInAsZhangwei(gateway));
        plugs = std::make_shared<RecordingPlugs>();
        hub()->setPlugManager(plugs);
        // The presenter is held by the class, not by the handle member, and the lambda captures
        // this. TearDown must therefore clear it before the fixture is destroyed.
        ContactMessageHandle::setAlertPresenter(
            [this](const QString &title, const QString &message, const QString &cancel, const QStringList &others,
                   std::function<void(int)> handler) {
                alerts.append({title, message, QStringList{cancel} + others, std::move(handler)});
            });
        // Rows outlive a test, and several tests depend on absence: an acceptance is treated
        // differently once a chat exists, and row counts are compared exactly. CompanyContactData
        // is not in this list, so a test that adds rows there removes them itself.
        for (const char *table : {"NewFriendData", "FriendWaitCheckData", "NewContactData", "LocalPhoneContactData", "TalkData"})
            db()->executeSQL(QStringLiteral("delete from %1").arg(QLatin1String(table)), {}, QLatin1String(table));
    }

    void TearDown() override
    {
        // Syncs the test started end against this gateway, so that the next
        // test's syncs do not join them.
        waitForQuiet();
        ContactMessageHandle::setAlertPresenter(nullptr);
        hub()->setPlugManager(nullptr);
        NetworkUtil::setStatusOverride({});
        gateway.stop();
    }

    // Until no request has come for a while.
    void waitForQuiet()
    {
        // Starting from -1 makes the loop run at least once. Each pass notes the count and waits;
        // the loop ends when a whole pass has brought no new request. With counts 5, 7, 7 it waits
        // three times if the second wait brings nothing more than the 7 already noted.
        for (qsizetype seen = -1; seen != gateway.requests().size();) {
            seen = gateway.requests().size();
            // The condition never holds, so this call is used for its timeout alone.
            waitUntil([] { return false; }, 300);
        }
    }

    static PelmoMainModule *hub() { return PelmoMainModule::mainModule(); }
    static QVRDBHelper *db() { return QVRDBHelper::shareDBHelper(); }

    static std::shared_ptr<PelmoMsgReceivedModel> message(int btype, const QString &content,
                                                          const QString &warn = QStringLiteral("服务器文字"))
    {
        // Builds a message as received for kCompany. The send_no follows from the type, for
        // example 802 gives "1702", so two messages of one type in a test carry the same number.
        auto m = std::make_shared<PelmoMsgReceivedModel>();
        m->btype = QString::number(btype);
        m->send_no = QString::number(900 + btype);
        m->content = content;
        // Starts at 1 so that a handler that suppresses the alert can be seen setting it to 0.
        m->warn_type = 1;
        m->warn_content = warn;
        m->setCoId(kCompany);
        return m;
    }

    static std::shared_ptr<LocalPhoneContactData> phoneEntry(qint64 id, const QString &mobile)
    {
        auto e = std::make_shared<LocalPhoneContactData>();
        e->recordId = id;
        e->mobile = mobile;
        e->mid = kMe;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(e->inserToStorage());
        return e;
    }
    static quint64 phoneState(qint64 id)
    {
        const auto e = db()->searchSingle<LocalPhoneContactData>(QVRDBWhere(QStringLiteral("recordId=?"), {id}));
        // A missing row gives 99, so the comparison in the test fails with a readable value
        // instead of dereferencing null.
        return e ? e->fStatus : 99;
    }
    static std::shared_ptr<NewFriendData> newFriend(const QString &mid)
    {
        return db()->searchSingle<NewFriendData>(QVRDBWhere(QStringLiteral("userMid=? and mid=?"), {kMe, mid}));
    }

    FakeGateway gateway;
    std::unique_ptr<GatewayAccount> account;
    std::unique_ptr<GatewayMessages> inbox;
    std::unique_ptr<GatewayContacts> contacts;
    std::unique_ptr<GatewayWorkBench> bench;
    std::shared_ptr<RecordingPlugs> plugs;
    QList<Alert> alerts;
    ContactMessageHandle handle;
};

TEST_F(ContactMessageTest, EachTypeIsTakenWithItsRefreshCategoryAndAlert)
{
    const QString person = json({{QStringLiteral("mid"), kLina}, {QStringLiteral("mName"), QStringLiteral("李娜")},
                                 {QStringLiteral("mobile"), QStringLiteral("13800000002")}});
    // One row per message type: the input, whether handle() takes it, and the fields expected
    // afterwards. The last two types are not taken, so their fields stay at 0 and false and the
    // alert is the server's text. Type 321 is taken even though its content is not JSON, and 388
    // is taken without a refresh category. Type 1303 stays out of the message centre here because
    // no chat with kLina exists.
    const struct Case {
        int btype;
        QString content;
        bool taken;
        int updateType;
        bool centre;
        int msgType;
        QString alert;
    } cases[] = {
        {302, json({{QStringLiteral("mid"), kLina}}), true, 128, false, 0, QStringLiteral("服务器文字")},
        {320, json({{QStringLiteral("departmentId"), 3}}), true, 128, false, 0, QStringLiteral("服务器文字")},
        {321, QStringLiteral("not json"), true, 128, false, 0, QStringLiteral("服务器文字")},
        {323, json({{QStringLiteral("mid"), kLina}}), true, 128, false, 0, QStringLiteral("服务器文字")},
        // An empty reason leaves the trailing blank.
        {361, json({{QStringLiteral("id"), QStringLiteral("a1")}, {QStringLiteral("mid"), QStringLiteral("30001")}}), true, 128,
         true, 11, QStringLiteral("服务器文字 ")},
        {388, QStringLiteral("[]"), true, 0, false, 0, QStringLiteral("服务器文字")},
        {802, json({}), true, 128, false, 0, QStringLiteral("服务器文字")},
        {803, json({{QStringLiteral("id"), QStringLiteral("a2")}, {QStringLiteral("mid"), QStringLiteral("30002")},
                    {QStringLiteral("mName"), QStringLiteral("新人")}, {QStringLiteral("status"), 1}}),
         true, 128, true, 11, QStringLiteral("欢迎“新人”加入企业")},
        {1301, person, true, 128, true, 20, QStringLiteral("申请加你为好友!")},
        {1303, person, true, 128, false, 21, QStringLiteral("已同意添加你为好友!")},
        {1306, person, true, 128, false, 22, QStringLiteral("服务器文字")},
        {1307, QString(), true, 128, false, 0, QStringLiteral("服务器文字")},
        {601, person, false, 0, false, 0, QStringLiteral("服务器文字")},
        {1302, person, false, 0, false, 0, QStringLiteral("服务器文字")},
    };
    for (const Case &c : cases) {
        // Adds the type to each failure message; without it a failing row of the table could not
        // be told from the others.
        SCOPED_TRACE(c.btype);
        const auto m = message(c.btype, c.content);
        EXPECT_EQ(handle.handle(m), c.taken);
        EXPECT_EQ(m->updateType, c.updateType);
        EXPECT_EQ(m->couldInterMsgCenter, c.centre);
        EXPECT_EQ(m->msgType, c.msgType);
        // The alert is read after handling because some types replace the server's text: 803
        // builds a welcome from mName, and 1301 without a reason falls back to a fixed sentence.
        EXPECT_EQ(m->alert(), c.alert);
    }
    EXPECT_EQ(handle.moduleType(), 10);

    // What was stored: the application under the plain member id in its
    // company, the decision mapped to "joined".
    const auto application = db()->searchSingle<NewContactData>(QVRDBWhere(QStringLiteral("id=?"), {QStringLiteral("a1")}));
    ASSERT_TRUE(application);
    EXPECT_EQ(application->userMid(), kMe);
    EXPECT_EQ(application->coId(), kCompany);
    const auto decision = db()->searchSingle<NewContactData>(QVRDBWhere(QStringLiteral("id=?"), {QStringLiteral("a2")}));
    ASSERT_TRUE(decision);
    // The message carried status 1 and the row holds 3, so the number in a message must not be
    // compared directly with the one in the store.
    EXPECT_EQ(decision->status, 3u);
    // The decision in the table concerns member 30002 and not the user, so it raises no alert of
    // its own.
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(ContactMessageTest, MemberAndFriendChangesStartTheirSyncs)
{
    // Adds full loads and updates together, because either may be sent depending on how earlier
    // syncs ended; the test only cares that one was started.
    auto companyRequests = [this] {
        return gateway.requests(GatewayContacts::kCompanyLoad).size() + gateway.requests(GatewayContacts::kCompanyUpdate).size();
    };
    auto friendRequests = [this] {
        return gateway.requests(GatewayContacts::kFriendLoad).size() + gateway.requests(GatewayContacts::kFriendUpdate).size();
    };
    const auto companyBefore = companyRequests();
    handle.handle(message(802, json({{QStringLiteral("mid"), kLina}})));
    ASSERT_TRUE(waitUntil([&] { return companyRequests() > companyBefore; }, 20000));
    // Updates are appended after loads, so last() is the latest update if there was one and the
    // latest load otherwise.
    QList<GatewayRequest> sent = gateway.requests(GatewayContacts::kCompanyLoad) + gateway.requests(GatewayContacts::kCompanyUpdate);
    // The content named only a member; the company asked for is the one set on the message itself.
    EXPECT_EQ(sent.last().value(QStringLiteral("mCoId")), kCompany);

    const auto friendsBefore = friendRequests();
    handle.handle(message(1307, QString()));
    ASSERT_TRUE(waitUntil([&] { return friendRequests() > friendsBefore; }, 20000));
}

// A member's change of his own profile names one company: each company the
// member shares with him is updated too, and no other is asked.
TEST_F(ContactMessageTest, AMembersChangeUpdatesEveryCompanyHeSharesWithTheMember)
{
    // Writes a colleague row straight into the store for the logged-in member. It returns the
    // result so that the test body can assert on it.
    const auto store = [](const QString &mid, const QString &coId) {
        auto c = std::make_shared<CompanyContactData>();
        c->setUserMid(kMe);
        c->mid = mid;
        c->setCoId(coId);
        c->mName = mid;
        c->status = 1;
        c->setmodifyTimeValue(QStringLiteral("2026-01-01 00:00:00"));
        return c->inserToStorage();
    };
    // Sets up the two cases: kLina is also in 20003, which makes it a shared company, while 20004
    // is known to the user only through 10003 and must not be asked.
    ASSERT_TRUE(store(kLina, QStringLiteral("20003")));
    ASSERT_TRUE(store(QStringLiteral("10003"), QStringLiteral("20004")));
    // Counts the requests for one company over both request codes, since a sync may be a full load
    // or an update; each match adds 1.
    const auto asked = [this](const QString &coId) {
        qsizetype n = 0;
        for (int code : {GatewayContacts::kCompanyLoad, GatewayContacts::kCompanyUpdate})
            for (const GatewayRequest &r : gateway.requests(code))
                n += r.value(QStringLiteral("mCoId")) == coId;
        return n;
    };
    for (int btype : {302, 323}) {
        // Taken anew for each type, so that requests caused by 302 do not satisfy the wait for
        // 323.
        const qsizetype named = asked(kCompany), shared = asked(QStringLiteral("20003"));
        handle.handle(message(btype, json({{QStringLiteral("mid"), kLina}})));
        EXPECT_TRUE(waitUntil([&] { return asked(kCompany) > named && asked(QStringLiteral("20003")) > shared; }, 20000))
            << btype;
        // The syncs of this type have to end before the next baselines are taken; late requests
        // would otherwise be credited to the next type.
        waitForQuiet();
    }
    // Checked once after both types, as the gateway has counted since this test began: neither
    // message may have asked for this company.
    EXPECT_EQ(asked(QStringLiteral("20004")), 0);
    // SetUp does not empty this table. Left in place, these rows would make later profile changes
    // of the same members start syncs for two extra companies.
    db()->deleteWithClass(QVRRecordClass::of<CompanyContactData>(),
                          QVRDBWhere(QStringLiteral("userMid=? and coId in ('20003','20004')"), {kMe}));
}

TEST_F(ContactMessageTest, FriendMessagesMoveTheMatchingPhoneBookEntry)
{
    // Three entries separate the cases: the first has the number used in the messages, the second
    // a different one and the third none.
    phoneEntry(1, QStringLiteral("13800000002"));
    phoneEntry(2, QStringLiteral("13900000000"));
    phoneEntry(3, QString());  // no number: never matched
    const QString lina = json({{QStringLiteral("mid"), kLina}, {QStringLiteral("mName"), QStringLiteral("李娜")},
                               {QStringLiteral("mobile"), QStringLiteral("13800000002")},
                               {QStringLiteral("reason"), QStringLiteral("我是李娜")}});

    // The same person now passes through three types, and the phone entry and the friend entry
    // move together: 1306 gives CanAdd and 0, 1301 gives WaitsForMe and 1, 1303 gives IsFriend and
    // 2.
    const auto recommendation = message(1306, lina);
    handle.handle(recommendation);
    EXPECT_EQ(phoneState(1), quint64(LocalPhoneContactData::CanAdd));
    auto entry = newFriend(kLina);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->entryStatus, 0u);
    const auto wait = db()->searchSingle<FriendWaitCheckData>(QVRDBWhere(QStringLiteral("userMid=? and mid=?"), {kMe, kLina}));
    ASSERT_TRUE(wait);
    EXPECT_TRUE(wait->local);

    const auto request = message(1301, lina);
    handle.handle(request);
    // A reason in the message takes the place of the fixed sentence that a request without one
    // shows.
    EXPECT_EQ(request->alert(), QStringLiteral("我是李娜"));
    EXPECT_EQ(phoneState(1), quint64(LocalPhoneContactData::WaitsForMe));
    // Fetched again because the object from before is a copy of the earlier row and does not
    // follow the database.
    entry = newFriend(kLina);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->entryStatus, 1u);
    EXPECT_EQ(entry->flag, 2u);
    EXPECT_FALSE(entry->time.isEmpty());
    EXPECT_EQ(db()->rowCount<NewFriendData>(QVRDBWhere(QStringLiteral("userMid=?"), {kMe})), 1);  // replaced

    handle.handle(message(1303, lina));
    EXPECT_EQ(phoneState(1), quint64(LocalPhoneContactData::IsFriend));
    EXPECT_EQ(newFriend(kLina)->entryStatus, 2u);
    EXPECT_EQ(phoneState(2), quint64(LocalPhoneContactData::Unknown));
    EXPECT_EQ(phoneState(3), quint64(LocalPhoneContactData::Unknown));

    // A message without a number moves nothing.
    handle.handle(message(1301, json({{QStringLiteral("mid"), QStringLiteral("30003")}})));
    // The message's missing number must not be matched with the empty number of entry 3; a plain
    // comparison of the two would move it.
    EXPECT_EQ(phoneState(3), quint64(LocalPhoneContactData::Unknown));
}

TEST_F(ContactMessageTest, AcceptanceFromANewFriendBecomesAChatLineInsteadOfAnAlert)
{
    const QString wang = json({{QStringLiteral("mid"), QStringLiteral("10003")}, {QStringLiteral("mobile"), QStringLiteral("13800000003")}});
    // SetUp emptied TalkData, so no chat with 10003 exists and this acceptance takes the path that
    // writes a chat line.
    const auto first = message(1303, wang);
    handle.handle(first);
    // message() set this to 1; the handler turns it to 0 so that the chat line replaces the alert
    // and the news is not shown twice.
    EXPECT_EQ(first->warn_type, 0);
    EXPECT_FALSE(first->couldInterMsgCenter);
    // The line is written after handle() has returned, so the row is waited for before it is read.
    // The second part of the test also needs it there.
    ASSERT_TRUE(waitUntil([] {
        return db()->rowCount<TalkData>(QVRDBWhere(QStringLiteral("userMid=? and friendId=?"), {kMe, QStringLiteral("10003")})) == 1;
    }));
    const auto line = db()->searchSingle<TalkData>(QVRDBWhere(QStringLiteral("userMid=? and friendId=?"), {kMe, QStringLiteral("10003")}));
    EXPECT_EQ(line->content, ContactMessageHandle::kFriendAcceptedChatLine);
    const auto made = newFriend(QStringLiteral("10003"));  // no entry before: made from the message
    ASSERT_TRUE(made);
    EXPECT_EQ(made->entryStatus, 2u);

    // With a chat already there it goes to the message centre.
    const auto second = message(1303, wang);
    handle.handle(second);
    EXPECT_EQ(second->warn_type, 1);
    EXPECT_TRUE(second->couldInterMsgCenter);
    // Still one row: the second acceptance went to the message centre and added no further line to
    // the chat.
    EXPECT_EQ(db()->rowCount<TalkData>(QVRDBWhere(QStringLiteral("userMid=? and friendId=?"), {kMe, QStringLiteral("10003")})), 1);
}

TEST_F(ContactMessageTest, DecisionsOnTheUsersOwnApplication)
{
    // The id follows from the status, so both refusals are "d2" and both acceptances "d1". The
    // reason is empty unless given.
    auto decision = [](int status, const QString &mid, const QString &reason = QString()) {
        return json({{QStringLiteral("id"), QStringLiteral("d%1").arg(status)}, {QStringLiteral("mid"), mid},
                     {QStringLiteral("mName"), QStringLiteral("张伟")}, {QStringLiteral("status"), status},
                     {QStringLiteral("refuseReason"), reason}});
    };
    // Someone else refused: nothing shown; mine refused: the reason in an alert.
    handle.handle(message(803, decision(2, QStringLiteral("30009"), QStringLiteral("名额已满"))));
    EXPECT_TRUE(alerts.isEmpty());
    // Differs from the message before only in the mid, so the alert that follows depends on whose
    // application it was.
    const auto refused = message(803, decision(2, kMe, QStringLiteral("名额已满")));
    handle.handle(refused);
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].title, QStringLiteral("提醒"));
    EXPECT_EQ(alerts[0].message, QStringLiteral("管理员拒绝了你的申请，理由如下:名额已满"));
    EXPECT_EQ(alerts[0].buttons, QStringList{QStringLiteral("确定")});
    EXPECT_EQ(refused->alert(), alerts[0].message);
    // Status 2 in the message is stored as 4, just as 1 is stored as 3.
    EXPECT_EQ(db()->searchSingle<NewContactData>(QVRDBWhere(QStringLiteral("id=?"), {QStringLiteral("d2")}))->status, 4u);

    // Mine accepted while in a company: the company is fetched, kept and offered.
    ASSERT_FALSE(hub()->coId().isEmpty());
    // Other steps may have asked for company details already, so the check below is for exactly
    // one request more.
    const auto before = gateway.requests(ContactMessageHandle::kCompanyDetailRequest).size();
    handle.handle(message(803, decision(1, kMe)));
    // The alert contains the company's name, which has to be fetched first, so it appears only
    // after the gateway has answered.
    ASSERT_TRUE(waitUntil([&] { return alerts.size() == 2; }, 20000));
    EXPECT_EQ(gateway.requests(ContactMessageHandle::kCompanyDetailRequest).size(), before + 1);
    EXPECT_EQ(alerts[1].message, QStringLiteral("企业‘示例科技有限公司’的管理员通过你的申请"));
    // Two buttons make this an offer: with a current company the user is asked before anything is
    // switched.
    EXPECT_EQ(alerts[1].buttons, (QStringList{QStringLiteral("取消"), QStringLiteral("进入企业")}));
    // The plug manager is told once, with the accepted company's id; the refusals before did not
    // call it.
    EXPECT_EQ(plugs->managed, QStringList{kCompany});
    EXPECT_TRUE(hub()->coDics().contains(kCompany));

    // Without a current company the switch happens at once.
    auto user = hub()->loginUser();
    // The company is cleared on the user object and the object is then given back to the hub. The
    // assertion after it confirms that the hub really has no current company, as the handler would
    // otherwise make another offer.
    user->setCoId(QString());
    hub()->setLoginUser(user);
    ASSERT_TRUE(hub()->coId().isEmpty());
    handle.handle(message(803, decision(1, kMe)));
    ASSERT_TRUE(waitUntil([&] { return hub()->coId() == kCompany; }, 20000));
    // No third alert: having no company to leave, the user is not asked.
    EXPECT_EQ(alerts.size(), 2);
}

TEST_F(ContactMessageTest, FeatureSwitchesGoToTheManagerOnlyAsObjectsOfAList)
{
    // The list mixes two objects with a number and a string. Only the objects are passed on, so
    // the second recorded item is the fourth element of the list.
    const auto m = message(388, QStringLiteral("[{\"plugNo\":\"my_wallet\",\"coId\":\"20001\"}, 3, \"x\", {\"plugNo\":\"red_packet\"}]"));
    EXPECT_TRUE(handle.handle(m));
    EXPECT_EQ(m->updateType, 0);
    ASSERT_EQ(plugs->items.size(), 2);
    EXPECT_EQ(plugs->items[1].toMap().value(QStringLiteral("plugNo")), QStringLiteral("red_packet"));
    handle.handle(message(388, QStringLiteral("{\"plugNo\":\"my_wallet\"}")));
    // A single object outside a list is not passed on, so the count stays at 2.
    EXPECT_EQ(plugs->items.size(), 2);
    // With no manager set the message must still be reported as taken, and the missing manager
    // must not be dereferenced.
    hub()->setPlugManager(nullptr);
    EXPECT_TRUE(handle.handle(message(388, QStringLiteral("[{\"plugNo\":\"my_wallet\"}]"))));
}
