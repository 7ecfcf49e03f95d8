// The account's password flows at the fake gateway: the codes of the
// registration and of the recoveries, new passwords, and the password login
// with them, also after a restart.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayAccount.h"
#include "HttpProbe.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

QString pwMd5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// What the screens send for a new password, and what the login sends.
QString pwDigest(const QString &password) { return pwMd5(password); }
QString pwLoginDigest(const QString &password) { return pwMd5(pwMd5(password)); }

struct PwCall {
    int itype;
    Pairs pairs;
};

// One gateway of the demo world with its account answers.
struct PwRig {
    explicit PwRig(const QJsonObject &saved = {})
    {
        QString error;
        EXPECT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        EXPECT_TRUE(gateway.start());
        account.install();
        if (!saved.isEmpty())
            account.restoreState(saved);
    }

    QJsonObject call(int itype, const Pairs &extra, const QString &mid = QString())
    {
        Pairs pairs{{"itype", QString::number(itype)}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        // Below code 300 nothing is signed with the session key.
        const QString key = itype >= 300 ? loggedInKey(gateway, mid) : QString();
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, key)).json();
    }
    QJsonObject call(const PwCall &c) { return call(c.itype, c.pairs); }
    QJsonObject login(const QString &loginNo, const QString &password)
    {
        return call(202, {{"loginNo", loginNo}, {"pwd", pwLoginDigest(password)}, {"loginType", "1"}});
    }

    FakeGateway gateway;
    GatewayAccount account{gateway};
    HttpProbe http;
};

const QString kPwZhangPhone = "13800000001";
const QString kPwZhangMail = "zhangwei@example.com";
const QString kPwNewPhone = "13912345678";

int pwRet(const QJsonObject &answer) { return answer.value("ret").toInt(); }
std::string pwMsg(const QJsonObject &answer) { return answer.value("msg").toString().toStdString(); }

}  // namespace

