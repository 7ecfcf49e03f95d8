// Launch: which first screen, what the launch asks of the hub and the
// outside platforms.

#include "AppTestFixture.h"

#include "Core/Screens/ControllerManager.h"

#include "services/AnalyticsClient.h"
#include "services/LocalAnalyticsClient.h"
#include "services/LocalShareClient.h"
#include "services/ShareClient.h"
#include "ui/ViewController.h"

namespace {

// Replaces the three possible first screens with plain ones that carry only their identifier, so a
// launch can be judged by rootIdentifier without building real screens.
class StartupTest : public AppTestFixture {
protected:
    void SetUp() override
    {
        AppTestFixture::SetUp();
        for (const QString &id : {QStringLiteral("IntroduceViewController"), QStringLiteral("MainViewController"),
                                  QStringLiteral("LoginRegNavViewController")})
            ControllerManager::registerScreen(id, [id]() -> ViewController * {
                auto *screen = new ViewController();
                screen->setScreenIdentifier(id);
                return screen;
            });
    }

    // Returns a null string when the app, its window or the root screen is missing, so a launch
    // that shows nothing fails the comparison and does not crash.
    QString rootIdentifier() const
    {
        ViewController *root = app && app->window() ? app->window()->rootViewController() : nullptr;
        return root ? root->screenIdentifier() : QString();
    }

    // Stores the marker of the current version under a key that clearPreferences removes, so it
    // has to be called after clearing, not before.
    void markVersionSeen()
    {
        UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getCurrentVersion(),
                                                       PelmoAppSettings::versionMarker());
    }
};

TEST_F(StartupTest, ChoosesTheFirstScreen)
{
    struct Case {
        const char *name;
        bool versionSeen;
        bool session;
        qint64 loginType;
        const char *root;
        bool otherLogin;
    };
    // An unseen version wins over a stored session. After that the session decides between main
    // and login screen, and the login type sets only the bOtherLogin flag: false for 1, true for 2
    // and 3.
    const Case cases[] = {
        {"new version with a session", false, true, 1, "IntroduceViewController", false},
        {"new version without a session", false, false, 0, "IntroduceViewController", false},
        {"password session", true, true, 1, "MainViewController", false},
        {"SMS or QQ session", true, true, 2, "MainViewController", true},
        {"WeChat session", true, true, 3, "MainViewController", true},
        {"no session", true, false, 0, "LoginRegNavViewController", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Preferences, the hub's user and the stored user all carry over between rows, so each row
        // clears the three before building its own state.
        clearPreferences();
        hub.setLoginUser(nullptr);
        LoginUserData::clearStored(kMid);
        if (c.versionSeen)
            markVersionSeen();
        if (c.session) {
            // Stored as the account flow stores it; the hub loads it lazily.
            auto user = logIn(kCoId, c.loginType);
            ASSERT_TRUE(user->inserToStorage());
            // Dropping the user in memory forces the launch to read the stored one, as after a
            // real restart.
            hub.setLoginUser(nullptr);
        }
        makeApp()->didFinishLaunching(false);
        EXPECT_EQ(rootIdentifier(), QString::fromLatin1(c.root));
        EXPECT_EQ(app->bOtherLogin(), c.otherLogin);
        // Assigning a new app would construct it before destroying the old one; the reset keeps
        // two delegates from existing side by side on one hub.
        app.reset();
    }
}

// The session alone would lead to the main screen, so seeing the introduction shows that a marker
// differing from the current one is treated like a missing one.
TEST_F(StartupTest, DamagedVersionMarkerCountsAsFirstRun)
{
    UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getCurrentVersion(), QStringLiteral("V5.3"));
    ASSERT_TRUE(logIn()->inserToStorage());
    makeApp()->didFinishLaunching(false);
    EXPECT_EQ(rootIdentifier(), QStringLiteral("IntroduceViewController"));
}

TEST_F(StartupTest, FetchesFeatureSwitchesOnlyWhileTheRedEnvelopeSwitchIsUnknown)
{
    markVersionSeen();
    ASSERT_TRUE(logIn()->inserToStorage());
    makeApp()->didFinishLaunching(false);
    // One call with a null company id, which the fake records as "<all>". SetUp cleared the
    // preference, so the switch starts out unknown.
    EXPECT_EQ(plugs->calls, QStringList{QStringLiteral("<all>")});
    app.reset();

    // The calls of the first launch must go, or the emptiness check below would see them.
    plugs->calls.clear();
    UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getShowRedevnKey(kMid, QString()),
                                                   QStringLiteral("1"));
    makeApp()->didFinishLaunching(false);
    EXPECT_TRUE(plugs->calls.isEmpty());
}

TEST_F(StartupTest, StartsTheOutsidePlatforms)
{
    auto analytics = std::make_shared<LocalAnalyticsClient>();
    auto share = std::make_shared<LocalShareClient>();
    AnalyticsClient::setShared(analytics);
    ShareClient::setShared(share);
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // The key is supplied as a preference under the "zo8." prefix; the share client is later
    // expected to hold the same value as was stored here.
    defaults.setString(QStringLiteral("zo8.") + QString::fromLatin1(PelmoAppSettings::kAnalyticsAppKey),
                       QStringLiteral("0123456789abcdef01234567"));
    PelmoAppSettings::setShortVersion(QStringLiteral("12.0.1"));

    makeApp()->didFinishLaunching(false);
    EXPECT_TRUE(analytics->isStarted());
    EXPECT_EQ(analytics->channel(), QStringLiteral("pelmo"));
    // Analytics takes the version as a number, and only its leading part: "12.0.1" gives 12.
    EXPECT_EQ(analytics->appVersion(), 12);
    EXPECT_EQ(share->appKey(), QStringLiteral("0123456789abcdef01234567"));
    for (int platform : {ShareClient::WeChat, ShareClient::QQ, ShareClient::Weibo})
        EXPECT_TRUE(share->isRegistered(platform));
    // The red-packet environment flag is written once and kept.
    EXPECT_TRUE(defaults.boolForKey(UserDefaultsKeyManager::getJRMFEnvironment()));

    // This preference is not among those clearPreferences removes, so the test deletes it itself,
    // and it also takes back the shared clients.
    defaults.removeObjectForKey(QStringLiteral("zo8.") + QString::fromLatin1(PelmoAppSettings::kAnalyticsAppKey));
    AnalyticsClient::setShared(nullptr);
    ShareClient::setShared(nullptr);
}

// Needs no hub or gateway, hence a plain TEST. Text without a leading number, such as "beta",
// gives 0.
TEST(PelmoAppSettingsTest, MajorVersionIsTheLeadingNumber)
{
    EXPECT_EQ(PelmoAppSettings::majorVersionNumber(QStringLiteral("5.3.2")), 5);
    EXPECT_EQ(PelmoAppSettings::majorVersionNumber(QStringLiteral("12.0.1")), 12);
    EXPECT_EQ(PelmoAppSettings::majorVersionNumber(QStringLiteral("beta")), 0);
}

}  // namespace
