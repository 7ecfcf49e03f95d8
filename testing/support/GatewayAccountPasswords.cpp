// GatewayAccount's password answers: the password login, the codes of the
// registration and the recoveries, and the new passwords. A new password
// needs the code step of its flow for the same number or address first, as
// a server would; the login digest it keeps survives a restart.

#include "GatewayAccount.h"
#include "GatewayAccountState.h"

#include "FakeGateway.h"
#include "GatewayRequest.h"
#include "GatewayWorld.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRegularExpression>

using namespace GatewayAccountSupport;

namespace {

// The flow is kept with the number so that a code checked for one purpose does not serve another:
// 109 takes only a number checked for recovery.
const QString kRegistration = QStringLiteral("register");
const QString kRecovery = QStringLiteral("recover");
const QString kLogin = QStringLiteral("login");
// How long a registration SMS stands before another one is sent.
constexpr qint64 kResendMs = 60 * 1000;
// A "ret" apart from the -1 of the other refusals here, so that a client can tell this case from
// them.
constexpr int kCodeAlreadySent = -251;

// The digest of a password as the screens send it; the digest of the empty
// text is an empty password.
QString passwordProblem(const QString &digest)
{
    // The pattern covers the whole text, where "$" would let a trailing line break through.
    // Upper-case digits are refused too.
    static const QRegularExpression re(QStringLiteral("\\A[0-9a-f]{32}\\z"));
    // Comes before the pattern, because the MD5 of an empty text is itself 32 hex digits and would
    // pass it.
    if (digest.isEmpty() || digest == md5(QString()))
        return QStringLiteral("密码不能为空");
    if (!re.match(digest).hasMatch())
        return QStringLiteral("密码格式不正确");
    return QString();
}

}  // namespace

