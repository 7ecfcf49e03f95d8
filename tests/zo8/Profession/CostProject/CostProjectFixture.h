/*
 * Extends the project fixture so that cost-consulting projects can be tested from a gateway answer
 * to the screen. Registration and the message handler are put in place once per process, while
 * each SetUp installs new cost answers, clears the cost records and the list entry, and stores the
 * login member as a colleague. Tests either hand messages built by the static helpers to a handler
 * or open screens with push(), which creates the window on first use. Stored rows can survive a
 * test, so cleaning is done before the next one and not afterwards.
 */
#pragma once

// Cost-consulting projects against the fake gateway: the project fixture's
// hub, session, inbox and receive engine, the gateway's cost-project
// answers, the cost-project module and handler, and screens in a window of
// their own under a navigation stack.

#include "../Project/ProjectFixture.h"

#include "Profession/CostProject/CostProjectMessageHandle.h"
#include "Profession/CostProject/CostProjectModule.h"
#include "Profession/CostProject/CostProjectRegistration.h"
#include "Profession/CostProject/Model/CostConsultProjectData.h"
#include "Profession/CostProject/Model/CostProjectMsgGroupData.h"

#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "component/control/ControlScreens.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Window.h"

#include "GatewayCostProject.h"

#include <QTest>

class CostProjectTest : public ProjectTest {
protected:
    // Seeded in the demo world: zhangwei's, lina's (members only), and one
    // of wangqiang's that zhangwei is no member of.
    static inline const QString kBinjiang = QStringLiteral("9000000001");
    static inline const QString kCivic = QStringLiteral("9000000002");
    static inline const QString kHospital = QStringLiteral("9000000004");
    static inline const QString kExpo = QStringLiteral("9000000012");

    // Lies under the pushed screens and counts update() calls, which shows whether a screen above
    // asked it to refresh.
    class CountingScreen : public BaseViewController {
    public:
        void update() override { ++updates; }
        int updates = 0;
    };

    static void SetUpTestSuite()
    {
        // The static local makes the registration run once per process, even if the suite set-up
        // is entered again.
        static bool once = [] {
            CostProjectRegistration::registerWithHub();
            return true;
        }();
        Q_UNUSED(once)
        ProjectTest::SetUpTestSuite();
        ControlScreens::registerScreens();
        // Needs engine() and the main module, so it follows the base set-up. Running it twice
        // would give the engine a second handler for the same messages.
        static bool handler = [] {
            engine()->addHandle(std::make_shared<CostProjectMessageHandle>());
            // A module the hub already has is kept; SetUp reads back whichever one is there.
            if (!PelmoMainModule::mainModule()->costprojectModule())
                PelmoMainModule::mainModule()->setCostprojectModule(std::make_shared<CostProjectModule>());
            return true;
        }();
        Q_UNUSED(handler)
    }

    void SetUp() override
    {
        ProjectTest::SetUp();
        // Uses the gateway and inbox of the base fixture, so the base SetUp has to run first.
        costGateway = std::make_unique<GatewayCostProject>(gateway, *inbox);
        costGateway->install();
        for (const QVRRecordClass *cls :
             {&QVRRecordClass::of<CostConsultProjectData>(), &QVRRecordClass::of<CostProjectMsgGroupData>()})
            db()->deleteWithClass(*cls, QVRDBWhere());
        // This table also holds list entries of other kinds, so only rows with the cost-project
        // type are removed.
        db()->deleteWithClass(QVRRecordClass::of<PelmoMsgGroupData>(),
                              QVRDBWhere(QStringLiteral("dataType=?"), {CostProjectModule::kListType}));
        costModule = PelmoMainModule::mainModule()->costprojectModule();
        // Gives the login member a colleague row under his own id, so that a look-up of kMid finds
        // a name.
        auto me = std::make_shared<CompanyContactData>();
        me->setUserMid(kMid);
        me->mid = kMid;
        me->setCoId(kCoId);
        me->mName = QStringLiteral("张伟");
        me->inserToStorage();
    }

    void TearDown() override
    {
        window.reset();
        ScreenTestHelpers::settle();
        // The gateway stops before costGateway goes, so no request can reach answers whose object
        // is already destroyed.
        gateway.stop();
        costGateway.reset();
        ProjectTest::TearDown();
    }

    void openWindow()
    {
        window = std::make_unique<Window>();
        below = new CountingScreen();
        home = new BaseNavViewController(below);
        window->setRootViewController(home);
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
    }
    // Company and prepare() are applied before the screen enters the stack, so a project id is in
    // place when the screen loads. The identifier must be registered for a T, because qobject_cast
    // gives null for another class.
    template <class T>
    T *push(const QString &identifier, const std::function<void(T *)> &prepare = {})
    {
        // Tests without screens never create a window, and a second push lands on the same stack.
        if (!window)
            openWindow();
        auto *screen = qobject_cast<T *>(ControllerManager::instantiateViewControllerWithIdentifier(identifier));
        UIViewControllerPelmo::setCoId(screen, kCoId);
        if (prepare)
            prepare(screen);
        home->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        return screen;
    }
    // Waits (up to 20 seconds) until the condition holds.
    static bool waitFor(const std::function<bool()> &condition)
    {
        // The result is taken before settling, so it tells whether the condition was met in time.
        const bool met = waitUntil(condition, 20000);
        ScreenTestHelpers::settle();
        return met;
    }
    bool waitForRequests(int itype, int count)
    {
        // Counts from the start of the test and accepts more than asked: after one request of a
        // type, wait for 2 to see the next. Check the size itself where a repeat would be wrong.
        return waitFor([&] { return int(gateway.requests(itype).size()) >= count; });
    }
    static QString costJson(const QJsonObject &object) { return json(object); }
    static QJsonObject costProjectJson(const QString &pjId, const QString &title)
    {
        QJsonObject o = projectJson(pjId, title);
        // The codes are text but ttCost is a number, so decoding has to turn 15800 into "15800".
        o.insert("serv", "9");
        o.insert("prof", "2");
        o.insert("ttCost", 15800);
        return o;
    }
    static Messages::value_type costMessage(int btype, const QJsonObject &content)
    {
        // Progress entries (1015 and 1012) go out as 10, the other types as 9.
        auto m = projectMessage(btype, content, btype == 1015 || btype == 1012 ? 10 : 9);
        return m;
    }
    static std::shared_ptr<CostProjectMsgGroupData> costRow(const QString &pjId)
    {
        return CostProjectMsgGroupData::rowOf(pjId);
    }
    // Searches by project alone, so rows of other members come back too. Sorting by key puts a
    // member's list copy (ending in +0) before his pushed copy (+1).
    static QList<std::shared_ptr<CostConsultProjectData>> costStored(const QString &pjId)
    {
        return db()->search<CostConsultProjectData>(QVRDBWhere(QStringLiteral("pjId=?"), {pjId}),
                                                    QStringLiteral("primaryKey"));
    }

    std::unique_ptr<GatewayCostProject> costGateway;
    std::shared_ptr<CostProjectModule> costModule;
    std::unique_ptr<Window> window;
    // Both pointers are set by openWindow() and must not be used once the window is reset.
    CountingScreen *below = nullptr;
    NavigationController *home = nullptr;
};
