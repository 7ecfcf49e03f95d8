// The main screen's opening work: the requests it sends, the version
// prompts, the wallet token.

#include "AppTestFixture.h"

#include "Core/App/PelmoMainOpening.h"
#include "Core/App/PelmoVersionCheck.h"
#include "Core/App/PelmoWalletData.h"
#include "Core/Company/PelmoCompanyLoader.h"
#include "Core/Controls/CLAlertView.h"

namespace {

class MainOpeningTest : public AppTestFixture {
protected:
    void SetUp() override
    {
        AppTestFixture::SetUp();
        gateway.on(356, [](const GatewayRequest &) {
            return ok({{QStringLiteral("list"),
                        QJsonArray{QJsonObject{{QStringLiteral("coId"), kCoId}, {QStringLiteral("coName"), QStringLiteral("佩莫")}}}}});
        });
        gateway.on(1551, [](const GatewayRequest &) {
            return ok({{QStringLiteral("object"), QJsonObject{{QStringLiteral("automateUpgrade"), QStringLiteral("2")},
                                                              {QStringLiteral("coercivenessUpgrade"), QStringLiteral("2")},
                                                              {QStringLiteral("detectionUpgrade"), QStringLiteral("2")}}}});
        });
        gateway.on(363, [](const GatewayRequest &) { return ok({{QStringLiteral("list"), QJsonArray{}}}); });
        gateway.on(2217, [](const GatewayRequest &) {
            return ok({{QStringLiteral("object"), QJsonObject{{QStringLiteral("token"), QStringLiteral("wallet-token-1")}}}});
        });
        logIn();
        makeWindow();
        makeApp();
        app->companyLoader()->setLoadTimeoutMs(2000);
        app->versionCheck()->setUrlOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
    }

    QVariantMap answer(const char *forced, qint64 forcedCode, const char *optional, qint64 versionCode)
    {
        return {{QStringLiteral("automateUpgrade"), QStringLiteral("1")},
                {QStringLiteral("coercivenessUpgrade"), QString::fromLatin1(forced)},
                {QStringLiteral("coercivenessCode"), forcedCode},
                {QStringLiteral("detectionUpgrade"), QString::fromLatin1(optional)},
                {QStringLiteral("versionCode"), versionCode},
                {QStringLiteral("versionName"), QStringLiteral("5.4.0")},
                {QStringLiteral("versionContent"), QStringLiteral("修复若干问题")},
                {QStringLiteral("size"), QStringLiteral("12M")},
                {QStringLiteral("downloadUrl"), QStringLiteral("dl.example.com/zo8.deb")}};
    }

