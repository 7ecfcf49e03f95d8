// Phone and e-mail binding from the profile screen against the gateway:
// bind, change and unbind with the world's SMS code, a wrong code, the
// screen each flow returns to, and the voice-code countdown on a fake clock.

#include "ProfileFixture.h"

#include "../../ChosenFontSizeFixture.h"

#include "Profession/Account/Screens/VoiceCodeButton.h"
#include "Profession/Profile/BindEmailScreens.h"
#include "Profession/Profile/BindMobileScreens.h"

namespace {

// Typed wherever a flow should succeed, while 000000 and 999999 stand for codes to be refused. The
// value alone is not enough: the last test sends it for an address that was mailed no code and
// expects the refusal alert.
const QString kCode = QStringLiteral("123456");

}  // namespace

// The tests drive the screens by object name through the base fixture's helpers, then check three
// sides: the screen on top, the request the gateway recorded and the member the account keeps.
// Requests are told apart by number. In the phone flows 314 goes out before the code screen and
// 315 on confirming a bind or change; 316 and 317 play the same parts for unbinding.
class BindingTest : public ProfileTest {
public:
    // The profile, then the status screen of the row.
    bool openStatus(Row row)
    {
        // The order matters, since the row can only be tapped once the profile is open. The last
        // comparison rejects a tap that opened nothing, but it does not tell which screen came up,
        // so callers check the class themselves.
        return openProfile() && tapRow(row) && nav->topViewController() != profile.data();
    }
    // The meta-object gives the class of the object itself, not of the pointer, so the bound and
    // not-bound screens can be told apart by name.
    QString topClass() const { return QString::fromLatin1(nav->topViewController()->metaObject()->className()); }
    // Serves the phone and the e-mail code screens alike, because both name their field vcodeField
    // and their button btnNext. True means only that the code was typed and the button pressed;
    // the server's answer comes later, so callers wait for a toast, an alert or a change of
    // screen.
    bool confirm(const QString &code)
    {
        return type(QStringLiteral("vcodeField"), code) && press(QStringLiteral("btnNext"));
    }

    // Countdown time moves only through advance(), so the tests read exact seconds without
    // waiting. Each test gets a new fixture and with it a new clock, so no ticks carry over.
    FakeSecondClock clock;
};

// The countdown line shows whole, both parts, at every size; at the
// standard size it keeps its height.
TEST_F(BindingTest, VoiceCodeLineShowsWholeAtEverySize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // Set before the screen is created, so that the screen is built at this size, and scoped
        // to one pass of the loop.
        ChosenFontSize chosen(c.size);
        QPointer<BindMobieVcodeViewController> code = new BindMobieVcodeViewController();
        code->phoneNumber = QStringLiteral("13800000001");
        nav->pushViewController(code, false);
        ScreenTestHelpers::settle();
        // The countdown starts from 60, so two ticks leave the 58 expected below.
        clock.advance(2);
        ScreenTestHelpers::settle();
        VoiceCodeButton *button = code->btnNotReceiveSms();
        const QLabel *title = button->findChild<Label *>();
        ASSERT_NE(title, nullptr);
        // The title is 14 pixels at the standard size of 16 and grows in proportion: a size of 20
        // would give 17.5, rounded to 18.
        EXPECT_EQ(title->font().pixelSize(), qRound(14 * c.size / 16.0));
        // U+2026 is the ellipsis character that Qt puts in where it cuts a text short.
        EXPECT_FALSE(title->text().contains(QChar(0x2026))) << qPrintable(title->text());
        EXPECT_TRUE(title->text().contains(QStringLiteral("58秒后点此获取")));
        EXPECT_TRUE(title->text().contains(QStringLiteral("语音验证码")));
        // QRect::right() is left + width - 1, so a button that ends flush with a screen 320 wide
        // gives 319.
        EXPECT_LE(button->geometry().right(), code->width());
        if (c.size == 16) {
            EXPECT_EQ(button->height(), 33);
        }
        // Each pass removes its screen, so the next one starts from the same stack and its ticks
        // are not shared with an earlier countdown.
        nav->popViewController(false);
        ScreenTestHelpers::settle();
    }
}

