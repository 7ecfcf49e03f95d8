// Password recovery by SMS and by e-mail, and the SMS-code login that shares
// the first two screens, against the gateway.

#include "LoginScreensFixture.h"

#include "Profession/Account/Screens/FindPwdByEmailChangeViewController.h"
#include "Profession/Account/Screens/FindPwdByMsgChangeViewController.h"
#include "Profession/Account/Screens/FindPwdMsgVodeViewController.h"
#include "Profession/Account/Screens/FindPwdSendEmailViewController.h"
#include "Profession/Account/Screens/FindPwdSendMsgViewController.h"
#include "Profession/Account/Screens/FindPwdVcodeViewController.h"
#include "Profession/Account/Screens/InputNameViewController.h"
#include "Profession/Account/Screens/VoiceCodeButton.h"
#include "Profession/Account/UserModule.h"

#include "ui/Label.h"

namespace {

QJsonObject ok()
{
    return QJsonObject{{"ret", 0}, {"msg", ""}};
}

}  // namespace

TEST_F(LoginScreensTest, RecoveryBySmsRemembersTheNewLoginAndOpensTheCompletion)
{
    gateway.on(107, [](const GatewayRequest &) { return ok(); });
    gateway.on(102, [](const GatewayRequest &) { return ok(); });
    gateway.on(109, [](const GatewayRequest &) { return ok(); });
    showFlow();
    ASSERT_TRUE(press(QStringLiteral("btForgetPw")));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("通过手机找回密码"), window.get()));
    ScreenTestHelpers::settle();
    type(QStringLiteral("phone"), QStringLiteral("13812345678"));
    ASSERT_TRUE(press(QStringLiteral("btnNext")));
    ASSERT_TRUE(waitUntil([&] { return top<FindPwdMsgVodeViewController>() != nullptr; }, 30000));
    const auto sent = gateway.lastRequest(107);
    EXPECT_EQ(sent->value(QStringLiteral("phoneNo")), QStringLiteral("13812345678"));
    EXPECT_EQ(sent->value(QStringLiteral("pushType")), QStringLiteral("18"));
    EXPECT_FALSE(sent->pairs.contains(QStringLiteral("codeType")));

    auto *code = top<FindPwdMsgVodeViewController>();
    EXPECT_FALSE(code->loginMode());
    EXPECT_EQ(code->labelPhone()->text(), QStringLiteral("13812345678"));
    type(QStringLiteral("vcode"), QStringLiteral("4321"));
    ASSERT_TRUE(press(QStringLiteral("btnNext")));
    ASSERT_TRUE(waitUntil([&] { return top<FindPwdByMsgChangeViewController>() != nullptr; }, 30000));
    EXPECT_EQ(gateway.lastRequest(102)->value(QStringLiteral("checkCode")), QStringLiteral("4321"));

    type(QStringLiteral("password"), QStringLiteral("newpass1"));
    ASSERT_TRUE(press(QStringLiteral("btnNext")));
    ASSERT_TRUE(waitUntil([&] { return top<StandInScreen>() != nullptr; }, 30000));
    const auto reset = gateway.lastRequest(109);
    EXPECT_EQ(reset->value(QStringLiteral("phoneNo")), QStringLiteral("13812345678"));
    EXPECT_EQ(reset->value(QStringLiteral("pwd")), md5(QStringLiteral("newpass1")));
    EXPECT_EQ(reset->value(QStringLiteral("pushType")), QStringLiteral("18"));
    EXPECT_EQ(top<StandInScreen>()->type, 1);
    EXPECT_EQ(UserModule::rememberedName(), QStringLiteral("13812345678"));
    EXPECT_EQ(UserModule::rememberedPassword(), md5(md5(QStringLiteral("newpass1"))));
}

TEST_F(LoginScreensTest, RecoveryFailureShowsTheMessageAndStoresNothing)
{
    gateway.on(107, [](const GatewayRequest &) { return ok(); });
    gateway.on(102, [](const GatewayRequest &) { return ok(); });
    gateway.on(109, [](const GatewayRequest &) { return QJsonObject{{"ret", -3}, {"msg", "手机号未注册"}}; });
    showFlow(QStringLiteral("FindPwdSendMsgViewController"));
    type(QStringLiteral("phone"), QStringLiteral("13812345678"));
    ASSERT_TRUE(press(QStringLiteral("btnNext")));
    ASSERT_TRUE(waitUntil([&] { return top<FindPwdMsgVodeViewController>() != nullptr; }, 30000));
    ASSERT_TRUE(press(QStringLiteral("btnNext")));
    ASSERT_TRUE(waitUntil([&] { return top<FindPwdByMsgChangeViewController>() != nullptr; }, 30000));
    // An empty code is left out of the request.
    EXPECT_FALSE(gateway.lastRequest(102)->pairs.contains(QStringLiteral("checkCode")));
    type(QStringLiteral("password"), QStringLiteral("newpass1"));
    ASSERT_TRUE(press(QStringLiteral("btnNext")));
    EXPECT_TRUE(waitForToast(QStringLiteral("手机号未注册")));
    EXPECT_NE(top<FindPwdByMsgChangeViewController>(), nullptr);
    EXPECT_TRUE(UserModule::rememberedPassword().isEmpty());
    EXPECT_EQ(top<FindPwdByMsgChangeViewController>()->password()->text(), QStringLiteral("newpass1"));
}

