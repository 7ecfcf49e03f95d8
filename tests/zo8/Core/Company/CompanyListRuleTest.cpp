// The one rule every my-companies answer goes through: the member's rows
// replaced in one transaction (other members' rows stay, a failing insert
// changes nothing), then the hub's companies; and the session never stays
// on a company the list lacks.

#include "../App/AppTestFixture.h"

#include "Core/Company/PelmoCompanyLoader.h"
#include "Core/Hub/AccountHooks.h"
#include "Profession/Account/UserModule.h"

namespace {

std::shared_ptr<CoInfoData> listed(const QString &coId, qint64 status, const QString &owner = QStringLiteral("10001"))
{
    auto c = std::make_shared<CoInfoData>();
    c->setUserMid(owner);
    c->setCoId(coId);
    c->coName = QStringLiteral("企业") + coId;
    c->status = status;
    return c;
}

class CompanyListRuleTest : public AppTestFixture {
protected:
    void SetUp() override
    {
        AppTestFixture::SetUp();
        gateway.on(205, [](const GatewayRequest &) { return ok(); });
        makeApp();
        if (!hub.userModuleProtocol())
            hub.setUserModule(std::make_shared<UserModule>());
        m_loginUser = AccountHooks::shared().loginUser;
        AccountHooks::shared().loginUser = [this] { return hub.loginUser(); };
    }
    void TearDown() override
    {
        AccountHooks::shared().loginUser = m_loginUser;
        AppTestFixture::TearDown();
    }
    std::function<std::shared_ptr<LoginUserData>()> m_loginUser;
    QStringList stored(const QString &owner)
    {
        QStringList out;
        for (const auto &c : hub.dbModule()->search<CoInfoData>(QVRDBWhere(QStringLiteral("userMid=?"), {owner})))
            out << c->coId();
        return out;
    }
};

TEST_F(CompanyListRuleTest, ReplacesOnlyTheMembersRowsAndKeepsEverythingWhenAnInsertFails)
{
    logIn();
    ASSERT_TRUE(PelmoCompanyLoader::replaceCompanies(kMid, {listed("1", 1), listed("2", 1)}));
    listed("1", 1, QStringLiteral("10002"))->inserToStorage();

    ASSERT_TRUE(PelmoCompanyLoader::replaceCompanies(kMid, {listed("3", 1), listed("2", 2)}));
    EXPECT_EQ(stored(kMid), QStringList({"3", "2"}));
    EXPECT_EQ(stored(QStringLiteral("10002")), QStringList({"1"}));
    EXPECT_EQ(hub.coDics().keys().size(), 2);

    // A store that refuses one company's row.
    ASSERT_TRUE(hub.dbModule()->executeSQL(
        QStringLiteral("create temp trigger refuseOne before insert on CoInfoData when new.coId = 'refused' "
                       "begin select raise(abort, 'refused'); end"),
        {}, QStringLiteral("CoInfoData")));
    EXPECT_FALSE(PelmoCompanyLoader::replaceCompanies(kMid, {listed("4", 1), listed("refused", 1)}));
    EXPECT_EQ(stored(kMid), QStringList({"3", "2"}));
    EXPECT_TRUE(hub.coDics().contains(QStringLiteral("3")));
    hub.dbModule()->executeSQL(QStringLiteral("drop trigger refuseOne"), {}, QStringLiteral("CoInfoData"));

    ASSERT_TRUE(PelmoCompanyLoader::replaceCompanies(kMid, {}));
    EXPECT_TRUE(stored(kMid).isEmpty());
    EXPECT_TRUE(hub.coDics().isEmpty());
    EXPECT_EQ(stored(QStringLiteral("10002")), QStringList({"1"}));
}

TEST_F(CompanyListRuleTest, TheSessionMovesOffACompanyTheListLacks)
{
    struct Case {
        const char *what;
        QString current;
        QList<std::shared_ptr<CoInfoData>> list;
        QString expected;
        bool switched;
    };
    const QList<Case> cases = {
        {"listed stays", "2", {listed("1", 1), listed("2", 1)}, "2", false},
        {"listed application stays", "2", {listed("1", 1), listed("2", 2)}, "2", false},
        {"the first joined one", "9", {listed("1", 2), listed("2", 3), listed("3", 1)}, "2", true},
        {"only applications leave none", "9", {listed("1", 2)}, "", true},
        {"an empty list leaves none", "9", {}, "", true},
        {"no company takes the first joined", "", {listed("1", 2), listed("2", 1)}, "2", true},
        {"no company and nothing joined", "", {listed("1", 2)}, "", false},
    };
    for (const Case &c : cases) {
        logIn(c.current);
        EXPECT_EQ(PelmoCompanyLoader::keepCurrentCompany(c.list), c.switched) << c.what;
        EXPECT_EQ(hub.loginUser()->coId(), c.expected) << c.what;
    }
}

}  // namespace
