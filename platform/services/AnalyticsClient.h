#pragma once

// The analytics client: configured with an application key and a channel,
// given the app version, counts events. The local implementation keeps the
// counts in memory and sends nothing anywhere.

#include <QHash>
#include <QString>
#include <memory>

class AnalyticsClient {
public:
    virtual ~AnalyticsClient();

    static std::shared_ptr<AnalyticsClient> shared();
    static void setShared(std::shared_ptr<AnalyticsClient> client);

    // False for a missing key.
    virtual bool startWithAppKey(const QString &appKey, const QString &channel) = 0;
    virtual void setAppVersion(qint64 version) = 0;
    virtual void setLogEnabled(bool enabled) = 0;
    virtual void event(const QString &name) = 0;
};