TEST(GatewayAccountPasswordsTest, CodesAndNewPasswordsOutsideTheirFlowAreRefused)
{
    const QString code = "123456";
    const PwCall recoveryCode{107, {{"phoneNo", kPwZhangPhone}, {"pushType", "18"}}};
    const PwCall recoveryCheck{102, {{"phoneNo", kPwZhangPhone}, {"checkCode", code}}};
    struct Case {
        const char *name;
        QList<PwCall> before;
        PwCall refused;
        QString text;  // the message, when it is a fixed one
    };
    const Case cases[] = {
        {"registration code for a short number", {}, {101, {{"phoneNo", "1380000"}}}, {}},
        {"registration code for a registered number", {}, {101, {{"phoneNo", kPwZhangPhone}}},
         GatewayAccount::kRegisteredText},
        {"registration voice code for a registered number", {}, {101, {{"phoneNo", kPwZhangPhone}, {"codeType", "2"}}},
         GatewayAccount::kRegisteredText},
        {"recovery code for a number without account", {}, {107, {{"phoneNo", kPwNewPhone}}}, "该手机号未注册"},
        {"login code for a malformed number", {}, {221, {{"phoneNo", "abc"}, {"codeType", "1"}}}, {}},
        {"code check without a code sent", {}, {102, {{"phoneNo", kPwNewPhone}, {"checkCode", code}}}, {}},
        {"code check with a wrong code", {recoveryCode}, {102, {{"phoneNo", kPwZhangPhone}, {"checkCode", "654321"}}},
         GatewayAccount::kWrongCodeText},
        {"code check without a code", {recoveryCode}, {102, {{"phoneNo", kPwZhangPhone}}}, GatewayAccount::kWrongCodeText},
        {"new password with the code unchecked", {recoveryCode}, {109, {{"phoneNo", kPwZhangPhone}, {"pwd", pwDigest("abc123")}}},
         {}},
        {"new password after a registration code",
         {{101, {{"phoneNo", kPwNewPhone}}}, {102, {{"phoneNo", kPwNewPhone}, {"checkCode", code}}}},
         {109, {{"phoneNo", kPwNewPhone}, {"pwd", pwDigest("abc123")}}}, {}},
        {"new password for another number", {recoveryCode, recoveryCheck},
         {109, {{"phoneNo", "13800000002"}, {"pwd", pwDigest("abc123")}}}, {}},
        {"empty new password", {recoveryCode, recoveryCheck}, {109, {{"phoneNo", kPwZhangPhone}, {"pwd", pwDigest("")}}}, {}},
        {"new password in clear text", {recoveryCode, recoveryCheck},
         {109, {{"phoneNo", kPwZhangPhone}, {"pwd", "abc123"}}}, {}},
        {"mailed code check without a code sent", {}, {207, {{"email", kPwZhangMail}, {"checkCode", code}}}, {}},
        {"mailed code check with a wrong code", {{206, {{"email", kPwZhangMail}}}},
         {207, {{"email", kPwZhangMail}, {"checkCode", "000000"}}}, GatewayAccount::kWrongCodeText},
        {"new password by mail with the code unchecked", {{206, {{"email", kPwZhangMail}}}},
         {211, {{"email", kPwZhangMail}, {"pwd", pwDigest("abc123")}}}, {}},
        {"invitation never made", {}, {201, {{"mid", "10001"}, {"coId", "20002"}}}, {}},
    };
    for (const Case &c : cases) {
        PwRig rig;
        for (const PwCall &step : c.before) {
            const QJsonObject done = rig.call(step);
            ASSERT_EQ(pwRet(done), 0) << c.name << ": " << pwMsg(done);
        }
        const QJsonObject answer = rig.call(c.refused);
        EXPECT_LT(pwRet(answer), 0) << c.name;
        EXPECT_FALSE(answer.value("msg").toString().isEmpty()) << c.name;
        if (!c.text.isEmpty()) {
            EXPECT_EQ(answer.value("msg").toString(), c.text) << c.name;
        }
        // Nothing refused changed the password.
        EXPECT_EQ(pwRet(rig.login(kPwZhangPhone, "zhang123")), 0) << c.name;
    }
}

TEST(GatewayAccountPasswordsTest, ANumberRegisteredByCodeLogsInWithItsPasswordAfterLoggingOut)
{
    PwRig rig;
    ASSERT_EQ(pwRet(rig.call(101, {{"phoneNo", kPwNewPhone}, {"pushType", "18"}})), 0);
    // Another SMS within the minute is not sent; the voice code is.
    EXPECT_EQ(pwRet(rig.call(101, {{"phoneNo", kPwNewPhone}, {"pushType", "18"}})), -251);
    EXPECT_EQ(pwRet(rig.call(101, {{"phoneNo", kPwNewPhone}, {"pushType", "18"}, {"codeType", "2"}})), 0);
    EXPECT_EQ(rig.call(102, {{"phoneNo", kPwNewPhone}, {"checkCode", "1"}}).value("msg").toString(),
              GatewayAccount::kWrongCodeText);
    ASSERT_EQ(pwRet(rig.call(102, {{"phoneNo", kPwNewPhone}, {"checkCode", rig.account.smsCode()}})), 0);
    const QJsonObject made = rig.call(108, {{"mName", "新同事"}, {"phoneNo", kPwNewPhone}, {"pwd", pwDigest("secret1")}});
    ASSERT_EQ(pwRet(made), 0) << pwMsg(made);
    const QString mid = made.value("object").toObject().value("mid").toString();
    ASSERT_FALSE(mid.isEmpty());
    ASSERT_EQ(pwRet(rig.call(313, {{"pushType", "18"}}, mid)), 0);

    const QJsonObject in = rig.login(kPwNewPhone, "secret1");
    ASSERT_EQ(pwRet(in), 0) << pwMsg(in);
    EXPECT_EQ(in.value("object").toObject().value("mid").toString(), mid);
    EXPECT_EQ(in.value("object").toObject().value("mName").toString(), QStringLiteral("新同事"));
    EXPECT_FALSE(in.value("object").toObject().contains("pwd"));
    // The profile shows the number as bound.
    EXPECT_EQ(rig.account.member(mid).value("mobileStatus").toInt(), 1);
    EXPECT_LT(pwRet(rig.login(kPwNewPhone, "secret2")), 0);
    // Registered now: no second registration code, but a recovery code.
    EXPECT_EQ(rig.call(101, {{"phoneNo", kPwNewPhone}, {"codeType", "2"}}).value("msg").toString(),
              GatewayAccount::kRegisteredText);
    EXPECT_EQ(pwRet(rig.call(107, {{"phoneNo", kPwNewPhone}})), 0);
}

