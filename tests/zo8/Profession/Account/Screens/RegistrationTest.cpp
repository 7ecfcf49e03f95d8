// Registration step by step against the gateway: the local checks of step
// 1, the wrong code of step 2, the name rules of step 3, and the countdown.

#include "LoginScreensFixture.h"

#include "Profession/Account/Screens/InputNameViewController.h"
#include "Profession/Account/Screens/LoginViewController.h"
#include "Profession/Account/Screens/RegViewController.h"
#include "Profession/Account/Screens/VcodeViewController.h"
#include "Profession/Account/Screens/VoiceCodeButton.h"
#include "Profession/Account/UserModule.h"

#include "GatewayWeb.h"

#include "ui/Button.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

QJsonObject okAnswer()
{
    return QJsonObject{{"ret", 0}, {"msg", ""}};
}

}  // namespace

TEST_F(LoginScreensTest, StepOneChecksConsentThenNumberBeforeAskingForACode)
{
    showFlow();
    ASSERT_TRUE(press(QStringLiteral("registerBtn")));
    auto *step1 = top<RegViewController>();
    ASSERT_NE(step1, nullptr);
    EXPECT_EQ(step1->btnServerSelect()->currentTitle(), QStringLiteral("私有云"));

    // Consent is asked for before anything else, even with no number.
    ASSERT_TRUE(press(QStringLiteral("btNext")));
    EXPECT_TRUE(waitForToast(QStringLiteral("请先阅读并同意用户协议")));
    ASSERT_TRUE(press(QStringLiteral("btCheck")));
    ASSERT_TRUE(step1->btCheck()->isSelected());

    struct Case {
        QString phone;
        QString toast;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("请输入手机号码")},
        {QStringLiteral("1381234567"), QStringLiteral("请输入正确的11位手机号码")},
        {QStringLiteral("138123456789"), QStringLiteral("请输入正确的11位手机号码")},
        // The shared number test would take this one: any character may stand between digits.
        {QStringLiteral("13812x45678"), QStringLiteral("请输入正确的11位手机号码")},
    };
    for (const Case &c : cases) {
        step1->etPhone()->setText(c.phone);
        ASSERT_TRUE(press(QStringLiteral("btNext")));
        EXPECT_TRUE(waitForToast(c.toast)) << qPrintable(c.phone);
    }
    ScreenTestHelpers::settle();
    EXPECT_TRUE(gateway.requests(101).isEmpty());
    EXPECT_EQ(otherLogin, 0);
}

TEST_F(LoginScreensTest, TheAgreementLinkOpensThePageOfTheServerInUse)
{
    GatewayWeb web(gateway);
    web.install();
    showFlow();
    ASSERT_TRUE(press(QStringLiteral("registerBtn")));
    ASSERT_NE(top<RegViewController>(), nullptr);
    ASSERT_TRUE(press(QStringLiteral("btnProlicy")));
    auto *page = top<StandInScreen>();
    ASSERT_NE(page, nullptr);
    const QUrl address(page->property("url").toString());
    EXPECT_TRUE(address.toString().startsWith(gateway.baseUrl())) << qPrintable(address.toString());
    // The address answers with the agreement.
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(address)));
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }, 30000));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_TRUE(QString::fromUtf8(reply->readAll()).contains(QStringLiteral("<title>用户协议</title>")));
}

