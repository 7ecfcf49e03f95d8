// GatewayAccount's profile answers: changes (302) and the phone and e-mail
// bindings. They check what a server would: formats, values taken by other
// members, the code, and that a code was asked for the same number or
// address first.

#include "GatewayAccount.h"
#include "GatewayAccountState.h"
#include "GatewayRegions.h"

#include "FakeGateway.h"
#include "GatewayRequest.h"

#include <QRegularExpression>

using namespace GatewayAccountSupport;

namespace {

// Shared by 315, 317 and 319, so a wrong code reads the same whether it was for a bind, an unbind
// or an e-mail.
const QString kWrongCode = QStringLiteral("验证码错误");

bool isEmail(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("\\A[^@\\s]+@[^@\\s]+\\.[^@\\s]+\\z"));
    return re.match(text).hasMatch();
}

}  // namespace

// The handlers capture the shared state and the gateway pointer, not this object, so they depend
// on the gateway and the state alone.
void GatewayAccount::installProfile(const SignedIn &signedIn)
{
    FakeGateway *gw = &m_gateway;
    std::shared_ptr<State> state = m_state;
    // Takes the mutex itself. std::mutex is not recursive, so 315, 317 and 319 close their own
    // locked block before calling this. An empty code is refused even if smsCode were empty as
    // well.
    auto codeOk = [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return !r.value(QStringLiteral("checkCode")).isEmpty() && r.value(QStringLiteral("checkCode")) == state->smsCode;
    };

    // Checks every pair first and collects the accepted ones in fields; the member is changed
    // once, after the loop. A refusal in the middle therefore leaves the whole profile as it was,
    // whatever order the pairs come in.
    signedIn(302, [gw, state](const GatewayRequest &r) {
        const QString mid = r.value(QStringLiteral("mid"));
        if (memberIn(*state, mid).isEmpty())
            return accountRefused(-1, QStringLiteral("用户不存在"));
        QJsonObject fields;
        for (auto it = r.pairs.begin(); it != r.pairs.end(); ++it) {
            const QString &key = it.key();
            const QString &value = it.value();
            if (key == QLatin1String("mName")) {
                // Trimming serves the emptiness check alone; an accepted name is stored as sent.
                // The limit counts UTF-16 units, so a character outside the basic plane takes two
                // of the 20.
                if (value.trimmed().isEmpty() || value.size() > 20)
                    return accountRefused(-1, QStringLiteral("名字格式不正确"));
                fields.insert(key, value);
            } else if (key == QLatin1String("mNo")) {
                if (value.size() < 4 || value.size() > 51)
                    return accountRefused(-1, QStringLiteral("佩莫号格式不正确"));
                if (!memberWithIn(*state, key, value, mid).isEmpty())
                    return accountRefused(-1, QStringLiteral("该佩莫号已被使用"));
                fields.insert(key, value);
            } else if (key == QLatin1String("sex")) {
                if (value != QLatin1String("1") && value != QLatin1String("2"))
                    return accountRefused(-1, QStringLiteral("性别不正确"));
                // Stored as a number, "2" becoming 2, although the request carries text.
                fields.insert(key, value.toInt());
            } else if (key == QLatin1String("cityId")) {
                // Text that is no number turns into 0 here, so it is judged by what the lookup
                // answers for 0.
                const QString city = gatewayCityText(value.toInt());
                if (city.isEmpty())
                    return accountRefused(-1, QStringLiteral("城市不存在"));
                fields.insert(key, value.toInt());
                // The name goes in with the id, so the two cannot drift apart in the stored
                // profile.
                fields.insert(QStringLiteral("cityName"), city);
            } else if (key == QLatin1String("mSign")) {
                // No lower limit: an empty signature is accepted and clears the old one. The same
                // holds for shortCode.
                if (value.size() > 30)
                    return accountRefused(-1, QStringLiteral("签名不能超过30个字"));
                fields.insert(key, value);
            } else if (key == QLatin1String("shortCode")) {
                if (value.size() > 20)
                    return accountRefused(-1, QStringLiteral("短号太长"));
                fields.insert(key, value);
            } else if (key == QLatin1String("mLogo")) {
                // Only a key an upload (310) stored.
                if (!gw->hasFile(value))
                    return accountRefused(-1, QStringLiteral("头像文件不存在"));
                fields.insert(key, value);
            }
        }
        // Keys not handled above, mid among them, are skipped without an error, so a request
        // holding nothing else ends up here.
        if (fields.isEmpty())
            return accountRefused(-1, QStringLiteral("没有修改的资料"));
        changeIn(*state, mid, fields);
        return accountOk();
    });

    // --- phone
    signedIn(314, [state](const GatewayRequest &r) {
        const QString mid = r.value(QStringLiteral("mid"));
        const QString number = r.value(QStringLiteral("phoneNo"));
        if (!isPhone(number))
            return accountRefused(-1, QStringLiteral("手机号格式不正确"));
        if (!memberWithIn(*state, QStringLiteral("mobile"), number, mid).isEmpty())
            return accountRefused(-1, QStringLiteral("该手机号已被绑定"));
        std::lock_guard lock(state->mutex);
        // A voice code for an unbind goes to the bound number; it opens no bind.
        if (r.value(QStringLiteral("codeType")) != QLatin1String("2") || !state->phoneUnbindAsked.contains(mid))
            state->phoneCodeTo.insert(mid, number);
        return accountOk();
    });
    signedIn(315, [state, codeOk](const GatewayRequest &r) {
        const QString mid = r.value(QStringLiteral("mid"));
        const QString number = r.value(QStringLiteral("phoneNo"));
        {
            std::lock_guard lock(state->mutex);
            // value() gives an empty string for a member who asked for no code, which would equal
            // an empty number; hence the separate emptiness check.
            if (number.isEmpty() || state->phoneCodeTo.value(mid) != number)
                return accountRefused(-1, QStringLiteral("请先获取验证码"));
        }
        if (!codeOk(r))
            return accountRefused(-1, kWrongCode);
        {
            // Reached after a correct code, so a mistyped one leaves the request open for another
            // try. Dropping the unbind mark as well means a 316 sent before this bind cannot
            // unbind the new number.
            std::lock_guard lock(state->mutex);
            state->phoneCodeTo.remove(mid);
            state->phoneUnbindAsked.remove(mid);
        }
        changeIn(*state, mid, QJsonObject{{QStringLiteral("mobile"), number}, {QStringLiteral("mobileStatus"), 1}});
        return accountOk();
    });
    signedIn(316, [state](const GatewayRequest &r) {
        const QString mid = r.value(QStringLiteral("mid"));
        // Status 2 is what 317 writes on unbinding and 1 what 315 writes on binding.
        if (memberIn(*state, mid).value(QStringLiteral("mobileStatus")).toInt() == 2)
            return accountRefused(-1, QStringLiteral("未绑定手机号"));
        std::lock_guard lock(state->mutex);
        state->phoneUnbindAsked.insert(mid);
        return accountOk();
    });
    signedIn(317, [state, codeOk](const GatewayRequest &r) {
        const QString mid = r.value(QStringLiteral("mid"));
        {
            std::lock_guard lock(state->mutex);
            if (!state->phoneUnbindAsked.contains(mid))
                return accountRefused(-1, QStringLiteral("请先获取验证码"));
        }
        if (!codeOk(r))
            return accountRefused(-1, kWrongCode);
        {
            std::lock_guard lock(state->mutex);
            // The mark is used up, so a second 317 needs a new 316.
            state->phoneUnbindAsked.remove(mid);
        }
        changeIn(*state, mid, QJsonObject{{QStringLiteral("mobile"), QString()}, {QStringLiteral("mobileStatus"), 2}});
        return accountOk();
    });

    // --- e-mail
    signedIn(208, [state](const GatewayRequest &r) {
        const QString mid = r.value(QStringLiteral("mid"));
        const QString address = r.value(QStringLiteral("email"));
        const QString op = r.value(QStringLiteral("optype"));
        // Unbinding, optype 3, is not accepted here; its code is asked for through 206.
        if (op != QLatin1String("1") && op != QLatin1String("2"))
            return accountRefused(-1, QStringLiteral("操作类型不正确"));
        if (!isEmail(address))
            return accountRefused(-1, QStringLiteral("邮箱格式不正确"));
        if (!memberWithIn(*state, QStringLiteral("email"), address, mid).isEmpty())
            return accountRefused(-1, QStringLiteral("该邮箱已被绑定"));
        std::lock_guard lock(state->mutex);
        state->emailCodeTo.insert(mid, op + QLatin1Char(':') + address);
        return accountOk();
    });
    // Also the recovery's code request, which comes without a session.
    gw->on(206, [state](const GatewayRequest &r) {
        const QString mid = r.value(QStringLiteral("mid"));
        const QString address = r.value(QStringLiteral("email"));
        // With optype 3 the address has to be the one bound to mid, and the code is recorded as
        // "3:address" for 319 to find. Any other optype is treated as the recovery and goes by the
        // address alone.
        if (r.value(QStringLiteral("optype")) == QLatin1String("3")) {
            const QJsonObject member = memberIn(*state, mid);
            if (member.isEmpty() || member.value(QStringLiteral("emailStatus")).toInt() != 1
                || member.value(QStringLiteral("email")).toString() != address)
                return accountRefused(-1, QStringLiteral("未绑定该邮箱"));
            std::lock_guard lock(state->mutex);
            state->emailCodeTo.insert(mid, QStringLiteral("3:") + address);
            return accountOk();
        }
        if (memberWithIn(*state, QStringLiteral("email"), address, QString()).isEmpty())
            return accountRefused(-1, QStringLiteral("该邮箱未绑定帐号"));
        std::lock_guard lock(state->mutex);
        state->emailRecoveryAsked.insert(address);
        // A new recovery code cancels an acceptance given for an earlier one, so the address has
        // to be checked again.
        state->emailChecked.remove(address);
        return accountOk();
    });
    signedIn(319, [state, codeOk](const GatewayRequest &r) {
        const QString mid = r.value(QStringLiteral("mid"));
        const QString address = r.value(QStringLiteral("email"));
        const QString op = r.value(QStringLiteral("optype"));
        {
            std::lock_guard lock(state->mutex);
            // A member without an entry gives an empty string, which cannot equal the right side
            // because that holds at least the colon.
            if (address.isEmpty() || state->emailCodeTo.value(mid) != op + QLatin1Char(':') + address)
                return accountRefused(-1, QStringLiteral("请先获取验证码"));
        }
        if (!codeOk(r))
            return accountRefused(-1, kWrongCode);
        {
            std::lock_guard lock(state->mutex);
            state->emailCodeTo.remove(mid);
        }
        // Optypes 1 and 2 both bind the address; 3 empties it and sets the status to 2.
        const bool unbind = op == QLatin1String("3");
        changeIn(*state, mid,
                 QJsonObject{{QStringLiteral("email"), unbind ? QString() : address},
                             {QStringLiteral("emailStatus"), unbind ? 2 : 1}});
        return accountOk();
    });
}
