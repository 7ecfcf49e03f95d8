// The login screen as a person uses it: the sheets, the empty-field
// messages, a password login handed to the flow, the remembered name.

#include "LoginScreensFixture.h"
#include "../../../ChosenFontSizeFixture.h"

#include "Core/Network/NetErrorHandle.h"
#include "CuttingProxy.h"

#include "Profession/Account/Screens/FindPwdSendEmailViewController.h"
#include "Profession/Account/Screens/FindPwdSendMsgViewController.h"
#include "Profession/Account/Screens/LoginIssueViewController.h"
#include "Profession/Account/Screens/LoginViewController.h"
#include "Profession/Account/UserModule.h"

namespace {

QStringList shownSheet(Window *window)
{
    ActionSheet *sheet = ScreenTestHelpers::visibleActionSheet(window);
    return sheet ? sheet->buttonTitles() : QStringList();
}

}  // namespace

TEST_F(LoginScreensTest, MoreSheetWithoutWeixinOffersFourItemsThenCancel)
{
    showFlow();
    ASSERT_TRUE(press(QStringLiteral("btn_More")));
    EXPECT_EQ(shownSheet(window.get()), (QStringList{QStringLiteral("短信验证码登录"), QStringLiteral("QQ登录"),
                                                     QStringLiteral("服务器配置"), QStringLiteral("登录遇到问题"),
                                                     QStringLiteral("取消")}));
    // With the WeChat app the sheet has it second.
    EXPECT_EQ(LoginViewController::moreItems(true).value(1), QStringLiteral("微信登录"));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("取消"), window.get()));
    EXPECT_NE(top<LoginViewController>(), nullptr);
}

TEST_F(LoginScreensTest, MoreSheetItemsOpenTheirScreensAndMarkOtherLogins)
{
    LoginRegNavViewController *flow = showFlow();
    ASSERT_TRUE(press(QStringLiteral("btn_More")));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("短信验证码登录"), window.get()));
    auto *sms = top<FindPwdSendMsgViewController>();
    ASSERT_NE(sms, nullptr);
    EXPECT_EQ(sms->isMobileLogin(), QStringLiteral("1"));
    EXPECT_EQ(sms->title(), QStringLiteral("填写手机号"));
    EXPECT_EQ(otherLogin, 1);

    flow->popToRootViewController(false);
    ScreenTestHelpers::settle();
    ASSERT_TRUE(press(QStringLiteral("btn_More")));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("登录遇到问题"), window.get()));
    auto *help = top<LoginIssueViewController>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->title(), QStringLiteral("登录遇到问题"));

    flow->popToRootViewController(false);
    ScreenTestHelpers::settle();
    // A password login after backing out marks the session as a password one again.
    ASSERT_TRUE(press(QStringLiteral("btLogin")));
    EXPECT_EQ(otherLogin, 0);
}

TEST_F(LoginScreensTest, EmptyNameOrPasswordIsRefusedWithoutARequest)
{
    showFlow();
    ASSERT_TRUE(press(QStringLiteral("btLogin")));
    EXPECT_EQ(alertText(), QStringLiteral("提示|登录名不能为空"));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));

    type(QStringLiteral("etName"), QStringLiteral("zhangwei"));
    ASSERT_TRUE(press(QStringLiteral("btLogin")));
    EXPECT_EQ(alertText(), QStringLiteral("提示|密码不能为空"));
    ScreenTestHelpers::settle();
    EXPECT_TRUE(gateway.requests(202).isEmpty());
}

TEST_F(LoginScreensTest, PasswordLoginSendsTheDoubleDigestAndHandsTheSessionToTheFlow)
{
    LoginRegNavViewController *flow = showFlow();
    const std::shared_ptr<LoginUserData> handed = logInOn(flow, QStringLiteral("zhangwei"), QStringLiteral("zhang123"));
    ASSERT_NE(handed, nullptr);

    const auto sent = gateway.lastRequest(202);
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->value(QStringLiteral("loginNo")), QStringLiteral("zhangwei"));
    EXPECT_EQ(sent->value(QStringLiteral("pwd")), md5(md5(QStringLiteral("zhang123"))));
    EXPECT_EQ(handed->mid, QStringLiteral("10001"));
    // The flow decides what comes next: the window's root stays the flow.
    EXPECT_EQ(window->rootViewController(), flow);
}

TEST_F(LoginScreensTest, RefusedLoginShowsTheServersMessageOnTheFlow)
{
    showFlow();
    type(QStringLiteral("etName"), QStringLiteral("zhangwei"));
    type(QStringLiteral("etPassword"), QStringLiteral("x"));
    ASSERT_TRUE(press(QStringLiteral("btLogin")));
    ASSERT_TRUE(waitForRequests(202));
    // A one-character password still goes out as the double digest.
    EXPECT_EQ(gateway.lastRequest(202)->value(QStringLiteral("pwd")), md5(md5(QStringLiteral("x"))));
    EXPECT_TRUE(waitUntil([&] { return !ScreenTestHelpers::visibleToastText(window.get()).isEmpty(); }, 30000));
    EXPECT_NE(top<LoginViewController>(), nullptr);
}