TEST_F(LoginScreensTest, SmsLoginForANumberWithoutAccountAsksForAName)
{
    gateway.on(221, [](const GatewayRequest &) { return ok(); });
    gateway.on(222, [](const GatewayRequest &) { return ok(); });  // success, no session record
    showFlow();
    ASSERT_TRUE(press(QStringLiteral("btn_More")));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("短信验证码登录"), window.get()));
    type(QStringLiteral("phone"), QStringLiteral("13912345678"));
    ASSERT_TRUE(press(QStringLiteral("btnNext")));
    ASSERT_TRUE(waitUntil([&] { return top<FindPwdMsgVodeViewController>() != nullptr; }, 30000));
    const auto sent = gateway.lastRequest(221);
    EXPECT_EQ(sent->value(QStringLiteral("codeType")), QStringLiteral("1"));
    EXPECT_EQ(sent->value(QStringLiteral("phoneNo")), QStringLiteral("13912345678"));
    EXPECT_TRUE(gateway.requests(107).isEmpty());

    auto *code = top<FindPwdMsgVodeViewController>();
    ASSERT_TRUE(code->loginMode());
    // The voice code follows the screen's mode.
    code->timer()->stop();
    for (int tick = 0; tick < 61; ++tick)
        code->_timeUpdate();
    ASSERT_TRUE(press(QStringLiteral("btnNotReceiveSms")));
    ASSERT_TRUE(waitForRequests(221, 2));
    EXPECT_EQ(gateway.lastRequest(221)->value(QStringLiteral("codeType")), QStringLiteral("2"));

    type(QStringLiteral("vcode"), QStringLiteral("8888"));
    ASSERT_TRUE(press(QStringLiteral("btnNext")));
    ASSERT_TRUE(waitUntil([&] { return top<InputNameViewController>() != nullptr; }, 30000));
    EXPECT_EQ(gateway.lastRequest(222)->value(QStringLiteral("checkCode")), QStringLiteral("8888"));
    EXPECT_EQ(top<InputNameViewController>()->forLogin(), QStringLiteral("1"));
    EXPECT_EQ(top<InputNameViewController>()->mobile(), QStringLiteral("13912345678"));
    EXPECT_TRUE(gateway.requests(102).isEmpty());
}

TEST_F(LoginScreensTest, RecoveryByEmailSendsTheGivenAddressThroughout)
{
    gateway.on(206, [](const GatewayRequest &) { return ok(); });
    gateway.on(207, [](const GatewayRequest &r) {
        if (r.value(QStringLiteral("checkCode")) == QStringLiteral("ABCD"))
            return ok();
        return QJsonObject{{"ret", -2}, {"msg", "验证码错误"}};
    });
    gateway.on(211, [](const GatewayRequest &) { return ok(); });
    showFlow();
    ASSERT_TRUE(press(QStringLiteral("btForgetPw")));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("通过邮箱找回密码"), window.get()));
    ScreenTestHelpers::settle();
    EXPECT_EQ(top<ViewController>()->title(), QStringLiteral("找回密码"));
    type(QStringLiteral("email"), QStringLiteral("lina@example.com"));
    ASSERT_TRUE(press(QStringLiteral("btnNext")));
    ASSERT_TRUE(waitUntil([&] { return top<FindPwdVcodeViewController>() != nullptr; }, 30000));
    EXPECT_EQ(top<FindPwdVcodeViewController>()->labelEmail()->text(), QStringLiteral("lina@example.com"));
    EXPECT_EQ(top<ViewController>()->title(), QStringLiteral("验证码"));

    type(QStringLiteral("vcode"), QStringLiteral("XXXX"));
    ASSERT_TRUE(press(QStringLiteral("btnNext")));
    EXPECT_TRUE(waitForToast(QStringLiteral("验证码错误")));
    EXPECT_NE(top<FindPwdVcodeViewController>(), nullptr);
    top<FindPwdVcodeViewController>()->vcode()->setText(QStringLiteral("ABCD"));
    ASSERT_TRUE(press(QStringLiteral("btnNext")));
    ASSERT_TRUE(waitUntil([&] { return top<FindPwdByEmailChangeViewController>() != nullptr; }, 30000));
    EXPECT_EQ(gateway.lastRequest(207)->value(QStringLiteral("email")), QStringLiteral("lina@example.com"));
    EXPECT_EQ(top<ViewController>()->title(), QStringLiteral("重置密码"));

    type(QStringLiteral("password"), QStringLiteral("mailpass9"));
    ASSERT_TRUE(press(QStringLiteral("btnNext")));
    ASSERT_TRUE(waitUntil([&] { return top<StandInScreen>() != nullptr; }, 30000));
    const auto reset = gateway.lastRequest(211);
    EXPECT_EQ(reset->value(QStringLiteral("email")), QStringLiteral("lina@example.com"));
    EXPECT_EQ(reset->value(QStringLiteral("pwd")), md5(QStringLiteral("mailpass9")));
    EXPECT_EQ(top<StandInScreen>()->type, 1);
    for (int itype : {206, 207, 211}) {
        for (const GatewayRequest &r : gateway.requests(itype)) {
            EXPECT_FALSE(r.pairs.contains(QStringLiteral("pushType"))) << itype;
            EXPECT_FALSE(r.pairs.contains(QStringLiteral("phoneNo"))) << itype;
        }
    }
    EXPECT_EQ(UserModule::rememberedName(), QStringLiteral("lina@example.com"));
    EXPECT_EQ(UserModule::rememberedPassword(), md5(md5(QStringLiteral("mailpass9"))));
}