// Needs the world that install() puts into the state beforehand; the handlers below keep the
// pointer read here.
void GatewayAccount::installPasswords(const SignedIn &signedIn, const Session &session)
{
    FakeGateway *gw = &m_gateway;
    std::shared_ptr<State> state = m_state;
    std::shared_ptr<GatewayWorld> world;
    {
        std::lock_guard lock(state->mutex);
        world = state->world;
    }

    // The member's login digest now: the one set since, else the seeded or
    // registered one.
    auto loginDigest = [state](const QString &mid) {
        {
            // The inner block ends the lock before memberIn() takes it again.
            std::lock_guard lock(state->mutex);
            const auto set = state->passwords.constFind(mid);
            if (set != state->passwords.constEnd())
                return *set;
        }
        return memberIn(*state, mid).value(QStringLiteral("pwd")).toString();
    };
    // Takes the request's "pwd" as the member's password; refused when it is
    // no password digest.
    auto setPassword = [state](const QString &mid, const GatewayRequest &r) {
        const QString digest = r.value(QStringLiteral("pwd"));
        const QString problem = passwordProblem(digest);
        if (!problem.isEmpty())
            return accountRefused(-1, problem);
        {
            std::lock_guard lock(state->mutex);
            // The request carries md5(password) and the MD5 of that is kept. The password login
            // sends the double digest and is compared as it stands, while 309 hashes the old
            // digest once more before comparing.
            state->passwords.insert(mid, md5(digest));
        }
        // An account opened without a password has one of its own now, and
        // a forced change is done.
        const QJsonObject member = memberIn(*state, mid);
        QJsonObject fields;
        // Both fields go from 2 to 1 and any other value is left alone. "isModifypwd" is compared
        // as text, so a number 2 counts as well.
        if (member.value(QStringLiteral("pwdStatus")).toInt() == 2)
            fields.insert(QStringLiteral("pwdStatus"), 1);
        if (member.value(QStringLiteral("isModifypwd")).toVariant().toString() == QLatin1String("2"))
            fields.insert(QStringLiteral("isModifypwd"), QStringLiteral("1"));
        // Without a change of fields the profile listener is not called.
        if (!fields.isEmpty())
            changeIn(*state, mid, fields);
        return accountOk();
    };
    // A number is taken if it is a seeded login name, was registered with, or is some member's
    // present "mobile". So the number a member registered with stays taken after he binds another.
    auto registeredNumber = [world, state](const QString &phone) {
        {
            std::lock_guard lock(state->mutex);
            if (!world->memberByLoginName(phone).isEmpty() || state->registered.contains(phone))
                return true;
        }
        return !memberWithIn(*state, QStringLiteral("mobile"), phone, QString()).isEmpty();
    };

    gw->on(202, [state, session, loginDigest](const GatewayRequest &r) {
        const QString loginNo = r.value(QStringLiteral("loginNo"));
        QString mid;
        // The first field that has a holder decides: if the login matches one member's "mNo" and
        // another's "mobile", only the first one's password is tried.
        for (const char *field : {"mNo", "mobile", "email"}) {
            mid = memberWithIn(*state, QLatin1String(field), loginNo, QString());
            if (!mid.isEmpty())
                break;
        }
        const QString pwd = r.value(QStringLiteral("pwd"));
        // The empty check matters for a member without a "pwd", whose digest reads as empty and
        // would equal an empty one sent. An unknown login and a wrong password get the same text.
        if (mid.isEmpty() || pwd.isEmpty() || loginDigest(mid) != pwd)
            return accountRefused(-1, QStringLiteral("账号或密码错误"));
        return session(memberIn(*state, mid), r);
    });

    // --- codes by SMS (or voice call, codeType 2)
    auto sendCode = [state](const QString &phone, const QString &flow) {
        std::lock_guard lock(state->mutex);
        state->smsCodeFor.insert(phone, flow);
        state->phoneChecked.remove(phone);
    };
    gw->on(101, [state, registeredNumber, sendCode](const GatewayRequest &r) {
        const QString phone = r.value(QStringLiteral("phoneNo"));
        if (!isPhone(phone))
            return accountRefused(-1, QStringLiteral("手机号格式不正确"));
        if (registeredNumber(phone))
            return accountRefused(-1, kRegisteredText);
        // A voice code neither waits for the resend time nor starts it.
        if (r.value(QStringLiteral("codeType")) != QLatin1String("2")) {
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            std::lock_guard lock(state->mutex);
            const auto sent = state->smsSentAt.constFind(phone);
            // With an SMS sent at 0 ms, a second request at 59999 ms is refused and one at 60000
            // ms goes through. The wait holds only while registration is the number's latest flow;
            // a login code asked for in between lifts it.
            if (sent != state->smsSentAt.constEnd() && now - *sent < kResendMs
                && state->smsCodeFor.value(phone) == kRegistration)
                return accountRefused(kCodeAlreadySent, QStringLiteral("验证码已发送，请查收短信"));
            state->smsSentAt.insert(phone, now);
        }
        // Outside the block above, because sendCode() takes the lock itself.
        sendCode(phone, kRegistration);
        return accountOk();
    });
    gw->on(107, [state, sendCode](const GatewayRequest &r) {
        const QString phone = r.value(QStringLiteral("phoneNo"));
        if (!isPhone(phone))
            return accountRefused(-1, QStringLiteral("手机号格式不正确"));
        // Asks for the present "mobile", the same field by which 109 finds the account later.
        if (memberWithIn(*state, QStringLiteral("mobile"), phone, QString()).isEmpty())
            return accountRefused(-1, QStringLiteral("该手机号未注册"));
        sendCode(phone, kRecovery);
        return accountOk();
    });
    // A number without an account may log in too: the login makes one.
    gw->on(221, [sendCode](const GatewayRequest &r) {
        const QString phone = r.value(QStringLiteral("phoneNo"));
        if (!isPhone(phone))
            return accountRefused(-1, QStringLiteral("手机号格式不正确"));
        sendCode(phone, kLogin);
        return accountOk();
    });
    gw->on(102, [state](const GatewayRequest &r) {
        const QString phone = r.value(QStringLiteral("phoneNo"));
        std::lock_guard lock(state->mutex);
        const QString flow = state->smsCodeFor.value(phone);
        if (phone.isEmpty() || flow.isEmpty())
            return accountRefused(-1, QStringLiteral("请先获取验证码"));
        if (r.value(QStringLiteral("checkCode")) != state->smsCode)
            return accountRefused(-1, kWrongCodeText);
        // Keeps the flow's name, not just a mark, for 109 to compare. A wrong code leaves the flow
        // standing, so the client may try again without asking for a new one.
        state->phoneChecked.insert(phone, flow);
        return accountOk();
    });

    // --- new passwords
    // The recovered account's new password; `forget` drops the checked code
    // (called under the lock).
    auto recover = [state, setPassword](const QString &field, const QString &value, const QString &unknown,
                                        const GatewayRequest &r, const std::function<void(State &)> &forget) {
        // The holder is looked up only now, so a number or address that changed hands since the
        // code step leads to its present member.
        const QString mid = memberWithIn(*state, field, value, QString());
        if (mid.isEmpty())
            return accountRefused(-1, unknown);
        const QJsonObject answer = setPassword(mid, r);
        // A refused password keeps the checked code, so the client can send a better one without
        // going through the code steps again.
        if (answer.value(QStringLiteral("ret")).toInt() == 0) {
            std::lock_guard lock(state->mutex);
            forget(*state);
        }
        return answer;
    };
    gw->on(109, [state, recover](const GatewayRequest &r) {
        const QString phone = r.value(QStringLiteral("phoneNo"));
        {
            std::lock_guard lock(state->mutex);
            // A number checked for registration or login is refused here as well, as its flow is
            // not kRecovery.
            if (phone.isEmpty() || state->phoneChecked.value(phone) != kRecovery)
                return accountRefused(-1, QStringLiteral("请先验证手机号"));
        }
        // After success both entries are gone: a second 109 needs 107 and 102 first. The callback
        // must not lock, as recover() already holds the mutex.
        return recover(QStringLiteral("mobile"), phone, QStringLiteral("该手机号未注册"), r, [phone](State &s) {
            s.phoneChecked.remove(phone);
            s.smsCodeFor.remove(phone);
        });
    });
    gw->on(207, [state](const GatewayRequest &r) {
        const QString address = r.value(QStringLiteral("email"));
        std::lock_guard lock(state->mutex);
        // The address must already be in emailRecoveryAsked, which plays the part smsCodeFor has
        // for phone numbers.
        if (address.isEmpty() || !state->emailRecoveryAsked.contains(address))
            return accountRefused(-1, QStringLiteral("请先获取验证码"));
        if (r.value(QStringLiteral("checkCode")) != state->smsCode)
            return accountRefused(-1, kWrongCodeText);
        state->emailChecked.insert(address);
        return accountOk();
    });
    gw->on(211, [state, recover](const GatewayRequest &r) {
        const QString address = r.value(QStringLiteral("email"));
        {
            std::lock_guard lock(state->mutex);
            if (address.isEmpty() || !state->emailChecked.contains(address))
                return accountRefused(-1, QStringLiteral("请先验证邮箱"));
        }
        // Dropping both entries makes the next recovery of this address start again from the code
        // request.
        return recover(QStringLiteral("email"), address, QStringLiteral("该邮箱未绑定帐号"), r, [address](State &s) {
            s.emailChecked.remove(address);
            s.emailRecoveryAsked.remove(address);
        });
    });
    signedIn(309, [state, loginDigest, setPassword](const GatewayRequest &r) {
        const QString mid = r.value(QStringLiteral("mid"));
        const QJsonObject member = memberIn(*state, mid);
        if (member.isEmpty())
            return accountRefused(-1, QStringLiteral("用户不存在"));
        // An account without a password of its own sets one: no old one to check.
        const bool own = member.value(QStringLiteral("pwdStatus")).toInt() != 2;
        // The old password arrives as a single MD5, so it is hashed once more to match the kept
        // digest. It is checked before the new one is looked at, so with both wrong the answer
        // names the old one.
        if (own && md5(r.value(QStringLiteral("oldPwd"))) != loginDigest(mid))
            return accountRefused(-1, QStringLiteral("原密码不正确"));
        return setPassword(mid, r);
    });
    // No old password is asked for here. setPassword() turns an "isModifypwd" of 2 into 1, which
    // marks the forced change as done.
    signedIn(318, [state, setPassword](const GatewayRequest &r) {
        const QString mid = r.value(QStringLiteral("mid"));
        if (memberIn(*state, mid).isEmpty())
            return accountRefused(-1, QStringLiteral("用户不存在"));
        return setPassword(mid, r);
    });

    // --- the invitation a new member sees after registering
    gw->on(201, [state](const GatewayRequest &r) {
        const QString mid = r.value(QStringLiteral("mid"));
        const QString coId = r.value(QStringLiteral("coId"));
        const QJsonObject member = memberIn(*state, mid);
        if (member.isEmpty())
            return accountRefused(-1, QStringLiteral("用户不存在"));
        // Without the empty check a member with no invitation would match an empty "coId", since
        // his "inCoId" reads as empty too.
        if (coId.isEmpty() || member.value(QStringLiteral("inCoId")).toVariant().toString() != coId)
            return accountRefused(-1, QStringLiteral("没有该企业的邀请"));
        // The invitation's company becomes the member's own and the invitation fields are emptied,
        // so a repeated 201 is refused. The name comes from the record read above, before the
        // change empties it.
        changeIn(*state, mid,
                 QJsonObject{{QStringLiteral("coId"), coId},
                             {QStringLiteral("coName"), member.value(QStringLiteral("inCoName")).toString()},
                             {QStringLiteral("joinStatus"), 1},
                             {QStringLiteral("inCoId"), QString()},
                             {QStringLiteral("inCoName"), QString()}});
        return accountOk();
    });
}
