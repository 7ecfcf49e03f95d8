#pragma once

// A window of phone size holding a navigation stack, for screen tests of
// every layer: the screen under test is the stack's root. Other test
// folders include it through its relative path.

#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <memory>

class ScreenTestFixture : public ::testing::Test {
protected:
    // Hosts the screen as root of a navigation stack in a shown window.
    NavigationController *host(ViewController *screen)
    {
        window = std::make_unique<Window>();
        navigation = new NavigationController(screen);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        return navigation;
    }

    ViewController *topScreen() const { return ScreenTestHelpers::topScreen(window.get()); }

    void TearDown() override
    {
        window.reset();
        ScreenTestHelpers::settle();
    }

    std::unique_ptr<Window> window;
    QPointer<NavigationController> navigation;
};
