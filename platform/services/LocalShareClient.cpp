#include "LocalShareClient.h"

#include "foundation/Dispatch.h"

QString LocalShareClient::notInstalledText()
{
    return QStringLiteral("not installed");
}

void LocalShareClient::setLogEnabled(bool) {}

void LocalShareClient::setAppKey(const QString &appKey)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_appKey = appKey;
}

void LocalShareClient::setPlatform(int platform, const PlatformKeys &keys)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_platforms.insert(platform, keys);
}

bool LocalShareClient::isInstalled(int) const
{
    return false;
}

bool LocalShareClient::handleOpenURL(const QUrl &)
{
    // No platform app can have opened us.
    return false;
}

void LocalShareClient::share(int, const QString &, const QImage &, Completion completion)
{
    if (completion)
        dispatchMainAsync([completion] { completion(notInstalledText()); });
}

bool LocalShareClient::isRegistered(int platform) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_platforms.contains(platform);
}

QString LocalShareClient::appKey() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_appKey;
}
