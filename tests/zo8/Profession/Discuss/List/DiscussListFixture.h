#pragma once

// The discussion list, grouping and label screens against the fake
// gateway: the discussion fixture (member 10001, no company), the list
// answers of the seeded world, and a window holding a navigation stack.
// `worldChange` may change the world's "discussionList" section first.

#include "../DiscussFixture.h"

#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Profession/Discuss/List/DiscussListScreens.h"

#include "GatewayDiscussionList.h"

#include "foundation/UserDefaults.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <functional>

class DiscussListTest : public DiscussTest {
protected:
    void SetUp() override
    {
        DiscussTest::SetUp();
        static bool once = [] {
            DiscussListScreens::registerScreens();
            return true;
        }();
        Q_UNUSED(once)
        QJsonObject section = gateway.world().value("discussionList").toObject();
        if (worldChange)
            worldChange(section);
        listGateway = std::make_unique<GatewayDiscussionList>(gateway, *discussGateway);
        listGateway->install(section);
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        defaults.removeObjectForKey(UserDefaultsKeyManager::getDiscussSelectKey(kMid));
        defaults.removeObjectForKey(UserDefaultsKeyManager::getDiscussGroupKey(kMid));
    }

    void TearDown() override
    {
        window.reset();
        ScreenTestHelpers::settle();
        gateway.stop();  // no request reaches a handler being destroyed
        listGateway.reset();
        DiscussTest::TearDown();
    }

    template <class Screen>
    Screen *host(const QString &identifier, const std::function<void(Screen *)> &before = {})
    {
        auto *screen = qobject_cast<Screen *>(ControllerManager::instantiateViewControllerWithIdentifier(identifier));
        if (!screen)
            return nullptr;
        if (before)
            before(screen);
        window = std::make_unique<Window>();
        navigation = new NavigationController(screen);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
        return screen;
    }

    static int rows(TableView *table) { return table->numberOfRowsInSection(0); }

    // The 901 requests the gateway saw, in order.
    QList<GatewayRequest> listRequests() const { return gateway.requests(901); }

    std::function<void(QJsonObject &section)> worldChange;
    std::unique_ptr<GatewayDiscussionList> listGateway;
    std::unique_ptr<Window> window;
    QPointer<NavigationController> navigation;
};
