#pragma once

// The share platforms (WeChat, QQ, Weibo): registered with each platform's
// key, secret and redirect address; hands back the URLs those apps open the
// program with; shares text and pictures. It also offers the share menu:
// the platforms it lists, how the menu looks, the menu over a window with a
// callback for the chosen platform, and messages (a text with a web-page
// card or an image) shared to one platform. On a desktop none of the
// platforms is installed: sharing reports "not installed" and no URL is
// claimed.

#include <QHash>
#include <QImage>
#include <QString>
#include <QList>
#include <QUrl>
#include <functional>
#include <memory>

class QObject;
class QWidget;

class ShareClient {
public:
    // Platform numbers as the share platforms count them.
    enum Platform { Weibo = 0, WeChat = 1, QQ = 4 };
    struct PlatformKeys {
        QString appKey;
        QString appSecret;
        QString redirectUrl;
    };
    // The menu's platforms, in the client's own numbering.
    enum SharePlatform { WechatSession = 1, WechatTimeline, QQFriend, Qzone, SinaWeibo, Sms };
    struct MenuSettings {
        int groupPosition = 0;
        int itemStyle = 0;
        bool showCancel = true;
    };
    // One share object at most: a web-page card or an image.
    struct Message {
        enum class Object { None, WebPage, Image };
        QString text;
        Object object = Object::None;
        QString title;
        QString description;
        QImage image;  // the card's thumbnail, or the shared image
        QString webpageUrl;
    };
    // error empty: shared.
    using Completion = std::function<void(const QString &error)>;
    // The chosen platform; the second value is the client's and unused.
    using Selection = std::function<void(int platform, const QVariant &extra)>;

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

    virtual void setSharePlatforms(const QList<int> &platforms) = 0;
    virtual QList<int> sharePlatforms() const = 0;
    virtual void setMenuSettings(const MenuSettings &settings) = 0;
    virtual MenuSettings menuSettings() const = 0;
    // Shows the menu over `window`; `selected` runs once with the choice,
    // never when the menu is dismissed.
    virtual void showShareMenu(QWidget *window, Selection selected) = 0;
    // Shares to one platform, presenting from `from`; the completion is optional.
    virtual void shareMessage(int platform, const Message &message, QObject *from, Completion completion) = 0;

    static QString platformName(int platform);
};
