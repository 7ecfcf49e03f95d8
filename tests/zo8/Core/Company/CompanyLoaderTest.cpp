// Loading the member's companies and contacts, and the hold it puts on the
// message pull.

#include "../App/AppTestFixture.h"

#include "Core/Company/PelmoCompanyLoader.h"

#include "foundation/NotificationCenter.h"
#include "ui/ProgressHUD.h"

namespace {

QJsonObject companyJson(const QString &id, const QString &name)
{
    return QJsonObject{{QStringLiteral("coId"), id}, {QStringLiteral("coName"), name}, {QStringLiteral("status"), 1}};
}

class CompanyLoaderTest : public AppTestFixture {
protected:
    void SetUp() override
    {
        AppTestFixture::SetUp();
        gateway.on(356, [this](const GatewayRequest &) { return ok({{QStringLiteral("list"), companies}}); });
        makeWindow();
        makeApp();
        loader = app->companyLoader();
        loader->setLoadTimeoutMs(1500);
        loader->setRunFinishedHandler([this] { ++runs; });
    }

    QList<QString> storedCompanies()
    {
        QList<QString> out;
        for (const auto &c : hub.dbModule()->search<CoInfoData>(QVRDBWhere(QStringLiteral("userMid=?"), {kMid})))
            out.append(c->coId());
        std::sort(out.begin(), out.end());
        return out;
    }

    QJsonArray companies{companyJson(QStringLiteral("1"), QStringLiteral("甲")),
                         companyJson(QStringLiteral("2"), QStringLiteral("乙")),
                         companyJson(QStringLiteral("3"), QStringLiteral("丙"))};
    PelmoCompanyLoader *loader = nullptr;
    int runs = 0;
};

TEST_F(CompanyLoaderTest, NothingWithoutAMember)
{
    loader->contactsConfiguration();
    settle();
    EXPECT_EQ(count(356), 0);
}

TEST_F(CompanyLoaderTest, LoadsCompaniesInOrderThenPullsOnce)
{
    logIn();
    // A company of an earlier list goes.
    auto old = std::make_shared<CoInfoData>();
    old->setUserMid(kMid);
    old->setCoId(QStringLiteral("9"));
    ASSERT_TRUE(hub.dbModule()->insertToDB(QVRDBMapper::Records{old}));

    loader->contactsConfiguration();
    ASSERT_TRUE(waitUntil([this] { return runs == 1; }, 20000));
    EXPECT_EQ(contacts->labelLoads, 1);
    EXPECT_EQ(contacts->friendLoads, 1);
    EXPECT_EQ(contacts->loadedCompanies, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(storedCompanies(), (QList<QString>{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(hub.coDics().size(), 3);
    EXPECT_EQ(receive->pulls, 1);
    EXPECT_FALSE(hub.operatorLock());
    EXPECT_EQ(hub.HUD(), nullptr);
}

TEST_F(CompanyLoaderTest, AnEmptyListStillEndsWithOnePull)
{
    logIn();
    companies = QJsonArray();
    loader->contactsConfiguration();
    ASSERT_TRUE(waitUntil([this] { return runs == 1; }, 20000));
    EXPECT_TRUE(storedCompanies().isEmpty());
    EXPECT_TRUE(contacts->loadedCompanies.isEmpty());
    EXPECT_EQ(receive->pulls, 1);
}

TEST_F(CompanyLoaderTest, ProgressHoldsThePullUntilTheRunEnds)
{
    logIn();
    contacts->silentCompanies = {QStringLiteral("2")};
    loader->contactsConfiguration();
    ASSERT_TRUE(waitUntil([this] { return contacts->loadedCompanies.size() >= 2; }, 20000));
    // What the hub's observer hands over for each progress report.
    loader->_showContactLoadHUD(Notification{
        PelmoMainModule::kContactLoadProgressNotification,
        QVariantMap{{QStringLiteral("name"), QStringLiteral("加载“乙”企业通讯录...")}, {QStringLiteral("progress"), 0.5}},
        {}});
    EXPECT_TRUE(hub.operatorLock());
    ASSERT_NE(hub.HUD(), nullptr);
    EXPECT_EQ(hub.HUD()->labelText(), QStringLiteral("加载“乙”企业通讯录..."));
    // A push meanwhile pulls nothing.
    receive->loadUnreadMsg(QString());
    EXPECT_EQ(receive->pulls, 0);

    // The silent company's load times out; the run still ends.
    ASSERT_TRUE(waitUntil([this] { return runs == 1; }, 20000));
    EXPECT_EQ(contacts->loadedCompanies, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_FALSE(hub.operatorLock());
    EXPECT_EQ(receive->pulls, 1);
    EXPECT_EQ(receive->heldPulls, 1);
}

TEST_F(CompanyLoaderTest, AFriendLoadThatNeverAnswersDoesNotHoldTheRun)
{
    logIn();
    contacts->answerFriends = false;
    loader->contactsConfiguration();
    ASSERT_TRUE(waitUntil([this] { return runs == 1; }, 20000));
    EXPECT_EQ(contacts->loadedCompanies.size(), 3);
    EXPECT_EQ(receive->pulls, 1);
}

TEST_F(CompanyLoaderTest, AFailedListKeepsWhatWasStored)
{
    logIn();
    auto kept = std::make_shared<CoInfoData>();
    kept->setUserMid(kMid);
    kept->setCoId(QStringLiteral("7"));
    ASSERT_TRUE(hub.dbModule()->insertToDB(QVRDBMapper::Records{kept}));
    gateway.on(356, [](const GatewayRequest &) {
        return QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), QStringLiteral("服务繁忙")}};
    });
    loader->contactsConfiguration();
    ASSERT_TRUE(waitForRequests(356, 1));
    settle(800);
    EXPECT_EQ(contacts->friendLoads, 0);
    EXPECT_EQ(receive->pulls, 0);
    EXPECT_FALSE(hub.operatorLock());
    EXPECT_EQ(storedCompanies(), QList<QString>{QStringLiteral("7")});
}

TEST_F(CompanyLoaderTest, AJoinedCompanyIsStoredLoadedAndAnnounced)
{
    logIn();
    QList<QVariant> kinds;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        PelmoMainModule::kViewControllerUpdateNotification, [&](const Notification &n) { kinds.append(n.object); });
    loader->joinNewCompany(Notification{PelmoMainModule::kJoinNewCompanyNotification,
                                        QVariantMap{{QStringLiteral("coId"), QStringLiteral("5")},
                                                    {QStringLiteral("coName"), QStringLiteral("新公司")}},
                                        {}});
    ASSERT_TRUE(waitUntil([this] { return runs >= 1; }, 20000));
    EXPECT_TRUE(storedCompanies().contains(QStringLiteral("5")));
    EXPECT_TRUE(contacts->loadedCompanies.contains(QStringLiteral("5")));
    EXPECT_GE(receive->pulls, 1);
    EXPECT_TRUE(kinds.contains(QVariant(qint64(128))));
    NotificationCenter::defaultCenter().removeObserver(token);
}

}  // namespace
