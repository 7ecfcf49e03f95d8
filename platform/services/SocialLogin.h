#pragma once

// The social login client: asks a platform (QQ, WeChat, Weibo) for the user
// who signs in with it. The program uses the registered client; the local
// build registers LocalSocialLogin, tests register a fake.

#include <QString>
#include <functional>
#include <memory>

class QWidget;

// The user a platform reports.
struct SocialUser {
    QString openId;
    QString name;
    QString iconUrl;
};

class SocialLogin {
public:
    enum class Platform { QQ, WechatSession, Sina };
    // Exactly one of user and error is set; error is a display text.
    using UserCallback = std::function<void(const std::shared_ptr<SocialUser> &user, const QString &error)>;

    virtual ~SocialLogin();

    // Whether the platform's app is there to sign in with.
    virtual bool isInstalled(Platform platform) const = 0;
    // Asks the platform for its user; `presenting` may be null. The callback
    // runs once, on the main thread.
    virtual void getUserInfo(Platform platform, QWidget *presenting, UserCallback callback) = 0;

    // The registered client; a LocalSocialLogin until another is set.
    static SocialLogin *shared();
    // Replaces the client (null restores the local one). Not owned.
    static void setShared(SocialLogin *client);

    static QString platformName(Platform platform);
};
