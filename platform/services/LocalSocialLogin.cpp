/*
 * Ends a login request by posting a null user and an error text made from the platform's name;
 * without a callback it returns at once and posts nothing.
 */
#include "LocalSocialLogin.h"

#include "foundation/Dispatch.h"

bool LocalSocialLogin::isInstalled(Platform) const
{
    return false;
}

void LocalSocialLogin::getUserInfo(Platform platform, QWidget *, UserCallback callback)
{
    if (!callback)
        return;
    const QString error = notInstalledText(platform);
    // Answer later, as a real client would after switching apps.
    dispatchMainAsync([callback, error] { callback(nullptr, error); });
}

QString LocalSocialLogin::notInstalledText(Platform platform)
{
    return platformName(platform) + QStringLiteral("未安装");
}
