// Logins and the session start against the fake gateway.

#include "AccountFixture.h"

#include "foundation/DeviceIdentifier.h"

#include "Profession/Account/LoginSuccessCallbackOwner.h"
#include "ui/NavigationController.h"

namespace {

// A login flow that wants the session record handed back.
class CallbackFlow : public NavigationController, public LoginSuccessCallbackOwner {
public:
    LoginSuccessCallback loginSuccessCallback() const override { return callback; }
    LoginSuccessCallback callback;
};

}  // namespace

TEST_F(AccountTest, EmptyNameOrPasswordAlertsAndSendsNothing)
{
    struct Case {
        QString name;
        QString password;
        QString alert;
    };
    const QList<Case> cases = {
        {QString(), zhangDigest(), UserModule::kEmptyNameText},
        {QStringLiteral("  \n"), zhangDigest(), UserModule::kEmptyNameText},
        {QStringLiteral("(null)"), zhangDigest(), UserModule::kEmptyNameText},
        {QStringLiteral("zhangwei"), QString(), UserModule::kEmptyPasswordText},
        {QStringLiteral("zhangwei"), QStringLiteral("null"), UserModule::kEmptyPasswordText},
    };
    for (const Case &c : cases) {
        bool called = false;
        users()->login(c.name, c.password, [&](bool, const QVRResponsePtr &) { called = true; }, nullptr);
        AlertView *alert = visibleAlert();
        ASSERT_NE(alert, nullptr) << qPrintable(c.name);
        EXPECT_EQ(alert->message(), c.alert);
        alert->clickButton(0);
        ScreenTestHelpers::settle();
        EXPECT_FALSE(called);
    }
    EXPECT_EQ(gateway.requestCount(), 0);
    EXPECT_FALSE(UserDefaults::standardUserDefaults().contains(UserDefaultsKeyManager::getPeilmoNamekey()));
}

TEST_F(AccountTest, PasswordLoginStoresOneSessionAndRemembersTheLogin)
{
    ASSERT_TRUE(loginZhang());

    const auto request = gateway.lastRequest(202);
    ASSERT_TRUE(request.has_value());
    EXPECT_TRUE(request->accepted()) << qPrintable(request->error);
    EXPECT_FALSE(request->pairs.contains(QStringLiteral("mid")));
    EXPECT_EQ(request->value(QStringLiteral("pwd")), md5(md5(QStringLiteral("zhang123"))));
    EXPECT_EQ(request->value(QStringLiteral("loginNo")), QStringLiteral("zhangwei"));
    EXPECT_EQ(request->value(QStringLiteral("s")), QStringLiteral("2"));
    EXPECT_EQ(request->value(QStringLiteral("mobileId")), md5(DeviceIdentifier::value()));
    EXPECT_FALSE(request->pairs.contains(QStringLiteral("mFlag")));

    EXPECT_EQ(storedSessionRows(), 1);
    const auto user = hub()->loginUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->mid, QStringLiteral("10001"));
    EXPECT_EQ(user->loginType, LoginUserData::kLoginByPassword);
    EXPECT_EQ(hub()->mid(), QStringLiteral("10001"));
    EXPECT_FALSE(hub()->key().isEmpty());
    EXPECT_FALSE(users()->isLogout());
    EXPECT_EQ(UserModule::rememberedName(), QStringLiteral("zhangwei"));
    EXPECT_EQ(UserModule::rememberedPassword(), zhangDigest());

    // The session key stays out of the row and the stored dictionary.
    const auto row = QVRDBHelper::shareDBHelper()->searchSingle<LoginUserData>();
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->key.isEmpty());
    const QByteArray dictionary = Keychain::value(UserDefaultsKeyManager::getLoginUserDataKey());
    EXPECT_FALSE(dictionary.isEmpty());
    EXPECT_FALSE(dictionary.contains(hub()->key().toUtf8()));
    EXPECT_FALSE(UserDefaults::standardUserDefaults().contains(UserDefaultsKeyManager::getLoginUserDataKey()));

    // The follow-up profile load is signed with the new key and accepted.
    ASSERT_TRUE(waitUntil([&] { return gateway.lastRequest(301).has_value(); }, 30000));
    EXPECT_TRUE(gateway.lastRequest(301)->accepted()) << qPrintable(gateway.lastRequest(301)->error);
}

TEST_F(AccountTest, SecondLoginReplacesTheStoredSession)
{
    ASSERT_TRUE(loginZhang());
    bool done = false;
    users()->login(QStringLiteral("lina"), UserModule::loginDigest(QStringLiteral("lina123")),
                   [&](bool, const QVRResponsePtr &) { done = true; }, nullptr);
    ASSERT_TRUE(waitUntil([&] { return done; }, 30000));
    EXPECT_EQ(storedSessionRows(), 1);
    EXPECT_EQ(QVRDBHelper::shareDBHelper()->searchSingle<LoginUserData>()->mid, QStringLiteral("10002"));
    EXPECT_EQ(hub()->mid(), QStringLiteral("10002"));
}