TEST_F(BindingTest, PhoneBindFromNoNumberReturnsToTheProfileShowingIt)
{
    // Changed before the profile opens, so that the row is already unbound when it is tapped.
    // Status 2 goes with no number and 1 with a bound one, as the checks after binding and
    // unbinding show.
    account->changeMember(QStringLiteral("10001"), QJsonObject{{"mobile", ""}, {"mobileStatus", 2}});
    ASSERT_TRUE(openStatus(Row::Mobile));
    EXPECT_EQ(profile->labelText(Row::Mobile), UserInfoViewController::kUnbound);
    ASSERT_EQ(topClass(), QStringLiteral("BindMobileHaveNoViewController"));
    ASSERT_TRUE(press(QStringLiteral("rightBtn")));
    ASSERT_EQ(topClass(), QStringLiteral("BindMobieInputPhoneViewController"));

    // A malformed number is the server's to refuse.
    ASSERT_TRUE(type(QStringLiteral("phoneField"), QStringLiteral("12")));
    ASSERT_TRUE(press(QStringLiteral("btnNext")));
    ASSERT_TRUE(waitForToast(QStringLiteral("手机号格式不正确")));
    ASSERT_EQ(topClass(), QStringLiteral("BindMobieInputPhoneViewController"));
    top<BindMobieInputPhoneViewController>()->phoneField()->clear();
    ASSERT_TRUE(type(QStringLiteral("phoneField"), QStringLiteral("13911112222")));
    ASSERT_TRUE(press(QStringLiteral("btnNext")));
    ASSERT_TRUE(waitUntil([&] { return top<BindMobieVcodeViewController>() != nullptr; }, 30000));
    auto *code = top<BindMobieVcodeViewController>();
    EXPECT_EQ(code->mobie()->text(), QStringLiteral("13911112222"));
    // Type 0 is the binding flow; the unbind test expects 1 on the same screen class.
    EXPECT_EQ(code->type, 0);

    // A wrong code: the alert, whatever the server said; the code stays typed.
    ASSERT_TRUE(confirm(QStringLiteral("000000")));
    ASSERT_TRUE(waitForAlert(QStringLiteral("验证码不正确")));
    EXPECT_EQ(ScreenTestHelpers::visibleAlert(window.get())->message(),
              QStringLiteral("请检查你填写的验证码是否与你收到的短信中的数字相符合。"));
    ScreenTestHelpers::visibleAlert(window.get())->clickButton(0);
    EXPECT_EQ(code->vcodeField()->text(), QStringLiteral("000000"));
    code->vcodeField()->clear();

    ASSERT_TRUE(confirm(kCode));
    ASSERT_TRUE(waitForToast(BindMobieVcodeViewController::kBoundToast));
    EXPECT_EQ(lastValue(315, QStringLiteral("phoneNo")), QStringLiteral("13911112222"));
    EXPECT_EQ(lastValue(315, QStringLiteral("checkCode")), kCode);
    // The not-bound screen no longer holds: the profile shows the number.
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == profile.data(); }));
    EXPECT_EQ(profile->labelText(Row::Mobile), QStringLiteral("13911112222"));
    EXPECT_EQ(profile->userInfo()->mobileStatus, 1u);
    // The label and the user info are the client's view; this reads the member on the server's
    // side, so a screen that merely echoed the typed number would not pass.
    EXPECT_EQ(account->member(QStringLiteral("10001")).value("mobile").toString(), QStringLiteral("13911112222"));
}

TEST_F(BindingTest, PhoneChangeSendsOnlyTheNewNumberAndStaysOnTheBoundScreen)
{
    // The member is left as the fixture sets it up, with 13800000001 bound, so the row leads to
    // the bound screen.
    ASSERT_TRUE(openStatus(Row::Mobile));
    ASSERT_EQ(topClass(), QStringLiteral("BindMobieHaveAlreadyViewController"));
    auto *bound = top<BindMobieHaveAlreadyViewController>();
    EXPECT_EQ(bound->mobie()->text(), QStringLiteral("13800000001"));
    ASSERT_TRUE(press(QStringLiteral("btnNext")));
    EXPECT_EQ(top<BindMobieInputPhoneViewController>()->phoneNumber, QStringLiteral("13800000001"));
    // Another member's number is taken.
    ASSERT_TRUE(type(QStringLiteral("phoneField"), QStringLiteral("13800000002")));
    ASSERT_TRUE(press(QStringLiteral("btnNext")));
    ASSERT_TRUE(waitForToast(QStringLiteral("该手机号已被绑定")));
    top<BindMobieInputPhoneViewController>()->phoneField()->clear();
    ASSERT_TRUE(type(QStringLiteral("phoneField"), QStringLiteral("13733334444")));
    ASSERT_TRUE(press(QStringLiteral("btnNext")));
    ASSERT_TRUE(waitUntil([&] { return top<BindMobieVcodeViewController>() != nullptr; }, 30000));
    EXPECT_EQ(gateway.lastRequest(314)->pairs.value(QStringLiteral("phoneNo")), QStringLiteral("13733334444"));
    ASSERT_TRUE(confirm(kCode));
    // Compares with the pointer taken at the start: the flow has to come back to the same bound
    // screen, not to a new one of its class.
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == bound; }, 30000));
    const auto sent = gateway.lastRequest(315);
    EXPECT_EQ(sent->value(QStringLiteral("phoneNo")), QStringLiteral("13733334444"));
    // Searches the text of the request instead of one key, so the old number would be found under
    // any name.
    EXPECT_FALSE(sent->text.contains(QStringLiteral("13800000001")));
    EXPECT_EQ(bound->mobie()->text(), QStringLiteral("13733334444"));
    nav->popViewController(false);
    ScreenTestHelpers::settle();
    EXPECT_EQ(profile->labelText(Row::Mobile), QStringLiteral("13733334444"));
}

