/*
 * Shares one client under a lock, a LocalShareClient unless another was set, and names the menu's
 * platforms for display.
 */
#include "ShareClient.h"

#include "LocalShareClient.h"

#include <mutex>

namespace {
std::mutex g_lock;
std::shared_ptr<ShareClient> g_shared;
}

ShareClient::~ShareClient() = default;

std::shared_ptr<ShareClient> ShareClient::shared()
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_shared)
        g_shared = std::make_shared<LocalShareClient>();
    return g_shared;
}

void ShareClient::setShared(std::shared_ptr<ShareClient> client)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_shared = std::move(client);
}

// Takes SharePlatform numbers, which overlap with Platform: 4 is Qzone here but QQ there. An
// unknown number gives an empty string.
QString ShareClient::platformName(int platform)
{
    switch (platform) {
    case WechatSession:
        return QStringLiteral("微信好友");
    case WechatTimeline:
        return QStringLiteral("朋友圈");
    case QQFriend:
        return QStringLiteral("QQ");
    case Qzone:
        return QStringLiteral("QQ空间");
    case SinaWeibo:
        return QStringLiteral("新浪微博");
    case Sms:
        return QStringLiteral("短信");
    default:
        return {};
    }
}
