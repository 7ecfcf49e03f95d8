#pragma once

// The client's configuration: the application keys and secrets of the
// outside platforms, the app's version, and the service address chosen on
// the command line. Keys and secrets are never part of the code: they are
// read from the preference store (key "zo8.<name>") and else from the file
// "services.ini" in the data root (entry <name>); a missing value is empty
// and the platform that needs it reports itself as not configured.

#include <QString>

class PelmoAppSettings {
public:
    // Names of the configured values.
    static constexpr const char *kPushAppId = "push/appId";
    static constexpr const char *kPushAppKey = "push/appKey";
    static constexpr const char *kPushAppSecret = "push/appSecret";
    static constexpr const char *kAnalyticsAppKey = "analytics/appKey";
    static constexpr const char *kShareRedirectUrl = "share/redirectUrl";
    static constexpr const char *kWeChatAppId = "share/wechatAppId";
    static constexpr const char *kWeChatAppSecret = "share/wechatAppSecret";
    static constexpr const char *kQQAppId = "share/qqAppId";
    static constexpr const char *kWeiboAppKey = "share/weiboAppKey";
    static constexpr const char *kWeiboAppSecret = "share/weiboAppSecret";
    static constexpr const char *kMapKey = "map/key";
    static constexpr const char *kPushWakeIntervalSeconds = "push/wakeIntervalSeconds";
    // Address the local push stand-in long-polls for wake-ups (optional).
    static constexpr const char *kPushWakeAddress = "push/wakeAddress";
    // The vCard file the address book reads (optional).
    static constexpr const char *kAddressBookFile = "addressBook/file";

    static QString value(const QString &name);

    // The bundle's short version ("CFBundleShortVersionString") and build
    // number ("CFBundleVersion").
    // The short version: the one set here, else the application's, else
    // the version of this build.
    static QString shortVersion();
    static QString defaultShortVersion();
    static qint64 buildVersion();
    // Tests and the program set them; an empty text / 0 restores the default.
    static void setShortVersion(const QString &version);
    static void setBuildVersion(qint64 build);

    // "V" and the short version: the first-run marker of this version.
    static QString versionMarker();
    // The leading whole number of the short version ("5.3.2" gives 5).
    static qint64 majorVersionNumber(const QString &shortVersion);

    // Makes the given address the private server every request goes to.
    static void useServer(const QString &address);
};