TEST_F(AccountTest, RefusedLoginKeepsTheRememberedDigestAndShowsTheToast)
{
    ASSERT_TRUE(loginZhang());
    auto *screen = new AccountStandInScreen(QStringLiteral("login"));
    window->setRootViewController(screen);
    bool done = false;
    bool ok = true;
    users()->login(QStringLiteral("zhangwei"), UserModule::loginDigest(QStringLiteral("typo")),
                   [&](bool success, const QVRResponsePtr &) {
                       done = true;
                       ok = success;
                   },
                   screen);
    ASSERT_TRUE(waitUntil([&] { return done; }, 30000));
    EXPECT_FALSE(ok);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("账号或密码错误"));
    EXPECT_EQ(UserModule::rememberedName(), QStringLiteral("zhangwei"));
    EXPECT_EQ(UserModule::rememberedPassword(), zhangDigest());
    // The earlier session is untouched.
    EXPECT_EQ(hub()->mid(), QStringLiteral("10001"));
}

TEST_F(AccountTest, SessionStartChoosesTheNextScreen)
{
    // With the login flow's callback: the record goes there, no root change.
    auto *flow = new CallbackFlow;
    window->setRootViewController(flow);
    LoginUserDataPtr handed;
    flow->callback = [&](const LoginUserDataPtr &user) { handed = user; };
    bool done = false;
    users()->login(QStringLiteral("zhangwei"), zhangDigest(), [&](bool, const QVRResponsePtr &) { done = true; }, flow);
    ASSERT_TRUE(waitUntil([&] { return done; }, 30000));
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->mid, QStringLiteral("10001"));
    EXPECT_EQ(window->rootViewController(), flow);

    // Without a callback: the main screen, with the location tracker stopped.
    flow->callback = {};
    done = false;
    users()->login(QStringLiteral("zhangwei"), zhangDigest(), [&](bool, const QVRResponsePtr &) { done = true; }, flow);
    ASSERT_TRUE(waitUntil([&] { return done; }, 30000));
    ScreenTestHelpers::settle();
    ASSERT_NE(window->rootViewController(), nullptr);
    EXPECT_EQ(window->rootViewController()->objectName(), QStringLiteral("MainViewController"));
    EXPECT_EQ(locationClosed, 1);
}

TEST_F(AccountTest, MustChangePasswordShowsTheFirstPasswordScreen)
{
    LoginUserDataPtr user = std::make_shared<LoginUserData>();
    user->mid = QStringLiteral("10001");
    user->isModifypwd = QStringLiteral("2");
    auto *screen = new AccountStandInScreen(QStringLiteral("login"));
    window->setRootViewController(screen);
    users()->_onResult(user, screen);
    ScreenTestHelpers::settle();
    auto *nav = qobject_cast<NavigationController *>(window->rootViewController());
    ASSERT_NE(nav, nullptr);
    ASSERT_NE(nav->topViewController(), nullptr);
    EXPECT_EQ(nav->topViewController()->objectName(), QStringLiteral("FirstChangePasswordViewController"));
    EXPECT_EQ(locationClosed, 0);
}

TEST_F(AccountTest, SocialLoginSendsThePlatformUser)
{
    account->bindOpenId(QStringLiteral("open-qq-1"), QStringLiteral("10003"));
    bool done = false;
    users()->qqLogin(QStringLiteral("ignored"), [&](bool, const QVRResponsePtr &) { done = true; }, nullptr);
    ASSERT_TRUE(waitUntil([&] { return done; }, 30000));
    const auto request = gateway.lastRequest(203);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->value(QStringLiteral("loginNo")), QStringLiteral("open-qq-1"));
    EXPECT_EQ(request->value(QStringLiteral("mName")), QStringLiteral("QQ张伟"));
    EXPECT_EQ(request->value(QStringLiteral("mLogo")), QStringLiteral("http://img/qq.png"));
    EXPECT_EQ(request->value(QStringLiteral("pushType")), QStringLiteral("18"));
    const auto user = hub()->loginUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->mid, QStringLiteral("10003"));
    EXPECT_EQ(user->loginType, LoginUserData::kLoginByQQOrCode);
    EXPECT_EQ(user->otherKey, QStringLiteral("open-qq-1"));
    // No password login: the remembered digest is not touched.
    EXPECT_TRUE(UserModule::rememberedPassword().isEmpty());
}

