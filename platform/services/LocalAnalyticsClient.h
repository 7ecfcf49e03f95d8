#pragma once

// The analytics client of this program: counts events in memory and sends
// nothing anywhere.

#include "AnalyticsClient.h"

#include <QHash>
#include <mutex>

class LocalAnalyticsClient : public AnalyticsClient {
public:
    bool startWithAppKey(const QString &appKey, const QString &channel) override;
    void setAppVersion(qint64 version) override;
    void setLogEnabled(bool enabled) override;
    void event(const QString &name) override;

    bool isStarted() const;
    QString channel() const;
    qint64 appVersion() const;
    int eventCount(const QString &name) const;

private:
    mutable std::mutex m_lock;
    bool m_started = false;
    bool m_log = false;
    QString m_channel;
    qint64 m_version = 0;
    QHash<QString, int> m_events;
};
