/*
 * Gives each profile test a fresh account on the fake gateway, no current user, and a visible
 * window whose navigation stack holds one blank screen. openProfile() pushes the profile and keeps
 * it in a field that tapRow() and the tests then read, while the other helpers press, type and
 * wait through the same window. The waits poll for up to 30 seconds, because answers arrive after
 * the call that asked for them. FakeSecondClock stands apart: the fixture creates none, and a test
 * that needs one has to build it before the code under test makes its tickers.
 */
#pragma once

// The profile screens against the fake gateway with its seeded world and
// account answers: zhangwei's session, the transfer layer for the avatar,
// the profile screens registered, a window whose stack starts at a stand-in
// of the "me" tab, and a fake clock for the voice-code countdown.

#include "../FileTransfer/TransferFixture.h"

#include "Core/Screens/BaseViewController.h"
#include "Core/Model/Account/UserInfoData.h"
#include "Profession/Account/UserModule.h"
#include "Profession/Profile/BindingSupport.h"
#include "Profession/Profile/ProfileRegistration.h"
#include "Profession/Profile/UserInfoViewController.h"
#include "component/control/attach/ImageViewers.h"

#include "GatewayAccount.h"

#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/Window.h"

#include <QJsonObject>

// Hands out tickers that run only when the test advances the clock.
class FakeSecondClock {
public:
    // Registers with the clock for as long as it lives. stop() only silences it; it leaves the
    // list when it is destroyed.
    class Ticker : public SecondTicker {
    public:
        Ticker(FakeSecondClock *clock, std::function<void()> tick) : m_clock(clock), m_tick(std::move(tick))
        {
            m_clock->m_tickers.append(this);
        }
        // Reaches into the clock, so the clock has to outlive the tickers it handed out.
        ~Ticker() override { m_clock->m_tickers.removeAll(this); }
        void stop() override { m_active = false; }
        bool isActive() const override { return m_active; }
        void fire()
        {
            if (m_active)
                m_tick();
        }

    private:
        FakeSecondClock *m_clock;
        std::function<void()> m_tick;
        bool m_active = true;
    };

    FakeSecondClock()
    {
        // The factory captures this clock, so the destructor sets an empty one again; otherwise a
        // later ticker would be built on a clock that is gone.
        SecondTicker::setFactory(
            [this](std::function<void()> tick) { return std::make_unique<Ticker>(this, std::move(tick)); });
    }
    ~FakeSecondClock() { SecondTicker::setFactory({}); }

    void advance(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            // Walks a copy, because a tick may create or destroy tickers. The check below skips
            // those destroyed in the same second, and new ones wait for the next. advance(3) runs
            // the tick of a single active ticker three times without real time passing.
            const QList<Ticker *> now = m_tickers;
            for (Ticker *t : now) {
                if (m_tickers.contains(t))
                    t->fire();
            }
        }
    }
    // Stopped tickers count too until they are destroyed, so 0 means that nothing holds one any
    // more.
    int live() const { return int(m_tickers.size()); }

private:
    QList<Ticker *> m_tickers;
};

class ProfileTest : public TransferGatewayTest {
public:
    using Row = UserInfoViewController::Row;

    static void SetUpTestSuite()
    {
        TransferGatewayTest::SetUpTestSuite();
        // Googletest runs this for each suite built on the fixture, RegionPickerTest included,
        // while the static lambda registers the screens just once per process.
        static bool once = [] {
            ProfileRegistration::registerScreens();
            AttachmentScreens::registerScreens();
            return true;
        }();
        Q_UNUSED(once)
    }

    void SetUp() override
    {
        // The base comes first, before the account is installed on the gateway and the screens are
        // built on top.
        TransferGatewayTest::SetUp();
        account = std::make_unique<GatewayAccount>(gateway);
        account->install();
        // Drops a user that an earlier test may have left in the shared module.
        users()->setCurrentUser(nullptr);
        window = std::make_unique<Window>();
        // With this one screen at the bottom, a stack of size 1 means that everything pushed has
        // closed again.
        nav = new NavigationController(new BaseViewController());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }

    void TearDown() override
    {
        // The screens go first and the queued work is run while the gateway is still there to
        // answer it; only then does the base take it down.
        window.reset();
        ScreenTestHelpers::settle();
        users()->setCurrentUser(nullptr);
        TransferGatewayTest::TearDown();
    }

    static UserModule *users() { return PelmoMainModule::mainModule()->userModule().get(); }

    // The profile pushed and filled from 301 (false when it did not fill).
    UserInfoViewController *openProfile(bool waitForRecord = true)
    {
        profile = new UserInfoViewController();
        nav->pushViewController(profile, false);
        ScreenTestHelpers::settle();
        // The profile is a QPointer and turns null if the screen is deleted during the wait, so it
        // is tested before each use. Passing false skips the wait, for tests in which no record
        // will come.
        if (waitForRecord && !waitUntil([&] { return profile && profile->userInfo() != nullptr; }, 30000))
            return nullptr;
        ScreenTestHelpers::settle();
        return profile;
    }

    template <typename T>
    T *top() const
    {
        return qobject_cast<T *>(nav->topViewController());
    }
    ViewController *topScreen() const { return ScreenTestHelpers::topScreen(window.get()); }

    bool tapRow(Row row)
    {
        // Needs a profile that was opened before, by openProfile() or by setting the field.
        const bool ok = ScreenTestHelpers::tapRow(profile->tableView(), UserInfoViewController::indexPathOf(row));
        ScreenTestHelpers::settle();
        return ok;
    }
    bool type(const QString &name, const QString &text)
    {
        return ScreenTestHelpers::typeText(ScreenTestHelpers::findTextInput(topScreen(), name), text);
    }
    bool press(const QString &titleOrName)
    {
        // The top screen is tried only when the window had no such button, so a button is never
        // pressed twice.
        const bool ok = ScreenTestHelpers::pressButton(window.get(), titleOrName)
                        || ScreenTestHelpers::pressButton(topScreen(), titleOrName);
        ScreenTestHelpers::settle();
        return ok;
    }
    bool waitForRequests(int itype, int count = 1)
    {
        // The count is the total for that type, not the number since the last call: the first
        // reload after opening is request 2 of type 301.
        return waitUntil([&] { return gateway.requests(itype).size() >= count; }, 30000);
    }
    QString lastValue(int itype, const QString &key) const
    {
        const auto r = gateway.lastRequest(itype);
        // A missing request gives a readable text, so the comparison fails with a clear message.
        return r ? r->value(key) : QStringLiteral("<no request>");
    }
    bool waitForToast(const QString &text)
    {
        return waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == text; }, 30000);
    }
    bool waitForAlert(const QString &title)
    {
        return waitUntil(
            [&] {
                AlertView *alert = ScreenTestHelpers::visibleAlert(window.get());
                return alert && alert->title() == title;
            },
            30000);
    }
    void refuse(int itype, const QString &msg)
    {
        // Takes the place of the handler for this type until another is set; installing the
        // account again brings the normal answers back.
        gateway.on(itype, [msg](const GatewayRequest &) { return QJsonObject{{"ret", -7}, {"msg", msg}}; });
    }

    std::unique_ptr<GatewayAccount> account;
    std::unique_ptr<Window> window;
    QPointer<NavigationController> nav;
    QPointer<UserInfoViewController> profile;
};
