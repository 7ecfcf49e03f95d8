#pragma once

// Account answers of the fake gateway, from its seeded world: the password
// login (202, whose record shows the profile as changed since; it knows the
// registered members and the passwords set since), the QQ and
// WeChat logins (203, 220) by bound open id, the SMS-code login (222) and
// SMS registration (223), registration (108), the own profile (301) and
// its change (302), the company switch (205), logout (313, which ends the
// session key it was signed with) and the friend request (1301). Install after loadWorld(); handlers set by on() later win.
//
// Profile: 302 keeps the changed fields for 301 (a name, member number,
// sex, city, signature, short number or avatar key, each checked); phone
// binding 314-317 and e-mail binding 208, 206 and 319 take the SMS code and
// change "mobile", "email" and their statuses.
//
// Passwords: 101 sends a registration code to a number not registered yet
// (a second SMS within a minute answers -251; codeType 2 is a voice code),
// 107 a recovery code to a number with an account, 221 a login code to any
// number; 102 checks the code for the number. 109 (after 107 and 102) and
// 211 (after 206 and 207) set the account's password; 309 changes it after
// checking the old one, 318 sets it after a forced change. The digests sent
// are MD5s of the password; the login digest kept is the MD5 of that. 201
// accepts the invitation ("inCoId") of the member's profile.
//
// Refusals: an unbound open id, a wrong SMS code, a phone number already
// registered (223, 108) and an unknown member (301) answer a negative "ret"
// with a message. kickOut() makes every request from a member answer -19
// until the member logs in again.

#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>

class FakeGateway;
struct GatewayRequest;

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
    QString smsCode() const;
    // Requests from this member (codes other than the logins) answer -19.
    void kickOut(const QString &mid);

    // The member's profile as 301 answers it: the world's (or a registered)
    // member with the changes made since; empty for an unknown member.
    QJsonObject member(const QString &mid) const;
    // Keeps changed profile fields for 301 (GatewayProfile's 302 and bindings).
    void changeMember(const QString &mid, const QJsonObject &fields);
    // The member, other than `exceptMid`, whose field holds the value; empty
    // when none.
    QString memberWith(const QString &field, const QString &value, const QString &exceptMid) const;
    // Told of every accepted profile or binding change (the changed fields
    // only), so that the lists others read show it; `now` is false when a
    // change comes back from the state file.
    using ProfileListener = std::function<void(const QString &mid, const QJsonObject &fields, bool now)>;
    void setProfileListener(ProfileListener listener);

    // Profile changes, registered members and passwords set, for the state file.
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &saved);

private:
    struct State;
    static QJsonObject memberIn(State &state, const QString &mid);
    static void changeIn(State &state, const QString &mid, const QJsonObject &fields);
    static QString memberWithIn(State &state, const QString &field, const QString &value, const QString &exceptMid);
    using SignedIn = std::function<void(int itype, std::function<QJsonObject(const GatewayRequest &)>)>;
    // Profile changes (302) and the phone and e-mail bindings (314-317, 208,
    // 206, 319), in GatewayAccountProfile.cpp.
    void installProfile(const SignedIn &signedIn);
    // The password login (202), the registration and recovery codes (101,
    // 102, 107, 221, 207), new passwords (109, 211, 309, 318) and the
    // accepted invitation (201), in GatewayAccountPasswords.cpp.
    using Session = std::function<QJsonObject(const QJsonObject &member, const GatewayRequest &)>;
    void installPasswords(const SignedIn &signedIn, const Session &session);
    FakeGateway &m_gateway;
    std::shared_ptr<State> m_state;
};