TEST_F(AccountTest, RefusedOrFailedSocialLogin)
{
    // The platform refuses: nothing is sent, nothing shown, no completion.
    social.refuse = true;
    bool called = false;
    users()->weixinLogin(QString(), [&](bool, const QVRResponsePtr &) { called = true; }, nullptr);
    ScreenTestHelpers::settle();
    EXPECT_EQ(social.asked, QList<SocialLogin::Platform>{SocialLogin::Platform::WechatSession});
    EXPECT_EQ(gateway.requestCount(), 0);
    EXPECT_EQ(visibleAlert(), nullptr);
    EXPECT_FALSE(called);

    // The server refuses an unbound open id: an alert, no completion.
    social.refuse = false;
    users()->weixinLogin(QString(), [&](bool, const QVRResponsePtr &) { called = true; }, nullptr);
    ASSERT_TRUE(waitUntil([&] { return visibleAlert() != nullptr; }, 30000));
    EXPECT_EQ(visibleAlert()->message(), GatewayAccount::kUnboundText);
    EXPECT_FALSE(called);
    EXPECT_FALSE(hub()->loginUser());
}

TEST_F(AccountTest, LocalSocialLoginReportsNotInstalled)
{
    SocialLogin::setShared(nullptr);
    EXPECT_FALSE(SocialLogin::shared()->isInstalled(SocialLogin::Platform::WechatSession));
    QString error;
    bool answered = false;
    SocialLogin::shared()->getUserInfo(SocialLogin::Platform::QQ, nullptr,
                                       [&](const std::shared_ptr<SocialUser> &user, const QString &e) {
                                           answered = true;
                                           error = e;
                                           EXPECT_FALSE(user);
                                       });
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_EQ(error, QStringLiteral("QQ未安装"));
}

TEST_F(AccountTest, SmsCodeLogin)
{
    // A number without an account: NO, nothing stored.
    bool done = false;
    bool ok = true;
    users()->mobileLoginPhone(QStringLiteral("13900000009"), QStringLiteral("123456"),
                              [&](bool success, const QVRResponsePtr &) {
                                  done = true;
                                  ok = success;
                              },
                              nullptr);
    ASSERT_TRUE(waitUntil([&] { return done; }, 30000));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(hub()->loginUser());
    EXPECT_EQ(storedSessionRows(), 0);

    // Registering that number logs in; the password goes as one MD5.
    done = false;
    users()->mobileLoginPhone(QStringLiteral("13900000009"), QStringLiteral("小王"), QStringLiteral("secret1"),
                              [&](bool success, const QVRResponsePtr &) {
                                  done = true;
                                  ok = success;
                              },
                              nullptr);
    ASSERT_TRUE(waitUntil([&] { return done; }, 30000));
    EXPECT_TRUE(ok);
    EXPECT_EQ(gateway.lastRequest(223)->value(QStringLiteral("pwd")), md5(QStringLiteral("secret1")));
    auto user = hub()->loginUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->mName, QStringLiteral("小王"));
    EXPECT_EQ(user->otherKey, QStringLiteral("13900000009"));
    EXPECT_EQ(user->loginType, LoginUserData::kLoginByQQOrCode);

    // A wrong code: an alert, no completion.
    bool called = false;
    users()->mobileLoginPhone(QStringLiteral("13800000001"), QStringLiteral("000000"),
                              [&](bool, const QVRResponsePtr &) { called = true; }, nullptr);
    ASSERT_TRUE(waitUntil([&] { return visibleAlert() != nullptr; }, 30000));
    EXPECT_EQ(visibleAlert()->message(), GatewayAccount::kWrongCodeText);
    EXPECT_FALSE(called);
}

TEST_F(AccountTest, RegistrationAndLoginUseTheSameDigest)
{
    bool done = false;
    bool ok = false;
    users()->registerMobile(QStringLiteral(" 小李 "), QStringLiteral("13900000010"), QStringLiteral("pass99"),
                            [&](bool success) {
                                done = true;
                                ok = success;
                            });
    ASSERT_TRUE(waitUntil([&] { return done; }, 30000));
    EXPECT_TRUE(ok);
    const auto request = gateway.lastRequest(108);
    EXPECT_EQ(request->value(QStringLiteral("mName")), QStringLiteral("小李"));
    EXPECT_EQ(request->value(QStringLiteral("pwd")), md5(QStringLiteral("pass99")));
    // Nothing stored by registration.
    EXPECT_FALSE(hub()->loginUser());

    // Registering the same number again is refused: NO.
    done = false;
    users()->registerMobile(QStringLiteral("小李"), QStringLiteral("13900000010"), QStringLiteral("pass99"),
                            [&](bool success) {
                                done = true;
                                ok = success;
                            });
    ASSERT_TRUE(waitUntil([&] { return done; }, 30000));
    EXPECT_FALSE(ok);
}
