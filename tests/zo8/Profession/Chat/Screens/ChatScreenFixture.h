#pragma once

// Chat screens at the bottom of a navigation stack in a phone-sized window,
// over the chat fixture's hub and fake gateway.

#include "../ChatFixture.h"

#include "Profession/Chat/Screens/TalkViewController.h"

#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Window.h"

class ChatScreenTest : public ChatTest {
protected:
    void TearDown() override
    {
        window.reset();
        ScreenTestHelpers::settle();
        ChatTest::TearDown();
    }

    template <class Screen>
    Screen *show(Screen *screen, int height = 667)
    {
        window = std::make_unique<Window>();
        window->resize(375, height);
        nav = new NavigationController(screen);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
        return screen;
    }

    // The chat with the fixture's friend; `prepare` runs before it loads.
    TalkViewController *openTalk(int height = 667, const std::function<void(TalkViewController *)> &prepare = {})
    {
        auto *talk = new TalkViewController;
        talk->mid = kFriend;
        if (prepare)
            prepare(talk);
        return show(talk, height);
    }

    static bool toastShown(QWidget *screen, const QString &text)
    {
        for (const ProgressHUD *hud : screen->findChildren<ProgressHUD *>())
            if (hud->labelText() == text)
                return true;
        return false;
    }

    std::unique_ptr<Window> window;
    NavigationController *nav = nullptr;
};