TEST_F(LoginScreensTest, ALoginWithTheServerDownSaysTheConnectionFailed)
{
    showFlow();
    type(QStringLiteral("etName"), QStringLiteral("zhangwei"));
    type(QStringLiteral("etPassword"), QStringLiteral("zhang123"));
    // Nothing listens on the chosen server's port any more: refused at once.
    gateway.stop();
    ASSERT_TRUE(press(QStringLiteral("btLogin")));
    EXPECT_TRUE(waitForToast(NetErrorHandle::kConnectionText));
    EXPECT_NE(top<LoginViewController>(), nullptr);
    EXPECT_EQ(PelmoMainModule::mainModule()->loginUser(), nullptr);
}

// The server takes the login but its answer is lost on the way: the member
// is told the connection failed, as when the server is away.
TEST_F(LoginScreensTest, ALoginWhoseAnswerIsLostSaysTheConnectionFailed)
{
    CuttingProxy proxy(gateway.port());
    ASSERT_TRUE(proxy.listen());
    UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getPriviteServerkey(), proxy.baseUrl());
    proxy.cutWhen([] { return true; });
    showFlow();
    type(QStringLiteral("etName"), QStringLiteral("zhangwei"));
    type(QStringLiteral("etPassword"), QStringLiteral("zhang123"));
    ASSERT_TRUE(press(QStringLiteral("btLogin")));
    ASSERT_TRUE(waitForRequests(202));
    EXPECT_TRUE(waitForToast(NetErrorHandle::kConnectionText));
    EXPECT_GE(proxy.cutCount(), 1);
    EXPECT_NE(top<LoginViewController>(), nullptr);
    EXPECT_EQ(PelmoMainModule::mainModule()->loginUser(), nullptr);
}

TEST_F(LoginScreensTest, RememberedNameFillsTheAccountFieldUnlessBlank)
{
    struct Case {
        QString stored;
        QString shown;
    };
    const Case cases[] = {
        {QStringLiteral("lina"), QStringLiteral("lina")},
        {QStringLiteral("   "), QString()},
        {QStringLiteral("null"), QString()},
        {QStringLiteral("(null)"), QString()},
    };
    for (const Case &c : cases) {
        UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getPeilmoNamekey(), c.stored);
        showFlow();
        auto *login = top<LoginViewController>();
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->etName()->text(), c.shown) << qPrintable(c.stored);
        EXPECT_FALSE(login->qqLoginbackView()->isVisible());
        EXPECT_EQ(login->title(), QStringLiteral("佩莫"));
    }
}

// Each member chooses his own text size: after he logs out, the login
// screen that shows his name shows it at his size; a fresh client, and a
// name nobody logged in as here, at the standard one.
TEST_F(LoginScreensTest, TheLoginScreenTakesTheTextSizeOfTheMemberWhoseNameItShows)
{
    ChosenFontSize chosen(22, QStringLiteral("10001"));
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString owner = UserDefaultsKeyManager::getLoginNameMember(QStringLiteral("zhangwei"));
    defaults.removeObjectForKey(owner);
    const auto shownPixels = [this] {
        auto *login = top<LoginViewController>();
        return login && login->isVisible() ? login->etName()->font().pixelSize() : -1;
    };
    LoginRegNavViewController *flow = showFlow();
    EXPECT_EQ(shownPixels(), 16) << "a fresh client";

    ASSERT_NE(logInOn(flow, QStringLiteral("zhangwei"), QStringLiteral("zhang123")), nullptr);
    PelmoMainModule::mainModule()->userModule()->logout();
    ScreenTestHelpers::settle();
    ASSERT_NE(top<LoginViewController>(), nullptr);
    EXPECT_EQ(top<LoginViewController>()->etName()->text(), QStringLiteral("zhangwei"));
    EXPECT_EQ(shownPixels(), 22) << "after zhangwei logged out";

    defaults.setString(UserDefaultsKeyManager::getPeilmoNamekey(), QStringLiteral("lina"));
    showFlow();
    EXPECT_EQ(shownPixels(), 16) << "a name nobody logged in as here";
    defaults.removeObjectForKey(owner);
}

TEST_F(LoginScreensTest, ForgotPasswordSheetPresentsTheChosenRecoveryFlow)
{
    showFlow();
    ASSERT_TRUE(press(QStringLiteral("btForgetPw")));
    EXPECT_EQ(shownSheet(window.get()), (QStringList{QStringLiteral("通过手机找回密码"), QStringLiteral("通过邮箱找回密码"),
                                                     QStringLiteral("取消")}));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("通过邮箱找回密码"), window.get()));
    ScreenTestHelpers::settle();
    EXPECT_NE(top<FindPwdSendEmailViewController>(), nullptr);
    top<ViewController>()->backAction();  // the first screen closes the whole flow
    ScreenTestHelpers::settle();
    EXPECT_NE(top<LoginViewController>(), nullptr);

    ASSERT_TRUE(press(QStringLiteral("btForgetPw")));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("通过手机找回密码"), window.get()));
    ScreenTestHelpers::settle();
    auto *phone = top<FindPwdSendMsgViewController>();
    ASSERT_NE(phone, nullptr);
    EXPECT_FALSE(phone->loginMode());
    EXPECT_EQ(phone->title(), QStringLiteral("找回密码"));
}