TEST(GatewayAccountPasswordsTest, ARecoveredPasswordReplacesTheOldOneAlsoAfterARestart)
{
    QJsonObject saved;
    {
        PwRig rig;
        ASSERT_EQ(pwRet(rig.call(107, {{"phoneNo", kPwZhangPhone}, {"pushType", "18"}})), 0);
        ASSERT_EQ(pwRet(rig.call(102, {{"phoneNo", kPwZhangPhone}, {"checkCode", "123456"}})), 0);
        const QJsonObject set = rig.call(109, {{"phoneNo", kPwZhangPhone}, {"pwd", pwDigest("fresh88")}, {"pushType", "18"}});
        ASSERT_EQ(pwRet(set), 0) << pwMsg(set);
        // The checked code served once.
        EXPECT_LT(pwRet(rig.call(109, {{"phoneNo", kPwZhangPhone}, {"pwd", pwDigest("other88")}})), 0);

        const QJsonObject in = rig.login(kPwZhangPhone, "fresh88");
        ASSERT_EQ(pwRet(in), 0) << pwMsg(in);
        EXPECT_EQ(in.value("object").toObject().value("mid").toString(), "10001");
        EXPECT_EQ(pwRet(rig.login("zhangwei", "fresh88")), 0);
        EXPECT_EQ(rig.login(kPwZhangPhone, "zhang123").value("msg").toString(), QStringLiteral("账号或密码错误"));
        // Others keep theirs.
        EXPECT_EQ(pwRet(rig.login("13800000002", "lina123")), 0);
        saved = rig.account.saveState();
    }
    PwRig restarted(saved);
    EXPECT_EQ(pwRet(restarted.login(kPwZhangPhone, "fresh88")), 0);
    EXPECT_LT(pwRet(restarted.login(kPwZhangPhone, "zhang123")), 0);
    EXPECT_EQ(pwRet(restarted.login("13800000002", "lina123")), 0);
}

TEST(GatewayAccountPasswordsTest, ARegisteredMembersChangedPasswordSurvivesARestart)
{
    QJsonObject saved;
    QString mid;
    {
        PwRig rig;
        ASSERT_EQ(pwRet(rig.call(101, {{"phoneNo", kPwNewPhone}})), 0);
        ASSERT_EQ(pwRet(rig.call(102, {{"phoneNo", kPwNewPhone}, {"checkCode", "123456"}})), 0);
        mid = rig.call(108, {{"mName", "新同事"}, {"phoneNo", kPwNewPhone}, {"pwd", pwDigest("secret1")}})
                  .value("object").toObject().value("mid").toString();
        ASSERT_FALSE(mid.isEmpty());
        ASSERT_EQ(pwRet(rig.login(kPwNewPhone, "secret1")), 0);
        ASSERT_EQ(pwRet(rig.call(309, {{"oldPwd", pwDigest("secret1")}, {"pwd", pwDigest("secret9")}}, mid)), 0);
        saved = rig.account.saveState();
    }
    PwRig restarted(saved);
    const QJsonObject in = restarted.login(kPwNewPhone, "secret9");
    ASSERT_EQ(pwRet(in), 0) << pwMsg(in);
    EXPECT_EQ(in.value("object").toObject().value("mid").toString(), mid);
    EXPECT_LT(pwRet(restarted.login(kPwNewPhone, "secret1")), 0);
}

