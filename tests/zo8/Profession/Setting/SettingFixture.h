/*
 * Base for the settings tests: it registers the screens once, gives the login member a known name
 * and number, and installs fake marks as the shared source. A test sets the marks, opens a screen
 * with open() and works it with tap() and rowNames(), which address rows by name. Both open() and
 * tap() let pending events run before they return, so results can be read at once.
 */
#pragma once

// The settings screens on the browser tests' fixture (hub, gateway, zhangwei
// logged in, a window), with the program's tables, the settings screens
// registered and the work-circle marks set by the test.

#include "../Public/PublicFixture.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Network/NetworkUtil.h"
#include "Core/Model/Account/LoginUserData.h"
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
        // The silent count drops to 0 as well, so a screen that reads the marks again sees the
        // posts as read; the alerting count is left alone.
        markedRead << mid;
        silent = 0;
    }
};

class SettingTest : public PublicGatewayTest {
protected:
    static void SetUpTestSuite()
    {
        PublicGatewayTest::SetUpTestSuite();
        // Google Test calls this for each suite built on the fixture. The static local keeps the
        // configuration and the registration to one run per process.
        static bool once = [] {
            DatabaseConfiguration::baseConfiguration();
            SettingRegistration::registerScreens();
            return true;
        }();
        Q_UNUSED(once)
    }

    void SetUp() override
    {
        PublicGatewayTest::SetUp();
        // The login member exists after the base SetUp, so the name and number are filled in from
        // here on.
        const auto user = PelmoMainModule::mainModule()->loginUser();
        user->mName = QStringLiteral("张伟");
        user->mNo = QStringLiteral("886001");
        marks = std::make_shared<FakeMarks>();
        SettingMarksSource::setShared(marks);
    }

    void TearDown() override
    {
        // The shared source is cleared so that the marks of one test do not reach another.
        SettingMarksSource::setShared(nullptr);
        PublicGatewayTest::TearDown();
    }

    // Builds the screen by its identifier and gives null if it is not a T. The first screen is
    // hosted in the window; once there is a navigation, later ones are pushed on it without
    // animation.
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
        // value() gives an empty section when the index is out of range, so the result is then an
        // empty list.
        QStringList names;
        for (const auto &row : screen->sections().value(section))
            names << row.name;
        return names;
    }

    // Tells whether the row could be tapped, not whether it opened a screen; a row that opens
    // nothing still gives true.
    static bool tap(SettingTableScreen *screen, const QString &name)
    {
        const bool ok = ScreenTestHelpers::tapRow(screen->tableView(), screen->indexOf(name));
        ScreenTestHelpers::settle();
        return ok;
    }

    std::shared_ptr<FakeMarks> marks;
};