TEST_F(LoginScreensTest, WrongCodeKeepsStepTwoAndAGoodOneLeadsToTheName)
{
    gateway.on(101, [](const GatewayRequest &) { return okAnswer(); });
    gateway.on(102, [](const GatewayRequest &r) {
        if (r.value(QStringLiteral("checkCode")) == QStringLiteral("1234"))
            return okAnswer();
        return QJsonObject{{"ret", -5}, {"msg", "code expired"}};
    });
    showFlow();
    ASSERT_TRUE(press(QStringLiteral("registerBtn")));
    ASSERT_TRUE(press(QStringLiteral("btCheck")));
    type(QStringLiteral("etPhone"), QStringLiteral("13812345678"));
    ASSERT_TRUE(press(QStringLiteral("btNext")));
    ASSERT_TRUE(waitUntil([&] { return top<VcodeViewController>() != nullptr; }, 30000));
    const auto codeRequest = gateway.lastRequest(101);
    ASSERT_TRUE(codeRequest.has_value());
    EXPECT_EQ(codeRequest->value(QStringLiteral("phoneNo")), QStringLiteral("13812345678"));
    EXPECT_EQ(codeRequest->value(QStringLiteral("pushType")), QStringLiteral("18"));
    EXPECT_FALSE(codeRequest->pairs.contains(QStringLiteral("codeType")));
    EXPECT_EQ(UserModule::rememberedName(), QStringLiteral("13812345678"));

    auto *step2 = top<VcodeViewController>();
    EXPECT_EQ(step2->mobile(), QStringLiteral("13812345678"));
    EXPECT_EQ(step2->tvPhone()->text(), QStringLiteral("13812345678"));
    type(QStringLiteral("etVcode"), QStringLiteral("9999"));
    ASSERT_TRUE(press(QStringLiteral("btNext")));
    ASSERT_TRUE(waitForAlert());
    // The fixed text, whatever the server said.
    EXPECT_EQ(alertText(), QStringLiteral("验证码不正确|请检查你填写的验证码是否与你收到的短信中的数字相符合。"));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    EXPECT_EQ(top<VcodeViewController>(), step2);

    step2->etVcode()->setText(QStringLiteral("1234"));
    ASSERT_TRUE(press(QStringLiteral("btNext")));
    ASSERT_TRUE(waitUntil([&] { return top<InputNameViewController>() != nullptr; }, 30000));
    EXPECT_EQ(gateway.lastRequest(102)->value(QStringLiteral("phoneNo")), QStringLiteral("13812345678"));
    EXPECT_EQ(top<InputNameViewController>()->mobile(), QStringLiteral("13812345678"));
    EXPECT_TRUE(top<InputNameViewController>()->forLogin().isNull());
}

TEST_F(LoginScreensTest, CodeAlreadySentStillLeadsOnAfterTheAlert)
{
    gateway.on(101, [](const GatewayRequest &) { return QJsonObject{{"ret", -251}, {"msg", "验证码已发送，请稍后再试"}}; });
    showFlow();
    ASSERT_TRUE(press(QStringLiteral("registerBtn")));
    ASSERT_TRUE(press(QStringLiteral("btCheck")));
    type(QStringLiteral("etPhone"), QStringLiteral("15912345678"));
    ASSERT_TRUE(press(QStringLiteral("btNext")));
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertText(), QStringLiteral("提示|验证码已发送，请稍后再试"));
    EXPECT_NE(top<RegViewController>(), nullptr);
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    ScreenTestHelpers::settle();
    ASSERT_NE(top<VcodeViewController>(), nullptr);
    EXPECT_EQ(top<VcodeViewController>()->mobile(), QStringLiteral("15912345678"));
}

TEST_F(LoginScreensTest, RememberedMobileNumbersPrefillStepOne)
{
    struct Case {
        QString remembered;
        QString shown;
    };
    const Case cases[] = {
        {QStringLiteral("13912345678"), QStringLiteral("13912345678")},
        {QStringLiteral("(86)18912345678"), QStringLiteral("(86)18912345678")},
        {QStringLiteral("15412345678"), QString()},
        {QStringLiteral("18312345678"), QString()},
        {QStringLiteral("lina@example.com"), QString()},
    };
    for (const Case &c : cases) {
        UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getPeilmoNamekey(), c.remembered);
        showFlow(QStringLiteral("RegViewController"));
        ASSERT_NE(top<RegViewController>(), nullptr);
        EXPECT_EQ(top<RegViewController>()->etPhone()->text(), c.shown) << qPrintable(c.remembered);
    }
}

TEST_F(LoginScreensTest, VoiceCodeButtonCountsDownSixtyTicksThenOffersTheVoiceCode)
{
    gateway.on(101, [](const GatewayRequest &) { return okAnswer(); });
    auto *flow = showFlow(QStringLiteral("VcodeViewController"));
    Q_UNUSED(flow)
    auto *step2 = top<VcodeViewController>();
    ASSERT_NE(step2, nullptr);
    step2->timer()->stop();  // ticks are driven by hand below
    step2->setMobile(QStringLiteral("13812345678"));
    VoiceCodeButton *button = step2->btnNotReceiveSms();
    EXPECT_FALSE(button->isEnabled());

    step2->_timeUpdate();
    EXPECT_EQ(button->verificationCode(), QStringLiteral("没收到短信？59秒后点此获取语音验证码"));
    for (int tick = 2; tick <= 60; ++tick)
        step2->_timeUpdate();
    EXPECT_EQ(button->vcLeft(), QStringLiteral("没收到短信？0秒后点此获取"));
    EXPECT_FALSE(button->isEnabled());
    step2->_timeUpdate();
    EXPECT_EQ(button->verificationCode(), QStringLiteral("没收到短信？点此获取语音验证码"));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->attributedTitle().contains(QStringLiteral("color:#2784CD")));
    step2->_timeUpdate();
    EXPECT_TRUE(button->isEnabled());

    ASSERT_TRUE(press(QStringLiteral("btnNotReceiveSms")));
    ASSERT_TRUE(waitForRequests(101));
    const auto voice = gateway.lastRequest(101);
    EXPECT_EQ(voice->value(QStringLiteral("codeType")), QStringLiteral("2"));
    EXPECT_EQ(voice->value(QStringLiteral("phoneNo")), QStringLiteral("13812345678"));
    EXPECT_EQ(voice->value(QStringLiteral("pushType")), QStringLiteral("18"));
}

