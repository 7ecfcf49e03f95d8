#pragma once

// The task list screens in a window of their own, under a navigation stack
// whose first screen counts its refreshes.

#include "../TaskFixture.h"

#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/BaseViewController.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Window.h"

#include <QTest>

class TaskListsTest : public TaskTest {
protected:
    class CountingScreen : public BaseViewController {
    public:
        void update() override { ++updates; }
        int updates = 0;
    };

    void SetUp() override
    {
        TaskTest::SetUp();
        window = std::make_unique<Window>();
        below = new CountingScreen();
        home = new BaseNavViewController(below);
        window->setRootViewController(home);
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
    }
    void TearDown() override
    {
        window.reset();
        ScreenTestHelpers::settle();
        TaskTest::TearDown();
    }
    // Waits until the gateway took `count` requests of that code (up to
    // twenty seconds: a loaded two-core machine answers slowly).
    void waitForRequests(int itype, int count)
    {
        for (int i = 0; i < 2000 && int(gateway.requests(itype).size()) < count; ++i)
            QTest::qWait(10);
        QTest::qWait(50);
        ScreenTestHelpers::settle();
    }

    std::unique_ptr<Window> window;
    CountingScreen *below = nullptr;
    NavigationController *home = nullptr;
};