TEST(GatewayAccountPasswordsTest, AMailedCodeSetsThePasswordOfTheAddressOwner)
{
    PwRig rig;
    EXPECT_LT(pwRet(rig.call(206, {{"email", "nobody@example.com"}})), 0);
    ASSERT_EQ(pwRet(rig.call(206, {{"email", kPwZhangMail}})), 0);
    ASSERT_EQ(pwRet(rig.call(207, {{"email", kPwZhangMail}, {"checkCode", "123456"}})), 0);
    ASSERT_EQ(pwRet(rig.call(211, {{"pwd", pwDigest("mailed77")}, {"email", kPwZhangMail}})), 0);
    const QJsonObject in = rig.login(kPwZhangMail, "mailed77");
    ASSERT_EQ(pwRet(in), 0) << pwMsg(in);
    EXPECT_EQ(in.value("object").toObject().value("mid").toString(), "10001");
    EXPECT_LT(pwRet(rig.login(kPwZhangMail, "zhang123")), 0);
}

TEST(GatewayAccountPasswordsTest, AChangeFromTheSettingsChecksTheOldPasswordFirst)
{
    PwRig rig;
    ASSERT_EQ(pwRet(rig.login(kPwZhangPhone, "zhang123")), 0);
    const QJsonObject wrong = rig.call(309, {{"oldPwd", pwDigest("zhang124")}, {"pwd", pwDigest("later99")}}, "10001");
    EXPECT_LT(pwRet(wrong), 0);
    EXPECT_EQ(wrong.value("msg").toString(), QStringLiteral("原密码不正确"));
    // An old password sent as the login pwDigest is no old password either.
    EXPECT_LT(pwRet(rig.call(309, {{"oldPwd", pwLoginDigest("zhang123")}, {"pwd", pwDigest("later99")}}, "10001")), 0);
    EXPECT_LT(pwRet(rig.login(kPwZhangPhone, "later99")), 0);
    EXPECT_EQ(pwRet(rig.login(kPwZhangPhone, "zhang123")), 0);

    ASSERT_EQ(pwRet(rig.call(309, {{"oldPwd", pwDigest("zhang123")}, {"pwd", pwDigest("later99")}}, "10001")), 0);
    EXPECT_EQ(pwRet(rig.login(kPwZhangPhone, "later99")), 0);
    EXPECT_LT(pwRet(rig.login(kPwZhangPhone, "zhang123")), 0);
    // The forced first change needs no old password.
    ASSERT_EQ(pwRet(rig.call(318, {{"pwd", pwDigest("first77")}}, "10001")), 0);
    EXPECT_EQ(pwRet(rig.login(kPwZhangPhone, "first77")), 0);
    EXPECT_LT(pwRet(rig.login(kPwZhangPhone, "later99")), 0);
}

TEST(GatewayAccountPasswordsTest, AnAcceptedInvitationMakesTheCompanyTheMembers)
{
    PwRig rig;
    rig.account.changeMember("10001", QJsonObject{{"inCoId", "20009"}, {"inCoName", "邀请公司"}});
    EXPECT_LT(pwRet(rig.call(201, {{"coId", "20008"}}, "10001")), 0);
    ASSERT_EQ(pwRet(rig.call(201, {{"coId", "20009"}}, "10001")), 0);
    const QJsonObject member = rig.account.member("10001");
    EXPECT_EQ(member.value("coId").toString(), "20009");
    EXPECT_EQ(member.value("coName").toString(), QStringLiteral("邀请公司"));
    EXPECT_TRUE(member.value("inCoId").toString().isEmpty());
    // Accepted once.
    EXPECT_LT(pwRet(rig.call(201, {{"coId", "20009"}}, "10001")), 0);
}
