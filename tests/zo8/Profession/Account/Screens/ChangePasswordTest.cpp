// Changing the password of a logged-in member: the local rules, the request,
// the remembered digest, and the independent-password form.

#include "LoginScreensFixture.h"

#include "Core/Screens/BaseNavViewController.h"
#include "Profession/Account/Screens/ChangePasswordViewController.h"
#include "Profession/Account/Screens/FirstChangePasswordViewController.h"
#include "Profession/Account/UserModule.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "Network/NetworkUtil.h"

namespace {

const QString kKey = QStringLiteral("k-10001");

}  // namespace

class ChangePasswordTest : public LoginScreensTest {
protected:
    void SetUp() override
    {
        LoginScreensTest::SetUp();
        gateway.setSessionKey(QStringLiteral("10001"), kKey);
        gateway.setSessionKey(kKey);
    }

    // Logs member 10001 in as the given kind of session, stored as its row.
    std::shared_ptr<LoginUserData> logIn(qint64 loginType, qint64 pwdStatus)
    {
        auto user = std::make_shared<LoginUserData>();
        user->mid = QStringLiteral("10001");
        user->setCoId(QStringLiteral("20001"));
        user->key = kKey;
        user->loginType = loginType;
        user->pwdStatus = pwdStatus;
        PelmoMainModule::mainModule()->setLoginUser(user);
        QVRDBHelper::shareDBHelper()->createTableWithModelClass<LoginUserData>();
        QVRDBHelper::shareDBHelper()->insertToDB(user);
        return user;
    }

    template <typename T>
    T *showScreen()
    {
        auto *screen = new T();
        auto *navigation = new BaseNavViewController(screen);
        window->setRootViewController(navigation);
        ScreenTestHelpers::settle();
        return screen;
    }
};

TEST_F(ChangePasswordTest, LengthIsCheckedBeforeEqualityAndNothingIsSent)
{
    logIn(1, 1);
    auto *screen = showScreen<ChangePasswordViewController>();
    EXPECT_EQ(screen->title(), QStringLiteral("修改密码"));
    EXPECT_TRUE(screen->fieldpassword1()->isVisible());
    struct Case {
        QString newText;
        QString repeat;
        QString alert;
    };
    const Case cases[] = {
        {QString(5, QLatin1Char('a')), QString(5, QLatin1Char('a')), ChangePasswordViewController::kLengthAlert},
        {QString(51, QLatin1Char('a')), QString(51, QLatin1Char('a')), ChangePasswordViewController::kLengthAlert},
        {QStringLiteral("abc"), QStringLiteral("xyz"), ChangePasswordViewController::kLengthAlert},
        {QStringLiteral("abcdef"), QStringLiteral("abcdeg"), ChangePasswordViewController::kMismatchAlert},
    };
    for (const Case &c : cases) {
        screen->fieldpassword2()->setText(c.newText);
        screen->fieldpassword3()->setText(c.repeat);
        ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("rightBtn")));
        EXPECT_EQ(alertText(), QStringLiteral("提示|") + c.alert) << qPrintable(c.newText);
        ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get());
    }
    // 6 and 50 characters pass the local rules.
    EXPECT_TRUE(ChangePasswordViewController::checkNewPassword(QString(6, QLatin1Char('a')), QString(6, QLatin1Char('a'))).isNull());
    EXPECT_TRUE(ChangePasswordViewController::checkNewPassword(QString(50, QLatin1Char('a')), QString(50, QLatin1Char('a'))).isNull());
    ScreenTestHelpers::settle();
    EXPECT_TRUE(gateway.requests(309).isEmpty());
}

TEST_F(ChangePasswordTest, SavedPasswordIsRememberedAndTheCallerIsTold)
{
    gateway.on(309, [](const GatewayRequest &) { return QJsonObject{{"ret", 0}}; });
    UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getPeilmoNamekey(), QStringLiteral("zhangwei"));
    logIn(1, 2);
    auto *screen = showScreen<ChangePasswordViewController>();
    bool finished = false;
    screen->setFinishActionCallback([&](const QVariant &) { finished = true; });
    type(QStringLiteral("fieldpassword1"), QStringLiteral("zhang123"));
    type(QStringLiteral("fieldpassword2"), QStringLiteral("better456"));
    type(QStringLiteral("fieldpassword3"), QStringLiteral("better456"));
    // Return in the repeat field saves.
    ScreenTestHelpers::pressReturn(screen->fieldpassword3());
    ASSERT_TRUE(waitUntil([&] { return finished; }, 30000));
    const auto sent = gateway.lastRequest(309);
    ASSERT_TRUE(sent.has_value());
    EXPECT_TRUE(sent->accepted()) << qPrintable(sent->error);
    EXPECT_EQ(sent->value(QStringLiteral("oldPwd")), md5(QStringLiteral("zhang123")));
    EXPECT_EQ(sent->value(QStringLiteral("pwd")), md5(QStringLiteral("better456")));
    EXPECT_EQ(UserModule::rememberedPassword(), md5(md5(QStringLiteral("better456"))));
    EXPECT_EQ(UserModule::rememberedName(), QStringLiteral("zhangwei"));
    EXPECT_TRUE(waitForToast(ChangePasswordViewController::kSavedToast));
    // A password session keeps its state, whatever pwdStatus says.
    EXPECT_EQ(PelmoMainModule::mainModule()->loginUser()->pwdStatus, 2);
}

