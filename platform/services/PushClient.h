#pragma once

// The push client: started with an application id, key and secret; told the
// device token; binds the member id as alias; keeps the badge; is handed
// remote notifications; reports its client id, errors and payloads to its
// delegate and takes a feedback action for every payload.
//
// shared() is the program's one client (a LocalPushClient unless a test or
// the program sets another).

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <memory>

class PushClientDelegate;

class PushClient {
public:
    virtual ~PushClient();

    static std::shared_ptr<PushClient> shared();
    static void setShared(std::shared_ptr<PushClient> client);

    // False when the values are missing; the delegate hears the error.
    virtual bool startWithAppId(const QString &appId, const QString &appKey, const QString &appSecret,
                                PushClientDelegate *delegate) = 0;
    virtual void runBackgroundEnable(bool enable) = 0;
    virtual void registerDeviceToken(const QString &deviceToken) = 0;
    virtual void bindAlias(const QString &alias, const QString &sequenceNumber) = 0;
    virtual void setBadge(qint64 badge) = 0;
    virtual void resetBadge() = 0;
    virtual qint64 badge() const = 0;
    virtual void handleRemoteNotification(const QVariantMap &userInfo) = 0;
    virtual void resume() = 0;
    virtual void sendFeedbackMessage(int actionId, const QString &taskId, const QString &messageId) = 0;
    virtual QString clientId() const = 0;
    // Ends delivery to the delegate (the delegate is going away).
    virtual void stop() = 0;
};
