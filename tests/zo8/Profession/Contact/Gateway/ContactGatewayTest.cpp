// The contact store in the running program's hub against the fake gateway:
// after a login every seeded and generated member resolves by name, and an
// answer naming members the store lacks has them stored before its caller
// sees it.

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Network/NetworkUtil.h"
#include "Profession/Account/AccountRegistration.h"
#include "Profession/Account/UserModule.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/ContactRegistration.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Profession/Contact/Model/LocalPhoneContactData.h"
#include "Database/datastorage/db/QVRDBHelper.h"

#include "../ContactGatewayLogin.h"
#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContacts.h"
#include "TestSupport.h"

#include "foundation/UserDefaults.h"
#include "SourceTree.h"

#include <QJsonArray>
#include <gtest/gtest.h>

// Runs the contact module of the process-wide hub against a FakeGateway that is started, seeded
// from world.json and logged into before each test. The two helpers install answers on that
// gateway, and the tests compare what the module stored or returned with the helpers' own data.
// Registration with the hub happens once for the suite, while gateway, helpers and login are new
// for each test. The hub and UserDefaults outlive a test, so the load tests clear the success key
// they depend on. Answers come back asynchronously, so results are read only after waitUntil has
// seen a callback.
class ContactGatewayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        AccountRegistration::registerWithHub();
        ContactRegistration::registerWithHub();
        PelmoMainModule::mainModule()->nobusinessConfig();
    }

    void SetUp() override
    {
        // The order matters: the gateway has to be up and hold its world before the helpers
        // install answers on it, and the login needs those answers. A fatal failure here skips the
        // test body, but TearDown still runs.
        ASSERT_TRUE(gateway.start());
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << qPrintable(error);
        account = std::make_unique<GatewayAccount>(gateway);
        account->install();
        contacts = std::make_unique<GatewayContacts>(gateway);
        contacts->install();
        ASSERT_TRUE(logInAsZhangwei(gateway));
    }

    void TearDown() override
    {
        // The override is set on the class, not on the fixture, so without this reset a value set
        // during one test would still apply in the next.
        NetworkUtil::setStatusOverride({});
        gateway.stop();
    }

    static PelmoMainModule *hub() { return PelmoMainModule::mainModule(); }

    FakeGateway gateway;
    // Declared after the gateway because members are destroyed in reverse order: the helpers built
    // on the gateway go before it does.
    std::unique_ptr<GatewayAccount> account;
    std::unique_ptr<GatewayContacts> contacts;
};

TEST_F(ContactGatewayTest, SeededAndGeneratedMembersResolveByName)
{
    ASSERT_TRUE(ContactModule::shared());
    // The hub hands the module out through its protocol, so the cast brings both sides to the same
    // pointer type before they are compared as one object.
    ASSERT_EQ(hub()->contactModule().get(), static_cast<ContactModuleProtocol *>(ContactModule::shared()));
    const QJsonArray members = gateway.world().value(QStringLiteral("members")).toArray();
    // Guards the loop below, which would pass without checking anything if the array were missing
    // or empty.
    ASSERT_EQ(members.size(), 3);
    for (const QJsonValue &member : members) {
        const QString mid = member.toObject().value(QStringLiteral("mid")).toString();
        // Each member is looked up in two ways: in the store with the current company id, and
        // through the hub with an empty second argument.
        const auto contact = ContactData::getContact(mid, hub()->coId());
        ASSERT_TRUE(contact) << mid.toStdString();
        EXPECT_EQ(contact->displayName(), member.toObject().value(QStringLiteral("mName")).toString());
        EXPECT_TRUE(hub()->contact(mid, QString()));
    }
    const auto colleagues = contacts->colleagues();
    // Fatal, because the fixed index 17 below relies on the list having its full length.
    ASSERT_EQ(colleagues.size(), 200);
    // This lookup passes no company id, unlike the one for the seeded members.
    const auto generated = ContactData::getContact(colleagues.at(17).mid);
    ASSERT_TRUE(generated);
    EXPECT_EQ(generated->displayName(), colleagues.at(17).mName);
    EXPECT_EQ(generated->pinyinValue(), colleagues.at(17).pinyin);
    const auto friends = contacts->friendsOf(QStringLiteral("10001"));
    ASSERT_FALSE(friends.isEmpty());
    ASSERT_TRUE(ContactData::getContact(friends.first().mid));
    // No password digest or session key ever travels in a member answer.
    for (const GatewayRequest &request : gateway.requests(320))
        EXPECT_TRUE(request.accepted());
    EXPECT_FALSE(contacts->member(QStringLiteral("10002")).contains(QStringLiteral("pwd")));
    EXPECT_FALSE(contacts->member(QStringLiteral("10002")).contains(QStringLiteral("sessionKey")));
}

