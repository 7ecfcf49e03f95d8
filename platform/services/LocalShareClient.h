#pragma once

// The share platforms on a desktop: none is installed, sharing reports
// "not installed" and no URL is claimed.

#include "ShareClient.h"

#include <QHash>
#include <mutex>

class LocalShareClient : public ShareClient {
public:
    static QString notInstalledText();

    void setLogEnabled(bool enabled) override;
    void setAppKey(const QString &appKey) override;
    void setPlatform(int platform, const PlatformKeys &keys) override;
    bool isInstalled(int platform) const override;
    bool handleOpenURL(const QUrl &url) override;
    void share(int platform, const QString &text, const QImage &image, Completion completion) override;

    bool isRegistered(int platform) const;
    QString appKey() const;

private:
    mutable std::mutex m_lock;
    QString m_appKey;
    QHash<int, PlatformKeys> m_platforms;
};
