#pragma once

// The desktop's social login client: no platform app is installed, so every
// login request ends with a "not installed" error.

#include "SocialLogin.h"

class LocalSocialLogin : public SocialLogin {
public:
    bool isInstalled(Platform platform) const override;
    void getUserInfo(Platform platform, QWidget *presenting, UserCallback callback) override;

    // "<platform>未安装".
    static QString notInstalledText(Platform platform);
};