TEST_F(ChangePasswordTest, RefusedChangeShowsTheMessageAndKeepsTheRememberedPassword)
{
    gateway.on(309, [](const GatewayRequest &) { return QJsonObject{{"ret", -7}, {"msg", "原密码不正确"}}; });
    Keychain::setValue(UserDefaultsKeyManager::getPosswordKey(), QByteArray("before"));
    logIn(1, 1);
    auto *screen = showScreen<ChangePasswordViewController>();
    bool finished = false;
    screen->setFinishActionCallback([&](const QVariant &) { finished = true; });
    screen->fieldpassword1()->setText(QStringLiteral("wrong"));
    screen->fieldpassword2()->setText(QStringLiteral("better456"));
    screen->fieldpassword3()->setText(QStringLiteral("better456"));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("rightBtn")));
    EXPECT_TRUE(waitForToast(QStringLiteral("原密码不正确")));
    EXPECT_FALSE(finished);
    EXPECT_EQ(UserModule::rememberedPassword(), QStringLiteral("before"));
    EXPECT_EQ(screen->fieldpassword2()->text(), QStringLiteral("better456"));
}

TEST_F(ChangePasswordTest, IndependentPasswordFormSetsAPasswordOfItsOwn)
{
    gateway.on(309, [](const GatewayRequest &) { return QJsonObject{{"ret", 0}}; });
    auto user = logIn(2, 2);
    auto *screen = showScreen<ChangePasswordViewController>();
    EXPECT_EQ(screen->title(), QStringLiteral("独立密码"));
    EXPECT_TRUE(screen->independentForm());
    EXPECT_FALSE(screen->fieldpassword1()->isVisible());
    EXPECT_TRUE(screen->tvPw()->isVisible());
    EXPECT_EQ(screen->fieldpassword2()->placeholder(), QStringLiteral("输入独立密码"));
    EXPECT_EQ(screen->fieldpassword3()->placeholder(), QStringLiteral("再输一次"));
    screen->fieldpassword2()->setText(QStringLiteral("own12345"));
    screen->fieldpassword3()->setText(QStringLiteral("own12345"));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("rightBtn")));
    ASSERT_TRUE(waitUntil([&] { return user->pwdStatus == 1; }, 30000));
    // The hidden old-password field sends the digest of nothing.
    EXPECT_EQ(gateway.lastRequest(309)->value(QStringLiteral("oldPwd")), md5(QString()));
    const auto rows = QVRDBHelper::shareDBHelper()->search<LoginUserData>(
        QVRDBWhere(QStringLiteral("mid=?"), {QStringLiteral("10001")}));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first()->pwdStatus, 1);

    // The next opening shows the normal form.
    auto *again = showScreen<ChangePasswordViewController>();
    EXPECT_FALSE(again->independentForm());
    EXPECT_EQ(again->title(), QStringLiteral("修改密码"));
}

TEST_F(ChangePasswordTest, FirstPasswordScreenSendsTheRepeatAndFinishes)
{
    gateway.on(318, [](const GatewayRequest &) { return QJsonObject{{"ret", 0}}; });
    logIn(1, 1);
    auto *screen = showScreen<FirstChangePasswordViewController>();
    bool finished = false;
    screen->setFinishActionCallback([&](const QVariant &) { finished = true; });
    screen->fieldpassword1()->setText(QStringLiteral("short"));
    screen->fieldpassword2()->setText(QStringLiteral("short"));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("rightBtn")));
    EXPECT_EQ(alertText(), QStringLiteral("提示|") + ChangePasswordViewController::kLengthAlert);
    ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get());

    screen->fieldpassword1()->setText(QStringLiteral("first789"));
    screen->fieldpassword2()->setText(QStringLiteral("first789"));
    ASSERT_TRUE(press(QStringLiteral("btnSend")));
    ASSERT_TRUE(waitUntil([&] { return finished; }, 30000));
    EXPECT_EQ(gateway.lastRequest(318)->value(QStringLiteral("pwd")), md5(QStringLiteral("first789")));
    EXPECT_EQ(UserModule::rememberedPassword(), md5(md5(QStringLiteral("first789"))));
    // Its cancel button cannot leave the only screen of the stack.
    screen->backAction();
    ScreenTestHelpers::settle();
    EXPECT_EQ(top<FirstChangePasswordViewController>(), screen);
}
