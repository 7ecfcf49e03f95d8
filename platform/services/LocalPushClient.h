#pragma once

// The push client of a desktop without a push service: a periodic wake-up
// while the program runs stands in for push delivery. Every interval it
// reports an empty payload, which makes the program pull its unread
// messages. With a wake address it long-polls that address instead
// ("<address>?after=<generation>" and the items of the wake query, answered
// {"generation": N}) and reports the answer as a payload whenever the
// generation moved on, on the first answer (what was queued before the
// poll began is unknown), and once when the server answers again after
// polls failed. The client id is made once per data root and kept.

#include "PushClient.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrlQuery>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

class LocalPushClient : public QObject, public PushClient {
    Q_OBJECT
public:
    static constexpr int kDefaultWakeIntervalMs = 60 * 1000;
    // A poll is held by the server for up to 25 s.
    static constexpr int kPollTimeoutMs = 40 * 1000;
    static constexpr int kPollRetryMs = 3 * 1000;

    explicit LocalPushClient(QObject *parent = nullptr);
    ~LocalPushClient() override;

    bool startWithAppId(const QString &appId, const QString &appKey, const QString &appSecret,
                        PushClientDelegate *delegate) override;
    void runBackgroundEnable(bool enable) override;
    void registerDeviceToken(const QString &deviceToken) override;
    void bindAlias(const QString &alias, const QString &sequenceNumber) override;
    void setBadge(qint64 badge) override;
    void resetBadge() override;
    qint64 badge() const override { return m_badge; }
    void handleRemoteNotification(const QVariantMap &userInfo) override;
    void resume() override;
    void sendFeedbackMessage(int actionId, const QString &taskId, const QString &messageId) override;
    QString clientId() const override { return m_clientId; }
    void stop() override;

    bool isStarted() const { return m_started; }
    QString alias() const { return m_alias; }
    QString deviceToken() const { return m_deviceToken; }
    int wakeIntervalMs() const { return m_wakeIntervalMs; }
    // Takes effect at once when running; 0 or less stops the wake-ups.
    void setWakeIntervalMs(int ms);
    // Reports one wake-up now (what the timer does).
    void wake();
    // http(s) address to long-poll; empty: the periodic wake-up. Set before
    // start, or at once when running.
    void setWakeAddress(const QString &address);
    QString wakeAddress() const { return m_wakeAddress; }
    // The query a poll sends after `after` (who asks, signed); empty while
    // there is nobody to wake, asked again a little later. Unset: "after"
    // alone.
    using WakeQuery = std::function<QUrlQuery(qint64 after)>;
    void setWakeQuery(WakeQuery query) { m_wakeQuery = std::move(query); }
    // The server's wake-up generation last seen; -1 before the first answer.
    qint64 wakeGeneration() const { return m_generation; }
    // Feedback actions sent, as "action:taskId:messageId".
    QStringList feedbacks() const { return m_feedbacks; }

private:
    static QString storedClientId();
    void startWaking();
    void poll();
    void pollLater();
    void pollFinished(QNetworkReply *reply);

    QTimer *m_timer;
    QTimer *m_retry;
    PushClientDelegate *m_delegate = nullptr;
    QString m_appId;
    QString m_clientId;
    QString m_alias;
    QString m_deviceToken;
    qint64 m_badge = 0;
    qint64 m_sequence = 0;
    int m_wakeIntervalMs = kDefaultWakeIntervalMs;
    bool m_started = false;
    QStringList m_feedbacks;
    QString m_wakeAddress;
    bool m_pollFailed = false;
    WakeQuery m_wakeQuery;
    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_poll;
    qint64 m_generation = -1;
};
