#pragma once

// Message actions on a shown chat screen: the chat fixture with a contact
// store knowing the three members, a key window, a stand-in for the task
// form and a red-packet platform that plays its reports on request.

#include "ChatFixture.h"

#include "Core/Screens/ControllerManager.h"
#include "Profession/Contact/ContactModule.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Profession/Contact/Model/FriendContactData.h"

#include "FakeRedPacketClient.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Window.h"

class ChatActionsTest : public ChatTest {
protected:
    static inline const QString kColleague = QStringLiteral("10003");

    void SetUp() override
    {
        ChatTest::SetUp();
        QVRDBHelper *d = db();
        d->createTableWithModelClass<CompanyContactData>();
        d->createTableWithModelClass<FriendContactData>();
        d->deleteWithClass(QVRRecordClass::of<CompanyContactData>(), QVRDBWhere());
        d->deleteWithClass(QVRRecordClass::of<FriendContactData>(), QVRDBWhere());
        d->deleteWithClass(QVRRecordClass::of<RemoteTalkData>(), QVRDBWhere());
        PelmoMainModule *hub = PelmoMainModule::mainModule();
        savedContacts = hub->contactModule();
        hub->setContactModule(std::make_shared<ContactModule>([](const std::shared_ptr<ServiceParam> &) { return nullptr; }));
        for (const auto &[mid, name] : {std::pair{kMid, QStringLiteral("张伟")}, std::pair{kFriend, QStringLiteral("李娜")},
                                        std::pair{kColleague, QStringLiteral("王强")}}) {
            auto person = std::make_shared<FriendContactData>();
            person->setUserMid(kMid);
            person->mid = mid;
            person->fmid = mid;
            person->mName = name;
            person->inserToStorage();
            auto colleague = std::make_shared<CompanyContactData>();
            colleague->setUserMid(kMid);
            colleague->mid = mid;
            colleague->setCoId(hub->coId());
            colleague->mName = name;
            colleague->inserToStorage();
        }
        ControllerManager::registerScreen(QStringLiteral("TaskNewOrEditViewController"), [] {
            auto *screen = new ViewController();
            screen->setObjectName(QStringLiteral("TaskNewOrEditViewController"));
            return screen;
        });
        savedPackets = RedPacketClient::shared();
        packets = std::make_shared<FakeRedPacketClient>();
        RedPacketClient::setShared(packets);
        window = std::make_unique<Window>();
        window->resize(375, 667);
    }

    void TearDown() override
    {
        if (window)
            window->setRootViewController(nullptr);
        ScreenTestHelpers::settle();
        window.reset();
        RedPacketClient::setShared(savedPackets);
        PelmoMainModule::mainModule()->setContactModule(savedContacts);
        ChatTest::TearDown();
    }

    // Shows the screen as the root of a stack in the key window.
    template <typename Screen>
    Screen *show(Screen *screen)
    {
        auto *nav = new NavigationController(screen);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
        return screen;
    }

    QString toast() const { return ScreenTestHelpers::visibleToastText(window.get()); }
    bool toastShows(const QString &text) const
    {
        return waitUntil([&] { return toast() == text; }, 20000);
    }

    // The form the screen presented last (the stand-in), or null.
    ViewController *presentedForm() const
    {
        auto *root = window ? window->rootViewController() : nullptr;
        auto *nav = root ? qobject_cast<NavigationController *>(root->presentedViewController()) : nullptr;
        return nav && !nav->viewControllers().isEmpty() ? nav->viewControllers().first() : nullptr;
    }

    std::unique_ptr<Window> window;
    std::shared_ptr<FakeRedPacketClient> packets;
    std::shared_ptr<RedPacketClient> savedPackets;
    std::shared_ptr<ContactModuleProtocol> savedContacts;
};