TEST_F(ContactGatewayTest, AnswersNamingUnknownMembersAreCompletedBeforeTheirCaller)
{
    const auto colleagues = contacts->colleagues();
    const QString coId = contacts->companyId();
    QJsonArray list;
    // Ten rows name eleven people, since each receiver is the creator of the next row: i = 100
    // gives 100 and 101, i = 109 gives 109 and 110. Nine of them appear twice, so the completion
    // has to cope with repeats.
    for (int i = 100; i < 110; ++i)
        list.append(QJsonObject{{QStringLiteral("coId"), coId},
                                {QStringLiteral("creator"), colleagues.at(i).mid},
                                {QStringLiteral("receiver"), colleagues.at(i + 1).mid}});
    gateway.on(9101, [list](const GatewayRequest &) {
        return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("list"), list}};
    });
    // The gateway also keeps the lookups made before this point, so only the difference from this
    // count says something about the answer below.
    const int lookupsBefore = int(gateway.requests(320).size());
    bool done = false;
    int resolved = 0;
    // The contacts are looked up inside the success callback, because the rule under test is that
    // they are stored before it runs; a check after the wait would also pass if they arrived late.
    // The failure callback sets done as well, so a failed request ends the wait at once and shows
    // up as resolved == 0.
    hub()->networkModule()->baseNetworkTask(
        ServiceParam::param(9101),
        [&](const QVRResponsePtr &) {
            for (int i = 100; i <= 110; ++i)
                if (ContactModule::shared()->contact(colleagues.at(i).mid, coId, false))
                    ++resolved;
            done = true;
        },
        [&](const QVRResponsePtr &) { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }, 20000));
    EXPECT_EQ(resolved, 11);
    // One lookup request covers all eleven members; asking once per member would add eleven.
    EXPECT_EQ(int(gateway.requests(320).size()), lookupsBefore + 1);
}

TEST_F(ContactGatewayTest, PhoneEntryTakesItsStateFromTheLastAnswer)
{
    QJsonArray answer;
    // The list is captured by reference, so assigning to answer later changes what this handler
    // sends without installing it again. It starts out empty.
    gateway.on(LocalPhoneContactData::kLookupRequest, [&answer](const GatewayRequest &) {
        return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("list"), answer}};
    });
    auto entry = std::make_shared<LocalPhoneContactData>();
    entry->recordId = 31;
    entry->name = QStringLiteral("通讯录里的人");
    entry->mobile = QStringLiteral("13800000031");
    // Starts in a state other than the expected one, so that NotRegistered below can only come
    // from the answer.
    entry->fStatus = LocalPhoneContactData::Pending;
    ASSERT_TRUE(entry->inserToStorage());

    int calls = 0;
    entry->updateStatus([&](LocalPhoneContactData *) { ++calls; });
    ASSERT_TRUE(waitUntil([&] { return calls == 1; }, 20000));
    // An empty list means the number is not registered. It still counts as an answer, so
    // updateTime is filled in, and that keeps the next call from asking.
    EXPECT_EQ(entry->fStatus, quint64(LocalPhoneContactData::NotRegistered));
    EXPECT_FALSE(entry->updateTime.isEmpty());
    const auto sent = gateway.lastRequest(LocalPhoneContactData::kLookupRequest);
    ASSERT_TRUE(sent);
    EXPECT_TRUE(sent->value(QStringLiteral("manMsg")).contains(QStringLiteral("13800000031")));

    // Within five days nothing is asked; after, the last object of the list wins.
    entry->updateStatus([&](LocalPhoneContactData *) { ++calls; });
    // The two objects differ in both fields, so the result shows which one was used: the last
    // gives 5, checked as IsFriend, and "b"; the first would give 2 and "a".
    answer = QJsonArray{QJsonObject{{QStringLiteral("fStatus"), 2}, {QStringLiteral("mobileMid"), QStringLiteral("a")}},
                        QJsonObject{{QStringLiteral("fStatus"), 5}, {QStringLiteral("mobileMid"), QStringLiteral("b")}}};
    // Puts the last lookup far in the past, so that the third call falls outside the five days and
    // asks again.
    entry->updateTime = QStringLiteral("0");
    entry->updateStatus([&](LocalPhoneContactData *) { ++calls; });
    // updateStatus has been called three times by now, but calls stops at 2: the call within the
    // five days sends no request and does not run its callback either.
    ASSERT_TRUE(waitUntil([&] { return calls == 2; }, 20000));
    EXPECT_EQ(entry->fStatus, quint64(LocalPhoneContactData::IsFriend));
    EXPECT_EQ(entry->mobileMid, QStringLiteral("b"));
    EXPECT_EQ(gateway.requests(LocalPhoneContactData::kLookupRequest).size(), 2);
    // Reads the row back, because the new state has to reach the database and not just the object
    // in memory.
    const auto stored = QVRDBHelper::shareDBHelper()->searchSingle<LocalPhoneContactData>(
        QVRDBWhere(QStringLiteral("recordId=?"), {31}));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->fStatus, quint64(LocalPhoneContactData::IsFriend));
}

