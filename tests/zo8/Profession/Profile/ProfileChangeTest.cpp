// 个人信息 after a change made on it, against what the server keeps and what
// a 个人信息 opened afresh shows: the change accepted while the reload after
// it fails or is overtaken by an older answer, two changes on their way at
// once, a refusal with a later change waiting, an answer lost on the way.

#include "ProfileFixture.h"

#include "Core/Network/NetErrorHandle.h"
#include "Profession/Profile/ProfileEditors.h"

#include "ui/TextView.h"

#include <QTest>
#include <QThread>
#include <atomic>
#include <functional>

namespace {

const QString kBefore = QStringLiteral("做有温度的产品");

class ProfileChangeTest : public ProfileTest {
public:
    using ProfileTest::gateway;

    // A hand's change: the signature row, its editor filled, 保存.
    void changeSign(const QString &text)
    {
        ASSERT_TRUE(tapRow(Row::Sign));
        auto *editor = top<ChangeSignViewController>();
        ASSERT_NE(editor, nullptr);
        editor->textviewsign()->clear();
        ASSERT_TRUE(type(QStringLiteral("textviewsign"), text));
        ASSERT_TRUE(press(QStringLiteral("rightBtn")));
        ASSERT_EQ(nav->topViewController(), profile.data());
    }

    // The signature a 个人信息 opened now shows.
    QString freshSign()
    {
        auto *fresh = new UserInfoViewController();
        nav->pushViewController(fresh, false);
        ScreenTestHelpers::settle();
        const QPointer<UserInfoViewController> guard(fresh);
        // Filled, and drawn from the record it took (under load the row
        // shows the stored profile for a moment first).
        if (!waitUntil([&] { return guard && guard->userInfo() && guard->labelText(Row::Sign) == guard->userInfo()->mSign; },
                       30000))
            return QStringLiteral("<not filled>");
        const QString shown = fresh->labelText(Row::Sign);
        nav->popViewController(false);
        ScreenTestHelpers::settle();
        return shown;
    }

    QString serverSign() const { return account->member(QStringLiteral("10001")).value(QStringLiteral("mSign")).toString(); }