TEST_F(BindingTest, PhoneUnbindSendsNoNumberAndEndsOnTheProfile)
{
    ASSERT_TRUE(openStatus(Row::Mobile));
    ASSERT_TRUE(press(QStringLiteral("Unbind")));
    ASSERT_TRUE(waitUntil([&] { return top<BindMobieVcodeViewController>() != nullptr; }, 30000));
    auto *code = top<BindMobieVcodeViewController>();
    EXPECT_EQ(code->type, 1);
    EXPECT_EQ(code->mobie()->text(), QStringLiteral("13800000001"));
    EXPECT_FALSE(gateway.lastRequest(316)->pairs.contains(QStringLiteral("mCoId")));
    ASSERT_TRUE(confirm(kCode));
    ASSERT_TRUE(waitForToast(BindMobieVcodeViewController::kUnboundToast));
    // Looks for the key and not its value, so even an empty phoneNo would fail.
    EXPECT_FALSE(gateway.lastRequest(317)->pairs.contains(QStringLiteral("phoneNo")));
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == profile.data(); }, 30000));
    EXPECT_EQ(profile->userInfo()->mobileStatus, 2u);
    EXPECT_TRUE(profile->userInfo()->mobile.isEmpty());
    EXPECT_EQ(profile->labelText(Row::Mobile), UserInfoViewController::kUnbound);
}

TEST_F(BindingTest, VoiceCodeCountdownRunsOnTheClockAndStopsWithTheScreen)
{
    // A QPointer turns null if the screen is deleted, which lets the checks after the pop ask
    // whether it still exists.
    QPointer<BindMobieVcodeViewController> code = new BindMobieVcodeViewController();
    code->phoneNumber = QStringLiteral("13800000001");
    nav->pushViewController(code, false);
    ScreenTestHelpers::settle();
    VoiceCodeButton *button = code->btnNotReceiveSms();
    EXPECT_FALSE(button->isEnabled());
    clock.advance(1);
    EXPECT_EQ(button->vcLeft(), QStringLiteral("没收到短信？59秒后点此获取"));
    EXPECT_EQ(button->vcRight(), QStringLiteral("语音验证码"));
    // This makes 60 ticks in all: the line reads 0 seconds and the button is still disabled. Only
    // the 61st tick drops the number and enables it.
    clock.advance(59);
    EXPECT_EQ(button->vcLeft(), QStringLiteral("没收到短信？0秒后点此获取"));
    EXPECT_FALSE(button->isEnabled());
    clock.advance(1);
    EXPECT_EQ(button->vcLeft(), QStringLiteral("没收到短信？点此获取"));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->attributedTitle().contains(QStringLiteral("#2784CD")));

    // The voice code goes to the same number; the countdown state is kept.
    ASSERT_TRUE(press(QStringLiteral("btnNotReceiveSms")));
    ASSERT_TRUE(waitForRequests(314));
    EXPECT_EQ(lastValue(314, QStringLiteral("codeType")), QStringLiteral("2"));
    EXPECT_EQ(lastValue(314, QStringLiteral("phoneNo")), QStringLiteral("13800000001"));
    EXPECT_TRUE(button->isEnabled());

    // Reaching the end of the count does not stop the counting; the check after the pop expects
    // that leaving the screen does.
    EXPECT_TRUE(code->isCounting());
    nav->popViewController(false);
    ScreenTestHelpers::settle();
    EXPECT_TRUE(!code || !code->isCounting());
    // Both sides must agree: with the screen deleted nothing may stay live on the clock, and with
    // the screen still there something must.
    EXPECT_EQ(clock.live() == 0, !code);
}