TEST_F(ContactGatewayTest, GeneratedCompanyLoadsInFullThenOnlyInIncrements)
{
    contacts->install(28, 3500, 12);
    auto *module = ContactModule::shared();
    ASSERT_TRUE(module);
    auto company = std::make_shared<CoInfoData>();
    company->setCoId(contacts->companyId());
    company->coName = QStringLiteral("示例科技有限公司");
    // The key is kept per member and company and may survive from an earlier load. Removing it
    // forces a full load; otherwise the module could start with increments and the count of load
    // requests would not hold.
    UserDefaults::standardUserDefaults().removeObjectForKey(
        QStringLiteral("companyContactLoadOperationSuccess-%1-%2").arg(hub()->mid(), company->coId()));
    int done = 0;
    module->loadCompanyContact(company, [&] { ++done; });
    ASSERT_TRUE(waitUntil([&] { return done == 1; }, 60000));
    EXPECT_EQ(gateway.requests(GatewayContacts::kCompanyLoad).size(), 4);
    const auto listed = module->companyContacts(company->coId());
    ASSERT_TRUE(listed);
    // Works out the expected size from the generated people: those with status 2 or 4 are not
    // listed.
    int active = 0;
    for (const GeneratedPerson &p : contacts->colleagues())
        active += (p.status != 2 && p.status != 4) ? 1 : 0;
    // The three seeded members are colleagues of the company too.
    EXPECT_EQ(listed->size(), active + 3);
    // Departments get a wait of their own, as the company callback alone is not taken as proof
    // that they are stored.
    ASSERT_TRUE(waitUntil([&] { return DepartmentData::departmentDataWithDpId(30001) != nullptr; }));

    // A later start asks only for what changed; group pictures showing the
    // changed member are drawn again.
    struct Discuss : DiscussModuleProtocol {
        void correctionLaunching() override {}
        void refreshIconByMid(const QString &mid) override { refreshed.append(mid); }
        QStringList refreshed;
    };
    auto discuss = std::make_shared<Discuss>();
    // The hub is shared with later tests, so the module replaced here is kept and put back once
    // the second load is done.
    const auto previous = hub()->discussModule();
    hub()->setDiscussModule(discuss);
    const QString changedMid = contacts->colleagues().first().mid;
    // Changes a single colleague on the gateway side, so the increment holds one person and the
    // recorded list must be exactly that one mid, without repeats.
    contacts->changeColleague(changedMid, QStringLiteral("改名了"));
    module->loadCompanyContact(company, [&] { ++done; });
    ASSERT_TRUE(waitUntil([&] { return done == 2; }, 30000));
    hub()->setDiscussModule(previous);
    EXPECT_EQ(discuss->refreshed, QStringList{changedMid});
    // Still 4, the count from the first load: the second call sent no full load, only one update
    // request for people and one for departments.
    EXPECT_EQ(gateway.requests(GatewayContacts::kCompanyLoad).size(), 4);
    EXPECT_EQ(gateway.requests(GatewayContacts::kCompanyUpdate).size(), 1);
    EXPECT_EQ(gateway.requests(GatewayContacts::kDepartmentUpdate).size(), 1);
    const auto renamed = module->companyContact(changedMid, company->coId());
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->mName, QStringLiteral("改名了"));
}

TEST_F(ContactGatewayTest, FriendsOfTheLoginMemberLoad)
{
    auto *module = ContactModule::shared();
    // Cleared so that the success reported at the end comes from this load and not from an earlier
    // one.
    UserDefaults::standardUserDefaults().removeObjectForKey(
        QStringLiteral("lastFriendLoadOperationSuccess-%1").arg(hub()->mid()));
    bool done = false;
    module->loadFriendContact([&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }, 20000));
    EXPECT_EQ(module->friendContacts().size(), contacts->friendsOf(hub()->mid()).size());
    EXPECT_TRUE(module->_isLastFriendLoadOperationSuccess());
}