    // The first 302 waits until a second one came (at most 1.5 s) and is
    // answered after it, refused when `refuseFirst`; the rest as before.
    void holdFirstChange(bool refuseFirst)
    {
        const FakeGateway::RawHandler handled = gateway.rawHandler(302);
        auto seen = std::make_shared<std::atomic<int>>(0);
        gateway.onRaw(302, [handled, seen, refuseFirst](const GatewayRequest &r) {
            if (++*seen == 1) {
                for (int i = 0; i < 150 && *seen < 2; ++i)
                    QThread::msleep(10);
                if (*seen >= 2)
                    QThread::msleep(300);  // the second's answer goes back first
                if (refuseFirst)
                    return GatewayResponse::json(QJsonObject{{"ret", -7}, {"msg", "资料修改失败"}});
            }
            return handled(r);
        });
    }
};

struct Case {
    const char *name;
    // Before the changes, with the profile open.
    std::function<void(ProfileChangeTest *)> arm;
    QStringList signs;  // typed and saved one after the other
    // After the changes, before the screens are read.
    std::function<void(ProfileChangeTest *)> after;
    QString settled;  // what the open screen, a fresh one and the server show
    QString toast;    // what the screen says, if anything
};

TEST_F(ProfileChangeTest, TheOpenScreenAFreshOneAndTheServerEndOnTheSameSignature)
{
    // The held profile answer: asked, let go, answered.
    auto heldAsked = std::make_shared<std::atomic<bool>>(false);
    auto heldRelease = std::make_shared<std::atomic<bool>>(false);
    auto heldAnswered = std::make_shared<std::atomic<bool>>(false);
    const QList<Case> cases = {
        // Accepted; the reload after it fails.
        {"reload_refused",
         [](ProfileChangeTest *t) { t->refuse(301, QStringLiteral("服务器忙")); },
         {QStringLiteral("做有温度的产品12")}, nullptr, QStringLiteral("做有温度的产品12"), QString()},
        // Accepted; a profile asked for before it (the refresh a binding
        // screen asks for) is answered after the reload that followed it.
        {"older_answer_after_the_reload",
         [heldAsked, heldRelease, heldAnswered](ProfileChangeTest *t) {
             const FakeGateway::RawHandler handled = t->gateway.rawHandler(301);
             auto first = std::make_shared<std::atomic<bool>>(true);
             t->gateway.onRaw(301, [handled, first, heldAsked, heldRelease, heldAnswered](const GatewayRequest &r) {
                 if (!first->exchange(false))
                     return handled(r);
                 const GatewayResponse before = handled(r);
                 *heldAsked = true;
                 for (int i = 0; i < 3000 && !*heldRelease; ++i)
                     QThread::msleep(10);
                 *heldAnswered = true;
                 return before;
             });
             t->profile->update();
             ASSERT_TRUE(waitUntil([&] { return heldAsked->load(); }, 30000));
         },
         {QStringLiteral("周末去爬山12")},
         [heldRelease, heldAnswered](ProfileChangeTest *t) {
             // The reload after the change was taken.
             ASSERT_TRUE(waitUntil([&] { return t->profile->userInfo()->mSign == QStringLiteral("周末去爬山12"); }, 30000));
             *heldRelease = true;
             ASSERT_TRUE(waitUntil([&] { return heldAnswered->load(); }, 30000));
             QTest::qWait(300);
         },
         QStringLiteral("周末去爬山12"), QString()},
        // A second change saved while the first is on its way.
        {"two_changes_at_once", [](ProfileChangeTest *t) { t->holdFirstChange(false); },
         {QStringLiteral("签名一"), QStringLiteral("签名二")}, nullptr, QStringLiteral("签名二"), QString()},
        // The first of two is refused, the second accepted.
        {"refused_with_a_later_change_waiting", [](ProfileChangeTest *t) { t->holdFirstChange(true); },
         {QStringLiteral("签名一"), QStringLiteral("签名二")}, nullptr, QStringLiteral("签名二"),
         QStringLiteral("资料修改失败")},
        // The server took it, its answer was lost: the screen says so and
        // shows what the server kept.
        {"answer_lost", [](ProfileChangeTest *t) { t->gateway.loseAnswers(302); },
         {QStringLiteral("签名一")}, nullptr, QStringLiteral("签名一"), NetErrorHandle::kConnectionText},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        account = std::make_unique<GatewayAccount>(gateway);
        account->install();
        users()->setCurrentUser(nullptr);
        *heldAsked = false;
        *heldRelease = false;
        *heldAnswered = false;
        ASSERT_NE(openProfile(), nullptr);
        ASSERT_EQ(profile->labelText(Row::Sign), kBefore);
        c.arm(this);
        const int sent = int(gateway.requests(302).size());
        for (const QString &sign : c.signs)
            changeSign(sign);
        if (!c.toast.isEmpty()) {
            EXPECT_TRUE(waitForToast(c.toast));
        }
        ASSERT_TRUE(waitForRequests(302, sent + int(c.signs.size())));
        if (c.after)
            c.after(this);
        // The server's state can run ahead of its answer: the record the
        // screens read is the one the client settled.
        EXPECT_TRUE(waitUntil(
            [&] {
                return serverSign() == c.settled && profile->labelText(Row::Sign) == c.settled && profile->userInfo()
                       && profile->userInfo()->mSign == c.settled;
            },
            30000))
            << qPrintable(serverSign()) << " / " << qPrintable(profile->labelText(Row::Sign));
        ScreenTestHelpers::settle();
        EXPECT_EQ(profile->labelText(Row::Sign), c.settled);
        EXPECT_EQ(freshSign(), c.settled);
        nav->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

}  // namespace
