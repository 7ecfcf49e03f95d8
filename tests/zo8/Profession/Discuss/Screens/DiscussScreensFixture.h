#pragma once

// The discussion management screens against the fake gateway: the
// discussion fixture (zhangwei, 10001, logged in; lina 10002 and wangqiang
// 10003 known as contacts), the settings, member, search and application
// answers, and a window with a navigation stack.

#include "../DiscussFixture.h"

#include "Profession/Contact/ContactRegistration.h"
#include "Profession/Discuss/Screens/DiscussScreens.h"
#include "Profession/Discuss/Screens/DiscussScreenSupport.h"

#include "GatewayDiscussionInfo.h"

#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Window.h"

class DiscussScreensTest : public DiscussTest {
protected:
    static inline const QString kPublic = QStringLiteral("30004");  // zhangwei is not in it
    static inline const QString kShare = QStringLiteral("30005");   // his, with a pending application

    static void SetUpTestSuite()
    {
        DiscussTest::SetUpTestSuite();
        static bool once = [] {
            DiscussScreens::registerScreens();
            ContactRegistration::registerScreens();
            return true;
        }();
        Q_UNUSED(once)
    }

    void SetUp() override
    {
        DiscussTest::SetUp();
        info = std::make_unique<GatewayDiscussionInfo>(gateway, *discussGateway);
        info->install();
    }

    void TearDown() override
    {
        if (AlertView *alert = ScreenTestHelpers::visibleAlert())
            alert->dismiss();
        window.reset();
        ScreenTestHelpers::settle();
        gateway.stop();  // no request reaches a handler being destroyed
        info.reset();
        DiscussTest::TearDown();
    }

    NavigationController *host(ViewController *screen)
    {
        window = std::make_unique<Window>();
        navigation = new NavigationController(screen);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
        return navigation;
    }

    // Pushes over a first screen, as a chat screen opens its pages.
    template <class T>
    T *open(T *screen)
    {
        host(new ViewController());
        navigation->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        return screen;
    }

    int count(int itype) const { return int(gateway.requests(itype).size()); }
    bool answered(int itype, int n = 1) const
    {
        return waitUntil([&] { return count(itype) >= n; }, 20000);
    }

    std::unique_ptr<GatewayDiscussionInfo> info;
    std::unique_ptr<Window> window;
    QPointer<NavigationController> navigation;
};
