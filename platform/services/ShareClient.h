#pragma once

// The share platforms (WeChat, QQ, Weibo): registered with each platform's
// key, secret and redirect address; hands back the URLs those apps open the
// program with; shares text and pictures. On a desktop none of the platforms
// is installed: sharing reports "not installed" and no URL is claimed.

#include <QHash>
#include <QImage>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class ShareClient {
public:
    // Platform numbers as the share platforms count them.
    enum Platform { Weibo = 0, WeChat = 1, QQ = 4 };
    struct PlatformKeys {
        QString appKey;
        QString appSecret;
        QString redirectUrl;
    };
    // error empty: shared.
    using Completion = std::function<void(const QString &error)>;

    virtual ~ShareClient();

    static std::shared_ptr<ShareClient> shared();
    static void setShared(std::shared_ptr<ShareClient> client);

    virtual void setLogEnabled(bool enabled) = 0;
    virtual void setAppKey(const QString &appKey) = 0;
    virtual void setPlatform(int platform, const PlatformKeys &keys) = 0;
    virtual bool isInstalled(int platform) const = 0;
    // True when the URL was one of the platforms' callbacks and was handled.
    virtual bool handleOpenURL(const QUrl &url) = 0;
    virtual void share(int platform, const QString &text, const QImage &image, Completion completion) = 0;
};
