#pragma once

// The project screens in a window of their own, under a navigation stack
// whose first screen counts its refreshes, against the gateway's seeded
// projects (zhangwei: role 3 in the company).

#include "../ProjectFixture.h"

#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "component/control/ControlScreens.h"
#include "ui/Window.h"

#include <QTest>

class ProjectScreensTest : public ProjectTest {
protected:
    class CountingScreen : public BaseViewController {
    public:
        void update() override { ++updates; }
        int updates = 0;
    };

    static void SetUpTestSuite()
    {
        ProjectTest::SetUpTestSuite();
        ControlScreens::registerScreens();
    }
    void SetUp() override
    {
        ProjectTest::SetUp();
        // zhangwei is a colleague of the demo company.
        auto me = std::make_shared<CompanyContactData>();
        me->setUserMid(kMid);
        me->mid = kMid;
        me->setCoId(kCoId);
        me->mName = QStringLiteral("张伟");
        me->inserToStorage();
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
        ProjectTest::TearDown();
    }
    // Waits until the gateway took `count` requests of that code.
    void waitForRequests(int itype, int count)
    {
        for (int i = 0; i < 300 && int(gateway.requests(itype).size()) < count; ++i)
            QTest::qWait(10);
        QTest::qWait(50);
        ScreenTestHelpers::settle();
    }
    // Waits (up to three seconds) until the condition holds.
    static bool waitFor(const std::function<bool()> &condition)
    {
        for (int i = 0; i < 300 && !condition(); ++i)
            QTest::qWait(10);
        ScreenTestHelpers::settle();
        return condition();
    }
    // Pushes the screen of that identifier with the company set.
    template <class T>
    T *push(const QString &identifier, const std::function<void(T *)> &prepare = {})
    {
        auto *screen = qobject_cast<T *>(ControllerManager::instantiateViewControllerWithIdentifier(identifier));
        UIViewControllerPelmo::setCoId(screen, kCoId);
        if (prepare)
            prepare(screen);
        home->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        return screen;
    }
    static QStringList titlesOf(const QList<ProjectDataPtr> &projects)
    {
        QStringList out;
        for (const ProjectDataPtr &p : projects)
            out << p->title;
        return out;
    }
    // The gateway's project of that title; empty when none.
    QString idOf(const QString &title) const
    {
        for (const QString &id : projectsGateway->projectIds())
            if (projectsGateway->project(id).value("title").toString() == title)
                return id;
        return QString();
    }

    std::unique_ptr<Window> window;
    CountingScreen *below = nullptr;
    NavigationController *home = nullptr;
};
