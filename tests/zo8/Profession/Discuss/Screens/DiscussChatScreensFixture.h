#pragma once

// Discussion screens on the discussion fixture: a shown phone-size window
// with a navigation stack, the discussion screens registered.

#include "../DiscussFixture.h"

#include "Core/Screens/ControllerManager.h"
#include "Profession/Contact/Picker/ContactMutiSelectViewController.h"
#include "Profession/Discuss/Screens/DiscussChatScreens.h"

#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/Label.h"
#include "ui/Window.h"

#include "ui/ProgressHUD.h"

class DiscussChatScreensTest : public DiscussTest {
protected:
    void SetUp() override
    {
        DiscussTest::SetUp();
        static bool once = [] {
            DiscussChatScreens::registerScreens();
            ControllerManager::registerScreen<ContactMutiSelectViewController>(
                QStringLiteral("ContactMutiSelectViewController"));
            return true;
        }();
        Q_UNUSED(once)
        window = std::make_unique<Window>();
        window->resize(375, 667);
        window->makeKeyAndVisible();
    }

    void TearDown() override
    {
        window.reset();
        ScreenTestHelpers::settle();
        DiscussTest::TearDown();
    }

    // `screen` on a fresh navigation stack.
    NavigationController *show(ViewController *screen)
    {
        nav = new NavigationController(screen);
        window->setRootViewController(nav);
        ScreenTestHelpers::settle();
        return nav;
    }

    // The server ids of the gateway's messages of a discussion, oldest first.
    QStringList serverIds(const QString &dId) const
    {
        QStringList ids;
        for (const QJsonObject &m : discussGateway->messages(dId))
            ids << m.value(QStringLiteral("rpId")).toVariant().toString();
        return ids;
    }

    template <class Screen>
    static QStringList ids(const Screen *screen)
    {
        QStringList out;
        for (const auto &m : screen->chatArray) {
            if (const auto *p = dynamic_cast<const DiscussProgressData *>(m.get()))
                out << p->rpId;
        }
        return out;
    }

    // Whether a toast or label with the text shows anywhere on the window.
    bool showing(const QString &text) const
    {
        for (const ProgressHUD *hud : window->findChildren<ProgressHUD *>()) {
            if (hud->labelText() == text)
                return true;
        }
        return false;
    }

    std::unique_ptr<Window> window;
    NavigationController *nav = nullptr;
};
