#pragma once

// The settings screens against the fake gateway: the program's hub with its
// tables, the private server pointing at the gateway, zhangwei logged in,
// the settings screens registered, and a window holding a navigation stack.

#include "../../../platform/ui/ScreenTestFixture.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Network/NetworkUtil.h"
#include "Profession/Account/Model/LoginUserData.h"
#include "Profession/Setting/SettingMarksSource.h"
#include "Profession/Setting/SettingRegistration.h"
#include "Profession/Setting/SettingTableScreen.h"

#include "FakeGateway.h"
#include "TestSupport.h"

#include "foundation/UserDefaults.h"
#include "ui/TableView.h"

#include <QTest>

// Marks set by the test; records what was marked read.
class FakeMarks : public SettingMarksSource {
public:
    int alerting = 0;
    int silent = 0;
    QString writerLogo;
    QStringList markedRead;
    int alertingCircleCount(const QString &) override { return alerting; }
    int silentNewPostCount(const QString &) override { return silent; }
    QString newestPostWriterLogo(const QString &) override { return writerLogo; }
    void markSilentNewPostsRead(const QString &mid) override
    {
        markedRead << mid;
        silent = 0;
    }
};

class SettingTest : public ScreenTestFixture {
protected:
    static inline const QString kMid = QStringLiteral("10001");
    static inline const QString kSessionKey = QStringLiteral("5f1d0c0a3b6e4a2f9c1e7d8b2a4c6e10");

    static void SetUpTestSuite()
    {
        static bool once = [] {
            PelmoMainModule::mainModule()->nobusinessConfig();
            DatabaseConfiguration::baseConfiguration();
            SettingRegistration::registerScreens();
            return true;
        }();
        Q_UNUSED(once)
    }

    void SetUp() override
    {
        ASSERT_TRUE(gateway.start());
        QString error;
        ASSERT_TRUE(gateway.loadWorld(QStringLiteral(ZO_TESTING_DIR "/world.json"), &error)) << qPrintable(error);
        gateway.setSessionKey(kMid, kSessionKey);
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        defaults.setBool(UserDefaultsKeyManager::getServerSelectkey(), true);
        defaults.setString(UserDefaultsKeyManager::getPriviteServerkey(), gateway.baseUrl());
        NetworkUtil::setStatusOverride([] { return true; });
        auto user = std::make_shared<LoginUserData>();
        user->mid = kMid;
        user->key = kSessionKey;
        user->mName = QStringLiteral("张伟");
        user->mNo = QStringLiteral("886001");
        PelmoMainModule::mainModule()->setLoginUser(user);
        marks = std::make_shared<FakeMarks>();
        SettingMarksSource::setShared(marks);
    }

    void TearDown() override
    {
        ScreenTestFixture::TearDown();
        SettingMarksSource::setShared(nullptr);
        NetworkUtil::setStatusOverride({});
        PelmoMainModule::mainModule()->setLoginUser(nullptr);
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        defaults.removeObjectForKey(UserDefaultsKeyManager::getServerSelectkey());
        defaults.removeObjectForKey(UserDefaultsKeyManager::getPriviteServerkey());
        gateway.stop();
    }

    template <typename T>
    T *open(const QString &identifier)
    {
        auto *screen = qobject_cast<T *>(ControllerManager::instantiateViewControllerWithIdentifier(identifier));
        if (!screen)
            return nullptr;
        if (!navigation)
            host(screen);
        else
            navigation->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        return screen;
    }

    static QStringList rowNames(const SettingTableScreen *screen, int section)
    {
        QStringList names;
        for (const auto &row : screen->sections().value(section))
            names << row.name;
        return names;
    }

    static bool tap(SettingTableScreen *screen, const QString &name)
    {
        const bool ok = ScreenTestHelpers::tapRow(screen->tableView(), screen->indexOf(name));
        ScreenTestHelpers::settle();
        return ok;
    }

    FakeGateway gateway;
    std::shared_ptr<FakeMarks> marks;
};
