#pragma once

// Notification permission and local notifications. Notifications are
// scheduled in-process while the program runs; when one fires it is shown
// through the desktop's notification service (org.freedesktop.Notifications
// on the session bus) when there is one, and handed to the program's
// handler, which decides what it means.
//
// A desktop asks no permission: authorisation is granted unless the member
// switched notifications off in the preference kEnabledKey.

#include "LocalNotification.h"

#include <QHash>
#include <QObject>
#include <functional>

class QTimer;

class UserNotificationCenter : public QObject {
    Q_OBJECT
public:
    // Badge, sound and alert.
    static constexpr int kAllTypes = 7;
    static constexpr const char *kEnabledKey = "UserNotificationsEnabled";

    static UserNotificationCenter *current();

    explicit UserNotificationCenter(QObject *parent = nullptr);
    ~UserNotificationCenter() override;

    // Answers on the main thread.
    void requestAuthorization(int types, std::function<void(bool granted)> completion);
    // The types the member allows now (0 when switched off).
    int enabledTypes() const;
    // The device token of this installation (made once per data root and
    // kept), handed to the completion on the main thread.
    void registerForRemoteNotifications(std::function<void(const QByteArray &token)> completion);

    // Replaces a pending notification of the same identifier. False for one
    // without identifier.
    bool schedule(const LocalNotification &notification);
    void cancel(const QString &identifier);
    void cancelAll();
    QList<LocalNotification> pendingNotifications() const;

    // Told of every fired notification.
    using Handler = std::function<void(const LocalNotification &)>;
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    // Whether the desktop offers a notification service.
    static bool desktopServiceAvailable();
    // Shows a text through the desktop service; false when there is none.
    static bool showOnDesktop(const QString &title, const QString &body);

    // Fires a pending notification now (what its timer does).
    void fire(const QString &identifier);

private:
    struct Pending {
        LocalNotification notification;
        QTimer *timer = nullptr;
    };
    QHash<QString, Pending> m_pending;
    Handler m_handler;
};
