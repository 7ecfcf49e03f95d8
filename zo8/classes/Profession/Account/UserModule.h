#pragma once

// The account module: every login and the session start, registration, the
// member's own profile, the company switch, logout, the role lookup and the
// friend request. The hub owns one for the life of the process; screens
// reach it through the hub. Call on the main thread; completions run there.

#include "Core/Hub/UserModuleProtocol.h"
#include "Network/QVRNetworkResponseParserProtocol.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Account/UserInfoData.h"
#include "ui/AlertView.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <mutex>


class BaseData;
class ServiceParam;
class ViewController;
struct SocialUser;

class UserModule : public QObject, public UserModuleProtocol {
    Q_OBJECT
public:
    // A login's or request's outcome and the answer (a PelmoResponseModel,
    // or a network-error object after a transport failure; may be null).
    using Completion = std::function<void(bool success, const QVRResponsePtr &response)>;
    using BoolCompletion = std::function<void(bool success)>;
    using ProfileCallback = std::function<void(const UserInfoDataPtr &profile)>;
    using ProfileResponseCallback = std::function<void(const UserInfoDataPtr &profile, const QVRResponsePtr &response)>;
    using ParamBlock = std::function<void(const std::shared_ptr<ServiceParam> &param)>;

    // Request codes.
    static constexpr qint64 kLoginPassword = 202;
    static constexpr qint64 kLoginQQ = 203;
    static constexpr qint64 kSwitchCompany = 205;
    static constexpr qint64 kLoginWeixin = 220;
    static constexpr qint64 kLoginSmsCode = 222;
    static constexpr qint64 kRegisterSmsLogin = 223;
    static constexpr qint64 kRegister = 108;
    static constexpr qint64 kUserInfo = 301;
    static constexpr qint64 kChangeUserInfo = 302;
    static constexpr qint64 kLogout = 313;
    static constexpr qint64 kAddFriend = 1301;

    static inline const QString kEmptyNameText = QStringLiteral("登录名不能为空");
    static inline const QString kEmptyPasswordText = QStringLiteral("密码不能为空");

    static inline const QString kCurrentCompanyChangeNotification = QStringLiteral("PelmoCurrentCompanyChangeNotification");
    static inline const QString kUpdateMsgGroupNotification = QStringLiteral("PelmoUpdatePelmoMsgGroupNotification");
    static inline const QString kUpdateCompanyContactNotification =
        QStringLiteral("PelmoUpdateCompanyContactFromServerNotification");

    explicit UserModule(QObject *parent = nullptr);
    ~UserModule() override;

    // --- logins ---
    // Account and password (202). `password` is the login digest (two MD5s
    // of the typed password). The name is remembered at once, the digest
    // only once the server accepted it.
    void login(const QString &name, const QString &password, Completion complete, ViewController *controller);
    // QQ (203) or WeChat (220) through the social-login client. The first
    // argument is not used: the platform is always asked.
    void qqLogin(const QString &ignored, Completion complete, ViewController *controller);
    void weixinLogin(const QString &ignored, Completion complete, ViewController *controller);
    // The request part of a QQ or WeChat login.
    void othLoginSuccess(const SocialUser &user, qint64 itype, Completion complete, ViewController *controller);
    // SMS-code login (222). A success without a session record (no account
    // for that number) completes with NO.
    void mobileLoginPhone(const QString &phone, const QString &code, Completion complete, ViewController *controller);
    // SMS registration with immediate login (223); `password` as typed.
    void mobileLoginPhone(const QString &phone, const QString &name, const QString &password, Completion complete,
                          ViewController *controller);
    // Ends a successful login: configuration pass, stores the session,
    // follow-up loads, then the next screen.
    void _onResult(const LoginUserDataPtr &user, ViewController *controller);

    // --- account operations ---
    // Registration (108): completes YES only when the answer carries a
    // session record; nothing is stored.
    void registerMobile(const QString &name, const QString &mobile, const QString &password, BoolCompletion complete);
    void loadUserInfo(ProfileCallback callback) override;
    void _loadUserInfo(ProfileResponseCallback callback);
    void updateUserInfo(Completion callback);
    void changeUserInfo(ParamBlock paramBlock, Completion complete) override;
    // `company` is a company-information record (coId, coName, coLogo,
    // roleId, status are read by name); null: the member has no company.
    void setCurrentCompany(const std::shared_ptr<BaseData> &company) override;
    void logout();
    qint64 userRoleId(const QString &coId) const override;
    void addFriend(const QString &friendMid, Completion complete);

    // --- state ---
    UserInfoDataPtr currentUser() const;
    void setCurrentUser(const UserInfoDataPtr &user);
    AlertView *alert() const;
    void setAlert(AlertView *alert);
    bool isLogout() const { return m_isLogout; }
    void setIsLogout(bool value) { m_isLogout = value; }
    QVariantMap coinfoDics() const;
    void setCoinfoDics(const QVariantMap &dics);

    // The remembered login: "pelmoname" in the preferences, the digest under
    // "pwd" in the keychain.
    static QString rememberedName();
    static QString rememberedPassword();
    static void rememberLogin(const QString &name, const QString &digest);
    static void rememberName(const QString &name);
    static void rememberPassword(const QString &digest);
    // Which member the name logged in as (the login screen takes his size).
    static void rememberMember(const QString &name, const QString &mid);

    // md5(md5(password)): what the login screen passes as the digest.
    static QString loginDigest(const QString &password);

private:
    struct LoginRequest;
    void sendLogin(const LoginRequest &request);
    std::shared_ptr<ServiceParam> loginParam(qint64 itype) const;

    mutable std::mutex m_lock;
    UserInfoDataPtr m_currentUser;
    QVariantMap m_coinfoDics;
    QPointer<AlertView> m_alert;
    bool m_isLogout = false;
    // Profile changes the server accepted so far: a profile answer asked for
    // before the latest of them may be older than it, and is not taken.
    quint64 m_acceptedChanges = 0;
};
