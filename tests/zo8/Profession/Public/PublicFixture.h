/*
 * Brings up a logged-in app against a local fake server, so a screen test can run the real request
 * path and then look at what the server received. Set-up loads the server's data, gives the
 * session key to both the server and the logged-in user, and writes the server's address into the
 * user defaults. Links the app would open outside land in a list. Tear-down clears these
 * process-wide settings for the next test.
 */
#pragma once

// The browser and QR screens against the fake gateway with its web pages
// and QR codes: the program's hub, the private server pointing at the
// gateway, zhangwei logged in, and a window holding a navigation stack.

#include "../../../platform/ui/ScreenTestFixture.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Profession/Account/AccountRegistration.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Network/NetworkUtil.h"
#include "Core/Model/Account/LoginUserData.h"
#include "UIKit/QVRLinkShowTool.h"

#include "FakeGateway.h"
#include "GatewayWeb.h"
#include "TestSupport.h"

#include "foundation/UserDefaults.h"
#include "SourceTree.h"

#include <QTest>
#include <QUrl>

class PublicGatewayTest : public ScreenTestFixture {
protected:
    static inline const QString kMid = QStringLiteral("10001");
    static inline const QString kSessionKey = QStringLiteral("5f1d0c0a3b6e4a2f9c1e7d8b2a4c6e10");

    static void SetUpTestSuite()
    {
        // The suite hook runs again for a derived fixture's suite; the local static keeps the
        // registration to one run per process.
        static bool once = [] {
            AccountRegistration::registerUserModule();
            PelmoMainModule::mainModule()->nobusinessConfig();
            return true;
        }();
        Q_UNUSED(once)
    }

    void SetUp() override
    {
        ASSERT_TRUE(gateway.start());
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << qPrintable(error);
        web = std::make_unique<GatewayWeb>(gateway);
        web->install();
        gateway.setSessionKey(kMid, kSessionKey);
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        defaults.setBool(UserDefaultsKeyManager::getServerSelectkey(), true);
        defaults.setString(UserDefaultsKeyManager::getPriviteServerkey(), gateway.baseUrl());
        NetworkUtil::setStatusOverride([] { return true; });
        auto user = std::make_shared<LoginUserData>();
        user->mid = kMid;
        user->key = kSessionKey;
        PelmoMainModule::mainModule()->setLoginUser(user);
        // The opener captures this fixture, so TearDown has to replace it before the fixture dies.
        QVRLinkShowTool::setUrlOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }

    void TearDown() override
    {
        // Runs first, while the server and the login are still there.
        ScreenTestFixture::TearDown();
        QVRLinkShowTool::setUrlOpener({});
        NetworkUtil::setStatusOverride({});
        PelmoMainModule::mainModule()->setLoginUser(nullptr);
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        defaults.removeObjectForKey(UserDefaultsKeyManager::getServerSelectkey());
        defaults.removeObjectForKey(UserDefaultsKeyManager::getPriviteServerkey());
        gateway.stop();
    }

    // Drops the leading slash, since the base address already ends in one: "/web/news.html" adds
    // "web/news.html".
    QString page(const QString &path) const { return gateway.baseUrl() + path.mid(1); }

    FakeGateway gateway;
    std::unique_ptr<GatewayWeb> web;
    QList<QUrl> opened;
};
