#pragma once

// Account answers of the fake gateway, from its seeded world: the QQ and
// WeChat logins (203, 220) by bound open id, the SMS-code login (222) and
// SMS registration (223), registration (108), the own profile (301) and
// its change (302), the company switch (205), logout (313) and the friend
// request (1301). Install after loadWorld(); handlers set by on() later win.
//
// Refusals: an unbound open id, a wrong SMS code, a phone number already
// registered (223, 108) and an unknown member (301) answer a negative "ret"
// with a message. kickOut() makes every request from a member answer -19
// until the member logs in again.

#include <QString>
#include <memory>

class FakeGateway;

class GatewayAccount {
public:
    static inline const QString kWrongCodeText = QStringLiteral("验证码错误");
    static inline const QString kUnboundText = QStringLiteral("该账号未绑定");
    static inline const QString kRegisteredText = QStringLiteral("该手机号已注册");
    static inline const QString kKickedOutText = QStringLiteral("你的帐号在别处登录");

    explicit GatewayAccount(FakeGateway &gateway);
    ~GatewayAccount();

    void install();

    // The QQ or WeChat open id that logs in as a member.
    void bindOpenId(const QString &openId, const QString &mid);
    // The SMS code every number accepts ("123456" by default).
    void setSmsCode(const QString &code);
    // Requests from this member (codes other than the logins) answer -19.
    void kickOut(const QString &mid);

private:
    struct State;
    FakeGateway &m_gateway;
    std::shared_ptr<State> m_state;
};