TEST_F(LoginScreensTest, StepThreeNameAndPasswordRules)
{
    showFlow(QStringLiteral("InputNameViewController"));
    auto *step3 = top<InputNameViewController>();
    ASSERT_NE(step3, nullptr);
    struct Case {
        QString name;
        QString password;
        QString alert;  // empty: accepted
    };
    const Case cases[] = {
        {QStringLiteral("   "), QStringLiteral("secret1"), QStringLiteral("请输入你的姓名")},
        {QStringLiteral("王"), QStringLiteral("secret1"), QStringLiteral("姓名为2-20个字符，只能包含中文、字母、数字及_.-")},
        {QString(21, QLatin1Char('a')), QStringLiteral("secret1"), QStringLiteral("姓名为2-20个字符，只能包含中文、字母、数字及_.-")},
        {QStringLiteral("li na"), QStringLiteral("secret1"), QStringLiteral("姓名为2-20个字符，只能包含中文、字母、数字及_.-")},
        {QStringLiteral("李娜"), QString(), QStringLiteral("请输入密码")},
        {QStringLiteral("李娜"), QStringLiteral("      "), QStringLiteral("请输入密码")},
        {QStringLiteral("li_na.2"), QStringLiteral("  12345  "), QStringLiteral("密码不能少于6位")},
    };
    for (const Case &c : cases) {
        step3->etName()->setText(c.name);
        step3->etPw()->setText(c.password);
        ASSERT_TRUE(press(QStringLiteral("btNext")));
        EXPECT_EQ(alertText(), QStringLiteral("提示|") + c.alert) << qPrintable(c.name + QLatin1Char('/') + c.password);
        ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get());
    }
    // The name is written back trimmed.
    step3->etName()->setText(QStringLiteral("  李娜  "));
    step3->etPw()->setText(QString());
    ASSERT_TRUE(press(QStringLiteral("btNext")));
    EXPECT_EQ(step3->etName()->text(), QStringLiteral("李娜"));
    ScreenTestHelpers::settle();
    EXPECT_TRUE(gateway.requests(108).isEmpty());
}

TEST_F(LoginScreensTest, RegistrationThenLoginMakesTheMainScreenTheRoot)
{
    gateway.on(108, [](const GatewayRequest &) {
        return QJsonObject{{"ret", 0}, {"object", QJsonObject{{"mid", "10009"}, {"mName", "李娜"}}}};
    });
    gateway.on(202, [](const GatewayRequest &) {
        return QJsonObject{{"ret", 0}, {"object", QJsonObject{{"mid", "10009"}, {"mName", "李娜"}, {"coId", ""}}}};
    });
    showFlow(QStringLiteral("InputNameViewController"));
    auto *step3 = top<InputNameViewController>();
    ASSERT_NE(step3, nullptr);
    step3->setMobile(QStringLiteral("13812345678"));
    type(QStringLiteral("etName"), QStringLiteral("李娜"));
    type(QStringLiteral("etPw"), QStringLiteral("secret1"));
    ASSERT_TRUE(press(QStringLiteral("btNext")));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<StandInScreen *>(window->rootViewController()) != nullptr; }, 30000));
    EXPECT_EQ(gateway.lastRequest(108)->value(QStringLiteral("phoneNo")), QStringLiteral("13812345678"));
    const auto login = gateway.lastRequest(202);
    ASSERT_TRUE(login.has_value());
    EXPECT_EQ(login->value(QStringLiteral("loginNo")), QStringLiteral("13812345678"));
    EXPECT_EQ(login->value(QStringLiteral("pwd")), md5(md5(QStringLiteral("secret1"))));
    LoginUserData::clearStored(QStringLiteral("10009"));
}