TEST_F(BindingTest, EmailBindChangeAndUnbind)
{
    // Status 0 with an empty address also counts as unbound here, although unbinding later leaves
    // 2.
    account->changeMember(QStringLiteral("10001"), QJsonObject{{"email", ""}, {"emailStatus", 0}});
    ASSERT_TRUE(openStatus(Row::Email));
    ASSERT_EQ(topClass(), QStringLiteral("BindEmailHaveNoViewController"));
    ASSERT_TRUE(press(QStringLiteral("rightBtn")));
    // For e-mail, 1 is bind, 2 change and 3 unbind; the same numbers go to the server as optype.
    ASSERT_EQ(top<BindInputEmailViewController>()->type, 1);
    ASSERT_TRUE(type(QStringLiteral("email"), QStringLiteral("zw@corp.example")));
    ASSERT_TRUE(press(QStringLiteral("btnNext")));
    ASSERT_TRUE(waitUntil([&] { return top<BindEmailVcodeViewController>() != nullptr; }, 30000));
    EXPECT_EQ(lastValue(208, QStringLiteral("optype")), QStringLiteral("1"));
    EXPECT_EQ(top<BindEmailVcodeViewController>()->emailLabel()->text(), QStringLiteral("zw@corp.example"));
    ASSERT_TRUE(confirm(QStringLiteral("999999")));
    ASSERT_TRUE(waitForAlert(QStringLiteral("验证码不正确")));
    ScreenTestHelpers::visibleAlert(window.get())->clickButton(0);
    top<BindEmailVcodeViewController>()->vcodeField()->clear();
    ASSERT_TRUE(confirm(kCode));
    ASSERT_TRUE(waitForToast(QStringLiteral("邮箱绑定成功!")));
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == profile.data(); }, 30000));
    EXPECT_EQ(profile->labelText(Row::Email), QStringLiteral("zw@corp.example"));

    // Change: the bound screen stays and shows the new address; the old one is not sent.
    ASSERT_TRUE(tapRow(Row::Email));
    // Kept to check that the change returns to this very screen. It is not used after the unbind,
    // which goes back past it to the profile.
    auto *bound = top<BindEmailHaveAlreadViewController>();
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->email()->text(), QStringLiteral("zw@corp.example"));
    ASSERT_TRUE(press(QStringLiteral("btnNext")));
    ASSERT_TRUE(type(QStringLiteral("email"), QStringLiteral("zhang@new.example")));
    ASSERT_TRUE(press(QStringLiteral("btnNext")));
    ASSERT_TRUE(waitUntil([&] { return top<BindEmailVcodeViewController>() != nullptr; }, 30000));
    ASSERT_TRUE(confirm(kCode));
    ASSERT_TRUE(waitForToast(QStringLiteral("邮箱更换成功!")));
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == bound; }, 30000));
    EXPECT_EQ(lastValue(319, QStringLiteral("optype")), QStringLiteral("2"));
    EXPECT_FALSE(gateway.lastRequest(319)->text.contains(QStringLiteral("zw@corp.example")));
    EXPECT_EQ(bound->email()->text(), QStringLiteral("zhang@new.example"));

    // Unbind: the address shown goes with optype 3; the profile shows no address.
    ASSERT_TRUE(press(QStringLiteral("btnUnbind")));
    ASSERT_TRUE(waitUntil([&] { return top<BindEmailVcodeViewController>() != nullptr; }, 30000));
    EXPECT_EQ(lastValue(206, QStringLiteral("email")), QStringLiteral("zhang@new.example"));
    EXPECT_EQ(lastValue(206, QStringLiteral("optype")), QStringLiteral("3"));
    EXPECT_EQ(top<BindEmailVcodeViewController>()->type, 3);
    ASSERT_TRUE(confirm(kCode));
    ASSERT_TRUE(waitForToast(QStringLiteral("邮箱解绑成功!")));
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == profile.data(); }, 30000));
    EXPECT_EQ(profile->userInfo()->emailStatus, 2u);
    EXPECT_TRUE(profile->userInfo()->email.isEmpty());
    EXPECT_EQ(profile->labelText(Row::Email), UserInfoViewController::kUnbound);
}

TEST_F(BindingTest, CodeScreenWithoutAStatusScreenReturnsToTheProfile)
{
    ASSERT_NE(openProfile(), nullptr);
    auto *code = new BindEmailVcodeViewController();
    code->type = 3;
    code->email = QStringLiteral("zhangwei@example.com");
    // Pushed straight onto the profile, so there is no status screen between them and returnTarget
    // has to settle on the profile.
    nav->pushViewController(code, false);
    ScreenTestHelpers::settle();
    EXPECT_EQ(BindingSupport::returnTarget(code, {&BindEmailHaveNoViewController::staticMetaObject}), profile.data());
    // The server refuses: no code was mailed for this address.
    ASSERT_TRUE(confirm(kCode));
    ASSERT_TRUE(waitForAlert(QStringLiteral("验证码不正确")));
}
