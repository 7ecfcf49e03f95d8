/*
 * A client is held as a bare atomic pointer, so whoever registers one passes null before
 * destroying it. The fallback is a function-local static, built on the first call that finds the
 * pointer null.
 */
#include "SocialLogin.h"

#include "LocalSocialLogin.h"

#include <atomic>

namespace {
std::atomic<SocialLogin *> g_client{nullptr};
}

SocialLogin::~SocialLogin() = default;

SocialLogin *SocialLogin::shared()
{
    if (SocialLogin *client = g_client.load())
        return client;
    static LocalSocialLogin local;
    return &local;
}

void SocialLogin::setShared(SocialLogin *client)
{
    g_client.store(client);
}

QString SocialLogin::platformName(Platform platform)
{
    switch (platform) {
    case Platform::QQ:
        return QStringLiteral("QQ");
    case Platform::WechatSession:
        return QStringLiteral("微信");
    case Platform::Sina:
        return QStringLiteral("微博");
    }
    return QString();
}