    QList<QUrl> opened;
};

TEST_F(MainOpeningTest, SendsTheOpeningRequests)
{
    app->mainOpening()->appMainViewOpen();
    EXPECT_TRUE(waitForRequests(356, 1));
    EXPECT_TRUE(waitForRequests(1551, 1));
    EXPECT_TRUE(waitForRequests(363, 1));
    EXPECT_TRUE(waitForRequests(2217, 1));
    EXPECT_EQ(gateway.lastRequest(1551)->value(QStringLiteral("type")), QStringLiteral("4"));
    EXPECT_FALSE(gateway.lastRequest(363)->pairs.contains(QStringLiteral("mCoId")));
    EXPECT_TRUE(waitUntil([] {
        return PelmoWalletData::walletToken(kMid) == QLatin1String("wallet-token-1");
    }));
    EXPECT_TRUE(waitUntil([this] { return receive->pulls == 1; }));

    // The same day again: no version request, and the fresh token is kept.
    now += 3600 * 1000LL;
    app->mainOpening()->appMainViewOpen();
    EXPECT_TRUE(waitForRequests(356, 2));
    EXPECT_TRUE(waitForRequests(363, 2));
    settle(800);
    EXPECT_EQ(count(1551), 1);
    EXPECT_EQ(count(2217), 1);

    // A day later the version is asked again.
    now += 24 * 3600 * 1000LL;
    app->mainOpening()->appMainViewOpen();
    EXPECT_TRUE(waitForRequests(1551, 2));
}

TEST_F(MainOpeningTest, RenewsTheWalletTokenWhenMissingOrOld)
{
    // A first opening fetches even when a token is stored.
    Keychain::setValue(UserDefaultsKeyManager::getJrmfTokenWithUserMid(kMid), "old");
    app->walletData()->getGrmfTokenFromSever();
    ASSERT_TRUE(waitForRequests(2217, 1));
    settle();
    // Within 14 days with a token: nothing.
    now += 13 * 86400 * 1000LL;
    app->walletData()->getGrmfTokenFromSever();
    settle();
    EXPECT_EQ(count(2217), 1);
    // Within 14 days without a token: fetched, the fetch time stays.
    Keychain::remove(UserDefaultsKeyManager::getJrmfTokenWithUserMid(kMid));
    app->walletData()->getGrmfTokenFromSever();
    ASSERT_TRUE(waitForRequests(2217, 2));
    settle();
    // 14 days after the first fetch: renewed although a token is stored.
    now += 1 * 86400 * 1000LL;
    app->walletData()->getGrmfTokenFromSever();
    EXPECT_TRUE(waitForRequests(2217, 3));
}

TEST_F(MainOpeningTest, EvaluatesVersionAnswers)
{
    struct Case {
        const char *name;
        const char *forced;
        qint64 forcedCode;
        const char *optional;
        qint64 versionCode;
        bool prompt;
        bool forcedPrompt;
        bool latest;
    };
    // The running build is 100.
    const Case cases[] = {
        {"forced, build above the code", "1", 99, "1", 101, true, false, false},
        {"forced, build equal to the code", "1", 100, "1", 101, true, true, false},
        {"forced, build above, nothing optional", "1", 99, "2", 0, false, false, true},
        {"optional newer build", "2", 0, "1", 120, true, false, false},
        {"optional build not newer", "2", 0, "1", 100, false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        hub.setIsLatestVersion(false);
        hub.setCoercivenessUpgrade(false);
        const int before = app->versionCheck()->promptCount();
        app->versionCheck()->versionUpdateApp(answer(c.forced, c.forcedCode, c.optional, c.versionCode));
        EXPECT_EQ(app->versionCheck()->promptCount() - before, c.prompt ? 1 : 0);
        if (c.prompt) {
            ASSERT_NE(app->versionCheck()->lastPrompt(), nullptr);
            EXPECT_EQ(app->versionCheck()->lastPrompt()->cancelBtn().isEmpty(), c.forcedPrompt);
            app->versionCheck()->lastPrompt()->remove();
        }
        EXPECT_EQ(hub.coercivenessUpgrade(), c.forcedPrompt);
        EXPECT_EQ(hub.isLatestVersion(), c.latest);
    }
}

TEST_F(MainOpeningTest, LaterPostponesOnlyTheOfferedVersion)
{
    app->versionCheck()->versionUpdateApp(answer("2", 0, "1", 120));
    CLAlertView *prompt = app->versionCheck()->lastPrompt();
    ASSERT_NE(prompt, nullptr);
    ASSERT_EQ(prompt->cancelBtn(), QStringLiteral("以后再说"));
    prompt->cancelButtonClicked(prompt->cancelButton());
    settle();
    app->versionCheck()->versionUpdateApp(answer("2", 0, "1", 120));
    EXPECT_EQ(app->versionCheck()->promptCount(), 1);
    app->versionCheck()->versionUpdateApp(answer("2", 0, "1", 121));
    EXPECT_EQ(app->versionCheck()->promptCount(), 2);
}

TEST_F(MainOpeningTest, UpdateOpensTheAddressWithAScheme)
{
    app->versionCheck()->versionUpdateApp(answer("1", 100, "2", 0));
    CLAlertView *prompt = app->versionCheck()->lastPrompt();
    ASSERT_NE(prompt, nullptr);
    prompt->defaultBtnClicked(prompt->defaultButton());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl(QStringLiteral("http://dl.example.com/zo8.deb")));
    EXPECT_EQ(PelmoVersionCheck::downloadAddress(QStringLiteral("https://dl.example.com/a")),
              QUrl(QStringLiteral("https://dl.example.com/a")));
    prompt->remove();
}

TEST_F(MainOpeningTest, WithinADayTheStoredForcedUpgradeShowsOnlyWhileTheBuildMustUpgrade)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setString(UserDefaultsKeyManager::getCheckUpdataAppTime(), QString::number(now - 3600 * 1000LL));
    defaults.setObject(UserDefaultsKeyManager::getAppNewDicCode(), answer("1", 100, "2", 0));
    app->versionCheck()->checkUpdata();
    EXPECT_EQ(app->versionCheck()->promptCount(), 1);
    EXPECT_TRUE(hub.coercivenessUpgrade());
    app->versionCheck()->lastPrompt()->remove();

    // After the update the stored answer no longer concerns this build.
    PelmoAppSettings::setBuildVersion(101);
    app->versionCheck()->checkUpdata();
    EXPECT_EQ(app->versionCheck()->promptCount(), 1);
    EXPECT_FALSE(hub.coercivenessUpgrade());
    settle();
    EXPECT_EQ(count(1551), 0);
}

TEST_F(MainOpeningTest, AVersionFailureLeavesTheCheckTimeRenewed)
{
    gateway.on(1551, [](const GatewayRequest &) {
        return QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), QStringLiteral("维护中")}};
    });
    app->versionCheck()->checkUpdata();
    ASSERT_TRUE(waitForRequests(1551, 1));
    settle();
    app->versionCheck()->checkUpdata();
    settle();
    EXPECT_EQ(count(1551), 1);
}

}  // namespace
