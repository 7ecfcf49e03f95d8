#pragma once

// The application delegate: runs the launch sequence (hub set-up, platform
// services, window and first screen, outside platforms), and answers the
// events of the running program: push client and notifications, incoming
// URLs, becoming active, going to the background.
//
// App() is the running delegate. The program makes one in main(); tests
// make their own (one at a time).

#include "Core/Controls/BadgeView.h"
#include "services/LocalNotification.h"
#include "services/PushClientDelegate.h"
#include "ui/TabBarController.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <QVariantMap>
#include <functional>
#include <memory>

class PelmoAppLifeCycle;
class PelmoMainModule;
class PelmoMainOpening;
class PelmoPositionReport;
class PelmoCompanyLoader;
class PelmoTabBadges;
class PelmoVersionCheck;
class PelmoWalletData;
class PelmoWindow;
class PelmoWorkPlugs;
class ViewController;

class PelmoAppDelegate : public QObject, public PushClientDelegate {
    Q_OBJECT
public:
    static inline const QString kDidBecomeActiveNotification = QStringLiteral("PelmoDidBecomeActiveNotification");
    static constexpr int kPushFeedbackAction = 90001;
    static constexpr qint64 kDeviceRegistration = 312;
    static inline const QString kPushTypeDesktop = QStringLiteral("18");
    // Fetch results.
    static constexpr int kFetchNewData = 0;

    // The hub defaults to the process's hub.
    explicit PelmoAppDelegate(PelmoMainModule *hub = nullptr, QObject *parent = nullptr);
    ~PelmoAppDelegate() override;

    static PelmoAppDelegate *App();
    // What the push wake-up poll sends after `after`: the login member,
    // signed with his session key as his requests are; empty when nobody
    // is logged in.
    static QUrlQuery pushWakeQuery(qint64 after);

    // ---- launch ----
    // The launch sequence; always true. The window is shown unless
    // showWindow is false (tests).
    bool didFinishLaunching(bool showWindow = true);

    // ---- state ----
    PelmoWindow *window() const { return m_window; }
    QString deviceToken() const { return m_deviceToken; }
    QString clientId() const { return m_clientId; }
    TabBarController *tabBarController() const { return m_tabBarController; }
    void setTabBarController(TabBarController *controller) { m_tabBarController = controller; }
    QString talkMid() const { return m_talkMid; }
    void setTalkMid(const QString &mid) { m_talkMid = mid; }
    bool bOtherLogin() const { return m_bOtherLogin; }
    void setBOtherLogin(bool value) { m_bOtherLogin = value; }
    BadgeView *pelmoBadge() const { return m_pelmoBadge; }
    BadgeView *workBadge() const { return m_workBadge; }
    BadgeView *contactBadge() const { return m_contactBadge; }
    BadgeView *settingBadge() const { return m_settingBadge; }
    void setPelmoBadge(BadgeView *badge) { m_pelmoBadge = badge; }
    void setWorkBadge(BadgeView *badge) { m_workBadge = badge; }
    void setContactBadge(BadgeView *badge) { m_contactBadge = badge; }
    void setSettingBadge(BadgeView *badge) { m_settingBadge = badge; }
    // The number on the program's icon (shown in the window title).
    qint64 applicationIconBadgeNumber() const { return m_iconBadge; }
    void setApplicationIconBadgeNumber(qint64 number);

    // The hub's second half, made and owned by the delegate.
    PelmoMainModule *hub() const { return m_hub; }
    PelmoTabBadges *tabBadges() const { return m_tabBadges.get(); }
    PelmoCompanyLoader *companyLoader() const { return m_companyLoader.get(); }
    PelmoWorkPlugs *workPlugs() const { return m_workPlugs.get(); }
    PelmoVersionCheck *versionCheck() const { return m_versionCheck.get(); }
    PelmoWalletData *walletData() const { return m_walletData.get(); }
    PelmoPositionReport *positionReport() const { return m_positionReport.get(); }
    PelmoMainOpening *mainOpening() const { return m_mainOpening.get(); }
    PelmoAppLifeCycle *lifeCycle() const { return m_lifeCycle.get(); }

    // ---- push and notifications ----
    void registerPush();
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &token);
    void didFailToRegisterForRemoteNotificationsWithError(const QString &error);
    // With a fetch completion the push client is handed the notification
    // and the completion gets the new-data result.
    void didReceiveRemoteNotification(const QVariantMap &userInfo, std::function<void(int)> fetchCompletion = {});
    // A notification about to show while the program is in front: pulls for
    // a push, dispatches a reminder otherwise; nothing is shown.
    void willPresentNotification(const LocalNotification &notification, bool pushTrigger);
    void didReceiveLocalNotification(const LocalNotification &notification);
    // Request 312 and the push alias, when member, token and client id are
    // all known.
    void sendDeviceToken();
    // Push badge reset, icon badge 1 and then 0.
    void resetBadge();

    // Who handles the reminders of a "type" ("taskAlert", "AttendAlert"):
    // the features register their handlers; other types are ignored.
    using ReminderHandler = std::function<void(const LocalNotification &)>;
    static void registerReminderHandler(const QString &type, ReminderHandler handler);

    // ---- URLs ----
    // "file:///" files to send, "safepay" payment returns, anything else to
    // the share platforms. True when handled.
    bool openURL(const QUrl &url);

    // ---- life cycle ----
    void applicationDidBecomeActive();
    void applicationWillEnterForeground() {}
    void applicationDidEnterBackground();
    void performFetch(std::function<void(int)> completion);

    // ---- PushClientDelegate ----
    void pushClientDidRegisterClient(const QString &clientId) override;
    void pushClientDidOccurError(const QString &description) override;
    void pushClientDidReceivePayload(const QByteArray &payload, const QString &taskId, const QString &messageId,
                                     bool offline, const QString &appId) override;
    void pushClientDidSendMessage(const QString &messageId, int result) override;

    // Makes a screen the window's root.
    void setRootViewController(ViewController *root);

private:
    void chooseRootViewController();
    void startOutsidePlatforms();
    void fillHooks();
    void followApplicationState();
    bool hasLoginMember() const;

    PelmoMainModule *m_hub;
    PelmoWindow *m_window = nullptr;
    QString m_deviceToken;
    QString m_clientId;
    QPointer<TabBarController> m_tabBarController;
    QString m_talkMid;
    bool m_bOtherLogin = false;
    QPointer<BadgeView> m_pelmoBadge;
    QPointer<BadgeView> m_workBadge;
    QPointer<BadgeView> m_contactBadge;
    QPointer<BadgeView> m_settingBadge;
    qint64 m_iconBadge = 0;
    bool m_active = false;
    bool m_pushStarted = false;

    std::unique_ptr<PelmoTabBadges> m_tabBadges;
    std::unique_ptr<PelmoCompanyLoader> m_companyLoader;
    std::unique_ptr<PelmoWorkPlugs> m_workPlugs;
    std::unique_ptr<PelmoVersionCheck> m_versionCheck;
    std::unique_ptr<PelmoWalletData> m_walletData;
    std::unique_ptr<PelmoPositionReport> m_positionReport;
    std::unique_ptr<PelmoMainOpening> m_mainOpening;
    std::unique_ptr<PelmoAppLifeCycle> m_lifeCycle;
};
