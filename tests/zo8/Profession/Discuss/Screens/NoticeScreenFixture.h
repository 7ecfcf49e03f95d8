/*
 * Builds a screen by its identifier, hands it its inputs and shows it in a window, with the notice
 * requests answered by the fake gateway. SetUp() must run first, as it registers the screens that
 * open() looks up and installs the answers they ask for. open() passes the finished screen to
 * host(), which creates the window. useContactStore() is an extra step for tests that need a
 * member's name.
 */
#pragma once

// The read-notice screens and the discussion files list against the fake
// gateway: the discussion fixture plus the notices gateway, the screens
// registered, and a window holding a navigation stack.

#include "../DiscussFixture.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/ContactModule.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Profession/Discuss/Screens/DiscussNoticeScreens.h"
#include "Profession/FileTransfer/Screens/FileTransferScreens.h"
#include "Profession/Public/PublicRegistration.h"
#include "component/control/attach/ImageViewers.h"

#include "GatewayDiscussionNotices.h"

#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QPointer>
#include <QTest>

class NoticeScreenTest : public DiscussTest {
protected:
    void SetUp() override
    {
        DiscussTest::SetUp();
        // A local static, so the screens are registered in the first SetUp() of the process and
        // not again for later tests.
        static const bool once = [] {
            DiscussNoticeScreens::registerScreens();
            FileTransferScreens::registerScreens();
            AttachmentScreens::registerScreens();
            PublicRegistration::registerScreens();
            return true;
        }();
        Q_UNUSED(once)
        notices = std::make_unique<GatewayDiscussionNotices>(gateway, *discussGateway);
        notices->install();
        // No condition is given, so read records an earlier test has stored do not carry over.
        db()->deleteWithClass(QVRRecordClass::of<DiscussReadData>(), QVRDBWhere());
    }

    void TearDown() override
    {
        contactStore.reset();
        // The screens go while the gateway and its handlers still exist. The notices follow once
        // the gateway has stopped, and the base fixture comes last because they were built on its
        // gateway.
        window.reset();
        ScreenTestHelpers::settle();
        gateway.stop();  // no request reaches a handler being destroyed
        notices.reset();
        DiscussTest::TearDown();
    }

    // Creates the screen by identifier, sets the inputs and shows it as the
    // root of a navigation stack in a window.
    template <class T>
    T *open(const QString &identifier, const QVariantMap &inputs)
    {
        // Null for a screen that is not a T as well as for none at all. The failure is recorded
        // and null returned, so callers check the result before using it.
        auto *screen = qobject_cast<T *>(ControllerManager::instantiateViewControllerWithIdentifier(identifier));
        EXPECT_NE(screen, nullptr) << qPrintable(identifier);
        if (!screen)
            return nullptr;
        // Inputs are set before host() shows the screen. Qt turns a name the screen does not
        // declare into a dynamic property without an error, so the keys must match exactly.
        for (auto it = inputs.cbegin(); it != inputs.cend(); ++it)
            screen->setProperty(it.key().toUtf8().constData(), it.value());
        host(screen);
        return screen;
    }
    void host(ViewController *screen)
    {
        // A second call replaces the window of the first.
        window = std::make_unique<Window>();
        navigation = new NavigationController(screen);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
    }

    // The contact store with lina as a stored colleague of the company.
    void useContactStore()
    {
        // The class has to be registered before the insert below can store a record of it.
        static const bool once = [] {
            DatabaseConfiguration::registerRecordClass<CompanyContactData>();
            return true;
        }();
        Q_UNUSED(once)
        contactStore = std::make_unique<ContactModule>([](const std::shared_ptr<ServiceParam> &) { return QVRResponsePtr(); });
        // The store's send function returns an empty response and never reaches the gateway, so
        // whatever a test wants to look up has to be put in the database here.
        auto lina = std::make_shared<CompanyContactData>();
        lina->setUserMid(kMid);
        lina->mid = QStringLiteral("10002");
        lina->setCoId(kCoId);
        lina->mName = QStringLiteral("李娜");
        lina->setmLogoValue(QStringLiteral("zo/avatar/lina.png"));
        // A failure leaves only this function, but it counts as fatal: when called from SetUp(),
        // GoogleTest then skips the test body.
        ASSERT_TRUE(lina->inserToStorage());
    }

    ViewController *topScreen() const { return ScreenTestHelpers::topScreen(window.get()); }
    // Keeps handling events while it waits and returns false on a timeout, so the result has to be
    // checked.
    static bool waitFor(const std::function<bool()> &condition, int ms = 10000)
    {
        return QTest::qWaitFor(condition, ms);
    }
    // Requests of one code the gateway has seen.
    QList<GatewayRequest> requestsOf(int itype) const
    {
        // A copy in the order of arrival, which requests coming in later do not change.
        QList<GatewayRequest> out;
        for (const GatewayRequest &r : gateway.requests())
            if (r.itype == itype)
                out.append(r);
        return out;
    }
    // False both when the screen has no such view and when the view is hidden.
    static bool emptyImageShown(ViewController *screen)
    {
        ImageView *empty = UIViewControllerPelmo::noDataView(screen);
        return empty && empty->isVisible();
    }

    std::unique_ptr<GatewayDiscussionNotices> notices;
    std::unique_ptr<ContactModule> contactStore;
    std::unique_ptr<Window> window;
    // Only watches the controller: it turns null by itself when the controller is destroyed.
    QPointer<NavigationController> navigation;
};
